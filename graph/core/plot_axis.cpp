/*
 * Maps values to pixels and back on a plot axis and works out new ranges for zooming,
 * auto-scaling, shifting and changing the step. The range operations take a copy of the host's
 * range, change that copy and hand it back through Store, so one that gives up early leaves the
 * host's record as it was. Zooms go through ZoomTo, which stacks the range before; the fit, shift,
 * scale type and step operations leave the undo stack alone.
 */
#include "graph/core/plot_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_geometry.h"

namespace {

// The axis as a linear span: logarithms on a logarithmic axis.
bool LinearSpan(const PlotAxisRange& axis, double* start, double* end) {
    // On a logarithmic axis the end comes from start plus perDiv decades, not from axis.end, so
    // whoever changes a logarithmic range must keep perDiv and end in step or the drawing and the
    // clamping disagree.
    if (axis.scale == 0) {
        *start = axis.start;
        *end = axis.end;
    } else {
        *start = std::log10(axis.start);
        *end = *start + axis.perDiv;
    }
    // A logarithmic start of zero or below gives minus infinity or NaN and is refused here.
    return std::isfinite(*start) && std::isfinite(*end);
}

// The scale lists are the settings pages' division lists, so a combo beside a plot and one on a
// page offer the same steps.
std::span<const DivisionItem> ScaleItems(PlotScaleList list) {
    switch (list) {
        case PlotScaleList::kLinearX:
            return FrequencyDivisionList();
        case PlotScaleList::kLinearY:
            return AmplitudeDivisionList();
        case PlotScaleList::kLinearOrder:
            return OrderDivisionList();
        case PlotScaleList::kTime:
            return TimeDivisionList();
        default:
            return DecadeDivisionList();
    }
}

}  // namespace

bool AxisValueToOffset(const PlotAxisRange& axis, double v, int extent, int* offset) {
    double start = 0.0, end = 0.0;
    if (!LinearSpan(axis, &start, &end)) return false;
    return ValueToOffset(axis.scale == 0 ? v : std::log10(v), start, end, extent, offset);
}

AxisOffsetMap MakeAxisOffsetMap(const PlotAxisRange& axis, int extent) {
    double start = 0.0, end = 0.0;
    if (!LinearSpan(axis, &start, &end)) return {};
    return {MakeAxisScale(start, end, extent), axis.scale != 0};
}

bool AxisOffsetToValue(const PlotAxisRange& axis, double offset, int extent, double* v) {
    double start = 0.0, end = 0.0, value = 0.0;
    // With equal ends every pixel would read as the same value, so the axis is refused.
    if (!LinearSpan(axis, &start, &end) || start == end) return false;
    if (!OffsetToValue(offset, extent, start, end, &value)) return false;
    value = ClampToAxis(value, start, end);
    // Start 1 over 3 decades and 300 pixels: offset 100 gives the logarithm 1 and so the value 10.
    // The second clamp takes off what the power's rounding may put past the stored ends.
    if (axis.scale != 0) value = ClampToAxis(std::pow(10.0, value), axis.start, axis.end);
    *v = value;
    return true;
}

// 0.05 has the logarithm -1.3, which gives -2, so the decade starts at 0.01. An exact power below
// 1 gets a further decade of room: 0.01 gives -3. v must be positive and finite, or the conversion
// to int is undefined.
int LowerDecadeExponent(double v) {
    const double l = std::log10(v);
    return static_cast<int>(std::trunc(l)) - (l < 0.0 ? 1 : 0);
}

// 50 gives 2, and an exact 100 gives 3, one decade above itself; below 1 truncation already rounds
// up, so 0.05 gives -1. v must be positive and finite here too.
int UpperDecadeExponent(double v) {
    const double l = std::log10(v);
    return l < 0.0 ? static_cast<int>(std::trunc(l)) : static_cast<int>(std::trunc(l + 1.0));
}

int ScaleItemCount(PlotScaleList list) {
    return static_cast<int>(ScaleItems(list).size());
}

// The index is not checked; it must lie in 0 .. ScaleItemCount - 1.
int ScaleItemData(PlotScaleList list, int index) {
    return ScaleItems(list)[static_cast<std::size_t>(index)].data;
}

const char* ScaleItemText(PlotScaleList list, int index) {
    return ScaleItems(list)[static_cast<std::size_t>(index)].text.c_str();
}

