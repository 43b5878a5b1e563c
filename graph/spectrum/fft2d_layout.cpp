// The division of the FFT-2D pane into plot, information lines, read-out cells and the rows of
// controls around the plot; the information lines; zoom, undo, auto-scale and the automatic
// peak cursors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/peak_cursors.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_info_texts.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

RECT Cell(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The Y controls stand up from the plot's bottom and the information lines run down from its
// top, in the same margin: in a short pane the controls would cover lines. They then move down
// together until they clear the lowest line beside them, though not past the pane's bottom.
void KeepControlsOffLines(const std::vector<RECT>& lines, int lowest, std::initializer_list<RECT*> controls) {
    bool covered = false;
    int below = 0, top = 0, bottom = 0;
    bool first = true;
    for (RECT* c : controls) {
        top = first ? c->top : std::min(top, c->top);
        bottom = first ? c->bottom : std::max(bottom, c->bottom);
        first = false;
        for (const RECT& line : lines) {
            if (line.left >= c->right || c->left >= line.right) continue;
            below = std::max(below, line.bottom);
            covered = covered || Overlap(*c, line);
        }
    }
    if (!covered) return;
    const int shift = std::min(below - top, lowest - bottom);
    if (shift <= 0) return;
    for (RECT* c : controls) {
        c->top += shift;
        c->bottom += shift;
    }
}

}  // namespace

RECT* CFft2DGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!IsGraphMonitoring() && settings_.timeBarOff == 0) rect->top += charSize_.cy;
    return rect;
}

void CFft2DGraph::LayoutInfoPanel() {
    Fft2DLayout& c = layout_;
    const int cw = charSize_.cx, ch = charSize_.cy;
    const bool half = IsHalfWidth();
    GetUnderPlotCell2(&c.underPlot[1]);
    GetUnderPlotCell3(&c.underPlot[2]);
    GetUnderPlotCell4(&c.underPlot[3]);
    GetYSpinRect(&c.ySpin);
    GetYAxisTypeComboRect(&c.yTypeCombo);
    GetYScaleComboRect(&c.yScaleCombo);

    RECT P;
    GetInfoPanelRect(&P);
    const int L = P.left;
    auto x = [&](double cells) { return L + static_cast<int>(cells * cw); };
    int y = P.top;
    c.cursorTitle.clear();
    if (!half) {
        c.cursorTitle.push_back(Cell(L, y, x(27), y + ch));
        y += ch;
    } else {
        c.cursorTitle.push_back(Cell(L, y, x(16), y + ch));
        c.cursorTitle.push_back(Cell(L, y + ch, x(16), y + 2 * ch));
        y += 2 * ch;
    }
    c.cursorSummary = {Cell(L, y, x(3.5), y + ch), Cell(x(4), y, x(half ? 16 : 27), y + ch)};
    y += ch + ch / 2;
    c.cursorHeader = {Cell(L, y, x(2.5), y + ch), Cell(x(3), y, x(11), y + ch),
                      Cell(x(11), y, x(half ? 16 : 17), y + ch)};
    y += ch;
    c.rowCount = ch > 0 ? std::max(0, (P.bottom - y) / (half ? 2 * ch : ch)) : 0;
    c.cursorRows.clear();
    for (int r = 0; r < c.rowCount; ++r) {
        if (!half) {
            for (auto [a, b] : {std::pair{0.0, 2.5}, {3.0, 11.0}, {11.0, 13.0}, {14.0, 22.0}, {22.0, 28.0}})
                c.cursorRows.push_back(Cell(x(a), y, x(b), y + ch));
            y += ch;
        } else {
            c.cursorRows.push_back(Cell(L, y, x(2.5), y + ch));
            c.cursorRows.push_back(Cell(x(3), y, x(11), y + ch));
            c.cursorRows.push_back(Cell(x(11), y, x(13), y + ch));
            c.cursorRows.push_back(Cell(x(3), y + ch, x(11), y + 2 * ch));
            c.cursorRows.push_back(Cell(x(11), y + ch, x(16), y + 2 * ch));
            y += 2 * ch;
        }
    }

    GetUnderPlotCell1(&c.underPlot[0]);
    GetXMaxLabelRect(&c.xMaxLabel);
    GetYMinLabelRect(&c.yMinLabel);
    GetYMaxLabelRect(&c.yMaxLabel);
    GetMarkerRowRect(&c.markerRow);

    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    const int x0 = pane.left + cw, y0 = plot.top + ch;
    c.infoLines = {Cell(x0, y0, x0 + (half ? 14 : 20) * cw, y0 + ch),
                   Cell(x0, y0 + ch, x0 + 8 * cw, y0 + 2 * ch),
                   Cell(x0, y0 + 2 * ch, x0 + 8 * cw, y0 + 3 * ch)};
    const int y3 = static_cast<int>(y0 + 2 * ch + 1.5 * ch);
    for (int k = 0; k < 5; ++k) c.infoLines.push_back(Cell(x0, y3 + k * ch, x0 + 8 * cw, y3 + (k + 1) * ch));
    KeepControlsOffLines(c.infoLines, pane.bottom - 2, {&c.ySpin, &c.yTypeCombo, &c.yScaleCombo});

    GetRangeBarRect(&c.rangeBar);

    c.calibration.clear();
    y = P.top;
    auto row3 = [&](double a, double b, double d, double e, double f, double g, int top) {
        c.calibration.push_back(Cell(x(a), top, x(b), top + ch));
        c.calibration.push_back(Cell(x(d), top, x(e), top + ch));
        c.calibration.push_back(Cell(x(f), top, x(g), top + ch));
    };
    if (!half) {
        for (int k = 0; k < 3; ++k, y += ch) row3(0, 10, 10, 18, 18, 23, y);
        y += ch;
        row3(0, 10, 10, 22, 22, 27, y);
    } else {
        for (int k = 0; k < 3; ++k, y += 2 * ch) {
            c.calibration.push_back(Cell(L, y, x(10), y + ch));
            c.calibration.push_back(Cell(x(1), y + ch, x(9), y + 2 * ch));
            c.calibration.push_back(Cell(x(9), y + ch, x(14), y + 2 * ch));
        }
        y += ch;
        c.calibration.push_back(Cell(L, y, x(10), y + ch));
        c.calibration.push_back(Cell(x(1), y + ch, x(13), y + 2 * ch));
        c.calibration.push_back(Cell(x(13), y + ch, x(16), y + 2 * ch));
    }
    GetTitleRect(&c.title);
}

