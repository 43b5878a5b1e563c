/*
 * Sets up the two Campbell panes and drives their plot. One class serves both variants: the
 * analysis type picks the pane kind handed to the base, and IsRatio() separates them while
 * drawing. DrawCurve gathers a new scene from the current settings and steps on each pass and
 * gives it to the painter.
 */
#include "graph/tracking/campbell_graph.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/analysis/analysis_manager.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"

namespace {

// The frequency axis goes up the plot with the kit's Hz list; circles show the level.
constexpr RotationPaneKind kCbCampbell{"CB-T-Cambell", false, PlotScaleList::kLinearX, 0.5, false};
constexpr RotationPaneKind kCrCampbell{"CR-T-Cambell", false, PlotScaleList::kLinearX, 0.5, false};

}  // namespace

CTrackCampbellGraph::CTrackCampbellGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrackCampbellBase<CRotationPane>(
          paneLayout, panePosition, analysisType, hostView,
          analysisType == kAnalysisCrTrackCampbell ? kCrCampbell : kCbCampbell) {
    CampbellSettings& c = *GetCampbell();
    c.orderLineColor = RGB(0xFF, 0, 0);
    c.highlightColor = RGB(0, 0, 0xFF);
    c.overSizeColor = RGB(0xFF, 0, 0);
}

CCbTrackCampbellGraph::CCbTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackCampbellGraph(paneLayout, panePosition, kAnalysisCbTrackCampbell, hostView) {}

CCrTrackCampbellGraph::CCrTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackCampbellGraph(paneLayout, panePosition, kAnalysisCrTrackCampbell, hostView) {}

CGraph2D* NewTrackCampbellPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView) {
    // A type other than the CR one gets the CB pane. A failed allocation gives null, so the caller
    // has to test the result.
    if (analysisType == kAnalysisCrTrackCampbell)
        return new (std::nothrow) CCrTrackCampbellGraph(paneLayout, panePosition, hostView);
    return new (std::nothrow) CCbTrackCampbellGraph(paneLayout, panePosition, hostView);
}

void CTrackCampbellGraph::DrawCurve(CDC* dc) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CampbellScene scene = Scene(dc);
    // The constant-bandwidth pane drops its analysis when the channel went.
    if (!scene.legend && !IsRatio()) {
        if (CAnalysisManager* analysis = GetGraphAnalysisManager()) analysis->RemoveAnalysis(GetId());
    }
    // Scene() sets maxOrder to 0 for a ratio record that is gone or has no points.
    if (IsRatio() && scene.maxOrder <= 0.0f) return;
    DrawCampbell(dc, scene);
}

// The highest frequency the steps can show, judged from the first and last step only. The larger
// line count and the faster rotation may come from different ends, which serves a run-up and a
// run-down alike. With 100 lines at spacing 0.5 and 3000 r/min the top is 50 orders x 50 rev/s =
// 2500 Hz.
double CTrackCampbellGraph::VerticalAutoTop() {
    const int n = steps_.Count();
    if (n == 0) return 10.0;
    const TrackStep& a = steps_.steps[0];
    const TrackStep& b = steps_.steps[n - 1];
    const TrackStep& lines = b.lineCount > a.lineCount ? b : a;
    const TrackStep& fast = a.value > b.value ? a : b;
    return lines.lineCount * request_.lineSpacing *
           CampbellRevsPerSecond(fast.value, settings_.rotationUnit, TrackWheelRadius(GetGraphDataManager()));
}
