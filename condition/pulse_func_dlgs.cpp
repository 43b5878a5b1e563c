// The phase, rpm-conversion, resampling and time-average dialogs: their channels are looked up
// in the calling page's test condition (typed names), or in the open data without one.
#include <cmath>

#include "condition/calc_func_dlgs.h"
#include "condition/field_edit.h"
#include "data/util/channel_id.h"
#include "data/util/system_and_windows.h"
#include "platform/gui/controls.h"

namespace {

// Rebuilds the combo from pairs of text and item data. Clearing it first keeps a second call from
// doubling the items.
void FillItems(CComboBox* combo, std::initializer_list<std::pair<const char*, long>> items) {
    if (!combo) return;
    combo->ResetContent();
    for (const auto& [text, data] : items) AddComboItem(combo, text, data);
}

// A negative id stands for no channel and gives an empty text instead of a formatted name.
std::string ChannelText(std::int32_t id) {
    char name[16];
    return id < 0 ? std::string() : std::string(FormatChannelName(name, id));
}

// The data of the selected item, else of item 0, else `none`.
long SelectedOrFirstData(const CComboBox* combo, long none) {
    // An empty combo has no item 0 to fall back on, so the caller's value is returned.
    if (!combo || combo->GetCount() == 0) return none;
    const int index = combo->GetCurSel();
    return static_cast<long>(combo->GetItemData(index < 0 ? 0 : index));
}

}  // namespace

// The usable fields depend on the pulse channel, so they are updated when its edit loses the
// focus, not while the name is still being typed.
CPhaseDlg::CPhaseDlg(CWnd* parent) : CLookupParamDlg(kPhaseDlgId, "", parent) {
    AddControlNotify(kPhasePulseEdit, EN_KILLFOCUS, &CPhaseDlg::OnPulseChannelChange);
}

// Loads the controls from params_. The order counts: the pulse channel's text has to be in its
// edit before OnPulseChannelChange reads it back, and the edge is selected after that call because
// the call refills the edge combo for a channel it finds.
BOOL CPhaseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillResultCombo(DlgItem<CComboBox>(this, kPhaseResult.combo));
    auto* bits = DlgItem<CComboBox>(this, kPhaseBit);
    if (bits) {
        bits->ResetContent();
        for (int bit = 0; bit < 16; ++bit) AddComboItem(bits, FormatText("%d", bit), bit);
    }
    SetDlgItemText(kPhaseSourceEdit, ChannelText(params_.source));
    const int angle = params_.correctionAngle;
    SetDlgItemText(kPhaseAngle, angle >= -359 && angle <= 360 ? FormatText("%d", angle) : "");
    SetDlgItemText(kPhasePulseEdit, ChannelText(params_.pulseChannel));
    SetDlgItemText(kPhaseThreshold, params_.threshold > 0.0 ? FormatText("%g", params_.threshold) : "");
    SelectComboByData(bits, params_.bit < 0 ? 0 : params_.bit);
    OnPulseChannelChange();
    auto* edges = DlgItem<CComboBox>(this, kPhaseEdge);
    // For a negative edge the first item is selected instead of searching by item data; an empty
    // combo is left alone.
    if (params_.edge < 0) {
        if (edges && edges->GetCount() > 0) edges->SetCurSel(0);
    } else {
        SelectComboByData(edges, params_.edge);
    }
    // 0 is shown as a number here and a negative value as an empty field, while OnOK takes only
    // values above 0.
    SetDlgItemText(kPhasePulsesPerRev,
                   params_.pulsesPerRev >= 0.0 ? FormatText("%g", params_.pulsesPerRev) : "");
    ShowResultFields(this, kPhaseResult, params_.result, params_.texts, true);
    return TRUE;
}

