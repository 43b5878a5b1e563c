#include "app/averaging_dlg.h"

#include <string>

#include "condition/field_edit.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/calibration_dialogs.h"

namespace {

bool IsTracking(int kind) {
    return kind == 20 || kind == 21 || kind == 30 || kind == 31 || kind == 40 || kind == 41;
}

bool IsTwoChannelSpectrumOrCorrelation(int kind) {
    return kind >= 7 && kind <= 11;
}

void Enable(CWnd* dialog, int id, bool on) {
    if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

long Selected(const CWnd* dialog, int id) {
    const auto* combo = DlgItem<CComboBox>(dialog, id);
    if (!combo || combo->GetCount() == 0) return 0;
    return static_cast<long>(combo->GetItemData(combo->GetCurSel() < 0 ? 0 : combo->GetCurSel()));
}

}  // namespace

CAveragingDlg::CAveragingDlg(CWnd* parent) : CDialog(kIdAveragingDlg, parent) {
    AddControlNotify(kIdAvgDirection, CBN_SELCHANGE, &CAveragingDlg::OnDirectionChanged);
}

void CAveragingDlg::SetParams(const AveragingSettings& settings, int kind) {
    settings_ = settings;
    kind_ = kind;
}

BOOL CAveragingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* direction = DlgItem<CComboBox>(this, kIdAvgDirection)) {
        direction->ResetContent();
        AddComboItem(direction, "ｵｰﾊﾞｰﾗｯﾌﾟ", 0);
        if (!IsTracking(kind_)) AddComboItem(direction, "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)", 1);
        SelectComboData(direction, settings_.direction, 0);
    }
    if (auto* mode = DlgItem<CComboBox>(this, kIdAvgMode)) {
        mode->ResetContent();
        if (!IsTwoChannelSpectrumOrCorrelation(kind_)) AddComboItem(mode, AveragingModeName(0), 0);
        AddComboItem(mode, AveragingModeName(1), 1);
        if (kind_ != 10 && kind_ != 11) AddComboItem(mode, AveragingModeName(2), 2);
        SelectComboData(mode, settings_.mode, 0);
    }
    SetDlgItemText(kIdAvgOverlap, std::to_string(settings_.overlap));
    SetDlgItemText(kIdAvgFrames, std::to_string(settings_.frameCount));
    if (kind_ == 2 || IsTracking(kind_)) Enable(this, kIdAvgOverlap, false);
    if (kind_ == 6 || Selected(this, kIdAvgDirection) == 1) {
        Enable(this, kIdAvgOverlap, false);
        Enable(this, kIdAvgFrames, false);
    }
    return TRUE;
}

void CAveragingDlg::OnDirectionChanged() {
    if (Selected(this, kIdAvgDirection) == 1) {
        Enable(this, kIdAvgOverlap, false);
        Enable(this, kIdAvgFrames, false);
        return;
    }
    if (kind_ == 5 || IsTwoChannelSpectrumOrCorrelation(kind_)) Enable(this, kIdAvgOverlap, true);
    if (kind_ != 6) Enable(this, kIdAvgFrames, true);
}

void CAveragingDlg::OnOK() {
    const int overlap = ReadIntegerText(GetDlgItemText(kIdAvgOverlap));
    if (overlap < 0 || overlap >= 100) return;
    settings_.direction = static_cast<std::int32_t>(Selected(this, kIdAvgDirection));
    settings_.mode = static_cast<std::int32_t>(Selected(this, kIdAvgMode));
    settings_.overlap = overlap;
    settings_.frameCount = ReadIntegerText(GetDlgItemText(kIdAvgFrames));
    EndDialog(IDOK);
}
