/*
 * Prints a T-Y group as one long band cut into pages, with the header and the channel scales on
 * the first page only. The two functions at the end create a job, set its parameters and call
 * Print. BeginPrinting fixes the page size, the band's height and the page count; PrintPage draws
 * grid, clipped traces, frame and time axis, in that order. The drawing methods take their place
 * from GetPageRect and the two offset methods, which rely on what BeginPrinting stored, so it has
 * to run first. The point and column buffers are members, reused from channel to channel.
 */
#include "graph/timeseries/ty_print_job.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/date_text.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/print_header_lines.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/data_manager.h"
#include "platform/gdi_object.h"
#include "platform/message_box.h"

namespace {

// The header's column and the scale area's left edge on the first page.
constexpr int kHeaderLeft = 100;
constexpr int kScaleAreaLeft = 650;
// Below the band: the time axis.
constexpr int kBandBottomMargin = 100;
constexpr int kTickLength = 10;

// Keeps a pen selected for one block. The destructor puts the old pen back before pen_ is
// destroyed, since a GDI pen must not be deleted while selected. Scopes on the same DC have to end
// in reverse order.
class PenScope {
public:
    PenScope(CDC* dc, int style, int width, COLORREF colour) : dc_(dc), pen_(style, width, colour) {
        old_ = dc_->SelectObject(&pen_);
    }
    ~PenScope() { dc_->SelectObject(old_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDC* dc_;
    CPen pen_;
    CPen* old_ = nullptr;
};

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

std::string Fitted(std::string text, int bytes) {
    FitToWidth(text, bytes);
    return text;
}

}  // namespace

// Counts the rows that get a scale: dispFlag 0 and a channel the manager finds. GetStripStart
// reserves four characters for each, and DrawChannelScales steps by four under the same flag, so
// the conditions belong together.
int CountTyScaleColumns(CDataManager* manager, int groupIndex) {
    TYGroup* group = FindTyGroup(manager, groupIndex);
    if (!group) return 0;
    int n = 0;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const TYGroupChan& row = group->yChan[i];
        if (row.dispFlag == 0 && manager->FindChanData(row.channel) >= 0) ++n;
    }
    return n;
}

TyStripSource TyStripSourceOf(const TyGraphSettings& settings) {
    return {settings.msPerDiv, CountTyScaleColumns(GetGraphDataManager(), settings.groupIndex)};
}

CTyPrintJob::CTyPrintJob() = default;

CTyPrintJob::~CTyPrintJob() = default;

// Stores the pointer, not a copy, so the settings must live until the print ends. A scale times
// 100 is one division in device units: xScale 1.5 gives 150. Null settings are refused later, by
// BeginPrinting.
void CTyPrintJob::SetPrintParameters(const TyGraphSettings* settings, double xScale, double yScale) {
    settings_ = settings;
    xScale_ = xScale;
    yScale_ = yScale;
}

int CTyPrintJob::CountScaleColumns() {
    return settings_ ? CountTyScaleColumns(GetGraphDataManager(), settings_->groupIndex) : 0;
}

int CTyPrintJob::GetStripStart() {
    return kScaleAreaLeft + 4 * charWidth_ * CountScaleColumns();
}

// How far along the band a page begins, in device units. Page 0 shows only the part right of the
// strip start, so with a page width of 2000 and a start of 890 page 1 begins at 1110.
double CTyPrintJob::TraceOffset(int page) {
    return page == 0 ? 0.0 : static_cast<double>(page) * pageWidth_ - GetStripStart();
}

// Counts pageWidth_ - 1 per page, as the right edge in GetPageRect does, so grid, labels and the
// band's end share one measure.
double CTyPrintJob::GridOffset(int page) {
    return page == 0 ? 0.0 : static_cast<double>(page) * (pageWidth_ - 1) - GetStripStart();
}

// Pages count from 0 here. The first page gives up the scale columns at its left; the last one
// ends with the division the data ends in. Both apply when count is 1.
void CTyPrintJob::GetPageRect(RECT* out, int page, int count) {
    *out = plotBand_;
    if (page == 0) out->left = GetStripStart();
    if (page == count - 1 && settings_) {
        CDataManager* manager = GetGraphDataManager();
        const double length = manager ? manager->GetDataLength() : 0.0;
        // A division once begun is completed, and an exact multiple gets one more: 10500 ms and
        // 10000 ms at 1000 ms per division both give 11. With 150 units each, a start of 890 and a
        // width of 2000, page 1 ends at 1650 + 890 - 1999 = 541.
        const double divisions = std::trunc(length / settings_->msPerDiv) + 1.0;
        out->right = static_cast<int>(std::trunc(divisions * xScale_ * 100.0 + GetStripStart() -
                                                 static_cast<double>(page) * (pageWidth_ - 1)));
    }
}

void CTyPrintJob::GetScaleAreaRect(RECT* out, int page, int count) {
    RECT r;
    GetPageRect(&r, page, count);
    *out = RECT{kScaleAreaLeft, r.top, r.left, r.bottom};
}

void CTyPrintJob::GetHeaderRect(RECT* out) {
    RECT scale;
    GetScaleAreaRect(&scale, 0, 1);
    *out = RECT{kHeaderLeft, scale.top, kScaleAreaLeft, scale.bottom};
}

BOOL CTyPrintJob::BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) {
    progress_.SetText(kPrintProgressDocName, docName);
    SetPageArea(*pageRect);
    pageWidth_ = std::abs(pageRect->right - pageRect->left);
    pageHeight_ = std::abs(pageRect->bottom - pageRect->top);
    CDataManager* manager = GetGraphDataManager();
    // Written as !(x > 0.0) so that NaN is refused too. The divisions by msPerDiv, xScale_ and
    // pageWidth_ further on depend on this check.
    if (!settings_ || !manager || !(settings_->msPerDiv > 0.0) || !(xScale_ > 0.0) || pageWidth_ <= 0)
        return FALSE;
    plotBand_.bottom = pageHeight_ - 1 - kBandBottomMargin;
    plotBand_.top =
        plotBand_.bottom - static_cast<int>(std::trunc(yScale_ * 100.0)) * settings_->divisionCount;
    pd->nFromPage = 1;
    RECT scale;
    GetScaleAreaRect(&scale, 0, 1);
    const double x100 = xScale_ * 100.0;
    // Data length in device units plus the strip start, over the page width; an exact fit adds a
    // page. 10500 ms at 1000 ms per 150 units is 1575, with 890 in front 2465, so 2 pages of 2000.
    const double pages = std::trunc(
        (manager->GetDataLength() / (settings_->msPerDiv / x100) + scale.right) / pageWidth_ + 1.0);
    const int count = LongPrintPageCount(pages);
    if (count == 0) return FALSE;
    if (count > kLongPrintQuestionPages) {
        char text[160];
        std::snprintf(text, sizeof text, "印刷は %d ページになります。印刷しますか？", count);
        if (plat::MessageBox(nullptr, text, "Marovex LX Pelo", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // Declined by the user: the print ends as cancelled.
            g_bPrintCancel = 1;
            return FALSE;
        }
    }
    pd->nToPage = static_cast<WORD>(count);
    pd->nCopies = 1;
    progress_.SetNumber(kPrintProgressPageCount, count);
    return TRUE;
}

// The page number counts from 1 but the geometry methods count from 0, hence p. Without a group
// the page fails, with at most the header drawn.
BOOL CTyPrintJob::PrintPage(CDC* dc, int page, PRINTDLG* pd) {
    progress_.SetNumber(kPrintProgressPage, page);
    const int count = pd->nToPage;
    if (page == 1) {
        DrawHeader(dc);
        DrawChannelScales(dc, 0, count);
    }
    CDataManager* manager = GetGraphDataManager();
    TYGroup* group = settings_ ? FindTyGroup(manager, settings_->groupIndex) : nullptr;
    if (!group) return FALSE;
    const int p = page - 1;
    DrawGrid(dc, p, count);
    RECT clip;
    GetPageRect(&clip, p, count);
    dc->SaveDC();
    // GDI leaves out a clip rectangle's right and bottom edge; the + 1 keeps a trace visible on
    // the last column and the bottom line. RestoreDC lifts the clip again, as the time labels lie
    // below the band.
    dc->IntersectClipRect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const TYGroupChan& row = group->yChan[i];
        TyChannel channel;
        // Rows without data are passed over. dispFlag is not asked here: it decides on the scale,
        // not on the trace.
        if (!FindTyChannel(manager, row.channel, &channel) || !channel.channel || !channel.data->dt) continue;
        const double msPerSample = channel.Period();
        const int n = channel.data->dtCount;
        if (channel.IsAnalog()) {
            PrintAnalogChannel(dc, channel.data->Values(), n, msPerSample, row.dispRangeMax, row.dispRangeMin,
                               row.line.color, p, count);
        } else {
            PrintDigitalChannel(dc, channel.data->Words(), n, msPerSample, row.dispRangeMax, row.dispRangeMin,
                                row.digitalDispBit, row.line.color, p, count);
        }
    }
    dc->RestoreDC(-1);
    DrawPlotFrame(dc, p, count);
    DrawTimeAxis(dc, p, count);
    return TRUE;
}

