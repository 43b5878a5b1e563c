// CMonitorStartDlg: the modal dialog of Measurement > monitor start. It asks for the start
// delay and the trigger memo, checks the test code and, for a plain start, asks before a
// measurement continues a code that has data files. User-interface thread.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/gui/dialog.h"

class CLxDataManager;

class CMonitorStartDlg : public CDialog {
public:
    // DoModal's results besides IDCANCEL's -1.
    static constexpr int kPlainStart = 0;
    static constexpr int kDbCalibrationStart = 1;

    // `manager` is the data manager whose condition is to be measured; `clock` the current
    // time in seconds.
    CMonitorStartDlg(CLxDataManager& manager, std::function<std::time_t()> clock, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    std::string testCode;
    std::time_t startTime = 0;
    std::string triggerMemo;

private:
    void OnDbButton();
    // The checks and values of an accepting button; false keeps the dialog open.
    bool Accept(bool plainStart);

    CLxDataManager& manager_;
    std::function<std::time_t()> clock_;
};
