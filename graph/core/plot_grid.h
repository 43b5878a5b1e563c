// The dotted grid of a 2D plot from its two axis records: the inner division lines of a linear
// axis, and 1 .. 9 times each decade counted from the axis start (the start itself left out) on
// a logarithmic one. Every line goes through the shared conversion. The DC's thread.
#pragma once

#include "graph/core/plot_axis.h"
#include "platform/win_types.h"

class CDC;

// The pixel offsets of an axis's inner grid lines over `extent` pixels; at most 64 decades.
template <class Draw>
void ForEachGridOffset(const PlotAxisRange& axis, int extent, Draw draw);

// Both axes' lines in a dotted pen of the colour, on a transparent background; the DC's state
// is given back.
void DrawPlotGrid(CDC* dc, const RECT& plot, const PlotAxisRange& x, const PlotAxisRange& y, COLORREF colour);

#include "graph/core/plot_grid_inl.h"
