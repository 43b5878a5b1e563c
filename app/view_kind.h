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

// A view or pane whose graph this build does not have.
inline bool IsPlaceholderGraph(CViewGraph* view) {
    if (!view) return false;
    if (!IsViewKindBuilt(view->GetViewType())) return true;
    CGraph2D* pane = SelectedPaneOf(view);
    return pane && !IsPaneKindBuilt(pane->GetAnalysisType());
}
