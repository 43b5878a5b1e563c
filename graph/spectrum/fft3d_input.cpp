// The FFT-3D view's mouse and keys: a press picks the time cursor, the range-bar part and the
// pick-up under the pointer, a move drags them (cursors land on frames, pick-ups on lines), the
// release ends the drag; the arrow keys step the last pressed cursor by a shown frame and the
// last pressed pick-up by a line. Each move takes the inverted figures off, changes the
// positions, repaints what shows them and puts the figures back.
#include <algorithm>

#include "graph/core/dc_scope.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_trace.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

void CFft3DGraph::RepaintTimePanel(CDC* dc) {
    const Layout l = GetLayout();
    DrawPanelFrame(dc, l.time);
    if (settings_.gridOff == 0) DrawTimePanelGrid(dc, l);
    if (settings_.freqAxis.lead[0] == 0)
        DrawLevelHistories(dc, l);
    else
        DrawTyGroupTraces(dc, l);
}

void CFft3DGraph::RedrawReadoutPanel(CDC* dc) {
    const Layout l = GetLayout();
    EraseInfoLines(dc);
    DrawReadouts(dc);
    DrawInfoPanel(dc, l);
    DrawTitle(dc, l);
}

void CFft3DGraph::RedrawSpectrumPanel(CDC* dc) {
    const Layout l = GetLayout();
    DrawPanelFrame(dc, l.spectrum);
    if (settings_.gridOff == 0) DrawSpectrumPanelGrid(dc, l);
    if (!IsGraphMonitoring()) DrawSpectrumPanelTrace(dc, l);
}

namespace {

// The figures off, the change, the panels that show it repainted, the figures on again.
template <typename Change>
void MoveFigures(CFft3DGraph& g, CDC* dc, bool spectrumPanel, bool timePanel, Change change,
                 void (CFft3DGraph::*repaintTime)(CDC*)) {
    if (dc) g.DrawOverlays(dc);
    change();
    g.BuildMarks();
    if (!dc) return;
    if (spectrumPanel) g.RedrawSpectrumPanel(dc);
    if (timePanel) (g.*repaintTime)(dc);
    g.DrawOverlays(dc);
    g.DrawTimeBar(dc);
    g.RedrawReadoutPanel(dc);
}

}  // namespace

void CFft3DGraph::MoveTimeCursor(int marker, double t) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    DrawDragFrames(dc);
    MoveFigures(
        *this, dc, marker == 0, false,
        [&] {
            Marker(marker).position = t;
            CopyMarkersToTimeBar();
        },
        &CFft3DGraph::RepaintTimePanel);
    DrawDragFrames(dc);
}

void CFft3DGraph::MoveTimeBar(int y) {
    BarRange range{settings_.rangeStart, settings_.rangeEnd};
    if (!rangeBar_.DragTo(y, &range)) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    DrawDragFrames(dc);
    MoveFigures(
        *this, dc, true, false,
        [&] {
            settings_.rangeStart = range.start;
            settings_.rangeEnd = range.end;
            CopyTimeBarToMarkers();
        },
        &CFft3DGraph::RepaintTimePanel);
    DrawDragFrames(dc);
}

void CFft3DGraph::MovePickup(int k, int line) {
    if (line < 0 || k < 0 || k >= 8) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    DrawDragFrames(dc);
    // The time panel draws the pick-ups' level histories.
    MoveFigures(
        *this, dc, false, settings_.freqAxis.lead[0] == 0,
        [&] { settings_.pickup[k].position = line * list_.LineSpacing(); }, &CFft3DGraph::RepaintTimePanel);
    DrawDragFrames(dc);
}

void CFft3DGraph::OnMouse(const DisplayNotice& notice) {
    const POINT p = NoticePoint(notice);
    switch (notice.code) {
        // The view sends its own press and release codes after the raw messages it forwards:
        // only those are taken, so a press counts once.
        case kNoticeLeftDown: {
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return;
            dragFrames_ = 0;
            if (perFrameMode_ == 1) {
                dragMarker_ = HitTestTimeCursor(p);
                if (dragMarker_ < 0) dragMarker_ = HitTestTimeCursorMarks(p);
                if (dragMarker_ < 0) rangeBar_.BeginDrag(HitTestTimeBar(p));
                keyMarker_ = dragMarker_;
                if (dragMarker_ >= 0) dragFrames_ = dragMarker_ == 0 ? 1 : 2;
                if (rangeBar_.IsDragging())
                    dragFrames_ = rangeBar_.dragPart() == CRangeBar::kStart ? 1
                                  : rangeBar_.dragPart() == CRangeBar::kEnd ? 2
                                                                            : 3;
            }
            dragPickup_ = HitTestPickupCursor(p);
            if (dragPickup_ < 0) dragPickup_ = HitTestPickupMarks(p);
            keyPickup_ = dragPickup_;
            if (dragPickup_ >= 0) dragFrames_ |= 4;
            if (settings_.cursorAlwaysOff != 1) dragFrames_ = 0;
            HostDcScope host(GetHostView());
            DrawDragFrames(host.get());
            return;
        }
        case kNoticeLeftUp: {
            HostDcScope host(GetHostView());
            DrawDragFrames(host.get());
            dragFrames_ = 0;
            dragMarker_ = -1;
            dragPickup_ = -1;
            rangeBar_.EndDrag();
            return;
        }
        case kMouseMove:
            break;
        default:
            return;
    }
    if (dragMarker_ >= 0) {
        const int k = FindFrameIndex(PixelToTime(p.y));
        if (k >= 0) MoveTimeCursor(dragMarker_, list_.DisplayFrames()[k].time);
    } else if (rangeBar_.IsDragging()) {
        MoveTimeBar(p.y);
    }
    if (dragPickup_ >= 0) MovePickup(dragPickup_, FindLineIndex(PixelToFrequency(p.x), 0));
}

void CFft3DGraph::OnArrowKey(int key) {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if ((key == VK_UP || key == VK_DOWN) && perFrameMode_ == 1 && keyMarker_ >= 0 && !frames.empty()) {
        const int current = FindFrameIndex(Marker(keyMarker_).position);
        // With the fast display the cursors stay on the frames it draws.
        const int step = settings_.fast3dOff == 0 && settings_.thinRatio > 1 ? settings_.thinRatio : 1;
        const int last = static_cast<int>(frames.size()) - 1;
        int next = current;
        if (key == VK_UP && current + step <= last) next = current + step;
        if (key == VK_DOWN) next = std::max(current - step, 0);
        MoveTimeCursor(keyMarker_, frames[next].time);
        return;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && keyPickup_ >= 0 && keyPickup_ < 8) {
        const int frame = FindFrameIndex(settings_.frameMarker.position);
        const int line = FindLineIndex(settings_.pickup[keyPickup_].position, std::max(frame, 0));
        if (line < 0) return;
        const int count =
            perFrameMode_ == 1 ? frames[std::max(frame, 0)].count : static_cast<int>(rangeAverage_.size());
        MovePickup(keyPickup_, std::clamp(line + (key == VK_RIGHT ? 1 : -1), 0, count - 1));
    }
}
