/*
 * Runs the common life of a 2-D tracking pane: it reacts to notices, recalculates the steps when
 * they are stale, and draws plot, texts and side controls in a set order. The flag upToDate_ links
 * these parts. Notice handlers set it to 0 and ask for a redraw, and the next Draw recalculates
 * through PreparePanel before it lays anything out. Applying settings recalculates at once
 * instead, because the scales are fitted to the new data. Scales, selection and side panel are
 * helpers that work on the same settings.
 */
#include "graph/tracking/track_2d_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/analysis/analysis_manager.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_geometry.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

// The record is the address of a TrackRangeRecord and must be valid during the call; 0 leaves the
// settings alone. Nothing is marked stale here, so a caller that needs new steps has to clear
// upToDate_ itself.
void TakeTrackRangeRecord(TrackGraphSettings& s, WPARAM record) {
    if (!record) return;
    TrackRangeRecord r;
    std::memcpy(&r, reinterpret_cast<const void*>(record), sizeof r);
    s.rotationUnit = r.rotationUnit;
    s.rangeStart = r.rangeStart;
    s.rangeEnd = r.rangeEnd;
    s.rangeStep = r.rangeStep;
}

namespace {

// The codes of neighbouring slots are 5 apart: from 100, three slots pass 100, 105 and 110 to
// SideControlCode.
std::vector<UINT> SideSlotCodes(UINT firstCode, int slots) {
    std::vector<UINT> codes;
    for (int i = 0; i < slots; ++i) codes.push_back(SideControlCode(firstCode + 5 * static_cast<UINT>(i)));
    return codes;
}

}  // namespace

CTrackSideControls::CTrackSideControls(UINT firstCode, int slots)
    : side_(firstCode, SideSlotCodes(firstCode, slots)) {}

CTrackSideControls::~CTrackSideControls() {
    side_.DestroyAll();
}

void CTrackSideControls::Destroy() {
    side_.DestroyAll();
}

// -1 stands both for a slot without a combo box and for one with nothing selected.
int CTrackSideControls::Selection(int slot) {
    CComboBox* combo = side_.Combo(slot);
    return combo ? combo->GetCurSel() : -1;
}

void CTrackSideControls::SelectData(int slot, long long data) {
    if (CComboBox* combo = side_.Combo(slot)) SelectItemByData(*combo, static_cast<std::intptr_t>(data));
}

// The slot number counts only if the relay also flags the notice as meant for this pane; otherwise
// the result is -1.
int CTrackSideControls::RelayedSlot(const DisplayNotice& notice, int panePosition) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, panePosition, &mine);
    return mine ? slot : -1;
}

