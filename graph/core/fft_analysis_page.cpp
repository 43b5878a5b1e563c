/*
 * Fills the FFT parameter controls from the working record, keeps them consistent while the user
 * changes them, and writes them back. Setup must come first, as the other methods work on its
 * record pointer and flags. OnInitDialog loads the combos, the units after the density they depend
 * on; OnCommand routes changes to FillUnits, OnUnitChanged and UpdateEnabling; Store gathers the
 * controls into the record. The rms tick has no field of its own: it is part of the stored unit
 * code, split off on loading and joined again on storing. OnUnitChanged can change the record
 * before Store does.
 */
#include "graph/core/fft_analysis_page.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/util/channel_id.h"
#include "dsp/fft_transform.h"
#include "graph/core/analysis_channel_combo.h"
#include "graph/core/division_lists.h"
#include "graph/core/fft_page_items.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

// Item data of the averaging kind combo, as kept in liveAveraging.mode. OnInitDialog fills the
// combo with the bare numbers 0, 1 and 2, so both places must change together.
constexpr int kAveragingPeakHold = 0;
constexpr int kAveragingMean = 1;
constexpr int kAveragingExponential = 2;

// Units that go with the rms tick: PWR (0) and 0-P (1), with 5 and 2 as their stored rms forms.
// P-P (3) and dB (4) do not.
bool RmsUnit(std::int32_t unit) {
    return unit == 0 || unit == 1 || unit == 2 || unit == 5;
}

}  // namespace

void CFftAnalysisPage::Setup(SpectrumGraphSettings* record, int graphKind, int monitoring, int stateBit20,
                             int parameterLock, int stateBit80) {
    // Only the pointer is kept, so the record must live as long as the page uses it.
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
    stateBit20_ = stateBit20;
    parameterLock_ = parameterLock;
    stateBit80_ = stateBit80;
}

void CFftAnalysisPage::FillChannelCombo(int id) {
    if (CComboBox* combo = Combo(id)) FillAnalysisChannelCombo(*combo, stateBit20_ != 0, stateBit80_ != 0);
}

// The graph kind decides before the state bit and the density do. With density 1 (PSD) the P-P
// item is missing, so a page showing P-P falls back to PWR, the first item. Coherence leaves the
// combo empty, and SelectedUnit then gives 0.
void CFftAnalysisPage::FillUnits(std::int32_t density, std::int32_t unit) {
    CComboBox* combo = Combo(kFftUnitCombo);
    if (!combo) return;
    if (graphKind_ == kAnalysisTransferFunction)
        FillComboItems(*combo, {{"LIN", 1}, {"dB", 4}});
    else if (graphKind_ == kAnalysisCoherence)
        combo->ResetContent();
    else if (graphKind_ == kAnalysisCrossSpectrum)
        FillComboItems(*combo, {{"PWR", 0}, {"dB", 4}});
    else if (stateBit80_)
        FillComboItems(*combo, {{"0-P", 1}});
    else if (density == 1)
        FillComboItems(*combo, {{"PWR", 0}, {"0-P", 1}, {"dB", 4}});
    else
        FillComboItems(*combo, {{"PWR", 0}, {"0-P", 1}, {"P-P", 3}, {"dB", 4}});
    SelectItemByData(*combo, unit);
}

std::int32_t CFftAnalysisPage::SelectedUnit() const {
    const CComboBox* combo = Combo(kFftUnitCombo);
    return combo ? static_cast<std::int32_t>(SelectedOrFirstItemData(*combo, 0)) : 0;
}

void CFftAnalysisPage::ShowFrameLength() {
    const CComboBox* resolution = Combo(kFftResolutionCombo);
    const auto lines = resolution ? SelectedOrFirstItemData(*resolution, record_->analysis.lines) : 0;
    // 400 lines give 1024, 25 lines give 64. The number is only shown; Store does not save it.
    SetEditInt(kFftFrameLengthText, static_cast<int>(static_cast<double>(lines) * 2.56));
}

float CFftAnalysisPage::ReadCoefficient() {
    const double entered = EditNumber(kFftCoefficientEdit);
    double value = entered;
    // The negated test also catches NaN. Entries of 0 and -5 give 1, 250 gives 100, and 100 itself
    // stays.
    if (!(value > 0.0)) value = 1.0;
    if (value >= 100.0) value = 100.0;
    // Rewrites the edit only after a correction, so an accepted entry keeps the form the user
    // typed.
    if (value != entered) SetEditFormat(kFftCoefficientEdit, "%g", value);
    return static_cast<float>(value);
}

