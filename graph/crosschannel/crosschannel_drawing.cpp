// Drawing of the cross-channel panes: the dotted grid, the result curve thinned to four points
// a pixel column, the axis end labels and the title.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/date_text.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/busy_guard.h"
#include "graph/core/column_reduction.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/plot_grid.h"
#include "graph/core/readout_panel.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "platform/dc.h"

// Grid offsets are pixels from the plot's left and bottom edges. The horizontal lines are
// therefore subtracted from r.bottom, so an offset of 40 in a plot whose bottom is 300 lands on
// row 260.
void CCrossChannelGraph::DrawGrid(CDC* dc) {
    RECT r;
    GetPlotRect(&r);
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    // The scope is declared after the pen, so it ends first, while the pen selected into the DC
    // still exists.
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    ForEachGridOffset(PlotAxisOf(false), r.right - r.left,
                      [&](int x) { DrawLine(dc, r.left + x, r.top, r.left + x, r.bottom); });
    ForEachGridOffset(PlotAxisOf(true), r.bottom - r.top, [&](int y) {
        const int row = ClampCoordinate(r.bottom - y);
        DrawLine(dc, r.left, row, r.right, row);
    });
}

// Works out which points the X axis covers, maps each to pixels, lets the thinner reduce them into
// pointBuffer_ and draws one polyline. BeginDraw sizes that buffer, so it must have run for the
// same plot. A result that is busy, empty or without a step draws nothing.
void CCrossChannelGraph::DrawTrace(CDC* dc) {
    // The cast is needed for the busy flag handed to the guard; the values themselves are only
    // read here.
    CrossChannelResult& result = const_cast<CrossChannelResult&>(Result());
    BusyGuard guard(result.busy);
    if (!guard.Acquired() || result.count <= 0 || pointBuffer_.empty()) return;
    RECT r;
    GetPlotRect(&r);
    const PlotAxisRange x = PlotAxisOf(false), y = PlotAxisOf(true);
    const double step = result.step;
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones, before the divisions below.
    if (!(step > 0.0)) return;
    // The points the X axis covers, one more on each side.
    int i0 = 0, i1 = 0;
    if (IsCoherence()) {
        // Coherence point i lies at i x step. With a step of 2.5 and an axis from 10 to 100 the
        // indexes are 4 - 1 = 3 and 40 + 1 = 41.
        i0 = static_cast<int>(std::trunc(x.start / step)) - 1;
        i1 = static_cast<int>(std::trunc(x.end / step)) + 1;
    } else {
        // A correlation has its zero lag at index count / 2. With 1024 points, a step of 0.5 and
        // an axis from -100 to 100, the indexes run from -200 + 512 - 1 = 311 to 200 + 512 + 1 =
        // 713.
        const int h = result.count / 2;
        i0 = static_cast<int>(std::trunc(x.start / step)) + h - 1;
        i1 = static_cast<int>(std::trunc(x.end / step)) + h + 1;
    }
    i0 = std::max(i0, 0);
    // The last index respects both the stated count and the values really held, so the loop cannot
    // read past the vector.
    i1 = std::min(i1, std::min(result.count, static_cast<int>(result.values.size())) - 1);
    if (i1 - i0 <= 0) return;
    const AxisOffsetMap xMap = MakeAxisOffsetMap(x, r.right - r.left);
    // The first member of the Y range is set to 0 whatever the axis holds; the limits and
    // divisions are taken over.
    const AxisOffsetMap yMap =
        MakeAxisOffsetMap(PlotAxisRange{0, y.start, y.end, y.perDiv, y.divisions}, r.bottom - r.top);
    const SettingsLine& trace = Line(fields_.traceLine);
    CPen pen(trace.style, trace.width, trace.colour);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    CColumnThinner thinner;
    thinner.Begin(pointBuffer_.data(), pointBuffer_.size(), ExtremeOrder::kTopFirst);
    for (int i = i0; i <= i1 && !thinner.IsFull(); ++i) {
        int px = 0, py = 0;
        // A 0 Hz point has no place on a logarithmic axis: it is left out.
        if (!xMap.Offset(PointPosition(i), &px) || !yMap.Offset(result.values[i], &py)) continue;
        thinner.Add(r.left + px, ClampCoordinate(r.bottom - py));
    }
    const int count = thinner.Finish();
    if (count > 1) dc->Polyline(pointBuffer_.data(), count);
}

// The caller owns the font, which must outlive its selection. That is why the callers declare the
// CFont before their DcScope.
void CCrossChannelGraph::SelectTextState(CDC* dc, CFont& font) {
    font.CreateFontIndirect(PaneTextFont(charSize_.cy));
    dc->SelectObject(&font);
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

void CCrossChannelGraph::DrawXLabels(CDC* dc) {
    CFont font;
    DcScope scope(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.xMinLabel, layout_.xMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    SelectTextState(dc, font);
    const PlotAxisRange x = PlotAxisOf(false);
    char start[64], end[64];
    if (IsCoherence()) {
        FormatFrequencyText(start, x.start, 1, 1);
        FormatFrequencyText(end, x.end, 1, 1);
    } else {
        // Unit and scale both follow from perDiv, so the two end labels share one unit.
        char unit[8];
        GetTimeUnitShortText(unit, x.perDiv);
        std::snprintf(start, sizeof start, "%.0f%s", ScaleMsecForDisplay(x.start, x.perDiv), unit);
        std::snprintf(end, sizeof end, "%.0f%s", ScaleMsecForDisplay(x.end, x.perDiv), unit);
    }
    DrawCellLabel(dc, layout_.xMinLabel, start, TA_LEFT);
    DrawCellLabel(dc, layout_.xMaxLabel, end, TA_RIGHT);
}

void CCrossChannelGraph::DrawYLabels(CDC* dc) {
    CFont font;
    DcScope scope(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.yMinLabel, layout_.yMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    SelectTextState(dc, font);
    const PlotAxisRange y = PlotAxisOf(true);
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", y.start);
    DrawCellLabel(dc, layout_.yMinLabel, text, TA_RIGHT);
    std::snprintf(text, sizeof text, "%.4f", y.end);
    DrawCellLabel(dc, layout_.yMaxLabel, text, TA_RIGHT);
}

void CCrossChannelGraph::DrawTitle(CDC* dc) {
    std::string title = Title();
    // A half-width pane has less room for its title, hence the limit of 14 instead of 20.
    FitToWidth(title, IsHalfWidth() ? 14 : 20);
    CFont font;
    DcScope scope(dc);
    SelectTextState(dc, font);
    DrawCellLabel(dc, layout_.title, title.c_str(), TA_LEFT);
}
