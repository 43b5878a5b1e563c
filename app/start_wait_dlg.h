// CStartWaitDlg: the modeless window of a delayed monitor start. It shows the start time and
// the current time and tells its owner to start (0x404) when the time is due or "開始" is
// pressed, or to give up (0x405) on "ｷｬﾝｾﾙ". It never closes itself: the owner destroys it,
// and deletes the object only after the handler that sent the message has returned.
// User-interface thread.
#pragma once

#include <ctime>
#include <string>

#include "platform/gui/dialog.h"

class CStartWaitDlg : public CDialog {
public:
    CStartWaitDlg();

    // The modeless window, child of `owner`, which receives the messages.
    BOOL Create(const std::time_t* start, CWnd* owner);
    // Shows `now` and starts the measurement when it is due.
    void UpdateNow(const std::time_t* now);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    std::time_t startTime = 0;
    std::time_t nowTime = 0;
    CWnd* owner = nullptr;
    std::string text;
};

// "2026／12／15 17：30：00": a time value in local time, as the start-wait window shows it.
std::string FormatStartWaitTime(std::time_t t);