void CTyPrintJob::PrintAnalogChannel(CDC* dc, const float* samples, int sampleCount, double msPerSample,
                                     double displayMax, double displayMin, COLORREF colour, int page,
                                     int count) {
    DrawAnalogTrace(dc, samples, sampleCount, msPerSample, displayMax, displayMin, colour, page, count);
}

void CTyPrintJob::PrintDigitalChannel(CDC* dc, const std::uint16_t* samples, int sampleCount,
                                      double msPerSample, double displayMax, double displayMin, int bitMask,
                                      COLORREF colour, int page, int count) {
    DrawDigitalTrace(dc, samples, sampleCount, msPerSample, displayMax, displayMin, bitMask, colour, page,
                     count);
}

// Finds the samples a page needs and the milliseconds per device unit. One sample more on either
// side lets the line run across the page edge, where the clip cuts it. A window of 10000 ms in 10
// divisions of 150 units gives 6.667 ms per unit; a page that begins at 1110 then starts at 7400
// ms, so with 1 ms samples i0 is 7399. Fewer than two samples give false, as they make no line.
bool CTyPrintJob::PageSamples(int page, int count, int sampleCount, double msPerSample, std::int64_t* i0,
                              std::int64_t* i1, double* msPerUnit) {
    if (!settings_ || sampleCount <= 0 || !(msPerSample > 0.0) || settings_->divisionCount == 0) return false;
    RECT r;
    GetPageRect(&r, page, count);
    // Traces follow the graph's window; the grid and the labels follow msPerDiv.
    const double k =
        ((settings_->viewEnd - settings_->viewStart) / settings_->divisionCount) / (xScale_ * 100.0);
    if (!(k > 0.0) || !std::isfinite(k)) return false;
    const double off = TraceOffset(page);
    *i0 = std::max<std::int64_t>(0, RoundToInt64(off * k / msPerSample) - 1);
    *i1 = std::min<std::int64_t>(sampleCount - 1,
                                 RoundToInt64((r.right - r.left + off + 1) * k / msPerSample) + 1);
    *msPerUnit = k;
    return *i1 - *i0 > 0;
}

