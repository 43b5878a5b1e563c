// The FFT-3D graph's axes: the frequency and level axes are the plot kit's (the spectrum panel
// is their plot), the time axis runs up the time panel over the time division list. Zoom by
// rectangle, by step and at a point, zoom back and auto-scale.
#include "graph/spectrum/fft3d_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/short_time_graph.h"
#include "platform/gui/wnd.h"

namespace {

// The first time item of at least `target` microseconds; -1 when none is.
int FirstTimeItemAtLeast(double target) {
    const auto list = TimeDivisionList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].data >= target) return static_cast<int>(i);
    }
    // ZoomToRows drops the zoom on -1, while Fit falls back to the last item.
    return -1;
}

// Upper bound of the item clamps below. Its callers index the list with the clamped result, so the
// list must not be empty.
int LastTimeItem() {
    return static_cast<int>(TimeDivisionList().size()) - 1;
}

// List data is in microseconds and the axis in milliseconds: an item of 50000 gives 50.0 per
// division. `item` must already be a valid index, as nothing is checked here.
double TimeItemStep(int item) {
    return TimeDivisionList()[static_cast<std::size_t>(item)].data * 0.001;
}

// Orders the corners, so (50,80)-(10,20) becomes (10,20)-(50,80). The intersection in ZoomToRect
// only works on ordered rectangles.
RECT Normal(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

}  // namespace

PlotAxisRange CFft3DTimeAxis::PlotAxisOf(bool) {
    return ToPlotAxis(g_.settings_.timeAxis);
}

void CFft3DTimeAxis::SetPlotAxis(bool, const PlotAxisRange& range) {
    FromPlotAxis(range, &g_.settings_.timeAxis);
}

RECT CFft3DTimeAxis::PlotAxisRect() {
    return g_.GetLayout().time;
}

// Measures the offset up from the panel's bottom edge, because time grows upwards: with bottom at
// 300, an offset of 50 gives row 250. A time that cannot be converted lands on the bottom edge,
// the row of the axis start.
int CFft3DTimeAxis::ToPixel(double t) {
    const RECT t0 = g_.GetLayout().time;
    const SpectrumAxis& axis = g_.settings_.timeAxis;
    const int height = t0.bottom - t0.top;
    // The panel's height can be negative where y grows upwards. The offset is computed on the
    // absolute height, and this sign turns it back into the right direction.
    const int sy = height < 0 ? -1 : 1;
    int offset = 0;
    if (!ValueToOffset(t, axis.position, axis.end, std::abs(height), &offset)) return t0.bottom;
    // std::clamp needs its lower bound first, hence min and max of the two edges for a panel of
    // either orientation.
    return std::clamp(ClampCoordinate(t0.bottom - sy * offset), std::min(t0.top, t0.bottom),
                      std::max(t0.top, t0.bottom));
}

// The inverse of ToPixel, with the same sign rule. Rows beyond the panel give the nearer end of
// the axis, and a failed conversion gives its start.
double CFft3DTimeAxis::FromPixel(int y) {
    const RECT t0 = g_.GetLayout().time;
    const double start = g_.settings_.timeAxis.position, end = g_.settings_.timeAxis.end;
    const int sy = t0.bottom - t0.top < 0 ? -1 : 1;
    double t = start;
    if (!OffsetToValue(sy * (static_cast<double>(t0.bottom) - y), std::abs(t0.bottom - t0.top), start, end,
                       &t))
        return start;
    return ClampToAxis(t, start, end);
}

bool CFft3DTimeAxis::Contains(double t) const {
    const SpectrumAxis& axis = g_.settings_.timeAxis;
    return CompareToRangeD(axis.position, axis.end, t) == 0;
}

// The index of the axis's division in the list. A division that is not in the list counts as item
// 0, so a step of +1 from it leads to item 1.
int CFft3DTimeAxis::ItemIndex() const {
    const int index =
        FindDivisionItem(TimeDivisionList(), DivisionItemData(g_.settings_.timeAxis.perDiv, 1000.0));
    return std::max(index, 0);
}

// Both ends move by one division, so the span stays: with 10 ms per division, 100..200 becomes
// 90..190 for step >= 1. The result is not limited to the times of the frames.
void CFft3DTimeAxis::Scroll(int step) {
    SpectrumAxis& axis = g_.settings_.timeAxis;
    const double d = step >= 1 ? -axis.perDiv : axis.perDiv;
    axis.position = axis.position + d;
    axis.end = axis.end + d;
}

