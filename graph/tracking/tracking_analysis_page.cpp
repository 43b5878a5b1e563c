/*
 * Moves one tracking graph's analysis settings between its TrackGraphSettings record and the
 * controls of a dialog page. Setup hands over the record; OnInitDialog then fills the lists, shows
 * the values and hides what the graph kind does not use. While the page is open, OnCommand answers
 * combo changes by refilling or enabling the controls that depend on them. Validate checks the
 * range step and the pulse count, and Store reads the controls back into the record. Combos carry
 * codes as item data, and Store works from these, not from the texts.
 */
#include "graph/tracking/tracking_analysis_page.h"

#include <cmath>
#include <cstring>
#include <string>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "graph/core/division_lists.h"
#include "graph/core/fft_page_items.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

constexpr int kWindowExponential = 3;
constexpr std::intptr_t kSourcePulses = 0;
constexpr std::intptr_t kSourceHz = 1;
constexpr std::intptr_t kSourceRpm = 2;
constexpr std::intptr_t kSourceTacho = 3;

void AddItem(CComboBox& combo, const std::string& text, std::intptr_t data) {
    combo.SetItemData(combo.AddString(text), static_cast<DWORD_PTR>(data));
}

// strnlen stops at the array's size, so a name that fills its field without a closing zero is not
// read past the end.
std::string ChannelText(std::int32_t id, const char* name, std::size_t size) {
    char prefix[32];
    return std::string(FormatChannelName(prefix, id)) + " " + std::string(name, strnlen(name, size));
}

bool RmsUnit(std::int32_t unit) {
    return unit == 0 || unit == 1 || unit == 2 || unit == 5;
}

// Selects the first item with this data and falls back to the first item of the list when none
// matches; -1 without a combo.
int SelectFirstByData(CComboBox* combo, std::intptr_t value) {
    if (!combo) return -1;
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<std::intptr_t>(combo->GetItemData(i)) == value) return combo->SetCurSel(i);
    }
    return combo->SetCurSel(0);
}

}  // namespace

// Has to run before OnInitDialog, which dereferences record_. The page keeps the pointer and
// writes through it, so the record must outlive the page's use of it.
void CTrackingAnalysisPage::Setup(TrackGraphSettings* record, int graphKind, int monitoring,
                                  int parameterLock) {
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
    parameterLock_ = parameterLock;
}

int CTrackingAnalysisPage::SelectComboByData(std::intptr_t value) {
    return SelectFirstByData(Combo(kTrackRotationChannelCombo), value);
}

int CTrackingAnalysisPage::SelectComboByData2(std::intptr_t value) {
    return SelectFirstByData(Combo(kTrackAmplitudeCombo), value);
}

void CTrackingAnalysisPage::FillAnalysisChannels() {
    CComboBox* combo = Combo(kTrackChannelCombo);
    if (!combo) return;
    combo->ResetContent();
    AddItem(*combo, "Non", -1);
    CDataManager* manager = GetGraphDataManager();
    if (!manager) return;
    if (ConstantRatio()) {
        // The constant-ratio graphs analyse resampled data, named after their source channel.
        for (int i = 0; i < manager->GetResampledDataCount(); ++i) {
            const ResampledData* data = manager->GetResampledData(i);
            if (!data) continue;
            const ChanInfo* source =
                data->sourceChanInfoIndex >= 0 ? manager->GetChanInfo(data->sourceChanInfoIndex) : nullptr;
            const char* name = source ? source->name : "";
            // The item data is the id of the resampled result, not of its source channel, so
            // analysisChannel holds a different kind of id for these graphs. Without a source
            // record the size is 0 and only the formatted id and a space remain.
            AddItem(*combo, ChannelText(data->resultId, name, source ? sizeof source->name : 0),
                    data->resultId);
        }
        return;
    }
    // With data open a channel counts only if its samples are loaded; without data its validFlag
    // decides, and 1 leaves the channel out.
    const bool dataOpen = (manager->GetStateFlags() & kStateDataOpen) != 0;
    for (int i = 0; i < manager->GetChanInfoCount(); ++i) {
        const ChanInfo* info = manager->GetChanInfo(i);
        if (!info || info->signal != 0) continue;
        if (dataOpen ? manager->FindChanData(info->chanIndex) < 0 : info->validFlag == 1) continue;
        AddItem(*combo, ChannelText(info->chanIndex, info->name, sizeof info->name), info->chanIndex);
    }
}

