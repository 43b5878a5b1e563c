/*
 * Draws the range bar, finds the part of it under a point and works out the range a drag leads to.
 * Positions are asked of the host on every call, so the only state kept here is the part being
 * dragged. DragTo turns a column into a time and passes it to Moved; it writes the caller's range
 * but draws nothing, so redrawing is left to the caller.
 */
#include "graph/core/range_bar.h"

#include <algorithm>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

void CRangeBar::Draw(CDC* dc, const BarRange& range) {
    const RECT bar = host_.RangeBarRect();
    int x0 = host_.RangeBarColumn(range.start);
    int x1 = host_.RangeBarColumn(range.end);
    // A reversed range is drawn like an ordered one, as the fill needs its smaller edge first.
    if (x1 < x0) std::swap(x0, x1);
    DcScope scope(dc);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0xC0, 0xC0, 0xC0));
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    dc->Rectangle(bar);
    if (host_.RangeBarUpright()) {
        // A range within one column would make an empty rectangle, so a line marks it instead.
        if (x0 == x1) {
            dc->MoveTo(bar.left, x0);
            dc->LineTo(bar.right, x0);
        } else {
            dc->FillSolidRect(RECT{bar.left, x0, bar.right, x1}, RGB(0, 0, 0));
        }
        return;
    }
    if (x0 == x1) {
        dc->MoveTo(x0, bar.top);
        dc->LineTo(x0, bar.bottom);
    } else {
        dc->FillSolidRect(RECT{x0, bar.top, x1, bar.bottom}, RGB(0, 0, 0));
    }
}

void CRangeBar::Erase(CDC* dc) {
    DcScope scope(dc);
    dc->FillSolidRect(host_.RangeBarRect(), GetSysColor(COLOR_WINDOW));
}

int CRangeBar::HitTest(POINT point, const BarRange& range) {
    const RECT bar = host_.RangeBarRect();
    const int half = host_.RangeBarHandleHalfWidth();
    const int x0 = host_.RangeBarHitColumn(range.start);
    const int x1 = host_.RangeBarHitColumn(range.end);
    if (host_.RangeBarUpright()) {
        // The order decides overlaps: start before end, and the band last because it covers the
        // inner half of both handles. With columns 100 and 200 and a half width of 4, 98 is the
        // start, 202 the end and 150 the band.
        if (PointInRect(RECT{bar.left, x0 - half, bar.right, x0 + half}, point)) return kStart;
        if (PointInRect(RECT{bar.left, x1 - half, bar.right, x1 + half}, point)) return kEnd;
        if (PointInRect(RECT{bar.left, std::min(x0, x1), bar.right, std::max(x0, x1)}, point)) return kBand;
        return kNone;
    }
    if (PointInRect(RECT{x0 - half, bar.top, x0 + half, bar.bottom}, point)) return kStart;
    if (PointInRect(RECT{x1 - half, bar.top, x1 + half, bar.bottom}, point)) return kEnd;
    if (PointInRect(RECT{std::min(x0, x1), bar.top, std::max(x0, x1), bar.bottom}, point)) return kBand;
    return kNone;
}

BarRange CRangeBar::Moved(int part, double t, BarRange range) {
    if (part == kStart) {
        range.start = t;
    } else if (part == kEnd) {
        range.end = t;
    } else if (part == kBand) {
        // The length is kept: 10 to 30 moved to 50 becomes 40 to 60. A reversed range has a
        // negative half and stays reversed.
        const double half = (range.end - range.start) * 0.5;
        range.start = t - half;
        range.end = t + half;
    }
    return range;
}

bool CRangeBar::DragTo(int x, BarRange* range) {
    double t = 0.0;
    if (dragPart_ == kNone || !host_.RangeBarTime(x, &t)) return false;
    *range = Moved(dragPart_, t, *range);
    return true;
}
