// COverwriteConfirmDlg: asks whether an existing output file of a run over many files may be
// overwritten (template 327): yes (0, also Enter), overwrite all (1), no (2, also Esc and the
// close box), cancel (3). With showAll 0 only yes and no are offered, in the two right-hand
// places. User-interface thread only.
#pragma once

#include <string>

#include "platform/gui/dialog.h"
#include "platform/message_box.h"

class COverwriteConfirmDlg : public CDialog {
public:
    enum Answer { kYes = 0, kAll = 1, kNo = 2, kCancel = 3 };

    explicit COverwriteConfirmDlg(CWnd* parent = nullptr);
    void SetTexts(int showAll, const std::string& caption, const std::string& message);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnAll() { EndDialog(kAll); }
    void OnNo() { EndDialog(kNo); }
    void OnCancelButton() { EndDialog(kCancel); }

    int showAll_ = 0;
    std::string caption_;
    std::string message_;
};

// The overwrite question of a run over many files before `path` is written. `answer` is kept
// across the files of the run (starting at kYes): overwrite-all holds for the rest of the run,
// a missing file is written without asking, cancel asks whether to stop the run and, when not,
// asks again. False when the user stopped the run; `answer` then says nothing.
bool AskOverwriteInRun(COverwriteConfirmDlg& confirm, const std::string& caption, const char* path,
                       int& answer, HWND owner);

// The question before one existing file is replaced: the file in double quotes, then
// "を上書きします。よろしいですか？", Yes and No, titled as the program's questions. True for Yes.
bool AskReplaceFile(HWND owner, const std::string& path, UINT icon = MB_ICONQUESTION);
