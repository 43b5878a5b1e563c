// What the X-Y pane shows around its plot: the pairs' own scale bars, the caption, the pair
// title of printed copies and the read-out panel.
#include "graph/timeseries/xy_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "dsp/calc_rms.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "graph/timeseries/panel_text.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/data_file_manager.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// Both channels with channel data, channel information and analog samples.
bool FindShownPair(const XYGroupChan& pair, TyChannel* x, TyChannel* y) {
    // The callers use info and the samples of both channels without further checks, so all
    // conditions are tested here. On false, x and y may be partly filled and must not be used.
    CDataManager* manager = GetGraphDataManager();
    return FindTyChannel(manager, pair.xCchannel, x) && FindTyChannel(manager, pair.yCchannel, y) &&
           x->info && y->info && x->IsAnalog() && y->IsAnalog();
}

std::string ChannelName(std::int32_t id) {
    char text[32] = {};
    FormatChannelName(text, id);
    return text;
}

// Text in a cell, fitted to `width` bytes (blanks clear what stood there before).
void Text(CDC* dc, const RECT& cell, std::string text, int width) {
    DrawFittedLabel(dc, cell, std::move(text), width);
}

}  // namespace

std::string XyPairText(const XYGroupChan& pair) {
    return ChannelName(pair.xCchannel) + " - " + ChannelName(pair.yCchannel);
}

// Draws one bar for each shown pair, stacked downwards in the pair's colour, with its range ends
// as labels. The index k counts only the bars drawn, so a hidden pair or one with a missing
// channel leaves no gap.
void CXyPanel::DrawXScales(CDC* dc) {
    const XyLayout& layout = pane_.layout();
    const SIZE cs = pane_.cell();
    const RECT a = layout.xScale;
    const int cw = cs.cx;
    const int ch = cs.cy;
    PanelText text(dc, ch);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    // The strip is cleared before the group is looked up, so a pane without a group ends up with
    // an empty strip and not with old bars. Only the screen is filled.
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->FillSolidRect(GrownByOne(a), GetSysColor(COLOR_WINDOW));
    const XYGroup* group = pane_.Group();
    if (!group) return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    int k = 0;
    for (int i = 0; i < XyPairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        TyChannel x, y;
        if (pair.xDispFlag == 1 || !FindShownPair(pair, &x, &y)) continue;
        // Each bar takes two text heights, one for the line and one for its labels: with top 100
        // and height 16 the bars lie at 108, 140 and 172.
        const int row = a.top + ch / 2 + 2 * ch * k;
        CPen line(PS_SOLID, 1, pair.line.color);
        dc->SelectObject(&line);
        DrawLine(dc, a.left, row, a.right, row);
        // Selecting the black pen for the ticks also takes the pair's pen out of the DC before it
        // is destroyed at the end of this pass.
        dc->SelectObject(&black);
        DrawLine(dc, a.left, row - cw / 2, a.left, row + cw / 2);
        DrawLine(dc, a.right, row - cw / 2, a.right, row + cw / 2);
        const double lo = pair.xDispRangeMin;
        const double hi = pair.xDispRangeMax;
        int x0 = 0;
        // Zero gets its own tick only strictly inside the range, which may also run from high to
        // low. A range of -5 to 15 has one; 0 to 10 has none, because its end label already reads
        // 0.
        if (((lo < 0.0 && 0.0 < hi) || (hi < 0.0 && 0.0 < lo)) &&
            ValueToOffset(0.0, lo, hi, a.right - a.left, &x0)) {
            DrawLine(dc, a.left + x0, row - cw / 2, a.left + x0, row + cw / 2);
            dc->TextOut(a.left + x0 - dc->GetTextExtent("0").cx / 2, row + ch / 2, "0");
        }
        const std::string high = FormatText("%g", hi);
        dc->TextOut(a.left, row + ch / 2, FormatText("%g", lo));
        // The right label is moved left by its own width so that it ends at the bar's end and
        // stays inside the strip.
        dc->TextOut(a.right - dc->GetTextExtent(high).cx, row + ch / 2, high);
        ++k;
    }
}

// The upright counterpart of DrawXScales: bars are placed from the strip's right edge towards the
// left, and skipped pairs take no room.
void CXyPanel::DrawYScales(CDC* dc) {
    const XyLayout& layout = pane_.layout();
    const SIZE cs = pane_.cell();
    const RECT a = layout.yScale;
    const int cw = cs.cx;
    // The height loses its sign because it serves here as a horizontal distance, the room the
    // turned labels need to the left of their bar.
    const int h = std::abs(cs.cy);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen) {
        // The inner scope confines what the fill changes in the DC, so the text set-up below
        // starts from the caller's state.
        DcScope scope(dc);
        dc->FillSolidRect(GrownByOne(a), GetSysColor(COLOR_WINDOW));
    }
    // The angle is in tenths of a degree, so 900 is a quarter turn; its sign is reversed when
    // printing.
    PanelText text(dc, cs.cy, dc->IsPrinting() ? -900 : 900);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    const XYGroup* group = pane_.Group();
    if (!group) return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    int m = 1;
    for (int i = 0; i < XyPairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        TyChannel x, y;
        if (pair.yDispFlag == 1 || !FindShownPair(pair, &x, &y)) continue;
        const int lineX = a.right - cw * m;
        const int labelX = lineX - cw / 2 - h;
        DrawTurnedScaleBar(dc,
                           TurnedScaleBar{lineX, a.top, a.bottom, pair.yDispRangeMin, pair.yDispRangeMax,
                                          pair.line.color, labelX, labelX, false},
                           cw / 2, &black);
        // Each bar with its labels takes four cell widths: with right edge 60 and width 8 the
        // first line is at 52 and the next at 20.
        m += 4;
    }
}

