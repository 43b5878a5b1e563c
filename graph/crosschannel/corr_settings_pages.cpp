/*
 * Lets the user edit a correlation pane's settings through four dialog pages that share one
 * working copy of the record. SetCorrelationSettings builds the holder of that copy and gives it
 * to the dialog, and AddPages then points each page at the copy before adding it. OnInitDialog
 * moves values from the copy into the controls, Store moves them back, and Commit finally writes
 * the copy over the pane's record. Until Commit runs the pane's own record is untouched, so a page
 * must never be given that record directly.
 */
#include "graph/crosschannel/corr_settings_pages.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "graph/core/analysis_channel_combo.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/view_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

// The record holds milliseconds and the item data holds whole microseconds, so 0.5 ms is looked up
// as 500 and read back as 500 / 1000.
constexpr double kTimeItemScale = 1000.0;   // ms to the list's microseconds
// A coefficient of 0.2 per division is item 2000.
constexpr double kCorrItemScale = 10000.0;  // coefficient to the list's item data

// Lets a braced list be passed where a span is expected. The span points into the caller's
// temporary list, so it is valid only during this call.
void FillItems(CComboBox& combo, std::initializer_list<DivisionItem> items) {
    FillDivisionCombo(combo, std::span<const DivisionItem>(items.begin(), items.size()));
}

// Owns the working copy and the pages that point into it. The copy is declared before the pages,
// so it is destroyed after them; keep that order. The pane's record is only borrowed and has to
// outlive this object.
class CorrSettingsPages : public SettingsFamilyPages {
public:
    // The copy is taken here, so the record must not be null and later changes to it do not reach
    // the pages.
    CorrSettingsPages(CorrGraphSettings* record, int graphKind, int monitoring, int parameterLock)
        : record_(record),
          copy_(std::make_unique<CorrGraphSettings>(*record)),
          graphKind_(graphKind),
          monitoring_(monitoring),
          parameterLock_(parameterLock) {}

    // Setup comes first because the pages read their record pointer without a check once their
    // windows open. The order of the AddPage calls fixes the tab numbers that initialTab refers
    // to, with the analysis page at 3. The dialog receives addresses of members, so this object
    // must stay alive while the pages are in use.
    void AddPages(CGraphSettingsDlg& dialog) override {
        display_.Setup(copy_.get(), graphKind_, monitoring_);
        plot_.Setup(copy_.get(), graphKind_);
        cursor_.Setup(copy_.get(), graphKind_);
        analysis_.Setup(copy_.get(), graphKind_, monitoring_, parameterLock_);
        dialog.AddPage(&display_, "表示");
        dialog.AddPage(&plot_, "ﾌﾟﾛｯﾄ");
        dialog.AddPage(&cursor_, "ｶｰｿﾙ");
        dialog.AddPage(&analysis_, "FFTﾊﾟﾗﾒｰﾀ");
    }
    // Replaces the whole record, including fields that no page shows. The pages' Store calls have
    // to come before it, since it only carries over what they put in the copy.
    void Commit() override { *record_ = *copy_; }

private:
    CorrGraphSettings* record_;
    std::unique_ptr<CorrGraphSettings> copy_;
    int graphKind_;
    int monitoring_;
    int parameterLock_;
    CCorrDisplayPage display_;
    CCorrPlotPage plot_;
    CCorrCursorPage cursor_;
    CCorrAnalysisPage analysis_;
};

}  // namespace

// ---- display page

void CCorrDisplayPage::Setup(CorrGraphSettings* record, int graphKind, int monitoring) {
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
}

