// The FFT-2D pane's axes as the plot kit sees them: the spectrum record's axis as a plot-axis
// range and back, and the kit's conversions and scale lists under the names the pane's code
// and its tests use. Pure.
#pragma once

#include "graph/core/plot_axis.h"
#include "graph/core/spectrum_graph_settings.h"

PlotAxisRange ToPlotAxis(const SpectrumAxis& axis);
// The range into the record; the record's other fields stay.
void FromPlotAxis(const PlotAxisRange& range, SpectrumAxis* axis);

// The pixel offset of v from the axis start over `extent` pixels, not clamped; false when the
// axis or the value cannot be drawn.
bool SpectrumAxisOffset(const SpectrumAxis& axis, double v, int extent, int* offset);
// The value at a pixel offset, clamped to the axis range; false when the axis cannot be drawn.
bool SpectrumAxisValue(const SpectrumAxis& axis, double offset, int extent, double* v);

using SpectrumScaleList = PlotScaleList;
