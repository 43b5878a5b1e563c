// CBatchProgressDlg: the modeless window of every run over many files (template 129): files
// done of all, a progress bar, and the list of the files that failed with their errors, in the
// order the files ran. Its one button cancels while the run goes on (seen by the caller at its
// next StepIt) and, once every file is done, finishes (seen by CheckCancel). Enter does nothing;
// the window never closes itself: the caller deletes it. While it exists its owner, the main
// frame, is disabled. The caller keeps the interface alive through StepIt and CheckCancel, which run the
// waiting messages. User-interface thread only.
#pragma once

#include <string>

#include "controls/report_list_ctrl.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

// The question a run asks when the user pressed cancel: true when the user wants it stopped.
bool AskStopRun(HWND owner);

class CBatchProgressDlg : public CDialog {
public:
    explicit CBatchProgressDlg(CWnd* parent = nullptr);
    ~CBatchProgressDlg() override;

    // Disables the top-level window that owns `parent` and opens the window under `parent`.
    bool Create(const char* caption, CWnd* parent);
    void SetStep(int step);
    void SetRange(int position, int total);
    // One file done, shown before it returns; -1 when the button was pressed since the last
    // look, else the bar's previous position.
    int StepIt();
    // 1 (and the request forgotten) when the button was pressed, else 0.
    int CheckCancel();
    void AddError(int fileNumber, const std::string& fileName, const ErrorInfo& error);
    // After the last file: runs the messages until the user presses the finish button (or the
    // window is gone).
    void WaitUntilClosed();
    // Enables the owner again, then closes the window.
    BOOL DestroyWindow() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetCount() const { return count_; }
    int GetErrorCount() const { return errorCount_; }
    CReportListCtrl& GetErrorList() { return errorList_; }

private:
    void PumpMessages();
    void ShowNumbers();
    void EnableOwner();

    CProgressCtrl progress_;
    CReportListCtrl errorList_;
    std::string caption_;
    int position_ = 0;
    int total_ = 100;
    int step_ = 1;
    int count_ = 0;
    int ownerDisabled_ = 0;
    int cancelRequested_ = 0;
    int errorCount_ = 0;
    CWnd* owner_ = nullptr;
};