int FindScaleItemAtLeast(PlotScaleList list, double d) {
    // Written as a negation so that NaN is refused along with negative values.
    if (!(d >= 0.0)) return -1;
    for (int i = 0; i < ScaleItemCount(list); ++i) {
        if (ScaleItemData(list, i) >= d) return i;
    }
    return -1;
}

PlotScaleList CPlotAxis::ScaleList() const {
    if (Range().scale != 0) return PlotScaleList::kLog;
    return linearList_;
}

bool CPlotAxis::ValueToPixel(double v, int* pixel) const {
    const RECT plot = host_.PlotAxisRect();
    int offset = 0;
    if (!vertical_) {
        if (!AxisValueToOffset(Range(), v, std::abs(plot.right - plot.left), &offset)) return false;
        *pixel = plot.left + offset;
        return true;
    }
    // Pixel rows grow downwards while values grow upwards, so the offset is taken off the bottom.
    if (!AxisValueToOffset(Range(), v, plot.bottom - plot.top, &offset)) return false;
    *pixel = ClampCoordinate(plot.bottom - offset);
    return true;
}

bool CPlotAxis::PixelToValue(int pixel, double* v) const {
    const RECT plot = host_.PlotAxisRect();
    if (!vertical_)
        return AxisOffsetToValue(Range(), static_cast<double>(pixel) - plot.left, plot.right - plot.left, v);
    return AxisOffsetToValue(Range(), static_cast<double>(plot.bottom) - pixel, plot.bottom - plot.top, v);
}

int CPlotAxis::Compare(double v) const {
    const PlotAxisRange axis = Range();
    return CompareToRangeD(axis.start, axis.end, v);
}

double CPlotAxis::StepToItem(double perDivision) const {
    // Y and time steps round to the nearest item unit, X steps down to a whole hertz.
    if (linearList_ == PlotScaleList::kTime) return std::trunc(perDivision * 1000.0 + 0.5);
    // The inverse of ItemStep: 0.05 per division on a vertical axis becomes item 500, the added
    // half absorbing the product's rounding error. A horizontal 100.7 becomes 100 and so still
    // fits an item of 100.
    return vertical_ ? std::trunc(perDivision * 10000.0 + 0.5) : std::trunc(perDivision);
}

