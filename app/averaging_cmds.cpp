// Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ and ｱﾍﾞﾚｰｼﾞﾝｸﾞ終了: the averaging of the current graph over overlapping
// frames of the open data, or over one frame per trigger of many recordings, each of which
// writes its one-frame result into the data folder's "Analysis" folder in workspace 1 before
// the foreground graph combines them (the run is the batch loop's, batch_cmds.cpp). The
// averaging itself is the graphs'.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/averaging_dlg.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_kind.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_kinds.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "manager/state_flags.h"
#include "res/command_ids.h"

namespace {

// The graph kind the averaging dialog is set up for: the FFT-3D view, a tracking 3D view (as
// its 3-D graph kind) or the analysis type of a multi view's pane that averages; -1 for a graph
// without averaging.
int AveragingKind(CViewGraph* view) {
    if (!view) return -1;
    switch (view->GetViewType()) {
        case kViewFft3D:
            return kViewFft3D;
        case kViewCrTrack3D:
            return kGraphKindCrTrack3D;
        case kViewCbTrack3D:
            return kGraphKindCbTrack3D;
        case kViewFreqTrack3D:
            return kGraphKindFreqTrack3D;
        default:
            break;
    }
    CGraph2D* pane = SelectedPaneOf(view);
    const int type = pane ? pane->GetAnalysisType() : -1;
    for (int kind : {kAnalysisFft2D, kAnalysisTransferFunction, kAnalysisCoherence, kAnalysisCrossSpectrum,
                     kAnalysisAutoCorrelation, kAnalysisCrossCorrelation, kAnalysisCrTrack2D,
                     kAnalysisCbTrack2D, kAnalysisFreqTrack2D})
        if (type == kind) return kind;
    return -1;
}

// The display options that follow a graph's saved settings, copied from one graph to another
// of the same kind.
template <class Graph>
void CopyOptions(Graph* from, Graph* to) {
    auto* source = dynamic_cast<CGraphSettingsBlocks*>(from);
    auto* target = dynamic_cast<CGraphSettingsBlocks*>(to);
    if (!source || !target) return;
    const std::span<BYTE> a = source->GetOptionsBlock();
    const std::span<BYTE> b = target->GetOptionsBlock();
    if (!a.empty() && a.size() == b.size()) std::memcpy(b.data(), a.data(), a.size());
}

}  // namespace

void CMvxMainFrame::AddAveragingCommands() {
    AddCommand(kCmdAveraging, &CMvxMainFrame::OnDataAveraging);
    AddCommand(kCmdAveragingEnd, &CMvxMainFrame::OnDataAveragingEnd);
}

void CMvxMainFrame::OnDataAveraging() {
    CMvxApp* app = GetMvxApp();
    if (!app || (app->currentDataManager->GetStateFlags() & kStateDataOpen) == 0) return;
    CViewSet* views = app->currentViewSet;
    const int kind = AveragingKind(views->GetCurrentView());
    if (kind < 0) return;
    const intptr_t reply = views->SendNotice(DisplayNotice{m_hWnd, kNoticeAveragingQuery, 1});
    if (reply == 0) return;
    AveragingSettings settings;
    std::memcpy(&settings, reinterpret_cast<const void*>(reply), sizeof settings);
    CAveragingDlg dialog(this);
    dialog.SetParams(settings, kind);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetParams(&settings);
    if (settings.direction == 0)
        views->SendNotice(DisplayNotice{m_hWnd, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&settings)});
    else
        RunBatchAnalysis(settings);
}

void CMvxMainFrame::OnDataAveragingEnd() {
    CMvxApp* app = GetMvxApp();
    if (!app || (app->currentDataManager->GetStateFlags() & kStateDataOpen) == 0) return;
    app->currentViewSet->SendNotice(DisplayNotice{m_hWnd, kNoticeAveragingEnd});
}

void CMvxMainFrame::MirrorViewToWorkspace1() {
    CMvxApp* app = GetMvxApp();
    CViewSet& source = app->viewSets[0];
    CViewSet& target = app->viewSets[1];
    target.SetCurrentView(source.GetCurrentIndex());
    CViewGraph* from = source.GetCurrentView();
    CViewGraph* to = target.GetCurrentView();
    if (!from || !to) return;
    if (from->GetViewType() != to->GetViewType()) return;
    if (from->GetViewType() != kViewMulti) {
        CopyOptions(from, to);
    } else {
        auto* a = dynamic_cast<CMultiView*>(from);
        auto* b = dynamic_cast<CMultiView*>(to);
        if (!a || !b) return;
        b->SetSelectedIndex(a->GetSelectedIndex());
        CGraph2D* pa = a->GetSelectedPane();
        CGraph2D* pb = b->GetSelectedPane();
        if (pa && pb && pa->GetAnalysisType() == pb->GetAnalysisType()) CopyOptions(pa, pb);
    }
}
