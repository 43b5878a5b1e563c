/*
 * Prints a stack of traces as one long strip cut into pages, with Z running along the paper, X
 * down the band and the amplitude (Y) to the right from each trace's own base line. The scales go
 * in through SetStrip before printing; BeginPrinting then checks the axes, sets the band's height
 * and counts the pages, and PrintPageBody draws each page from that state. Traces, Z marks and
 * page edges are placed by GetPageRect and PageOffset together, which keeps the pieces continuous
 * from sheet to sheet. The two functions at the end run a job with or without the scale dialog.
 */
#include "graph/core/strip_print_job.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/util/error_codes.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/level_colours.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/print_header_lines.h"
#include "graph/core/view_record.h"
#include "manager/data_manager.h"
#include "platform/gdi_object.h"

namespace {

// The header's area ends here; the X labels fill the rest up to the strip's start.
constexpr int kHeaderRight = 650;
// The strip ends 10 mm above the page area's bottom, for the Z marks.
constexpr int kBandBottomMargin = 100;
// In units of 0.1 mm, so 1 mm.
constexpr int kTickLength = 10;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Value per 0.1 mm of an axis at `scale` cm per division.
double PerUnit(const StripAxis& a, double scale, bool absolute) {
    // The absolute form is for the Z axis, whose values may fall from first to last. A span of
    // 1000 in 10 divisions at 2 cm gives 100 / 200 = 0.5 per unit.
    const double span = absolute ? std::fabs(a.maximum - a.minimum) : a.maximum - a.minimum;
    return span / a.divisions / (scale * 100.0);
}

// trunc(value / perUnit) through the shared saturating conversion; false when not drawable.
bool Units(double value, double perUnit, int* out) {
    const AxisScale axis{0.0, perUnit, std::isfinite(perUnit) && perUnit != 0.0};
    return ScaleToOffset(axis, value, out);
}

// A truncated, saturated int; 0 for a value that is not a number.
int Trunc(double value) {
    int out = 0;
    // Dividing by 1 borrows the saturation of Units; out keeps its 0 when the conversion refuses
    // the value.
    Units(value, 1.0, &out);
    return out;
}

bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

std::string Fitted(std::string text, int bytes) {
    FitToWidth(text, bytes);
    return text;
}

}  // namespace

// The weighting counts for type 4 alone; a type outside 1 to 5 reads as "PWR".
const char* StripAmplitudeUnit(int type, int weighting) {
    switch (type) {
        case 1:
            return "0-P";
        case 2:
            return "rms";
        case 3:
            return "P-P";
        case 4:
            return weighting == 1 ? "dB(A)" : weighting == 2 ? "dB(C)" : "dB";
        case 5:
            return "PWRrms";
        default:
            return "PWR";
    }
}

std::string StripChannelText(std::string text, bool ac, int bytes) {
    if (ac) FitToWidthWithSuffix(text, bytes, "(AC");
    FitToWidth(text, bytes);
    return text;
}

// An area without height is full from the start, so nothing is written into it.
CStripHeader::CStripHeader(CDC* dc, const RECT& area, int lineHeight, int valueColumn)
    : dc_(dc), area_(area), lineHeight_(lineHeight), valueColumn_(valueColumn), y_(area.top) {
    full_ = y_ >= area_.bottom;
}

// The full state is never taken back. With a top of 0, a bottom of 100 and a line height of 40,
// lines go to 0, 40 and 80, and the step to 120 closes the header.
bool CStripHeader::Advance() {
    y_ += lineHeight_;
    if (y_ >= area_.bottom) full_ = true;
    return !full_;
}

// Does not move down, so that a label and its value can share one line.
void CStripHeader::Put(int x, const std::string& text) {
    if (!full_) dc_->TextOut(x, y_, text);
}

bool CStripHeader::Next() {
    return !full_ && Advance();
}

bool CStripHeader::Blank() {
    return !full_ && Advance();
}

// False can also mean that this line was written but was the last to fit; the caller stops in both
// cases.
bool CStripHeader::Line(const std::string& label, const std::string& value, int labelBytes, int valueBytes) {
    if (full_) return false;
    if (!label.empty()) Put(area_.left, Fitted(label, labelBytes));
    Put(valueColumn_, Fitted(value, valueBytes));
    return Advance();
}