// Unlike the analysed channel, a digital channel may be chosen here, since one of its bits can
// supply the rotation pulses.
void CTrackingAnalysisPage::FillRotationChannels() {
    CComboBox* combo = Combo(kTrackRotationChannelCombo);
    if (!combo) return;
    combo->ResetContent();
    AddItem(*combo, "Non", -1);
    CDataManager* manager = GetGraphDataManager();
    if (!manager) return;
    const bool dataOpen = (manager->GetStateFlags() & kStateDataOpen) != 0;
    for (int i = 0; i < manager->GetChanInfoCount(); ++i) {
        const ChanInfo* info = manager->GetChanInfo(i);
        if (!info) continue;
        if (dataOpen ? manager->FindChanData(info->chanIndex) < 0 : info->validFlag == 1) continue;
        AddItem(*combo, ChannelText(info->chanIndex, info->name, sizeof info->name), info->chanIndex);
    }
}

// The codes differ by channel kind: 0 to 2 for digital, 3 and 4 for analog. The selection is
// carried over by position, so a rising edge stays rising when the kind changes (0 becomes 3);
// "both edges" at position 2 has no analog match and goes to rising.
void CTrackingAnalysisPage::FillEdgeTypes(bool digital) {
    CComboBox* combo = Combo(kTrackEdgeCombo);
    if (!combo) return;
    const int kept = combo->GetCurSel();
    if (digital)
        FillComboItems(*combo, {{"立上り", 0}, {"立下り", 1}, {"両方", 2}});
    else
        FillComboItems(*combo, {{"立上り", 3}, {"立下り", 4}});
    combo->SetCurSel(kept >= 0 && kept < combo->GetCount() ? kept : 0);
}

void CTrackingAnalysisPage::FillRotationUnits(bool analog, bool tacho, bool noPulses, std::intptr_t unit) {
    CComboBox* combo = Combo(kTrackSourceUnitCombo);
    if (!combo) return;
    combo->ResetContent();
    if (!noPulses) {
        if (tacho)
            AddItem(*combo, "ﾀｺﾊﾟﾙｽ", kSourceTacho);
        else
            AddItem(*combo, "ﾊﾟﾙｽ", kSourcePulses);
    }
    if (analog) {
        AddItem(*combo, "rpm", kSourceRpm);
        AddItem(*combo, "Hz", kSourceHz);
    }
    SelectItemByData(*combo, unit);
}

