// CXyRangeBar: the X-Y pane's range bar over the whole measured time, which sets the time range
// the pairs are drawn over; the kit's range bar draws it, hit-tests it and drags it. Owned by
// its pane. User-interface thread.
#pragma once

#include "graph/core/range_bar.h"
#include "platform/win_types.h"

class CDC;
class CXyGraph;

class CXyRangeBar : private CRangeBarHost {
public:
    explicit CXyRangeBar(CXyGraph& pane) : pane_(pane) {}

    // Nothing while the bar is hidden.
    void Draw(CDC* dc);
    // 0 start, 1 end, 2 band or -1.
    int HitTest(POINT point);
    int DraggedPart() const { return bar_.dragPart(); }
    bool IsDragging() const { return bar_.IsDragging(); }
    // The part under a press is dragged from here on (none away from the bar).
    void BeginDrag(POINT point) { bar_.BeginDrag(HitTest(point)); }
    // The release: the pane redrawn at the new range when a part was dragged.
    void EndDrag();
    void StopDrag() { bar_.EndDrag(); }
    // The dragged part to a time; the bar and the read-outs redrawn at once.
    void DragTo(double t);

private:
    // The bar spans the plot over the whole measured time.
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    int RangeBarHitColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    BarRange Range();

    CXyGraph& pane_;
    CRangeBar bar_{*this};
};
