// The batch progress dialog as the DOVErad import and export see it: error rows go to its list,
// a cancel press asks whether to stop, an existing pair of export files is replaced only after a
// question, and the background workspace forgets its tracking analyses after each file it
// opens. User-interface thread.
#pragma once

#include <string>

#include "manager/dove_transfer.h"
#include "platform/win_types.h"

class CBatchProgressDlg;
class CMvxApp;

class CDoveProgressLink : public CDoveBatchProgress {
public:
    CDoveProgressLink(CBatchProgressDlg& dialog, HWND owner, CMvxApp* app)
        : dialog_(dialog), owner_(owner), app_(app) {}

    void AddError(int number, const std::string& name, const ErrorInfo& error) override;
    // False only when the user pressed cancel and then agreed to stop.
    bool StepIt() override;
    bool ConfirmReplace(const std::string& path) override;
    void ResetWorkspaceAnalyses() override;

private:
    CBatchProgressDlg& dialog_;
    HWND owner_;
    CMvxApp* app_;
};
