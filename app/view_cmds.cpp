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
#include "graph/core/graph_family.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

// Both the number of consecutive command ids from kCmdFirstUserView and the number of views at the
// end of the list that they reach.
constexpr int kUserViewCount = 5;

// Pairs a command id with the value its handler receives; AddViewCommands registers one handler
// per entry of the tables below.
struct CommandValue {
    UINT command;
    int value;
};

// The built-in view each command shows, by view type.
constexpr CommandValue kViewKindCommands[] = {
    {kCmdViewMainTy, kViewMainTy},       {kCmdViewBarGraph, kViewBarGraph},
    {kCmdViewFft3D, kViewFft3D},         {kCmdViewCrTrack3D, kViewCrTrack3D},
    {kCmdViewCbTrack3D, kViewCbTrack3D}, {kCmdViewFreqTrack3D, kViewFreqTrack3D},
    {kCmdViewMulti, kViewMulti},
};

// The split commands' pane layout codes (the six-pane codes are not offered).
constexpr CommandValue kSplitCommands[] = {
    {kCmdSplitSingle, 0},  {kCmdSplitMulti2, 1},  {kCmdSplitMulti3, 2}, {kCmdSplitMulti4, 3},
    {kCmdSplitMulti3A, 4}, {kCmdSplitMulti3B, 5}, {kCmdSplitCross, 6},
};

// The graph-switch commands' analysis types.
constexpr CommandValue kGraphSwitchCommands[] = {
    {kCmdGraphTy, kAnalysisTy},
    {kCmdGraphXy, kAnalysisXy},
    {kCmdGraphFft2D, kAnalysisFft2D},
    {kCmdGraphColorContour, kAnalysisFftContour},
    {kCmdAnalysisTransferFunction, kAnalysisTransferFunction},
    {kCmdAnalysisCoherence, kAnalysisCoherence},
    {kCmdAnalysisCrossSpectrum, kAnalysisCrossSpectrum},
    {kCmdAnalysisAutoCorrelation, kAnalysisAutoCorrelation},
    {kCmdAnalysisCrossCorrelation, kAnalysisCrossCorrelation},
    {kCmdAnalysisCrTrack2D, kAnalysisCrTrack2D},
    {kCmdAnalysisCrTrackRpm, kAnalysisCrTrackRpm},
    {kCmdAnalysisCrTrackContour, kAnalysisCrTrackContour},
    {kCmdAnalysisCrTrackCampbell, kAnalysisCrTrackCampbell},
    {kCmdAnalysisCbTrack2D, kAnalysisCbTrack2D},
    {kCmdAnalysisCbTrackRpm, kAnalysisCbTrackRpm},
    {kCmdAnalysisCbTrackContour, kAnalysisCbTrackContour},
    {kCmdAnalysisCbTrackCampbell, kAnalysisCbTrackCampbell},
    {kCmdAnalysisFreqTrack2D, kAnalysisFreqTrack2D},
    {kCmdAnalysisFreqTrackRpm, kAnalysisFreqTrackRpm},
    {kCmdAnalysisFreqTrackContour, kAnalysisFreqTrackContour},
};

// Null without an application object or while it has no view set. Callers test the result before
// using it.
CViewSet* CurrentViewSet() {
    CMvxApp* app = GetMvxApp();
    return app != nullptr ? app->currentViewSet : nullptr;
}

}  // namespace

// Registers the table-driven commands as lambdas and the others as methods. A new view type, split
// pattern or graph switch of the same sort needs only a table entry, not another handler.
void CMvxMainFrame::AddViewCommands() {
    for (const CommandValue& entry : kViewKindCommands) {
        // The handler runs long after this loop has ended, so it captures its own copy of the
        // value.
        const int type = entry.value;
        // The id is given as both first and last of a range of one; the user views below register
        // a real range.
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
    AddCommand(kCmdAddView, &CMvxMainFrame::OnAddView);
    AddCommand(kCmdDeleteView, &CMvxMainFrame::OnDeleteView);
    AddCommand(kCmdViewList, &CMvxMainFrame::OnViewList);
    // Five consecutive ids share this handler, and the distance from the first is the view number:
    // kCmdFirstUserView + 2 calls ActivateUserView(2).
    AddCommandFunction(kCmdFirstUserView, kCmdFirstUserView + kUserViewCount - 1,
                       [this](UINT id) { ActivateUserView(static_cast<int>(id - kCmdFirstUserView)); });
}

void CMvxMainFrame::ShowView(int index) {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr || viewSet->GetViewCount() == 0) return;
    // The markers go while the old view is still current. The notice follows the switch, so its
    // receivers already find the new view, and the combos and the repaint come last.
    RemoveCursorMarkers();
    viewSet->SetCurrentView(index);
    viewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeViewChanged});
    RefreshAfterViewChange();
}