CStripPrintJob::CStripPrintJob() = default;

void CStripPrintJob::SetStrip(StripParameters p, double lineStep, double xScale, double yScale,
                              double zScale) {
    // The step and the scales given as arguments replace whatever the passed record holds.
    p.lineStep = lineStep;
    p.xScale = xScale;
    p.yScale = yScale;
    p.zScale = zScale;
    strip_ = p;
}

CStripPrintJob::~CStripPrintJob() = default;

bool CStripPrintJob::AxesUsable() const {
    const StripParameters& p = strip_;
    if (!Positive(p.xScale) || !Positive(p.yScale) || !Positive(p.zScale) || !Positive(p.lineStep))
        return false;
    // The divisions have to be checked before PerUnit divides by them.
    for (const StripAxis* a : {&p.x, &p.y, &p.z})
        if (a->divisions < 1 || !std::isfinite(a->minimum) || !std::isfinite(a->maximum)) return false;
    // GetPageRect divides by the Z division to find the strip's end, so it must be positive.
    if (!Positive(p.z.division)) return false;
    const double xu = PerUnit(p.x, p.xScale, false), yu = PerUnit(p.y, p.yScale, false),
                 zu = PerUnit(p.z, p.zScale, true);
    // A zero here means an axis whose two limits are equal. A negative value passes, as a falling
    // X or Y axis yields one.
    for (double u : {xu, yu, zu})
        if (!std::isfinite(u) || u == 0.0) return false;
    // The band's height must be a page length, not an overflow.
    return std::trunc(p.xScale * 100.0) * p.x.divisions < INT_MAX / 4;
}

double CStripPrintJob::FarthestTrace() const {
    double farthest = 0.0;
    const double origin = ZOrigin();
    for (int i = 0; i < TraceCount(); ++i) {
        StripTrace t;
        // The distance is taken without sign, so a series running down from the origin gets the
        // same length as one running up. Traces that cannot be fetched or have no finite value are
        // passed over.
        if (GetTrace(i, &t) && std::isfinite(t.z)) farthest = std::max(farthest, std::fabs(t.z - origin));
    }
    return farthest;
}

StripLengthSource CStripPrintJob::GetLengthSource() const {
    StripLengthSource source;
    source.yDivision = strip_.y.division;
    source.yMinimum = strip_.y.minimum;
    source.yMaximum = strip_.y.maximum;
    source.zDivision = strip_.z.division;
    source.lastTraceValue = FarthestTrace();
    return source;
}

BOOL CStripPrintJob::BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) {
    progress_.SetText(kPrintProgressDocName, docName);
    SetPageArea(*pageRect);
    pageWidth_ = std::abs(pageRect->right - pageRect->left);
    // Nothing below can divide by zero after this test: the page width and the units per axis are
    // all known to be usable.
    if (pageWidth_ <= 0 || !AxesUsable()) return FALSE;
    const StripParameters& p = strip_;
    plotBand_.bottom = pageArea_.bottom - kBandBottomMargin;
    // The division is cut to whole units before it is multiplied: 1.5 cm and 10 divisions make a
    // band of 150 x 10 = 1500 units, or 150 mm.
    plotBand_.top = plotBand_.bottom - Trunc(p.xScale * 100.0) * p.x.divisions;
    const double yu = PerUnit(p.y, p.yScale, false), zu = PerUnit(p.z, p.zScale, true);
    // The strip is as long as the farthest base line plus one trace width plus the header. With
    // 3000 + 1000 + 650 = 4650 units on pages 2000 wide, 2.325 + 1 is cut to 3 pages.
    const double length = std::trunc(std::fabs((p.y.maximum - p.y.minimum) / yu)) +
                          std::trunc(std::fabs(FarthestTrace() / zu)) + kHeaderRight;
    const int count = LongPrintPageCount(std::trunc(length / pageWidth_ + 1.0));
    if (count == 0) return FALSE;
    pd->nFromPage = 1;
    pd->nToPage = static_cast<WORD>(count);
    pd->nCopies = 1;
    progress_.SetNumber(kPrintProgressPageCount, count);
    return TRUE;
}