// Rebuilds the edge and unit lists for the selected rotation channel and enables just the inputs
// its source uses. On the first call the unit list is not filled yet, so the unit comes from the
// record; later it is the user's choice, taken before FillRotationUnits clears the list.
void CTrackingAnalysisPage::OnRotationChange(bool initial) {
    const CComboBox* units = Combo(kTrackSourceUnitCombo);
    const std::intptr_t unit =
        initial || !units ? record_->rotationSource.inputKind : SelectedItemData(*units, 0);
    const CComboBox* channels = Combo(kTrackRotationChannelCombo);
    const auto id = channels ? static_cast<int>(SelectedItemData(*channels, -1)) : -1;
    CDataManager* manager = GetGraphDataManager();
    const int index = manager && id != -1 ? manager->FindChanInfo(id) : -1;
    const ChanInfo* info = index >= 0 ? manager->GetChanInfo(index) : nullptr;
    const int allIds[] = {kTrackSourceUnitCombo, kTrackThresholdEdit, kTrackBitCombo,
                          kTrackEdgeCombo,       kTrackPulsesEdit,    kTrackSmoothingCheck};
    if (!info || info->validFlag == 1) {
        FillEdgeTypes(false);
        FillRotationUnits(true, false, false, unit);
        for (int item : allIds) EnableItem(item, false);
        return;
    }
    const bool measured = info->type == 0;
    // Only types 0 and 1 can count as digital; a channel of another type is handled as analog
    // whatever its signal says.
    const bool digital = (measured || info->type == 1) && info->signal != 0;
    const bool tacho = measured && info->subType == 1;
    FillEdgeTypes(digital);
    FillRotationUnits(!digital, tacho, false, unit);
    // Smoothing is for a rotation signal, not for pulses. The box is cleared as well as disabled
    // because Store reads it in either state.
    auto noSmoothing = [this] {
        EnableItem(kTrackSmoothingCheck, false);
        SetCheck(kTrackSmoothingCheck, false);
    };
    // A digital channel gives pulses from one bit: bit, edge and pulses per revolution matter, a
    // threshold and a unit do not.
    if (digital) {
        EnableItem(kTrackSourceUnitCombo, false);
        EnableItem(kTrackThresholdEdit, false);
        for (int item : {kTrackBitCombo, kTrackEdgeCombo, kTrackPulsesEdit}) EnableItem(item, true);
        noSmoothing();
        return;
    }
    EnableItem(kTrackSourceUnitCombo, true);
    // The refill may have dropped the former unit, as when a tacho channel replaces a plain one,
    // so the selection is read again and the first item serves if none is selected.
    const std::intptr_t selected = units ? SelectedOrFirstItemData(*units, kSourcePulses) : kSourcePulses;
    if (selected == kSourcePulses) {
        EnableItem(kTrackThresholdEdit, true);
        EnableItem(kTrackEdgeCombo, true);
        EnableItem(kTrackBitCombo, false);
        EnableItem(kTrackPulsesEdit, true);
        noSmoothing();
    } else if (selected == kSourceTacho) {
        for (int item : {kTrackThresholdEdit, kTrackBitCombo, kTrackEdgeCombo}) EnableItem(item, false);
        EnableItem(kTrackPulsesEdit, true);
        noSmoothing();
    } else {
        // An rpm or Hz signal carries the rotation as its value, so no pulse input applies and
        // smoothing becomes available.
        for (int item : {kTrackThresholdEdit, kTrackBitCombo, kTrackEdgeCombo, kTrackPulsesEdit})
            EnableItem(item, false);
        EnableItem(kTrackSmoothingCheck, true);
    }
}

void CTrackingAnalysisPage::ShowFrameLength() {
    const CComboBox* lines = Combo(kTrackFftLinesCombo);
    const auto count = lines ? SelectedOrFirstItemData(*lines, record_->fftLines) : 0;
    // A frame has 2.56 samples per line: 200 lines show 512, 12800 show 32768.
    SetEditInt(kTrackFrameLengthText, static_cast<int>(static_cast<double>(count) * 2.56));
}

void CTrackingAnalysisPage::OnWindowChanged() {
    const CComboBox* window = Combo(kTrackWindowCombo);
    // The coefficient belongs to the exponential window alone; other windows leave it greyed,
    // though Store still saves its value.
    const bool exponential = window && SelectedItemData(*window, 1) == kWindowExponential;
    EnableItem(kTrackCoefficientEdit, exponential);
    SetDlgItemText(kTrackCoefficientUnit, exponential ? "%" : "");
    SetDlgItemText(kTrackCoefficientLabel, "係数");
}

void CTrackingAnalysisPage::OnAmplitudeChanged() {
    const CComboBox* unit = Combo(kTrackAmplitudeCombo);
    const auto selected = unit ? SelectedOrFirstItemData(*unit, 0) : 0;
    CComboBox* weighting = Combo(kTrackWeightingCombo);
    // Weighting is offered in dB only and starts at flat on each change to dB; rms has no dB form,
    // so its box is cleared.
    if (selected == kAmplitudeUnitDb) {
        EnableItem(kTrackWeightingCombo, true);
        if (weighting) SelectItemByData(*weighting, 0);
        SetCheck(kTrackRmsCheck, false);
        EnableItem(kTrackRmsCheck, false);
        // dB has no logarithmic amplitude axis: the display page shows the linear one.
        if (record_->yAxis.scale == 1) {
            record_->yAxis.scale = 0;
            record_->yAxis.perDivision = 0.0001;
        }
        return;
    }
    EnableItem(kTrackWeightingCombo, false);
    // With no selection Store falls back to -1, which TrackWeighting treats as no weighting.
    if (weighting) weighting->SetCurSel(-1);
    const bool rms = selected == 0 || selected == 1;
    if (!rms) SetCheck(kTrackRmsCheck, false);
    EnableItem(kTrackRmsCheck, rms);
}

