/*
 * Carries a memo text into an edit field and back. SetText fills memo before the dialog opens,
 * DDX_Text moves it between memo and the edit, and GetText copies it out afterwards.
 */
#include "app/trigger_memo_dlg.h"

#include "res/display_dialogs.h"

CTriggerMemoDlg::CTriggerMemoDlg(CWnd* parent) : CDialog(kIdTriggerMemoDlg, parent) {}

void CTriggerMemoDlg::SetText(const std::string* text) {
    memo = text != nullptr ? *text : std::string();
}

void CTriggerMemoDlg::GetText(std::string* text) const {
    if (text != nullptr) *text = memo;
}

void CTriggerMemoDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdTriggerMemoEdit, memoEdit);
    DDX_Text(pDX, kIdTriggerMemoEdit, memo);
}
