// CContourTimeAxis: the colour-contour pane's time axis, ms across the plot and always linear,
// on the record's time axis: time <-> pixel, the start on a whole division,
// the time-per-division steps of the side combo and the zoom notices, the spin shift, the zoom
// to a span on the time-division list with the kit's undo, the zoom around a point and the fit
// to the frames. Owned by the pane's axes part. User-interface thread.
#pragma once

#include "graph/core/plot_axis.h"
#include "graph/core/spectrum_graph_settings.h"
#include "platform/win_types.h"

class CGraph2D;

class CContourTimeAxis : private CPlotAxisHost {
public:
    CContourTimeAxis(SpectrumGraphSettings& settings, CGraph2D& pane) : settings_(settings), pane_(pane) {}

    int ToPixel(double t);
    // The time at column x, clamped to the axis; false when the axis maps none.
    bool TimeAt(int x, double* t);
    // The same, the axis start when the axis maps none.
    double PixelToTime(int x);
    int Compare(double t) const;

    // The axis starts on a whole division at or toward zero from t.
    void StartAt(double t);
    // The division list's item for the axis's division, 0 when none matches.
    int StepIndex() const;
    // A division of perDiv ms (the list's item `index`), the axis started at `position`.
    void UseStep(double perDiv, double position);
    void ApplyStep(int index, double position);
    // One item finer (step -1) or coarser (1), kept inside the list.
    void Step(int step);
    // One division back (`lower`) or on, without a new start.
    void Shift(bool lower);

    // The kit's value axis on the division list: the zoom to a span with its undo, the fit to
    // a span from a start.
    CPlotAxis& axis() { return axis_; }
    const CPlotAxis& axis() const { return axis_; }
    // A finer (`in`) or coarser division centred on the time under the point, and the mouse
    // pointer moved onto that time.
    void ZoomAtPoint(bool in, POINT point);

private:
    // The kit's range of the axis: always linear; a range stored starts on a whole division, one
    // given back by an undo stands as it was.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;

    SpectrumGraphSettings& settings_;
    CGraph2D& pane_;
    CPlotAxis axis_{*this, false, PlotScaleList::kTime};
};