void CStripPrintJob::PrintPageBody(CDC* dc, int pageIndex, int pageCount) {
    // The plot goes first because its white fills would cover a frame or axis drawn before it.
    DrawPlot(dc, pageIndex, pageCount);
    DrawPageFrame(dc, pageIndex, pageCount);
    DrawFirstAxis(dc, pageIndex, pageCount);
    // The X labels and the header stand left of the strip, and only the first page has that room.
    if (pageIndex == 0) {
        DrawSecondAxis(dc);
        DrawHeader(dc);
    }
}

void CStripPrintJob::GetPageRect(RECT* r, int page, int count) {
    *r = plotBand_;
    // Page 0 gives its left part to the header and the X labels; later pages use the band from its
    // own left edge.
    if (page == 0) r->left = GetStripStart();
    if (page == count - 1) {
        const StripParameters& p = strip_;
        const double z = Trunc(StripZLength() / (p.z.division / (p.zScale * 100.0)));
        const double y = Trunc(p.yScale * 100.0 * p.y.divisions);
        // The strip's end on the last page, less the full widths of the pages before. With a Z
        // length of 1000, a trace width of 500, a start of 700 and a band edge at 1900, page 1
        // ends at 2200 - 1900 = 300.
        r->right = Trunc(z + y + GetStripStart() - static_cast<double>(plotBand_.right) * page);
    }
}

void CStripPrintJob::GetAxisAreaRect(RECT* r) {
    // Page 0 of 1 is asked for its left edge and height; the right edge it computes is overwritten
    // at once.
    GetPageRect(r, 0, 1);
    r->right = r->left;
    r->left = kHeaderRight;
}

void CStripPrintJob::GetPageAxisAreaRect(RECT* r, int page, int count) {
    GetPageRect(r, page, count);
    r->right = r->left;
    r->left = kHeaderRight;
}

void CStripPrintJob::GetHeaderAreaRect(RECT* r) {
    // The X label area begins where the header ends, so its left edge becomes the header's right
    // one.
    GetAxisAreaRect(r);
    r->right = r->left;
    r->left = 0;
}

// One offset for traces and marks alike, so that a base line meets the mark of its value on
// every page.
double CStripPrintJob::PageOffset(int page) const {
    // This is the strip length already printed on earlier pages: with a band edge at 1900 and a
    // start of 700, page 0 shows 1200 units, and a trace at 1300 begins 100 units into page 1.
    return page == 0 ? 0.0 : static_cast<double>(plotBand_.right) * page - GetStripStart();
}

void CStripPrintJob::DrawPageFrame(CDC* dc, int page, int count) {
    RECT r;
    GetPageRect(&r, page, count);
    DrawLine(dc, r.left, r.top, r.right, r.top);
    DrawLine(dc, r.left, r.bottom, r.right, r.bottom);
    // The strip is closed at its two real ends only; the cuts between pages stay open so that the
    // sheets join up.
    if (page == count - 1) DrawLine(dc, r.right, r.top, r.right, r.bottom);
    if (page == 0) DrawLine(dc, r.left, r.top, r.left, r.bottom);
}

void CStripPrintJob::DrawPlot(CDC* dc, int page, int count) {
    if (!AxesUsable()) return;
    const StripParameters& p = strip_;
    RECT r;
    GetPageRect(&r, page, count);
    const double off = PageOffset(page);
    const double zu = PerUnit(p.z, p.zScale, true), yu = PerUnit(p.y, p.yScale, false);
    int width = 0;
    // The width of one trace in units, the same for all traces; without it none can be placed.
    if (!Units(std::fabs(p.y.maximum - p.y.minimum), yu, &width)) return;

    CBrush white(kWhite);
    CPen none(PS_NULL, p.penWidth, kWhite);
    CPen trace(p.penStyle, p.penWidth, p.penColour);
    DcScope scope(dc);  // goes before the objects it deselects
    dc->SelectObject(&white);
    dc->SelectObject(&trace);
    dc->SetPolyFillMode(ALTERNATE);
    // Room for the longest trace: a settings line count below it would cut steps short.
    int lines = 0;
    for (int i = 0; i < TraceCount(); ++i) {
        StripTrace t;
        if (GetTrace(i, &t)) lines = std::max(lines, t.lineCount);
    }
    std::vector<POINT> points(static_cast<std::size_t>(lines) + 1);
    const double origin = ZOrigin();
    // From the last trace to the first, so that each hides what lies behind it. A trace left of
    // this page is passed over, not an end: a run-down's steps run the other way.
    for (int i = TraceCount() - 1; i >= 0; --i) {
        StripTrace t;
        int position = 0;
        if (!GetTrace(i, &t) || !Units(std::fabs(t.z - origin), zu, &position)) continue;
        // Kept as a double until the test below has passed: a saturated position could overflow an
        // int sum, while a trace that touches the page has a left edge that fits one.
        const double left = position + r.left - off;
        // Skips a trace wholly right or wholly left of the page. One that straddles a cut is drawn
        // on both pages, each showing its part.
        if (left >= r.right || r.left >= left + width) continue;
        const int x0 = static_cast<int>(left);
        const int x1 = x0 + width;
        // Trace 0 comes last in this loop and so lies in front; the amplitude scale is printed
        // over it, on whichever page it touches.
        if (i == 0) DrawAmplitudeAxis(dc, r, RECT{x0, r.top, x1, r.bottom});
        DrawTrace(dc, t, r, x0, x1, points, &none, &white);
    }
}

