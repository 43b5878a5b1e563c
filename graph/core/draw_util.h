// Drawing helpers of the graph painters: the kind of a DC, filled areas under curves, and
// coordinate and range tests. The DC's thread.
#pragma once

#include "platform/dc.h"

// 1 printing, 2 metafile, 0 otherwise (screen).
int GetDcKind(CDC* dc);
// Fills between a polyline and the rectangle's bottom edge: a triangle per sloped segment
// with the DC's pen and brush, then the rectangle below the segment's lower end with brush.
// "Lower" is the larger y on screen and in metafiles, the smaller when printing.
void FillUnderCurve(CDC* dc, const POINT* points, int count, const RECT& rect, CBrush* brush);
// Fills between a polyline and the line y = baseY + (x - baseX) * slope with the DC's pen and brush.
void FillCurveToSlantedBase(CDC* dc, const POINT* points, int count, double slope, int baseX, int baseY);
// Fills between a polyline whose time runs down the page and the rectangle's left edge.
void FillLeftOfCurve(CDC* dc, const POINT* points, int count, const RECT& rect, CBrush* brush);
bool IsSameRect(const RECT& a, const RECT& b);
// As PtInRect: the right and bottom edges lie outside.
inline bool PointInRect(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// The rectangle one pixel larger to the right and bottom, so that its right and bottom edges
// are inside (clips and invalidations of figures drawn up to those edges).
RECT GrownByOne(RECT r);
// Keeps a coordinate inside the 16-bit drawing range (below -32768 gives -32668, above 32767
// gives 32667).
inline int ClampCoordinate(int coordinate) {
    if (coordinate < -32768) return -32668;
    if (coordinate > 32767) return 32667;
    return coordinate;
}
// -1, 0 or 1 for x below, inside or above the range from a to b (ends included); for a >= b
// the range runs downwards from a.
int CompareToRange(int a, int b, int x);
int CompareToRangeD(double a, double b, double x);
// The font of a pane's texts and side controls: "ＭＳ ゴシック", fixed pitch, `height` pixels.
LOGFONT PaneTextFont(int height);
// A line from (x0, y0) to (x1, y1) with the DC's pen, the last pixel left out as LineTo does.
inline void DrawLine(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}
