#include "graph/spectrum/fft2d_axis.h"

#include <cmath>

#include "graph/core/plot_geometry.h"

namespace {

// The axis as a linear span: logarithms on a logarithmic axis.
bool LinearSpan(const SpectrumAxis& axis, double* start, double* end) {
    if (axis.scale == 0) {
        *start = axis.position;
        *end = axis.end;
    } else {
        *start = std::log10(axis.position);
        *end = *start + axis.perDiv;
    }
    return std::isfinite(*start) && std::isfinite(*end);
}

const char* const kXTexts[] = {"  1 Hz", "  2 Hz", "  4 Hz", "  5 Hz", "  8 Hz", " 10 Hz", " 20 Hz",
                               " 40 Hz", " 50 Hz", " 80 Hz", "100 Hz", "200 Hz", "400 Hz", "500 Hz",
                               "800 Hz", " 1k Hz", " 2k Hz", " 4k Hz", " 5k Hz", " 8k Hz", "10k Hz",
                               "20k Hz", "40k Hz", "50k Hz", "80k Hz"};
const char* const kYTexts[] = {"0.0001", "0.0002", "0.0004", "0.0005", "0.0008", "0.001 ", "0.002 ", "0.004 ",
                               "0.005 ", "0.008 ", "0.01  ", "0.02  ", "0.04  ", "0.05  ", "0.08  ", "0.1   ",
                               "0.2   ", "0.4   ", "0.5   ", "0.8   ", "1     ", "2     ", "4     ", "5     ",
                               "8     ", "10    ", "20    ", "40    ", "50    ", "80    ", "100   ", "200   ",
                               "400   ", "500   ", "800   ", "1000  ", "2000  ", "4000  ", "5000  ", "8000  ",
                               "10000 ", "20000 ", "40000 ", "50000 ", "80000 "};
const char* const kLogTexts[] = {"E1", "E2", "E3", "E4", "E5", "E6"};

}  // namespace

bool SpectrumAxisOffset(const SpectrumAxis& axis, double v, int extent, int* offset) {
    double start = 0.0, end = 0.0;
    if (!LinearSpan(axis, &start, &end)) return false;
    return ValueToOffset(axis.scale == 0 ? v : std::log10(v), start, end, extent, offset);
}

bool SpectrumAxisValue(const SpectrumAxis& axis, double offset, int extent, double* v) {
    double start = 0.0, end = 0.0, value = 0.0;
    if (!LinearSpan(axis, &start, &end) || start == end) return false;
    if (!OffsetToValue(offset, extent, start, end, &value)) return false;
    value = ClampToAxis(value, start, end);
    if (axis.scale != 0) value = ClampToAxis(std::pow(10.0, value), axis.position, axis.end);
    *v = value;
    return true;
}

int LowerDecadeExponent(double v) {
    const double l = std::log10(v);
    return static_cast<int>(std::trunc(l)) - (l < 0.0 ? 1 : 0);
}

int UpperDecadeExponent(double v) {
    const double l = std::log10(v);
    return l < 0.0 ? static_cast<int>(std::trunc(l)) : static_cast<int>(std::trunc(l + 1.0));
}

int ScaleItemCount(SpectrumScaleList list) {
    switch (list) {
        case SpectrumScaleList::kLinearX:
            return 25;
        case SpectrumScaleList::kLinearY:
            return 45;
        default:
            return 6;
    }
}

int ScaleItemData(SpectrumScaleList list, int index) {
    if (list == SpectrumScaleList::kLog) return index + 1;
    static constexpr int kMantissa[5] = {1, 2, 4, 5, 8};
    int value = kMantissa[index % 5];
    for (int d = 0; d < index / 5; ++d) value *= 10;
    return value;
}

const char* ScaleItemText(SpectrumScaleList list, int index) {
    switch (list) {
        case SpectrumScaleList::kLinearX:
            return kXTexts[index];
        case SpectrumScaleList::kLinearY:
            return kYTexts[index];
        default:
            return kLogTexts[index];
    }
}

SpectrumScaleList ScaleListOf(const SpectrumAxis& axis, bool yAxis) {
    if (axis.scale != 0) return SpectrumScaleList::kLog;
    return yAxis ? SpectrumScaleList::kLinearY : SpectrumScaleList::kLinearX;
}

int FindScaleItemAtLeast(SpectrumScaleList list, double d) {
    if (!(d >= 0.0)) return -1;
    for (int i = 0; i < ScaleItemCount(list); ++i) {
        if (ScaleItemData(list, i) >= d) return i;
    }
    return -1;
}
