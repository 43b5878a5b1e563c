/*
 * Draws the text around a 3-D plot: division labels on the three axes, cursor values, analysis
 * details, title, range caption and demo mark. Positions come from the graph's geometry and panel
 * cells, values from its settings, its steps or its average, so the layout and the analysis have
 * to be current before a draw. Text routines that need the pane font hold a TextStyle while they
 * draw. Backgrounds are cleared on the screen alone, and axis units in brackets are added on the
 * printer alone. The graph's own label, trait and analysis-item functions are defined here as
 * well, as they supply what these texts show.
 */
#include "graph/tracking/track3d_texts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/strip_print_job.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_range_caption.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// The read-outs show a channel's decimals up to ten.
constexpr int kShownDecimals = 10;

// The format must take a precision and then a double, as "%8.*f" does; the decimals are limited
// before they become that precision.
std::string FormatDecimals(const char* format, int decimals, double v) {
    return FormatLabel(format, ClampDecimals(decimals, kShownDecimals), v);
}

// The text is taken by value because FitToWidth changes it in place. The width counts characters
// of the cell, not pixels.
std::string Fit(std::string text, int width) {
    FitToWidth(text, width);
    return text;
}

// The shared text style: the pane font and, on the screen, the window colour behind the text.
class TextStyle {
public:
    // The scope is made before the font is selected, so the style lasts as long as this object. It
    // has to be a named local that lives until the last text is drawn.
    TextStyle(CDC* dc, int height) : scope_(dc) {
        font_.CreateFontIndirect(PaneTextFont(height));
        dc->SelectObject(&font_);
        if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    }

private:
    DcScope scope_;
    CFont font_;
};

// FillSolidRect leaves its fill colour behind as the background colour, so the previous one is put
// back for the text that follows.
void ClearOnScreen(CDC* dc, const RECT& r) {
    if (GetDcKind(dc) != DC_KIND_SCREEN) return;
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(bk);
}

// The rectangle is a copy, since DrawText takes a writable one and the cells of the layout must
// keep their values.
void DrawIn(CDC* dc, const std::string& text, RECT r, UINT format = 0) {
    dc->DrawText(text, &r, format);
}

// A legend line across the rectangle half a row below its top, in the cursor's pen.
void Legend(CDC* dc, const RECT& r, const TrackLineStyle& c, int cy) {
    // The pen is declared before the scope so that it outlives it: locals are destroyed in reverse
    // order. The scope also bounds the clipping, which would otherwise cut off later texts.
    CPen pen(c.lineStyle, c.lineWidth, c.color);
    DcScope scope(dc);
    dc->IntersectClipRect(r);
    dc->SelectObject(&pen);
    DrawLine(dc, r.left, r.top + cy / 2, r.right, r.top + cy / 2);
}

}  // namespace

const char* Track3DAmplitudeName(int type, int weighting) {
    return StripAmplitudeUnit(type, weighting);
}

// Both axes get whole numbers here; the step and the two flags have no influence.
std::string CTrack3DGraph::AxisLabelText(double value, double, bool, bool) const {
    return FormatLabel("%.0f", value);
}

// The values are matched to the fields by position, so their order must follow the struct's
// declaration. The object is static, which keeps the returned reference valid.
const CTrack3DGraph::VariantTraits& CTrack3DGraph::Traits() const {
    static const VariantTraits kOrders{"ord",
                                       "order",
                                       "-",
                                       "(%6.*f)",
                                       {{{0.0, 2.5}, {15.0, 23.0}, {23.0, 28.0}}},
                                       {{{0.0, 2.5}, {3.0, 11.0}, {11.0, 14.0}, {15.0, 23.0}, {23.0, 28.0}}},
                                       1,
                                       2,
                                       false,
                                       "次数",
                                       false,
                                       true};
    return kOrders;
}

