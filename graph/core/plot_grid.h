// The inner dotted-grid lines of a plot axis: the division lines of a linear axis and 1 .. 9
// times every decade of a logarithmic one, the line on the axis start left out (it lies on the
// frame). Offsets come from the shared conversion, so an axis that cannot be drawn has none.
// Pure; the caller's thread.
#pragma once

#include <algorithm>
#include <cmath>

#include "graph/core/plot_axis.h"

// More decades than this are not drawn (counts come from files).
inline constexpr int kMaxGridDecades = 64;

// Calls line(offset) for each inner grid line over `extent` pixels.
template <class Line>
void ForEachPlotGridOffset(const PlotAxisRange& axis, int extent, Line line) {
    if (extent <= 0) return;
    if (axis.scale == 0) {
        const int divisions = std::min(axis.divisions, extent);
        if (divisions <= 1) return;
        const double perDivision = (axis.end - axis.start) / divisions;
        for (int i = 1; i < divisions; ++i) {
            int offset = 0;
            if (!ValueToOffset(i * perDivision, 0.0, axis.end - axis.start, extent, &offset)) return;
            line(offset);
        }
        return;
    }
    for (int d = 0; d < axis.perDiv && d < kMaxGridDecades; ++d) {
        for (int m = 1; m <= 9; ++m) {
            const double v = m * std::pow(10.0, d) * axis.start;
            int offset = 0;
            if (v != axis.start && AxisValueToOffset(axis, v, extent, &offset)) line(offset);
        }
    }
}