void CFft2DGraph::DrawInfoPanel(CDC* dc, int /*live*/) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || layout_.infoLines.size() < 8) return;
    const int index = dm->FindChanData(settings_.analysis.channel);
    if (index < 0) return;
    ChanData* data = dm->GetChanData(index);
    ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    const bool monitoring = IsGraphMonitoring();
    const bool half = IsHalfWidth();
    std::string lines[8];

    SpectrumInfoTexts(settings_, *info, channel, monitoring, half ? 11 : 17, lines);
    auto averagingText = AveragingModeText;
    const SpectrumAveraging& live = settings_.liveAveraging;
    const SpectrumAveraging& range = settings_.rangeAveraging;
    if (monitoring) {
        lines[6] = live.off == 1 ? "Avg.OFF" : averagingText(live.mode);
        if (live.off != 1) {
            const bool triggers = live.direction == 1;
            if (live.mode == 0)
                lines[7] = triggers ? FormatText("n%d", res().averagedCount)
                                    : FormatText("%d%%", static_cast<int>(live.overlap));
            else
                lines[7] = triggers
                               ? FormatText("n%d/%d", res().averagedCount, static_cast<int>(live.count))
                               : FormatText("%d%%n%d", static_cast<int>(live.overlap), res().averagedCount);
        }
    } else if (options_.singleFrame == 1) {
        lines[6] = "Avg.OFF";
    } else {
        lines[6] = averagingText(range.mode);
        if (range.direction != 1) lines[7] = FormatText("%d%%", static_cast<int>(range.overlap));
        lines[7] += FormatText("n%d", res().averagedCount);
    }

    const int saved = dc->SaveDC();
    SelectTextState(dc);
    for (int k = 0; k < 8; ++k) {
        FitToWidth(lines[k], k == 0 ? (half ? 14 : 20) : 8);
        DrawCellLabel(dc, layout_.infoLines[k], lines[k].c_str(), TA_LEFT);
    }
    dc->RestoreDC(saved);
}

int CFft2DGraph::ZoomToRect(const RECT& rect) {
    RECT plot;
    GetPlotRect(&plot);
    return ZoomAxesToRect(xAxis_, yAxis_, plot, rect);
}

void CFft2DGraph::UndoZoom() {
    UndoAxesZoom(xAxis_, yAxis_);
}

void CFft2DGraph::AutoScale() {
    double f = res().displayCount * res().lineSpacing;
    if (!std::isfinite(f)) f = 0.0;
    if (settings_.freqAxis.scale != 0)
        xAxis_.FitLog(1e-6, f > 0.0 ? f : 1.0);
    else
        xAxis_.FitLinear(0.0, f, true);

    const int count = std::min(res().displayCount, static_cast<int>(res().display.size()));
    double m = 0.0, M = 0.1;
    if (count > 0) {
        const auto [lo, hi] = std::minmax_element(res().display.begin(), res().display.begin() + count);
        m = *lo;
        M = *hi;
    }
    if (settings_.ampAxis.scale != 0)
        yAxis_.FitLog(m > 0.0 ? m : 1e-6, M > 0.0 ? M : 1.0);
    else
        yAxis_.FitLinear(m, M - m, false);
}

void CFft2DGraph::PlacePeakCursors(int code) {
    const int count = std::min(res().displayCount, static_cast<int>(res().display.size()));
    const double spacing = res().lineSpacing;
    MovePeakCursors(settings_.pickup, res().display.data(), count, code,
                    [spacing](int i) { return i * spacing; });
}

bool CFft2DGraph::XValueToPixel(double value, int* x) {
    return xAxis_.ValueToPixel(value, x);
}

bool CFft2DGraph::YValueToPixel(double value, int* y) {
    return yAxis_.ValueToPixel(value, y);
}

bool CFft2DGraph::PixelToXValue(int x, double* value) {
    return xAxis_.PixelToValue(x, value);
}

bool CFft2DGraph::PixelToYValue(int y, double* value) {
    return yAxis_.PixelToValue(y, value);
}

PlotAxisRange CFft2DGraph::PlotAxisOf(bool vertical) {
    return ToPlotAxis(vertical ? settings_.ampAxis : settings_.freqAxis);
}

void CFft2DGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    FromPlotAxis(range, vertical ? &settings_.ampAxis : &settings_.freqAxis);
}

RECT CFft2DGraph::PlotAxisRect() {
    RECT plot;
    return *GetPlotRect(&plot);
}