// The range follows the kind selected now: an entry of 40 stays 40 for the mean and becomes 16 for
// the exponential kind, and 1 becomes 2 for both. Peak hold passes the entry through. The edit is
// left as it is; OnCommand writes the result back when the focus leaves it.
int CFftAnalysisPage::ReadCount() const {
    const int count = EditInteger(kFftAveragingCountEdit);
    const CComboBox* kind = Combo(kFftAveragingKindCombo);
    const auto mode = kind ? SelectedOrFirstItemData(*kind, kAveragingPeakHold) : kAveragingPeakHold;
    if (mode == kAveragingMean) return std::clamp(count, 2, 999);
    if (mode == kAveragingExponential) return std::clamp(count, 2, 16);
    return count;
}

void CFftAnalysisPage::UpdateEnabling() {
    const bool lock = parameterLock_ != 0;
    const bool averaging = IsChecked(kFftAveragingCheck);
    // Averaging ticked during monitoring freezes channels, resolution, window and coefficient;
    // monitoring alone does not.
    const bool liveAveraging = monitoring_ && averaging;
    for (int id : {kFftChannelCombo, kFftInputChannelCombo, kFftResolutionCombo, kFftWindowCombo})
        EnableItem(id, !lock && !liveAveraging);
    for (int id : {kFftAcCheck, kFftInputAcCheck}) EnableItem(id, !lock);
    EnableItem(kFftOverlapEdit, !lock && !monitoring_);
    EnableItem(kFftDensityCombo, !lock && !stateBit80_);

    const CComboBox* window = Combo(kFftWindowCombo);
    const bool exponential = window && SelectedItemData(*window, -1) == kFftWindowExponential;
    EnableItem(kFftCoefficientEdit, exponential && !lock && !liveAveraging);
    // The percent sign follows the window kind, even while the edit itself is disabled.
    SetDlgItemText(kFftCoefficientUnit, exponential ? "%" : "");

    const bool offered = !monitoring_ && AveragingOffered();
    EnableItem(kFftAveragingCheck, offered);
    EnableItem(kFftDirectionCombo, offered && averaging);
    EnableItem(kFftAveragingKindCombo, offered && averaging);
    const CComboBox* kind = Combo(kFftAveragingKindCombo);
    // Graphs of two channels have no peak hold item, so this is false for them and the count
    // follows the averaging tick alone where averaging is offered.
    const bool peakHold = kind && SelectedOrFirstItemData(*kind, kAveragingPeakHold) == kAveragingPeakHold;
    EnableItem(kFftAveragingCountEdit, offered && averaging && !peakHold);

    const std::int32_t unit = SelectedUnit();
    // The graph test is needed beside RmsUnit: the transfer function's LIN carries data 1, the
    // code of 0-P elsewhere, and coherence yields unit 0, yet neither takes an rms tick.
    const bool rmsGraph = SingleChannel() || graphKind_ == kAnalysisCrossSpectrum;
    EnableItem(kFftRmsCheck, rmsGraph && RmsUnit(unit));
    EnableItem(kFftWeightingCombo, SingleChannel() && unit == kAmplitudeUnitDb);
    EnableItem(kFftUnitCombo, graphKind_ != kAnalysisCoherence);
}