BOOL CCorrDisplayPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const CorrGraphSettings& r = *record_;
    if (CComboBox* time = Combo(kCorrTimeDivCombo)) {
        FillDivisionCombo(*time, TimeDivisionList());
        // The selection goes by item data, not by text, so the value has to be scaled to the
        // list's unit first.
        SelectItemByData(*time, DivisionItemData(r.timeAxis.perDivision, kTimeItemScale));
    }
    if (CComboBox* corr = Combo(kCorrCorrDivCombo)) {
        FillDivisionCombo(*corr, AmplitudeDivisionList());
        SelectItemByData(*corr, DivisionItemData(r.corrAxis.perDivision, kCorrItemScale));
    }
    SetEditFormat(kCorrTimePosEdit, "%g", r.timeAxis.start);
    SetEditFormat(kCorrCorrPosEdit, "%g", r.corrAxis.start);
    SetEditFormat(kCorrAnalysisPosEdit, "%f", r.analysisTimeAxis.start);
    // The record keeps these switches in their "off" sense. SetOffFlag here and OffFlag in Store
    // must stay paired, or a switch would change its meaning between loading and storing.
    SetOffFlag(kCorrTySyncCheck, r.tySyncOff);
    SetOffFlag(kCorrContourSyncCheck, r.contourSyncOff);
    SetOffFlag(kCorrTrackingSyncCheck, r.trackingSyncOff);
    // This field goes through the same off-flag pair although its name does not say so.
    SetOffFlag(kCorrAutoScaleCheck, r.autoscaleDone);
    SetOffFlag(kCorrRangeBarCheck, r.timeRange.rangeBarOff);
    EnableItem(kCorrRangeBarCheck, monitoring_ == 0);
    return TRUE;
}

// Writes the start and step of an axis but not its end, which keeps the old value here.
// NormaliseAxes in the graph class derives the end again from these two.
void CCorrDisplayPage::Store() {
    CorrGraphSettings& r = *record_;
    if (const CComboBox* time = Combo(kCorrTimeDivCombo))
        r.timeAxis.perDivision = SelectedOrFirstItemData(*time, 0) / kTimeItemScale;
    if (const CComboBox* corr = Combo(kCorrCorrDivCombo))
        r.corrAxis.perDivision = SelectedOrFirstItemData(*corr, 0) / kCorrItemScale;
    r.timeAxis.start = EditNumber(kCorrTimePosEdit, 30);
    r.corrAxis.start = EditNumber(kCorrCorrPosEdit, 30);
    r.analysisTimeAxis.start = EditNumber(kCorrAnalysisPosEdit, 30);
    r.tySyncOff = OffFlag(kCorrTySyncCheck);
    r.contourSyncOff = OffFlag(kCorrContourSyncCheck);
    r.trackingSyncOff = OffFlag(kCorrTrackingSyncCheck);
    r.autoscaleDone = OffFlag(kCorrAutoScaleCheck);
    r.timeRange.rangeBarOff = OffFlag(kCorrRangeBarCheck);
}

// ---- plot page

void CCorrPlotPage::Setup(CorrGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

BOOL CCorrPlotPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    SetOffFlag(kCorrGridCheck, record_->gridOff);
    SetSwatchColor(kCorrTraceColor, record_->traceLine.colour);
    FillLineCombos(kCorrTraceStyle, kCorrTraceWidth, record_->traceLine.style, record_->traceLine.width);
    return TRUE;
}

