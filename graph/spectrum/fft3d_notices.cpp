// The FFT-3D view's answers to the shared notices: settings, data events, scales and zoom,
// the bar and the kept cursors, playback, exports, averaging, names and keys.
#include "graph/spectrum/fft3d_notices.h"

#include <algorithm>
#include <cstring>

#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"

// Answers the shared notices by passing each to the graph or to the part that does the work, and
// keeps no state of its own beyond the graph reference. Where a scale changes, the axes go first,
// then the side controls are matched to them, then the view is redrawn at once. Data events and
// time positions are dropped while monitoring runs.
void CFft3DNotices::PaneApplySettings() {
    g_.SettingsChanged();
    g_.RedrawNow();
}

void CFft3DNotices::RedrawAfterDataEvent(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    g_.OnDataEvent(notice);
    g_.RedrawNow();
}

void CFft3DNotices::PaneRefresh(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

void CFft3DNotices::PaneChannelDeleted(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

void CFft3DNotices::PaneDataSwitched(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

// Only the controls' placement is given up; nothing is computed or drawn here.
void CFft3DNotices::PaneViewChanged() {
    g_.controls_.Unplace();
}

void CFft3DNotices::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    g_.SetTimePosition(ms);
    // The marks are built after the position is set and before the redraw, so that the draw finds
    // them up to date.
    g_.cursors_.BuildMarks();
    g_.RedrawNow();
}

void CFft3DNotices::PaneZoomToRect(const RECT* rect) {
    // Without a rectangle the scales stay as they are, but the controls are still matched and the
    // view redrawn.
    if (rect) g_.axes_.ZoomToRect(*rect);
    g_.controls_.Sync();
    g_.RedrawNow();
}

void CFft3DNotices::PaneUndoZoom() {
    g_.axes_.UndoZoom();
    // Undoing also refills the frequency and amplitude step lists, before Sync; the time step list
    // is left alone.
    g_.controls_.FillStepCombo(kFft3DFreqStep);
    g_.controls_.FillStepCombo(kFft3DAmpStep);
    g_.controls_.Sync();
    g_.RedrawNow();
}

bool CFft3DNotices::PaneCanUndoZoom() {
    return g_.axes_.CanUndoZoom();
}

void CFft3DNotices::PaneStepScale(UINT code) {
    g_.axes_.StepScale(code);
    g_.controls_.Sync();
    g_.RedrawNow();
}

// Takes the same path as the other scale steps; the code alone tells the axes which step is meant.
void CFft3DNotices::PaneStepZScale(UINT code) {
    PaneStepScale(code);
}

void CFft3DNotices::PaneZoomAt(UINT code, POINT point) {
    const RECT t = g_.GetLayout().time;
    // Puts the edges in ascending order, since a page rectangle can have top above bottom in
    // value. The + 1 takes in the panel's far edge: a panel from 10 to 98 is tested as 10 to 99. A
    // point outside changes nothing, not even the controls.
    const RECT inside{std::min(t.left, t.right), std::min(t.top, t.bottom), std::max(t.left, t.right) + 1,
                      std::max(t.top, t.bottom) + 1};
    if (!PointInRect(inside, point)) return;
    g_.axes_.time().ZoomAround(code, point);
    g_.controls_.Sync();
    g_.RedrawNow();
}

void CFft3DNotices::PaneAutoscale() {
    g_.axes_.AutoScale();
    g_.controls_.Sync();
    g_.RedrawNow();
}

void CFft3DNotices::PaneToggleRangeBar() {
    g_.cursors_.ToggleRangeBar();
}

void CFft3DNotices::PaneToggleCursorAlways() {
    g_.cursors_.ToggleCursorAlways();
}

void CFft3DNotices::PaneReplay(const DisplayNotice& notice) {
    g_.cursors_.Replay(notice);
}

intptr_t CFft3DNotices::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    return g_.files_.Export(notice, kind);
}

const void* CFft3DNotices::PaneRangeRecord() {
    // Points into the live settings, starting at this field, so the address holds only as long as
    // the graph does.
    return &g_.settings_.timeBarOff;
}

const void* CFft3DNotices::PaneAveragingSettings(const DisplayNotice& notice) {
    SpectrumGraphSettings& s = g_.settings_;
    // Asking for the settings also writes them: both blocks take the analysis overlap first, so
    // whichever is returned agrees with it.
    s.liveAveraging.overlap = s.analysis.overlap;
    s.rangeAveraging.overlap = s.analysis.overlap;
    // The live block is given only for wParam 0 with range averaging off; any other wParam gets
    // the range block even when it is off.
    if (notice.wParam == 0 && s.rangeAveraging.off != 0) return &s.liveAveraging;
    return &s.rangeAveraging;
}

void CFft3DNotices::PaneApplyAveraging(const DisplayNotice& notice) {
    g_.averaging_.Apply(notice);
}

void CFft3DNotices::PaneEndAveraging() {
    g_.averaging_.End();
}

intptr_t CFft3DNotices::PaneAveragingBatch(const DisplayNotice& notice) {
    SpectrumGraphSettings& s = g_.settings_;
    // A zero wParam keeps the current range settings; otherwise it must address a whole settings
    // block, as the full size is copied.
    if (notice.wParam)
        std::memcpy(&s.rangeAveraging, reinterpret_cast<const void*>(notice.wParam), sizeof s.rangeAveraging);
    g_.averaging_.SetPerFrame(notice.lParam != 0);
    // Cleared before the file is written, so an error from an earlier action is not returned as
    // this one's result.
    g_.ClearError();
    g_.files_.WriteAnalysisFile();
    return reinterpret_cast<intptr_t>(g_.GetError());
}

void CFft3DNotices::PaneCsvFileName(char* name, int exportKind) {
    g_.files_.BuildCsvFileName(name, exportKind);
}

const char* CFft3DNotices::PaneKindName() {
    return "FFT-3D";
}

void CFft3DNotices::PaneKeyDown(int key) {
    // The time cursor gets the key first; a pick-up steps only if the time cursor did not take it.
    g_.cursors_.OnArrowKey(key);
}
