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
    const double q = 0.1 * (max - min);
    if (!std::isfinite(q) || q == 0.0 || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    if (lo < hi) {
        out->max = std::trunc(hi / q + 0.5) * q;
        out->min = std::trunc(lo / q - 0.5) * q;
    } else {
        out->max = std::trunc(hi / q - 0.5) * q;
        out->min = std::trunc(lo / q + 0.5) * q;
    }
    return true;
}

XyLimits XyStepLimits(double min, double max, int delta) {
    const double step = std::fabs(max - min) * 0.1;
    const bool up = (max > min) == (delta > 0);
    const double shift = up ? step : -step;
    return {AtSixDecimals(min + shift), AtSixDecimals(max + shift)};
}

bool CXyGraph::ZoomXRange(const RECT& r) {
    XYGroupChan* pair = SelectedPair();
    if (!pair || !Drawable(pair->xCchannel)) return false;
    RECT plot;
    GetPlotRect(&plot);
    const int width = plot.right - plot.left;
    if (width <= 0) return false;
    const double min = pair->xDispRangeMin;
    const double max = pair->xDispRangeMax;
    const double u = (max - min) / width;
    XyLimits limits;
    if (!XyZoomedLimits(min, max, (r.left - plot.left) * u + min, (r.right - plot.left) * u + min, &limits))
        return false;
    xUndo_ = XyRangeUndo{Group()->xyAux[0], min, max};
    xUndoPending_ = true;
    pair->xDispRangeMin = limits.min;
    pair->xDispRangeMax = limits.max;
    return true;
}

bool CXyGraph::ZoomYRange(const RECT& r) {
    XYGroupChan* pair = SelectedPair();
    if (!pair || !Drawable(pair->yCchannel)) return false;
    RECT plot;
    GetPlotRect(&plot);
    const int height = plot.bottom - plot.top;
    if (height <= 0) return false;
    const double min = pair->yDispRangeMin;
    const double max = pair->yDispRangeMax;
    const double u = (max - min) / height;
    XyLimits limits;
    if (!XyZoomedLimits(min, max, (plot.bottom - r.bottom) * u + min, (plot.bottom - r.top) * u + min,
                        &limits))
        return false;
    yUndo_ = XyRangeUndo{Group()->xyAux[0], min, max};
    yUndoPending_ = true;
    pair->yDispRangeMin = limits.min;
    pair->yDispRangeMax = limits.max;
    return true;
}

int CXyGraph::ZoomToRect(const RECT& rect) {
    RECT plot;
    GetPlotRect(&plot);
    const RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    const RECT cut{std::max(r.left, plot.left), std::max(r.top, plot.top), std::min(r.right, plot.right),
                   std::min(r.bottom, plot.bottom)};
    if (cut.left >= cut.right || cut.top >= cut.bottom) {
        xUndoPending_ = yUndoPending_ = false;
        return -1;
    }
    // An axis that cannot zoom keeps its limits and the undo of an earlier zoom.
    const bool xPending = xUndoPending_;
    const bool yPending = yUndoPending_;
    xUndoPending_ = yUndoPending_ = false;
    if (!ZoomXRange(cut)) xUndoPending_ = xPending;
    if (!ZoomYRange(cut)) yUndoPending_ = yPending;
    return 0;
}

void CXyGraph::UndoZoom() {
    XYGroup* group = Group();
    auto restore = [&](bool& pending, const XyRangeUndo& undo, bool xAxis) {
        if (!pending) return;
        pending = false;
        const int count = group ? XyPairCount(*group) : 0;
        if (undo.pair < 0 || undo.pair >= count) return;
        XYGroupChan& pair = group->xChan[undo.pair];
        if (!Drawable(xAxis ? pair.xCchannel : pair.yCchannel)) return;
        if (xAxis) {
            pair.xDispRangeMin = undo.min;
            pair.xDispRangeMax = undo.max;
        } else {
            pair.yDispRangeMin = undo.min;
            pair.yDispRangeMax = undo.max;
        }
    };
    restore(xUndoPending_, xUndo_, true);
    restore(yUndoPending_, yUndo_, false);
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