// The first label starts at the left edge, the last ends at the right edge, and those between are
// centred on their division lines, which keeps the end labels inside the row.
void CTrack3DTexts::DrawFrontAxisLabels(CDC* dc) {
    const Track3DGeometry g = graph_.Geometry();
    const TrackGraphSettings& s = *graph_.GetSettings();
    const RECT r = g.FrontLabelRow();
    TextStyle style(dc, g.cy());
    ClearOnScreen(dc, r);
    const TrackAxis& a = g.Normal() ? s.xAxis : s.zAxis;
    const bool x = g.Normal();
    auto first = [&](const std::string& t) { dc->TextOut(r.left, r.top, t); };
    auto centred = [&](const std::string& t, int at) {
        dc->TextOut(at - dc->GetTextExtent(t).cx / 2, r.top, t);
    };
    auto last = [&](const std::string& t) { dc->TextOut(r.right - dc->GetTextExtent(t).cx, r.top, t); };
    auto text = [&](double v) { return graph_.AxisLabelText(v, a.perDivision, x, true); };
    if (x && a.scale != 0) {
        // The checks come before log10 and the division by the decade count. The row has already
        // been cleared by then, so an unusable axis shows no labels.
        if (!(a.minimum > 0.0) || !(a.perDivision > 0.0)) return;
        // A logarithmic axis keeps its decade count in perDivision. From 0.1 over 3 decades in a
        // row 300 wide, 1 is centred at 100 and 10 at 200, with 0.1 and 100 at the ends. The count
        // is capped at 64 before its conversion, which bounds the loop.
        const int p = static_cast<int>(std::trunc((r.right - r.left) / a.perDivision));
        const int d = static_cast<int>(std::min(std::trunc(a.perDivision), 64.0));
        const double e0 = std::log10(a.minimum);
        first(text(a.minimum));
        for (int k = 1; k < d; ++k) centred(text(std::pow(10.0, e0 + k)), r.left + k * p);
        last(text(a.maximum));
    } else {
        const int n = a.divisions;
        if (n < 1) return;
        const int p = (r.right - r.left) / n;
        // The step keeps its sign, so a falling rotation axis counts down: 3000 to 1000 in 10
        // divisions gives -200.
        const double step = (a.maximum - a.minimum) / n;
        double v = a.minimum;
        first(text(v));
        for (int i = 1; i < n; ++i) {
            v += step;
            centred(text(v), r.left + i * p);
        }
        last(text(v + step));
    }
    // The unit starts where the row ends, so it does not cover the last label.
    if (GetDcKind(dc) == DC_KIND_PRINTER)
        dc->TextOut(
            r.right, r.top,
            std::string("[") + (x ? graph_.Traits().paperXUnit : RotationUnitText(s.rotationUnit)) + "]");
}

// Labels are set flush right against the box. The end labels stay within its edges; inner ones are
// centred on their lines.
void CTrack3DTexts::DrawAmplitudeLabels(CDC* dc) {
    const Track3DGeometry g = graph_.Geometry();
    const TrackAxis& y = graph_.GetSettings()->yAxis;
    const RECT b = g.AmplitudeLabelBox();
    TextStyle style(dc, g.cy());
    ClearOnScreen(dc, b);
    const int height = b.bottom - b.top;
    const bool up = g.Up();
    auto at = [&](const std::string& t, int lineOffset, int place) {
        // place: 0 lower edge on the bottom, 1 centred on the line, 2 upper edge on the top
        const SIZE e = dc->GetTextExtent(t);
        // TextOut takes the top edge of the text, and where y grows upward the top has the larger
        // value, hence the signed height. For a bottom of 200 and a text height of 16, the lowest
        // label goes to 184 with y downward and to 216 with y upward.
        const int h = up ? -e.cy : e.cy;
        const int line = up ? b.bottom + lineOffset : b.bottom - lineOffset;
        const int top = place == 0 ? b.bottom - h : place == 2 ? b.top : line - h / 2;
        dc->TextOut(b.right - e.cx, top, t);
    };
    // %g writes the minus sign itself, but a plus has to be supplied: -3 becomes "1E-3" and 2
    // becomes "1E+2".
    auto exponent = [](double e) { return FormatLabel(e >= 0.0 ? "1E+%g" : "1E%g", e); };
    if (y.scale != 0) {
        if (!(y.minimum > 0.0) || !(y.maximum > 0.0) || !(y.perDivision > 0.0)) return;
        // The height is taken without its sign because the placing helper already deals with the
        // direction.
        const int p = static_cast<int>(std::trunc(std::abs(height) / y.perDivision));
        const int m = static_cast<int>(std::min(y.perDivision, 64.0));
        const double e0 = std::log10(y.minimum);
        at(exponent(e0), 0, 0);
        for (int i = 1; i < m; ++i) at(exponent(e0 + i), i * p, 1);
        at(exponent(std::log10(y.maximum)), 0, 2);
        return;
    }
    const int n = y.divisions;
    if (n < 1) return;
    const double step = (y.maximum - y.minimum) / n;
    const int p = std::abs(height) / n;
    at(FormatLabel("%.4f", y.minimum), 0, 0);
    double v = y.minimum;
    for (int k = 1; k < n / 2; ++k) {
        v += 2 * step;
        at(FormatLabel("%.4f", v), 2 * k * p, 1);
    }
    at(FormatLabel("%.4f", y.minimum + n * step), 0, 2);
}