bool TenthOfSpanLimits(double from, double to, double lo, double hi, double* newFrom, double* newTo) {
    const double q = 0.1 * (to - from);
    // q is a divisor below, so an axis without a span cannot be zoomed by this rule.
    if (!std::isfinite(q) || q == 0.0 || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    // An axis of 0 .. 100 has q = 10; 23 .. 58 then gives trunc(1.8) = 1 and trunc(6.3) = 6, so 10
    // .. 60.
    if (lo < hi) {
        *newTo = std::trunc(hi / q + 0.5) * q;
        *newFrom = std::trunc(lo / q - 0.5) * q;
    } else {
        *newTo = std::trunc(hi / q - 0.5) * q;
        *newFrom = std::trunc(lo / q + 0.5) * q;
    }
    return true;
}

bool CPlotAxis::ZoomToScaleList(PlotAxisRange& axis, double low, double high) const {
    if (axis.scale != 0) {
        if (!(low > 0.0) || !(high > 0.0)) return false;
        // 20 .. 3000 gives the exponents 1 and 4: the axis runs from 10 to 10000 with perDiv 3.
        const int lower = LowerDecadeExponent(low), upper = UpperDecadeExponent(high);
        axis.start = std::pow(10.0, lower);
        axis.end = std::pow(10.0, upper);
        axis.perDiv = upper - lower;
        return true;
    }
    if (axis.divisions < 1) return false;
    const PlotScaleList list = ScaleList();
    const int item = FindScaleItemAtLeast(list, StepToItem((high - low) / axis.divisions));
    // A span wider than the largest step can show is refused, where FitLinear falls back to the
    // last item.
    if (item < 0) return false;
    axis.perDiv = ItemStep(ScaleItemData(list, item));
    // The start moves to a whole division towards zero: low 230 with a step of 100 and 10
    // divisions gives 200 .. 1200.
    axis.start = std::trunc(low / axis.perDiv) * axis.perDiv;
    axis.end = axis.start + axis.divisions * axis.perDiv;
    return true;
}

bool CPlotAxis::Zoom(double low, double high) {
    if (!host_.PlotAxisZoomable(vertical_)) return false;
    PlotAxisRange axis = Range();
    const PlotAxisRange before = axis;
    const bool zoomed = rule_ == PlotZoomRule::kTenthOfSpan
                            ? TenthOfSpanLimits(before.start, before.end, low, high, &axis.start, &axis.end)
                            : ZoomToScaleList(axis, low, high);
    if (!zoomed) return false;
    ZoomTo(axis);
    return true;
}

void CPlotAxis::ZoomTo(const PlotAxisRange& range) {
    // The range must be stacked before Store, after which Range() would already answer the new
    // one.
    undo_.push_back({Range(), host_.PlotAxisTarget(vertical_)});
    Store(range);
}

bool CPlotAxis::LinearValueAt(int pixel, double* v) const {
    const PlotAxisRange axis = Range();
    const RECT plot = host_.PlotAxisRect();
    if (!vertical_)
        return OffsetToValue(static_cast<double>(pixel) - plot.left, plot.right - plot.left, axis.start,
                             axis.end, v);
    return OffsetToValue(static_cast<double>(plot.bottom) - pixel, plot.bottom - plot.top, axis.start,
                         axis.end, v);
}

bool CPlotAxis::ZoomToPixels(int from, int to) {
    double low = 0.0, high = 0.0;
    // A tenth-of-span axis may run either way, which the clamp to the axis does not allow for.
    const bool read = rule_ == PlotZoomRule::kTenthOfSpan
                          ? LinearValueAt(from, &low) && LinearValueAt(to, &high)
                          : PixelToValue(from, &low) && PixelToValue(to, &high);
    // Only the low end passes through the host's floor; `from` is therefore the left or bottom
    // pixel.
    return read && Zoom(host_.PlotAxisZoomLow(vertical_, low), high);
}

bool CPlotAxis::Undo() {
    if (undo_.empty()) return false;
    // Copied, because pop_back destroys the element. The entry is gone even if the host refuses
    // the range.
    const Undone last = undo_.back();
    undo_.pop_back();
    host_.RestorePlotAxis(vertical_, last.target, last.range);
    return true;
}

void CPlotAxis::KeepLastUndo() {
    if (undo_.size() > 1) undo_.erase(undo_.begin(), undo_.end() - 1);
}

void CPlotAxis::FitLog(double low, double high) {
    PlotAxisRange axis = Range();
    const int lower = LowerDecadeExponent(low), upper = UpperDecadeExponent(high);
    const int items = ScaleItemCount(PlotScaleList::kLog);
    axis.end = std::pow(10.0, upper);
    // When the data spans more decades than the list offers, the upper end is kept and the lowest
    // decades are dropped: exponents -2 .. 5 with a list of 5 would show 0 .. 5.
    if (upper - lower > items) {
        axis.perDiv = items;
        axis.start = std::pow(10.0, upper - items);
    } else {
        axis.perDiv = upper - lower;
        axis.start = std::pow(10.0, lower);
    }
    Store(axis);
}

void CPlotAxis::FitLinear(double low, double span, bool fromZero) {
    PlotAxisRange axis = Range();
    if (axis.divisions < 1) return;
    const PlotScaleList list = linearList_;
    int item = FindScaleItemAtLeast(list, StepToItem(std::fabs(span) / axis.divisions));
    if (item < 0) item = ScaleItemCount(list) - 1;
    axis.perDiv = ItemStep(ScaleItemData(list, item));
    // Unless the axis starts from zero, its start is cut to a whole division, as in a zoom.
    axis.start = fromZero ? 0.0 : std::trunc(low / axis.perDiv) * axis.perDiv;
    axis.end = axis.start + axis.divisions * axis.perDiv;
    Store(axis);
}

void CPlotAxis::Shift(bool lower) {
    PlotAxisRange axis = Range();
    if (axis.scale == 0) {
        const double step = lower ? -axis.perDiv : axis.perDiv;
        axis.start += step;
        axis.end += step;
    } else {
        const double decade = lower ? -1.0 : 1.0;
        // Both ends move by the same factor of ten, so perDiv stays right: 1 .. 1000 becomes 10 ..
        // 10000.
        axis.start = std::pow(10.0, std::log10(axis.start) + decade);
        axis.end = std::pow(10.0, std::log10(axis.end) + decade);
    }
    Store(axis);
}

bool CPlotAxis::SetScaleType(int type) {
    PlotAxisRange axis = Range();
    if (type < 0 || type > 1 || type == axis.scale) return false;
    axis.scale = type;
    if (type == 0) {
        axis.start = 0.0;
        axis.end = vertical_ ? 1.0 : 1000.0;
        axis.perDiv = vertical_ ? 0.1 : 100.0;
        axis.divisions = 10;
    } else {
        // Both default ranges span three decades, matching perDiv.
        axis.start = vertical_ ? 0.001 : 1.0;
        axis.end = vertical_ ? 1.0 : 1000.0;
        axis.perDiv = 3.0;
        axis.divisions = 3;
    }
    Store(axis);
    return true;
}

void CPlotAxis::ApplyScaleItem(int data) {
    PlotAxisRange axis = Range();
    if (axis.scale != 0) {
        axis.perDiv = data;
        // The start stays and the end follows the decade count: from 10, an item of 2 ends at
        // 1000.
        axis.end = std::pow(10.0, std::log10(axis.start) + data);
        Store(axis);
        return;
    }
    const double step = ItemStep(data);
    // The step divides the start below, so zero or less changes nothing.
    if (!(step > 0.0)) return;
    axis.perDiv = step;
    axis.start = std::trunc(axis.start / step) * step;
    axis.end = axis.start + axis.divisions * step;
    Store(axis);
}

void CPlotAxis::StepScaleItem(int current, int step) {
    const PlotAxisRange axis = Range();
    const PlotScaleList list = ScaleList();
    if (current < 0) {
        // Without a combo (a pane not yet drawn on the screen) the axis's own item counts.
        current = 0;
        // Brings perDiv to the unit of the item data: 0.05 on a linear vertical axis looks for
        // 500. Without a match the first item stands as the current one.
        const double wanted =
            std::trunc((axis.scale == 0 && vertical_ ? axis.perDiv * 10000.0 : axis.perDiv) + 0.5);
        for (int i = 0; i < ScaleItemCount(list); ++i) {
            if (ScaleItemData(list, i) == wanted) current = i;
        }
    }
    // Stepping stops at either end of the list instead of wrapping round.
    const int next = std::clamp(current + step, 0, ScaleItemCount(list) - 1);
    ApplyScaleItem(ScaleItemData(list, next));
}

long long CPlotAxis::StepItemData() const {
    const PlotAxisRange axis = Range();
    const double step = vertical_ && axis.scale == 0 ? axis.perDiv * 10000.0 : axis.perDiv;
    // Held within 1e15 first, since converting a double beyond the integer's range is undefined.
    return static_cast<long long>(std::trunc(std::clamp(step + 0.5, -1e15, 1e15)));
}

// Only the scale changes; start, end and perDiv stay as they were. With db false nothing is
// stored.
bool CPlotAxis::ApplyDb(bool db) {
    if (db) {
        PlotAxisRange axis = Range();
        axis.scale = 0;
        Store(axis);
    }
    return !db;
}

int ZoomAxesToRect(CPlotAxis& x, CPlotAxis& y, const RECT& plot, const RECT& rect, const PlotRectZoom& how) {
    const RECT from = how.eitherCorner
                          ? RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)}
                          : rect;
    const RECT r{std::max(from.left, plot.left), std::max(from.top, plot.top),
                 std::min(from.right, plot.right), std::min(from.bottom, plot.bottom)};
    // A rectangle without width or height inside the plot counts as a miss too, as does one drawn
    // backwards when eitherCorner is off, its left still lying right of its right.
    if (r.left >= r.right || r.top >= r.bottom) {
        x.ClearUndo();
        y.ClearUndo();
        return -1;
    }
    const auto zoom = [&how](CPlotAxis& axis, int a, int b) {
        // The clearing has to come before the zoom, which pushes the entry that must survive. When
        // old undos are kept, KeepLastUndo drops them only once a zoom has succeeded.
        if (!how.keepUnzoomedUndo) axis.ClearUndo();
        if (axis.ZoomToPixels(a, b)) axis.KeepLastUndo();
    };
    zoom(x, r.left, r.right);
    // The bottom goes first because the vertical axis has its low end there.
    zoom(y, r.bottom, r.top);
    return 0;
}

// The axes undo independently; one with an empty stack stays as it is.
void UndoAxesZoom(CPlotAxis& x, CPlotAxis& y) {
    x.Undo();
    y.Undo();
}
