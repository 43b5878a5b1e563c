// The View menu's commands of the main frame (the built-in view of each kind, the split
// patterns, adding, deleting and listing views, the last five user views) and the Display
// menu's graph switch of the selected pane. They change only the current view set's current
// view or the current view's panes, tell the graphs by notice and bring the combos up to date.
#include <algorithm>
#include <string>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_list_dlg.h"
#include "app/view_name_dlg.h"
#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"
#include "platform/message_box.h"

namespace {

constexpr UINT kIdViewList = 32807;
constexpr UINT kIdAddView = 32808;
constexpr UINT kIdDeleteView = 32827;
constexpr UINT kIdFirstUserView = 35100;
constexpr int kUserViewCount = 5;

struct CommandValue {
    UINT command;
    int value;
};

// The built-in view each command shows, by view type.
constexpr CommandValue kViewKindCommands[] = {
    {32803, kViewMainTy},    {32806, kViewBarGraph},    {32804, kViewFft3D}, {33022, kViewCrTrack3D},
    {33017, kViewCbTrack3D}, {33023, kViewFreqTrack3D}, {32805, kViewMulti},
};

// The split commands' pane layout codes (the six-pane codes are not offered).
constexpr CommandValue kSplitCommands[] = {
    {32778, 0}, {32779, 1}, {32780, 2}, {32781, 3}, {32782, 4}, {32783, 5}, {32784, 6},
};

// The graph-switch commands' analysis types.
constexpr CommandValue kGraphSwitchCommands[] = {
    {32842, kAnalysisTy},
    {32843, kAnalysisXy},
    {32832, kAnalysisFft2D},
    {32833, kAnalysisFftContour},
    {32946, kAnalysisTransferFunction},
    {32947, kAnalysisCoherence},
    {33051, kAnalysisCrossSpectrum},
    {33240, kAnalysisAutoCorrelation},
    {33241, kAnalysisCrossCorrelation},
    {33024, kAnalysisCrTrack2D},
    {33027, kAnalysisCrTrackRpm},
    {33030, kAnalysisCrTrackContour},
    {33036, kAnalysisCrTrackCampbell},
    {33025, kAnalysisCbTrack2D},
    {33028, kAnalysisCbTrackRpm},
    {33031, kAnalysisCbTrackContour},
    {33038, kAnalysisCbTrackCampbell},
    {33026, kAnalysisFreqTrack2D},
    {33029, kAnalysisFreqTrackRpm},
    {33032, kAnalysisFreqTrackContour},
};

CViewSet* CurrentViewSet() {
    CMvxApp* app = GetMvxApp();
    return app != nullptr ? app->currentViewSet : nullptr;
}

void ShowNotBuilt() {
    if (CMvxApp* app = GetMvxApp()) app->OnCommandNotBuilt(0);
}

}  // namespace

void CMvxMainFrame::AddViewCommands() {
    for (const CommandValue& entry : kViewKindCommands) {
        const int type = entry.value;
        AddCommandFunction(entry.command, entry.command, [this, type](UINT) { ShowBuiltInView(type); });
    }
    for (const CommandValue& entry : kSplitCommands) {
        const int code = entry.value;
        AddCommandFunction(entry.command, entry.command, [this, code](UINT) { ApplySplitPattern(code); });
    }
    for (const CommandValue& entry : kGraphSwitchCommands) {
        const int type = entry.value;
        AddCommandFunction(entry.command, entry.command, [this, type](UINT) { SwitchPaneGraph(type); });
    }
    AddCommand(kIdAddView, &CMvxMainFrame::OnAddView);
    AddCommand(kIdDeleteView, &CMvxMainFrame::OnDeleteView);
    AddCommand(kIdViewList, &CMvxMainFrame::OnViewList);
    AddCommandFunction(kIdFirstUserView, kIdFirstUserView + kUserViewCount - 1,
                       [this](UINT id) { ActivateUserView(static_cast<int>(id - kIdFirstUserView)); });
}

void CMvxMainFrame::ShowView(int index) {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr || viewSet->GetViewCount() == 0) return;
    // The view the set would make current (it clamps the index); a kind not in this build is
    // refused with the application's box and the current view stays.
    CViewGraph* target = viewSet->GetView(std::clamp(index, 0, viewSet->GetViewCount() - 1));
    if (target != nullptr && !IsViewKindBuilt(target->GetViewType())) {
        ShowNotBuilt();
        return;
    }
    RemoveCursorMarkers();
    viewSet->SetCurrentView(index);
    viewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeViewChanged});
    RefreshAfterViewChange();
}

void CMvxMainFrame::RefreshAfterViewChange() {
    RefreshViewCombos(TRUE);
    RepaintWindow();
}

void CMvxMainFrame::ShowBuiltInView(int viewType) {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr) return;
    const int index = viewSet->FindView(viewType, nullptr, kViewFlagBuiltIn);
    if (index >= 0) ShowView(index);
}

void CMvxMainFrame::ApplySplitPattern(int code) {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    if (view == nullptr || view->GetViewType() != kViewMulti ||
        (view->GetFlags() & kViewFlagFixedLayout) != 0)
        return;
    RemoveCursorMarkers();
    const int old = view->GetPaneLayout();
    view->SetPaneLayout(code);
    viewSet->BroadcastNotice(
        DisplayNotice{m_hWnd, kNoticeSplitChanged, static_cast<WPARAM>(old), static_cast<LPARAM>(code)});
    RefreshAfterViewChange();
}

void CMvxMainFrame::ActivateUserView(int n) {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr) return;
    // The view set clamps an index past the last view to the last view.
    const int first = std::max(viewSet->GetViewCount() - kUserViewCount, viewSet->CountBuiltInViews());
    ShowView(first + n);
}

void CMvxMainFrame::OnAddView() {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    // The main T-Y and bar graph views are not copied.
    if (view == nullptr || view->GetViewType() == kViewMainTy || view->GetViewType() == kViewBarGraph) return;
    char name[kViewNameSize] = {};
    view->GetName(name);
    CViewNameDlg dialog(name, nullptr);
    if (dialog.DoModal() != IDOK) return;
    RemoveCursorMarkers();
    viewSet->CopyCurrentView(dialog.GetName().c_str());
    RefreshAfterViewChange();
}

void CMvxMainFrame::OnDeleteView() {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr) return;
    const std::string caption = AfxGetApp() != nullptr ? AfxGetApp()->m_pszAppName : std::string();
    if (plat::MessageBox(m_hWnd, "ビューを削除します。よろしいですか？", caption,
                         MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    RemoveCursorMarkers();
    // The view set keeps a built-in view; the notice and the repaint follow all the same.
    viewSet->DeleteCurrentView();
    viewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeViewChanged});
    RefreshAfterViewChange();
}

void CMvxMainFrame::OnViewList() {
    CViewListDlg dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;
    ShowView(dialog.GetChosenIndex());
}

void CMvxMainFrame::SwitchPaneGraph(int analysisType) {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    if (view == nullptr || view->GetViewType() != kViewMulti) return;
    auto* multi = dynamic_cast<CMultiView*>(view);
    if (multi == nullptr) return;
    // A graph kind not in this build: the application says so and the pane stays.
    if (!IsPaneKindBuilt(analysisType)) {
        ShowNotBuilt();
        return;
    }
    viewSet->SendNotice(DisplayNotice{m_hWnd, kNoticePaneReplacing});
    multi->ChangePaneType(analysisType, multi->GetSelectedIndex());
    viewSet->SendNotice(DisplayNotice{m_hWnd, kNoticePaneReplaced});
    RefreshViewCombos(TRUE);
}
