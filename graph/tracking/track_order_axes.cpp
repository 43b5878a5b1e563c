// The order pane's value axes: the record's X and Y axes as the kit's, their division counts and
// ends from the settings, the rectangle zoom with its undo, the scale steps and the auto scale.
#include <algorithm>
#include <cmath>

#include "graph/core/notice_codes.h"
#include "graph/tracking/track_order_graph.h"

CTrackOrderAxes::CTrackOrderAxes(CTrackOrderGraph& pane, bool frequency)
    : pane_(pane), x_(*this, false, frequency ? PlotScaleList::kLinearX : PlotScaleList::kLinearOrder) {}

// Reads the pane's record on each call, so the axes here keep no second copy that could drift from
// the saved settings.
PlotAxisRange CTrackOrderAxes::PlotAxisOf(bool vertical) {
    return TrackAxisRange(vertical ? pane_.settings_.yAxis : pane_.settings_.xAxis);
}

void CTrackOrderAxes::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    StoreTrackAxisRange(vertical ? pane_.settings_.yAxis : pane_.settings_.xAxis, range);
}

RECT CTrackOrderAxes::PlotAxisRect() {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return plot;
}

// Derives division counts and ends from the start and perDivision. A yItem above 0 first replaces
// the Y step; otherwise the step stays.
void CTrackOrderAxes::Normalize(bool reanchor, double yItem) {
    TrackAxis& x = pane_.settings_.xAxis;
    // Only a frequency pane can have a logarithmic X axis; an order axis is treated as linear
    // whatever its scale says.
    if (pane_.IsFrequency() && x.scale != 0) {
        // perDivision holds decades here: a start of 1 with 3 decades gives 3 divisions and an end
        // of 1000. The braces make a copy, as std::clamp takes references and the member is
        // packed.
        x.divisions = static_cast<std::int32_t>(std::clamp(double{x.perDivision}, 0.0, 64.0));
        x.maximum = std::pow(10.0, std::log10(x.minimum) + x.perDivision);
    } else {
        x.divisions = 10;
        x.maximum = x.minimum + 10 * x.perDivision;
    }
    TrackAxis& y = pane_.settings_.yAxis;
    // A linear item counts in units of 0.0001, so 100 means 0.01 per division; a logarithmic item
    // is the number of decades itself.
    if (yItem > 0.0) y.perDivision = y.scale != 0 ? yItem : yItem * 0.0001;
    if (y.scale != 0) {
        y.divisions = static_cast<std::int32_t>(std::clamp(double{y.perDivision}, 0.0, 64.0));
        y.maximum = std::pow(10.0, std::log10(y.minimum) + y.perDivision);
    } else {
        y.divisions = 10;
        // Moves the start toward zero onto a multiple of the step: 0.037 with a step of 0.01
        // becomes 0.03. This has to precede the end, which is computed from the start.
        if (reanchor && y.perDivision > 0.0)
            y.minimum = std::trunc(y.minimum / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + 10 * y.perDivision;
    }
}

void CTrackOrderAxes::NormalizeForSettings() {
    // The constant-ratio pane also moves a linear Y start onto its step.
    Normalize(pane_.IsRatio());
}

int CTrackOrderAxes::ZoomToRect(const RECT& rect) {
    return ZoomAxesToRect(x_, y_, PlotAxisRect(), rect);
}

void CTrackOrderAxes::UndoZoom() {
    UndoAxesZoom(x_, y_);
}

void CTrackOrderAxes::StepScale(UINT code) {
    const bool y = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    // Finer moves one item down from the side panel's current selection, coarser one item up.
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    (y ? y_ : x_).StepScaleItem(pane_.side_.ScaleSelection(y), finer ? -1 : 1);
}

void CTrackOrderAxes::AutoScale() {
    // X: the whole spectrum of the step with more lines, from order 0.
    double extent = 10.0;
    if (const int n = pane_.steps_.Count(); n > 0) {
        // Only the first and last steps are compared. 400 lines spaced 0.0625 apart give an extent
        // of 25.
        const int lines = std::max(pane_.steps_.steps[0].lineCount, pane_.steps_.steps[n - 1].lineCount);
        extent = std::fabs(lines * pane_.request_.lineSpacing);
    }
    TrackAxis& x = pane_.settings_.xAxis;
    if (x.scale != 0) {
        // A logarithmic frequency axis from the first line above 0 Hz.
        x_.FitLog(std::max(pane_.request_.lineSpacing, 1e-6),
                  std::max(extent, pane_.request_.lineSpacing * 10.0));
    } else {
        const PlotScaleList list = x_.ScaleList();
        // Guards the division on the next line.
        if (x.divisions < 1) x.divisions = 10;
        int item = FindScaleItemAtLeast(list, extent / x.divisions);
        // A negative index means no item was large enough, so the last one in the list is taken.
        if (item < 0) item = ScaleItemCount(list) - 1;
        x.perDivision = ScaleItemData(list, item);
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    int count = 0;
    const float* values = pane_.DrawnSpectrum(&count);
    double low = 0.0, high = 0.1;
    // Without values the range stays 0 to 0.1; minmax_element on an empty range would give nothing
    // to dereference.
    if (values && count > 0) {
        const auto [lo, hi] = std::minmax_element(values, values + count);
        low = *lo;
        high = *hi;
    }
    if (pane_.settings_.yAxis.scale != 0) {
        // Zero has no logarithm, so an exact 0 is replaced at either end.
        y_.FitLog(low == 0.0 ? 0.000001 : low, high == 0.0 ? 1.0 : high);
    } else {
        if (pane_.settings_.yAxis.divisions < 1) pane_.settings_.yAxis.divisions = 10;
        y_.FitLinear(low, high - low, false);
    }
}
