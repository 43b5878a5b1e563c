/*
 * Turns mouse notices and arrow keys into drags and steps of the cursor sets and the range bar
 * held by the marks; the drag state lives there, not here. A press ends old drags, hit-tests,
 * begins the new ones and draws their curves; moves pass the point on, and the release takes the
 * curves off before it ends the drags. That order matters because the curves are inverted and are
 * removed by drawing them again.
 */
#include "graph/tracking/track3d_input.h"

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

int CTrack3DInput::HitTestRotationCursors(POINT p) {
    return graph_.marks_.rotation().HitTestLine(p, true);
}

int CTrack3DInput::HitTestOrderCursors(POINT p) {
    return graph_.marks_.orders().HitTestLine(p);
}

int CTrack3DInput::HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high,
                                POINT p) {
    for (const auto* list : {&low, &high})
        for (const OffscaleMark& m : *list)
            if (PointInRect(m.rect, p)) return m.cursor;
    return -1;
}

int CTrack3DInput::HitTestRangeBar(POINT p) {
    return graph_.marks_.HitTestRangeBar(p);
}

bool CTrack3DInput::IsDragging() const {
    const CTrack3DMarks& m = graph_.marks_;
    return m.rotation().dragCursor() >= 0 || m.rangeBar().IsDragging() || m.orders().dragCursor() >= 0;
}

void CTrack3DInput::EndBarDrag() {
    graph_.marks_.rangeBar().EndDrag();
}

int CTrack3DInput::SelectedMarker() const {
    return graph_.marks_.rotation().keyCursor();
}

int CTrack3DInput::SelectedTrace() const {
    return graph_.marks_.orders().keyCursor();
}

// Position 0 becomes the start and position 1 the end as they stand, without sorting, so the start
// may lie above the end.
void CTrack3DInput::CopyCursorsToRange() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.rangeSelStart = s.zCursors[0].position;
    s.rangeSelEnd = s.zCursors[1].position;
}

void CTrack3DInput::CopyRangeToCursors() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.zCursors[0].position = s.rangeSelStart;
    s.zCursors[1].position = s.rangeSelEnd;
}

void CTrack3DInput::DrawDragCurves(CDC* dc) {
    CTrack3DMarks& m = graph_.marks_;
    // With cursorAlwaysOff at 0 the curves are already in the picture, and inverting them here
    // would wipe them.
    if (!dc || graph_.GetSettings()->cursorAlwaysOff == 0) return;
    // A bar drag leaves dragCursor() at -1, which selects cursor 1, as StepShown in the marks
    // does.
    if (m.rotation().dragCursor() >= 0 || m.rangeBar().IsDragging())
        m.DrawCursorStep(dc, m.rotation().dragCursor() == 0 ? 0 : 1);
    if (m.orders().dragCursor() >= 0) m.DrawCursorOrderTrack(dc, m.orders().dragCursor());
}

void CTrack3DInput::Press(POINT p) {
    if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
    CTrack3DMarks& m = graph_.marks_;
    CCursorSet& rotation = m.rotation();
    rotation.EndDrag();
    m.rangeBar().EndDrag();
    // The rotation cursors and the bar are taken only while the view shows single steps.
    if (graph_.TimeSync()) {
        // A line wins over a flag and a flag over the bar, so a rotation cursor and the bar are
        // not dragged together.
        int cursor = HitTestRotationCursors(p);
        if (cursor < 0) cursor = rotation.HitTestTab(p);
        rotation.BeginDrag(cursor);
        if (cursor < 0) m.rangeBar().BeginDrag(HitTestRangeBar(p));
    }
    CCursorSet& orders = m.orders();
    // Tested independently of the rotation hit: a press where both kinds cross drags both.
    orders.BeginDrag(orders.HitTestCursor(p));
    HostDcScope host(graph_.GetHostView());
    DrawDragCurves(host.get());
}

void CTrack3DInput::Release() {
    CTrack3DMarks& m = graph_.marks_;
    {
        // Must come before the EndDrag calls, since DrawDragCurves reads the drag state to know
        // which curves to invert back.
        HostDcScope host(graph_.GetHostView());
        DrawDragCurves(host.get());
    }
    m.rotation().EndDrag();
    m.rangeBar().EndDrag();
    m.orders().EndDrag();
}

void CTrack3DInput::MoveRangeBar(int pixel) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    CTrack3DMarks& m = graph_.marks_;
    // The bar works on this copy; the marks then move both rotation cursors to its ends.
    BarRange range{s.rangeSelStart, s.rangeSelEnd};
    if (m.rangeBar().DragTo(pixel, &range)) m.MoveRotationsWithBar(m.rangeBar().dragPart(), range);
}

int CTrack3DInput::OnMouse(const DisplayNotice& notice) {
    const POINT p = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
            Press(p);
            return 0;
        case kNoticeLeftUp:
            Release();
            return 0;
        case kMouseMove:
            break;
        default:
            return 0;
    }
    CTrack3DMarks& m = graph_.marks_;
    m.rotation().DragTo(p);
    if (m.rangeBar().IsDragging()) MoveRangeBar(graph_.Geometry().Normal() ? p.y : p.x);
    m.orders().DragTo(p);
    return 0;
}

void CTrack3DInput::OnArrowKey(int key) {
    CTrack3DMarks& m = graph_.marks_;
    // The order cursors get the key only when the rotation set did not use it.
    if (!m.rotation().StepByKey(key)) m.orders().StepByKey(key);
}
