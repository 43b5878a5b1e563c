/*
 * Maps frequencies to plot rows and zooms, steps and fits the contour pane's axes. The frequency
 * and level axes read and write their ranges through PlotAxisOf and SetPlotAxis, so the pane's
 * settings hold the current range. The pixel conversions read the same settings on each call and
 * therefore follow a zoom or a fit at once.
 */
#include "graph/spectrum/contour_axes.h"

#include <algorithm>
#include <cmath>

#include "graph/core/draw_util.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_graph.h"

namespace {

PlotAxisRange ToRange(const SpectrumAxis& a) {
    return PlotAxisRange{a.scale, a.position, a.end, a.perDiv, a.divisions};
}

void FromRange(const PlotAxisRange& r, SpectrumAxis& a) {
    a.scale = r.scale;
    a.position = r.start;
    a.end = r.end;
    a.perDiv = r.perDiv;
    a.divisions = r.divisions;
}

}  // namespace

CContourAxes::CContourAxes(CFftContourGraph& pane) : pane_(pane), time_(pane.settings(), pane) {}

PlotAxisRange CContourAxes::PlotAxisOf(bool vertical) {
    const SpectrumGraphSettings& s = pane_.settings();
    return ToRange(vertical ? s.ampAxis : s.freqAxis);
}

void CContourAxes::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    SpectrumGraphSettings& s = pane_.settings();
    FromRange(range, vertical ? s.ampAxis : s.freqAxis);
}

RECT CContourAxes::PlotAxisRect() {
    RECT plot;
    return *pane_.GetPlotRect(&plot);
}

// Rows grow downwards while the offset counts up from the bottom: with the bottom at 400 and an
// offset of 150 the row is 250.
int CContourAxes::FrequencyToPixel(double f) {
    const RECT p = PlotAxisRect();
    int offset = 0;
    AxisValueToOffset(ToRange(pane_.settings().freqAxis), f, p.bottom - p.top, &offset);
    return ClampCoordinate(p.bottom - offset);
}

double CContourAxes::PixelToFrequency(int y) {
    const RECT p = PlotAxisRect();
    const SpectrumAxis& axis = pane_.settings().freqAxis;
    double f = axis.position;
    AxisOffsetToValue(ToRange(axis), static_cast<double>(p.bottom) - y, p.bottom - p.top, &f);
    return f;
}

void CContourAxes::Step(int code) {
    const int step =
        code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn ? -1 : 1;
    switch (code) {
        case kNoticeTimeAxisIn:
        case kNoticeTimeAxisOut:
            time_.Step(step);
            break;
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
            // No combo selection is passed, hence the -1 for the item.
            freq_.StepScaleItem(-1, step);
            break;
        case kNoticeZAxisIn:
        case kNoticeZAxisOut:
            level_.StepScaleItem(-1, step);
            break;
        default:
            break;
    }
}

// The old undo steps are dropped first, even when the rectangle then misses the plot. Corners may
// come in any order: 500 to 120 on a plot from 100 to 400 becomes 120 to 400.
int CContourAxes::ZoomToRect(const RECT& rect) {
    time_.axis().ClearUndo();
    freq_.ClearUndo();
    const RECT plot = PlotAxisRect();
    const RECT r{std::max(std::min(rect.left, rect.right), plot.left),
                 std::max(std::min(rect.top, rect.bottom), plot.top),
                 std::min(std::max(rect.left, rect.right), plot.right),
                 std::min(std::max(rect.top, rect.bottom), plot.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return -1;
    double t0 = 0.0, t1 = 0.0;
    // Time is zoomed only if both edges give a time; frequency is zoomed either way, with the
    // bottom row as its lower end.
    if (time_.TimeAt(r.left, &t0) && time_.TimeAt(r.right, &t1)) time_.axis().Zoom(t0, t1);
    freq_.Zoom(PixelToFrequency(r.bottom), PixelToFrequency(r.top));
    return 0;
}

void CContourAxes::UndoZoom() {
    UndoAxesZoom(time_.axis(), freq_);
}

// Without frames the fit uses 0 to 5000 for time, 1000 as the top frequency and 0 to 0.1 for the
// level.
void CContourAxes::AutoScale() {
    const CShortTimeSpectrumList& list = pane_.spectra();
    const std::vector<SpectrumFrame>& frames = list.DisplayFrames();
    double t0 = 0.0, span = 5000.0;
    if (!frames.empty()) {
        t0 = frames.front().time;
        span = std::fabs(frames.back().time - t0);
    }
    time_.axis().FitLinear(t0, span, false);

    double fTop = 1000.0;
    // The top is the line count times the spacing, such as 400 lines of 2.5 Hz for 1000 Hz.
    if (!frames.empty()) fTop = frames.front().count * list.LineSpacing();
    if (!std::isfinite(fTop)) fTop = 0.0;
    if (pane_.settings().freqAxis.scale != 0)
        freq_.FitLog(1e-6, fTop > 0.0 ? fTop : 1.0);
    else
        freq_.FitLinear(0.0, fTop, true);

    double lo = 0.0, hi = 0.1;
    if (!frames.empty() && frames.front().count > 0) {
        // Starting from a real value rather than 0 lets the range lie wholly above or below zero.
        lo = hi = frames.front().values[0];
        for (const SpectrumFrame& f : frames) {
            const auto [mn, mx] = std::minmax_element(f.values, f.values + f.count);
            lo = std::min<double>(lo, *mn);
            hi = std::max<double>(hi, *mx);
        }
    }
    // A logarithmic axis cannot show zero or less, so such a lower end becomes 1e-6 and such an
    // upper end 1.
    if (pane_.settings().ampAxis.scale != 0)
        level_.FitLog(lo > 0.0 ? lo : 1e-6, hi > 0.0 ? hi : 1.0);
    else
        level_.FitLinear(lo, hi - lo, false);
}