// `data` must not be 0, because the path without keepStart divides by the new division.
void CFft3DTimeAxis::ApplyItem(int data, bool keepStart) {
    SpectrumAxis& axis = g_.settings_.timeAxis;
    axis.perDiv = data * 0.001;
    if (keepStart) {
        g_.SetTimePosition(axis.position);
        return;
    }
    // Snaps the start to a multiple of the division: a start of 123 ms with 50 ms per division
    // becomes 100, and ten divisions then end at 600.
    const double perDiv = axis.perDiv;
    axis.position = std::trunc(axis.position / perDiv) * perDiv;
    axis.end = axis.position + axis.divisions * perDiv;
}

void CFft3DTimeAxis::StepItem(int step) {
    const int item = std::clamp(ItemIndex() + step, 0, LastTimeItem());
    ApplyItem(TimeDivisionList()[static_cast<std::size_t>(item)].data, true);
}

// The bottom row is the earlier time. With rows at 120 and 480 ms and ten divisions, 36000
// microseconds per division are needed; if the first item that large is 50000, the axis starts at
// 100 ms with 50 ms per division.
void CFft3DTimeAxis::ZoomToRows(const RECT& r) {
    const double t1 = FromPixel(r.bottom), t2 = FromPixel(r.top);
    // Works on a copy: the early returns then leave the axis untouched, and ZoomTo still finds the
    // old axis to keep for the undo.
    SpectrumAxis zoomed = g_.settings_.timeAxis;
    if (zoomed.divisions < 1) return;
    // Rounds to a whole microsecond, so that a rounding error such as 50000.0001 does not skip the
    // 50000 item.
    const int item = FirstTimeItemAtLeast(std::trunc((t2 - t1) / zoomed.divisions * 1000.0 + 0.5));
    if (item < 0) return;
    zoomed.perDiv = TimeItemStep(item);
    const double perDiv = zoomed.perDiv;
    zoomed.position = std::trunc(t1 / perDiv) * perDiv;
    StartTimeAxisAt(zoomed, zoomed.position);
    undo_.ZoomTo(ToPlotAxis(zoomed));  // the axis before goes onto the kit axis's undo
}

// The time under the pointer is read first, because FromPixel depends on the axis that is changed
// below. Each code other than kNoticeZoomOutAt zooms in. This path does not go through undo_.
void CFft3DTimeAxis::ZoomAround(UINT code, POINT p) {
    const double t = FromPixel(p.y);
    const int step = code == kNoticeZoomOutAt ? 1 : -1;
    const int item = std::clamp(ItemIndex() + step, 0, LastTimeItem());
    SpectrumAxis& axis = g_.settings_.timeAxis;
    axis.perDiv = TimeItemStep(item);
    const double perDiv = axis.perDiv;
    // Puts t near the middle, then snaps the start to a whole division: t = 500, ten divisions of
    // 20 ms, start 400.
    axis.position = std::trunc((t - axis.divisions * perDiv * 0.5) / perDiv) * perDiv;
    g_.SetTimePosition(axis.position);
    // The pointer stays on the time it was clicked at.
    if (CWnd* host = g_.GetHostView(); host && host->GetSafeHwnd()) {
        // Snapping may leave t off the centre, so its row is computed again on the new axis.
        // SetCursorPos wants screen coordinates.
        POINT screen{p.x, ToPixel(t)};
        host->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
    }
}

// Chooses the finest listed division that holds the span: 0..5000 ms over ten divisions asks for
// 500000 microseconds.
void CFft3DTimeAxis::Fit(double first, double last) {
    SpectrumAxis& axis = g_.settings_.timeAxis;
    if (axis.divisions < 1) return;
    int item = FirstTimeItemAtLeast(std::trunc(std::fabs(last - first) / axis.divisions * 1000.0 + 0.5));
    // A span too long for the list gets the last item, so its end may lie outside the axis.
    if (item < 0) item = LastTimeItem();
    axis.perDiv = TimeItemStep(item);
    const double perDiv = axis.perDiv;
    axis.position = std::trunc(first / perDiv) * perDiv;
    g_.SetTimePosition(axis.position);
}

PlotAxisRange CFft3DAxes::PlotAxisOf(bool vertical) {
    return ToPlotAxis(vertical ? g_.settings_.ampAxis : g_.settings_.freqAxis);
}

void CFft3DAxes::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    FromPlotAxis(range, vertical ? &g_.settings_.ampAxis : &g_.settings_.freqAxis);
}

