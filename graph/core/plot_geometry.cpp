#include "graph/core/plot_geometry.h"

#include <cmath>

#include "graph/core/draw_util.h"

AxisScale MakeAxisScale(double start, double end, int extent) {
    AxisScale axis;
    if (extent <= 0) return axis;
    axis.start = start;
    axis.perPixel = (end - start) / extent;
    axis.valid = std::isfinite(axis.perPixel) && axis.perPixel != 0.0;
    return axis;
}

bool ValueToOffset(double value, double start, double end, int extent, int* offset) {
    return ScaleToOffset(MakeAxisScale(start, end, extent), value, offset);
}

bool OffsetToValue(double offset, int extent, double start, double end, double* value) {
    if (extent <= 0) return false;
    const double result = (end - start) / extent * offset + start;
    if (!std::isfinite(result)) return false;
    *value = result;
    return true;
}

double ClampToAxis(double value, double start, double end) {
    if (value < start) value = start;
    if (value > end) value = end;
    return value;
}

int CompareWithXRange(double v, double start, double end) {
    return CompareToRangeD(start, end, v);
}

bool XValueToPixel(const RECT& plot, double start, double end, double v, int* x) {
    int offset = 0;
    const int width = plot.right - plot.left;
    if (!ValueToOffset(v, start, end, width < 0 ? -width : width, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

bool PixelToXValue(const RECT& plot, double start, double end, int x, double* v) {
    double value = 0;
    if (!OffsetToValue(static_cast<double>(x) - plot.left, plot.right - plot.left, start, end, &value))
        return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

bool PixelToYValue(const RECT& plot, double start, double end, int y, double* v) {
    double value = 0;
    if (!OffsetToValue(static_cast<double>(plot.bottom) - y, plot.bottom - plot.top, start, end, &value))
        return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

bool PixelToLogYValue(const RECT& plot, double start, double end, double decades, int y, double* v) {
    const int height = plot.bottom - plot.top;
    if (height <= 0 || !(start > 0.0) || !std::isfinite(decades) || decades <= 0.0) return false;
    const double perDecade = height / decades;
    const double value =
        std::pow(10.0, (std::log10(start) * perDecade + (static_cast<double>(plot.bottom) - y)) / perDecade);
    if (!std::isfinite(value)) return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

int CompareWithMeasuredTime(double t, double dataLength) {
    return CompareToRangeD(0.0, dataLength, t);
}

bool MeasuredTimeToX(const RECT& plot, double dataLength, double t, int* x) {
    int offset = 0;
    if (!ValueToOffset(t, 0.0, dataLength, plot.right - plot.left, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

bool XToMeasuredTime(const RECT& plot, double dataLength, int x, double* t) {
    if (x == -1) {
        *t = 0.0;
        return true;
    }
    if (x == -2) {
        *t = dataLength;
        return true;
    }
    return OffsetToValue(static_cast<double>(x) - plot.left, plot.right - plot.left, 0.0, dataLength, t);
}

int MeasuredTimeColumn(const RECT& bar, double dataLength, double t) {
    const int where = CompareWithMeasuredTime(t, dataLength);
    if (where < 0) return bar.left;
    if (where > 0) return bar.right;
    int x = bar.left;
    MeasuredTimeToX(bar, dataLength, t, &x);
    return x;
}
