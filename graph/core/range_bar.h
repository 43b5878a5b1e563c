// The range bar of a 2D graph: a grey bar with the chosen time range in black, its two handles
// and the band between them hit-tested, and a drag that moves one end or the whole range. The
// host says where the bar lies and how its columns map to times. The bar is drawn plainly,
// so a drag draws it, moves the range and draws it again. Owned by a graph, which answers
// CRangeBarHost. User-interface thread.
#pragma once

#include "platform/win_types.h"

class CDC;

class CRangeBarHost {
public:
    virtual ~CRangeBarHost() = default;
    virtual RECT RangeBarRect() = 0;
    // The column of a time; a time outside what the bar shows gives the bar's nearer end.
    virtual int RangeBarColumn(double t) = 0;
    // The columns the hit test uses (the drawn ones unless the host narrows them).
    virtual int RangeBarHitColumn(double t) { return RangeBarColumn(t); }
    // The time of a column; false when the bar cannot map one.
    virtual bool RangeBarTime(int x, double* t) = 0;
    // Half the width of a handle's hit area.
    virtual int RangeBarHandleHalfWidth() = 0;
    // An upright bar (beside a vertical time axis): the "columns" above are its rows.
    virtual bool RangeBarUpright() { return false; }
};

// The range the bar shows, start and end in either order.
struct BarRange {
    double start = 0.0;
    double end = 0.0;
};

class CRangeBar {
public:
    enum Part { kNone = -1, kStart = 0, kEnd = 1, kBand = 2 };

    explicit CRangeBar(CRangeBarHost& host) : host_(host) {}

    void Draw(CDC* dc, const BarRange& range);
    // The bar in the window colour.
    void Erase(CDC* dc);
    // kStart, kEnd or kBand under the point (handles first), kNone when it misses the bar.
    int HitTest(POINT point, const BarRange& range);

    void BeginDrag(int part) { dragPart_ = part; }
    void EndDrag() { dragPart_ = kNone; }
    int dragPart() const { return dragPart_; }
    bool IsDragging() const { return dragPart_ != kNone; }
    // The range after dragging the part to column x: a handle takes the time of x, the band is
    // centred on it at its length. False (range unchanged) when nothing is dragged or x has
    // no time.
    bool DragTo(int x, BarRange* range);
    // The range with `part` moved to time t.
    static BarRange Moved(int part, double t, BarRange range);

private:
    CRangeBarHost& host_;
    int dragPart_ = kNone;
};