ColumnTiming CTyPrintJob::PageTiming(const RECT& r, std::int64_t i0, double msPerSample,
                                     double msPerUnit) const {
    // Column of sample i: trunc((i - i0) x msPerSample / msPerUnit) from the page's left edge.
    ColumnTiming timing;
    timing.period = msPerSample;
    // Makes sample i0 fall at time 0, the page's left edge. With i0 = 7399, 1 ms samples and 6.667
    // ms per unit, sample 7409 is 10 ms in and lands in column 1.
    timing.offset = -static_cast<double>(i0) * msPerSample;
    timing.start = 0.0;
    timing.end = msPerUnit;
    timing.width = 1;
    timing.left = r.left;
    return timing;
}

std::size_t CTyPrintJob::ColumnCapacity() const {
    return static_cast<std::size_t>(std::max(0, static_cast<int>(pageArea_.right - pageArea_.left) + 10));
}

void CTyPrintJob::DrawAnalogTrace(CDC* dc, const float* samples, int sampleCount, double msPerSample,
                                  double displayMax, double displayMin, COLORREF colour, int page,
                                  int count) {
    std::int64_t i0 = 0, i1 = 0;
    double k = 0.0;
    if (!samples || !PageSamples(page, count, sampleCount, msPerSample, &i0, &i1, &k)) return;
    RECT r;
    GetPageRect(&r, page, count);
    ColumnValues values;
    values.min = displayMin;
    values.max = displayMax;
    values.height = r.bottom - r.top;
    values.bottom = r.bottom;
    // Four points for a column. The thinner writes straight into points_, so the vector must not
    // be resized before Polyline is done.
    points_.resize(4 * ColumnCapacity());
    CColumnThinner thinner;
    thinner.Begin(points_.data(), points_.size(), ExtremeOrder::kTopFirst);
    ReduceAnalogColumns(samples, i0, i1, PageTiming(r, i0, msPerSample, k), values, thinner);
    const int n = thinner.Finish();
    PenScope pen(dc, PS_SOLID, 1, colour);
    if (n > 1) dc->Polyline(thinner.points(), n);
}