// Decides which pulse fields can be used from the name in the edit. The name is parsed to an id
// and looked up: an unknown channel disables them all, a digital one (signal not 0) opens the bit
// and an analog one the threshold, so bit and threshold are never enabled together.
void CPhaseDlg::OnPulseChannelChange() {
    const std::int32_t pulse = ParseChannelName(GetDlgItemText(kPhasePulseEdit));
    // The sign is tested first, so a text that is no channel name does not reach the lookup.
    const bool found = pulse >= 0 && lookup_.FindChannelIndex(pulse) >= 0;
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    };
    if (!found) {
        enable(kPhaseThreshold, false);
        enable(kPhaseBit, false);
        enable(kPhaseEdge, false);
    } else {
        const bool digital = lookup_.GetChannelSignal(pulse) != 0;
        FillPulseEdgeCombo(DlgItem<CComboBox>(this, kPhaseEdge), digital);
        enable(kPhaseBit, digital);
        enable(kPhaseThreshold, !digital);
        enable(kPhaseEdge, true);
    }
    enable(kPhasePulsesPerRev, found);
}

// Checks the fields one after another and returns at the first one refused, with the dialog still
// open. params_ is written only after the last check, so a refused OK leaves it unchanged.
void CPhaseDlg::OnOK() {
    const std::int32_t source = ParseChannelName(GetDlgItemText(kPhaseSourceEdit));
    if (source < 0) {
        ShowCalcFieldError(this, "補正チャネルエラー [ ch?? or vc?? ]");
        return;
    }
    const int angle = ReadIntegerText(GetDlgItemText(kPhaseAngle));
    if (angle < -359 || angle > 359) {
        ShowCalcFieldError(this, "回転角レンジエラー [ -359 - 359 ]");
        return;
    }
    const std::int32_t pulse = ParseChannelName(GetDlgItemText(kPhasePulseEdit));
    // This tests only that the text is a channel name. A name the lookup does not hold gets past
    // it and skips the selection checks below.
    if (pulse < 0) {
        ShowCalcFieldError(this, "パルスチャネルエラー [ ch?? or vc?? ]");
        return;
    }
    auto* bits = DlgItem<CComboBox>(this, kPhaseBit);
    auto* edges = DlgItem<CComboBox>(this, kPhaseEdge);
    // A missing selection is only pointed out: it reads as bit 0 or the first edge.
    if (lookup_.FindChannelIndex(pulse) >= 0) {
        // One selection is checked, by the kind of channel: the bit for a digital pulse, the edge
        // for an analog one.
        if (lookup_.GetChannelSignal(pulse) != 0) {
            if (!bits || bits->GetCurSel() < 0) ShowCalcFieldError(this, "ビットが選択されていません");
        } else if (!edges || edges->GetCurSel() < 0) {
            ShowCalcFieldError(this, "タイプが選択されていません");
        }
    }
    const double perRev = ReadNumberText(GetDlgItemText(kPhasePulsesPerRev));
    // The negated comparison also refuses NaN, which a test for perRev <= 0.0 would let through.
    if (!(perRev > 0.0)) {
        ShowCalcFieldError(this, "パルス/回転 エラー [ 0 < ?? ]");
        return;
    }
    if (!CheckResultChannel(this, kPhaseResult.combo)) return;
    params_.source = source;
    params_.correctionAngle = angle;
    params_.pulseChannel = pulse;
    params_.threshold = ReadNumberText(GetDlgItemText(kPhaseThreshold));
    params_.bit = static_cast<std::int32_t>(SelectedComboData(bits, 0));
    // With nothing selected the first item's data is stored; the old edge stays only if the combo
    // is empty or missing.
    params_.edge = static_cast<std::int32_t>(SelectedOrFirstData(edges, params_.edge));
    params_.pulsesPerRev = perRev;
    ReadResultFields(this, kPhaseResult, params_.result, params_.texts);
    EndDialog(IDOK);
}

// The source field starts as not typed. OnInitDialog sets the real flag from the lookup, and has
// to do so before Setup, Show and Read use it.
CRpmConvDlg::CRpmConvDlg(std::string okText, CWnd* parent)
    : CLookupParamDlg(kRpmConvDlgId, std::move(okText), parent),
      source_{kRpmSourceList, kRpmSourceEdit, false} {}