RECT CFft3DAxes::PlotAxisRect() {
    return g_.GetLayout().spectrum;
}

// Only for frequency and level slots; a time slot would wrongly get the level axis, so callers
// sort those out first.
CPlotAxis& CFft3DAxes::OfSlot(int slot) {
    return slot < kFft3DAmpSpin ? freq_ : amp_;
}

int CFft3DAxes::FrequencyToPixel(double f) {
    // Starts at the panel's left edge so that x is defined whatever ValueToPixel reports, as its
    // result is not checked.
    int x = g_.GetLayout().spectrum.left;
    freq_.ValueToPixel(f, &x);
    return x;
}

double CFft3DAxes::PixelToFrequency(int x) {
    const SpectrumAxis& a = g_.settings_.freqAxis;
    double f = a.position;
    if (!freq_.PixelToValue(x, &f)) return a.position;
    return ClampToAxis(f, a.position, a.end);
}

bool CFft3DAxes::FrequencyInside(double f) const {
    const SpectrumAxis& a = g_.settings_.freqAxis;
    return CompareToRangeD(a.position, a.end, f) == 0;
}

void CFft3DAxes::StepScale(UINT code) {
    // x2 takes the finer neighbour of the axis's own item, 1/2 the coarser one.
    const int step = (code - kNoticeTimeAxisIn) % 2 == 0 ? -1 : 1;
    // Here the codes up to kNoticeTimeAxisOut step the frequency axis, those up to
    // kNoticeValueAxisOut the level axis, and later ones the time axis.
    if (code <= kNoticeTimeAxisOut)
        freq_.StepScaleItem(-1, step);
    else if (code <= kNoticeValueAxisOut)
        amp_.StepScaleItem(-1, step);
    else
        time_.StepItem(step);
}

// All three undo steps must stem from the same zoom, since UndoZoom takes them back together. The
// time undo is therefore cleared even when the rectangle misses the time panel.
void CFft3DAxes::ZoomToRect(const RECT& rect) {
    time_.ClearUndo();
    const Fft3DLayout l = g_.GetLayout();
    const RECT r = Normal(rect), s = Normal(l.spectrum), t = Normal(l.time);
    ZoomAxesToRect(freq_, amp_, s, r);  // empties both undo steps first
    const RECT inTime{std::max(r.left, t.left), std::max(r.top, t.top), std::min(r.right, t.right),
                      std::min(r.bottom, t.bottom)};
    if (inTime.left < inTime.right && inTime.top < inTime.bottom) time_.ZoomToRows(inTime);
}

void CFft3DAxes::UndoZoom() {
    UndoAxesZoom(freq_, amp_);
    time_.Undo();
}

bool CFft3DAxes::CanUndoZoom() const {
    return freq_.CanUndo() || amp_.CanUndo() || time_.CanUndo();
}

void CFft3DAxes::AutoScale() {
    const std::vector<SpectrumFrame>& frames = g_.list_.DisplayFrames();
    // The first frame stands for all of them: 400 lines spaced 2.5 apart give 1000.
    const double fmax = frames.empty() ? 1000.0 : frames[0].count * g_.list_.LineSpacing();
    // A logarithmic axis cannot start at 0, so it starts at 1e-6.
    if (g_.settings_.freqAxis.scale != 0)
        freq_.FitLog(1e-6, fmax > 0.0 ? fmax : 1.0);
    else
        freq_.FitLinear(0.0, fmax, true);

    double vmin = 0.0, vmax = 0.1;
    if (!frames.empty()) {
        // Seeded from a real value, so that the defaults 0 and 0.1 do not widen the range. Each
        // frame needs at least one value, as the results are dereferenced.
        vmin = vmax = frames[0].values[0];
        for (const SpectrumFrame& f : frames) {
            const auto [lo, hi] = std::minmax_element(f.values, f.values + f.count);
            vmin = std::min<double>(vmin, *lo);
            vmax = std::max<double>(vmax, *hi);
        }
    }
    if (g_.settings_.ampAxis.scale != 0)
        // A level without a logarithm counts as the list's ends.
        amp_.FitLog(vmin > 0.0 ? vmin : 1e-6, vmax > 0.0 ? vmax : 1.0);
    else
        amp_.FitLinear(vmin, vmax - vmin, false);

    time_.Fit(frames.empty() ? 0.0 : frames.front().time, frames.empty() ? 5000.0 : frames.back().time);
}
