/*
 * Fills the display, plot and cursor pages from the working SpectrumGraphSettings record and
 * writes the controls back into it. Setup must supply the record before OnInitDialog loads the
 * controls; OnCommand then keeps dependent controls in step on screen, and Store reads them back.
 * The graph kind passed to Setup decides which controls are hidden, disabled or left out of the
 * store. Combo item data carries the stored values, scaled to whole numbers for linear amplitude
 * and time divisions, so a factor changed in OnInitDialog must be changed in Store too.
 */
#include "graph/core/fft_settings_pages.h"

#include <cmath>
#include <string>
#include <utility>

#include "graph/core/division_lists.h"
#include "graph/core/fft_page_items.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

constexpr double kAmplitudeScale = 10000.0;  // amplitude division item data per record unit

bool IsFft3D(int kind) {
    return kind == kViewFft3D;
}

}  // namespace

// ---- display page

void CFftDisplayPage::Setup(SpectrumGraphSettings* record, int graphKind, int monitoring) {
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
}

// Decibel values are already logarithmic and coherence lies between 0 and 1, so neither is offered
// a log scale. The unit is read afresh from the record, which lets a change of unit take effect at
// the next RefreshAmplitudeAxis.
bool CFftDisplayPage::AmplitudeLinearOnly() const {
    return graphKind_ == kAnalysisCoherence || record_->analysis.unit == kAmplitudeUnitDb;
}

void CFftDisplayPage::FillScaleCombo(int id, bool linearOnly) {
    CComboBox* combo = Combo(id);
    if (!combo) return;
    if (linearOnly)
        FillComboItems(*combo, {{"ﾘﾆｱ", 0}});
    else
        FillComboItems(*combo, {{"ﾘﾆｱ", 0}, {"ﾛｸﾞ", 1}});
}

bool CFftDisplayPage::SelectedScaleIsLog(int scaleId) const {
    const CComboBox* combo = Combo(scaleId);
    return combo && SelectedItemData(*combo, 0) == 1;
}

// Decade steps serve both axes on a log scale; a linear scale has separate amplitude and frequency
// lists. The refill precedes the selection, since `data` has to be looked up in the new list.
void CFftDisplayPage::FillDivisions(int divisionId, bool logarithmic, bool amplitude, std::intptr_t data) {
    CComboBox* combo = Combo(divisionId);
    if (!combo) return;
    if (logarithmic)
        FillDivisionCombo(*combo, DecadeDivisionList());
    else
        FillDivisionCombo(*combo, amplitude ? AmplitudeDivisionList() : FrequencyDivisionList());
    SelectItemByData(*combo, data);
}

void CFftDisplayPage::RefreshAmplitudeAxis() {
    FillScaleCombo(kFftAmpScaleCombo, AmplitudeLinearOnly());
    if (CComboBox* scale = Combo(kFftAmpScaleCombo)) SelectItemByData(*scale, record_->ampAxis.scale);
    // Read back from the combo rather than the record: if the record holds log but the list is
    // linear only, no item has data 1, so the linear divisions and their factor of 10000 apply.
    const bool log = SelectedScaleIsLog(kFftAmpScaleCombo);
    FillDivisions(kFftAmpDivCombo, log, true,
                  DivisionItemData(record_->ampAxis.perDiv, log ? 1.0 : kAmplitudeScale));
    SetEditFormat(kFftAmpPosEdit, "%g", record_->ampAxis.position);
}

