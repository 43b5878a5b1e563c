#include "graph/core/level_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/gdi_object.h"

COLORREF LevelColourTable(int index) {
    const int k = std::clamp(index, 0, kLevelColourCount - 1);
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

namespace {

int ColourIndex(int y, int baseline, double colourStep) {
    if (!(colourStep > 0.0)) return 0;
    const double c = std::trunc(std::abs(y - baseline) / colourStep);
    return c >= kLevelColourCount - 1 ? kLevelColourCount - 1 : static_cast<int>(c);
}

}  // namespace

void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double pieceStep,
                            double colourStep, int style, int width) {
    DrawHeightColouredLine(dc, points, count, baseline, 0.0, 0, pieceStep, colourStep, style, width);
}

namespace {

// `height` gives a point's height above its baseline, `span` a segment's extent in that direction.
template <class Height, class Span>
void DrawLevelColouredLine(CDC* dc, const POINT* points, int count, double pieceStep, double colourStep,
                           int style, int width, Height height, Span span) {
    if (count < 1) return;
    const int saved = dc->SaveDC();
    // The pen in use stays alive until the next one is selected.
    std::unique_ptr<CPen> pen;
    int penColour = -1;
    auto lineTo = [&](int x, int y) {
        const int c = ColourIndex(height(x, y), 0, colourStep);
        if (c != penColour) {
            auto next = std::make_unique<CPen>(style, width, LevelColourTable(c));
            dc->SelectObject(next.get());
            pen = std::move(next);
            penColour = c;
        }
        dc->LineTo(x, y);
    };
    dc->MoveTo(points[0]);
    for (int j = 1; j < count; ++j) {
        const POINT a = points[j - 1], b = points[j];
        const int n =
            pieceStep > 0.0 ? static_cast<int>(std::min(std::trunc(span(a, b) / pieceStep), 1e6)) : 0;
        for (int s = 1; s < n; ++s)
            lineTo(a.x + static_cast<int>(std::trunc(static_cast<double>(b.x - a.x) / n * s)),
                   a.y + static_cast<int>(std::trunc(static_cast<double>(b.y - a.y) / n * s)));
        lineTo(b.x, b.y);
    }
    dc->RestoreDC(saved);
}

}  // namespace

void DrawHeightColouredLine(CDC* dc, const POINT* points, int count, int baseline, double baseSlope,
                            int baseX, double pieceStep, double colourStep, int style, int width) {
    DrawLevelColouredLine(
        dc, points, count, pieceStep, colourStep, style, width,
        [&](int x, int y) {
            const int base = baseSlope == 0.0
                                 ? baseline
                                 : baseline + static_cast<int>(std::trunc((x - baseX) * baseSlope));
            return y - base;
        },
        [](POINT a, POINT b) { return std::abs(a.y - b.y); });
}

void DrawWidthColouredLine(CDC* dc, const POINT* points, int count, int baseX, double pieceStep,
                           double colourStep, int style, int width) {
    DrawLevelColouredLine(
        dc, points, count, pieceStep, colourStep, style, width, [&](int x, int) { return x - baseX; },
        [](POINT a, POINT b) { return std::abs(a.x - b.x); });
}
