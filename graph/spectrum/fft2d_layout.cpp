// The division of the FFT-2D pane into plot, information lines, read-out cells and the rows of
// controls around the plot; the information lines; zoom, undo, auto-scale and the automatic
// peak cursors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "dsp/peak_search.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_app_settings.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

RECT Cell(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

std::string Printf(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

RECT* CFft2DGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!IsGraphMonitoring() && settings.timeBarOff == 0) rect->top += charSize_.cy;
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
    const int index = dm->FindChanData(settings.analysis.channel);
    if (index < 0) return;
    ChanData* data = dm->GetChanData(index);
    ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    const bool monitoring = IsGraphMonitoring();
    const bool half = IsHalfWidth();
    std::string lines[8];

    char id[16] = {};
    lines[0] = std::string(FormatChannelName(id, settings.analysis.channel)) + " " + info->name;
    if (!monitoring && settings.acOff == 0) {
        TruncateDbcs(lines[0], half ? 11 : 17);
        lines[0] += "(AC";
    }
    lines[1] = info->unit;
    char rate[32] = {};
    if (channel) lines[2] = FormatFrequencyText(rate, channel->samplingRate, 1, 1);
    lines[3] = Printf("1/%d", static_cast<int>(settings.analysis.lines));
    switch (settings.analysis.window) {
        case 0:
            lines[4] = "rct";
            break;
        case 1:
            lines[4] = "han";
            break;
        case 2:
            lines[4] = "flt";
            break;
        default:
            lines[4] = Printf("%s %.0f%%", "exp", static_cast<double>(settings.analysis.windowParam));
            break;
    }
    static const char* const kUnits[] = {"PWR", "0-P", "rms", "P-P", "dB", "PWRrms"};
    const int unit = settings.analysis.unit;
    if (unit >= 0 && unit <= 5) lines[5] = kUnits[unit];
    if (unit == 4 && settings.analysis.weighting == 1) lines[5] += "(A)";
    if (unit == 4 && settings.analysis.weighting == 2) lines[5] += "(C)";
    static const char* const kAveraging[] = {"Avg.PH", "Avg.SUM", "Avg.EXP"};
    auto averagingText = [](int mode) { return mode >= 0 && mode <= 2 ? kAveraging[mode] : "Avg.OFF"; };
    const SpectrumAveraging& live = settings.liveAveraging;
    const SpectrumAveraging& range = settings.rangeAveraging;
    if (monitoring) {
        lines[6] = live.off == 1 ? "Avg.OFF" : averagingText(live.mode);
        if (live.off != 1) {
            const bool triggers = live.direction == 1;
            if (live.mode == 0)
                lines[7] =
                    triggers ? Printf("n%d", averagedCount) : Printf("%d%%", static_cast<int>(live.overlap));
            else
                lines[7] = triggers ? Printf("n%d/%d", averagedCount, static_cast<int>(live.count))
                                    : Printf("%d%%n%d", static_cast<int>(live.overlap), averagedCount);
        }
    } else if (options.singleFrame == 1) {
        lines[6] = "Avg.OFF";
    } else {
        lines[6] = averagingText(range.mode);
        if (range.direction != 1) lines[7] = Printf("%d%%", static_cast<int>(range.overlap));
        lines[7] += Printf("n%d", averagedCount);
    }

    const int saved = dc->SaveDC();
    SelectTextState(dc);
    for (int k = 0; k < 8; ++k) {
        FitToWidth(lines[k], k == 0 ? (half ? 14 : 20) : 8);
        DrawLabel(dc, layout_.infoLines[k], lines[k].c_str(), TA_LEFT);
    }
    dc->RestoreDC(saved);
}

void CFft2DGraph::ZoomAxis(SpectrumAxis& axis, AxisBackup& backup, double low, double high, bool yAxis) {
    if (axis.scale != 0) {
        if (!(low > 0.0) || !(high > 0.0)) return;
        backup = AxisBackup{axis, 1};
        const int lower = LowerDecadeExponent(low), upper = UpperDecadeExponent(high);
        axis.position = std::pow(10.0, lower);
        axis.end = std::pow(10.0, upper);
        axis.perDiv = upper - lower;
        return;
    }
    if (axis.divisions < 1) return;
    const double perDivision = (high - low) / axis.divisions;
    const double d = yAxis ? std::trunc(perDivision * 10000.0 + 0.5) : std::trunc(perDivision);
    const SpectrumScaleList list = yAxis ? SpectrumScaleList::kLinearY : SpectrumScaleList::kLinearX;
    const int item = FindScaleItemAtLeast(list, d);
    if (item < 0) return;
    backup = AxisBackup{axis, 1};
    axis.perDiv = ScaleItemData(list, item) * (yAxis ? 0.0001 : 1.0);
    axis.position = std::trunc(low / axis.perDiv) * axis.perDiv;
    axis.end = axis.position + axis.divisions * axis.perDiv;
}

