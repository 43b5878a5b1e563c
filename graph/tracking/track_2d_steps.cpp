// The run of a tracking 2-D pane's analysis: the request to the analysis manager, then the step
// list converted from its result.
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/graph_context.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/data_manager.h"
#include "platform/gui/wnd.h"

void CTrackStepSource::Run() {
    RequestAnalysis();
    BuildStepList();
}

void CTrackStepSource::RequestAnalysis() {
    CDataManager* data = GetGraphDataManager();
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    if (!data || !analysis || pane_.busy_) return;
    pane_.busy_ = 1;
    TrackRequestEnvironment env = CurrentTrackRequestEnvironment(data);
    // The setting is the 3-D views'; the panes always smooth the rotation curve.
    env.rpmSmoothing = 1;
    const TrackRequestOutcome outcome = RequestTrackingAnalysis(
        *data, *analysis, pane_.GetId(), pane_.settings_, pane_.Family(), env, buffers_);
    // A failed request keeps the line spacing it had.
    if (outcome.requested) pane_.request_ = outcome;
    pane_.busy_ = 0;
    ShowErrorMessage(pane_.GetHostView() ? pane_.GetHostView()->m_hWnd : nullptr, outcome.storeError);
}

void CTrackStepSource::BuildStepList() {
    if (pane_.busy_) return;
    pane_.busy_ = 1;
    ConvertCurrentTrackingResult(pane_.GetId(), pane_.settings_, pane_.Family(), pane_.request_.lineSpacing,
                                 &pane_.steps_, false);
    pane_.AfterStepList();
    pane_.busy_ = 0;
}
