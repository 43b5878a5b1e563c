// The reference of the contour cell benchmarks: QPainter filling the four quarter rectangles of
// each cell of a columns x rows grid over a plot from (0, 0), each in the level colour of its
// corner's value as the painter picks it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>

#include "graph/core/contour_painter.h"
#include "graph/core/level_colours.h"

inline std::array<QColor, 208> QtLevelColours() {
    std::array<QColor, 208> colours;
    for (int k = 0; k < 208; ++k) {
        const COLORREF c = LevelColourTable(k);
        colours[k] = QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    return colours;
}

// `value(c, r)` is the value of grid point (c, r); columns + 1 by rows + 1 points.
template <typename Value>
void FillCellsWithQPainter(QImage& image, int width, int height, int columns, int rows,
                           const ContourScale& level, const std::array<QColor, 208>& colours, Value&& value) {
    QPainter p(&image);
    const double cw = static_cast<double>(width) / columns, rh = static_cast<double>(height) / rows;
    auto index = [&](int c, int r) { return CContourPainter::ColourIndex(value(c, r), level); };
    for (int c = 0; c < columns; ++c) {
        const int xa = static_cast<int>(c * cw), xb = static_cast<int>((c + 1) * cw), xm = xa + (xb - xa) / 2;
        for (int r = 0; r < rows; ++r) {
            const int ya = height - static_cast<int>(r * rh), yb = height - static_cast<int>((r + 1) * rh);
            const int ym = ya + (yb - ya) / 2;
            p.fillRect(QRect(xa, ym, xm - xa, ya - ym), colours[index(c, r)]);
            p.fillRect(QRect(xa, yb, xm - xa, ym - yb), colours[index(c, r + 1)]);
            p.fillRect(QRect(xm, ym, xb - xm, ya - ym), colours[index(c + 1, r)]);
            p.fillRect(QRect(xm, yb, xb - xm, ym - yb), colours[index(c + 1, r + 1)]);
        }
    }
}
