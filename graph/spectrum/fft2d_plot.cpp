/*
 * Paints the plot in layers: the background, the dotted grid unless it is switched off, then the
 * trace. Recorded and monitor traces use separate point buffers, so FitPoints or BeginMonitor has
 * to size the matching one before a draw asks for that trace. The spectrum itself is read from the
 * analysis result, and only while its busy flag is held.
 */
#include "graph/spectrum/fft2d_plot.h"

#include <algorithm>

#include "graph/core/busy_guard.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_trace.h"
#include "platform/dc.h"

namespace {

void PlotLine(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

std::size_t PointCapacity(const RECT& plot) {
    // A plot 600 pixels wide gets 2500 points; an empty or inverted rectangle still gets 100.
    return static_cast<std::size_t>(std::max(0, plot.right - plot.left)) * 4 + 100;
}

}  // namespace

void CFft2DPlot::Draw(CDC* dc, const RECT& plot, Trace trace) {
    Fill(dc, plot);
    if (pane_.settings().gridOff == 0) DrawGrid(dc);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(plot));
    if (trace != Trace::kNone) DrawTrace(dc, trace == Trace::kMonitor ? monitorPoints_ : points_);
    dc->RestoreDC(saved);
}

void CFft2DPlot::Fill(CDC* dc, const RECT& plot) {
    // FillSolidRect changes the background colour of the DC, so the caller's colour is put back
    // afterwards.
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                      GetGraphAppSettings().graphBackColor);
    dc->SetBkColor(back);
}

void CFft2DPlot::DrawGrid(CDC* dc) {
    RECT r;
    pane_.GetPlotRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int saved = dc->SaveDC();
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    const SpectrumGraphSettings& s = pane_.settings();
    ForEachGridOffset(s.freqAxis, w, [&](int x) { PlotLine(dc, r.left + x, r.top, r.left + x, r.bottom); });
    ForEachGridOffset(s.ampAxis, h, [&](int y) {
        // Offsets count upwards from the bottom edge: offset 30 in a plot ending at 400 is row
        // 370.
        const int row = ClampCoordinate(r.bottom - y);
        PlotLine(dc, r.left, row, r.right, row);
    });
    // Restoring deselects the pen before its destructor deletes it.
    dc->RestoreDC(saved);
}

void CFft2DPlot::DrawTrace(CDC* dc, std::vector<POINT>& buffer) {
    Fft2DResult& res = pane_.analysis().spectrum().ResultSet();
    BusyGuard guard(res.busy);
    // When the result is in use elsewhere, this draw goes without a trace instead of waiting.
    if (!guard.Acquired()) return;
    const int count = std::min(res.displayCount, static_cast<int>(res.display.size()));
    RECT r;
    pane_.GetPlotRect(&r);
    DrawSpectrumLines(dc, r, pane_.settings(), res.display.data(), count, res.lineSpacing, buffer);
}

void CFft2DPlot::FitPoints(const RECT& plot) {
    if (IsSameRect(plot, pointRectSeen_)) return;
    pointRectSeen_ = plot;
    points_.assign(PointCapacity(plot), POINT{});
}

void CFft2DPlot::BeginMonitor(const RECT& plot) {
    monitorPoints_.assign(PointCapacity(plot), POINT{});
}

void CFft2DPlot::EndMonitor() {
    monitorPoints_.clear();
    monitorPoints_.shrink_to_fit();
}