// A new line style is passed on together with the width combo, so that the width can follow it
// before Store reads both. Every other command is left to the base class.
BOOL CCorrPlotPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCorrTraceStyle && HIWORD(wParam) == CBN_SELCHANGE) {
        FollowLineStyle(kCorrTraceStyle, kCorrTraceWidth, true);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CCorrPlotPage::Store() {
    SettingsLine& trace = record_->traceLine;
    record_->gridOff = OffFlag(kCorrGridCheck);
    trace.colour = SwatchColor(kCorrTraceColor, trace.colour);
    trace.style = SelectedLineStyle(kCorrTraceStyle);
    trace.width = SelectedLineWidth(kCorrTraceWidth);
}

// ---- cursor page

void CCorrCursorPage::Setup(CorrGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

BOOL CCorrCursorPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    // The rows pair control ids with record entries by index, so the id table and the cursors
    // array must keep the same order.
    for (int row = 0; row < 8; ++row)
        FillCursorRow(kCorrCursorRows[row], ToCursorRecord(record_->cursors[row]), "%f");
    SetOffFlag(kCorrCursorSyncCheck, record_->cursorSyncOff);
    return TRUE;
}

// Offers the command to each row in turn and stops at the first that handles it. This relies on no
// control id occurring in two rows.
BOOL CCorrCursorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    for (const CursorRowIds& row : kCorrCursorRows) {
        if (OnCursorRowCommand(row, LOWORD(wParam), HIWORD(wParam))) return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CCorrCursorPage::Store() {
    for (int row = 0; row < 8; ++row) {
        // Starts from the stored cursor and not from an empty one, so that anything the row's
        // controls do not cover survives the round trip.
        CursorRecord line = ToCursorRecord(record_->cursors[row]);
        StoreCursorRow(kCorrCursorRows[row], line, 0);
        FromCursorRecord(line, record_->cursors[row]);
    }
    record_->cursorSyncOff = OffFlag(kCorrCursorSyncCheck);
}

// ---- analysis page

void CCorrAnalysisPage::Setup(CorrGraphSettings* record, int graphKind, int monitoring, int parameterLock) {
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
    parameterLock_ = parameterLock;
}

// Every kind other than cross-correlation is treated as auto-correlation, with a single channel.
bool CCorrAnalysisPage::Cross() const {
    return graphKind_ == kAnalysisCrossCorrelation;
}

// An entry of 1 gives 2 and 1500 gives 999. Store uses this too, so the limit holds even if the
// edit never lost the focus.
int CCorrAnalysisPage::ReadCount() const {
    return std::clamp(EditInteger(kCorrAveragingCountEdit), 2, 999);
}

// The three controls need the switch on and no monitoring. It reads the check box, so the box has
// to be set before this is called.
void CCorrAnalysisPage::FollowAveragingSwitch() {
    const bool on = IsChecked(kCorrAveragingCheck);
    for (int id : {kCorrDirectionCombo, kCorrAveragingKindCombo, kCorrAveragingCountEdit})
        EnableItem(id, on && monitoring_ == 0);
}

BOOL CCorrAnalysisPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const CorrGraphSettings& r = *record_;
    for (int id : {kCorrChannelACombo, kCorrChannelBCombo})
        if (CComboBox* combo = Combo(id)) FillAnalysisChannelCombo(*combo);
    if (CComboBox* frame = Combo(kCorrFrameLengthCombo)) {
        frame->ResetContent();
        // Turns line counts into frame lengths by the factor 2.56: 25 gives 64, 50 gives 128, and
        // so on by doubling up to 32768. The length serves as both text and item data, so the
        // stored frameLength can be looked up directly.
        for (int lines : {25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800}) {
            const int n = static_cast<int>(lines * 2.56);
            frame->SetItemData(frame->AddString(std::to_string(n)), static_cast<DWORD_PTR>(n));
        }
        SelectItemByData(*frame, r.frameLength);
    }
    if (CComboBox* direction = Combo(kCorrDirectionCombo)) {
        // The only choice has item data 1, the same number Store passes as its default.
        FillItems(*direction, {{"ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)", 1}});
        SelectItemByData(*direction, r.realtimeAveraging.direction);
    }
    if (CComboBox* kind = Combo(kCorrAveragingKindCombo)) {
        FillItems(*kind, {{"加算平均", 1}});
        SelectItemByData(*kind, r.realtimeAveraging.mode);
    }
    if (Cross()) {
        SetDlgItemText(kCorrChannelALabel, "チャネルA");
        SetDlgItemText(kCorrChannelBLabel, "チャネルB");
    } else {
        SetDlgItemText(kCorrChannelALabel, "チャネル");
        for (int id : {kCorrChannelBLabel, kCorrChannelBCombo}) ShowItem(id, false);
    }
    if (CComboBox* a = Combo(kCorrChannelACombo)) SelectItemByData(*a, r.channelA);
    // For auto-correlation the B combo is hidden and left unselected; Store skips it as well, so
    // the record's channelB is kept.
    if (CComboBox* b = Combo(kCorrChannelBCombo); b && Cross()) SelectItemByData(*b, r.channelB);
    std::string overlap = std::to_string(r.overlapPercent);
    // The edit's text limit restrains typing only, not text set by the program, so the string is
    // cut to two characters here.
    if (overlap.size() > 2) overlap.resize(2);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kCorrOverlapEdit))) edit->SetLimitText(2);
    SetDlgItemText(kCorrOverlapEdit, overlap);
    SetEditInt(kCorrAveragingCountEdit, r.realtimeAveraging.count);
    SetOffFlag(kCorrAveragingCheck, r.realtimeAveraging.off);

    FollowAveragingSwitch();
    // Monitoring locks the overlap and the averaging switch in any case, but frame length and
    // channels only while averaging is on, that is when off is 0.
    if (monitoring_) {
        for (int id : {kCorrOverlapEdit, kCorrAveragingCheck}) EnableItem(id, false);
        if (r.realtimeAveraging.off == 0) {
            for (int id : {kCorrFrameLengthCombo, kCorrChannelACombo, kCorrChannelBCombo})
                EnableItem(id, false);
        }
    }
    // This only disables further controls, so it adds to the monitoring rules and cannot undo
    // them. Store still reads disabled controls and writes their values back.
    if (parameterLock_) {
        for (int id : {kCorrChannelACombo, kCorrChannelBCombo, kCorrFrameLengthCombo, kCorrOverlapEdit})
            EnableItem(id, false);
    }
    return TRUE;
}