BOOL CRpmConvDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    source_.typed = lookup_.HasCondition();
    source_.Setup(this);
    if (source_.typed) {
        // The typed name is narrower than the list: the threshold and edge move up to it.
        RECT edit{}, first{};
        if (CWnd* e = GetDlgItem(kRpmSourceEdit)) e->GetWindowRect(&edit);
        if (CWnd* label = GetDlgItem(kRpmThresholdLabel)) label->GetWindowRect(&first);
        // Puts the threshold label 10 pixels right of the edit. With the edit ending at 200 and
        // the label starting at 320, dx is 200 + 10 - 320 = -110. Both values are screen
        // coordinates and only their difference is used, so no conversion is needed. The four
        // controls move by the same dx and keep their spacing.
        const int dx = edit.right + 10 - first.left;
        for (int id : {kRpmThresholdLabel, kRpmEdgeLabel, kRpmThreshold, kRpmEdge})
            if (CWnd* control = GetDlgItem(id)) MoveWindowBy(control->GetSafeHwnd(), dx, 0);
    }
    ApplyOkText();
    FillResultCombo(DlgItem<CComboBox>(this, kRpmResult.combo));
    auto* mode = DlgItem<CComboBox>(this, kRpmMode);
    FillItems(mode, {{"rpm", 0}, {"Hz", 1}});
    auto* edge = DlgItem<CComboBox>(this, kRpmEdge);
    FillItems(edge, {{"立上り", 0}, {"立下り", 1}});
    SelectComboByData(mode, params_.mode);
    source_.Show(this, params_.source);
    SetDlgItemText(kRpmThreshold, FormatText("%g", params_.threshold));
    SelectComboByData(edge, params_.edge);
    SetDlgItemText(kRpmPulsesPerRev, FormatText("%g", params_.pulsesPerRev));
    ShowResultFields(this, kRpmResult, proposal_.For(params_.result), params_.texts);
    return TRUE;
}

// Works like the phase dialog: the source, the pulses per revolution and the result channel must
// all pass before the first write to params_.
void CRpmConvDlg::OnOK() {
    const std::int32_t source = source_.Read(this);
    if (!CheckAnalogSource(this, lookup_, source)) return;
    const double perRev = ReadNumberText(GetDlgItemText(kRpmPulsesPerRev));
    if (!(perRev > 0.0)) {
        ShowCalcFieldError(this, "パルス/回転 エラー [ 0 < ?? ]");
        return;
    }
    if (!CheckResultChannel(this, kRpmResult.combo)) return;
    params_.mode = static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kRpmMode), 0));
    params_.source = source;
    params_.threshold = ReadNumberText(GetDlgItemText(kRpmThreshold));
    // Without a selection this gives the first item, the rising edge with data 0; an empty combo
    // gives 0 too.
    params_.edge = static_cast<std::int32_t>(SelectedOrFirstData(DlgItem<CComboBox>(this, kRpmEdge), 0));
    params_.pulsesPerRev = perRev;
    ReadResultFields(this, kRpmResult, params_.result, params_.texts);
    EndDialog(IDOK);
}

CResFreqDlg::CResFreqDlg(CWnd* parent)
    : CLookupParamDlg(kResFreqDlgId, "", parent), source_{kResFreqSourceList, kResFreqSourceEdit, false} {}

BOOL CResFreqDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    source_.typed = lookup_.HasCondition();
    source_.Setup(this);
    FillResultCombo(DlgItem<CComboBox>(this, kResFreqResult.combo));
    source_.Show(this, params_.source);
    SetDlgItemText(kResFreqRate, FormatText("%d", params_.rate));
    ShowResultFields(this, kResFreqResult, proposal_.For(params_.result), params_.texts);
    return TRUE;
}

// The rate must be a whole number of at least 1. Source and rate are stored together after the
// result channel has passed, so params_ never holds a half-accepted input.
void CResFreqDlg::OnOK() {
    const std::int32_t source = source_.Read(this);
    if (!CheckAnalogSource(this, lookup_, source)) return;
    const int rate = ReadIntegerText(GetDlgItemText(kResFreqRate));
    if (rate < 1) {
        ShowCalcFieldError(this, "変換周波数エラー [ 0 < ?? ]");
        return;
    }
    if (!CheckResultChannel(this, kResFreqResult.combo)) return;
    params_.source = source;
    params_.rate = rate;
    ReadResultFields(this, kResFreqResult, params_.result, params_.texts);
    EndDialog(IDOK);
}