// The common last step after switching, splitting, adding or deleting. It belongs after the change
// to the view set, so that the combos and the window show the new state.
void CMvxMainFrame::RefreshAfterViewChange() {
    RefreshViewCombos(TRUE);
    RepaintWindow();
}

void CMvxMainFrame::ShowBuiltInView(int viewType) {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr) return;
    const int index = viewSet->FindView(viewType, nullptr, kViewFlagBuiltIn);
    // A negative index means that no such view was found; the current view then stays, without
    // notice or repaint.
    if (index >= 0) ShowView(index);
}

void CMvxMainFrame::ApplySplitPattern(int code) {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    // Only a multi view without the fixed-layout flag takes a split pattern. For others the
    // command ends here, before the markers are removed.
    if (view == nullptr || view->GetViewType() != kViewMulti ||
        (view->GetFlags() & kViewFlagFixedLayout) != 0)
        return;
    RemoveCursorMarkers();
    // Read before SetPaneLayout replaces it, because the notice carries both codes, the old one
    // first.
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
    // With 7 built-in views and 20 in all, first is max(15, 7) = 15, and n = 0 to 4 reach the last
    // five. With 9 in all it is max(4, 7) = 7: n = 1 shows view 8, and n = 3 asks for 10 and ends
    // at the last view, 8. This relies on the built-in views standing first in the list.
    ShowView(first + n);
}

void CMvxMainFrame::OnAddView() {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    if (view == nullptr) return;
    const GraphKindDescriptor* kind = GraphFamilies().FindView(view->GetViewType());
    // A kind marked notCopied ends the command before the name is asked for. A view type without a
    // descriptor counts as one that may be copied.
    if (kind != nullptr && kind->notCopied) return;
    char name[kViewNameSize] = {};
    view->GetName(name);
    CViewNameDlg dialog(name, nullptr);
    // Nothing has changed up to this point, so cancelling the name needs no clean-up.
    if (dialog.DoModal() != IDOK) return;
    RemoveCursorMarkers();
    viewSet->CopyCurrentView(dialog.GetName().c_str());
    RefreshAfterViewChange();
}

void CMvxMainFrame::OnDeleteView() {
    CViewSet* viewSet = CurrentViewSet();
    if (viewSet == nullptr) return;
    const std::string caption = AfxGetApp() != nullptr ? AfxGetApp()->m_pszAppName : std::string();
    // Any answer but Yes ends the command before the markers or the view set are touched.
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
    // ShowView tests the view set itself, so an absent or empty set needs no check here.
    ShowView(dialog.GetChosenIndex());
}

void CMvxMainFrame::SwitchPaneGraph(int analysisType) {
    CViewSet* viewSet = CurrentViewSet();
    CViewGraph* view = viewSet != nullptr ? viewSet->GetCurrentView() : nullptr;
    if (view == nullptr || view->GetViewType() != kViewMulti) return;
    // The view type is only a number; the cast checks that the object really is a CMultiView
    // before its pane methods are called.
    auto* multi = dynamic_cast<CMultiView*>(view);
    if (multi == nullptr) return;
    // The two notices enclose the exchange: the first goes out while the old pane is still in
    // place, the second when the new one is. Receivers that hold on to the pane depend on this
    // order.
    viewSet->SendNotice(DisplayNotice{m_hWnd, kNoticePaneReplacing});
    multi->ChangePaneType(analysisType, multi->GetSelectedIndex());
    viewSet->SendNotice(DisplayNotice{m_hWnd, kNoticePaneReplaced});
    // Only the combos are refreshed; unlike the other commands, this one does not call
    // RepaintWindow.
    RefreshViewCombos(TRUE);
}
