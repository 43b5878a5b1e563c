// CContourAxes: the colour-contour pane's three axes: the time across (CContourTimeAxis), the
// frequency up the plot (Hz, linear or logarithmic) and the level as colour. Frequency and level
// are kit value axes on the record; to the kit the frequency axis is the horizontal one and the
// level the vertical one, so their scale lists are the Hz and the value lists, and the pane maps
// frequencies to its rows itself. The rectangle zoom of time and frequency with its undo, the
// steps of the zoom notices and the fit to the data. Owned by the pane. User-interface thread.
#pragma once

#include "graph/core/plot_axis.h"
#include "graph/spectrum/contour_time_axis.h"

class CFftContourGraph;

class CContourAxes : private CPlotAxisHost {
public:
    explicit CContourAxes(CFftContourGraph& pane);

    CContourTimeAxis& time() { return time_; }
    CPlotAxis& frequency() { return freq_; }
    CPlotAxis& level() { return level_; }

    int FrequencyToPixel(double f);
    double PixelToFrequency(int y);

    // Time and frequency zoomed to the part of the rectangle inside the plot; only this zoom
    // stays undoable. -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const { return time_.axis().CanUndo() || freq_.CanUndo(); }
    // A step of a zoom notice (time, value or z axis in or out); the caller synchronises the combos.
    void Step(int code);
    // Time, frequency and level fitted to the frames.
    void AutoScale();

private:
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    CFftContourGraph& pane_;
    CContourTimeAxis time_;
    CPlotAxis freq_{*this, false};
    CPlotAxis level_{*this, true};
};
