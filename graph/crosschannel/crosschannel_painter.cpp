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

void CCrossChannelPainter::DrawGrid(CDC* dc) {
    RECT r;
    pane_.GetPlotRect(&r);
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    // The scope is declared after the pen and so ends before it, which takes the pen out of the
    // device context before it is deleted. The other drawing methods keep the same order for pens
    // and fonts.
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    ForEachGridOffset(pane_.PlotAxisOf(false), r.right - r.left,
                      [&](int x) { DrawLine(dc, r.left + x, r.top, r.left + x, r.bottom); });
    ForEachGridOffset(pane_.PlotAxisOf(true), r.bottom - r.top, [&](int y) {
        // Offsets count upwards from the bottom edge while device rows count downwards: with
        // bottom at 400, an offset of 100 lands on row 300.
        const int row = ClampCoordinate(r.bottom - y);
        DrawLine(dc, r.left, row, r.right, row);
    });
}

void CCrossChannelPainter::DrawTrace(CDC* dc) {
    CrossChannelResult& result = const_cast<CrossChannelResult&>(pane_.Result());
    // The guard marks the result busy, which is why the const is cast away above. If it is already
    // taken, the curve is left out of this drawing instead of being read while it changes.
    BusyGuard guard(result.busy);
    if (!guard.Acquired() || result.count <= 0 || pane_.pointBuffer_.empty()) return;
    RECT r;
    pane_.GetPlotRect(&r);
    const PlotAxisRange x = pane_.PlotAxisOf(false), y = pane_.PlotAxisOf(true);
    const double step = result.step;
    // Written this way the test also refuses a NaN step, which would pass a plain comparison with
    // <= 0; step is the divisor below.
    if (!(step > 0.0)) return;
    // The points the X axis covers, one more on each side.
    int i0 = 0, i1 = 0;
    if (pane_.IsCoherence()) {
        i0 = static_cast<int>(std::trunc(x.start / step)) - 1;
        i1 = static_cast<int>(std::trunc(x.end / step)) + 1;
    } else {
        // Lag 0 sits in the middle of a correlation result. With 1024 values, a step of 0.5 ms and
        // an axis from -10 to 10 ms, h is 512 and the points run from 491 to 533.
        const int h = result.count / 2;
        i0 = static_cast<int>(std::trunc(x.start / step)) + h - 1;
        i1 = static_cast<int>(std::trunc(x.end / step)) + h + 1;
    }
    // The axis can reach beyond the data on both sides, so the indices are cut to the values
    // really present, by count and by array size.
    i0 = std::max(i0, 0);
    i1 = std::min(i1, std::min(result.count, static_cast<int>(result.values.size())) - 1);
    // A line needs two points, so a single remaining one draws nothing.
    if (i1 - i0 <= 0) return;
    const AxisOffsetMap xMap = MakeAxisOffsetMap(x, r.right - r.left);
    const AxisOffsetMap yMap =
        MakeAxisOffsetMap(PlotAxisRange{0, y.start, y.end, y.perDiv, y.divisions}, r.bottom - r.top);
    const SettingsLine& trace = pane_.Line(pane_.fields_.traceLine);
    CPen pen(trace.style, trace.width, trace.colour);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    CColumnThinner thinner;
    // The thinner writes straight into the pane's point buffer, and the loop stops once that is
    // full, so the buffer's size bounds the curve.
    thinner.Begin(pane_.pointBuffer_.data(), pane_.pointBuffer_.size(), ExtremeOrder::kTopFirst);
    for (int i = i0; i <= i1 && !thinner.IsFull(); ++i) {
        int px = 0, py = 0;
        // A 0 Hz point has no place on a logarithmic axis: it is left out.
        if (!xMap.Offset(pane_.PointPosition(i), &px) || !yMap.Offset(result.values[i], &py)) continue;
        thinner.Add(r.left + px, ClampCoordinate(r.bottom - py));
    }
    const int count = thinner.Finish();
    if (count > 1) dc->Polyline(pane_.pointBuffer_.data(), count);
}

void CCrossChannelPainter::FillPlot(CDC* dc, const RECT& plot) {
    // FillSolidRect leaves its fill colour behind as the background colour, so the former one is
    // put back for the text and dotted lines drawn later.
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(GrownByOne(plot), GetGraphAppSettings().graphBackColor);
    dc->SetBkColor(back);
}

void CCrossChannelPainter::SelectTextState(CDC* dc, CFont& font) {
    // The caller owns the font and must keep it alive as long as it is selected, so it is passed
    // in and not created as a local here.
    font.CreateFontIndirect(PaneTextFont(pane_.charSize_.cy));
    dc->SelectObject(&font);
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

void CCrossChannelPainter::PrepareLabelCells(CDC* dc, CFont& font, std::span<const RECT> cells) {
    // Old text is wiped only on a screen. The fills come before SelectTextState, which then sets
    // the background colour for the text.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : cells) dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    SelectTextState(dc, font);
}

void CCrossChannelPainter::DrawEndLabels(CDC* dc, const RECT& low, const RECT& high, const char* start,
                                         const char* end, UINT lowAlign) {
    CFont font;
    DcScope scope(dc);
    const RECT cells[] = {low, high};
    // Both cells are cleared before either label is drawn, so that the second fill cannot wipe
    // text of the first where the cells touch.
    PrepareLabelCells(dc, font, cells);
    DrawCellLabel(dc, low, start, lowAlign);
    DrawCellLabel(dc, high, end, TA_RIGHT);
}

void CCrossChannelPainter::DrawXLabels(CDC* dc) {
    const PlotAxisRange x = pane_.PlotAxisOf(false);
    char start[64], end[64];
    if (pane_.IsCoherence()) {
        FormatFrequencyText(start, x.start, 1, 1);
        FormatFrequencyText(end, x.end, 1, 1);
    } else {
        char unit[8];
        // The unit follows the time per division and not the end values, so both ends are shown in
        // the same unit.
        GetTimeUnitShortText(unit, x.perDiv);
        std::snprintf(start, sizeof start, "%.0f%s", ScaleMsecForDisplay(x.start, x.perDiv), unit);
        std::snprintf(end, sizeof end, "%.0f%s", ScaleMsecForDisplay(x.end, x.perDiv), unit);
    }
    DrawEndLabels(dc, pane_.layout_.xMinLabel, pane_.layout_.xMaxLabel, start, end, TA_LEFT);
}

void CCrossChannelPainter::DrawYLabels(CDC* dc) {
    const PlotAxisRange y = pane_.PlotAxisOf(true);
    char start[64], end[64];
    std::snprintf(start, sizeof start, "%.4f", y.start);
    std::snprintf(end, sizeof end, "%.4f", y.end);
    DrawEndLabels(dc, pane_.layout_.yMinLabel, pane_.layout_.yMaxLabel, start, end, TA_RIGHT);
}

void CCrossChannelPainter::DrawTitle(CDC* dc) {
    std::string title = pane_.Title();
    // Half-width panes get the smaller limit; the cut is made on a local copy, so the pane's own
    // title stays whole.
    FitToWidth(title, pane_.IsHalfWidth() ? 14 : 20);
    CFont font;
    DcScope scope(dc);
    SelectTextState(dc, font);
    DrawCellLabel(dc, pane_.layout_.title, title.c_str(), TA_LEFT);
}
