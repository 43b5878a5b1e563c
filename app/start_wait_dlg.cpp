/*
 * Displays the start and current times and passes the decision to start or give up to the owner as
 * messages. Create must store startTime before the base call, because OnInitDialog, which runs
 * during it, formats that value.
 */
#include "app/start_wait_dlg.h"

#include <cstdio>

#include "app/main_road.h"
#include "platform/clock.h"
#include "res/road_dialogs.h"

std::string FormatStartWaitTime(std::time_t t) {
    const plat::LocalTime local = plat::ToLocalTime(t);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d／%02d／%02d %02d：%02d：%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return buffer;
}

CStartWaitDlg::CStartWaitDlg() : CDialog(kIdStartWaitDlg) {}

BOOL CStartWaitDlg::Create(const std::time_t* start, CWnd* ownerWindow) {
    startTime = start != nullptr ? *start : 0;
    owner = ownerWindow;
    return CDialog::Create(kIdStartWaitDlg, ownerWindow);
}

BOOL CStartWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    text = FormatStartWaitTime(startTime);
    SetDlgItemText(kIdStartWaitStart, text);
    return TRUE;
}

void CStartWaitDlg::UpdateNow(const std::time_t* now) {
    nowTime = now != nullptr ? *now : 0;
    text = FormatStartWaitTime(nowTime);
    SetDlgItemText(kIdStartWaitNow, text);
    // Sent on each update from the start time onwards, equality included: a start at 100 is due
    // when now is 100. A null now counts as 0.
    if (nowTime >= startTime && owner != nullptr) owner->SendMessage(kMsgStartMonitorNow);
}

void CStartWaitDlg::OnOK() {
    if (owner != nullptr) owner->SendMessage(kMsgStartMonitorNow);
}

void CStartWaitDlg::OnCancel() {
    if (owner != nullptr) owner->SendMessage(kMsgCancelStartWait);
}
