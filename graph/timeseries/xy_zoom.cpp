// Zoom, undo, halving and doubling of the selected pair's display limits.
#include "graph/timeseries/xy_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"

namespace {

// The limit as the spins' text shows it: "%f", read back.
double AtSixDecimals(double value) {
    // 0.1234567 becomes 0.123457, so the stored limit equals its displayed text.
    return std::strtod(FormatText("%f", value).c_str(), nullptr);
}

bool Drawable(int channelId) {
    TyChannel channel;
    return FindTyChannel(GetGraphDataManager(), channelId, &channel) && channel.IsAnalog();
}

}  // namespace

bool XyZoomedLimits(double min, double max, double lo, double hi, XyLimits* out) {
    return TenthOfSpanLimits(min, max, lo, hi, &out->min, &out->max);
}

// Shifts both limits by a tenth of the span, towards the max end for a positive delta and away
// from it otherwise; only the sign of delta counts. Limits 0 to 10 become 1 to 11 for delta 1, and
// reversed limits 10 to 0 become 9 to -1. Equal limits give a step of zero.
XyLimits XyStepLimits(double min, double max, int delta) {
    const double step = std::fabs(max - min) * 0.1;
    const bool up = (max > min) == (delta > 0);
    const double shift = up ? step : -step;
    return {AtSixDecimals(min + shift), AtSixDecimals(max + shift)};
}

PlotAxisRange CXyZoom::PlotAxisOf(bool vertical) {
    const XYGroupChan* pair = pane_.SelectedPair();
    if (!pair) return {};
    return vertical ? PlotAxisRange{0, pair->yDispRangeMin, pair->yDispRangeMax, 0.0, 0}
                    : PlotAxisRange{0, pair->xDispRangeMin, pair->xDispRangeMax, 0.0, 0};
}

namespace {

void StoreLimits(XYGroupChan& pair, bool vertical, const PlotAxisRange& range) {
    (vertical ? pair.yDispRangeMin : pair.xDispRangeMin) = range.start;
    (vertical ? pair.yDispRangeMax : pair.xDispRangeMax) = range.end;
}

}  // namespace

void CXyZoom::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    if (XYGroupChan* pair = pane_.SelectedPair()) StoreLimits(*pair, vertical, range);
}

RECT CXyZoom::PlotAxisRect() {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return plot;
}

// Needs a selected pair whose channel on this axis exists and is analog.
bool CXyZoom::PlotAxisZoomable(bool vertical) {
    const XYGroupChan* pair = pane_.SelectedPair();
    return pair && Drawable(vertical ? pair->yCchannel : pair->xCchannel);
}

int CXyZoom::PlotAxisTarget(bool) {
    return pane_.Group()->xyAux[0];
}

// Writes to the pair with index target, not to the selected one, so an earlier range returns to
// its own pair after the selection has changed. The index is checked against the present pair
// count, and the channel must still be analog.
void CXyZoom::RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) {
    XYGroup* group = pane_.Group();
    const int count = group ? XyPairCount(*group) : 0;
    if (target < 0 || target >= count) return;
    XYGroupChan& pair = group->xChan[target];
    if (Drawable(vertical ? pair.yCchannel : pair.xCchannel)) StoreLimits(pair, vertical, range);
}

int CXyZoom::ZoomToRect(const RECT& rect) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return ZoomAxesToRect(x_, y_, plot, rect, PlotRectZoom{true, true});
}

void CXyZoom::UndoZoom() {
    UndoAxesZoom(x_, y_);
}

// Multiplies both limits, so the scaling is about zero and not about the middle of the range: with
// factor 0.5, limits 2 to 10 become 1 to 5, and -10 to 10 become -5 to 5.
void CXyZoom::ScaleSelectedPairRange(UINT code) {
    XYGroupChan* pair = pane_.SelectedPair();
    if (!pair) return;
    const bool xAxis = code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut;
    const double factor = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn ? 0.5 : 2.0;
    // Codes outside the axis notices would otherwise fall through to the value axis with factor 2.
    if (code < kNoticeTimeAxisIn || code > kNoticeValueAxisOut) return;
    if (!Drawable(xAxis ? pair->xCchannel : pair->yCchannel)) return;
    if (xAxis) {
        pair->xDispRangeMax = pair->xDispRangeMax * factor;
        pair->xDispRangeMin = pair->xDispRangeMin * factor;
    } else {
        pair->yDispRangeMax = pair->yDispRangeMax * factor;
        pair->yDispRangeMin = pair->yDispRangeMin * factor;
    }
}