// Lists come first, since a value can only be selected among existing items; hiding controls for
// the graph kind comes last.
BOOL CTrackingAnalysisPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const TrackGraphSettings& r = *record_;
    FillAnalysisChannels();
    FillRotationChannels();
    if (CComboBox* c = Combo(kTrackMaxOrderCombo)) {
        c->ResetContent();
        // Item data is whole numbers, so the order is kept times 100 (6.25 as 625, 12.5 as 1250);
        // the selection below and Store rely on the same factor.
        for (double order : {6.25, 12.5, 25.0, 50.0, 100.0, 200.0}) {
            char text[16];
            std::snprintf(text, sizeof text, "%g", order);
            AddItem(*c, text, static_cast<std::intptr_t>(order * 100.0));
        }
    }
    if (CComboBox* c = Combo(kTrackOrderResCombo)) {
        c->ResetContent();
        for (int n : {1, 2, 4, 8, 16, 32}) AddItem(*c, std::to_string(n), n);
    }
    if (CComboBox* c = Combo(kTrackRotationUnitCombo)) FillComboItems(*c, {{"rpm", 0}, {"Hz", 3}});
    if (CComboBox* c = Combo(kTrackFftLinesCombo)) {
        c->ResetContent();
        for (int n : {25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800}) AddItem(*c, std::to_string(n), n);
    }
    if (CComboBox* c = Combo(kTrackWindowCombo)) FillDivisionCombo(*c, FftWindowItems());
    if (CComboBox* c = Combo(kTrackAmplitudeCombo))
        FillComboItems(*c, {{"PWR", 0}, {"0-P", 1}, {"P-P", 3}, {"dB", 4}});
    if (CComboBox* c = Combo(kTrackWeightingCombo)) FillComboItems(*c, {{"ﾌﾗｯﾄ", 0}, {"A", 1}, {"C", 2}});
    if (CComboBox* c = Combo(kTrackBitCombo)) {
        c->ResetContent();
        for (int bit = 0; bit < 16; ++bit) AddItem(*c, std::to_string(bit), bit);
    }

    // The values.
    if (CComboBox* c = Combo(kTrackChannelCombo)) SelectItemByData(*c, r.analysisChannel);
    SetOffFlag(kTrackAcCheck, r.dcIncluded);
    if (CComboBox* c = Combo(kTrackMaxOrderCombo)) SelectItemByData(*c, DivisionItemData(r.maxOrder, 100.0));
    if (CComboBox* c = Combo(kTrackOrderResCombo)) SelectItemByData(*c, r.orderResolution);
    if (CComboBox* c = Combo(kTrackRotationUnitCombo)) SelectItemByData(*c, r.rotationUnit);
    SetEditFormat(kTrackRangeStartEdit, "%g", r.rangeStart);
    SetEditFormat(kTrackRangeEndEdit, "%g", r.rangeEnd);
    SetEditFormat(kTrackRangeStepEdit, "%g", r.rangeStep);
    if (CComboBox* c = Combo(kTrackFftLinesCombo)) SelectItemByData(*c, r.fftLines);
    ShowFrameLength();
    if (CComboBox* c = Combo(kTrackWindowCombo)) SelectItemByData(*c, r.windowKind);
    SetEditFormat(kTrackCoefficientEdit, "%g", r.windowParam);
    OnWindowChanged();
    const bool rms = r.amplitudeType == 5 || r.amplitudeType == 2;
    // The combo lists no rms types: 5 shows as PWR and 2 as 0-P, each with the box ticked.
    // OnAmplitudeChanged is not called here because it would set a stored A or C weighting back to
    // flat.
    SelectComboByData2(r.amplitudeType == 5 ? 0 : r.amplitudeType == 2 ? 1 : r.amplitudeType);
    SetCheck(kTrackRmsCheck, rms);
    EnableItem(kTrackRmsCheck, RmsUnit(r.amplitudeType));
    if (CComboBox* c = Combo(kTrackWeightingCombo)) {
        if (r.amplitudeType == kAmplitudeUnitDb)
            SelectItemByData(*c, r.weighting);
        else
            c->SetCurSel(-1);
    }
    EnableItem(kTrackWeightingCombo, r.amplitudeType == kAmplitudeUnitDb);
    SelectComboByData(r.rotationSource.channel);
    // Needs the channel selected just above, and must run before the unit and edge are selected
    // below, as it fills both lists.
    OnRotationChange(true);
    if (CComboBox* c = Combo(kTrackSourceUnitCombo)) SelectItemByData(*c, r.rotationSource.inputKind);
    SetEditFormat(kTrackThresholdEdit, "%g", r.rotationSource.threshold);
    if (CComboBox* c = Combo(kTrackBitCombo)) SelectItemByData(*c, r.rotationSource.bit);
    if (CComboBox* c = Combo(kTrackEdgeCombo)) SelectItemByData(*c, r.rotationSource.edge);
    SetEditFormat(kTrackPulsesEdit, "%g", r.rotationSource.pulsesPerRev);
    SetCheck(kTrackSmoothingCheck, r.rotationSource.smoothing == 1);

    // These graphs analyse a resampled record, so they ask for no rotation source, FFT size or
    // maximum order.
    if (ConstantRatio()) {
        for (int id : {kTrackAcCheck, kTrackMaxOrderLabel, kTrackMaxOrderCombo, kTrackRotationGroup,
                       kTrackRotationChannelCombo, kTrackSourceUnitCombo, kTrackThresholdEdit, kTrackBitCombo,
                       kTrackEdgeCombo, kTrackPulsesEdit, kTrackSmoothingCheck, kTrackFftLinesLabel,
                       kTrackFftLinesCombo, kTrackFrameLengthLabel, kTrackFrameLengthText})
            ShowItem(id, false);
        for (int id : kTrackRotationLabels) ShowItem(id, false);
        // The order resolution takes the place of the maximum order.
        for (const auto& [item, place] : {std::pair{kTrackOrderResLabel, kTrackMaxOrderLabel},
                                          std::pair{kTrackOrderResCombo, kTrackMaxOrderCombo}}) {
            CWnd* moved = GetDlgItem(item);
            CWnd* target = GetDlgItem(place);
            if (!moved || !target) continue;
            RECT at, size;
            target->GetWindowRect(&at);
            moved->GetWindowRect(&size);
            POINT topLeft{at.left, at.top};
            // GetWindowRect gives screen coordinates while MoveWindow takes the parent's client
            // coordinates; the moved control keeps its own size.
            ScreenToClient(&topLeft);
            moved->MoveWindow(topLeft.x, topLeft.y, size.right - size.left, size.bottom - size.top);
        }
    }
    // The frequency family has its lines in Hz, so maximum order and order resolution do not
    // apply.
    if (IsFrequencyTrackKind(graphKind_))
        for (int id : {kTrackMaxOrderLabel, kTrackMaxOrderCombo, kTrackOrderResLabel, kTrackOrderResCombo})
            ShowItem(id, false);
    ShowItem(kTrackFunctionButton, false);
    return TRUE;
}