void CStripPrintJob::DrawTrace(CDC* dc, const StripTrace& t, const RECT& r, int x0, int x1,
                               std::vector<POINT>& points, CPen* none, CBrush* white) {
    const StripParameters& p = strip_;
    if (!t.values || t.lineCount < 1) return;
    const double xu = PerUnit(p.x, p.xScale, false), yu = PerUnit(p.y, p.yScale, false);
    const bool logX = p.x.log == 1, logY = p.y.log == 1;
    // Line 0 has no place on a logarithmic axis.
    int first = std::max(logX ? 1 : 0, Trunc(p.x.minimum / p.lineStep));
    // One line past the maximum lets the curve run to the band's edge, where the clip cuts it.
    // From 100 to 1000 in steps of 2.5 the lines are 40 to 401.
    int last = Trunc(p.x.maximum / p.lineStep) + 1;
    if (last >= t.lineCount) last = t.lineCount - 1;
    const int xoff = Trunc(p.x.minimum / xu);
    const double height = r.bottom - r.top;
    // On a logarithmic axis the division value serves as the number of decades shown: 3 decades
    // over 600 units make 200 units each, so with a minimum of 0.001 an amplitude of 0.01 lies 200
    // from the base line.
    const double k = logY ? (x1 - x0) / p.y.division : 0.0;
    const double logYMin = logY ? std::log10(p.y.minimum) : 0.0;
    const int ylo = logY ? 0 : Trunc(p.y.minimum / yu);
    const int yhi = logY ? Trunc((std::log10(p.y.maximum) - logYMin) * k) : Trunc(p.y.maximum / yu);
    const double logXMin = logX ? std::log10(p.x.minimum) : 0.0;
    int n = 0;
    for (int j = first; j <= last && n < static_cast<int>(points.size()); ++j) {
        const double f = j * p.lineStep;
        int y = 0;
        if (logX) {
            const double v = (std::log10(f) - logXMin) * height / p.x.division;
            // Drops a point that has no finite place. A logarithmic axis with a minimum of 0 or
            // less loses all its points this way, and the method returns before filling.
            if (!std::isfinite(v)) continue;
            y = r.top + Trunc(v);
        } else {
            // Both terms are cut to whole units before subtracting: at 0.5 per unit and a minimum
            // of 100, a value of 150 gives 300 - 200 = 100 units below the band's top.
            y = Trunc(f / xu) - xoff + r.top;
        }
        const double a = t.values[j];
        int x = 0;
        if (logY) {
            // An amplitude of 0 or less, or a range with none, sits on the base line.
            const double v = (std::log10(a) - logYMin) * k;
            // The upper limit is raised to at least 0 because std::clamp requires its bounds in
            // order.
            x = a > 0.0 && std::isfinite(v) ? std::clamp(Trunc(v), 0, std::max(0, yhi)) + x0 : x0;
        } else {
            int units = ylo;
            if (!Units(a, yu, &units)) units = ylo;
            // Limits the amplitude to the axis, then measures from its minimum: at 0.01 per unit
            // and a minimum of -1, an amplitude of 0.5 gives 50 + 100 = 150 units right of x0. A
            // value that cannot be converted lands on the base line.
            x = std::clamp(units, std::min(ylo, yhi), std::max(ylo, yhi)) - ylo + x0;
        }
        points[n++] = POINT{x, y};
    }
    if (n == 0) return;

    // The clip has to end with this trace; intersected clips would otherwise shrink from one trace
    // to the next.
    DcScope clip(dc);
    // GDI leaves out a rectangle's right and bottom edges, so one more unit keeps points on the
    // limits visible.
    dc->IntersectClipRect(x0, r.top, x1 + 1, r.bottom + 1);
    // With the empty pen the white area gets no outline. Filling from the base line to the curve
    // hides the traces behind, and the trace pen is selected again before the line is drawn.
    CPen* previous = dc->SelectObject(none);
    const COLORREF background = dc->GetBkColor();
    FillLeftOfCurve(dc, points.data(), n, RECT{x0, r.top, x1, r.bottom}, white);
    dc->SetBkColor(background);
    dc->SelectObject(previous);
    if (p.singleColour == 1) {
        if (n > 1) dc->Polyline(points.data(), n);
        return;
    }
    if (n < 2) return;
    // Spreads the level colours evenly over the full width of the amplitude axis.
    const double colourStep = std::abs(yhi - ylo) / static_cast<double>(kLevelColourCount);
    DrawWidthColouredLine(dc, points.data(), n, x0, std::abs(x1 - x0) * 0.05, colourStep, p.penStyle,
                          p.penWidth);
}

