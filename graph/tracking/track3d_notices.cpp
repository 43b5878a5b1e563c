/*
 * Turns the display notices sent to a tracking 3-D view into calls on the graph's parts. Answer
 * handles a few codes itself and passes the rest to AnswerPaneNotice, which reaches the Pane hooks
 * below. Hooks that move cursors or axes follow one order: RedrawMarkers, the change, then
 * RedrawNow, because inverted marks can only be taken off at the place where they were drawn.
 * Several hooks leave early while IsGraphMonitoring() holds. Between notices only the range answer
 * and the two playback times are kept here.
 */
#include "graph/tracking/track3d_notices.h"

#include <cstring>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/data_manager.h"
#include "platform/gui/wnd.h"

intptr_t CTrack3DNotices::Answer(const DisplayNotice& notice) {
    TrackGraphSettings& s = *graph_.GetSettings();
    switch (notice.code) {
        case kNoticeTrackRangeSet:
            if (!notice.wParam) return 0;
            // wParam is the address of the range record. The rotation step list depends on
            // rotationUnit, so it is refilled before Select looks for the current step in it.
            TakeTrackRangeRecord(s, notice.wParam);
            graph_.panel_.FillRotationSteps();
            graph_.panel_.Select();
            // With a nonzero lParam, or while monitoring, the new range is stored but the analysis
            // is not restarted.
            if (!IsGraphMonitoring() && notice.lParam == 0) {
                graph_.analysisDone_ = 0;
                graph_.Refresh();
            }
            return 0;
        case kNoticeFast3D:
            // The flag stores "off": 1 becomes 0, and anything else becomes 1.
            s.fast3dOff = s.fast3dOff == 1 ? 0 : 1;
            graph_.Refresh();
            return 0;
        case kNoticeLongPaperPrint:
        case kNoticeBatchLongPaperPrint:
            return AnswerLongPaper(notice);
        default:
            return AnswerPaneNotice(notice);
    }
}

void CTrack3DNotices::PaneApplySettings() {
    graph_.ApplySettings();
}

void CTrack3DNotices::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    // The marks go off while the old time position still holds; the flags are laid out again only
    // after SetTimePosition has moved it.
    graph_.RedrawMarkers();
    graph_.SetTimePosition(ms);
    graph_.marks_.LayoutRotationFlags();
    graph_.RedrawNow();
}

void CTrack3DNotices::PaneDataSwitched(const DisplayNotice&) {
    if (IsGraphMonitoring()) return;
    graph_.analysisDone_ = 0;
    graph_.Refresh();
}

void CTrack3DNotices::PaneViewChanged() {
    // Empties the remembered plot rectangle, so the next PlaceIfMoved moves the controls even to
    // an unchanged plot.
    graph_.panel_.Forget();
}

void CTrack3DNotices::PaneChannelDeleted(const DisplayNotice&) {
    if (IsGraphMonitoring() || graph_.ChannelsPresent()) return;
    graph_.analysisDone_ = 0;
    graph_.Refresh();
}

// Starts from the whole data length and replaces each end separately when its rotation has a step;
// a negative index keeps that end's default. The caller gets a pointer to the member rangeInfo_,
// which the next call overwrites.
const void* CTrack3DNotices::PaneRangeRecord() {
    const TrackGraphSettings& s = *graph_.GetSettings();
    TrackTimeRangeAnswer& answer = rangeInfo_;
    answer = TrackTimeRangeAnswer{};
    CDataManager* data = GetGraphDataManager();
    answer.endMs = data ? data->GetDataLength() : 0.0;
    const int a = graph_.FindStepByRotation(s.rangeSelStart), b = graph_.FindStepByRotation(s.rangeSelEnd);
    if (a >= 0) answer.startMs = graph_.steps_.steps[a].timeMs;
    if (b >= 0) answer.endMs = graph_.steps_.steps[b].timeMs;
    return &rangeInfo_;
}