BOOL CCorrAnalysisPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Shows the limited number as soon as the user leaves the edit, so the value seen is the one
    // that will be stored.
    if (code == EN_KILLFOCUS && id == kCorrAveragingCountEdit) {
        SetEditInt(kCorrAveragingCountEdit, ReadCount());
        return TRUE;
    }
    if (code == BN_CLICKED && id == kCorrAveragingCheck) {
        FollowAveragingSwitch();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CCorrAnalysisPage::Store() {
    CorrGraphSettings& r = *record_;
    if (const CComboBox* a = Combo(kCorrChannelACombo))
        r.channelA = static_cast<std::int32_t>(SelectedItemData(*a, -1));
    if (const CComboBox* b = Combo(kCorrChannelBCombo); b && Cross())
        r.channelB = static_cast<std::int32_t>(SelectedItemData(*b, -1));
    if (const CComboBox* frame = Combo(kCorrFrameLengthCombo))
        r.frameLength = static_cast<std::int32_t>(SelectedOrFirstItemData(*frame, r.frameLength));
    // The coefficient axis is always stored with mode 0, whatever the record held before.
    r.corrAxis.mode = 0;
    r.overlapPercent = EditInteger(kCorrOverlapEdit, 2);
    if (const CComboBox* direction = Combo(kCorrDirectionCombo))
        r.realtimeAveraging.direction = static_cast<std::int32_t>(SelectedOrFirstItemData(*direction, 1));
    if (const CComboBox* kind = Combo(kCorrAveragingKindCombo))
        r.realtimeAveraging.mode = static_cast<std::int32_t>(SelectedOrFirstItemData(*kind, 1));
    r.realtimeAveraging.count = ReadCount();
    r.realtimeAveraging.off = OffFlag(kCorrAveragingCheck);
}

void SetCorrelationSettings(CGraphSettingsDlg& dialog, CorrGraphSettings* record, int graphKind,
                            int initialTab, int monitoring, int parameterLock) {
    // Without a record there is nothing to copy, so the dialog is left as it was. Otherwise the
    // dialog takes ownership of the new page set.
    if (!record) return;
    dialog.SetFamilyPages(CViewGraph::kFamilyCorrelation, initialTab,
                          std::make_unique<CorrSettingsPages>(record, graphKind, monitoring, parameterLock));
}