void CStripPrintJob::DrawAmplitudeAxis(CDC* dc, RECT strip, RECT trace) {
    const StripParameters& p = strip_;
    if (p.y.divisions < 1) return;
    CPrintFontScope font(dc, lineHeight_);
    // Whole units per division: a trace 625 wide with 5 divisions has a tick at each 125.
    const int h = (trace.right - trace.left) / p.y.divisions;
    const int top = strip.top - kTickLength;
    for (int k = 0; k <= p.y.divisions; ++k) {
        const int x = trace.left + k * h;
        DrawLine(dc, x, strip.top, x, top);
    }
    auto label = [&](double value) {
        if (p.y.log != 1) return FormatText("%.4f", value);
        const double e = std::log10(value);
        // A negative exponent brings its own sign: 1000 reads "1E+3" and 0.01 reads "1E-2".
        return FormatText(e >= 0.0 ? "1E+%g" : "1E%g", e);
    };
    // Just the two ends are labelled, centred on their ticks and standing on top of them.
    for (int k : {0, p.y.divisions}) {
        const std::string text = label(k == 0 ? p.y.minimum : p.y.maximum);
        const SIZE size = dc->GetTextExtent(text);
        dc->TextOut(trace.left + k * h - size.cx / 2, top - size.cy, text);
    }
}

// Draws the Z marks under the band, one for each division of zScale centimetres.
void CStripPrintJob::DrawFirstAxis(CDC* dc, int page, int count) {
    const StripParameters& p = strip_;
    if (!Positive(p.zScale)) return;
    RECT r;
    GetPageRect(&r, page, count);
    const double off = PageOffset(page);
    const double u = p.zScale * 100.0;
    // The marks are numbered along the whole strip, so each page works out its own share. With an
    // offset of 1200, 200 units per mark and 1900 units of page, marks 6 to 15 are drawn, mark 6
    // exactly on the left edge.
    const int first = Trunc(off / u);
    const int end = Trunc((r.right - r.left + off) / u + 1.0);
    CPrintFontScope font(dc, lineHeight_);
    const COLORREF background = dc->GetBkColor();
    const int top = r.bottom + kTickLength;
    // The unit text follows the last label; on a page without marks it starts at the right edge.
    int unitLeft = r.right;
    for (int d = first; d < end; ++d) {
        const int x = Trunc(u * d - off + r.left);
        DrawLine(dc, x, r.bottom, x, top);
        const std::string text = ZMarkText(d);
        const SIZE size = dc->GetTextExtent(text);
        dc->TextOut(x - size.cx / 2, top, text);
        // Not shortened to half the width, since the halving drops a unit for odd widths and this
        // must give the label's true right end.
        unitLeft = x - size.cx / 2 + size.cx;
    }
    std::string unit = "[";
    unit += ZUnitText();
    unit += ']';
    dc->TextOut(unitLeft, top, unit);
    dc->SetBkColor(background);
}

