// Painting of the cross-spectrum and FRF plots: the dotted grids, the frames, the Y labels of
// each plot, the magnitude and phase traces thinned to four points a pixel column, the title.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "data/util/text_fit.h"
#include "graph/core/busy_guard.h"
#include "graph/core/column_reduction.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/plot_grid.h"
#include "graph/core/readout_panel.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "platform/dc.h"

namespace {

// A logarithmic axis shows its bound as a power of ten: 100 gives 1E+2 and 0.001 gives 1E-3, where
// the minus sign comes from the number itself. A bound between decades keeps its fraction, so 50
// gives 1E+1.69897. The value must be above 0 there.
std::string LevelText(const PlotAxisRange& axis, double v) {
    char text[64];
    if (axis.scale == 0) {
        std::snprintf(text, sizeof text, "%.4f", v);
    } else {
        const double e = std::log10(v);
        std::snprintf(text, sizeof text, e >= 0.0 ? "1E+%g" : "1E%g", e);
    }
    return text;
}

}  // namespace

// The pen is declared before the scope, so the scope ends first and the pen is no longer selected
// when it is destroyed. The other drawing methods keep the same order with their pens and fonts.
void CCrossSpectrumGraph::DrawSpectrumGrid(CDC* dc) {
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    const PlotAxisRange x = PlotAxisOf(false);
    // Both plots share the frequency axis, so the same offsets are drawn in each, over that plot's
    // own height.
    auto verticals = [&](const RECT& r) {
        ForEachGridOffset(x, r.right - r.left,
                          [&](int dx) { DrawLine(dc, r.left + dx, r.top, r.left + dx, r.bottom); });
    };
    // Offsets count upwards from the bottom edge while device rows grow downwards, hence the
    // subtraction. The clamp keeps the row within drawable coordinates.
    auto horizontal = [&](const RECT& r, int dy) {
        const int row = ClampCoordinate(r.bottom - dy);
        DrawLine(dc, r.left, row, r.right, row);
    };
    if (ShowsMagnitude()) {
        const RECT m = GetMagnitudePlotRect();
        verticals(m);
        ForEachGridOffset(PlotAxisOf(true), m.bottom - m.top, [&](int dy) { horizontal(m, dy); });
    }
    if (ShowsPhase()) {
        const RECT p = GetPhasePlotRect();
        verticals(p);
        // -90, 0 and +90 degrees.
        for (int i = 1; i <= 3; ++i) horizontal(p, i * (p.bottom - p.top) / 4);
    }
}

void CCrossSpectrumGraph::DrawPlotFrame(CDC* dc) {
    if (ShowsMagnitude()) DrawBox(dc, GetMagnitudePlotRect());
    if (ShowsPhase()) DrawBox(dc, GetPhasePlotRect());
}

// The cells of the plots on show are gathered first and prepared in one call, so that magnitude
// and phase labels share one font. A hidden plot's cells are left alone.
void CCrossSpectrumGraph::DrawSpectrumYLabels(CDC* dc) {
    CFont font;
    DcScope scope(dc);
    std::vector<RECT> cells;
    if (ShowsMagnitude()) cells.insert(cells.end(), {layout_.yMinLabel, layout_.yMaxLabel});
    if (ShowsPhase()) cells.insert(cells.end(), {cells_.phaseYMinLabel, cells_.phaseYMaxLabel});
    painter_.PrepareLabelCells(dc, font, cells);
    if (ShowsMagnitude()) {
        const PlotAxisRange y = PlotAxisOf(true);
        DrawCellLabel(dc, layout_.yMinLabel, LevelText(y, y.start).c_str(), TA_RIGHT);
        DrawCellLabel(dc, layout_.yMaxLabel, LevelText(y, y.end).c_str(), TA_RIGHT);
    }
    if (ShowsPhase()) {
        // The phase axis is fixed, so these two labels do not depend on any setting.
        DrawCellLabel(dc, cells_.phaseYMinLabel, "-180ﾟ", TA_RIGHT);
        DrawCellLabel(dc, cells_.phaseYMaxLabel, "180ﾟ", TA_RIGHT);
    }
}

