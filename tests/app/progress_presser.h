// Plays the user at the end of a run over many files: once the batch progress window of the
// given caption has counted all its files, reads its error rows and presses its finish button.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/batch_progress_dlg.h"
#include "platform/gui/dialog.h"
#include "platform/gui/wnd.h"
#include "res/print_dialogs.h"

class FinishPresser : public CWnd {
public:
    explicit FinishPresser(std::string caption) : caption_(std::move(caption)) {
        Create("presser", 0, RECT{0, 0, 10, 10}, nullptr);
        SetTimer(1, 20);
    }
    void OnTimer(UINT_PTR) override {
        auto* progress = dynamic_cast<CBatchProgressDlg*>(CWnd::FindWindow(caption_.c_str()));
        if (!progress) return;
        // A run that never gets to its end is closed after 30 s, so the test fails instead of hanging.
        const bool done =
            progress->GetCount() >= std::atoi(progress->GetDlgItemText(kBatchProgressTotal).c_str());
        if (!done && ++ticks_ < 1500) return;
        if (done && beforeFinish) beforeFinish();
        CListCtrl& list = progress->GetErrorList();
        rows.clear();
        messages.clear();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            rows.push_back(list.GetItemText(r, 0) + " " + list.GetItemText(r, 1));
            messages.push_back(list.GetItemText(r, 2) + " " + list.GetItemText(r, 3));
        }
        finishText = progress->GetDlgItemText(IDCANCEL);
        plat::PressDialogButton(*progress, IDCANCEL);
        KillTimer(1);
        pressed = done;
    }
    // Run once the run has counted all its files, just before the button is pressed.
    std::function<void()> beforeFinish;
    bool pressed = false;
    // "number name" per error row, top first.
    std::vector<std::string> rows;
    // "message detail" per error row, top first.
    std::vector<std::string> messages;
    std::string finishText;

private:
    std::string caption_;
    int ticks_ = 0;
};
