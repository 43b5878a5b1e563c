// The display limits of an X-Y pair under zoom and the spin buttons: pure computations on one
// axis's minimum and maximum (either may be the larger), any thread; and CXyZoom, the X-Y pane's
// value axes over the selected pair's limits, which zoom, undo and halve or double them
// (user-interface thread, owned by its pane).
#pragma once

#include "graph/core/plot_axis.h"
#include "platform/win_types.h"

class CXyGraph;

struct XyLimits {
    double min = 0.0;
    double max = 0.0;
};

// The limits showing lo .. hi of min .. max (the values at the zoom rectangle's edges): the
// kit's tenth-of-span rule, which the pane's value axes zoom by.
bool XyZoomedLimits(double min, double max, double lo, double hi, XyLimits* out);

// The limits moved by a tenth of the span: delta > 0 moves the data left (or down) on the
// screen whatever the orientation. Each limit is kept at six decimals, as the spins show it.
XyLimits XyStepLimits(double min, double max, int delta);

class CXyZoom : private CPlotAxisHost {
public:
    explicit CXyZoom(CXyGraph& pane) : pane_(pane) {}

    // Zoom of the selected pair: 0, or -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const { return x_.CanUndo() || y_.CanUndo(); }
    // Notices 58 to 61: the selected pair's X or Y limits halved or doubled.
    void ScaleSelectedPairRange(UINT code);

private:
    // The value axes are the selected pair's limits; an undo goes back to the pair it zoomed.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;
    bool PlotAxisZoomable(bool vertical) override;
    int PlotAxisTarget(bool vertical) override;
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;

    CXyGraph& pane_;
    CPlotAxis x_{*this, false, PlotZoomRule::kTenthOfSpan};
    CPlotAxis y_{*this, true, PlotZoomRule::kTenthOfSpan};
};