void CTrack3DNotices::PaneRefresh(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    // The sender chooses the new analysis state through wParam, where the other hooks always clear
    // it.
    graph_.analysisDone_ = static_cast<int>(notice.wParam);
    graph_.Refresh();
}

const char* CTrack3DNotices::PaneKindName() {
    return graph_.KindText();
}

void CTrack3DNotices::PaneKeyDown(int key) {
    graph_.input_.OnArrowKey(key);
}

void CTrack3DNotices::PaneToggleRangeBar() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.zRangeBarOff = s.zRangeBarOff == 1 ? 0 : 1;
    // Ends any drag of the bar, so that none outlives a bar being switched off. Without a host DC
    // only the setting changes.
    graph_.input_.EndBarDrag();
    HostDcScope host(graph_.GetHostView());
    if (host.get()) graph_.marks_.DrawRangeBar(host.get());
}

bool CTrack3DNotices::PaneCanUndoZoom() {
    return graph_.scales_.CanUndoZoom();
}

void CTrack3DNotices::PaneToggleCursorAlways() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.cursorAlwaysOff = s.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(graph_.GetHostView());
    // The curves are inverted, so this one call either puts them on or takes them off, without a
    // full redraw.
    if (CDC* dc = host.get()) graph_.marks_.DrawCursorCurves(dc);
}

void CTrack3DNotices::PaneZoomAt(UINT code, POINT point) {
    // Leaves before anything is erased, so that each RedrawMarkers stays paired with a RedrawNow.
    if (!PointInRect(Track3DNormalized(graph_.Geometry().RotationStrip()), point)) return;
    graph_.RedrawMarkers();
    graph_.EraseReadoutAreas();
    graph_.scales_.ZoomRotationAtPoint(code, point);
    graph_.panel_.Select();
    graph_.RedrawNow();
}

// The marks must go off before the change, since their positions come from the old axes; the flags
// are laid out after it, from the new ones. The change runs once, before this returns, so callers'
// lambdas may capture locals by reference.
template <class Change>
void CTrack3DNotices::ChangeScale(Change change) {
    graph_.RedrawMarkers();
    graph_.EraseReadoutAreas();
    change();
    graph_.panel_.Select();
    graph_.marks_.LayoutRotationFlags();
    graph_.marks_.LayoutOrderFlags();
    graph_.RedrawNow();
}

void CTrack3DNotices::PaneZoomToRect(const RECT* rect) {
    ChangeScale([&] {
        // A null rectangle leaves the scales alone, but the erase and redraw still run as a pair.
        if (rect) graph_.scales_.ZoomToRect(*rect);
    });
}

void CTrack3DNotices::PaneUndoZoom() {
    ChangeScale([&] {
        graph_.scales_.UndoZoom();
        // These lists depend on whether their axes are linear or logarithmic, so they are refilled
        // inside the change, before ChangeScale's Select searches them.
        graph_.panel_.FillOrderSteps();
        graph_.panel_.FillAmplitudeSteps();
    });
}

void CTrack3DNotices::PaneAutoscale() {
    ChangeScale([&] { graph_.scales_.AutoScale(); });
}

void CTrack3DNotices::PaneStepScale(UINT code) {
    ChangeScale([&] { graph_.scales_.StepAxis(code); });
}

void CTrack3DNotices::PaneStepZScale(UINT code) {
    PaneStepScale(code);
}

void CTrack3DNotices::PaneApplyAveraging(const DisplayNotice& notice) {
    TrackGraphSettings& s = *graph_.GetSettings();
    if (!notice.wParam) return;
    // Copies raw bytes, so wParam must point to a record of the same layout and at least this
    // size. The copied off flag is then overwritten, here and in the display options.
    std::memcpy(&s.averaging, reinterpret_cast<const void*>(notice.wParam), sizeof s.averaging);
    s.averaging.averagingOff = 0;
    graph_.GetDisplayOptions()->averagingOff = 0;
    graph_.RedrawMarkers();
    // SetRangeFromSteps runs only for source 0 with a positive count. Its result is kept because
    // the cursors may follow the range only after the recalculation.
    const bool moved = s.averaging.source == 0 && s.averaging.count > 0 &&
                       graph_.average_.SetRangeFromSteps(s.rangeSelStart);
    graph_.Recalculate();
    graph_.average_.Update();
    graph_.EraseReadoutAreas();
    if (moved) graph_.input_.CopyRangeToCursors();
    graph_.RedrawNow();
}

