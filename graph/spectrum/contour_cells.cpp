// What the colour-contour pane draws around its colour map: where everything goes, the dotted
// grid, the colour bar that explains the colours, the end labels of the three axes, the
// read-outs of the markers and pick-ups, the information panel and the title.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/date_text.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/level_colours.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/contour_graph.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// The pane's character cell.
SIZE CellSize(CGraph2D& pane) {
    SIZE cell{};
    pane.GetCharSize(&cell);
    return cell;
}

// Cuts toward zero, which turns the fractional row offsets of Layout into pixels: with a 16-pixel
// cell, 400 - 3.4 * 16 = 345.6 becomes 345.
int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// A logarithmic axis from 0 or below has no drawing.
bool LogAxisDrawable(const SpectrumAxis& a) {
    // A linear axis passes with whatever start it has. On a logarithmic one a NaN start fails the
    // comparison with 0 and an infinite one fails isfinite; the end of the axis is not looked at.
    const double start = a.position;
    return a.scale == 0 || (start > 0.0 && std::isfinite(start));
}

// The text set-up of the labels, read-outs, panel and title: the pane font and, on the
// screen, the window colour behind the text; the DC is restored by its owner.
class TextScope {
public:
    // scope_ is constructed before this body runs, so it takes hold of the DC before the font and
    // the background colour are changed.
    TextScope(CDC* dc, int height) : scope_(dc) {
        LOGFONT f;
        f.lfHeight = height;
        f.lfCharSet = DEFAULT_CHARSET;
        f.lfPitchAndFamily = FIXED_PITCH;
        f.lfFaceName = "ＭＳ ゴシック";
        font_.CreateFontIndirect(f);
        dc->SelectObject(&font_);
        if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    }

private:
    // The font outlives the scope that deselects it.
    CFont font_;
    DcScope scope_;
};

void ClearCells(CDC* dc, std::initializer_list<RECT> cells) {
    // Erasing is for the screen, where an older label may still stand. GrownByOne is also what
    // InvalidationRects applies to these cells, so the erased area and the invalidated one agree.
    if (GetDcKind(dc) != DC_KIND_SCREEN) return;
    for (const RECT& r : cells) dc->FillSolidRect(GrownByOne(r), GetSysColor(COLOR_WINDOW));
}

std::string LevelLabel(const SpectrumAxis& a, double v) {
    if (a.scale == 0) return FormatText("%.4f", v);
    // Writes the value as a power of ten: 100 gives e = 2 and "1E+2", 0.01 gives e = -2 and
    // "1E-2", where %g supplies the minus sign itself. The logarithm needs v above 0, so
    // DrawLevelLabels tests the axis start first.
    const double e = std::log10(v);
    return FormatText(e >= 0.0 ? "1E+%g" : "1E%g", e);
}

void SampleLine(CDC* dc, const RECT& sample, const SettingsLine& line, int ch) {
    DrawCursorSample(dc, sample, CursorLook{line.colour, line.style, line.width}, ch);
}

}  // namespace