// displayMax places the lowest base line and displayMin sets the height of the whole stack, both
// in percent of the band. n bits need n pulses and n - 1 gaps of the same height, hence 2n - 1.
// With height 1000, bottom 1899, values 20 and 30 and mask 0x0007, a pulse is 300 / 5 = 60, the
// base lines are 1699, 1579 and 1459, and the top is 1399.
void CTyPrintJob::DrawDigitalTrace(CDC* dc, const std::uint16_t* samples, int sampleCount, double msPerSample,
                                   double displayMax, double displayMin, int bitMask, COLORREF colour,
                                   int page, int count) {
    std::int64_t i0 = 0, i1 = 0;
    double k = 0.0;
    if (!samples || !PageSamples(page, count, sampleCount, msPerSample, &i0, &i1, &k)) return;
    const int bits = std::popcount(static_cast<unsigned>(bitMask & 0xFFFF));
    if (bits == 0) return;
    RECT r;
    GetPageRect(&r, page, count);
    const double h = r.bottom - r.top;
    const double baseLine = r.bottom - std::trunc(h * displayMax * 0.01);
    const double pulse = h * displayMin * 0.01 / (2 * bits - 1);
    if (!std::isfinite(pulse) || !std::isfinite(baseLine) || std::fabs(pulse) > 1e6 ||
        std::fabs(baseLine) > 1e6)
        return;
    const int base = static_cast<int>(baseLine);
    wordColumns_.resize(ColumnCapacity());
    CWordColumns columns;
    columns.Begin(wordColumns_.data(), wordColumns_.size());
    // Samples are read once into words per column; the loop below takes its bits from these, so
    // more bits cost no further pass over the samples.
    ReduceWordColumns(samples, i0, i1, PageTiming(r, i0, msPerSample, k), columns);
    points_.resize(4 * ColumnCapacity());
    PenScope pen(dc, PS_SOLID, 1, colour);
    // Counts drawn bits only, so unused bits leave no gap: with mask 0x0005 bit 2 is second in the
    // stack.
    int rank = 0;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(bitMask & (1 << bit))) continue;
        // A set bit lies on its base line, a clear one a pulse height above it.
        const int y = ClampCoordinate(base - rank * static_cast<int>(std::trunc(2 * pulse)));
        CColumnThinner thinner;
        thinner.Begin(points_.data(), points_.size(), ExtremeOrder::kBottomFirst, true);
        WordColumnsToPoints(columns, static_cast<std::uint16_t>(1 << bit), y,
                            ClampCoordinate(y - static_cast<int>(std::trunc(pulse))), thinner);
        const int n = thinner.Finish();
        if (n > 1) dc->Polyline(thinner.points(), n);
        ++rank;
    }
}

