// CFft2DPlot: the plot of the FFT-2D pane: its background, the dotted grid and the spectrum
// trace clipped to the plot, with the point buffers of a recorded draw (fitted to the plot) and
// of a monitor draw (made when monitoring begins), so a redraw allocates nothing. Owned by the
// pane. User-interface thread.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

class CDC;
class CFft2DGraph;

class CFft2DPlot {
public:
    // What a plot draw puts over the grid: nothing (a live draw leaves the trace to the monitor
    // drawing), the recorded trace or the monitor's.
    enum class Trace { kNone, kRecorded, kMonitor };

    explicit CFft2DPlot(CFft2DGraph& pane) : pane_(pane) {}

    // Background, grid when on, and the trace clipped to the plot grown by one.
    void Draw(CDC* dc, const RECT& plot, Trace trace);
    void DrawGrid(CDC* dc);
    // The recorded draw's buffer, made anew when the plot changed.
    void FitPoints(const RECT& plot);
    void BeginMonitor(const RECT& plot);
    void EndMonitor();
    // Points the trace of a draw (or of a monitor draw) may take.
    std::size_t TracePointCapacity(bool monitor) const { return (monitor ? monitorPoints_ : points_).size(); }

private:
    void Fill(CDC* dc, const RECT& plot);
    void DrawTrace(CDC* dc, std::vector<POINT>& buffer);

    CFft2DGraph& pane_;
    RECT pointRectSeen_{};
    std::vector<POINT> points_;         // (plot width x 4 + 100) points
    std::vector<POINT> monitorPoints_;  // the same while monitoring
};
