// The order-spectrum panes' layout and drawing: the pane's boxes in character cells, the grid,
// the curve thinned to four points a pixel column, the end labels, the read-outs right of the
// plot, the information column left of it, the title and the printed analysis range.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/busy_guard.h"
#include "graph/core/column_reduction.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_grid.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/track_order_graph.h"
#include "graph/tracking/track_range_caption.h"
#include "graph/tracking/tracking_family.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Each pair is a left and right offset from x0, and the rectangles are appended, so the order of
// calls fixes the index by which the drawing code finds a cell. With a negative h the rectangle's
// bottom lies above its top, as for a printer's rows.
void AddRow(std::vector<RECT>& list, int x0, int top, int h,
            std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& [l, r] : cells) list.push_back(RECT{x0 + l, top, x0 + r, top + h});
}

// A row ending at `end` lies inside a panel ending at `bottom` (a printer's rows run upwards).
bool RowFits(int end, int bottom, int h) {
    // A height of zero fits nowhere. The open-ended row loops in LayoutPanel rely on this to stop
    // when the character height is 0.
    return h > 0 ? end <= bottom : h < 0 && end >= bottom;
}

// The smallest and largest of n values; false when one of them is a NaN or infinite. Four lanes
// at a time (the compiler leaves the scalar form alone at -O2).
bool FiniteExtremes(const float* v, int n, float* low, float* high) {
    using Lanes = float __attribute__((vector_size(16)));
    // The extremes start at opposite infinities so that the first finite value replaces both. With
    // n = 0 they would be returned that way along with true, so the caller has to pass at least
    // one value.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Lanes lo = {kInf, kInf, kInf, kInf}, hi = -lo, zero = {0, 0, 0, 0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Lanes x;
        std::memcpy(&x, v + i, sizeof x);
        // A comparison with a NaN is false, so a NaN never enters lo or hi. The extremes alone
        // would not reveal it, which is why a separate sum is kept.
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
        zero += x * 0.0f;  // NaN from a NaN or an infinity
    }
    float l = kInf, h = -kInf, z = 0.0f;
    // Takes the last n % 4 values one by one: for n = 10 the lanes cover 0 to 7 and this loop
    // covers 8 and 9.
    for (; i < n; ++i) {
        l = v[i] < l ? v[i] : l;
        h = v[i] > h ? v[i] : h;
        z += v[i] * 0.0f;
    }
    for (int k = 0; k < 4; ++k) {
        l = lo[k] < l ? lo[k] : l;
        h = hi[k] > h ? hi[k] : h;
        z += zero[k];
    }
    *low = l;
    *high = h;
    // Finite values add 0 or -0, and both compare equal to 0. A single NaN in the sum stays there
    // and makes the comparison false.
    return z == 0.0f;
}

// Line i of a spectrum at i x spacing as a point of the curve: its pixel column from the plot's
// left and its y, the height held to what a DC can take.
struct CurveAxes {
    // The maps are held by reference and have to outlive this object. DrawCurve keeps both as
    // locals for the length of the ReduceCurve call.
    const AxisOffsetMap& x;
    const AxisOffsetMap& y;
    double spacing;
    int bottom;
    bool Column(int i, int* px) const { return x.Offset(i * spacing, px); }
    // The height before it is held; false for a value the axis cannot place.
    bool Height(double v, int* h) const { return y.Offset(v, h); }
    // True when clamping would leave the height as it is. Two different heights beyond the limit
    // clamp to the same y, so ReduceCurve tests this before it trusts a column's extremes.
    static bool Held(int h) { return ClampCoordinate(h) == h; }
    // Heights count upwards from the plot's bottom while y counts downwards, hence the
    // subtraction. With bottom 400, a height of 150 gives y = 250.
    int Y(int h) const { return bottom - ClampCoordinate(h); }
};

