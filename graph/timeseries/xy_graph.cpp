/*
 * Runs the X-Y pane's notices, settings record and painting, and hands the detailed work to the
 * part objects it owns. The shown group is held as settings_.groupIndex; SelectGroup holds it to
 * the groups that exist, and the pair controls are then refilled and the pane laid out again.
 * Group pointers are looked up afresh on each call instead of being kept. Draw paints recorded
 * data, while live samples come through live_, apart from the dot buffers, which Draw can repaint
 * too. Notices not handled here go to CGraphPane.
 */
#include "graph/timeseries/xy_graph.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_plot.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Reads channel.data unchecked, so the channel must come from a successful lookup; DrawPairs calls
// this after FindXyPair has succeeded.
XyChannelSamples SamplesOf(const TyChannel& channel) {
    return {channel.data->Values(), channel.data->dtCount, channel.Period()};
}

// Dotted lines at every tenth of the plot.
void DrawXyGrid(CDC* dc, const RECT& plot) {
    DcScope scope(dc);
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    // p is a percentage of the plot's span; 0 and 100 are left out because they fall on the plot's
    // edges.
    for (int p = 10; p <= 90; p += 10) {
        int x = 0;
        if (ValueToOffset(p, 0.0, 100.0, plot.right - plot.left, &x)) {
            dc->MoveTo(plot.left + x, plot.top);
            dc->LineTo(plot.left + x, plot.bottom);
        }
        int y = 0;
        if (ValueToOffset(p, 0.0, 100.0, plot.bottom - plot.top, &y)) {
            // Device y grows downwards, so the offset is taken up from the bottom edge.
            dc->MoveTo(plot.left, plot.bottom - y);
            dc->LineTo(plot.right, plot.bottom - y);
        }
    }
}

}  // namespace

// settings_ is declared ahead of the parts and csv_, so it is already built when they receive the
// pane or the record; keep that order in the class.
CXyGraph::CXyGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CGraphPane(paneLayout, panePosition, kAnalysisXy, CViewGraph::kFamilyTy, hostView),
      settings_(DefaultXySettings()),
      csv_(settings_, error_, ListXyCsvChannels, "XY") {}

CXyGraph::~CXyGraph() = default;

int XyPairCount(const XYGroup& group) {
    const int count = group.numOfXYChan;  // by value: the record is packed
    // Loops index xChan up to this count, so a stored 70 must become 64 and a stored -1 must
    // become 0.
    return std::clamp(count, 0, XYGroup::kMaxChannels);
}

// Gives null when memory for the pane cannot be had, so the result needs a check before use.
CGraph2D* CreateXyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CXyGraph(paneLayout, panePosition, hostView);
}

XYGroup* CXyGraph::Group() {
    CDataManager* manager = GetGraphDataManager();
    return manager ? manager->GetXYGroup(settings_.groupIndex) : nullptr;
}

// xyAux[0] is checked against the current pair count: with three pairs, an index of 3 or -1 gives
// null rather than a stale entry of xChan.
XYGroupChan* CXyGraph::SelectedPair() {
    XYGroup* group = Group();
    if (!group) return nullptr;
    const int selected = group->xyAux[0];
    return selected >= 0 && selected < XyPairCount(*group) ? &group->xChan[selected] : nullptr;
}

int CXyGraph::LoadSettings(plat::File* file, const char* version) {
    return ReadXySettings(file, version, settings_);
}

int CXyGraph::SaveSettings(plat::File* file) {
    return WriteTySettings(file, settings_);
}

// The span covers settings_ itself, not a copy, so bytes written through it change the pane at
// once. PaneApplySettings then checks the group index they brought.
std::span<BYTE> CXyGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

void CXyGraph::SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* host = GetHostView()) host->SendMessage(message, wParam, lParam);
}

void CXyGraph::SelectGroup(int index) {
    if (index >= 0) settings_.groupIndex = index;
    CDataManager* manager = GetGraphDataManager();
    if (manager && !manager->GetXYGroup(settings_.groupIndex)) {
        const int count = manager->GetXYGroupCount();
        // With three groups an index of 7 becomes 2; with none, an index of 0 or more becomes -1
        // and Group() finds nothing.
        if (settings_.groupIndex >= count) settings_.groupIndex = count - 1;
    }
    // Runs after the index is settled, because the buffers are compared with the group that
    // settings_ names.
    live_.SyncRtXYBuffers();
    // The next monitor redraw primes the cursors of the group now shown.
    if (IsGraphMonitoring()) live_.Unprime();
}

// The lower end is held here and the upper end in SelectGroup: with three groups, a step of 1 from
// group 2 gives 3 and then 2 again, and a step of -1 from group 0 stays at 0.
void CXyGraph::StepGroup(int step) {
    settings_.groupIndex += step;
    if (settings_.groupIndex < 0) settings_.groupIndex = 0;
    SelectGroup(-1);
}