int CFft2DGraph::ZoomToRect(const RECT& rect) {
    xBackup.valid = 0;
    yBackup.valid = 0;
    RECT plot;
    GetPlotRect(&plot);
    const RECT r{std::max(std::min(rect.left, rect.right), plot.left),
                 std::max(std::min(rect.top, rect.bottom), plot.top),
                 std::min(std::max(rect.left, rect.right), plot.right),
                 std::min(std::max(rect.top, rect.bottom), plot.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return -1;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    if (PixelToXValue(r.left, &x1) && PixelToXValue(r.right, &x2))
        ZoomAxis(settings.freqAxis, xBackup, x1, x2, false);
    if (PixelToYValue(r.bottom, &y1) && PixelToYValue(r.top, &y2))
        ZoomAxis(settings.ampAxis, yBackup, y1, y2, true);
    return 0;
}

void CFft2DGraph::UndoZoom() {
    for (auto [backup, axis] :
         {std::pair{&xBackup, &settings.freqAxis}, std::pair{&yBackup, &settings.ampAxis}}) {
        if (backup->valid == 0) continue;
        backup->valid = 0;
        *axis = backup->axis;
    }
}

namespace {

// A logarithmic axis from the decade below low to the decade above high, at most as many
// decades as the scale list holds.
void FitLogAxis(SpectrumAxis& axis, double low, double high) {
    const int lower = LowerDecadeExponent(low), upper = UpperDecadeExponent(high);
    const int items = ScaleItemCount(SpectrumScaleList::kLog);
    axis.end = std::pow(10.0, upper);
    if (upper - lower > items) {
        axis.perDiv = items;
        axis.position = std::pow(10.0, upper - items);
    } else {
        axis.perDiv = upper - lower;
        axis.position = std::pow(10.0, lower);
    }
}

// A linear axis of the first scale item that holds the span (else the largest) from low on.
void FitLinearAxis(SpectrumAxis& axis, double low, double span, bool yAxis, bool fromZero) {
    if (axis.divisions < 1) return;
    const SpectrumScaleList list = yAxis ? SpectrumScaleList::kLinearY : SpectrumScaleList::kLinearX;
    const double perDivision = std::fabs(span) / axis.divisions;
    const double d = yAxis ? std::trunc(perDivision * 10000.0 + 0.5) : std::trunc(perDivision);
    int item = FindScaleItemAtLeast(list, d);
    if (item < 0) item = ScaleItemCount(list) - 1;
    axis.perDiv = ScaleItemData(list, item) * (yAxis ? 0.0001 : 1.0);
    axis.position = fromZero ? 0.0 : std::trunc(low / axis.perDiv) * axis.perDiv;
    axis.end = axis.position + axis.divisions * axis.perDiv;
}

}  // namespace

void CFft2DGraph::AutoScale() {
    double f = displayCount * lineSpacing;
    if (!std::isfinite(f)) f = 0.0;
    SpectrumAxis& x = settings.freqAxis;
    if (x.scale != 0)
        FitLogAxis(x, 1e-6, f > 0.0 ? f : 1.0);
    else
        FitLinearAxis(x, 0.0, f, false, true);

    const int count = std::min(displayCount, static_cast<int>(display.size()));
    double m = 0.0, M = 0.1;
    if (count > 0) {
        const auto [lo, hi] = std::minmax_element(display.begin(), display.begin() + count);
        m = *lo;
        M = *hi;
    }
    SpectrumAxis& y = settings.ampAxis;
    if (y.scale != 0)
        FitLogAxis(y, m > 0.0 ? m : 1e-6, M > 0.0 ? M : 1.0);
    else
        FitLinearAxis(y, m, M - m, true, false);
}

void CFft2DGraph::PlacePeakCursors(int code) {
    const int count = std::min(displayCount, static_cast<int>(display.size()));
    if (count < 1) return;
    int shown = 0;
    for (const SettingsLine& cursor : settings.pickup) shown += cursor.hidden == 0 ? 1 : 0;
    if (shown == 0) return;
    int peaks[8];
    const int found = FindPeaks(peaks, shown, GetSpectrumAppSettings().peakDetectCoef, display.data(), count);
    if (found < 1) return;
    if (code == 90) std::sort(peaks, peaks + found);
    int next = 0;
    for (SettingsLine& cursor : settings.pickup) {
        if (cursor.hidden != 0) continue;
        if (next >= found) break;
        cursor.position = peaks[next++] * lineSpacing;
    }
}

bool CFft2DGraph::XValueToPixel(double value, int* x) {
    RECT plot;
    GetPlotRect(&plot);
    int offset = 0;
    if (!SpectrumAxisOffset(settings.freqAxis, value, std::abs(plot.right - plot.left), &offset))
        return false;
    *x = plot.left + offset;
    return true;
}

bool CFft2DGraph::YValueToPixel(double value, int* y) {
    RECT plot;
    GetPlotRect(&plot);
    int offset = 0;
    if (!SpectrumAxisOffset(settings.ampAxis, value, plot.bottom - plot.top, &offset)) return false;
    *y = ClampCoordinate(plot.bottom - offset);
    return true;
}

bool CFft2DGraph::PixelToXValue(int x, double* value) {
    RECT plot;
    GetPlotRect(&plot);
    return SpectrumAxisValue(settings.freqAxis, static_cast<double>(x) - plot.left, plot.right - plot.left,
                             value);
}

bool CFft2DGraph::PixelToYValue(int y, double* value) {
    RECT plot;
    GetPlotRect(&plot);
    return SpectrumAxisValue(settings.ampAxis, static_cast<double>(plot.bottom) - y, plot.bottom - plot.top,
                             value);
}