void CTyPrintJob::DrawGrid(CDC* dc, int page, int count) {
    if (!settings_) return;
    PenScope pen(dc, PS_DOT, 1, RGB(128, 128, 128));
    RECT r;
    GetPageRect(&r, page, count);
    const double x100 = xScale_ * 100.0;
    const double off = GridOffset(page);
    const double last = std::trunc((r.right - r.left + off) / x100 + 1.0);
    // k is the division number from the start of the band, not of the page: an offset of 1109 with
    // 150 units each starts at k = 7. DrawTimeAxis uses the same limits, which keeps its labels
    // under these lines.
    for (double k = std::trunc(off / x100); k < last; ++k) {
        const int x = static_cast<int>(std::trunc(x100 * k - off + r.left));
        Line(dc, x, r.top, x, r.bottom);
    }
    for (int i = 1; i <= 9; ++i) {
        const int y = r.bottom - static_cast<int>(std::trunc(i * (r.bottom - r.top) * 0.1));
        Line(dc, r.left, y, r.right, y);
    }
}

// The sides are drawn only at the two ends, so pages laid side by side read as one band. The pen
// is the one already selected in dc.
void CTyPrintJob::DrawPlotFrame(CDC* dc, int page, int count) {
    RECT r;
    GetPageRect(&r, page, count);
    Line(dc, r.left, r.top, r.right, r.top);
    Line(dc, r.left, r.bottom, r.right, r.bottom);
    if (page == count - 1) Line(dc, r.right, r.top, r.right, r.bottom);
    if (page == 0) Line(dc, r.left, r.top, r.left, r.bottom);
}

void CTyPrintJob::DrawTimeAxis(CDC* dc, int page, int count) {
    if (!settings_) return;
    RECT r;
    GetPageRect(&r, page, count);
    const double x100 = xScale_ * 100.0;
    const double msPerDiv = settings_->msPerDiv;
    const double off = GridOffset(page);
    CPrintFontScope font(dc, lineHeight_, 0);
    const int top = r.bottom + kTickLength;
    int unitLeft = r.right;
    const double last = std::trunc((r.right - r.left + off) / x100 + 1.0);
    for (double k = std::trunc(off / x100); k < last; ++k) {
        const int x = static_cast<int>(std::trunc(x100 * k - off + r.left));
        Line(dc, x, r.bottom, x, top);
        const std::string label = FormatText("%.0f", ScaleMsecForDisplay(k * msPerDiv, msPerDiv));
        const SIZE size = dc->GetTextExtent(label);
        dc->TextOut(x - size.cx / 2, top, label);
        unitLeft = x - size.cx / 2 + size.cx;
    }
    char unit[32] = {};
    GetTimeUnitText(unit, msPerDiv);
    dc->TextOut(unitLeft, top, std::string("[") + unit + "]");
}

void CTyPrintJob::DrawChannelScales(CDC* dc, int page, int count) {
    CDataManager* manager = GetGraphDataManager();
    TYGroup* group = settings_ ? FindTyGroup(manager, settings_->groupIndex) : nullptr;
    if (!group) return;
    RECT a;
    GetScaleAreaRect(&a, page, count);
    CPrintFontScope font(dc, lineHeight_, 900);
    const int tick = charWidth_ / 2;
    // Scales are set from the plot outwards, the first two characters from it, then every four:
    // with charWidth_ 20 and a right edge of 890, at 850, 770 and 690.
    int c = 2;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const TYGroupChan& row = group->yChan[i];
        TyChannel channel;
        if (!FindTyChannel(manager, row.channel, &channel) || !channel.info || row.dispFlag != 0) continue;
        if (channel.IsAnalog()) {
            const int x = a.right - charWidth_ * c;
            {
                PenScope pen(dc, PS_SOLID, 1, row.line.color);
                Line(dc, x, a.top, x, a.bottom);
            }
            PenScope black(dc, PS_SOLID, 1, RGB(0, 0, 0));
            Line(dc, x - tick, a.bottom, x + tick, a.bottom);
            Line(dc, x - tick, a.top, x + tick, a.top);
            const double lo = row.dispRangeMin;
            const double hi = row.dispRangeMax;
            int zero = 0;
            // Zero gets a mark only strictly inside the range, so it does not repeat an end label;
            // a reversed range counts as well.
            if (((lo < 0.0 && 0.0 < hi) || (hi < 0.0 && 0.0 < lo)) &&
                ValueToOffset(0.0, lo, hi, a.bottom - a.top, &zero)) {
                const int y0 = a.bottom - zero;
                Line(dc, x - tick, y0, x + tick, y0);
                dc->TextOut(x - tick - dc->GetTextExtent("0").cy, y0, "0");
            }
            const std::string minText = FormatText("%g", lo);
            dc->TextOut(x - tick - dc->GetTextExtent(minText).cy, a.bottom, minText);
            const std::string maxText = FormatText("%g", hi);
            const SIZE maxSize = dc->GetTextExtent(maxText);
            // The text runs upwards, so it starts its own length below the top to end level with
            // it.
            dc->TextOut(x - tick - maxSize.cy, a.top + maxSize.cx, maxText);
        } else if (!channel.IsDigital()) {
            // Neither kind: no column is used. A digital channel does use one, left blank.
            continue;
        }
        c += 4;
    }
}