void CXyPanel::DrawCaption(CDC* dc) {
    const XyLayout& layout = pane_.layout();
    const SIZE cs = pane_.cell();
    PanelText text(dc, cs.cy);
    Text(dc, layout.title, "XY", pane_.IsHalfWidth() ? 14 : 20);
}

void CXyPanel::DrawPairTitle(CDC* dc) {
    const XyLayout& layout = pane_.layout();
    const SIZE cs = pane_.cell();
    const XYGroupChan* pair = pane_.SelectedPair();
    TyChannel x, y;
    if (!pair || !FindShownPair(*pair, &x, &y)) return;
    PanelText text(dc, cs.cy);
    Text(dc, layout.combo, XyPairText(*pair), pane_.IsHalfWidth() ? 12 : 18);
}

// Draws the group name and one row per pair in both modes. With monitoring set, the rows take the
// live tick's values, and the time range, marker and difference cells are left alone, since they
// refer to recorded samples. Nothing is drawn until a condition is open.
void CXyPanel::DrawReadouts(CDC* dc, int monitoring, int clearRows) {
    const XyLayout& layout = pane_.layout();
    const SIZE cs = pane_.cell();
    CDataManager* manager = GetGraphDataManager();
    if (!dc || !manager || (manager->GetStateFlags() & kStateConditionOpen) == 0) return;
    const XYGroup* group = pane_.Group();
    if (!group) return;
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const bool half = pane_.IsHalfWidth();
    const int ch = cs.cy;
    // Texts cover only the cells they are written to, so rows that no longer have a pair keep
    // their old contents unless the caller asks for this clearing.
    if (clearRows == 1 && screen) {
        DcScope scope(dc);
        for (const RECT& r : layout.rowRects) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    }
    PanelText text(dc, ch);
    Text(dc, layout.groupName, group->name, half ? 14 : 26);
    const double start = xy::timeRangeStart(pane_.settings());
    const double end = xy::timeRangeEnd(pane_.settings());
    const int wide = half ? 12 : 23;
    if (monitoring == 0 && layout.rangeRects.size() >= (half ? 2u : 1u) && layout.deltaTRects.size() >= 2) {
        // The stored start may lie after the end, so the two are put in order for display: 800 and
        // 200 read 200.000<->800.000ms, with a difference of 600.000ms.
        const double a = std::min(start, end);
        const double b = std::max(start, end);
        if (half) {
            Text(dc, layout.rangeRects[0], FormatText("%.3f", a), 16);
            Text(dc, layout.rangeRects[1], FormatText(" <->%.3fms", b), 16);
        } else {
            Text(dc, layout.rangeRects[0], FormatText("%.3f<->%.3fms", a, b), 27);
        }
        DrawCellLabel(dc, layout.deltaTRects[0], "⊿T", TA_LEFT);
        Text(dc, layout.deltaTRects[1], FormatText("%.3fms", std::fabs(end - start)), wide);
    }

    const TyCursorSettings* markers = pane_.settings().cursors;
    const int rmsWindow = TyRmsWindow(manager);
    // Gives the text of one side of a pair, or a dash when there is no value. On recorded data the
    // value is read at marker 0 alone, so hiding that marker blanks all the values; marker 1
    // counts only in the differences further down.
    auto valueText = [&](const TyChannel& c, bool rms, int pairIndex, int side) -> std::string {
        if (monitoring == 0 && markers[0].hidden != 0) return " - ";
        const int digits = c.info->decimalPoint;
        if (monitoring != 0) {
            // The values the last live tick copied under the data mutex.
            float v = 0.0f;
            return pane_.live().LiveValue(pairIndex, side, &v) ? FormatText("%.*f", ClampDecimals(digits), v)
                                                               : " - ";
        }
        const double period = c.Period();
        const double k = period > 0.0 ? markers[0].position / period : -1.0;
        // This test keeps NaN and huge times away from the rounding, and a period of zero arrives
        // here as -1.0.
        if (!(k > -1.0) || !(k < c.data->dtCount) || !c.data->Values()) return " - ";
        const int i = RoundToInt(k);
        // Rounding can leave the range again: with 100 samples, 99.6 passes the first test but
        // becomes 100, and -0.7 becomes -1.
        if (i < 0 || i >= c.data->dtCount) return " - ";
        const float* v = c.data->Values();
        const double value = rms ? CalcRmsAround(v, c.data->dtCount, rmsWindow, i) : v[i];
        return FormatText("%.*f", ClampDecimals(digits), value);
    };
    const int count = XyPairCount(*group);
    const int first = group->xyAux[1];
    // The rows are a window on the pairs that starts at xyAux[1]: with first 2, five pairs and
    // room for four rows, rows 0 to 2 show pairs 2 to 4. A negative start leaves the rows before
    // pair 0 empty.
    for (int r = 0; r < layout.rowCapacity && first + r < count; ++r) {
        if (first + r < 0) continue;
        const XYGroupChan& pair = group->xChan[first + r];
        TyChannel x, y;
        // Unlike the scale bars, a pair that can't be shown keeps its row, which stays blank, so a
        // row always stands for pair first + r.
        if (!FindShownPair(pair, &x, &y)) continue;
        // A row owns seven consecutive cells: the pen sample, then name, value and unit for X and
        // the same for Y. Row 2 starts at cell 14 and its Y side uses 18 to 20, so the layout must
        // supply seven cells for each row of its capacity.
        const RECT* cells = &layout.rowRects[static_cast<std::size_t>(7 * r)];
        // With lineFlag 0 the recorded value is an RMS over a window around the marker instead of
        // the single sample, and the unit gets an "r" to tell them apart.
        const bool rms = pair.lineFlag == 0;
        DrawPenSample(dc, cells[0], pair.line.style, pair.line.width, pair.line.color, ch);
        const TyChannel* both[2] = {&x, &y};
        const std::int32_t ids[2] = {pair.xCchannel, pair.yCchannel};
        for (int side = 0; side < 2; ++side) {
            const TyChannel& c = *both[side];
            Text(dc, cells[1 + 3 * side], ChannelName(ids[side]) + " " + c.info->name, half ? 11 : 10);
            Text(dc, cells[2 + 3 * side], valueText(c, rms, first + r, side), 8);
            Text(dc, cells[3 + 3 * side], std::string(c.info->unit) + (rms ? "r" : ""), half ? 3 : 4);
        }
    }
    if (monitoring != 0) return;

    // Marker cells come in twos, pen sample then time, so both markers need four; with fewer in
    // the layout neither is drawn.
    for (int m = 0; m < 2 && layout.markerRects.size() >= 4; ++m) {
        if (markers[m].hidden != 0) continue;
        const RECT& legend = layout.markerRects[static_cast<std::size_t>(2 * m)];
        DrawPenSample(dc, legend, markers[m].lineStyle, markers[m].lineWidth, markers[m].color, ch);
        Text(dc, layout.markerRects[static_cast<std::size_t>(2 * m + 1)],
             FormatText("%.3fms", markers[m].position), wide);
    }
    const XYGroupChan* pair = pane_.SelectedPair();
    // A difference needs both markers and a selected pair; otherwise these cells are not touched,
    // and what they showed before stays until ClearReadouts.
    if (markers[0].hidden != 0 || markers[1].hidden != 0 || !pair || layout.deltaRects.size() < 4) return;
    const bool rms = pair->lineFlag == 0;
    const std::int32_t ids[2] = {pair->xCchannel, pair->yCchannel};
    for (int side = 0; side < 2; ++side) {
        TyChannel c;
        // The sides are looked up one at a time, so a missing channel drops only its own
        // difference.
        if (!FindTyChannel(manager, ids[side], &c) || !c.info) continue;
        const double period = c.Period();
        const int count0 = c.data->dtCount;
        auto index = [&](double t) {
            // Times outside the samples, NaN and a missing period all give -1. The result can
            // still equal the count after rounding, which is why both indices are tested against
            // it again before the samples are read.
            const double k = period > 0.0 ? t / period : -1.0;
            return k > -1.0 && k < count0 ? RoundToInt(k) : -1;
        };
        const int i0 = index(markers[0].position);
        const int i1 = index(markers[1].position);
        DrawCellLabel(dc, layout.deltaRects[static_cast<std::size_t>(2 * side)], side == 0 ? "⊿X" : "⊿Y",
                      TA_LEFT);
        const std::string unit = std::string(c.info->unit) + (rms ? "r" : "");
        std::string value;
        if (i0 >= 0 && i0 < count0 && i1 >= 0 && i1 < count0 && c.data->Values()) {
            const double d = std::fabs(c.data->Values()[i0] - c.data->Values()[i1]);
            value = FormatText("%.*f", ClampDecimals(c.info->decimalPoint), d) + unit;
        } else {
            value = "- " + unit;
        }
        Text(dc, layout.deltaRects[static_cast<std::size_t>(2 * side + 1)], value, wide);
    }
}

// Blanks the rows and the marker, difference and time cells directly on the host window. The group
// name is not among them and stays.
void CXyPanel::ClearReadouts() {
    const XyLayout& layout = pane_.layout();
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    DcScope scope(dc);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const auto* list :
         {&layout.rowRects, &layout.markerRects, &layout.deltaRects, &layout.rangeRects, &layout.deltaTRects})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
}