// The first line after `i` (on pixel column px) that lies on another column, or last + 1; the
// columns rise or fall with the line, so the edge is searched from a guess of n lines.
int ColumnEnd(const CurveAxes& axes, int i, int px, int last, int n) {
    // A line the axis cannot place counts as lying elsewhere, so it ends the column just as a line
    // on another pixel does.
    auto on = [&](int k) {
        int q = 0;
        return axes.Column(k, &q) && q == px;
    };
    // Throughout the search lo is on column px, and hi is either a line known to be off it or last
    // + 1. The result is therefore above i, which keeps ReduceCurve moving forward.
    int lo = i, hi = last + 1;
    // Tries the width of the previous column first, as neighbours are often about equally wide.
    // From i = 100 with n = 10 the guess is 109; if that is on the column and 110 is not, two
    // probes settle it.
    const int guess = i + std::max(1, n) - 1;
    if (guess > i && guess <= last) {
        if (on(guess))
            lo = guess;
        else
            hi = guess;
    }
    // Widen from lo until a line lies elsewhere, then halve the gap.
    for (int step = 1; hi == last + 1 && lo < last; step *= 2) {
        // The step doubles, so from lo = 109 the probes are 110, 112, 116 and so on. The min keeps
        // k within last; once lo reaches last, the loop ends with hi still at last + 1.
        const int k = lo + std::min(step, last - lo);
        if (on(k))
            lo = k;
        else
            hi = k;
    }
    // Plain bisection, valid because the columns are monotonic: if both ends of a stretch are on
    // px, so is everything between them.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (on(mid))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// Lines first .. last into the thinner, as they would go in point by point: a line the axes
// cannot place is passed over. Pixel column by pixel column instead: as both axes are monotonic,
// a column's highest and lowest points are those of its largest and smallest values, and only
// a column holding a NaN, an infinity or a height that is held goes point by point.
void ReduceCurve(const float* a, int first, int last, const CurveAxes& axes, int left,
                 CColumnThinner& thinner) {
    // A width of 1 makes the first guess equal to i, which ColumnEnd ignores, so the first column
    // is found by widening alone.
    int n = 1;
    for (int i = first; i <= last && !thinner.IsFull();) {
        int px = 0;
        if (!axes.Column(i, &px)) {
            ++i;
            continue;
        }
        const int end = ColumnEnd(axes, i, px, last, n);
        n = end - i;
        // The whole-column path needs both extremes finite, placeable and unclamped, and the first
        // and last values placeable too. If one test fails, the column falls through to the loop
        // below.
        float low = 0.0f, high = 0.0f;
        int hLow = 0, hHigh = 0, hFirst = 0, hLast = 0;
        if (FiniteExtremes(a + i, n, &low, &high) && axes.Height(low, &hLow) && axes.Height(high, &hHigh) &&
            CurveAxes::Held(hLow) && CurveAxes::Held(hHigh) && axes.Height(a[i], &hFirst) &&
            axes.Height(a[end - 1], &hLast)) {
            // The first and last heights go in beside the extremes because the curve enters and
            // leaves the column there. Without them the joins to the neighbouring columns would
            // run from the wrong heights.
            thinner.AddColumn(left + px, axes.Y(hFirst), axes.Y(hLow), axes.Y(hHigh), axes.Y(hLast));
        } else {
            for (int k = i; k < end; ++k) {
                int h = 0;
                if (axes.Height(a[k], &h)) thinner.Add(left + px, axes.Y(h));
            }
        }
        i = end;
    }
}

}  // namespace

