/*
 * Passes the batch's error rows and steps to the progress dialog, and its questions to the owner
 * window.
 */
#include "app/dove_progress_link.h"

#include "app/batch_progress_dlg.h"
#include "app/mvx_app.h"
#include "app/overwrite_confirm_dlg.h"

void CDoveProgressLink::AddError(int number, const std::string& name, const ErrorInfo& error) {
    dialog_.AddError(number, name, error);
}

bool CDoveProgressLink::StepIt() {
    // Only -1 brings up the question; declining it continues the batch.
    return dialog_.StepIt() != -1 || !AskStopRun(owner_);
}

bool CDoveProgressLink::ConfirmReplace(const std::string& path) {
    return AskReplaceFile(owner_, path);
}

void CDoveProgressLink::ResetWorkspaceAnalyses() {
    if (app_ != nullptr) app_->ResetWorkspaceBlock(1);
}
