#include "app/monitor_start_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "data/files/data_file_list.h"
#include "data/util/data_file_name.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "res/resources.h"
#include "res/road_dialogs.h"

CMonitorStartDlg::CMonitorStartDlg(CLxDataManager& manager, std::function<std::time_t()> clock, CWnd* parent)
    : CDialog(kIdMonitorStartDlg, parent), manager_(manager), clock_(std::move(clock)) {
    AddControlNotify(kIdMonitorDbButton, BN_CLICKED, &CMonitorStartDlg::OnDbButton);
}

BOOL CMonitorStartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdMonitorTestCode))) {
        edit->SetWindowText(testCode);
        // Codes come from the condition; this edition takes none typed here.
        edit->EnableWindow(FALSE);
        edit->SetLimitText(200);
    }
    if (CWnd* autoRange = GetDlgItem(kIdMonitorAutoRange)) autoRange->ShowWindow(SW_HIDE);
    SetDlgItemText(kIdMonitorDelay, "0");
    SetDlgItemText(kIdMonitorMemo, triggerMemo);
    // dB calibration needs a measured channel whose dB calibration is switched on (flag 0) in
    // its channel settings; the default condition has none, so the button is off until then.
    bool calibratable = false;
    for (int i = 0; i < manager_.GetChanInfoCount(); ++i) {
        const ChanInfo* info = manager_.GetChanInfo(i);
        if (info != nullptr && info->type == 0 && info->dBadjustFlag == 0) calibratable = true;
    }
    if (CWnd* db = GetDlgItem(kIdMonitorDbButton)) db->EnableWindow(calibratable ? TRUE : FALSE);
    return TRUE;
}

bool CMonitorStartDlg::Accept(bool plainStart) {
    if (!UpdateData(TRUE)) return false;
    testCode = GetDlgItemText(kIdMonitorTestCode);
    auto refuse = [this](const std::string& message) {
        plat::MessageBox(m_hWnd, message, kProductName, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(kIdMonitorTestCode)) edit->SetFocus();
        return false;
    };
    if (manager_.GetCondFileExtString() == "MXT" && testCode.empty())
        return refuse("試験コードが入力されていません");
    if (const char c = FindRefusedTestCodeChar(testCode); c != 0) return refuse(RefusedTestCodeMessage(c));
    // The delay has no limit, but the start stays a time: minutes beyond any date are held
    // back instead of wrapping round into the past.
    constexpr long long kMostMinutes = std::numeric_limits<std::time_t>::max() / 120;
    const long long minutes = std::clamp<long long>(
        std::strtoll(GetDlgItemText(kIdMonitorDelay).c_str(), nullptr, 10), -kMostMinutes, kMostMinutes);
    startTime = (clock_ ? clock_() : std::time(nullptr)) + 60 * static_cast<std::time_t>(minutes);
    triggerMemo = GetDlgItemText(kIdMonitorMemo);
    if (plainStart) {
        int highest = -1;
        for (const std::string& name : ListDataFilesOfCode(manager_.GetDataFolderString(), testCode))
            highest = std::max(highest, GetTriggerNoOfDataFile(name));
        if (highest + 1 > 0 &&
            plat::MessageBox(m_hWnd, "この試験コードで計測ファイルが存在します。計測を継続しますか？",
                             kProductName, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}

void CMonitorStartDlg::OnOK() {
    if (Accept(true)) EndDialog(kPlainStart);
}

void CMonitorStartDlg::OnDbButton() {
    if (Accept(false)) EndDialog(kDbCalibrationStart);
}

void CMonitorStartDlg::OnCancel() {
    EndDialog(-1);
}