// Fills layout_ for the drawing methods, which address the cells by their index in each list.
// Changing the number or order of cells here means changing the indices in DrawReadouts,
// DrawCursorRow and DrawInfoColumn's texts as well.
void CTrackOrderGraph::LayoutPanel() {
    const int c = charSize_.cx, h = charSize_.cy;
    RECT plot, pane, info;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    GetInfoPanelRect(&info);
    GetUnderPlotCell2(&layout_.xSpin);
    // The frequency pane's lin/log combo comes first, its division combo beside it.
    if (IsFrequency()) {
        GetUnderPlotCell3(&layout_.xTypeCombo);
        GetUnderPlotCell4(&layout_.xScaleCombo);
    } else {
        GetUnderPlotCell3(&layout_.xScaleCombo);
    }
    GetYSpinRect(&layout_.ySpin);
    GetYAxisTypeComboRect(&layout_.yTypeCombo);
    GetYScaleComboRect(&layout_.yScaleCombo);
    GetUnderPlotCell1(&layout_.xMinLabel);
    GetXMaxLabelRect(&layout_.xMaxLabel);
    GetYMaxLabelRect(&layout_.yMaxLabel);
    GetYMinLabelRect(&layout_.yMinLabel);
    GetMarkerRowRect(&layout_.markerRow);
    GetRangeBarRect(&layout_.rangeBar);
    GetTitleRect(&layout_.title);
    // The rows below are appended, so a second layout without this clearing would leave the old
    // cells in front and the drawing would keep using them.
    for (auto* list : {&layout_.rangeBox, &layout_.deltaZBoxes, &layout_.zBoxes, &layout_.overallBoxes,
                       &layout_.cursorTableBoxes, &layout_.infoBoxes})
        list->clear();
    const int x = info.left, t = info.top, half = h / 2;
    // The casts cut towards zero: a character width of 7 gives 17 for 2.5 characters and 24 for
    // 3.5.
    const int c25 = static_cast<int>(2.5 * c), c35 = static_cast<int>(3.5 * c);
    layout_.cursorRowCount = 0;
    if (!IsHalfWidth()) {
        AddRow(layout_.rangeBox, x, t, h, {{0, 27 * c}});
        AddRow(layout_.deltaZBoxes, x, t + h, h, {{0, c35}, {4 * c, 27 * c}});
        AddRow(layout_.zBoxes, x, t + 2 * h + half, h, {{0, c25}, {3 * c, 11 * c}, {11 * c, 17 * c}});
        AddRow(layout_.overallBoxes, x, t + 3 * h + half, h, {{0, c25}, {15 * c, 23 * c}, {23 * c, 28 * c}});
        // Adds cursor rows until one would pass the panel's bottom. With t = 0, h = 16 and a
        // bottom of 200, the first row starts at 72 and the eighth ends at exactly 200, so
        // cursorRowCount becomes 8.
        for (int k = 0;; ++k) {
            const int top = t + 4 * h + half + k * h;
            if (!RowFits(top + h, info.bottom, h)) break;
            // Five cells to a cursor: line sample, position, its unit, value and its unit.
            // DrawCursorRow multiplies the cursor's index by this five.
            AddRow(layout_.cursorTableBoxes, x, top, h,
                   {{0, c25}, {3 * c, 11 * c}, {11 * c, 14 * c}, {15 * c, 23 * c}, {23 * c, 28 * c}});
            ++layout_.cursorRowCount;
        }
    } else {
        AddRow(layout_.rangeBox, x, t, h, {{0, 16 * c}});
        AddRow(layout_.rangeBox, x, t + h, h, {{0, 16 * c}});
        AddRow(layout_.deltaZBoxes, x, t + 2 * h, h, {{0, c35}, {4 * c, 16 * c}});
        AddRow(layout_.zBoxes, x, t + 3 * h + half, h, {{0, c25}, {3 * c, 11 * c}, {11 * c, 16 * c}});
        // The half-width pane puts the overall value on a second line, but the list still holds
        // label, value and unit in that order, so DrawReadouts needs no separate case.
        AddRow(layout_.overallBoxes, x, t + 4 * h + half, h, {{0, c25}});
        AddRow(layout_.overallBoxes, x, t + 5 * h + half, h, {{3 * c, 11 * c}, {11 * c, 16 * c}});
        for (int k = 0;; ++k) {
            // Here a cursor takes two lines, so the top advances by 2h and the fit test covers
            // both. The cells split three and two, which keeps the five per cursor.
            const int top = t + 6 * h + half + 2 * k * h;
            if (!RowFits(top + 2 * h, info.bottom, h)) break;
            AddRow(layout_.cursorTableBoxes, x, top, h, {{0, c25}, {3 * c, 11 * c}, {11 * c, 13 * c}});
            AddRow(layout_.cursorTableBoxes, x, top + h, h, {{3 * c, 11 * c}, {11 * c, 16 * c}});
            ++layout_.cursorRowCount;
        }
    }
    const int q = pane.left, p = plot.top;
    const bool hw = IsHalfWidth();
    // These cells are measured from the pane's left edge and the plot's top, not from the panel on
    // the right. Their order has to match that of the texts DrawInfoColumn passes on.
    auto box = [&](int top, int l, int r) { layout_.infoBoxes.push_back(RECT{q + l, top, q + r, top + h}); };
    box(p + h, c, 5 * c);
    hw ? box(p + 2 * h, 2 * c, 14 * c) : box(p + h, 5 * c, 17 * c);
    box(hw ? p + 3 * h : p + 2 * h, c, 5 * c);
    hw ? box(p + 4 * h, 2 * c, 14 * c) : box(p + 2 * h, 5 * c, 17 * c);
    box(hw ? p + 5 * h : p + 3 * h, c, 9 * c);
    box((hw ? p + 6 * h : p + 4 * h) + half, c, 9 * c);
    box((hw ? p + 7 * h : p + 5 * h) + half, c, 9 * c);
    // Seven boxes are in the list by now; this adds four for the ratio and frequency panes and
    // five for the others, 11 or 12 in total. PrintRangeText takes the last one, so its place
    // moves with this count.
    const int last = IsRatio() || IsFrequency() ? 10 : 11;
    for (int n = 7; n <= last; ++n) box((hw ? p + 9 * h : p + 7 * h) + (n - 7) * h, c, 9 * c);
}