void CTrack3DNotices::PaneEndAveraging() {
    TrackGraphSettings& s = *graph_.GetSettings();
    // The flag lives in both the settings and the display options and is set in both; the other
    // averaging values stay as they were.
    s.averaging.averagingOff = 1;
    graph_.GetDisplayOptions()->averagingOff = 1;
    graph_.RedrawMarkers();
    graph_.Recalculate();
    graph_.average_.Update();
    graph_.EraseReadoutAreas();
    graph_.RedrawNow();
}

const void* CTrack3DNotices::PaneAveragingSettings(const DisplayNotice&) {
    return &graph_.GetSettings()->averaging;
}

// Sound playback: the time cursor drawn, moved and taken off (inverted).
void CTrack3DNotices::PaneReplay(const DisplayNotice& notice) {
    HostDcScope host(graph_.GetHostView());
    CDC* dc = host.get();
    CTrack3DMarks& marks = graph_.marks_;
    switch (notice.code) {
        case kNoticeReplayStart:
            // The start notice carries the start time; later ones carry the time elapsed since
            // then. With a start of 2000, a notice of 150 takes the line off at 2000 and draws it
            // at 2150.
            playbackStart_ = playbackLast_ = static_cast<double>(notice.wParam);
            if (dc) marks.DrawPlayback(dc, playbackLast_);
            return;
        case kNoticeReplayEnd:
            // A second draw at the last position removes the inverted line, so playbackLast_ must
            // still hold the place of the previous draw.
            if (dc) marks.DrawPlayback(dc, playbackLast_);
            return;
        default:
            if (dc) marks.DrawPlayback(dc, playbackLast_);
            playbackLast_ = playbackStart_ + static_cast<double>(notice.wParam);
            if (dc) marks.DrawPlayback(dc, playbackLast_);
            return;
    }
}

void CTrack3DNotices::PaneCsvFileName(char* name, int exportKind) {
    graph_.files_.GetCsvFileName(name, exportKind);
}

intptr_t CTrack3DNotices::PaneAveragingBatch(const DisplayNotice& notice) {
    TrackGraphSettings& s = *graph_.GetSettings();
    if (!notice.wParam) return 0;
    std::memcpy(&s.averaging, reinterpret_cast<const void*>(notice.wParam), sizeof s.averaging);
    // Here lParam sets the display options' flag, while the settings keep the flag that came with
    // the record.
    graph_.GetDisplayOptions()->averagingOff = notice.lParam != 0 ? 1 : 0;
    // Cleared first, so that the returned error pointer tells of this write and not of an earlier
    // one.
    graph_.ClearError();
    graph_.files_.WriteBatchResult();
    return reinterpret_cast<intptr_t>(graph_.GetError());
}

intptr_t CTrack3DNotices::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    TrackGraphSettings& s = *graph_.GetSettings();
    if (kind.batch) {
        // A batch export recalculates before writing; otherwise the results already held are
        // written.
        graph_.Recalculate();
        graph_.average_.Update();
    }
    graph_.ClearError();
    const double from = kind.range ? s.rangeSelStart : 0.0, to = kind.range ? s.rangeSelEnd : 0.0;
    const char* path = notice.wParam ? reinterpret_cast<const char*>(notice.wParam) : "";
    if (kind.statistics)
        graph_.files_.WritePickupCsv(path, from, to);
    else
        graph_.files_.WriteMatrixCsv(path, from, to);
    return reinterpret_cast<intptr_t>(graph_.GetError());
}
