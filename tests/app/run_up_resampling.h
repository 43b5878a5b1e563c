// Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ's two dialogs answered for the run-up of run_up_record.h as a user would fill
// them. GUI tests only.
#pragma once

#include <cstdint>

#include "condition/field_edit.h"
#include "condition/resampling_page.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

// Channel `signal` resampled at the pulses of channel `tacho` (0.5, rising, 4 a turn, highest
// order 12.5).
inline void AnswerRunUpResampling(plat::ScopedDialogResponder& dialogs, std::int32_t tacho,
                                  std::int32_t signal) {
    dialogs.On(kResamplingDlgId, [tacho](CDialog& d) {
        CResamplingPage& page = static_cast<CResamplingDlg&>(d).GetPage();
        SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), tacho, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
        page.SetDlgItemText(kResampLevelEdit, "0.5");
        SelectComboData(DlgItem<CComboBox>(&page, kResampEdgeCombo), 3, 0);
        page.SetDlgItemText(kResampPerRevEdit, "4");
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampAdd, BN_CLICKED), 0);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kResamplingChanDlgId, [signal](CDialog& d) {
        SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), signal, 0);
        SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), 1250, 0);
        plat::PressDialogButton(d, IDOK);
    });
}