// Draws the X scale between the header and the strip, with the minimum at the top.
void CStripPrintJob::DrawSecondAxis(CDC* dc) {
    const StripParameters& p = strip_;
    if (p.x.divisions < 1) return;
    RECT a;
    GetAxisAreaRect(&a);
    CPrintFontScope font(dc, lineHeight_);
    struct Mark {
        int y;
        double value;
    };
    std::vector<Mark> marks;
    if (p.x.log == 1) {
        const int h = Trunc((a.bottom - a.top) / p.x.division);
        marks.push_back({a.top, p.x.minimum});
        // One mark per decade between the ends: from 10 with 3 decades, 100 and 1000 join the
        // limits 10 and 10000.
        for (int k = 1; k < p.x.division && k < 1000; ++k)
            marks.push_back({a.top + k * h, std::pow(10.0, std::log10(p.x.minimum) + k)});
        marks.push_back({a.bottom, p.x.maximum});
    } else {
        const int h = (a.bottom - a.top) / p.x.divisions;
        const double step = (p.x.maximum - p.x.minimum) / p.x.divisions;
        for (int k = 0; k < p.x.divisions; ++k) marks.push_back({a.top + k * h, p.x.minimum + k * step});
        // The last mark is put on the bottom edge itself, because the whole-unit step may fall
        // short: 1003 units in 10 divisions step by 100 and would end at 1000.
        marks.push_back({a.bottom, p.x.minimum + p.x.divisions * step});
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& m = marks[i];
        DrawLine(dc, a.right, m.y, a.right - kTickLength, m.y);
        const std::string text = XMarkText(m.value);
        const SIZE size = dc->GetTextExtent(text);
        // The end labels are pushed inside the band, below the first mark and above the last; the
        // others are centred on their marks.
        const int top = i == 0 ? a.top : i + 1 == marks.size() ? a.bottom - size.cy : m.y - size.cy / 2;
        dc->TextOut(a.right - kTickLength - size.cx, top, text);
    }
}

void CStripPrintJob::DrawHeader(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    // Without a data manager the page is printed without its header.
    if (!manager) return;
    RECT area;
    GetHeaderAreaRect(&area);
    CPrintFontScope font(dc, lineHeight_);
    CStripHeader header(dc, area, lineHeight_, HeaderValueColumn());
    header.Put(0, Fitted(HeaderTitle(), 38));
    // The first call ends the title's line and the second leaves an empty one; the header stops as
    // soon as the area is full.
    if (!header.Next() || !header.Blank()) return;
    for (const auto& [label, value] : DataHeaderLines(*manager))
        if (!header.Line(label, value)) return;
    if (!header.Blank()) return;
    DrawAnalysisBlock(header, *manager);
}

// Sets the scales to 1 while the dialog is open, and leaves them so when it is cancelled. The
// chosen scales must be set before Print, because BeginPrinting sizes the band and counts the
// pages from them.
PrintOutcome RunStripLongPaperPrint(CStripPrintJob& job, int viewType, const char* docName,
                                    const StripScalesSetter& set) {
    set(1.0, 1.0, 1.0);
    CLongPrintDlg dialog;
    const StripLengthSource length = job.GetLengthSource();
    dialog.SetKindScales(viewType, &job, length);
    if (dialog.DoModal() != IDOK) return PrintOutcome::kCancelled;
    set(dialog.GetXScale(), dialog.GetYScale(), dialog.GetZScale());
    job.Print(docName, TRUE);
    return job.GetOutcome();
}

// Prints without asking. The scales are three values in the order X, Y, Z; a null pointer prints
// nothing and counts as a failure.
void PrintStripLongPaper(CStripPrintJob& job, const char* docName, const double* scales,
                         const StripScalesSetter& set, GraphErrorRecord* error) {
    *error = GraphErrorRecord{};
    PrintOutcome outcome = PrintOutcome::kFailed;
    if (scales) {
        set(scales[0], scales[1], scales[2]);
        job.Print(docName, TRUE);
        outcome = job.GetOutcome();
    }
    // Only a failure is reported as an error; another outcome, such as a cancelled print, leaves
    // the record cleared.
    if (outcome == PrintOutcome::kFailed) error->code = kErrorLongPaperPrint;
}