// The item data matches the axis scale setting: 0 is linear, 1 logarithmic. SelectData finds items
// by this data, not by their place in the list.
void AddLinLogItems(CComboBox& combo) {
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

CTrack2DPane::CTrack2DPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrackGraphBase(paneLayout, panePosition, analysisType, hostView) {}

double CTrack2DPane::GetTimeStep() {
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    return sizing.rangeStep;
}

// The range is in rotation, as the settings hold it. The count is that of the steps now held;
// nothing is recalculated for it.
bool CTrack2DPane::GetAnalysisRange(double* start, double* end, int* frameCount) {
    *start = settings_.rangeStart;
    *end = settings_.rangeEnd;
    *frameCount = steps_.Count();
    return true;
}

// The position snaps to a step that exists, so the stored value may differ from the one asked for.
// Without a matching step the old position stays.
void CTrack2DPane::SetTimePosition(double value) {
    const int i = FindStepByValue(value);
    if (i >= 0) settings_.zAxis.minimum = steps_.steps[i].value;
}

// The search needs the direction of the run; equal range ends count as rising.
int CTrack2DPane::FindStepByValue(double value) const {
    return FindTrackStepByRotation(steps_.steps, value, settings_.rangeStart <= settings_.rangeEnd);
}

int CTrack2DPane::FindStepByTime(double timeMs) const {
    return FindTrackStepByTime(steps_.steps, timeMs);
}

// The host is repainted before the run, so the window is not left half drawn while it lasts. The
// display spectrum and upToDate_ are left to the caller, which has to bring both up to date
// afterwards.
void CTrack2DPane::Recalculate() {
    CWaitCursor wait;
    plat::RepaintNow(GetHostView());
    stepSource_.Run();
}

void CTrack2DPane::PreparePanel(CDC* dc) {
    if (!panelFontReady_) {
        panelFont_.CreateFontIndirect(PaneTextFont(charSize_.cy));
        panelFontReady_ = true;
    }
    // Only 0 means stale; any other value keeps the steps and the spectrum as they are.
    if (upToDate_ == 0) {
        Recalculate();
        ComputeDisplaySpectrum();
        upToDate_ = 1;
    }
    LayoutPanel();
    // Printouts and pictures have no controls.
    if (GetDcKind(dc) == DC_KIND_SCREEN && GetHostView()) SidePanel().Create(GetHostView());
}

// A non-zero live leaves out the curve, the plot marks and the row marks, and is passed on to the
// read-outs and the information column.
void CTrack2DPane::Draw(CDC* dc, int live) {
    PreparePanel(dc);
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    // The controls are moved only when the plot rectangle has changed on the screen. A printout
    // does not touch lastPlotRect_, so it cannot disturb their placing.
    if (screen && !IsSameRect(plot, lastPlotRect_)) {
        lastPlotRect_ = plot;
        SidePanel().Place();
    }
    // The buffer has its own remembered rectangle because printing needs it resized too. A plot
    // 400 wide gets 4 * 400 + 100 = 1700 points; a reversed rectangle counts as width 0.
    if (!IsSameRect(plot, lastBufferRect_)) {
        lastBufferRect_ = plot;
        const int width = std::max(0L, static_cast<long>(plot.right - plot.left));
        pointBuffer_.assign(static_cast<std::size_t>(4 * width + 100), POINT{});
    }
    RECT pane;
    GetPaneRect(&pane);
    // On the screen the plot is skipped when the pane lies outside the area to repaint. The texts
    // after this block are drawn regardless.
    if (!screen || dc->RectVisible(pane)) {
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                          GetGraphAppSettings().graphBackColor);
        if (settings_.gridHidden == 0) DrawGrid(dc);
        if (live == 0) {
            {
                // The inner block ends the clipping before the marks are drawn. The clip is one
                // larger than the plot, so a curve running along the frame is not cut.
                DcScope clip(dc);
                dc->IntersectClipRect(GrownByOne(plot));
                DrawCurve(dc);
            }
            DrawPlotMarks(dc);
        }
        DrawDemoMark(dc);
    }
    DrawAxisLabels(dc);
    if (live == 0) DrawRowMarks(dc);
    DrawReadouts(dc, live);
    DrawInfoColumn(dc, live);
    DrawTitle(dc);
    if (GetDcKind(dc) == DC_KIND_PRINTER) PrintRangeText(dc);
    CGraph2D::Draw(dc, live);
}

// Draws nothing: a flag of 0 removes the side controls, and the next screen draw asks for them
// again.
void CTrack2DPane::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0) SidePanel().Destroy();
}

void CTrack2DPane::Refresh() {
    EraseReadouts();
    RedrawNow();
}

// When no step matches, timeMs is left unwritten, so the result must be checked first.
bool CTrack2DPane::StepTimeOfValue(double value, double* timeMs) {
    const int i = FindStepByValue(value);
    if (i < 0) return false;
    *timeMs = steps_.steps[i].timeMs;
    return true;
}

// The order matters: the scales are normalised before the run, and auto-scaling needs the new
// steps and spectrum. The side panel comes last, as its lists have to be filled before a selection
// can be set in them.
void CTrack2DPane::ApplySettings() {
    Scales().NormalizeForSettings();
    if (StepMode()) selection_.CollapseForStepMode();
    Recalculate();
    ComputeDisplaySpectrum();
    upToDate_ = 1;
    // Auto-scaling happens once: the flag is then set, and later calls keep the user's scale and
    // only snap the rotation to a step of the new run.
    if (settings_.autoScaleOff == 0) {
        Scales().AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.zAxis.minimum);
    }
    SidePanel().Fill();
    SidePanel().Sync();
    Invalidate(1, 1);
}

intptr_t CTrack2DPane::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTrackRangeSet:
            TakeTrackRangeRecord(settings_, notice.wParam);
            // While monitoring, or with a non-zero lParam, the range is stored but no
            // recalculation or redraw follows.
            if (!IsGraphMonitoring() && notice.lParam == 0) {
                upToDate_ = 0;
                Refresh();
            }
            return 0;
        default:
            return CTrackGraphBase::HandleNotice(notice);
    }
}

void CTrack2DPane::PaneApplySettings() {
    ApplySettings();
}