BOOL CFftAnalysisPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const SpectrumGraphSettings& r = *record_;
    const SpectrumAnalysisRecord& a = r.analysis;
    FillChannelCombo(kFftChannelCombo);
    FillChannelCombo(kFftInputChannelCombo);
    if (CComboBox* resolution = Combo(kFftResolutionCombo)) {
        resolution->ResetContent();
        for (int lines : {25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800})
            resolution->SetItemData(resolution->AddString(std::to_string(lines)),
                                    static_cast<DWORD_PTR>(lines));
        // A line count that is not listed selects the first item, and Store then saves that one.
        SelectItemByData(*resolution, a.lines);
    }
    if (CComboBox* window = Combo(kFftWindowCombo)) {
        FillDivisionCombo(*window, FftWindowItems());
        // A kind the combo does not offer shows as Hanning.
        const bool offered = FindDivisionItem(FftWindowItems(), a.window) >= 0;
        SelectItemByData(*window, offered ? a.window : kFftWindowHanning);
    }
    if (CComboBox* weighting = Combo(kFftWeightingCombo)) {
        weighting->ResetContent();
        if (SingleChannel()) FillComboItems(*weighting, {{"ﾌﾗｯﾄ", 0}, {"A", 1}, {"C", 2}});
        // Set by index here and read by index in Store, so the order of the items must equal their
        // codes. For graphs of two channels the combo stays empty.
        weighting->SetCurSel(a.weighting);
    }
    if (CComboBox* direction = Combo(kFftDirectionCombo)) {
        if (SingleChannel())
            FillComboItems(*direction, {{"ｵｰﾊﾞｰﾗｯﾌﾟ", 0}, {"ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)", 1}});
        else
            FillComboItems(*direction, {{"ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)", 1}});
        // With two channels the only direction is 1, so a record holding 0 shows that item and is
        // stored as 1.
        SelectItemByData(*direction, r.liveAveraging.direction);
    }
    if (CComboBox* kind = Combo(kFftAveragingKindCombo)) {
        if (SingleChannel())
            FillComboItems(*kind, {{"ﾋﾟｰｸﾎｰﾙﾄﾞ", 0}, {"加算平均", 1}, {"指数化平均", 2}});
        else
            FillComboItems(*kind, {{"加算平均", 1}, {"指数化平均", 2}});
        // Likewise a peak hold mode (0) on a graph of two channels shows as the mean.
        SelectItemByData(*kind, r.liveAveraging.mode);
    }
    if (CComboBox* density = Combo(kFftDensityCombo)) {
        if (SingleChannel() && !stateBit80_)
            FillComboItems(*density, {{"PS", 0}, {"PSD", 1}});
        else
            FillComboItems(*density, {{"PS", 0}});
        SelectItemByData(*density, a.density);
    }

    if (graphKind_ == kAnalysisTransferFunction || graphKind_ == kAnalysisCoherence) {
        SetDlgItemText(kFftChannelLabel, "応答ﾁｬﾈﾙ");
    } else if (graphKind_ == kAnalysisCrossSpectrum) {
        SetDlgItemText(kFftChannelLabel, "チャネルA");
        SetDlgItemText(kFftInputChannelLabel, "チャネルB");
    } else {
        SetDlgItemText(kFftChannelLabel, "チャネル");
        // Store leaves the input channel alone for these graphs, so the hidden combo does not
        // overwrite it.
        for (int id : {kFftInputChannelLabel, kFftInputChannelCombo, kFftInputAcCheck}) ShowItem(id, false);
    }
    if (monitoring_) {
        for (int id : {kFftAcCheck, kFftInputAcCheck}) ShowItem(id, false);
    }

    if (CComboBox* channel = Combo(kFftChannelCombo)) SelectItemByData(*channel, a.channel);
    if (CComboBox* input = Combo(kFftInputChannelCombo)) SelectItemByData(*input, a.inputChannel);
    std::string overlap = std::to_string(a.overlap);
    // SetLimitText bounds typing, not text set by the program, so the text is cut to two
    // characters here.
    if (overlap.size() > 2) overlap.resize(2);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kFftOverlapEdit))) edit->SetLimitText(2);
    SetDlgItemText(kFftOverlapEdit, overlap);
    SetEditFormat(kFftCoefficientEdit, "%g", a.windowParam);
    SetEditInt(kFftAveragingCountEdit, r.liveAveraging.count);
    SetOffFlag(kFftAveragingCheck, r.liveAveraging.off);
    SetOffFlag(kFftAcCheck, r.acOff);
    SetOffFlag(kFftInputAcCheck, r.inputAcOff);

    // 5 is PWR and 2 is 0-P, each with rms ticked.
    const std::int32_t unit = a.unit == 5 ? 0 : a.unit == 2 ? 1 : a.unit;
    const CComboBox* density = Combo(kFftDensityCombo);
    // The density combo must be filled by now, as it decides the unit list. OnUnitChanged is not
    // used here: for a dB unit it would set the weighting loaded above back to flat.
    FillUnits(density ? static_cast<std::int32_t>(SelectedOrFirstItemData(*density, 0)) : 0, unit);
    SetCheck(kFftRmsCheck, graphKind_ != kAnalysisCoherence && (a.unit == 5 || a.unit == 2));
    ShowFrameLength();
    // Comes last, since it reads the selections and ticks set above.
    UpdateEnabling();
    return TRUE;
}

void CFftAnalysisPage::OnUnitChanged() {
    const std::int32_t unit = SelectedUnit();
    CComboBox* weighting = Combo(kFftWeightingCombo);
    // A dB unit has no logarithmic amplitude axis.
    if (unit == kAmplitudeUnitDb && graphKind_ != kAnalysisCoherence && record_->ampAxis.scale == 1) {
        // Takes effect in the working record at once, not in Store. 0.0001 is the smallest item of
        // the amplitude list.
        record_->ampAxis.scale = 0;
        record_->ampAxis.perDiv = 0.0001;
    }
    // Choosing dB, or changing the density while dB is shown, starts again from flat weighting.
    // Other units clear the selection, which Store turns into 0.
    if (weighting) weighting->SetCurSel(SingleChannel() && unit == kAmplitudeUnitDb ? 0 : -1);
    // Disabling the check is not enough, because Store reads it all the same: a tick left on a
    // transfer function would turn LIN (1) into 2.
    if (!RmsUnit(unit) || graphKind_ == kAnalysisTransferFunction || graphKind_ == kAnalysisCoherence)
        SetCheck(kFftRmsCheck, false);
    UpdateEnabling();
}