void CCrossSpectrumGraph::DrawMagnitudeTrace(CDC* dc) {
    DrawLineTrace(dc, GetMagnitudePlotRect(), computation_.display().values, false);
}

void CCrossSpectrumGraph::DrawPhaseTrace(CDC* dc) {
    DrawLineTrace(dc, GetPhasePlotRect(), computation_.displayPhase(), true);
}

// Draws either curve; phase selects the fixed phase axis in place of the magnitude axis. A redraw
// that arrives while a computation holds the busy flag draws no curve, because the arrays may be
// half written.
void CCrossSpectrumGraph::DrawLineTrace(CDC* dc, const RECT& r, const std::vector<float>& values,
                                        bool phase) {
    CrossChannelResult& result = computation_.display();
    BusyGuard guard(result.busy);
    if (!guard.Acquired() || pointBuffer_.empty()) return;
    const double df = result.step;
    const int count = std::min(result.count, static_cast<int>(values.size()));
    // Written as a negation so that a spacing that is not a number is refused along with 0, before
    // it is used as a divisor.
    if (!(df > 0.0) || count <= 0) return;
    const PlotAxisRange x = PlotAxisOf(false);
    // One line beyond each end of the axis, so that the curve reaches the plot's edges.
    const int a = std::max(static_cast<int>(std::clamp(std::trunc(x.start / df), -1e9, 1e9)) - 1, 0);
    const int b = std::min(static_cast<int>(std::clamp(std::trunc(x.end / df), -1e9, 1e9)) + 1, count - 1);
    // A single line has no neighbour to connect to, so nothing is drawn.
    if (b - a <= 0) return;
    const AxisOffsetMap xMap = MakeAxisOffsetMap(x, r.right - r.left);
    const AxisOffsetMap yMap = MakeAxisOffsetMap(phase ? kPhaseAxis : PlotAxisOf(true), r.bottom - r.top);
    const SettingsLine& trace = settings_.plotLine;
    CPen pen(trace.style, trace.width, trace.colour);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    // Many lines can fall on one pixel column. The thinner collects the points in order of
    // frequency and writes into pointBuffer_, and the loop stops early if that is full.
    CColumnThinner thinner;
    thinner.Begin(pointBuffer_.data(), pointBuffer_.size(), ExtremeOrder::kTopFirst);
    for (int i = a; i <= b && !thinner.IsFull(); ++i) {
        int px = 0, py = 0;
        // The 0 Hz line has no place on a logarithmic axis, nor has a value of 0 or below on a
        // logarithmic magnitude axis: such a line is held at the bottom by the clamp.
        if (!xMap.Offset(i * df, &px)) continue;
        // Half the lowest int, because subtracting the lowest itself from r.bottom would overflow.
        // This gives a row far below the plot, which the clamp then brings into range.
        if (!yMap.Offset(values[i], &py)) py = std::numeric_limits<int>::min() / 2;
        thinner.Add(r.left + px, ClampCoordinate(r.bottom - py));
    }
    // Finish closes the last column, so the number of points is known only after it.
    const int points = thinner.Finish();
    if (points > 1) dc->Polyline(pointBuffer_.data(), points);
}

// With one curve on show the title carries a suffix that names it, and the fitting is given that
// suffix along with the width. With both curves the plain title is fitted. A half-width pane
// allows 14, a full one 20.
void CCrossSpectrumGraph::DrawSpectrumTitle(CDC* dc) {
    std::string title = Title();
    const int w = IsHalfWidth() ? 14 : 20;
    if (settings_.graphType == 0)
        FitToWidthWithSuffix(title, w, IsTransfer() ? "(Gain" : "(Mag");
    else if (settings_.graphType == 1)
        FitToWidthWithSuffix(title, w, "(Phase");
    else
        FitToWidth(title, w);
    CFont font;
    DcScope scope(dc);
    painter_.SelectTextState(dc, font);
    DrawCellLabel(dc, layout_.title, title.c_str(), TA_LEFT);
}