// The side strip shows the axis the front row does not: rotation in the normal view, order in the
// swapped one. The minimum stands at the bottom.
void CTrack3DTexts::DrawSideAxisLabels(CDC* dc) {
    const Track3DGeometry g = graph_.Geometry();
    const TrackGraphSettings& s = *graph_.GetSettings();
    const RECT b = g.SideLabelBox();
    TextStyle style(dc, g.cy());
    ClearOnScreen(dc, b);
    const TrackAxis& a = g.Normal() ? s.zAxis : s.xAxis;
    const bool x = !g.Normal();
    const bool up = g.Up();
    auto at = [&](const std::string& t, int top) { dc->TextOut(b.right - dc->GetTextExtent(t).cx, top, t); };
    auto text = [&](double v) { return graph_.AxisLabelText(v, a.perDivision, x, false); };
    // The height of a "0" stands for that of every label, as they share one font. Its sign follows
    // the direction of y, as in DrawAmplitudeLabels.
    const int h = up ? -dc->GetTextExtent("0").cy : dc->GetTextExtent("0").cy;
    const int height = std::abs(b.bottom - b.top);
    auto line = [&](int offset) { return (up ? b.bottom + offset : b.bottom - offset) - h / 2; };
    if (x && a.scale != 0) {
        if (!(a.minimum > 0.0) || !(a.perDivision > 0.0)) return;
        const int d = static_cast<int>(std::min(std::trunc(a.perDivision), 64.0));
        if (d < 1) return;
        const double e0 = std::log10(a.minimum);
        at(text(std::pow(10.0, e0)), b.bottom - h);
        for (int k = 1; k < d; ++k) at(text(std::pow(10.0, e0 + k)), line(k * (height / d)));
        at(text(std::pow(10.0, std::log10(a.maximum))), b.top);
    } else {
        const int n = a.divisions;
        if (n < 1) return;
        const int p = height / n;
        // The step is a magnitude here, and the direction is applied in the loop. From 3000 down
        // to 1000 in 10 divisions it is 200, so the inner labels read 2600, 2200, 1800 and 1400.
        const double step = std::fabs(a.maximum - a.minimum) / n;
        const bool falling = a.minimum > a.maximum;
        at(text(a.minimum), b.bottom - h);
        double v = a.minimum;
        for (int k = 1; k < n / 2; ++k) {
            v += falling ? -2 * step : 2 * step;
            at(text(v), line(2 * k * p));
        }
        at(text(a.maximum), b.top);
    }
    // The text's top edge is put on the bottom of the box, which places the unit just under the
    // lowest label.
    if (GetDcKind(dc) == DC_KIND_PRINTER)
        at(std::string("[") + (x ? graph_.Traits().paperXUnit : RotationUnitText(s.rotationUnit)) + "]",
           b.bottom);
}

