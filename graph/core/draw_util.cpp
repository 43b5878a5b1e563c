/*
 * Paints the areas beside a curve segment by segment and answers small geometry questions for the
 * painters. The three fills walk neighbouring pairs of points, so fewer than two points draw
 * nothing. Polygons take the pen and brush selected in the DC while FillRect takes the brush
 * passed in, so a caller wanting one even colour must select the same brush it passes.
 */
#include "graph/core/draw_util.h"

#include <algorithm>

int GetDcKind(CDC* dc) {
    // Asked first, so a DC that is printing counts as a printer whatever its own kind says.
    if (dc->IsPrinting()) return DC_KIND_PRINTER;
    if (dc->GetKind() == DC_KIND_METAFILE) return DC_KIND_METAFILE;
    return DC_KIND_SCREEN;
}

void FillUnderCurve(CDC* dc, const POINT* points, int count, const RECT& rect, CBrush* brush) {
    const bool printing = GetDcKind(dc) == DC_KIND_PRINTER;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT a = points[i];
        const POINT b = points[i + 1];
        // On screen, a.y = 10 and b.y = 30 make b the lower end: the triangle's right angle sits
        // at (a.x, 30) and the rectangle starts at y 30.
        const bool firstIsLower = printing ? a.y < b.y : a.y > b.y;
        const int lowerY = firstIsLower ? a.y : b.y;
        if (a.x != b.x && a.y != b.y) {
            POINT triangle[4] = {a, b, firstIsLower ? POINT{b.x, a.y} : POINT{a.x, b.y}, a};
            dc->Polygon(triangle, 4);
        }
        dc->FillRect(RECT{a.x, lowerY, b.x, rect.bottom}, brush);
    }
}

void FillCurveToSlantedBase(CDC* dc, const POINT* points, int count, double slope, int baseX, int baseY) {
    auto base = [&](int x) { return static_cast<int>(baseY + (x - baseX) * slope); };
    for (int i = 0; i + 1 < count; ++i) {
        const POINT a = points[i];
        const POINT b = points[i + 1];
        POINT area[5] = {a, b, {b.x, base(b.x)}, {a.x, base(a.x)}, a};
        dc->Polygon(area, 5);
    }
}

void FillLeftOfCurve(CDC* dc, const POINT* points, int count, const RECT& rect, CBrush* brush) {
    for (int i = 0; i + 1 < count; ++i) {
        const POINT a = points[i];
        const POINT b = points[i + 1];
        if (a.y != b.y && a.x != b.x) {
            // The right angle sits at the smaller x, so the triangle covers the slope and the
            // rectangle the rest towards the left edge.
            POINT triangle[3] = {a, b, a.x > b.x ? POINT{b.x, a.y} : POINT{a.x, b.y}};
            dc->Polygon(triangle, 3);
        }
        dc->FillRect(RECT{std::min(a.x, b.x), a.y, rect.left, b.y}, brush);
    }
}

bool IsSameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT GrownByOne(RECT r) {
    ++r.right;
    ++r.bottom;
    return r;
}

namespace {
template <class T>
int Compare(T a, T b, T x) {
    if (a < b) {
        if (x < a) return -1;
        if (x > b) return 1;
    } else {
        // Equal ends come here too: a = 5, b = 5, x = 7 gives -1, as does a = 10, b = 5, x = 12,
        // which lies before the start.
        if (x > a) return -1;
        if (x < b) return 1;
    }
    return 0;
}
}  // namespace

int CompareToRange(int a, int b, int x) {
    return Compare(a, b, x);
}

int CompareToRangeD(double a, double b, double x) {
    return Compare(a, b, x);
}

LOGFONT PaneTextFont(int height) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    font.lfFaceName = "ＭＳ ゴシック";
    return font;
}
