/*
 * Lists the names of the T-Y or X-Y groups held by the current data manager and, on OK, keeps the
 * selected row as the group index.
 */
#include "app/group_list_dlg.h"

#include "app/mvx_app.h"
#include "platform/message_box.h"
#include "res/display_dialogs.h"

CGroupListDlg::CGroupListDlg(int kind, CWnd* parent) : CDialog(kIdGroupListDlg, parent), kind(kind) {}

void CGroupListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdGroupListList, groupList);
}

BOOL CGroupListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    groupList.ResetContent();
    CMvxApp* app = GetMvxApp();
    const AfterInfo* after = app != nullptr ? app->currentDataManager->GetAfterInfo() : nullptr;
    if (after == nullptr) return TRUE;
    if (kind == 1) {
        // The row serves as the group index, so the list box must stay unsorted and take the names
        // in array order.
        for (int i = 0; i < after->numOfXYG; ++i) groupList.AddString(after->pXYGroup[i].name);
    } else {
        for (int i = 0; i < after->numOfTYG; ++i) groupList.AddString(after->pTYGroup[i].name);
    }
    return TRUE;
}

void CGroupListDlg::OnOK() {
    const int selected = groupList.GetCurSel();
    if (selected < 0) return;
    groupIndex = selected;
    EndDialog(IDOK);
}