// A selection made by code sends no CBN_SELCHANGE, so the handlers can refill and select without
// calling themselves; for the same reason OnInitDialog calls them directly.
BOOL CTrackingAnalysisPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
            case kTrackRotationChannelCombo:
            case kTrackSourceUnitCombo:
                OnRotationChange(false);
                return TRUE;
            case kTrackWindowCombo:
                OnWindowChanged();
                return TRUE;
            case kTrackAmplitudeCombo:
                OnAmplitudeChanged();
                return TRUE;
            case kTrackFftLinesCombo:
                ShowFrameLength();
                return TRUE;
            default:
                break;
        }
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

bool CTrackingAnalysisPage::Validate(int* failedId, std::string* message) {
    // The graphs step through the range and count pulses by these: 0 would never end.
    if (EditNumber(kTrackRangeStepEdit) == 0.0) {
        *failedId = kTrackRangeStepEdit;
        *message = kTrackRangeStepMessage;
        return false;
    }
    // The count is checked only while its edit is enabled: an rpm or Hz source leaves it greyed,
    // and an unused 0 there must not block the page. The negated test refuses NaN too.
    const CWnd* pulses = GetDlgItem(kTrackPulsesEdit);
    if (pulses && pulses->IsWindowEnabled() && !(EditNumber(kTrackPulsesEdit) > 0.0)) {
        *failedId = kTrackPulsesEdit;
        *message = kTrackPulsesMessage;
        return false;
    }
    return true;
}