BOOL CFftDisplayPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const SpectrumGraphSettings& r = *record_;
    CComboBox* zy = Combo(kFftZyGraphCombo);
    if (zy) FillComboItems(*zy, {{"ｶｰｿﾙ", 0}, {"TYｸﾞﾙｰﾌﾟ", 1}});
    CComboBox* groups = Combo(kFftTyGroupCombo);
    if (groups) {
        groups->ResetContent();
        CDataManager* manager = GetGraphDataManager();
        const int count = manager ? manager->GetTYGroupCount() : 0;
        for (int i = 0; i < count; ++i) {
            const char* name = manager->GetTYGroup(i)->name;
            // Takes at most 61 bytes, so a name with no terminator in that span is cut there
            // instead of being read past it.
            groups->AddString(std::string(name, strnlen(name, 61)));
        }
    }
    FillScaleCombo(kFftFreqScaleCombo, false);
    if (CComboBox* time = Combo(kFftTimeDivCombo)) FillDivisionCombo(*time, TimeDivisionList());
    if (CComboBox* thin = Combo(kFftThinCombo)) {
        thin->ResetContent();
        // The item data is the denominator itself: picking 1/20 puts 20 into thinRatio.
        for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100})
            thin->SetItemData(thin->AddString("1/" + std::to_string(n)), static_cast<DWORD_PTR>(n));
    }
    // Other kinds have no choice of curve: their list stays empty and disabled, and Store leaves
    // graphType alone.
    const bool typed = graphKind_ == kAnalysisTransferFunction || graphKind_ == kAnalysisCrossSpectrum;
    if (CComboBox* type = Combo(kFftGraphTypeCombo)) {
        type->ResetContent();
        if (graphKind_ == kAnalysisTransferFunction)
            FillComboItems(*type, {{"ゲイン", 0}, {"位相", 1}, {"ゲイン+位相", 2}});
        if (graphKind_ == kAnalysisCrossSpectrum)
            FillComboItems(*type, {{"振幅", 0}, {"位相", 1}, {"振幅+位相", 2}});
        if (typed) SelectItemByData(*type, r.graphType);
    }
    EnableItem(kFftGraphTypeCombo, typed);

    // The ZY graph and its group belong to the FFT-3D.
    if (zy) zy->SetCurSel(r.freqAxis.lead[0]);
    // The stored values are list positions; -1, which Store writes when no group applies, clears
    // the selection.
    if (groups) groups->SetCurSel(r.freqAxis.lead[1]);
    EnableItem(kFftZyGraphCombo, IsFft3D(graphKind_));
    EnableItem(kFftTyGroupCombo, IsFft3D(graphKind_) && r.freqAxis.lead[0] != 0);

    if (CComboBox* scale = Combo(kFftFreqScaleCombo)) SelectItemByData(*scale, r.freqAxis.scale);
    FillDivisions(kFftFreqDivCombo, SelectedScaleIsLog(kFftFreqScaleCombo), false,
                  DivisionItemData(r.freqAxis.perDiv, 1.0));
    SetEditFormat(kFftFreqPosEdit, "%g", r.freqAxis.position);
    RefreshAmplitudeAxis();
    EnableItem(kFftAmpScaleCombo, graphKind_ != kAnalysisCoherence);
    // Contour and 3D graphs have a time axis. For other kinds the division selection is cleared,
    // which makes Store keep the recorded division.
    const bool timeAxis = graphKind_ == kAnalysisFftContour || IsFft3D(graphKind_);
    if (CComboBox* time = Combo(kFftTimeDivCombo)) {
        if (timeAxis)
            SelectItemByData(*time, DivisionItemData(r.timeAxis.perDiv, 1000.0));
        else
            time->SetCurSel(-1);
    }
    EnableItem(kFftTimeDivCombo, timeAxis);
    SetEditFormat(kFftTimePosEdit, "%f", r.timeAxis.position);

    // The record keeps these switches inverted, with 0 meaning on; SetOffFlag and OffFlag
    // translate to and from the check boxes.
    SetOffFlag(kFftTySyncCheck, r.tySyncOff);
    SetOffFlag(kFftContourSyncCheck, r.contourSyncOff);
    SetOffFlag(kFftTrackingSyncCheck, r.trackingSyncOff);
    SetOffFlag(kFftAutoScaleCheck, r.autoScaleOff);
    SetOffFlag(kFftTimeBarCheck, r.timeBarOff);
    for (int id : {kFftTySyncCheck, kFftContourSyncCheck, kFftTrackingSyncCheck}) EnableItem(id, !timeAxis);
    EnableItem(kFftTimeBarCheck, !monitoring_);

    SetOffFlag(kFftFast3dCheck, r.fast3dOff);
    if (CComboBox* thin = Combo(kFftThinCombo)) SelectItemByData(*thin, r.thinRatio);
    EnableItem(kFftFast3dCheck, IsFft3D(graphKind_));
    EnableItem(kFftThinCombo, IsFft3D(graphKind_) && r.fast3dOff == 0);
    return TRUE;
}

