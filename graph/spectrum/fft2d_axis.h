// The FFT-2D pane's axes as the plot kit sees them: the spectrum record's axis as a plot-axis
// range and back, and the kit's conversions and scale lists under the names the pane's code
// and its tests use; and CFft2DAxes, the pane's frequency (X) and amplitude (Y) axes.
#pragma once

#include "graph/core/plot_axis.h"
#include "graph/core/spectrum_graph_settings.h"

class CFft2DGraph;

PlotAxisRange ToPlotAxis(const SpectrumAxis& axis);
// The range into the record; the record's other fields stay.
void FromPlotAxis(const PlotAxisRange& range, SpectrumAxis* axis);

// The pixel offset of v from the axis start over `extent` pixels, not clamped; false when the
// axis or the value cannot be drawn.
bool SpectrumAxisOffset(const SpectrumAxis& axis, double v, int extent, int* offset);
// The value at a pixel offset, clamped to the axis range; false when the axis cannot be drawn.
bool SpectrumAxisValue(const SpectrumAxis& axis, double offset, int extent, double* v);

using SpectrumScaleList = PlotScaleList;

// The pane's two value axes: the kit's CPlotAxis over the record's frequency and amplitude axes
// and the plot, with the zoom to a rectangle and its undo (the kit's), the auto-scale to the
// display spectrum and the value <-> pixel conversions. Owned by the pane.
class CFft2DAxes : private CPlotAxisHost {
public:
    explicit CFft2DAxes(CFft2DGraph& pane) : pane_(pane) {}

    CPlotAxis& x() { return x_; }
    CPlotAxis& y() { return y_; }
    CPlotAxis& Of(bool yAxis) { return yAxis ? y_ : x_; }

    // The X pixel of a value in the plot, not clamped; false when the axis cannot be drawn.
    bool XValueToPixel(double value, int* x) const { return x_.ValueToPixel(value, x); }
    // The row of a value in the plot, kept in the drawable range.
    bool YValueToPixel(double value, int* y) const { return y_.ValueToPixel(value, y); }
    // The X value at a pixel of the plot, clamped to the axis.
    bool PixelToXValue(int x, double* value) const { return x_.PixelToValue(x, value); }
    int CompareWithXRange(double value) const { return x_.Compare(value); }

    // 0, or -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom() { UndoAxesZoom(x_, y_); }
    // Whether the last zoom changed the axis, so an undo restores it.
    bool CanUndoZoom(bool yAxis) const { return (yAxis ? y_ : x_).CanUndo(); }
    // Fits both axes to the display spectrum.
    void AutoScale();
    // The record's axes made whole again after new settings.
    void Rebuild();

private:
    // The axes are the record's frequency and amplitude axes over the plot.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    CFft2DGraph& pane_;
    CPlotAxis x_{*this, false};
    CPlotAxis y_{*this, true};
};