BOOL CFftAnalysisPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
            case kFftResolutionCombo:
                ShowFrameLength();
                return TRUE;
            case kFftWindowCombo:
                UpdateEnabling();
                // Called for its correction of the edit; Store reads the value again.
                ReadCoefficient();
                return TRUE;
            case kFftUnitCombo:
                OnUnitChanged();
                return TRUE;
            case kFftAveragingKindCombo:
                UpdateEnabling();
                return TRUE;
            case kFftDensityCombo: {
                const CComboBox* density = Combo(kFftDensityCombo);
                // SelectedUnit is evaluated before FillUnits empties the combo, so the unit
                // survives where the new list has it: dB stays dB, while P-P becomes PWR under
                // PSD.
                FillUnits(static_cast<std::int32_t>(SelectedOrFirstItemData(*density, 0)), SelectedUnit());
                // A selection made by code sends no CBN_SELCHANGE, so the follow-up of a unit
                // change is called directly.
                OnUnitChanged();
                return TRUE;
            }
            default:
                break;
        }
    }
    if (code == EN_KILLFOCUS && id == kFftCoefficientEdit) {
        ReadCoefficient();
        return TRUE;
    }
    if (code == EN_KILLFOCUS && id == kFftAveragingCountEdit) {
        SetEditInt(kFftAveragingCountEdit, ReadCount());
        return TRUE;
    }
    if (code == BN_CLICKED && id == kFftAveragingCheck) {
        UpdateEnabling();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CFftAnalysisPage::Store() {
    SpectrumGraphSettings& r = *record_;
    SpectrumAnalysisRecord& a = r.analysis;
    // The fallbacks differ: without a selection the channel becomes -1, the resolution takes the
    // first item, and the window keeps the record's value.
    if (const CComboBox* channel = Combo(kFftChannelCombo))
        a.channel = static_cast<std::int32_t>(SelectedItemData(*channel, -1));
    if (const CComboBox* resolution = Combo(kFftResolutionCombo))
        a.lines = static_cast<std::int32_t>(SelectedOrFirstItemData(*resolution, a.lines));
    if (const CComboBox* window = Combo(kFftWindowCombo))
        a.window = static_cast<std::int32_t>(SelectedItemData(*window, a.window));

    const bool rms = IsChecked(kFftRmsCheck);
    std::int32_t unit = graphKind_ == kAnalysisCoherence ? 0 : SelectedUnit();
    // Reverses the split made in OnInitDialog: PWR with the tick gives 5, 0-P with the tick gives
    // 2. P-P and dB stay as they are whatever the tick.
    if (graphKind_ != kAnalysisCoherence && rms && unit == 0) unit = 5;
    if (graphKind_ != kAnalysisCoherence && rms && unit == 1) unit = 2;
    a.unit = unit;
    const CComboBox* weighting = Combo(kFftWeightingCombo);
    // Without a selection (no dB unit) the weighting is none.
    a.weighting = SingleChannel() && weighting ? std::max(weighting->GetCurSel(), 0) : 0;
    // Repeated here because OnUnitChanged runs only after a change of unit or density, and it
    // skips coherence.
    if (graphKind_ == kAnalysisCoherence || unit == kAmplitudeUnitDb) r.ampAxis.scale = 0;

    a.overlap = EditInteger(kFftOverlapEdit, 2);
    // Corrects once more, as ReadCount does below, since an edit may still hold an uncorrected
    // entry when Store runs.
    a.windowParam = ReadCoefficient();
    if (!SingleChannel()) {
        if (const CComboBox* input = Combo(kFftInputChannelCombo))
            a.inputChannel = static_cast<std::int32_t>(SelectedItemData(*input, -1));
    }
    if (const CComboBox* direction = Combo(kFftDirectionCombo))
        r.liveAveraging.direction =
            static_cast<std::int32_t>(SelectedOrFirstItemData(*direction, r.liveAveraging.direction));
    if (const CComboBox* kind = Combo(kFftAveragingKindCombo))
        r.liveAveraging.mode =
            static_cast<std::int32_t>(SelectedOrFirstItemData(*kind, r.liveAveraging.mode));
    r.liveAveraging.count = ReadCount();
    r.liveAveraging.off = OffFlag(kFftAveragingCheck);
    r.acOff = OffFlag(kFftAcCheck);
    r.inputAcOff = OffFlag(kFftInputAcCheck);
    const CComboBox* density = Combo(kFftDensityCombo);
    // Graphs of two channels store 0 (PS), whatever the record held before.
    a.density = SingleChannel() && density ? static_cast<std::int32_t>(SelectedItemData(*density, 0)) : 0;
}
