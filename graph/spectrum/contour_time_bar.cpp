/*
 * Keeps the stored time range and the pane's two time markers in step, and gives the kit's range
 * bar the rectangle, columns and times it works with. A drag runs from BeginDrag through DragTo on
 * each move to EndDrag. DragTo changes the range, pushes it into the markers, draws the result on
 * the host window and then announces the moved part.
 */
#include "graph/spectrum/contour_time_bar.h"

#include "graph/core/dc_scope.h"
#include "graph/spectrum/contour_graph.h"

void CContourTimeBar::Draw(CDC* dc) {
    const SpectrumGraphSettings& s = pane_.settings();
    if (dc && s.timeBarOff != 1) bar_.Draw(dc, BarRange{s.rangeStart, s.rangeEnd});
}

int CContourTimeBar::HitTest(POINT point) {
    const SpectrumGraphSettings& s = pane_.settings();
    if (s.timeBarOff == 1) return -1;
    return bar_.HitTest(point, BarRange{s.rangeStart, s.rangeEnd});
}

void CContourTimeBar::FollowMarkers() {
    SpectrumGraphSettings& s = pane_.settings();
    s.rangeStart = s.frameMarker.position;
    s.rangeEnd = s.rangeMarker.position;
}

void CContourTimeBar::MoveMarkers() {
    SpectrumGraphSettings& s = pane_.settings();
    s.frameMarker.position = s.rangeStart;
    s.rangeMarker.position = s.rangeEnd;
}

void CContourTimeBar::DragTo(POINT point) {
    const int part = bar_.dragPart();
    CContourMarkers& markers = pane_.markers();
    {
        HostDcScope host(pane_.GetHostView());
        CDC* dc = host.get();
        auto figures = [&] {
            if (!dc) return;
            for (int m = 0; m < 2; ++m) {
                // Part 0 skips marker 1 and part 1 skips marker 0; part 2 equals neither 1 - m, so
                // both markers are drawn.
                if (part == 1 - m) continue;
                markers.cursors().DrawHandle(dc, m);
                markers.cursors().DrawLineOnly(dc, m);
            }
        };
        // This pass has to come before the range changes, while the markers still hold their old
        // positions; the same figures are drawn again after MoveMarkers.
        figures();
        DrawContourTabs(dc, markers.cursors());
        Draw(dc);
        SpectrumGraphSettings& s = pane_.settings();
        const BarRange moved = CRangeBar::Moved(part, pane_.PixelToTime(point.x), {s.rangeStart, s.rangeEnd});
        // Each moved end snaps to its frame; an end without one stays.
        double snapped = 0.0;
        // Part 0 changes the start, part 1 the end, part 2 both. The ends snap separately, so a
        // whole-bar drag changes the length when one of them finds no frame.
        if (part != 1 && markers.SnapToFrame(moved.start, &snapped)) s.rangeStart = snapped;
        if (part != 0 && markers.SnapToFrame(moved.end, &snapped)) s.rangeEnd = snapped;
        MoveMarkers();
        figures();
        // The moved markers shown again: labels, bar, read-outs.
        markers.cursors().BuildOffscaleTabs();
        DrawContourTabs(dc, markers.cursors());
        FollowMarkers();
        Draw(dc);
        if (dc) pane_.cells().DrawReadouts(dc, 0);
    }
    // Left until after the block, so the host's DC scope has ended before the move is announced.
    markers.Announce(part);
}

int CContourTimeBar::ColumnIn(double t, int left, int right) {
    // The edges passed in serve just for times beyond the axis; a time on it gets its plot column,
    // whatever left and right are.
    const int where = pane_.axes().time().Compare(t);
    if (where < 0) return left;
    if (where > 0) return right;
    return pane_.TimeToPixel(t);
}

RECT CContourTimeBar::RangeBarRect() {
    return pane_.layout().rangeBar;
}

int CContourTimeBar::RangeBarColumn(double t) {
    const RECT& bar = pane_.layout().rangeBar;
    return ColumnIn(t, bar.left, bar.right);
}

int CContourTimeBar::RangeBarHitColumn(double t) {
    // Hit-testing holds off-axis ends to the plot's edges, whereas drawing holds them to the bar's
    // own.
    RECT plot;
    pane_.GetPlotRect(&plot);
    return ColumnIn(t, plot.left, plot.right);
}

bool CContourTimeBar::RangeBarTime(int x, double* t) {
    return pane_.axes().time().TimeAt(x, t);
}

int CContourTimeBar::RangeBarHandleHalfWidth() {
    SIZE cell{};
    return pane_.GetCharSize(&cell)->cx;
}