// The flags choose which parts of the layout are repainted, and they may be combined. Without a
// host view nothing happens.
void CTrackOrderGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    std::vector<RECT> rects;
    if (flags & 0x001) GetPaneRect(&rects.emplace_back());
    // Uses the stored plot rectangle instead of asking for the current one, so the area repainted
    // is the one held in lastPlotRect_.
    if (flags & 0x002) rects.push_back(lastPlotRect_);
    // The masks overlap on purpose: bit 0x004 repaints the labels of both axes, 0x008 those of x
    // alone and 0x010 those of y alone.
    if (flags & 0x00C) rects.insert(rects.end(), {layout_.xMinLabel, layout_.xMaxLabel});
    if (flags & 0x014) rects.insert(rects.end(), {layout_.yMinLabel, layout_.yMaxLabel});
    for (const auto* list : {&layout_.rangeBox, &layout_.deltaZBoxes, &layout_.zBoxes, &layout_.overallBoxes,
                             &layout_.cursorTableBoxes})
        if (flags & 0x040) rects.insert(rects.end(), list->begin(), list->end());
    if (flags & 0x080) rects.insert(rects.end(), layout_.infoBoxes.begin(), layout_.infoBoxes.end());
    if (flags & 0x100) rects.push_back(layout_.rangeBar);
    for (const RECT& r : rects) {
        // Text and lines can touch the pixel just outside a cell; DrawAxisLabels clears its cells
        // grown by the same one pixel.
        const RECT grown = GrownByOne(r);
        host->InvalidateRect(&grown, erase);
    }
}