void CXyGraph::DrawPairs(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    if (!manager || (manager->GetStateFlags() & kStateConditionOpen) == 0) return;
    const XYGroup* group = Group();
    if (!group) return;
    RECT plot;
    GetPlotRect(&plot);
    const GraphAppSettings& app = GetGraphAppSettings();
    const XyPlotStyle style{app.rtXYbufFlag != 0, app.rtXYbufMarkSize};
    for (int i = 0; i < XyPairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        TyChannel x, y;
        // A pair with a channel that is not loaded or is digital is passed over; the others still
        // draw.
        if (!FindXyPair(manager, pair, x, y)) continue;
        DrawXyPair(dc, plot, SamplesOf(x), SamplesOf(y), pair, xy::timeRangeStart(settings_),
                   xy::timeRangeEnd(settings_), style);
    }
}

void CXyGraph::Draw(CDC* dc, int live) {
    side_.Prepare(dc);
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == 0;
    // On screen the plot's interior is skipped when none of it needs painting; on any other device
    // it is drawn regardless. The scales and read-outs below are drawn either way.
    if (!screen || dc->RectVisible(plot)) {
        {
            DcScope scope(dc);  // the fill changes the background colour
            // The fill stays inside the frame: a plot from 100 to 300 has columns 101 to 299
            // filled, as the right edge is exclusive. A plot one pixel wide or less has no inside.
            if (plot.right - plot.left > 1 && plot.bottom - plot.top > 1)
                dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                                  GetGraphAppSettings().graphBackColor);
        }
        if (settings_.gridOff == 0) DrawXyGrid(dc, plot);
        {
            // The clip keeps traces off the scales, and the inner block ends it before the markers
            // are drawn.
            DcScope clip(dc);
            dc->IntersectClipRect(GrownByOne(plot));
            // A live paint in line mode adds no traces here: DrawMonitor draws those segments as
            // samples arrive. Only the dot buffers keep enough to be painted again.
            if (!live) {
                DrawPairs(dc);
            } else if (GetGraphAppSettings().rtXYbufFlag != 0) {
                live_.DrawRtXYBuffers(dc);
            }
        }
        if (!live) markers_.DrawBoth(dc);
        DrawDemoMark(dc);
    }
    panel_.DrawXScales(dc);
    panel_.DrawYScales(dc);
    if (!live) rangeBar_.Draw(dc);
    panel_.DrawReadouts(dc, live, 0);
    panel_.DrawCaption(dc);
    DrawPlotFrame(dc);
    if (!screen) panel_.DrawPairTitle(dc);
    CGraph2D::Draw(dc, live);
    // The scales border the plot: a redraw of this pane alone paints over the frame's edges.
    if (screen) selectionFrame_.Refresh(dc);
}

// The side controls go whatever the flag and even without a device context; only the drawing
// depends on them.
void CXyGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc) {
        markers_.DrawBoth(dc);
        rangeBar_.Draw(dc);
    }
    side_.DestroyAll();
}

void CXyGraph::Relayout() {
    side_.ForgetPlaces();
    Invalidate(0x1, 1);
}

void CXyGraph::OnDataEvent(const DisplayNotice& notice) {
    AnswerGroupDataNotice(*this, notice, kNoticeSelectXy);
}

// The side controls see the message first, and the mouse handling gets only what they do not take.
int CXyGraph::OnMessage(const DisplayNotice& notice) {
    if (!side_.OnRelay(notice)) OnMouse(notice);
    return 0;
}

intptr_t CXyGraph::HandleNotice(const DisplayNotice& notice) {
    // Narrowing to int turns a group index sent as -1 back into a negative number, which the tests
    // below rely on.
    const int wParam = static_cast<int>(notice.wParam);
    switch (notice.code) {
        case kNoticeGroupSelected:
        case kNoticeSelectXy:
        case kNoticeSelectXy2:
            // An lParam of 0 addresses every pane that gets the notice; otherwise only a pane
            // already on that group checks it again. A pane on group 0 told of group 2 with lParam
            // 1 keeps its group but is still redrawn.
            if (notice.lParam == 0 || wParam == settings_.groupIndex) {
                SelectGroup(wParam);
                side_.Refill();
            }
            if (notice.code == kNoticeSelectXy2) {
                RedrawNow();
            } else {
                Relayout();
            }
            return 0;
        case kNoticeGroupStep:
            StepGroup(wParam);
            AfterGroupChange();
            return 0;
        case kNoticeCsvFileName:
            return PaneExport(notice, PaneExportKind{});
        case kNoticeTriggerStarted:
            RedrawNow();
            return 0;
        case kNoticeGraphClear:
            // The selected pane answers its group, so the frame clears every pane showing it.
            if (wParam < 0) {
                // In dot mode the marked cells are cleared, since a redraw alone would paint them
                // again. The redraw itself is left to a notice carrying the group's index.
                if (GetGraphAppSettings().rtXYbufFlag == 0) {
                    RedrawNow();
                } else {
                    live_.ClearRtXYBuffers();
                }
                return settings_.groupIndex;
            }
            if (wParam == settings_.groupIndex) RedrawNow();
            return 0;
        case kNoticeCursorSync:
            // A record sent without its address is ignored.
            if (xy::ignoreMarkerMoves(settings_) == 0 && notice.wParam)
                markers_.ApplyMarkerSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CGraphPane::HandleNotice(notice);
    }
}

