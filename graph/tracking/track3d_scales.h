// The tracking 3-D views' scale commands: auto-scale, the rectangle zoom with the kit's undo of
// each axis, the axis steps, and the click zoom on the rotation strip. Owned by a CTrack3DGraph.
// User-interface thread.
#pragma once

#include <array>

#include "graph/core/plot_axis.h"
#include "graph/tracking/track_graph_settings.h"
#include "platform/win_types.h"

class CTrack3DGraph;

// One axis of a 3-D view (0 order, 1 amplitude, 2 rotation) as the plot kit's value axis, so
// that the rectangle zoom's undo is the kit's. The view works its zooms out itself (ZoomTo).
class CTrack3DAxisLink : public CPlotAxisHost {
public:
    CTrack3DAxisLink(CTrack3DGraph& graph, int axis) : graph_(graph), axis_(axis) {}
    PlotAxisRange PlotAxisOf(bool vertical) override;
    // The rotation axis takes its step and then the window at or below the range's start.
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override { return RECT{}; }
    // An undo puts the axis back as it was, without a new window.
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;

private:
    TrackAxis& Axis();

    CTrack3DGraph& graph_;
    int axis_;
};

class CTrack3DScales {
public:
    explicit CTrack3DScales(CTrack3DGraph& graph);
    CTrack3DScales(const CTrack3DScales&) = delete;
    CTrack3DScales& operator=(const CTrack3DScales&) = delete;

    // The axes over the steps' orders, amplitudes and rotations.
    void AutoScale();
    // The rectangle zoom keeps one undo per axis.
    void ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const;
    // One item finer or coarser in the step list of the axis a step code names.
    void StepAxis(UINT code);
    // The rotation step one item finer or coarser around the rotation under the point, the
    // pointer moved to where that rotation now shows.
    void ZoomRotationAtPoint(UINT code, POINT point);

private:
    double PixelToAmplitude(int y);

    CTrack3DGraph& graph_;
    std::array<CTrack3DAxisLink, 3> links_;
    std::array<CPlotAxis, 3> axes_;
};