// Leaves its result in layout_, which the drawing methods, InvalidationRects and the side controls
// read. It has to run again after a change of pane size, character cell or marker visibility,
// because DrawReadouts takes the rows by index and expects them to match the settings.
void CContourCells::Layout() {
    ContourLayout& l = layout_;
    const SIZE cell = CellSize(pane_);
    const int cw = cell.cx, ch = cell.cy;
    const bool half = pane_.IsHalfWidth();
    RECT R, P;
    pane_.GetPaneRect(&R);
    pane_.GetPlotRect(&P);

    pane_.GetUnderPlotCell2(&l.controls[kContourTimeSpin]);
    pane_.GetUnderPlotCell3(&l.controls[kContourTimeStep]);
    {
        // The spin covers 3.4 to 1.4 rows above the plot's bottom, which keeps it 0.4 of a row
        // clear of the freqMin label in the last row.
        const int top = Trunc(P.bottom - 3.4 * ch);
        l.controls[kContourFreqSpin] = RECT{P.left - 5 * cw - 4, top, P.left - 3 * cw - 4, top + 2 * ch};
        // Ten characters wide, ending 2 pixels left of the spin. The two combos start 1.8 rows
        // apart, which leaves 0.8 of a row between them.
        const int left = P.left - 15 * cw - 6, right = P.left - 5 * cw - 6;
        const int top3 = Trunc(P.bottom - 4.6 * ch), top4 = Trunc(P.bottom - 2.8 * ch);
        l.controls[kContourFreqScale] = RECT{left, top3, right, top3 + ch};
        l.controls[kContourFreqStep] = RECT{left, top4, right, top4 + ch};
    }
    // The bar is 6 rows high in a half-width pane because the level controls then sit directly
    // beside it, between the labels of its two ends; otherwise they stand to the right of those
    // labels and 4 rows are enough.
    const RECT bar{P.right + cw, P.bottom - (half ? 6 : 4) * ch, P.right + 3 * cw, P.bottom};
    l.colourBar = bar;
    l.levelMin = RECT{bar.right + 2, bar.bottom - ch, bar.right + 2 + 10 * cw, bar.bottom};
    l.levelMax = RECT{bar.right + 2, bar.top, bar.right + 2 + 10 * cw, bar.top + ch};
    {
        // In half width the scale combo covers 4.6 to 3.6 rows above the bar's bottom and the step
        // combo 2.8 to 1.8, so both fit between levelMax (6 to 5) and levelMin (1 to 0). Changing
        // the bar height or these factors means checking that fit again.
        const int base = half ? bar.bottom : l.levelMin.bottom;
        const int spinLeft = half ? bar.right + 3 : l.levelMin.right + 3;
        const int spinTop = Trunc(base - (half ? 3.4 : 2.4) * ch);
        l.controls[kContourLevelSpin] = RECT{spinLeft, spinTop, spinLeft + 2 * cw, spinTop + 2 * ch};
        const int left = (half ? bar.right : l.levelMin.right) + 2 * cw + 6;
        const int top6 = Trunc(base - (half ? 4.6 : 3.6) * ch), top7 = Trunc(base - (half ? 2.8 : 1.8) * ch);
        l.controls[kContourLevelScale] = RECT{left, top6, left + 10 * cw, top6 + ch};
        l.controls[kContourLevelStep] = RECT{left, top7, left + 10 * cw, top7 + ch};
    }

    // The side panel right of the plot, row by row from its top.
    const RECT S{P.right + cw, R.top + ch / 2, R.right - cw, R.bottom - ch / 2};
    int y = S.top;
    // Hands out the row at y and moves y down by one cell, so the order of the calls is the order
    // of the rows on the screen.
    auto row = [&](int cells) {
        ContourReadoutRow r{RECT{S.left, y, S.left + Trunc(3.5 * cw), y + ch},
                            RECT{S.left + 4 * cw, y, S.left + 4 * cw + cells * cw, y + ch}};
        y += ch;
        return r;
    };
    // The same 12 or 21 characters are used in DrawReadouts to fit the texts; change both
    // together.
    const int textCells = half ? 12 : 21;
    l.markerRows.clear();
    const SpectrumGraphSettings& s = pane_.settings();
    // Hidden markers get no row. DrawReadouts goes through the two markers in this same order and
    // counts only the shown ones, which is how a row finds its marker.
    for (const SettingsLine* m : {&s.frameMarker, &s.rangeMarker}) {
        if (m->hidden == 0) l.markerRows.push_back(row(textCells));
    }
    l.deltaRows.clear();
    // The difference needs both markers. A half-width pane has no room for time and frequency in
    // one text, so it takes a second row.
    if (l.markerRows.size() == 2) {
        l.deltaRows.push_back(row(textCells));
        if (half) l.deltaRows.push_back(row(textCells));
    }
    y += ch / 2;
    l.pickupRows.clear();
    l.pickupRowCount = 0;
    // Rows are added while they end at or above the colour bar, up to 8: with 16-pixel cells, y =
    // 240 and the bar's top at 336, six fit. A zero cell height would not advance y and would give
    // eight empty rows on one spot.
    while (ch > 0 && l.pickupRowCount < 8 && y + ch <= bar.top) {
        l.pickupRows.push_back(row(12));
        ++l.pickupRowCount;
    }

    pane_.GetUnderPlotCell1(&l.timeMin);
    pane_.GetXMaxLabelRect(&l.timeMax);
    l.freqMin = RECT{P.left - 13 * cw - 4, P.bottom - ch, P.left - 3 * cw - 4, P.bottom};
    l.freqMax = RECT{P.left - 13 * cw - 4, P.top, P.left - 3 * cw - 4, P.top + ch};
    pane_.GetMarkerRowRect(&l.markerRow);
    // Two characters wide and half a character off the plot. The frequency labels end 3 characters
    // and 4 pixels left of the plot, so the column does not touch them.
    const int pickLeft = P.left - 2 * cw - cw / 2;
    l.pickupColumn = RECT{pickLeft, P.top, pickLeft + 2 * cw, P.bottom};

    const int x0 = R.left + cw, y0 = P.top + ch;
    // The order and the widths in characters belong to InfoTexts: a wide row for the channel, then
    // rows of 8 characters.
    l.infoRows = {RECT{x0, y0, x0 + (half ? 14 : 20) * cw, y0 + ch},
                  RECT{x0, y0 + ch, x0 + 8 * cw, y0 + 2 * ch},
                  RECT{x0, y0 + 2 * ch, x0 + 8 * cw, y0 + 3 * ch}};
    // The third row ends at y0 + 3 * ch and this one starts at y0 + 3.5 * ch, which sets the
    // analysis texts half a row apart from those of the channel.
    const int y3 = Trunc(y0 + 2 * ch + 1.5 * ch);
    for (int k = 0; k < 4; ++k) l.infoRows.push_back(RECT{x0, y3 + k * ch, x0 + 8 * cw, y3 + (k + 1) * ch});

    pane_.GetTitleRect(&l.title);
    pane_.GetRangeBarRect(&l.rangeBar);
}

