// Zoom, undo, halving and doubling of the selected pair's display limits, and the side
// controls that step them.
#include "graph/timeseries/xy_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/number_format.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"
#include "platform/gui/controls.h"

namespace {

// The limit as the spins' text shows it: "%f", read back.
double AtSixDecimals(double value) {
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

XyLimits XyStepLimits(double min, double max, int delta) {
    const double step = std::fabs(max - min) * 0.1;
    const bool up = (max > min) == (delta > 0);
    const double shift = up ? step : -step;
    return {AtSixDecimals(min + shift), AtSixDecimals(max + shift)};
}

PlotAxisRange CXyGraph::PlotAxisOf(bool vertical) {
    const XYGroupChan* pair = SelectedPair();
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

void CXyGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    if (XYGroupChan* pair = SelectedPair()) StoreLimits(*pair, vertical, range);
}

RECT CXyGraph::PlotAxisRect() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

bool CXyGraph::PlotAxisZoomable(bool vertical) {
    const XYGroupChan* pair = SelectedPair();
    return pair && Drawable(vertical ? pair->yCchannel : pair->xCchannel);
}

int CXyGraph::PlotAxisTarget(bool) {
    return Group()->xyAux[0];
}

void CXyGraph::RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) {
    XYGroup* group = Group();
    const int count = group ? XyPairCount(*group) : 0;
    if (target < 0 || target >= count) return;
    XYGroupChan& pair = group->xChan[target];
    if (Drawable(vertical ? pair.yCchannel : pair.xCchannel)) StoreLimits(pair, vertical, range);
}

int CXyGraph::ZoomToRect(const RECT& rect) {
    RECT plot;
    GetPlotRect(&plot);
    return ZoomAxesToRect(xAxis_, yAxis_, plot, rect, PlotRectZoom{true, true});
}

void CXyGraph::UndoZoom() {
    UndoAxesZoom(xAxis_, yAxis_);
}

void CXyGraph::ScaleSelectedPairRange(UINT code) {
    XYGroupChan* pair = SelectedPair();
    if (!pair) return;
    const bool xAxis = code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut;
    const double factor = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn ? 0.5 : 2.0;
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

void CXyGraph::OnSideControl(int slot, int delta) {
    XYGroup* group = Group();
    if (!group) return;
    const bool monitoring = IsGraphMonitoring();
    switch (slot) {
        case kXyPairCombo: {
            CComboBox* combo = PairCombo();
            HostDcScope host(GetHostView());
            CDC* dc = host.get();
            if (!monitoring) {
                DrawMarker(dc, 0);
                DrawMarker(dc, 1);
            }
            if (combo) {
                const int item = combo->GetCurSel();
                if (item >= 0) group->xyAux[0] = static_cast<std::int32_t>(combo->GetItemData(item));
            }
            if (!monitoring) {
                DrawMarker(dc, 0);
                DrawMarker(dc, 1);
            }
            if (dc) DrawReadouts(dc, monitoring ? 1 : 0, 0);
            return;
        }
        case kXySpinA: {
            const int count = XyPairCount(*group);
            const int first = group->xyAux[1];
            int next = first;
            if (delta <= 0 && first > 0) next = first - 1;
            if (delta >= 1 && first < count - 1) next = first + 1;
            if (next == first) return;
            group->xyAux[1] = next;
            HostDcScope host(GetHostView());
            if (CDC* dc = host.get()) DrawReadouts(dc, monitoring ? 1 : 0, 1);
            return;
        }
        case kXySpinHorz:
        case kXySpinB: {
            XYGroupChan* pair = SelectedPair();
            if (!pair) return;
            if (slot == kXySpinHorz) {
                const XyLimits l = XyStepLimits(pair->xDispRangeMin, pair->xDispRangeMax, delta);
                pair->xDispRangeMin = l.min;
                pair->xDispRangeMax = l.max;
            } else {
                const XyLimits l = XyStepLimits(pair->yDispRangeMin, pair->yDispRangeMax, delta);
                pair->yDispRangeMin = l.min;
                pair->yDispRangeMax = l.max;
            }
            SendHostMessage(kMsgTyPaneZoomed, static_cast<WPARAM>(GetPanePosition()), 0);
            return;
        }
        default:
            return;
    }
}
