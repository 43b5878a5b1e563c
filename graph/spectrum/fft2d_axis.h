// The two axes of the FFT-2D pane: value <-> pixel on a linear or logarithmic axis (through the
// shared saturating conversion), the decade rounding of zoom and auto-scale, and the scale
// lists of the side combos. A logarithmic axis maps log10 of the value linearly over `perDiv`
// decades; a value or axis start whose logarithm is not finite cannot be drawn. Pure.
#pragma once

#include "graph/spectrum/spectrum_graph_settings.h"

// The pixel offset of v from the axis start over `extent` pixels, not clamped; false when the
// axis or the value cannot be drawn.
bool SpectrumAxisOffset(const SpectrumAxis& axis, double v, int extent, int* offset);
// The value at a pixel offset, clamped to the axis range; false when the axis cannot be drawn.
bool SpectrumAxisValue(const SpectrumAxis& axis, double offset, int extent, double* v);

// Decades around v: the lower one (10^(trunc(l) - 1) for l = log10 v < 0, else 10^trunc(l))
// and the upper one (10^trunc(l) for l < 0, else 10^trunc(l + 1)), as powers of ten.
int LowerDecadeExponent(double v);
int UpperDecadeExponent(double v);

// The scale lists: linear X (Hz per division), linear Y (value per division x 10000) and the
// decade counts of a logarithmic axis.
enum class SpectrumScaleList { kLinearX, kLinearY, kLog };
int ScaleItemCount(SpectrumScaleList list);
int ScaleItemData(SpectrumScaleList list, int index);
const char* ScaleItemText(SpectrumScaleList list, int index);
SpectrumScaleList ScaleListOf(const SpectrumAxis& axis, bool yAxis);
// The first item whose data is at least d (compared unsigned, so a negative d finds none),
// or -1.
int FindScaleItemAtLeast(SpectrumScaleList list, double d);
