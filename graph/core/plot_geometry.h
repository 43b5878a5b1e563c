// The one conversion between values and pixels that every graph uses, and the plot geometry
// helpers built on it. A conversion answers false ("not drawable") instead of dividing by a
// zero, negative or non-finite span: equal display limits, a time window of no length, a plot
// of no width or height, or a non-finite value; the caller then leaves the figure out. Results
// saturate, so an input far outside the axis gives a far but finite pixel. Pure functions.
#pragma once

#include <cmath>

#include "platform/win_types.h"

// The pixel offset of `value` on an axis that maps start .. end onto 0 .. extent pixels:
// trunc((value - start) / ((end - start) / extent)), not clamped to the axis. A reversed axis
// (end < start) maps mirrored. False for extent <= 0 or a zero or non-finite value span.
bool ValueToOffset(double value, double start, double end, int extent, int* offset);
// The same axis with its span per pixel worked out once, for converting many values: the
// offsets are those of ValueToOffset. `valid` is false where ValueToOffset always fails.
struct AxisScale {
    double start = 0.0;
    double perPixel = 0.0;
    bool valid = false;
};
AxisScale MakeAxisScale(double start, double end, int extent);
// Far outside every drawing but still an int after adding a plot's origin: where conversions
// saturate.
inline constexpr double kPixelLimit = 1 << 30;
// N values at once, each as ScaleToOffset converts it, or false with none converted when one
// cannot be: every division is made before any is looked at, so that they overlap.
template <int N = 1>
inline bool ScaleToOffsets(const AxisScale& axis, const double* values, int* offsets) {
    if (!axis.valid) return false;
    double pixels[N];
    for (int k = 0; k < N; ++k) pixels[k] = (values[k] - axis.start) / axis.perPixel;
    for (int k = 0; k < N; ++k)
        if (!std::isfinite(values[k]) || std::isnan(pixels[k])) return false;
    for (int k = 0; k < N; ++k) {
        if (pixels[k] > kPixelLimit) {
            offsets[k] = static_cast<int>(kPixelLimit);
        } else if (pixels[k] < -kPixelLimit) {
            offsets[k] = -static_cast<int>(kPixelLimit);
        } else {
            offsets[k] = static_cast<int>(pixels[k]);  // toward zero
        }
    }
    return true;
}
// Inline: the trace reductions convert a few values for every pixel column.
inline bool ScaleToOffset(const AxisScale& axis, double value, int* offset) {
    return ScaleToOffsets(axis, &value, offset);
}
// The offsets of many values on one axis, each as ScaleToOffset gives it, or `fallback` where
// it answers false (a spectrum's lines, thousands of frames a picture).
void ScaleToOffsets(const AxisScale& axis, const float* values, int count, int fallback, int* offsets);
// The same held to lo .. hi, the fallback too: a spectrum's levels inside its plot.
void ScaleToHeldOffsets(const AxisScale& axis, const float* values, int count, int fallback, int lo, int hi,
                        int* offsets);
// The value at a pixel offset on the same axis: (end - start) / extent * offset + start, not
// clamped. False for extent <= 0 or non-finite limits.
bool OffsetToValue(double offset, int extent, double start, double end, double* value);
// Raised to start when below it, then lowered to end when above it (a reversed axis gives end).
double ClampToAxis(double value, double start, double end);

// -1, 0 or 1 for v below, inside or above the X axis from start to end (ends inside).
int CompareWithXRange(double v, double start, double end);
// The X pixel of an X value in the plot, not clamped.
bool XValueToPixel(const RECT& plot, double start, double end, double v, int* x);
// The X value of a pixel, clamped to the axis.
bool PixelToXValue(const RECT& plot, double start, double end, int x, double* v);
// The Y value of a pixel on a linear Y axis (the plot's bottom is start), clamped.
bool PixelToYValue(const RECT& plot, double start, double end, int y, double* v);
// On a logarithmic Y axis of `decades` decades over the plot height, clamped.
bool PixelToLogYValue(const RECT& plot, double start, double end, double decades, int y, double* v);

// Times in ms against the open data's length: -1, 0 or 1 for t before, inside or after it.
int CompareWithMeasuredTime(double t, double dataLength);
// The X pixel of a time when the whole data spans the plot width, not clamped.
bool MeasuredTimeToX(const RECT& plot, double dataLength, double t, int* x);
// The time of an X pixel, not clamped; x = -1 gives 0 and x = -2 the data length.
bool XToMeasuredTime(const RECT& plot, double dataLength, int x, double* t);
// The column of a time on a bar that shows the whole measured time; times outside it at the
// bar's nearer end.
int MeasuredTimeColumn(const RECT& bar, double dataLength, double t);
