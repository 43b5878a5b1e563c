// The 208-colour level scale of the spectrum, contour and tracking graphs (blue at the start of
// a scale over cyan, green and yellow to red at its end), and the line that takes the colour of
// its height above a baseline. The DC's thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/dc.h"

inline constexpr int kLevelColourCount = 208;

// The colour of a level-scale index, clamped to 0 .. 207.
COLORREF LevelColourTable(int index);
// The scale as a bar: one line per pixel row, colour 0 on the bottom row and 207 on the top
// one, on a page whose y grows upwards too. The DC's pen is restored.
void DrawLevelColourBar(CDC* dc, const RECT& bar);

// True when the DC stores pixels and the pen is solid, one pixel wide and overwrites: a polyline
// then leaves the pixels its segments leave drawn one by one.
bool JoinsLineSegments(CDC* dc, int style, int width);
// Of each run of points at one height, running left to right, only the ends stay: a solid
// one-pixel polyline through them, or a fill below them, covers the same pixels. The new count.
int DropLevelRunInteriors(POINT* points, int count);

// A polyline whose pieces take the level colour of their end's height above baseline: every
// segment is cut into pieces of at most pieceStep pixels of height, and a piece ending at y is
// drawn in colour trunc(|y - baseline| / colourStep) (colour 0 for a colourStep of 0). The
// pen's style and width are given; the DC's pen is restored.
void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double pieceStep,
                            double colourStep, int style, int width);
// The same over a slanted baseline: at x it lies at baseline + trunc((x - baseX) x baseSlope).
void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double baseSlope,
                            int baseX, double pieceStep, double colourStep, int style, int width);
// The pieces that line is drawn in: piece k runs from ends[k] to ends[k + 1] in level colour
// colours[k]; a line of one point has none.
struct LevelPieces {
    std::vector<POINT> ends;
    std::vector<int> colours;
};
// The colour index of a piece ending `height` pixels from its baseline: trunc(|height| /
// colourStep), at most the last colour (0 for a colourStep of 0).
int LevelPieceColour(int height, double colourStep);
// How many pieces such a line cuts a segment into whose extent across the baseline is `span`
// pixels (0 and 1 both leave it whole).
inline int LevelPieceCount(int span, double pieceStep) {
    return pieceStep > 0.0 ? static_cast<int>(std::min(std::trunc(span / pieceStep), 1e6)) : 0;
}
// The n pieces of segment a-b: visit(u, v) for each, from a to b. With `above`, the pieces lying
// wholly at and below that row may be left out (their heights run one way along the segment).
template <class Visit>
void ForEachLevelPiece(POINT a, POINT b, int n, Visit&& visit, int above = std::numeric_limits<int>::max()) {
    if (n <= 1) {
        if (std::min(a.y, b.y) < above) visit(a, b);
        return;
    }
    const double stepX = static_cast<double>(b.x - a.x) / n, stepY = static_cast<double>(b.y - a.y) / n;
    // Each step lies within the segment: the conversion truncates it as std::trunc would.
    auto at = [&](int s) {
        return POINT{a.x + static_cast<int>(stepX * s), a.y + static_cast<int>(stepY * s)};
    };
    int s = 1;
    POINT u = a;
    if (b.y <= a.y) {
        // Rising: a piece's top is its end; the low ones come first.
        while (s < n && at(s).y >= above) ++s;
        u = at(s - 1);
    }
    for (; s < n; ++s) {
        const POINT v = at(s);
        if (b.y > a.y && u.y >= above) return;  // falling: the rest lie lower still
        visit(u, v);
        u = v;
    }
    if (std::min(u.y, b.y) < above) visit(u, b);
}
void HeightColouredPieces(const POINT* points, int count, int baseline, double baseSlope, int baseX,
                          double pieceStep, double colourStep, LevelPieces& pieces);
// The same for a curve whose height runs to the right of the vertical baseline x = baseX (the
// strip prints): pieces of at most pieceStep pixels across, colours by the distance from baseX.
void DrawWidthColouredLine(CDC* dc, const POINT* points, int count, int baseX, double pieceStep,
                           double colourStep, int style, int width);