// With time sync on, the values come from the step at the first rotation cursor, otherwise from
// the average. Nothing is drawn unless the condition is open and the channel's texts are found.
void CTrack3DTexts::DrawReadouts(CDC* dc) {
    const Track3DLayout& cells = graph_.panel_.Cells();
    CDataManager* data = GetGraphDataManager();
    if (!data || (data->GetStateFlags() & kStateConditionOpen) == 0) return;
    CTrack3DGraph::ChannelTexts texts;
    if (!graph_.FindChannelTexts(&texts)) return;
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    const bool sync = graph_.TimeSync();
    const int si = graph_.FindStepByRotation(s.zCursors[0].position);
    // Beyond this line si is a valid step index when sync is on. With sync off it may be negative
    // and must not be used as an index.
    if (sync && si < 0) return;
    TextStyle style(dc, g.cy());
    const std::string amplitudeUnit = s.amplitudeType == 4 ? std::string("dB") : texts.unit;
    const char* rotationUnit = RotationUnitText(s.rotationUnit);
    // Counts the cursors drawn, not the cursor number, so a hidden first cursor leaves no gap: the
    // second moves up. Each one takes two cells, the legend and the value.
    int row = 0;
    for (int c = 0; c < 2; ++c) {
        const TrackLineStyle& cursor = s.zCursors[c];
        if (cursor.hidden != 0 || 2 * row + 1 >= static_cast<int>(cells.markerRows.size())) continue;
        Legend(dc, cells.markerRows[2 * row], cursor, g.cy());
        DrawIn(dc, Fit(FormatLabel("%g", cursor.position) + rotationUnit, 21), cells.markerRows[2 * row + 1]);
        ++row;
    }
    if (s.zCursors[0].hidden == 0 && s.zCursors[1].hidden == 0 && cells.deltaRow.size() >= 2) {
        DrawIn(dc, "⊿Z", cells.deltaRow[0]);
        DrawIn(
            dc,
            Fit(FormatLabel("%g", std::fabs(s.zCursors[1].position - s.zCursors[0].position)) + rotationUnit,
                21),
            cells.deltaRow[1]);
    }
    // One step's overall has a fixed format, while the averaged one takes the family's own, so the
    // two can be told apart.
    if (cells.overallRow.size() >= 3) {
        DrawIn(dc, "OA", cells.overallRow[0]);
        const std::string value =
            sync ? FormatDecimals("%8.*f", texts.decimals, graph_.steps_.steps[si].overall)
                 : FormatDecimals(graph_.Traits().averagedOverall, texts.decimals,
                                  graph_.average_.ShownOverall());
        DrawIn(dc, Fit(value, 8), cells.overallRow[1]);
        DrawIn(dc, Fit(texts.unit, 5), cells.overallRow[2]);
    }
    // While monitoring, the rotation cursors and the overall value are shown, but not the values
    // at the order cursors.
    if (IsGraphMonitoring()) return;
    const int rows = std::min(cells.traceRowCount, 8);
    for (int t = 0; t < rows; ++t) {
        const TrackLineStyle& c = s.orderCursors[t];
        // Each order cursor has five cells: legend, position, unit, value and amplitude unit. The
        // row follows the cursor number, so a hidden cursor leaves its row empty, unlike the
        // rotation cursors above.
        if (c.hidden == 1 || 5 * t + 4 >= static_cast<int>(cells.traceRows.size())) continue;
        const RECT* r = &cells.traceRows[5 * t];
        Legend(dc, r[0], c, g.cy());
        DrawIn(dc, Fit(FormatLabel("%8.3f", c.position), 8), r[1], DT_RIGHT);
        DrawIn(dc, graph_.Traits().xUnit, r[2]);
        std::string value = graph_.Traits().noValue;
        // The shown spectrum is read only within its own lines.
        const int lines =
            sync ? graph_.steps_.steps[si].lineCount : static_cast<int>(graph_.average_.Shown().size());
        // The product is the first order past the spectrum. With 100 lines of 0.25, a cursor at 25
        // keeps the family's no-value text. The index is checked again, as it comes from a
        // separate conversion.
        if (c.position < lines * graph_.OrderResolution()) {
            const int k = graph_.OrderToLineIndex(c.position, sync ? si : -1);
            if (k >= 0 && k < lines) {
                const double v = sync ? graph_.steps_.steps[si].spectrum[k] : graph_.average_.Shown()[k];
                value = FormatDecimals("%8.*f", texts.decimals, v);
            }
        }
        DrawIn(dc, Fit(value, 8), r[3], DT_RIGHT);
        DrawIn(dc, Fit(amplitudeUnit, 5), r[4]);
    }
}