void CXyGraph::AfterGroupChange() {
    side_.Refill();
    HostDcScope dc(GetHostView());
    if (dc.get()) {
        EraseSelectionFrame(dc.get());
        DrawSelectionFrame(dc.get());
    }
    Relayout();
}

void CXyGraph::PaneApplySettings() {
    SelectGroup(-1);
    AfterGroupChange();
}

void CXyGraph::RedoSelection(bool reselect) {
    if (IsGraphMonitoring()) return;
    // The crosshairs ride the selected pair's trajectory, so they are erased while the old
    // selection still stands.
    markers_.EraseMarkers();
    panel_.ClearReadouts();
    if (reselect)
        side_.Refill();
    else
        SelectGroup(-1);
    RedrawNow();
}

void CXyGraph::PaneDataSwitched(const DisplayNotice&) {
    RedoSelection(false);
}

void CXyGraph::PaneRefresh(const DisplayNotice&) {
    RedoSelection(false);
}

void CXyGraph::PaneChannelDeleted(const DisplayNotice&) {
    RedoSelection(true);
}

void CXyGraph::PaneViewChanged() {
    if (IsGraphMonitoring()) live_.Unprime();
    side_.ForgetPlaces();
}

void CXyGraph::PaneReplaced() {
    Relayout();
}

void CXyGraph::PanePauseOn() {
    live_.SetPaused(true);
}

void CXyGraph::PanePauseOff() {
    // The cursors stood still during the pause. Moving them to the newest samples first keeps the
    // next tick from drawing everything that arrived meanwhile.
    live_.ResyncLiveCursors();
    live_.SetPaused(false);
    Invalidate(0x1, 1);
}

// The file name goes the same way: the exports answer it (a null buffer is passed over).
intptr_t CXyGraph::PaneExport(const DisplayNotice& notice, PaneExportKind) {
    // The reply stays 0 when the export sets none.
    intptr_t reply = 0;
    csv_.HandleNotice(notice, &reply);
    return reply;
}

void CXyGraph::PaneToggleRangeBar() {
    xy::set_rangeBarHidden(settings_, xy::rangeBarHidden(settings_) == 1 ? 0 : 1);
    // A drag must not go on once its bar is hidden, as IsDragging would keep reporting it. The
    // plot's top edge moves with the bar's row, hence the whole pane is invalidated.
    rangeBar_.StopDrag();
    Invalidate(0x1, 1);
}

void CXyGraph::PaneRangeDragEnded(PaneRangeSource source, const void* record) {
    // Each source has its own ignore setting, and a source that is neither of the two named falls
    // to the last one.
    const std::int32_t ignore = source == PaneRangeSource::kTimeSeries ? xy::ignoreRange26(settings_)
                                : source == PaneRangeSource::kContour  ? xy::ignoreRange27(settings_)
                                                                       : xy::ignoreRange71(settings_);
    const auto* range = static_cast<const TimeRangeBar*>(record);
    // A range sent without its record is ignored.
    if (ignore != 0 || IsGraphMonitoring() || !range) return;
    xy::set_timeRangeStart(settings_, range->rangeStart);
    xy::set_timeRangeEnd(settings_, range->rangeEnd);
    RedrawNow();
}

// Points into settings_, so it follows later changes and is good only as long as the pane lives.
const void* CXyGraph::PaneRangeRecord() {
    return &settings_.rangeBar;
}

void CXyGraph::PaneZoomToRect(const RECT* rect) {
    // A notice without its rectangle is ignored.
    if (rect) zoom_.ZoomToRect(*rect);
    // The host is told even when no rectangle came.
    SendHostMessage(kMsgTyPaneZoomed, static_cast<WPARAM>(GetPanePosition()), 0);
}

void CXyGraph::PaneUndoZoom() {
    zoom_.UndoZoom();
    SendHostMessage(kMsgTyPaneZoomed, static_cast<WPARAM>(GetPanePosition()), 0);
}

bool CXyGraph::PaneCanUndoZoom() {
    return zoom_.CanUndoZoom();
}

void CXyGraph::PaneStepScale(UINT code) {
    zoom_.ScaleSelectedPairRange(code);
    SendHostMessage(kMsgTyPaneZoomed, static_cast<WPARAM>(GetPanePosition()), 0);
}

const char* CXyGraph::PaneKindName() {
    return "XY";
}

void CXyGraph::PaneKeyDown(int key) {
    markers_.StepByKey(key);
}
