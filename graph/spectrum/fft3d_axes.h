// The FFT-3D view's axes. The frequency axis (across) and the level axis (up) are the plot kit's
// value axes with the spectrum panel as their plot; the time axis runs up the time panel over
// the time division list and keeps its zoom undo in a kit axis of its own. Both read and write
// the view's settings record. Owned by CFft3DGraph; user-interface thread.
#pragma once

#include "graph/core/plot_axis.h"
#include "platform/win_types.h"

class CFft3DGraph;

// The time axis: rows of the time panel (time grows upwards) and times, its spin and steps over
// the time division list, the zoom to a band of rows (undone by the kit axis), the zoom around a
// point and the fit to the frames.
class CFft3DTimeAxis : private CPlotAxisHost {
public:
    explicit CFft3DTimeAxis(CFft3DGraph& g) : g_(g) {}

    // Time <-> row, clamped to the panel and the axis.
    int ToPixel(double t);
    double FromPixel(int y);
    bool Contains(double t) const;
    // A division down (step >= 1) or up.
    void Scroll(int step);
    // A division of the list (item data in microseconds): from the axis start, or from the
    // whole division below it.
    void ApplyItem(int data, bool keepStart);
    // The item `step` items from the axis's own.
    void StepItem(int step);
    // The rows from r.bottom up to r.top; the axis before goes onto the undo.
    void ZoomToRows(const RECT& r);
    // A list step finer (zoom in) or coarser around the time at p, the pointer kept on it.
    void ZoomAround(UINT code, POINT p);
    void Fit(double first, double last);
    bool Undo() { return undo_.Undo(); }
    bool CanUndo() const { return undo_.CanUndo(); }
    void ClearUndo() { undo_.ClearUndo(); }

private:
    int ItemIndex() const;
    PlotAxisRange PlotAxisOf(bool) override;
    void SetPlotAxis(bool, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    CFft3DGraph& g_;
    CPlotAxis undo_{*this, true, PlotScaleList::kTime};
};

// The three axes together: frequency and level of the spectrum panel, the time axis beside;
// zoom to a rectangle over both panels, zoom back, the scale steps and auto-scale.
class CFft3DAxes : private CPlotAxisHost {
public:
    explicit CFft3DAxes(CFft3DGraph& g) : g_(g), time_(g) {}

    CPlotAxis& frequency() { return freq_; }
    CPlotAxis& level() { return amp_; }
    CFft3DTimeAxis& time() { return time_; }
    // The axis a control slot of the frequency or level group changes.
    CPlotAxis& OfSlot(int slot);
    // Frequency <-> column of the spectrum panel (the pixel unclamped, the frequency clamped).
    int FrequencyToPixel(double f);
    double PixelToFrequency(int x);
    bool FrequencyInside(double f) const;

    // The zoom notices (55 .. 65) and auto-scale.
    void ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const;
    void StepScale(UINT code);
    void AutoScale();

private:
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    CFft3DGraph& g_;
    CPlotAxis freq_{*this, false};
    CPlotAxis amp_{*this, true};
    CFft3DTimeAxis time_;
};
