// The FFT-2D pane's drawing passes: the whole pane, the live tick of monitoring (copy, then
// draw), the inverted markers, the plot rectangle and the invalidation of its cells.
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

// Keeps one character row free above the plot for the range bar, so a top of 20 becomes 36 with
// 16-pixel characters. Drawing and cursor placement both use this rectangle, which keeps them
// aligned.
RECT* CFft2DGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!IsGraphMonitoring() && settings_.timeBarOff == 0) rect->top += charSize_.cy;
    return rect;
}

void CFft2DGraph::PrepareDraw(CDC* dc) {
    scaleControls_.MakeFont();
    analysis_.ComputeIfDue();
    panel_.Layout();
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) scaleControls_.Create();
    cursors_.BuildOffscaleTabs();
    calFeed_.UpdateMarker();
}

void CFft2DGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    const int kind = GetDcKind(dc);
    if (kind == DC_KIND_SCREEN) scaleControls_.FollowPlot(plot);
    plot_.FitPoints(plot);
    // On the screen the plot is skipped when neither it nor the marker row needs painting; other
    // devices always get it.
    if (kind != DC_KIND_SCREEN || dc->RectVisible(GrownByOne(plot)) ||
        dc->RectVisible(panel_.layout().markerRow)) {
        plot_.Draw(dc, plot, live == 0 ? CFft2DPlot::Trace::kRecorded : CFft2DPlot::Trace::kNone);
        // The cursors invert what lies beneath them, so they must follow the plot.
        if (live == 0) cursors_.DrawCursors(dc);
        DrawDemoMark(dc);
    }
    panel_.DrawXAxisLabels(dc);
    panel_.DrawYAxisLabels(dc);
    if (live == 0) {
        cursors_.DrawOffscaleTabs(dc);
        cursors_.DrawTimeBar(dc);
    }
    panel_.DrawCursorReadout(dc, live);
    panel_.DrawInfoPanel(dc, live);
    panel_.DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

bool CFft2DGraph::CopyMonitor(CDC* dc) {
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) scaleControls_.FollowPlot(plot);
    // Monitoring is set up on the first tick that finds it not started.
    if (!analysis_.MonitorStarted()) BeginMonitor();
    analysis_.CopyTick();
    // Set after the possible BeginMonitor above, which runs EndMonitor and so clears this flag.
    monitorCopied_ = true;
    return true;
}

void CFft2DGraph::DrawMonitor(CDC* dc) {
    // A draw without a preceding copy makes its own. The flag is then cleared even if the tick is
    // paused, so the next draw does not take this copy for a new one.
    if (!monitorCopied_) CopyMonitor(dc);
    monitorCopied_ = false;
    if (analysis_.TickPaused()) return;
    // The tick is finished before dc is tested, so the analysis moves on even when nothing can be
    // drawn.
    const bool fresh = analysis_.FinishTick();
    if (!dc) return;
    RECT plot;
    GetPlotRect(&plot);
    if (fresh) {
        plot_.Draw(dc, plot, CFft2DPlot::Trace::kMonitor);
        if (settings_.peakDetectOff == 0) cursors_.DrawMonitorCursors(dc);
    }
    panel_.DrawCursorReadout(dc, 1);
    panel_.DrawInfoPanel(dc, 1);
    panel_.DrawTitle(dc);
    DrawPlotFrame(dc);
    DrawDemoMark(dc);
}

void CFft2DGraph::BeginMonitor() {
    // Ending first makes a restart possible at any time, with no copy left over from the earlier
    // run.
    EndMonitor();
    RECT plot;
    GetPlotRect(&plot);
    plot_.BeginMonitor(plot);
    scaleControls_.Forget();
    analysis_.BeginMonitor();
}

void CFft2DGraph::EndMonitor() {
    plot_.EndMonitor();
    analysis_.EndMonitor();
    monitorCopied_ = false;
}

// The overlays are toggled only for flag 0, while the side controls are destroyed for any flag.
void CFft2DGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc) cursors_.DrawOverlays(dc);
    scaleControls_.DestroyAll();
}

void CFft2DGraph::Invalidate(int flags, int erase) {
    if (!hostView_) return;
    for (const RECT& r : panel_.InvalidationRects(flags)) hostView_->InvalidateRect(&r, erase);
}

int CFft2DGraph::OnMessage(const DisplayNotice& notice) {
    // The side controls see the message first, and the cursors get only what they do not take.
    if (!scaleControls_.OnRelay(notice)) cursors_.OnMouse(notice);
    return 0;
}
