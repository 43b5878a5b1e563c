// What kind of graph a view set shows: the current view's type and, for a multi view, the
// analysis type of its selected pane (-1 without one). The frame's bars and the command-enable
// table decide by it.
#pragma once

#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "manager/view_types.h"

struct ViewKind {
    int viewType = -1;  // -1 without a current view
    int paneType = -1;
};

inline CGraph2D* SelectedPaneOf(CViewGraph* view) {
    if (view == nullptr || view->GetViewType() != kViewMulti) return nullptr;
    auto* multi = dynamic_cast<CMultiView*>(view);
    return multi != nullptr ? multi->GetSelectedPane() : nullptr;
}

inline ViewKind GetViewKind(CViewSet& viewSet) {
    ViewKind kind;
    CViewGraph* view = viewSet.GetCurrentView();
    if (view == nullptr) return kind;
    kind.viewType = view->GetViewType();
    if (CGraph2D* pane = SelectedPaneOf(view)) kind.paneType = pane->GetAnalysisType();
    return kind;
}

// The selected pane's id when `view` is a multi view whose selected pane is of `analysisType`,
// else -1.
inline int SelectedPaneId(CViewGraph* view, int analysisType) {
    CGraph2D* pane = SelectedPaneOf(view);
    return pane && pane->GetAnalysisType() == analysisType ? pane->GetId() : -1;
}

// The T-Y graph the cursor engineering-unit dialog reads: the main T-Y view or a multi view's
// selected T-Y pane; -1 for any other graph.
inline int CursorEuGraphId(CViewGraph* view) {
    if (view == nullptr) return -1;
    return view->GetViewType() == kViewMainTy ? view->GetId() : SelectedPaneId(view, kAnalysisTy);
}
