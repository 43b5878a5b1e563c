/*
 * Lets the plot kit work on the frequency and amplitude axes stored in the pane's settings, by
 * turning a record axis into the kit's range and back. The kit reads and writes them through the
 * PlotAxisOf and SetPlotAxis callbacks, where `vertical` selects amplitude. AutoScale fits both
 * axes to the display spectrum held at that moment.
 */
#include "graph/spectrum/fft2d_axis.h"

#include <algorithm>
#include <cmath>

#include "graph/spectrum/fft2d_graph.h"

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

int CFft2DAxes::ZoomToRect(const RECT& rect) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return ZoomAxesToRect(x_, y_, plot, rect);
}

void CFft2DAxes::AutoScale() {
    const Fft2DResult& r = pane_.ResultSet();
    // The top frequency is lines times spacing: 400 lines at 2.5 give 1000. A product that is not
    // finite counts as 0.
    double f = r.displayCount * r.lineSpacing;
    if (!std::isfinite(f)) f = 0.0;
    if (pane_.settings().freqAxis.scale != 0)
        x_.FitLog(1e-6, f > 0.0 ? f : 1.0);
    else
        x_.FitLinear(0.0, f, true);

    // The count is stored apart from the values, so it is held to the vector's size to keep the
    // scan inside it.
    const int count = std::min(r.displayCount, static_cast<int>(r.display.size()));
    double m = 0.0, M = 0.1;
    if (count > 0) {
        const auto [lo, hi] = std::minmax_element(r.display.begin(), r.display.begin() + count);
        m = *lo;
        M = *hi;
    }
    if (pane_.settings().ampAxis.scale != 0)
        y_.FitLog(m > 0.0 ? m : 1e-6, M > 0.0 ? M : 1.0);
    else
        y_.FitLinear(m, M - m, false);
}

void CFft2DAxes::Rebuild() {
    RebuildSpectrumAxis(pane_.settings().freqAxis);
    RebuildSpectrumAxis(pane_.settings().ampAxis);
}

PlotAxisRange CFft2DAxes::PlotAxisOf(bool vertical) {
    const SpectrumGraphSettings& s = pane_.settings();
    return ToPlotAxis(vertical ? s.ampAxis : s.freqAxis);
}

void CFft2DAxes::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    SpectrumGraphSettings& s = pane_.settings();
    FromPlotAxis(range, vertical ? &s.ampAxis : &s.freqAxis);
}

RECT CFft2DAxes::PlotAxisRect() {
    RECT plot;
    return *pane_.GetPlotRect(&plot);
}
