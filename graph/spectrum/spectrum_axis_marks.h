// What the spectrum graphs draw along an axis of the spectrum record: the offsets of the dotted
// grid lines (the inner divisions of a linear axis; 2 .. 9 of every decade of a logarithmic
// one), the level label texts and the panes' text font. Pure; the caller's thread.
#pragma once

#include <cmath>
#include <string>

#include "graph/core/plot_geometry.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/fft2d_axis.h"
#include "platform/gdi_object.h"

// Calls line(offset) for every inner grid line of the axis over `extent` pixels; the line on
// the axis start lies on the frame and is left out. Nothing for an axis that cannot be drawn.
template <class Line>
void ForEachGridOffset(const SpectrumAxis& axis, int extent, Line line) {
    const double start = axis.position, end = axis.end;  // copies: the record is packed
    if (axis.scale == 0) {
        if (axis.divisions <= 1) return;
        const double perDivision = (end - start) / axis.divisions;
        for (int i = 1; i < axis.divisions; ++i) {
            int offset = 0;
            if (!ValueToOffset(i * perDivision, 0.0, end - start, extent, &offset)) return;
            line(offset);
        }
        return;
    }
    const double decades = axis.perDiv;
    for (int d = 0; d < decades && d < 64; ++d) {
        for (int m = 1; m <= 9; ++m) {
            const double v = m * std::pow(10.0, d) * start;
            int offset = 0;
            if (v != start && SpectrumAxisOffset(axis, v, extent, &offset)) line(offset);
        }
    }
}

// "%.4f" of a value on a linear level axis; "1E+%g" / "1E%g" of the exponent on a logarithmic one.
std::string LinearLevelText(double v);
std::string LogLevelText(double v);
