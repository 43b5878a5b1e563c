/*
 * Runs the display, plot and cursor pages of the tracking graphs on one shared kind of settings
 * record. Setup stores the record pointer and graph kind, OnInitDialog fills the controls and then
 * hides or disables what the kind does not use, OnCommand follows the user's changes, and Store
 * writes the controls back. The kind is tested in two ways: by its group, which is its position
 * within a variant, and by the frequency-track range. On the display page Validate checks the
 * logarithmic axes without touching the record, so it belongs before Store.
 */
#include "graph/tracking/tracking_display_pages.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graph/core/division_lists.h"
#include "graph/core/fft_page_items.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

// Combo item data is an integer, so fractional linear amplitude steps are kept multiplied by this
// factor: 0.5 per division corresponds to item data 5000.
constexpr double kAmplitudeScale = 10000.0;  // amplitude division item data per record unit

bool OneOf(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// Each variant lists its graph types in the same order, so the remainder names the type whatever
// the variant. Two kinds exactly one variant apart fall into the same group; renumbering the kinds
// would break this.
int TrackGroupOf(int graphKind) {
    return graphKind % kTrackKindsPerVariant;
}

// Both ends are included, which requires the frequency-track kinds to stay consecutive.
bool IsFrequencyTrackKind(int graphKind) {
    return graphKind >= kGraphKindFreqTrack3D && graphKind <= kAnalysisFreqTrackContour;
}

// ---- display page

void CTrackingDisplayPage::Setup(TrackGraphSettings* record, int graphKind, int monitoring) {
    // The record is borrowed and used unchecked by the other methods, so this must be called with
    // a live record before the dialog is created.
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
}

// Narrower than IsFrequencyTrackKind: the frequency rpm-track graph keeps its scale combo in view
// but has no choice to make there.
bool CTrackingDisplayPage::XScaleOffered() const {
    return OneOf(graphKind_, {kGraphKindFreqTrack3D, kAnalysisFreqTrack2D, kAnalysisFreqTrackContour});
}

// Item data 1 means logarithmic. A missing or empty combo counts as linear, which is how kinds
// without an X scale choice get linear divisions.
bool CTrackingDisplayPage::SelectedScaleIsLog(int scaleId) const {
    const CComboBox* combo = Combo(scaleId);
    return combo && combo->GetCount() > 0 && SelectedItemData(*combo, 0) == 1;
}

// Replaces the division list with the one that suits the axis, then selects the entry carrying
// `data`. A logarithmic scale takes the decade list for either axis; otherwise amplitude has its
// own list, and the X axis takes orders or frequencies by graph kind. `data` must already be in
// item units, that is, multiplied by kAmplitudeScale for linear amplitude.
void CTrackingDisplayPage::FillDivisions(int divisionId, bool logarithmic, bool amplitude,
                                         std::intptr_t data) {
    CComboBox* combo = Combo(divisionId);
    if (!combo) return;
    const bool orders = !amplitude && TrackGroupOf(graphKind_) != kTrackGroupCampbell &&
                        !IsFrequencyTrackKind(graphKind_) && graphKind_ != kGraphKindFreqTrack3D;
    if (logarithmic)
        FillDivisionCombo(*combo, DecadeDivisionList());
    else if (amplitude)
        FillDivisionCombo(*combo, AmplitudeDivisionList());
    else
        FillDivisionCombo(*combo, orders ? OrderDivisionList() : FrequencyDivisionList());
    SelectItemByData(*combo, data);
}

// Reloads the whole amplitude row from the record, so amplitudeType must be current there and
// unsaved entries in this row are replaced. The row depends on the unit because decibels are
// logarithmic already and are offered a linear axis only.
void CTrackingDisplayPage::RefreshAmplitudeAxis() {
    CComboBox* scale = Combo(kTrackYScaleCombo);
    if (!scale) return;
    if (record_->amplitudeType == kAmplitudeUnitDb)
        FillComboItems(*scale, {{"ﾘﾆｱ", 0}});
    else
        FillComboItems(*scale, {{"ﾘﾆｱ", 0}, {"ﾛｸﾞ", 1}});
    SelectItemByData(*scale, record_->yAxis.scale);
    // Read back from the combo rather than the record, because with decibels the list may lack the
    // scale the record asks for.
    const bool log = SelectedScaleIsLog(kTrackYScaleCombo);
    FillDivisions(kTrackYDivCombo, log, true,
                  DivisionItemData(record_->yAxis.perDivision, log ? 1.0 : kAmplitudeScale));
    SetEditFormat(kTrackYPosEdit, "%g", record_->yAxis.minimum);
}

// Each X control takes the left edge of its Z counterpart but keeps its own top and size, so the
// row moves sideways only. An item 80 wide at left 100, top 120, with its counterpart at left 300,
// ends at left 300, top 120, still 80 wide.
void CTrackingDisplayPage::MoveXRowIntoZColumns() {
    // Without a scale combo the X row lines up with the Z row below it.
    const std::pair<int, int> moves[] = {{kTrackXDivLabel, kTrackZDivLabel},
                                         {kTrackXDivCombo, kTrackZDivCombo},
                                         {kTrackXPosLabel, kTrackZPosLabel},
                                         {kTrackXPosEdit, kTrackZPosEdit}};
    for (const auto& [x, z] : moves) {
        CWnd* item = GetDlgItem(x);
        CWnd* column = GetDlgItem(z);
        if (!item || !column) continue;
        RECT at, from;
        column->GetWindowRect(&at);
        item->GetWindowRect(&from);
        POINT topLeft{at.left, from.top};
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child relative to
        // the dialog's client area.
        ScreenToClient(&topLeft);
        item->MoveWindow(topLeft.x, topLeft.y, from.right - from.left, from.bottom - from.top);
    }
}

// Lists are filled before anything is selected in them, and each scale is selected before its
// divisions, since the scale decides which division list is loaded. Disabling by kind is spread
// over the axis blocks below.
BOOL CTrackingDisplayPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const TrackGraphSettings& r = *record_;
    const int group = TrackGroupOf(graphKind_);
    if (CComboBox* x = Combo(kTrackXScaleCombo)) {
        x->ResetContent();
        // For other kinds the combo stays empty, which SelectedScaleIsLog reads as linear.
        if (XScaleOffered()) FillComboItems(*x, {{"ﾘﾆｱ", 0}, {"ﾛｸﾞ", 1}});
    }
    if (CComboBox* z = Combo(kTrackZDivCombo)) {
        const auto list = RotationDivisionList(r.rotationUnit);
        FillDivisionCombo(*z, list);
    }
    if (CComboBox* thin = Combo(kTrackThinCombo)) {
        thin->ResetContent();
        // The item data is the denominator: "1/20" carries 20, and that number is what Store puts
        // into thinningRate.
        for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100})
            thin->SetItemData(thin->AddString("1/" + std::to_string(n)), static_cast<DWORD_PTR>(n));
    }
    if (CComboBox* type = Combo(kTrackGraphTypeCombo)) type->ResetContent();
    EnableItem(kTrackGraphTypeCombo, false);
    ShowItem(kTrackNyquistCheck, false);
    EnableItem(kTrackNyquistCheck, false);

    if (!IsFrequencyTrackKind(graphKind_)) {
        ShowItem(kTrackXScaleCombo, false);
        ShowItem(kTrackXScaleLabel, false);
        MoveXRowIntoZColumns();
    }
    const bool campbell = group == kTrackGroupCampbell;
    // A Campbell graph has frequency along X even in the variants whose other graphs show orders
    // there.
    SetDlgItemText(kTrackXGroup, campbell || IsFrequencyTrackKind(graphKind_) ? "周波数軸" : "次数軸");
    if (campbell) SetDlgItemText(kTrackYGroup, "振幅円");
    if (OneOf(group, {kTrackGroupSpectrum, kTrackGroupContour, kTrackGroupCampbell})) {
        EnableItem(kTrackFast3dCheck, false);
        EnableItem(kTrackThinCombo, false);
    }

    // X axis.
    if (group == kTrackGroupRpm) {
        // The rpm-track graphs have no X setting of their own, so the row is shown without a
        // selection or a number and is disabled.
        if (CComboBox* division = Combo(kTrackXDivCombo)) {
            FillDivisions(kTrackXDivCombo, false, false, 0);
            division->SetCurSel(-1);
        }
        EnableItem(kTrackXDivCombo, false);
        SetDlgItemText(kTrackXPosEdit, "");
        EnableItem(kTrackXPosEdit, false);
        if (graphKind_ == kAnalysisFreqTrackRpm) EnableItem(kTrackXScaleCombo, false);
    } else {
        if (XScaleOffered())
            if (CComboBox* x = Combo(kTrackXScaleCombo)) SelectItemByData(*x, r.xAxis.scale);
        FillDivisions(kTrackXDivCombo, SelectedScaleIsLog(kTrackXScaleCombo), false,
                      DivisionItemData(r.xAxis.perDivision, 1.0));
        SetEditFormat(kTrackXPosEdit, "%g", r.xAxis.minimum);
    }
    RefreshAmplitudeAxis();

    // Z axis.
    if (CComboBox* z = Combo(kTrackZDivCombo)) {
        if (group == kTrackGroupSpectrum)
            z->SetCurSel(-1);
        else
            SelectItemByData(*z, DivisionItemData(r.zAxis.perDivision, 1.0));
    }
    // The Z division and the three sync checks exclude each other: the spectrum group has only the
    // checks, the other groups only the division.
    if (group == kTrackGroupSpectrum)
        EnableItem(kTrackZDivCombo, false);
    else
        for (int id : {kTrackTySyncCheck, kTrackContourSyncCheck, kTrackTrackingSyncCheck})
            EnableItem(id, false);
    SetEditFormat(kTrackZPosEdit, "%f", r.zAxis.minimum);

    SetOffFlag(kTrackTySyncCheck, r.tySyncOff);
    SetOffFlag(kTrackContourSyncCheck, r.contourSyncOff);
    SetOffFlag(kTrackTrackingSyncCheck, r.trackSyncOff);
    SetOffFlag(kTrackRangeBarCheck, r.zRangeBarOff);
    SetOffFlag(kTrackAutoScaleCheck, r.autoScaleOff);
    SetOffFlag(kTrackFast3dCheck, r.fast3dOff);
    // This only disables and never enables, so a group that was refused thinning above stays
    // refused even when the fast 3-D flag is on.
    if (r.fast3dOff != 0) EnableItem(kTrackThinCombo, false);
    if (CComboBox* thin = Combo(kTrackThinCombo)) SelectItemByData(*thin, r.thinningRate);
    return TRUE;
}

