#include "app/view_name_dlg.h"

#include "data/util/text_fit.h"
#include "graph/core/view_record.h"
#include "platform/message_box.h"
#include "res/view_dialogs.h"

namespace {

constexpr int kNameBytes = kViewNameSize - 1;

}  // namespace

CViewNameDlg::CViewNameDlg(const char* initialName, CWnd* parent)
    : CDialog(kIdViewNameDlg, parent), name(initialName != nullptr ? initialName : "") {}

BOOL CViewNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdViewNameEdit));
    if (edit == nullptr) return TRUE;
    edit->SetLimitText(kNameBytes);
    // The proposed name is selected, so what the user types replaces it.
    edit->SetFocus();
    edit->SetSel(0, -1);
    return FALSE;
}

void CViewNameDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kIdViewNameEdit, name);
}

void CViewNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // A pasted or programmatically set text may exceed the edit's limit.
    TruncateDbcs(name, kNameBytes);
    EndDialog(IDOK);
}
