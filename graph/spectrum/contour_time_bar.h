// CContourTimeBar: the colour-contour pane's time-range bar above the plot as the kit's range
// bar: the range between the two time markers, drawn plainly, hit-tested, and dragged by an end
// or as a whole, which moves the markers with it onto their frames. Owned by the pane.
// User-interface thread.
#pragma once

#include "graph/core/range_bar.h"
#include "platform/win_types.h"

class CDC;
class CFftContourGraph;

class CContourTimeBar : private CRangeBarHost {
public:
    explicit CContourTimeBar(CFftContourGraph& pane) : pane_(pane) {}

    // Nothing while the bar is off.
    void Draw(CDC* dc);
    // 0 near the range start, 1 near its end (the start wins), 2 between them; -1 off the bar
    // or while it is off.
    int HitTest(POINT point);
    int dragPart() const { return bar_.dragPart(); }
    void BeginDrag(int part) { bar_.BeginDrag(part); }
    void EndDrag() { bar_.EndDrag(); }
    // The dragged part moved to the point with the markers, redrawn on the host window and
    // announced.
    void DragTo(POINT point);
    // The range taken from the markers, and the markers from the range.
    void FollowMarkers();
    void MoveMarkers();

private:
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    int RangeBarHitColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    // The column of t on [left, right] of the time axis: an end for a time beyond it.
    int ColumnIn(double t, int left, int right);

    CFftContourGraph& pane_;
    CRangeBar bar_{*this};
};