// Both combos share one handler because the length label depends on mode and unit together.
CTimeAvgDlg::CTimeAvgDlg(CWnd* parent)
    : CLookupParamDlg(kTimeAvgDlgId, "", parent), source_{kTimeAvgSourceList, kTimeAvgSourceEdit, false} {
    AddControlNotify(kTimeAvgMode, CBN_SELCHANGE, &CTimeAvgDlg::UpdateLengthLabel);
    AddControlNotify(kTimeAvgTimeUnit, CBN_SELCHANGE, &CTimeAvgDlg::UpdateLengthLabel);
}

BOOL CTimeAvgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    source_.typed = lookup_.HasCondition();
    source_.Setup(this);
    FillResultCombo(DlgItem<CComboBox>(this, kTimeAvgResult.combo));
    auto* mode = DlgItem<CComboBox>(this, kTimeAvgMode);
    FillItems(mode, {{"移動平均", 0}, {"指数化平均", 1}});
    auto* unit = DlgItem<CComboBox>(this, kTimeAvgTimeUnit);
    // Unit 0 makes the length a count of data points, 1 to 4 make it a time. OnOK and
    // UpdateLengthLabel test for 0, so this code must keep its meaning.
    FillItems(unit, {{"Data", 0}, {"Msec", 1}, {"Sec", 2}, {"Minute", 3}, {"Hour", 4}});
    source_.Show(this, params_.source);
    SelectComboByData(mode, params_.mode);
    SetDlgItemText(kTimeAvgLength, FormatText("%g", params_.length));
    SelectComboByData(unit, params_.timeUnit);
    ShowResultFields(this, kTimeAvgResult, proposal_.For(params_.result), params_.texts);
    // A selection made by the program sends no CBN_SELCHANGE, so the label is set here, once both
    // combos show their values.
    UpdateLengthLabel();
    return TRUE;
}

// The label asks for an odd number (奇数) just for a moving average over data points, the one case
// in which OnOK demands it. Both reads pass 0 as the fallback, so they match those in OnOK.
void CTimeAvgDlg::UpdateLengthLabel() {
    const long mode = SelectedComboData(DlgItem<CComboBox>(this, kTimeAvgMode), 0);
    const long unit = SelectedComboData(DlgItem<CComboBox>(this, kTimeAvgTimeUnit), 0);
    SetDlgItemText(kTimeAvgLengthLabel, mode == 0 && unit == 0 ? "範囲(奇数)" : "範囲");
}

void CTimeAvgDlg::OnOK() {
    const std::int32_t source = source_.Read(this);
    if (!CheckAnalogSource(this, lookup_, source)) return;
    const long mode = SelectedComboData(DlgItem<CComboBox>(this, kTimeAvgMode), 0);
    const long unit = SelectedComboData(DlgItem<CComboBox>(this, kTimeAvgTimeUnit), 0);
    const double length = ReadNumberText(GetDlgItemText(kTimeAvgLength));
    // A time may be any value above 0, whole or not, in either mode; the rules on counts below
    // apply to data points alone.
    if (unit != 0) {
        if (!(length > 0.0)) {
            ShowCalcFieldError(this, "範囲エラー [ 0 < ?? ]");
            return;
        }
    } else {
        // The count rules look at the whole part: 5.7 is tested as 5 and passes, 4.9 as 4 and
        // fails for the moving average.
        const double n = std::trunc(length);
        // An odd count gives the moving window a middle point: 3, 5 and 7 pass, while 1, 2 and 4
        // are refused.
        if (mode == 0 && (n < 3 || std::fmod(n, 2.0) == 0.0)) {
            ShowCalcFieldError(this, "範囲エラー [ 1 < 奇数 ]");
            return;
        }
        // The exponential average needs no middle point, so even counts pass too; 2 is the
        // smallest, and 1.9 counts as 1 and is refused.
        if (mode != 0 && n < 2) {
            ShowCalcFieldError(this, "範囲エラー [ 1 < ?? ]");
            return;
        }
    }
    if (!CheckResultChannel(this, kTimeAvgResult.combo)) return;
    params_.source = source;
    params_.mode = static_cast<std::int32_t>(mode);
    params_.length = length;
    params_.timeUnit = static_cast<std::int32_t>(unit);
    ReadResultFields(this, kTimeAvgResult, params_.result, params_.texts);
    EndDialog(IDOK);
}