// Keeps the percentage above 0 and at most 100: 0 or less becomes 1, 250 becomes 100, 0.5 stays.
// The edit is rewritten so that it shows the value being stored.
float CTrackingAnalysisPage::StoreCoefficient() {
    double value = EditNumber(kTrackCoefficientEdit);
    if (!(value > 0.0)) value = 1.0;
    if (value >= 100.0) value = 100.0;
    SetEditFormat(kTrackCoefficientEdit, "%g", value);
    return static_cast<float>(value);
}

// Checks no entry except the coefficient, so the range step and pulse count rely on Validate
// having passed first.
void CTrackingAnalysisPage::Store() {
    TrackGraphSettings& r = *record_;
    auto data = [this](int id, std::intptr_t fallback) {
        const CComboBox* combo = Combo(id);
        return combo ? SelectedItemData(*combo, fallback) : fallback;
    };
    r.analysisChannel = static_cast<std::int32_t>(data(kTrackChannelCombo, -1));
    r.dcIncluded = OffFlag(kTrackAcCheck);
    const std::intptr_t order = data(kTrackMaxOrderCombo, -1);
    // 1250 becomes 12.5; without a selection the smallest order in the list, 6.25, is taken.
    r.maxOrder = order < 0 ? 6.25f : static_cast<float>(static_cast<double>(order) * 0.01);
    r.orderResolution = static_cast<std::int32_t>(data(kTrackOrderResCombo, 1));
    r.rotationUnit = static_cast<std::int32_t>(data(kTrackRotationUnitCombo, 0));
    r.rangeStart = EditNumber(kTrackRangeStartEdit);
    r.rangeEnd = EditNumber(kTrackRangeEndEdit);
    r.rangeStep = EditNumber(kTrackRangeStepEdit);
    r.fftLines = static_cast<std::int32_t>(data(kTrackFftLinesCombo, 200));
    r.windowKind = static_cast<std::int32_t>(data(kTrackWindowCombo, 1));
    r.windowParam = StoreCoefficient();
    std::int32_t unit = static_cast<std::int32_t>(data(kTrackAmplitudeCombo, 0));
    // The reverse of OnInitDialog: PWR with the box ticked is 5, 0-P with it is 2. Other units
    // ignore the box.
    if (IsChecked(kTrackRmsCheck) && unit == 0) unit = 5;
    if (IsChecked(kTrackRmsCheck) && unit == 1) unit = 2;
    r.amplitudeType = unit;
    r.weighting = static_cast<std::int32_t>(data(kTrackWeightingCombo, -1));
    r.rotationSource.channel = static_cast<std::int32_t>(data(kTrackRotationChannelCombo, -1));
    r.rotationSource.inputKind = static_cast<std::int32_t>(data(kTrackSourceUnitCombo, 0));
    r.rotationSource.threshold = EditNumber(kTrackThresholdEdit);
    r.rotationSource.bit = static_cast<std::int32_t>(data(kTrackBitCombo, 0));
    // The codes in this combo depend on the channel kind, so a missing selection takes the first
    // item of the current list rather than a fixed code; without a combo the old edge stays.
    if (const CComboBox* edge = Combo(kTrackEdgeCombo))
        r.rotationSource.edge =
            static_cast<std::int32_t>(SelectedOrFirstItemData(*edge, r.rotationSource.edge));
    r.rotationSource.pulsesPerRev = EditNumber(kTrackPulsesEdit);
    r.rotationSource.smoothing = IsChecked(kTrackSmoothingCheck) ? 1 : 0;
}