// Paints straight onto the host's DC instead of invalidating, so the read-outs and the information
// column are blanked without waiting for a paint message.
void CTrackOrderGraph::EraseReadouts() {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    for (const auto* list : {&layout_.rangeBox, &layout_.deltaZBoxes, &layout_.zBoxes, &layout_.overallBoxes,
                             &layout_.cursorTableBoxes, &layout_.infoBoxes})
        for (const RECT& r : *list) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

void CTrackOrderGraph::DrawGrid(CDC* dc) {
    RECT plot;
    GetPlotRect(&plot);
    DrawPlotGrid(dc, plot, axes_.x().Range(), axes_.y().Range(), GetGraphAppSettings().gridColor);
}

void CTrackOrderGraph::DrawCurve(CDC* dc) {
    // CombineBatchResults takes the same busy flag while it replaces the averaged spectrum. If the
    // flag is already held, this call draws nothing.
    BusyGuard guard(busy_);
    int n = 0;
    const float* a = DrawnSpectrum(&n);
    const double spacing = request_.lineSpacing;
    // Written as !(spacing > 0.0) so that a NaN is refused along with zero and negative values,
    // before the divisions below.
    if (!guard.Acquired() || !a || n < 1 || pointBuffer_.empty() || !(spacing > 0.0)) return;
    const PlotAxisRange x = axes_.x().Range(), y = axes_.y().Range();
    const int first = std::max(0, static_cast<int>(std::trunc(x.start / spacing)) - 1);
    const int last = std::min(n - 1, static_cast<int>(std::trunc(x.end / spacing)) + 1);
    if (last - first <= 0) return;
    RECT plot;
    GetPlotRect(&plot);
    const AxisOffsetMap xMap = MakeAxisOffsetMap(x, plot.right - plot.left);
    const AxisOffsetMap yMap = MakeAxisOffsetMap(y, plot.bottom - plot.top);
    const TrackLineStyle& line = settings_.plotLine;
    CPen pen(line.lineStyle, line.lineWidth, line.color);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    CColumnThinner thinner;
    // The thinner writes into pointBuffer_ and gets its size as the limit; ReduceCurve stops once
    // it reports itself full.
    thinner.Begin(pointBuffer_.data(), pointBuffer_.size(), ExtremeOrder::kTopFirst);
    ReduceCurve(a, first, last, CurveAxes{xMap, yMap, spacing, plot.bottom}, plot.left, thinner);
    const int count = thinner.Finish();
    if (count > 1) dc->Polyline(pointBuffer_.data(), count);
}

void CTrackOrderGraph::DrawAxisLabels(CDC* dc) {
    DcScope scope(dc);
    // On the screen the labels are rewritten in place, so the old text has to be cleared first.
    // Other kinds of DC skip the fill.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.xMinLabel, layout_.xMaxLabel, layout_.yMinLabel, layout_.yMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    CFont font;
    texts_.SelectTextFont(dc, font);
    const TrackAxis& x = settings_.xAxis;
    if (IsFrequency()) {
        char low[64] = {}, high[64] = {};
        DrawCellLabel(dc, layout_.xMinLabel, FormatFrequencyText(low, x.minimum, 1, 1), TA_LEFT);
        DrawCellLabel(dc, layout_.xMaxLabel, FormatFrequencyText(high, x.maximum, 1, 1), TA_RIGHT);
    } else {
        DrawCellLabel(dc, layout_.xMinLabel, (TrackFormat("%.0f", x.minimum) + "ord").c_str(), TA_LEFT);
        DrawCellLabel(dc, layout_.xMaxLabel, (TrackFormat("%.0f", x.maximum) + "ord").c_str(), TA_RIGHT);
    }
    DrawCellLabel(dc, layout_.yMinLabel,
                  TrackAmplitudeLabel(settings_.yAxis, settings_.yAxis.minimum).c_str(), TA_RIGHT);
    DrawCellLabel(dc, layout_.yMaxLabel,
                  TrackAmplitudeLabel(settings_.yAxis, settings_.yAxis.maximum).c_str(), TA_RIGHT);
}

std::string CTrackOrderGraph::AmplitudeTypeText() const {
    return TrackAmplitudeTypeText(settings_.amplitudeType, settings_.weighting);
}

// A flag other than 0 leaves out the range and ⊿Z rows and draws the rest. Nothing at all is drawn
// until a condition is open and the channel's texts are available.
void CTrackOrderGraph::DrawReadouts(CDC* dc, int flag) {
    CDataManager* data = GetGraphDataManager();
    TrackChannelTexts channel;
    if (!data || (data->GetStateFlags() & kStateConditionOpen) == 0 || !texts_.AnalysisTexts(&channel))
        return;
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    const bool hw = IsHalfWidth();
    const std::string unit = RotationUnitText(settings_.rotationUnit);
    const std::string amplitudeUnit = settings_.amplitudeType == 4 ? "dB" : channel.unit;
    const int step = ShownStep();
    if (flag == 0 && !layout_.rangeBox.empty()) {
        // With an analysis range from 3000 to 1000 and a selection of 1500 and 2500, the two
        // directions differ, so the pair is swapped and reads 2500<->1500.
        double a = settings_.rangeSelStart, b = settings_.rangeSelEnd;
        // In the analysis range's direction.
        if ((settings_.rangeStart < settings_.rangeEnd) != (a < b)) std::swap(a, b);
        // The lengths given to TrackFitted here and below are the cell widths of LayoutPanel in
        // characters, such as 27 for the full-width range row and 16 for a half-width one. Change
        // the two together.
        if (!hw) {
            DrawCellLabel(dc, layout_.rangeBox[0],
                          TrackFitted(TrackFormat("%g", a) + "<->" + TrackFormat("%g", b) + unit, 27).c_str(),
                          TA_LEFT);
        } else if (layout_.rangeBox.size() >= 2) {
            DrawCellLabel(dc, layout_.rangeBox[0], TrackFitted(TrackFormat("%g", a), 16).c_str(), TA_LEFT);
            DrawCellLabel(dc, layout_.rangeBox[1], TrackFitted(TrackFormat(" <->%g", b) + unit, 16).c_str(),
                          TA_LEFT);
        }
        if (layout_.deltaZBoxes.size() >= 2) {
            DrawCellLabel(dc, layout_.deltaZBoxes[0], "⊿Z", TA_LEFT);
            DrawCellLabel(dc, layout_.deltaZBoxes[1],
                          TrackFitted(TrackFormat("%g", std::fabs(b - a)) + unit, hw ? 12 : 23).c_str(),
                          TA_LEFT);
        }
    }
    if (layout_.zBoxes.size() >= 3) {
        DrawCellLabel(dc, layout_.zBoxes[0], "Z", TA_LEFT);
        // A position exists only in single-step mode with a step chosen; otherwise a dash is
        // shown, while the unit beside it is still drawn.
        const std::string z = step >= 0 && StepMode() ? TrackFormat("%8g", steps_.steps[step].value) : "-";
        DrawCellLabel(dc, layout_.zBoxes[1], TrackFitted(z, 8).c_str(), TA_LEFT);
        DrawCellLabel(dc, layout_.zBoxes[2], TrackFitted(unit, hw ? 5 : 6).c_str(), TA_LEFT);
    }
    if (layout_.overallBoxes.size() >= 3) {
        DrawCellLabel(dc, layout_.overallBoxes[0], "OA", TA_LEFT);
        // The dash stays when no step is shown or, for a range, when nothing was averaged. Outside
        // the ratio and frequency panes a range's overall stands in brackets; six digits plus two
        // brackets give the same eight characters as the plain form.
        std::string oa = "-";
        // A range that combined nothing has no overall, whatever an earlier one was.
        if (step >= 0 && StepMode())
            oa = FormatLabel("%8.*f", ClampDecimals(channel.decimals), steps_.steps[step].overall);
        else if (step >= 0 && averagedCount_ > 0)
            oa = FormatLabel(IsRatio() || IsFrequency() ? "%8.*f" : "(%6.*f)",
                             ClampDecimals(channel.decimals), shownOverall_);
        DrawCellLabel(dc, layout_.overallBoxes[1], TrackFitted(oa, 8).c_str(), TA_LEFT);
        DrawCellLabel(dc, layout_.overallBoxes[2], TrackFitted(amplitudeUnit, 5).c_str(), TA_LEFT);
    }
    if (IsGraphMonitoring()) return;
    // Goes through all eight cursors whatever the pane's height; DrawCursorRow itself drops the
    // hidden ones and those without a row in the layout.
    for (int i = 0; i < 8; ++i) DrawCursorRow(dc, i, channel, amplitudeUnit, step);
}

// Refreshes a single cursor's numbers, under the same conditions as DrawReadouts. The line sample
// and the units do not depend on the cursor's position and are left as they stand.
void CTrackOrderGraph::DrawCursorReadout(CDC* dc, int cursor) {
    CDataManager* data = GetGraphDataManager();
    TrackChannelTexts channel;
    if (!data || (data->GetStateFlags() & kStateConditionOpen) == 0 || IsGraphMonitoring() ||
        !texts_.AnalysisTexts(&channel))
        return;
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    DrawCursorRow(dc, cursor, channel, settings_.amplitudeType == 4 ? "dB" : channel.unit, ShownStep(), true);
}

void CTrackOrderGraph::DrawCursorRow(CDC* dc, int i, const TrackChannelTexts& channel,
                                     const std::string& amplitudeUnit, int step, bool valuesOnly) {
    // The test against cursorRowCount has to come before the cell lookup, since a low panel holds
    // fewer rows than there are cursors.
    if (i < 0 || i >= 8 || i >= layout_.cursorRowCount) return;
    const TrackLineStyle& cursor = settings_.orderCursors[i];
    if (cursor.hidden == 1) return;
    // Cursor 2 starts at cell 10 and uses cells 10 to 14.
    const RECT* cells = &layout_.cursorTableBoxes[static_cast<std::size_t>(i) * 5];
    if (!valuesOnly) DrawCursorSample(dc, cells[0], cursors_.CursorLookOf(i), std::abs(charSize_.cy));
    DrawCellLabel(dc, cells[1], TrackFitted(TrackFormat("%8.3f", cursor.position), 8).c_str(), TA_RIGHT);
    if (!valuesOnly) DrawCellLabel(dc, cells[2], IsFrequency() ? "Hz" : "ord", TA_LEFT);
    // -1 means no line. A step of 100 lines at a spacing of 0.25 covers positions below 25, so a
    // cursor at 25 keeps -1 and shows a dash.
    int line = -1;
    // The frequency pane looks its lines up in the step with more lines.
    if (step >= 0 && !IsFrequency())
        line = cursor.position < steps_.steps[step].lineCount * request_.lineSpacing
                   ? FindLineByOrder(cursor.position, step)
                   : -1;
    else
        line = FindLineByOrder(cursor.position, -1);
    // The value comes from the step's own spectrum in single-step mode and from shown_ otherwise.
    // The line is checked against the length of the array it is read from, because the two can
    // differ.
    std::string value = "-";
    if (StepMode() && step >= 0 && line >= 0 && line < steps_.steps[step].lineCount)
        value = FormatLabel("%8.*f", ClampDecimals(channel.decimals), steps_.steps[step].spectrum[line]);
    else if (!StepMode() && line >= 0 && line < static_cast<int>(shown_.size()))
        value = FormatLabel("%8.*f", ClampDecimals(channel.decimals), shown_[line]);
    DrawCellLabel(dc, cells[3], TrackFitted(value, 8).c_str(), TA_RIGHT);
    if (!valuesOnly) DrawCellLabel(dc, cells[4], TrackFitted(amplitudeUnit, 5).c_str(), TA_LEFT);
}

void CTrackOrderGraph::DrawInfoColumn(CDC* dc, int flag) {
    std::vector<std::string> texts;
    if (!texts_.InfoColumnTexts(&texts)) return;
    std::string averaging;
    if (flag == 0) {
        // Single-step mode reads Avg.OFF whatever averaging type is set, as does a type other than
        // 0, 1 and 2.
        const int t = settings_.averaging.type;
        averaging = StepMode() ? "Avg.OFF"
                    : t == 0   ? "Avg.PH"
                    : t == 1   ? "Avg.SUM"
                    : t == 2   ? "Avg.EXP"
                               : "Avg.OFF";
    }
    // Both texts are appended even when empty, so the number of texts stays the same and they keep
    // their places among the boxes.
    texts.push_back(TrackFitted(averaging, 8));
    texts.push_back(TrackFitted(
        flag == 0 && displayOptions_.averagingOff == 0 ? TrackFormat("n%.0f", averagedCount_) : "", 8));
    texts_.DrawInfoCells(dc, layout_.infoBoxes, texts);
}

void CTrackOrderGraph::DrawTitle(CDC* dc) {
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    DrawCellLabel(dc, layout_.title,
                  TrackFitted(TrackKindTitle(analysisType_), IsHalfWidth() ? 14 : 20).c_str(), TA_LEFT);
}

void CTrackOrderGraph::PrintRangeText(CDC* dc) {
    // The list is empty until LayoutPanel has run, and back() on an empty vector is undefined.
    if (layout_.infoBoxes.empty()) return;
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    DrawTrackRangeCaption(dc, layout_.infoBoxes.back(), charSize_.cy, settings_);
}
