/*
 * Fills a list box with the names of the current view set's selectable views and, on OK, turns the
 * selected row back into a view index for the caller.
 */
#include "app/view_list_dlg.h"

#include "app/mvx_app.h"
#include "graph/core/view_set.h"
#include "platform/message_box.h"
#include "res/view_dialogs.h"

CViewListDlg::CViewListDlg(CWnd* parent) : CDialog(kIdViewListDlg, parent) {}

void CViewListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdViewListList, m_listView);
}

BOOL CViewListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listView.ResetContent();
    CMvxApp* app = GetMvxApp();
    CViewSet* viewSet = app != nullptr ? app->currentViewSet : nullptr;
    if (viewSet == nullptr) return TRUE;
    for (int i = 0; i < viewSet->GetViewCount(); ++i) {
        CViewGraph* view = viewSet->GetView(i);
        if (view == nullptr || (view->GetFlags() & (kViewFlagBuiltIn | kViewFlagSkip)) != 0) continue;
        char name[kViewNameSize] = {};
        const int item = m_listView.AddString(view->GetName(name));
        // The row keeps the view's index, because skipped views make the two differ: with view 0
        // built in, view 1 lands on row 0 yet stores 1.
        m_listView.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    return TRUE;
}

void CViewListDlg::OnOK() {
    const int item = m_listView.GetCurSel();
    if (item < 0) return;
    chosenIndex = static_cast<int>(m_listView.GetItemData(item));
    EndDialog(IDOK);
}
