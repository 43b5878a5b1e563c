/*
 * Shows a code that the caller set beforehand with SetCode, and hands it back through the same
 * member when OK is pressed. OnInitDialog must run first, as it fills the edit that OnOK reads.
 */
#include "app/test_code_dlg.h"

#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "res/road_dialogs.h"

CTestCodeDlg::CTestCodeDlg(const std::string& caption, const std::string& kind, int allowModuleRebuild,
                           CWnd* parent)
    : CDialog(kIdTestCodeDlg, parent), kind(kind), allowModuleRebuild(allowModuleRebuild), caption(caption) {}

BOOL CTestCodeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kIdTestCodeLabel, kind == "MXT" ? "ﾃﾝﾌﾟﾚｰﾄ ｺｰﾄﾞ" : "試験ｺｰﾄﾞ");
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdTestCodeEdit));
    if (edit != nullptr) {
        edit->SetLimitText(200);
        edit->SetWindowText(code);
        edit->EnableWindow(FALSE);
    }
    if (!caption.empty()) SetWindowText(caption);
    // This edition rebuilds no modules.
    allowModuleRebuild = 0;
    if (CWnd* check = GetDlgItem(kIdTestCodeModuleRebuild)) check->ShowWindow(SW_HIDE);
    return TRUE;
}

void CTestCodeDlg::OnOK() {
    code = GetDlgItemText(kIdTestCodeEdit);
    // OnInitDialog has set allowModuleRebuild to 0, so the first operand decides and the result is
    // 0 whatever the hidden box holds.
    moduleRebuild = allowModuleRebuild != 0 && IsDlgButtonChecked(kIdTestCodeModuleRebuild) != 0 ? 1 : 0;
    EndDialog(IDOK);
}
