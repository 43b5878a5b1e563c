// The template half of plot_grid.h.
#pragma once

#include <algorithm>
#include <cmath>

#include "graph/core/plot_geometry.h"

template <class Draw>
void ForEachGridOffset(const PlotAxisRange& axis, int extent, Draw draw) {
    // Division and decade counts come from files: a line a pixel at most, 64 decades.
    constexpr int kMaxDecades = 64;
    if (extent <= 0) return;
    if (axis.scale == 0) {
        // An axis from 0 to 10 with 5 divisions over 100 pixels steps by 2 and draws at 20, 40, 60
        // and 80; the plot's two edges get no line.
        const int divisions = std::min(axis.divisions, extent);
        if (divisions <= 1) return;
        const double perDivision = (axis.end - axis.start) / divisions;
        for (int i = 1; i < divisions; ++i) {
            int offset = 0;
            if (!ValueToOffset(i * perDivision, 0.0, axis.end - axis.start, extent, &offset)) return;
            draw(offset);
        }
        return;
    }
    for (int d = 0; d < axis.perDiv && d < kMaxDecades; ++d) {
        for (int m = 1; m <= 9; ++m) {
            // With a start of 0.1 and perDiv 2, d = 0 gives 0.2 to 0.9 and d = 1 gives 1 to 9; m =
            // 1 at d = 0 is the start itself, which the test below leaves out.
            const double v = m * std::pow(10.0, d) * axis.start;
            int offset = 0;
            if (v != axis.start && AxisValueToOffset(axis, v, extent, &offset)) draw(offset);
        }
    }
}
