// The colour-contour pane's inverted figures as a whole: the time markers with their labels, the
// time-range bar and the pick-ups with theirs, drawn once more to take them off before a change
// and to show them after it, and the lines alone when they are switched on or off.
#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/contour_graph.h"

void CFftContourGraph::DrawOverlays(CDC* dc) {
    if (!dc) return;
    const bool lines = settings_.cursorAlwaysOff == 0;
    DrawContourHandles(dc, markers_.cursors(), 2, lines);
    DrawContourTabs(dc, markers_.cursors());
    timeBar_.Draw(dc);
    DrawContourHandles(dc, pickups_.cursors(), CContourPickups::kCount, lines);
    DrawContourTabs(dc, pickups_.cursors());
}

void CFftContourGraph::ToggleMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(hostView_);
    DrawOverlays(host.get());
}

void CFftContourGraph::DrawMarkers(CDC* dc, int skip) {
    if (skip == 0) DrawOverlays(dc);
    controls_.Destroy();
}

void CFftContourGraph::PaneToggleCursorAlways() {
    settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(hostView_);
    CDC* dc = host.get();
    if (!dc) return;
    for (int m = 0; m < 2; ++m) markers_.cursors().DrawLineOnly(dc, m);
    for (int k = 0; k < CContourPickups::kCount; ++k) pickups_.cursors().DrawLineOnly(dc, k);
}