void CTyPrintJob::DrawHeader(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    if (!manager) return;
    RECT g;
    GetHeaderRect(&g);
    CPrintFontScope font(dc, lineHeight_, 0);
    const int x0 = g.left;
    const int x1 = x0 + 11 * charWidth_;
    int y = g.top;
    auto line = [&](const std::string& label, const std::string& value) {
        if (y >= g.bottom) return;
        dc->TextOut(x0, y, Fitted(label, 10));
        dc->TextOut(x1, y, Fitted(value, 27));
        y += lineHeight_;
    };
    for (const auto& [label, value] : DataHeaderLines(*manager)) line(label, value);
    y += lineHeight_;

    TYGroup* group = settings_ ? FindTyGroup(manager, settings_->groupIndex) : nullptr;
    if (!group) return;
    const int x6 = x0 + 6 * charWidth_;
    const int x26 = x0 + 26 * charWidth_;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const TYGroupChan& row = group->yChan[i];
        TyChannel channel;
        if (!FindTyChannel(manager, row.channel, &channel) || !channel.info) continue;
        // A channel takes three lines and a blank one. If the three do not fit, the list stops, so
        // no entry is cut in half.
        if (!(y + 3 * lineHeight_ < g.bottom)) break;
        char name[32] = {};
        dc->TextOut(x0, y, FormatChannelName(name, row.channel));
        dc->TextOut(x6, y, Fitted(channel.info->name, 32));
        y += lineHeight_;
        {
            PenScope pen(dc, row.line.style, row.line.width, row.line.color);
            Line(dc, x0, y + lineHeight_ / 2, x0 + 5 * charWidth_, y + lineHeight_ / 2);
        }
        dc->TextOut(x6, y, Fitted(channel.info->unit, 19));
        char rate[64] = {};
        dc->TextOut(x26, y, Fitted(FormatFrequencyText(rate, channel.info->samplingRate, 1, 1), 12));
        y += lineHeight_;
        dc->TextOut(x6, y,
                    Fitted(FormatText("%8g", row.dispRangeMin), 8) + "<->" +
                        Fitted(FormatText("%-8g", row.dispRangeMax), 8));
        if (channel.IsAnalog()) {
            dc->TextOut(
                x26, y,
                Fitted(FormatText("%8g/Div", std::fabs(row.dispRangeMax - row.dispRangeMin) * 0.1), 12));
        }
        y += 2 * lineHeight_;
    }
}

PrintOutcome PrintTyLongPaper(const TyGraphSettings* settings, const char* docName, double xScale,
                              double yScale) {
    CTyPrintJob job;
    job.SetPrintParameters(settings, xScale, yScale);
    job.Print(docName, TRUE);
    return job.GetOutcome();
}

PrintOutcome RunTyLongPaperPrint(const TyGraphSettings* settings, const char* docName) {
    CTyPrintJob job;
    CLongPrintDlg dialog;
    // Without settings the dialog gets an empty source, and a confirmed print is then refused by
    // BeginPrinting. The dialog is given the job's address, so job is declared first and outlives
    // it.
    dialog.SetTyScales(&job, settings ? TyStripSourceOf(*settings) : TyStripSource{});
    if (dialog.DoModal() != IDOK) return PrintOutcome::kCancelled;
    job.SetPrintParameters(settings, dialog.GetXScale(), dialog.GetYScale());
    job.Print(docName, TRUE);
    return job.GetOutcome();
}
