/*
 * Asks before a file is overwritten, either once for a single file or repeatedly through a run of
 * many files. The dialog takes its texts and button set from SetTexts, which has to come before
 * DoModal because OnInitDialog reads them, and hands the button back as DoModal's result. In a run
 * the caller keeps one answer variable across the files, so that a Yes to all silences later
 * questions.
 */
#include "app/overwrite_confirm_dlg.h"

#include <cstring>

#include "app/batch_progress_dlg.h"
#include "data/util/path.h"
#include "platform/file.h"
#include "platform/gui/messages.h"
#include "res/print_dialogs.h"
#include "res/resources.h"

COverwriteConfirmDlg::COverwriteConfirmDlg(CWnd* parent) : CDialog(kOverwriteConfirmDlgId, parent) {
    AddControlNotify(kOverwriteYes, BN_CLICKED, &COverwriteConfirmDlg::OnOK);
    AddControlNotify(kOverwriteAll, BN_CLICKED, &COverwriteConfirmDlg::OnAll);
    AddControlNotify(kOverwriteNo, BN_CLICKED, &COverwriteConfirmDlg::OnNo);
    AddControlNotify(kOverwriteCancel, BN_CLICKED, &COverwriteConfirmDlg::OnCancelButton);
}

void COverwriteConfirmDlg::SetTexts(int showAll, const std::string& caption, const std::string& message) {
    showAll_ = showAll;
    caption_ = caption;
    message_ = message;
}

BOOL COverwriteConfirmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption_);
    SetDlgItemText(kOverwriteMessage, message_);
    // Without the All and Cancel choices, Yes moves to where No stood and No to where Cancel
    // stood, which closes the gaps.
    if (showAll_ == 0) {
        CWnd* yes = GetDlgItem(kOverwriteYes);
        CWnd* all = GetDlgItem(kOverwriteAll);
        CWnd* no = GetDlgItem(kOverwriteNo);
        CWnd* cancel = GetDlgItem(kOverwriteCancel);
        if (yes && all && no && cancel) {
            RECT noPlace, cancelPlace;
            no->GetWindowRect(&noPlace);
            cancel->GetWindowRect(&cancelPlace);
            ScreenToClient(&noPlace);
            ScreenToClient(&cancelPlace);
            all->ShowWindow(SW_HIDE);
            cancel->ShowWindow(SW_HIDE);
            RECT yesPlace;
            // Stays in screen coordinates, since only its width and height are used.
            yes->GetWindowRect(&yesPlace);
            // Each button keeps its own size.
            yes->MoveWindow(noPlace.left, noPlace.top, yesPlace.right - yesPlace.left,
                            yesPlace.bottom - yesPlace.top);
            no->MoveWindow(cancelPlace.left, cancelPlace.top, noPlace.right - noPlace.left,
                           noPlace.bottom - noPlace.top);
        }
    }
    return TRUE;
}

void COverwriteConfirmDlg::OnOK() {
    EndDialog(kYes);
}

// Ends with No rather than kCancel, so this route does not lead to the stop question in
// AskOverwriteInRun.
void COverwriteConfirmDlg::OnCancel() {
    EndDialog(kNo);
}

// True means the run goes on, even after No, so the caller must also check `answer` before
// writing. False comes only when Cancel was confirmed by AskStopRun.
bool AskOverwriteInRun(COverwriteConfirmDlg& confirm, const std::string& caption, const char* path,
                       int& answer, HWND owner) {
    // An earlier No must not carry over to a file that needs no question.
    if (answer != COverwriteConfirmDlg::kAll) answer = COverwriteConfirmDlg::kYes;
    if (answer == COverwriteConfirmDlg::kAll || !plat::FileExists(path)) return true;
    char shown[260] = {};
    // Copies at most 259 bytes, leaving the last zero as terminator; a longer path is cut only in
    // the message.
    std::strncpy(shown, path, sizeof shown - 1);
    const std::string message =
        "\"" + std::string(AbbreviatePath(shown, 60)) + "\"\n" + "を上書きします。よろしいですか？";
    confirm.SetTexts(1, caption, message);
    for (;;) {
        answer = static_cast<int>(confirm.DoModal());
        if (answer != COverwriteConfirmDlg::kCancel) return true;
        // A declined stop asks about the same file again.
        if (AskStopRun(owner)) return false;
    }
}

// Does not test whether the file exists; `icon` is combined with the message box's button flags.
bool AskReplaceFile(HWND owner, const std::string& path, UINT icon) {
    const std::string question = "\"" + path + "\" を上書きします。よろしいですか？";
    return plat::MessageBox(owner, question, kProductName, MB_YESNO | icon) == IDYES;
}