void CTrack2DPane::PaneTimePosition(double ms) {
    if (IsGraphMonitoring() || !StepMode()) return;
    SetTimePosition(ms);
    // Both ends of the selection take the snapped position from SetTimePosition, not the value
    // passed in.
    settings_.rangeSelStart = settings_.rangeSelEnd = settings_.zAxis.minimum;
    RedrawNow();
    if (GetGraphAppSettings().timeSyncRelay == 0) selection_.SendTimePosition();
}

void CTrack2DPane::PaneFollowRange(PaneRangeSource source, const void* record) {
    if (IsGraphMonitoring()) return;
    // Each kind of source has its own switch for not being followed. The unary plus turns the
    // fields into plain values, so the branches share one type.
    const std::int32_t off = source == PaneRangeSource::kTimeSeries ? +settings_.tySyncOff
                             : source == PaneRangeSource::kContour  ? +settings_.contourSyncOff
                                                                    : +settings_.trackSyncOff;
    if (off != 0 || !StepMode()) return;
    selection_.FollowTimes(record);
    RedrawNow();
}

void CTrack2DPane::PaneSelected() {
    selection_.SendTimePosition();
}

void CTrack2DPane::PaneDataSwitched(const DisplayNotice&) {
    if (IsGraphMonitoring()) return;
    upToDate_ = 0;
    Refresh();
}

void CTrack2DPane::PaneChannelDeleted(const DisplayNotice&) {
    // The deletion matters only if it took this pane's own data; otherwise the steps stay valid.
    if (IsGraphMonitoring() || !texts_.DataGone()) return;
    upToDate_ = 0;
    Refresh();
}

void CTrack2DPane::PaneRefresh(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    // The sender decides: a wParam of 0 brings a recalculation, any other value just a redraw.
    upToDate_ = static_cast<std::int32_t>(notice.wParam);
    Refresh();
}

void CTrack2DPane::PaneViewChanged() {
    // An emptied rectangle differs from the next real plot, so Draw places the side controls again
    // even if the plot has not moved.
    lastPlotRect_ = {};
}

void CTrack2DPane::PaneToggleRangeBar() {
    // Any value other than 1 counts as shown and becomes 1.
    settings_.zRangeBarOff = settings_.zRangeBarOff == 1 ? 0 : 1;
    Invalidate(1, 1);
}

void CTrack2DPane::PaneZoomToRect(const RECT* rect) {
    // ChangeScale runs even for a null rectangle, in which case no scale is altered.
    ChangeScale([&] {
        if (rect) Scales().ZoomToRect(*rect);
    });
}

void CTrack2DPane::PaneUndoZoom() {
    ChangeScale([&] { Scales().UndoZoom(); });
}

bool CTrack2DPane::PaneCanUndoZoom() {
    return Scales().CanUndoZoom();
}

void CTrack2DPane::PaneStepScale(UINT code) {
    ChangeScale([&] { Scales().StepScale(code); });
}

void CTrack2DPane::PaneAutoscale() {
    ChangeScale([&] { Scales().AutoScale(); });
}

const char* CTrack2DPane::PaneKindName() {
    return KindText();
}

void CTrack2DPane::PaneApplyAveraging(const DisplayNotice& notice) {
    selection_.ApplyAveraging(reinterpret_cast<const TrackAveraging*>(notice.wParam));
}

void CTrack2DPane::PaneEndAveraging() {
    selection_.EndAveraging();
}

const void* CTrack2DPane::PaneAveragingSettings(const DisplayNotice&) {
    return &settings_.averaging;
}

// Only the state is updated here; unlike the Pane handlers for the same events, no redraw is
// started. Steps marked stale wait for the next draw.
void CTrack2DPane::OnDataEvent(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeRefresh:
            if (!IsGraphMonitoring()) upToDate_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
            if (!IsGraphMonitoring() && texts_.DataGone()) upToDate_ = 0;
            break;
        case kNoticeDataSwitched:
            if (!IsGraphMonitoring()) upToDate_ = 0;
            break;
        case kNoticeTimePosition:
            // The wParam is the address of a double, so it is tested before it is read.
            if (StepMode() && notice.wParam) {
                SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
                settings_.rangeSelStart = settings_.rangeSelEnd = settings_.zAxis.minimum;
            }
            break;
        case kNoticeTrackRangeSet:
            TakeTrackRangeRecord(settings_, notice.wParam);
            break;
        default:
            break;
    }
}

int CTrack2DPane::OnMessage(const DisplayNotice& notice) {
    SidePanel().OnControl(notice);
    return 0;
}