// Resets division and position together, since values of the old scale do not fit the new one.
// Amplitude switched to log gets division data 3 and start 0.001; back on linear it gets data 1,
// or the first item if the list lacks it, and start 0. Both log starts are above 0, so they pass
// Validate.
void CFftDisplayPage::OnScaleChanged(bool amplitude) {
    const int scaleId = amplitude ? kFftAmpScaleCombo : kFftFreqScaleCombo;
    const bool log = SelectedScaleIsLog(scaleId);
    // A fresh scale starts at its own first useful value: E3 decades from 1 Hz or 0.001.
    FillDivisions(amplitude ? kFftAmpDivCombo : kFftFreqDivCombo, log, amplitude, log ? 3 : 1);
    SetDlgItemText(amplitude ? kFftAmpPosEdit : kFftFreqPosEdit, !log ? "0" : amplitude ? "0.001" : "1");
}

BOOL CFftDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kFftZyGraphCombo && code == CBN_SELCHANGE) {
        const bool group = SelectedItemData(*Combo(kFftZyGraphCombo), 0) == 1;
        EnableItem(kFftTyGroupCombo, group);
        // Turning the group view on picks the first group, so the enabled combo does not start out
        // blank; turning it off clears the choice.
        if (CComboBox* groups = Combo(kFftTyGroupCombo)) groups->SetCurSel(group ? 0 : -1);
        return TRUE;
    }
    if ((id == kFftFreqScaleCombo || id == kFftAmpScaleCombo) && code == CBN_SELCHANGE) {
        OnScaleChanged(id == kFftAmpScaleCombo);
        return TRUE;
    }
    if (id == kFftFast3dCheck && code == BN_CLICKED) {
        EnableItem(kFftThinCombo, IsChecked(kFftFast3dCheck));
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

bool CFftDisplayPage::Validate(int* failedId, std::string* message) {
    // A logarithmic axis has no place for 0 or below: nothing could be drawn.
    const std::pair<int, int> axes[] = {{kFftFreqScaleCombo, kFftFreqPosEdit},
                                        {kFftAmpScaleCombo, kFftAmpPosEdit}};
    for (const auto& [scale, position] : axes) {
        const double start = EditNumber(position, 30);
        // The negated comparison also refuses a NaN, for which start <= 0 would be false.
        if (SelectedScaleIsLog(scale) && !(start > 0.0)) {
            *failedId = position;
            *message = kLogMinimumMessage;
            return false;
        }
    }
    return true;
}

void CFftDisplayPage::Store() {
    SpectrumGraphSettings& r = *record_;
    const CComboBox* zy = Combo(kFftZyGraphCombo);
    const CComboBox* groups = Combo(kFftTyGroupCombo);
    // Kinds other than the 3D view store -1 in both places; the group is also -1 when the ZY
    // choice is not 1.
    r.freqAxis.lead[0] = IsFft3D(graphKind_) && zy ? zy->GetCurSel() : -1;
    r.freqAxis.lead[1] = r.freqAxis.lead[0] == 1 && groups ? groups->GetCurSel() : -1;

    if (const CComboBox* scale = Combo(kFftFreqScaleCombo))
        r.freqAxis.scale = static_cast<std::int32_t>(SelectedItemData(*scale, r.freqAxis.scale));
    if (const CComboBox* division = Combo(kFftFreqDivCombo))
        r.freqAxis.perDiv =
            static_cast<double>(SelectedItemData(*division, static_cast<std::intptr_t>(r.freqAxis.perDiv)));
    r.freqAxis.position = EditNumber(kFftFreqPosEdit, 30);

    // The scale is stored before the division, whose conversion depends on it.
    if (const CComboBox* scale = Combo(kFftAmpScaleCombo))
        r.ampAxis.scale = static_cast<std::int32_t>(SelectedItemData(*scale, r.ampAxis.scale));
    if (const CComboBox* division = Combo(kFftAmpDivCombo); division && division->GetCurSel() >= 0) {
        const double data = static_cast<double>(SelectedItemData(*division, 0));
        // Log data is the value itself; linear data counts ten-thousandths, so item 5000 is stored
        // as 0.5. An empty selection skips the block and keeps the old division.
        r.ampAxis.perDiv = r.ampAxis.scale == 1 ? data : data * 0.0001;
    }
    r.ampAxis.position = EditNumber(kFftAmpPosEdit, 30);

    // Item data counts thousandths here: 200 is stored as 0.2.
    if (const CComboBox* time = Combo(kFftTimeDivCombo); time && time->GetCurSel() >= 0)
        r.timeAxis.perDiv = static_cast<double>(SelectedItemData(*time, 0)) * 0.001;
    r.timeAxis.position = EditNumber(kFftTimePosEdit, 30);

    r.tySyncOff = OffFlag(kFftTySyncCheck);
    r.contourSyncOff = OffFlag(kFftContourSyncCheck);
    r.trackingSyncOff = OffFlag(kFftTrackingSyncCheck);
    r.autoScaleOff = OffFlag(kFftAutoScaleCheck);
    r.timeBarOff = OffFlag(kFftTimeBarCheck);
    if (graphKind_ == kAnalysisTransferFunction || graphKind_ == kAnalysisCrossSpectrum) {
        if (const CComboBox* type = Combo(kFftGraphTypeCombo))
            r.graphType = static_cast<std::int32_t>(SelectedOrFirstItemData(*type, r.graphType));
    }
    r.fast3dOff = OffFlag(kFftFast3dCheck);
    if (const CComboBox* thin = Combo(kFftThinCombo))
        r.thinRatio = static_cast<std::int32_t>(SelectedOrFirstItemData(*thin, r.thinRatio));
}

// ---- plot page

void CFftPlotPage::Setup(SpectrumGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

// Loads the controls first and then hides those the kind has no use for. A hidden control still
// holds its loaded value, which is what Store reads back from it.
BOOL CFftPlotPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const SpectrumGraphSettings& r = *record_;
    SetOffFlag(kFftGridCheck, r.gridOff);
    SetOffFlag(kFftGridTopCheck, r.gridBehind);
    SetOffFlag(kFftColour3dCheck, r.colour3dOff);
    SetSwatchColor(kFftTraceColor, r.plotLine.colour);
    FillLineCombos(kFftTraceStyle, kFftTraceWidth, r.plotLine.style, r.plotLine.width);
    SetEditInt(kFftAngleEdit, r.viewAngle);

    if (graphKind_ == kAnalysisFft2D)
        ShowItem(kFftGridTopCheck, false);
    else
        EnableItem(kFftGridTopCheck, IsChecked(kFftGridCheck));
    if (graphKind_ == kAnalysisFftContour) {
        for (int id : {kFftTraceGroup, kFftTraceColor, kFftTraceStyle, kFftTraceWidth, kFftTraceStyleLabel,
                       kFftTraceWidthLabel})
            ShowItem(id, false);
    }
    if (!IsFft3D(graphKind_)) {
        for (int id : {kFftColour3dCheck, kFftAngleEdit, kFftAngleLabel}) ShowItem(id, false);
    }
    return TRUE;
}

BOOL CFftPlotPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // A click on the grid check unticks the on-top check whether the grid goes on or off, so that
    // setting has to be chosen again once the grid is back. Other kinds pass this click to the
    // base class.
    if (id == kFftGridCheck && code == BN_CLICKED &&
        (graphKind_ == kAnalysisFftContour || IsFft3D(graphKind_))) {
        SetCheck(kFftGridTopCheck, false);
        EnableItem(kFftGridTopCheck, IsChecked(kFftGridCheck));
        return TRUE;
    }
    if (id == kFftTraceStyle && code == CBN_SELCHANGE) {
        FollowLineStyle(kFftTraceStyle, kFftTraceWidth, true);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CFftPlotPage::Store() {
    SpectrumGraphSettings& r = *record_;
    r.gridOff = OffFlag(kFftGridCheck);
    r.gridBehind = OffFlag(kFftGridTopCheck);
    r.colour3dOff = OffFlag(kFftColour3dCheck);
    r.plotLine.colour = SwatchColor(kFftTraceColor, r.plotLine.colour);
    r.plotLine.style = SelectedLineStyle(kFftTraceStyle);
    r.plotLine.width = SelectedLineWidth(kFftTraceWidth);
    // The angle edit is hidden for the other kinds, whose recorded angle is left as it is.
    if (IsFft3D(graphKind_)) r.viewAngle = EditInteger(kFftAngleEdit);
}

// ---- cursor page

void CFftCursorPage::Setup(SpectrumGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

// Maps the row order of kFftCursorRows to the record. Rows must lie in 0 to 9: a larger one would
// also yield the range marker, and a negative one would index outside the array. The reference
// points into the record, so assigning to it changes the working copy.
SettingsLine& CFftCursorPage::Line(int row) {
    if (row < 8) return record_->pickup[row];
    return row == 8 ? record_->frameMarker : record_->rangeMarker;
}

BOOL CFftCursorPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    for (int row = 0; row < 10; ++row) FillCursorRow(kFftCursorRows[row], ToCursorRecord(Line(row)), "%f");
    SetOffFlag(kFftCursorAlwaysCheck, record_->cursorAlwaysOff);
    SetOffFlag(kFftCursorSyncCheck, record_->cursorSyncOff);
    SetOffFlag(kFftPeakDetectCheck, record_->peakDetectOff);
    if (CComboBox* order = Combo(kFftPeakOrderCombo)) {
        FillComboItems(*order, {{"ピーク順", 0}, {"周波数順", 1}});
        SelectItemByData(*order, record_->peakDetectMode);
    }
    EnableItem(kFftPeakOrderCombo, IsChecked(kFftPeakDetectCheck));
    // The FFT-2D has no time cursors: their rows stay as they are.
    if (graphKind_ == kAnalysisFft2D) {
        for (int row = 8; row < 10; ++row) {
            EnableCursorRow(kFftCursorRows[row], false);
            EnableItem(kFftCursorRows[row].display, false);
        }
        EnableItem(kFftCursorAlwaysCheck, false);
    }
    return TRUE;
}

BOOL CFftCursorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (const CursorRowIds& row : kFftCursorRows) {
        if (OnCursorRowCommand(row, id, code)) return TRUE;
    }
    if (id == kFftPeakDetectCheck && code == BN_CLICKED) {
        EnableItem(kFftPeakOrderCombo, IsChecked(kFftPeakDetectCheck));
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CFftCursorPage::Store() {
    for (int row = 0; row < 10; ++row) {
        // Starts from the recorded line, not a blank one, so values that StoreCursorRow does not
        // set go back as they were read.
        CursorRecord line = ToCursorRecord(Line(row));
        StoreCursorRow(kFftCursorRows[row], line, 0);
        FromCursorRecord(line, Line(row));
    }
    record_->cursorAlwaysOff = OffFlag(kFftCursorAlwaysCheck);
    record_->cursorSyncOff = OffFlag(kFftCursorSyncCheck);
    record_->peakDetectOff = OffFlag(kFftPeakDetectCheck);
    if (const CComboBox* order = Combo(kFftPeakOrderCombo))
        record_->peakDetectMode =
            static_cast<std::int32_t>(SelectedOrFirstItemData(*order, record_->peakDetectMode));
}