void CContourCells::DrawGrid(CDC* dc) {
    RECT r;
    pane_.GetPlotRect(&r);
    const int saved = dc->SaveDC();
    // Selected after SaveDC and deselected by RestoreDC before it is destroyed at the end of the
    // method.
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    // With an opaque background GDI would fill the gaps of the dotted pen and hide the colour map
    // there.
    dc->SetBkMode(TRANSPARENT);
    auto line = [&](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    // Draws the inner division lines, not the two edges. Values are counted from the axis start:
    // 200 to 1000 in 4 divisions gives 200, 400 and 600 within a span of 800. One value without an
    // offset ends the loop.
    auto divisions = [](const SpectrumAxis& a, int extent, auto draw) {
        if (a.divisions <= 1) return;
        const double span = a.end - a.position;
        for (int i = 1; i < a.divisions; ++i) {
            int offset = 0;
            if (!ValueToOffset(i * (span / a.divisions), 0.0, span, extent, &offset)) return;
            draw(offset);
        }
    };
    divisions(pane_.settings().timeAxis, r.right - r.left,
              [&](int x) { line(r.left + x, r.top, r.left + x, r.bottom); });
    const SpectrumAxis& f = pane_.settings().freqAxis;
    const int height = r.bottom - r.top;
    auto row = [&](int offset) {
        const int y = ClampCoordinate(r.bottom - offset);
        line(r.left, y, r.right, y);
    };
    if (f.scale == 0) {
        divisions(f, height, row);
    } else if (LogAxisDrawable(f)) {
        const PlotAxisRange range{1, f.position, f.end, f.perDiv, f.divisions};
        // On a logarithmic axis perDiv is used as the number of decades. A start of 10 with 3
        // decades gives 20 to 90, 100 to 900 and 1000 to 9000; the limit of 64 bounds the loop
        // whatever the setting holds.
        const double start = f.position, decades = f.perDiv;
        for (int d = 0; d < decades && d < 64; ++d) {
            for (int k = 1; k <= 9; ++k) {
                const double v = k * std::pow(10.0, d) * start;
                int offset = 0;
                // The start itself lies on the plot's edge and gets no grid line.
                if (v != start && AxisValueToOffset(range, v, height, &offset)) row(offset);
            }
        }
    }
    dc->RestoreDC(saved);
}

void CContourCells::DrawColourBar(CDC* dc) {
    DrawLevelColourBar(dc, layout_.colourBar);
}

void CContourCells::DrawTimeLabels(CDC* dc) {
    TextScope text(dc, CellSize(pane_).cy);
    ClearCells(dc, {layout_.timeMin, layout_.timeMax});
    const SpectrumAxis& t = pane_.settings().timeAxis;
    char unit[8] = {};
    // The unit is chosen from the time per division and not from the values, so both ends are
    // shown in the same unit.
    GetTimeUnitShortText(unit, t.perDiv);
    DrawCellLabel(dc, layout_.timeMin,
                  FormatText("%.0f%s", ScaleMsecForDisplay(t.position, t.perDiv), unit).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.timeMax,
                  FormatText("%.0f%s", ScaleMsecForDisplay(t.end, t.perDiv), unit).c_str(), TA_RIGHT);
}

void CContourCells::DrawFrequencyLabels(CDC* dc) {
    TextScope text(dc, CellSize(pane_).cy);
    ClearCells(dc, {layout_.freqMin, layout_.freqMax});
    const SpectrumAxis& f = pane_.settings().freqAxis;
    // Tested after the cells are cleared, so an axis that cannot be drawn leaves them empty
    // instead of showing the old frequencies.
    if (!LogAxisDrawable(f)) return;
    char buffer[64] = {};
    // Both texts use the one buffer; this label is drawn before the next call overwrites it.
    DrawCellLabel(dc, layout_.freqMin, FormatFrequencyText(buffer, f.position, 1, 1), TA_RIGHT);
    DrawCellLabel(dc, layout_.freqMax, FormatFrequencyText(buffer, f.end, 1, 1), TA_RIGHT);
}

void CContourCells::DrawLevelLabels(CDC* dc) {
    TextScope text(dc, CellSize(pane_).cy);
    ClearCells(dc, {layout_.levelMin, layout_.levelMax});
    const SpectrumAxis& a = pane_.settings().ampAxis;
    if (!LogAxisDrawable(a)) return;
    DrawCellLabel(dc, layout_.levelMin, LevelLabel(a, a.position).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.levelMax, LevelLabel(a, a.end).c_str(), TA_LEFT);
}

void CContourCells::DrawReadouts(CDC* dc, int monitoring) {
    const SpectrumGraphSettings& s = pane_.settings();
    CDataManager* dm = GetGraphDataManager();
    if (monitoring != 0 || !dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const bool half = pane_.IsHalfWidth();
    const int width = half ? 12 : 21;
    const int ch = CellSize(pane_).cy;
    TextScope text(dc, ch);
    std::size_t next = 0;
    int drawn = 0;
    for (const SettingsLine* m : {&s.frameMarker, &s.rangeMarker}) {
        // The bound on next covers a layout computed before a marker was switched on: such a
        // marker is left out until Layout has run again.
        if (m->hidden != 0 || next >= layout_.markerRows.size()) continue;
        const ContourReadoutRow& r = layout_.markerRows[next++];
        SampleLine(dc, r.sample, *m, ch);
        DrawFittedLabel(dc, r.text, FormatText("%.3fms", static_cast<double>(m->position)), width);
        ++drawn;
    }
    if (drawn == 2 && !layout_.deltaRows.empty()) {
        const double a = s.frameMarker.position, b = s.rangeMarker.position;
        const double dt = std::fabs(a - b);
        // The positions are in milliseconds, so 20 ms apart gives 1000 / 20 = 50 Hz. Markers on
        // the same spot show 0 instead of dividing by zero.
        const double f = dt == 0.0 ? 0.0 : 1000.0 / dt;
        DrawCellLabel(dc, layout_.deltaRows[0].sample, "⊿T", TA_LEFT);
        if (!half) {
            DrawFittedLabel(dc, layout_.deltaRows[0].text, FormatText("%.3fms : %.2f%s", dt, f, "Hz"), 21);
        } else if (layout_.deltaRows.size() > 1) {
            DrawFittedLabel(dc, layout_.deltaRows[0].text, FormatText("%.3fms", dt), 12);
            DrawFittedLabel(dc, layout_.deltaRows[1].text, FormatText("%.2f%s", f, "Hz"), 12);
        }
    }
    int rows = 0;
    for (const SettingsLine& p : s.pickup) {
        // A hidden pick-up uses up no row, so the shown ones stand without gaps; those that find
        // no row left are not listed.
        if (p.hidden == 1) continue;
        if (rows >= layout_.pickupRowCount || rows >= static_cast<int>(layout_.pickupRows.size())) break;
        const ContourReadoutRow& r = layout_.pickupRows[rows++];
        SampleLine(dc, r.sample, p, ch);
        DrawCellLabel(dc, r.text, FormatText("%8.3f%s", static_cast<double>(p.position), "Hz").c_str(),
                      TA_RIGHT);
    }
}

// Goes from the channel number to its data and from there to its information, and gives up with an
// empty list where a link is missing. DrawInfoPanel takes an empty list as nothing to draw. The
// positions in the list are those of infoRows.
std::vector<std::string> CContourCells::InfoTexts() {
    const SpectrumGraphSettings& s = pane_.settings();
    CDataManager* dm = GetGraphDataManager();
    if (!dm) return {};
    const int index = dm->FindChanData(s.analysis.channel);
    if (index < 0) return {};
    ChanData* data = dm->GetChanData(index);
    ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return {};
    const DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    const bool half = pane_.IsHalfWidth();
    std::vector<std::string> t(7);
    char id[16] = {};
    t[0] = std::string(FormatChannelName(id, s.analysis.channel)) + " " + info->name;
    if (!IsGraphMonitoring() && s.acOff == 0)
        FitToWidthWithSuffix(t[0], half ? 14 : 20, "(AC");
    else
        FitToWidth(t[0], half ? 14 : 20);
    t[1] = info->unit;
    char rate[32] = {};
    // Without the data channel the rate stays an empty text, which keeps the count at seven and
    // the later texts on their rows.
    if (channel) t[2] = FormatFrequencyText(rate, channel->samplingRate, 1, 1);
    t[3] = FormatText("1/%d", static_cast<int>(s.analysis.lines));
    t[4] = FftWindowShortName(s.analysis.window, static_cast<double>(s.analysis.windowParam));
    static const char* const kUnits[] = {"PWR", "0-P", "rms", "P-P", "dB", "PWRrms"};
    const int unit = s.analysis.unit;
    // A unit outside 0 to 5 is shown as "PWR", which also keeps the index within the table. The
    // weighting is added for unit 4, dB, alone.
    t[5] = unit >= 0 && unit <= 5 ? kUnits[unit] : "PWR";
    if (unit == 4 && s.analysis.weighting == 1) t[5] += "(A)";
    if (unit == 4 && s.analysis.weighting == 2) t[5] += "(C)";
    t[6] = FormatText("%d%%", static_cast<int>(s.analysis.overlap));
    for (int k = 1; k < 7; ++k) FitToWidth(t[k], 8);
    return t;
}

void CContourCells::DrawInfoPanel(CDC* dc) {
    const std::vector<std::string> texts = InfoTexts();
    // The counts differ when the channel is missing or Layout has not run yet; the check keeps the
    // index below within infoRows.
    if (texts.size() != layout_.infoRows.size()) return;
    TextScope text(dc, CellSize(pane_).cy);
    for (std::size_t k = 0; k < texts.size(); ++k)
        DrawCellLabel(dc, layout_.infoRows[k], texts[k].c_str(), TA_LEFT);
}

void CContourCells::DrawTitle(CDC* dc) {
    std::string title = pane_.settings().analysis.density == 1 ? "ｶﾗｰｺﾝﾀｰ(PSD" : "ｶﾗｰｺﾝﾀｰ";
    FitToWidth(title, pane_.IsHalfWidth() ? 14 : 20);
    TextScope text(dc, CellSize(pane_).cy);
    DrawCellLabel(dc, layout_.title, title.c_str(), TA_LEFT);
}

void CContourCells::EraseInfoLines() {
    // Paints outside a drawing pass, on a DC of the host window, and uses the rectangles of the
    // last Layout.
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get())
        for (const RECT& r : layout_.infoRows) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

// The flags are bits and can be combined: 4 names the end labels of the three axes, while 8, 16
// and 32 name those of time, frequency and level. For example 18 (2 + 16) gives the plot and the
// two frequency labels, three rectangles. Bits not tested here add nothing.
std::vector<RECT> CContourCells::InvalidationRects(int flags, const RECT& plot) {
    std::vector<RECT> rects;
    if (flags & 1) {
        RECT pane;
        rects.push_back(*pane_.GetPaneRect(&pane));
    }
    auto add = [&](const RECT& r) { rects.push_back(GrownByOne(r)); };
    const ContourLayout& l = layout_;
    if (flags & 2) add(plot);
    if (flags & (4 | 8)) {
        add(l.timeMin);
        add(l.timeMax);
    }
    if (flags & (4 | 16)) {
        add(l.freqMin);
        add(l.freqMax);
    }
    if (flags & (4 | 32)) {
        add(l.levelMin);
        add(l.levelMax);
    }
    if (flags & 128) {
        for (const RECT& r : l.infoRows) add(r);
    }
    if (flags & 256) add(l.rangeBar);
    return rects;
}
