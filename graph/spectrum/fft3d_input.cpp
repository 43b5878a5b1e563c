// The FFT-3D view's mouse and keys: a press picks the time cursor, the range-bar part and the
// pick-up under the pointer, a move drags them (cursors land on frames, pick-ups on lines), the
// release ends the drag; the arrow keys step the last pressed cursor by a shown frame and the
// last pressed pick-up by a line. The cursor sets make the moves; a move takes the inverted
// figures off, changes the positions, repaints what shows them and puts the figures back.
#include <vector>

#include "graph/core/dc_scope.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_cursors.h"
#include "graph/spectrum/fft3d_graph.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

void CFft3DCursors::Press(POINT p) {
    if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
    dragFrames_ = 0;
    if (g_.averaging_.perFrameMode() == 1) {
        int marker = HitTestTimeCursor(p);
        if (marker < 0) marker = HitTestTimeCursorMarks(p);
        timeMarks_.BeginDrag(marker);
        if (marker < 0) rangeBar_.BeginDrag(HitTestTimeBar(p));
        if (marker >= 0) dragFrames_ = marker == 0 ? 1 : 2;
        if (rangeBar_.IsDragging())
            dragFrames_ = rangeBar_.dragPart() == CRangeBar::kStart ? 1
                          : rangeBar_.dragPart() == CRangeBar::kEnd ? 2
                                                                    : 3;
    }
    int pickup = HitTestPickupCursor(p);
    if (pickup < 0) pickup = HitTestPickupMarks(p);
    pickupMarks_.BeginDrag(pickup);
    if (pickup >= 0) dragFrames_ |= 4;
    if (g_.settings_.cursorAlwaysOff != 1) dragFrames_ = 0;
    HostDcScope host(g_.GetHostView());
    DrawDragFrames(host.get());
}

void CFft3DCursors::Release() {
    HostDcScope host(g_.GetHostView());
    DrawDragFrames(host.get());
    dragFrames_ = 0;
    timeMarks_.EndDrag();
    pickupMarks_.EndDrag();
    rangeBar_.EndDrag();
}

void CFft3DCursors::MoveTimeBar(int y) {
    const SpectrumGraphSettings& s = g_.settings_;
    BarRange range{s.rangeStart, s.rangeEnd};
    if (!rangeBar_.DragTo(y, &range)) return;
    // Both time cursors follow the bar; their set makes the move.
    const std::vector<int> both{0, 1};
    HostDcScope host(g_.GetHostView());
    timeMarks_.MoveOnDc(host.get(), both, {range.start, range.end}, false);
    if (CDC* dc = host.get()) timeHost_.ShowCursorReadouts(dc, both);
}

void CFft3DCursors::OnMouse(const DisplayNotice& notice) {
    const POINT p = NoticePoint(notice);
    switch (notice.code) {
        // The view sends its own press and release codes after the raw messages it forwards:
        // only those are taken, so a press counts once.
        case kNoticeLeftDown:
            Press(p);
            return;
        case kNoticeLeftUp:
            Release();
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    if (dragMarker() >= 0)
        timeMarks_.DragTo(p);
    else if (rangeBar_.IsDragging())
        MoveTimeBar(p.y);
    if (dragPickup() >= 0) pickupMarks_.DragTo(p);
}

void CFft3DCursors::OnArrowKey(int key) {
    if (!timeMarks_.StepByKey(key)) pickupMarks_.StepByKey(key);
}
