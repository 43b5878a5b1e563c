// The X-Y pane's range bar: where it lies, how its columns map to the measured time, and its
// drag, which moves the pane's time range.
#include "graph/timeseries/xy_range_bar.h"

#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/data_manager.h"
#include "platform/dc.h"

namespace {

// Without a data manager the length is 0.
double MeasuredLength() {
    CDataManager* manager = GetGraphDataManager();
    return manager ? manager->GetDataLength() : 0.0;
}

}  // namespace

RECT CXyRangeBar::RangeBarRect() {
    return pane_.layout().rangeBar;
}

int CXyRangeBar::RangeBarColumn(double t) {
    return MeasuredTimeColumn(pane_.layout().rangeBar, MeasuredLength(), t);
}

// Hit columns are measured over the plot rectangle, as are the times in RangeBarTime, while
// RangeBarColumn uses the bar's own rectangle. Keep this one and RangeBarTime on the same
// rectangle, or a grabbed part would not match the time under the mouse.
int CXyRangeBar::RangeBarHitColumn(double t) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return MeasuredTimeColumn(plot, MeasuredLength(), t);
}

bool CXyRangeBar::RangeBarTime(int x, double* t) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return XToMeasuredTime(plot, MeasuredLength(), x, t);
}

int CXyRangeBar::RangeBarHandleHalfWidth() {
    return pane_.cell().cx;
}

// Read from the settings at each call, so the bar holds no second copy of the range.
BarRange CXyRangeBar::Range() {
    const TyGraphSettings& settings = pane_.settings();
    return BarRange{xy::timeRangeStart(settings), xy::timeRangeEnd(settings)};
}

void CXyRangeBar::Draw(CDC* dc) {
    if (!dc || xy::rangeBarHidden(pane_.settings()) == 1) return;
    bar_.Draw(dc, Range());
}

int CXyRangeBar::HitTest(POINT point) {
    if (xy::rangeBarHidden(pane_.settings()) == 1) return -1;
    return bar_.HitTest(point, Range());
}

void CXyRangeBar::EndDrag() {
    // A release without a drag costs no redraw.
    if (!bar_.IsDragging()) return;
    // The pairs follow the new range at the release.
    pane_.RedrawNow();
    bar_.EndDrag();
}

// The new range is stored before drawing because Draw reads it back through Range(). It is kept
// even when the host has no DC. The pairs themselves wait for EndDrag.
void CXyRangeBar::DragTo(double t) {
    if (!bar_.IsDragging()) return;
    const BarRange range = CRangeBar::Moved(bar_.dragPart(), t, Range());
    xy::set_timeRangeStart(pane_.settings(), range.start);
    xy::set_timeRangeEnd(pane_.settings(), range.end);
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get()) {
        Draw(dc);
        pane_.panel().DrawReadouts(dc, 0, 0);
    }
}
