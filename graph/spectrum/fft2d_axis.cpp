#include "graph/spectrum/fft2d_axis.h"

PlotAxisRange ToPlotAxis(const SpectrumAxis& axis) {
    return PlotAxisRange{axis.scale, axis.position, axis.end, axis.perDiv, axis.divisions};
}

void FromPlotAxis(const PlotAxisRange& range, SpectrumAxis* axis) {
    axis->scale = range.scale;
    axis->position = range.start;
    axis->end = range.end;
    axis->perDiv = range.perDiv;
    axis->divisions = range.divisions;
}

bool SpectrumAxisOffset(const SpectrumAxis& axis, double v, int extent, int* offset) {
    return AxisValueToOffset(ToPlotAxis(axis), v, extent, offset);
}

bool SpectrumAxisValue(const SpectrumAxis& axis, double offset, int extent, double* v) {
    return AxisOffsetToValue(ToPlotAxis(axis), offset, extent, v);
}