void CTrack3DTexts::DrawInfoBlock(CDC* dc) {
    const Track3DLayout& cells = graph_.panel_.Cells();
    const Track3DGeometry g = graph_.Geometry();
    TextStyle style(dc, g.cy());
    // The cells are cleared before the channel is looked up, so a channel that is not found leaves
    // an empty block and no old text.
    for (const RECT& r : cells.infoRects) ClearOnScreen(dc, r);
    CTrack3DGraph::ChannelTexts texts;
    if (!graph_.FindChannelTexts(&texts)) return;
    const TrackGraphSettings& s = *graph_.GetSettings();
    std::string analysis = texts.analysis;
    if (!IsGraphMonitoring() && texts.ac) {
        // The cut to 13 leaves room for the three characters of "(AC" within the item's width of
        // 16.
        TruncateDbcs(analysis, 13);
        analysis += "(AC";
    }
    const char* averaging[] = {"Avg.PH", "Avg.SUM", "Avg.EXP"};
    const bool sync = graph_.TimeSync();
    // Items and cells are paired by index, so the order here is the order in the panel. An extra
    // item in AnalysisInfo shifts all that follow it.
    std::vector<CTrack3DGraph::InfoItem> items = {
        {"ANA:", 4}, {analysis, 16}, {"REV:", 4}, {texts.rotation, 16}, {texts.unit, 8}};
    for (CTrack3DGraph::InfoItem& item : graph_.AnalysisInfo(texts)) items.push_back(std::move(item));
    items.push_back({Track3DAmplitudeName(s.amplitudeType, s.weighting), 8});
    const int mode = s.averaging.type;
    // The names are indexed by averaging type 0 to 2. Any other type, or time sync, reads as off.
    items.push_back({sync ? "Avg.OFF" : mode >= 0 && mode <= 2 ? averaging[mode] : "Avg.OFF", 8});
    // An empty text is still added, so that its padding covers a count shown earlier and the item
    // keeps its cell.
    items.push_back({sync ? std::string() : FormatText("n%d", graph_.average_.StepCount()), 8});
    // The shorter of the two lists ends the loop; items without a cell are not drawn.
    for (std::size_t i = 0; i < items.size() && i < cells.infoRects.size(); ++i)
        DrawIn(dc, Fit(items[i].text, items[i].width), cells.infoRects[i]);
}

// These entries go between the channel's unit and the amplitude type in the information block. The
// resolution and the line setting are shown as fractions, so a stored 8 reads "1/8".
std::vector<CTrack3DGraph::InfoItem> CTrack3DGraph::AnalysisInfo(const ChannelTexts& texts) {
    const TrackGraphSettings& s = *GetSettings();
    std::vector<InfoItem> items = {{FormatLabel("%g", texts.maxOrder)},
                                   {FormatText("1/%d", s.orderResolution)}};
    if (Traits().fftLinesItem) items.push_back({FormatText("1/%d", s.fftLines)});
    items.push_back({FftWindowShortName(s.windowKind, std::nullopt)});
    return items;
}

void CTrack3DTexts::DrawTitle(CDC* dc) {
    TextStyle style(dc, graph_.charSize_.cy);
    DrawIn(dc, Fit(graph_.TitleText(), 20), graph_.panel_.Cells().title);
}

void CTrack3DTexts::DrawRangeCaption(CDC* dc) {
    const Track3DLayout& cells = graph_.panel_.Cells();
    // The caption is placed from the last information cell, so without cells there is nowhere to
    // put it.
    if (cells.infoRects.empty()) return;
    TextStyle style(dc, graph_.charSize_.cy);
    DrawTrackRangeCaption(dc, cells.infoRects.back(), graph_.charSize_.cy, *graph_.GetSettings());
}

void CTrack3DTexts::DrawDemoMark(CDC* dc) {
    const Track3DGeometry g = graph_.Geometry();
    RECT r = g.Far();
    r.top += 1;
    r.bottom += 1;
    DcScope scope(dc);
    CFont font;
    LOGFONT lf = PaneTextFont(GetDcKind(dc) == DC_KIND_PRINTER ? -140 : 72);
    font.CreateFontIndirect(lf);
    dc->SelectObject(&font);
    // With a transparent background, what is already drawn stays visible between the letters.
    dc->SetBkMode(TRANSPARENT);
    // The light grey is for the screen; other devices keep the text colour they have.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetTextColor(RGB(192, 192, 192));
    }
    dc->DrawText("DEMO", &r, DT_RIGHT | DT_SINGLELINE);
}

void CTrack3DTexts::DrawAxisLabels(CDC* dc) {
    DrawFrontAxisLabels(dc);
    DrawAmplitudeLabels(dc);
    DrawSideAxisLabels(dc);
}
