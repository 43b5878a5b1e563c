#include "graph/core/level_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/polyline_set.h"

namespace {

constexpr COLORREF LevelColour(int k) {
    const int ramp = k / 52, v = 5 * (k % 52);
    switch (ramp) {
        case 0:
            return RGB(0, v, 255);
        case 1:
            return RGB(0, 255, 255 - v);
        case 2:
            return RGB(v, 255, 0);
        default:
            return RGB(255, 255 - v, 0);
    }
}

// A waterfall asks for a colour a piece of line: looked up, not worked out.
constexpr std::array<COLORREF, kLevelColourCount> kLevelColours = [] {
    std::array<COLORREF, kLevelColourCount> colours{};
    for (int k = 0; k < kLevelColourCount; ++k) colours[static_cast<std::size_t>(k)] = LevelColour(k);
    return colours;
}();

}  // namespace

COLORREF LevelColourTable(int index) {
    return kLevelColours[static_cast<std::size_t>(std::clamp(index, 0, kLevelColourCount - 1))];
}

void DrawLevelColourBar(CDC* dc, const RECT& b) {
    const int span = b.bottom - b.top;
    const double step = std::abs(span) / static_cast<double>(kLevelColourCount);
    if (!(step > 0.0)) return;
    // On a page whose y grows upwards the bottom lies below the top in value: the walk from
    // the bottom edge to the top edge turns with the sign.
    const int dir = span > 0 ? -1 : 1;
    const int saved = dc->SaveDC();
    std::unique_ptr<CPen> pen;
    for (int y = b.bottom;; y += dir) {
        const int index = std::min(kLevelColourCount - 1, static_cast<int>(std::abs(b.bottom - y) / step));
        auto next = std::make_unique<CPen>(PS_SOLID, 1, LevelColourTable(index));
        dc->SelectObject(next.get());
        pen = std::move(next);
        dc->MoveTo(b.left, y);
        dc->LineTo(b.right, y);
        if (y == b.top) break;
    }
    dc->RestoreDC(saved);
}

int LevelPieceColour(int height, double colourStep) {
    if (!(colourStep > 0.0)) return 0;
    const double c = std::trunc(std::abs(height) / colourStep);
    return c >= kLevelColourCount - 1 ? kLevelColourCount - 1 : static_cast<int>(c);
}

namespace {}  // namespace

bool JoinsLineSegments(CDC* dc, int style, int width) {
    return dynamic_cast<CPolylineSetDevice*>(dc) && style == PS_SOLID && width <= 1 &&
           dc->GetROP2() == R2_COPYPEN && dc->GetMapMode() == MM_TEXT;
}

int DropLevelRunInteriors(POINT* points, int count) {
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const POINT p = points[i];
        if (m >= 2 && points[m - 1].y == p.y && points[m - 2].y == p.y &&
            points[m - 2].x <= points[m - 1].x && points[m - 1].x <= p.x) {
            points[m - 1] = p;
            continue;
        }
        points[m++] = p;
    }
    return m;
}

void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double pieceStep,
                            double colourStep, int style, int width) {
    DrawHeightColouredLine(dc, points, count, baseline, 0.0, 0, pieceStep, colourStep, style, width);
}

namespace {

// The pens of the 208 colours in one style and width, made as a line first needs them; one
// table a thread, since every DC belongs to one.
CPen* LevelPen(int style, int width, int index) {
    struct Table {
        int style = -1, width = -1;
        std::array<CPen, kLevelColourCount> pens;
        std::array<bool, kLevelColourCount> made{};
    };
    thread_local Table table;
    if (style != table.style || width != table.width) {
        table.style = style;
        table.width = width;
        table.made.fill(false);
    }
    if (!table.made[index]) {
        table.pens[index].CreatePen(style, width, LevelColourTable(index));
        table.made[index] = true;
    }
    return &table.pens[index];
}

// `height` gives a point's height above its baseline, `span` a segment's extent in that direction.
template <class Height, class Span>
void CutLevelPieces(const POINT* points, int count, double pieceStep, double colourStep, Height height,
                    Span span, LevelPieces& pieces) {
    pieces.ends.clear();
    pieces.colours.clear();
    if (count < 1) return;
    pieces.ends.push_back(points[0]);
    for (int j = 1; j < count; ++j) {
        const int n = LevelPieceCount(span(points[j - 1], points[j]), pieceStep);
        ForEachLevelPiece(points[j - 1], points[j], n, [&](POINT, POINT v) {
            pieces.colours.push_back(LevelPieceColour(height(v.x, v.y), colourStep));
            pieces.ends.push_back(v);
        });
    }
}

// The pieces go to the DC as one set of lines, each in its colour's pen: a DC that draws a set at
// once takes the pieces of one colour in a row as one polyline, any other gets them line by line.
void DrawLevelPieces(CDC* dc, const POINT* points, const LevelPieces& pieces, int style, int width) {
    thread_local std::vector<PenPolyline> set;
    const int saved = dc->SaveDC();
    if (pieces.colours.empty()) {
        dc->MoveTo(points[0]);
    } else {
        const bool join = JoinsLineSegments(dc, style, width);
        set.clear();
        for (std::size_t k = 0; k < pieces.colours.size(); ++k) {
            CPen* pen = LevelPen(style, width, pieces.colours[k]);
            if (join && !set.empty() && set.back().pen == pen)
                ++set.back().count;
            else
                set.push_back(PenPolyline{&pieces.ends[k], 2, pen});
        }
        if (join) {
            for (const PenPolyline& line : set) {
                dc->SelectObject(line.pen);
                dc->Polyline(line.points, line.count);
            }
        } else {
            DrawPolylineSet(*dc, set.data(), static_cast<int>(set.size()));
        }
    }
    dc->RestoreDC(saved);
}

// The height of (x, y) above a baseline through (baseX, baseline) of slope baseSlope.
int HeightAbove(int x, int y, int baseline, double baseSlope, int baseX) {
    const int base =
        baseSlope == 0.0 ? baseline : baseline + static_cast<int>(std::trunc((x - baseX) * baseSlope));
    return y - base;
}

}  // namespace

void HeightColouredPieces(const POINT* points, int count, int baseline, double baseSlope, int baseX,
                          double pieceStep, double colourStep, LevelPieces& pieces) {
    CutLevelPieces(
        points, count, pieceStep, colourStep,
        [&](int x, int y) { return HeightAbove(x, y, baseline, baseSlope, baseX); },
        [](POINT a, POINT b) { return std::abs(a.y - b.y); }, pieces);
}

void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double baseSlope,
                            int baseX, double pieceStep, double colourStep, int style, int width) {
    if (count < 1) return;
    thread_local LevelPieces pieces;
    HeightColouredPieces(points, count, baseline, baseSlope, baseX, pieceStep, colourStep, pieces);
    DrawLevelPieces(dc, points, pieces, style, width);
}

void DrawWidthColouredLine(CDC* dc, const POINT* points, int count, int baseX, double pieceStep,
                           double colourStep, int style, int width) {
    if (count < 1) return;
    thread_local LevelPieces pieces;
    CutLevelPieces(
        points, count, pieceStep, colourStep, [&](int x, int) { return x - baseX; },
        [](POINT a, POINT b) { return std::abs(a.x - b.x); }, pieces);
    DrawLevelPieces(dc, points, pieces, style, width);
}