// Called after the user picks another scale. The old division and minimum make no sense on the new
// scale, so both are replaced by defaults instead of being converted.
void CTrackingDisplayPage::OnScaleChanged(bool amplitude) {
    const int scaleId = amplitude ? kTrackYScaleCombo : kTrackXScaleCombo;
    const bool log = SelectedScaleIsLog(scaleId);
    // A fresh scale starts at its own first useful value: E3 decades from 1 or 0.001.
    FillDivisions(amplitude ? kTrackYDivCombo : kTrackXDivCombo, log, amplitude, log ? 3 : 1);
    // On a linear X axis the first list entry wins over the value 1 passed above, because the
    // order and frequency lists need not contain that step.
    if (!log && !amplitude)
        if (CComboBox* division = Combo(kTrackXDivCombo)) division->SetCurSel(0);
    // The logarithmic defaults are above zero, so a freshly switched axis passes Validate.
    SetDlgItemText(amplitude ? kTrackYPosEdit : kTrackXPosEdit, !log ? "0" : amplitude ? "0.001" : "1");
}

BOOL CTrackingDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if ((id == kTrackXScaleCombo || id == kTrackYScaleCombo) && code == CBN_SELCHANGE) {
        OnScaleChanged(id == kTrackYScaleCombo);
        return TRUE;
    }
    if (id == kTrackFast3dCheck && code == BN_CLICKED) {
        EnableItem(kTrackThinCombo, IsChecked(kTrackFast3dCheck));
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

// Looks at X first, then Y, and stops at the first failure. failedId and message are written only
// in that case.
bool CTrackingDisplayPage::Validate(int* failedId, std::string* message) {
    // A logarithmic axis has no place for 0 or below: nothing could be drawn.
    const std::pair<int, int> axes[] = {{kTrackXScaleCombo, kTrackXPosEdit},
                                        {kTrackYScaleCombo, kTrackYPosEdit}};
    for (const auto& [scale, position] : axes) {
        // Without a scale choice the X axis is linear, and a minimum of 0 or below is allowed.
        if (scale == kTrackXScaleCombo && !XScaleOffered()) continue;
        // Written as a negated comparison so that a value that is not a number is refused too. 0
        // and -5 fail, 0.001 passes.
        if (SelectedScaleIsLog(scale) && !(EditNumber(position, 30) > 0.0)) {
            *failedId = position;
            *message = kTrackLogMinimumMessage;
            return false;
        }
    }
    return true;
}

void CTrackingDisplayPage::Store() {
    TrackGraphSettings& r = *record_;
    // Kinds without the choice are forced to linear, whatever scale the record held before.
    r.xAxis.scale = XScaleOffered() && SelectedScaleIsLog(kTrackXScaleCombo) ? 1 : 0;
    if (const CComboBox* division = Combo(kTrackXDivCombo))
        r.xAxis.perDivision = static_cast<double>(SelectedItemData(*division, -1));
    r.xAxis.minimum = EditNumber(kTrackXPosEdit, 30);

    r.yAxis.scale = SelectedScaleIsLog(kTrackYScaleCombo) ? 1 : 0;
    // With no division selected the record keeps its old value.
    if (const CComboBox* division = Combo(kTrackYDivCombo); division && division->GetCurSel() >= 0) {
        const double data = static_cast<double>(SelectedItemData(*division, 0));
        // The scale must be stored first, as it decides the unit: linear item data 5000 becomes
        // 0.5, while a decade count of 3 is stored as 3.
        r.yAxis.perDivision = r.yAxis.scale == 1 ? data : data / kAmplitudeScale;
    }
    r.yAxis.minimum = EditNumber(kTrackYPosEdit, 30);

    if (const CComboBox* division = Combo(kTrackZDivCombo))
        r.zAxis.perDivision = static_cast<double>(SelectedItemData(*division, -1));
    r.zAxis.minimum = EditNumber(kTrackZPosEdit, 30);

    r.tySyncOff = OffFlag(kTrackTySyncCheck);
    r.contourSyncOff = OffFlag(kTrackContourSyncCheck);
    r.trackSyncOff = OffFlag(kTrackTrackingSyncCheck);
    r.reserved168 = 0;
    r.zRangeBarOff = OffFlag(kTrackRangeBarCheck);
    r.autoScaleOff = OffFlag(kTrackAutoScaleCheck);
    r.fast3dOff = OffFlag(kTrackFast3dCheck);
    if (const CComboBox* thin = Combo(kTrackThinCombo))
        r.thinningRate = static_cast<std::int32_t>(SelectedOrFirstItemData(*thin, r.thinningRate));
}

// ---- plot page

void CTrackingPlotPage::Setup(TrackGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

// All controls are loaded from the record before some are hidden by kind. Hidden ones therefore
// still hold the record's values when Store reads them.
BOOL CTrackingPlotPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const TrackGraphSettings& r = *record_;
    const bool view3d = TrackGroupOf(graphKind_) == kTrackGroupView3D;
    SetOffFlag(kTrackGridCheck, r.gridHidden);
    SetOffFlag(kTrackGridTopCheck, r.gridBehind);
    SetOffFlag(kTrackColour3dCheck, r.colour3dOff);
    SetOffFlag(kTrackSwapXZCheck, r.swapXZOff);
    SetCheck(kTrackZReverseCheck, r.zAxis.reversed == 1);
    SetSwatchColor(kTrackTraceColor, r.plotLine.color);
    FillLineCombos(kTrackTraceStyle, kTrackTraceWidth, r.plotLine.lineStyle, r.plotLine.lineWidth);
    // Has to follow the filling of the two combos, as it works from the selected style.
    FollowLineStyle(kTrackTraceStyle, kTrackTraceWidth, false);
    SetEditInt(kTrackAngleEdit, r.viewAngle);

    ShowItem(kTrackSwapXZCheck, view3d);
    if (OneOf(graphKind_, {kAnalysisCrTrack2D, kAnalysisCrTrackRpm, kAnalysisCrTrackCampbell,
                           kAnalysisCbTrack2D, kAnalysisCbTrackRpm, kAnalysisCbTrackCampbell}))
        ShowItem(kTrackGridTopCheck, false);
    else
        EnableItem(kTrackGridTopCheck, IsChecked(kTrackGridCheck));
    if (OneOf(graphKind_, {kAnalysisCrTrackContour, kAnalysisCrTrackCampbell, kAnalysisCbTrackContour,
                           kAnalysisCbTrackCampbell}))
        for (int id : {kTrackTraceGroup, kTrackTraceColor, kTrackTraceStyle, kTrackTraceWidth,
                       kTrackTraceStyleLabel, kTrackTraceWidthLabel})
            ShowItem(id, false);
    for (int id : {kTrackColour3dCheck, kTrackAngleEdit, kTrackAngleLabel}) ShowItem(id, view3d);
    ShowItem(kTrackZReverseCheck, TrackGroupOf(graphKind_) == kTrackGroupCampbell);
    if (TrackGroupOf(graphKind_) == kTrackGroupRpm && !IsFrequencyTrackKind(graphKind_))
        SetDlgItemText(kTrackTraceGroup, "OA");
    ShowItem(kTrackCircleCheck, false);
    return TRUE;
}

BOOL CTrackingPlotPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The grid's position option depends on the grid being shown. It is cleared on every click, in
    // both directions, and can be ticked again only while the grid is on.
    if (id == kTrackGridCheck && code == BN_CLICKED &&
        OneOf(TrackGroupOf(graphKind_), {kTrackGroupView3D, kTrackGroupContour, kTrackGroupCampbell})) {
        SetCheck(kTrackGridTopCheck, false);
        EnableItem(kTrackGridTopCheck, IsChecked(kTrackGridCheck));
        return TRUE;
    }
    if (id == kTrackTraceStyle && code == CBN_SELCHANGE) {
        FollowLineStyle(kTrackTraceStyle, kTrackTraceWidth, true);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTrackingPlotPage::Store() {
    TrackGraphSettings& r = *record_;
    r.gridHidden = OffFlag(kTrackGridCheck);
    r.gridBehind = OffFlag(kTrackGridTopCheck);
    r.colour3dOff = OffFlag(kTrackColour3dCheck);
    r.plotLine.color = SwatchColor(kTrackTraceColor, r.plotLine.color);
    r.plotLine.lineStyle = SelectedLineStyle(kTrackTraceStyle);
    r.plotLine.lineWidth = SelectedLineWidth(kTrackTraceWidth);
    // Angle and axis swap exist only in the 3-D views; for other kinds the record's values are
    // left alone.
    if (TrackGroupOf(graphKind_) == kTrackGroupView3D) {
        r.viewAngle = EditInteger(kTrackAngleEdit);
        r.swapXZOff = OffFlag(kTrackSwapXZCheck);
    }
    r.zAxis.reversed = IsChecked(kTrackZReverseCheck) ? 1 : 0;
}

// ---- cursor page

void CTrackingCursorPage::Setup(TrackGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

// Maps the ten dialog rows onto two arrays: rows 0 to 7 are the order cursors, row 8 is
// zCursors[0] and row 9 is zCursors[1]. The row must lie in 0 to 9, as nothing checks it. The
// result refers into the record, so writing to it changes the record directly.
TrackLineStyle& CTrackingCursorPage::Line(int row) {
    return row < 8 ? record_->orderCursors[row] : record_->zCursors[row - 8];
}

BOOL CTrackingCursorPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    for (int row = 0; row < 10; ++row) FillCursorRow(kTrackCursorRows[row], Line(row), "%f");
    SetOffFlag(kTrackCursorAlwaysCheck, record_->cursorAlwaysOff);
    SetOffFlag(kTrackCursorSyncCheck, record_->cursorSyncOff);
    SetDlgItemText(kTrackCursorCaption, IsFrequencyTrackKind(graphKind_) ? "周波数" : "次数");
    // `last` is not included: (8, 10) covers the two Z cursor rows and (0, 8) the eight order
    // rows.
    auto disableRows = [this](int first, int last) {
        for (int row = first; row < last; ++row) {
            EnableCursorRow(kTrackCursorRows[row], false);
            EnableItem(kTrackCursorRows[row].display, false);
        }
    };
    // Rows a kind does not draw stay as they are.
    if (TrackGroupOf(graphKind_) == kTrackGroupSpectrum) {
        disableRows(8, 10);
        EnableItem(kTrackCursorAlwaysCheck, false);
    }
    if (OneOf(TrackGroupOf(graphKind_), {kTrackGroupContour, kTrackGroupCampbell})) disableRows(0, 8);
    return TRUE;
}

BOOL CTrackingCursorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Each row is offered the notification in turn, and the first one that handles it ends the
    // search.
    for (const CursorRowIds& row : kTrackCursorRows) {
        if (OnCursorRowCommand(row, id, code)) return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTrackingCursorPage::Store() {
    // All ten rows are stored, including those disabled for the kind; they were filled from the
    // record as well.
    for (int row = 0; row < 10; ++row) StoreCursorRow(kTrackCursorRows[row], Line(row), 0);
    record_->cursorAlwaysOff = OffFlag(kTrackCursorAlwaysCheck);
    record_->cursorSyncOff = OffFlag(kTrackCursorSyncCheck);
}
