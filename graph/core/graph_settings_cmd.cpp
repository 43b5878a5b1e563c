/*
 * Runs the settings dialog on the current view and tells the view set when the user accepts it.
 * The view's kind is looked up first; then a request is filled from the manager's state and from
 * the view or its selected pane, and the family's set-up prepares the dialog with it.
 */
#include "graph/core/graph_settings_cmd.h"

#include "graph/core/graph_2d.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/message_box.h"

INT_PTR RunGraphSettings(CViewSet& viewSet, CDataManager* manager, CWnd* frame, bool parameters) {
    CViewGraph* view = viewSet.GetCurrentView();
    if (!view) return kSettingsNoFamily;
    const int viewType = view->GetViewType();
    const GraphKindDescriptor* shown = GraphFamilies().FindView(viewType);
    // The result of a kind's own dialog is handed back as it is, so no notice is sent from here
    // for it.
    if (shown && shown->runOwnSettings)
        return parameters ? kSettingsNoFamily : shown->runOwnSettings(viewSet, frame);

    const int state = manager ? manager->GetStateFlags() : 0;
    GraphSettingsRequest request;
    request.parameters = parameters;
    request.monitoring = (state & kStateMonitoring) != 0 ? 1 : 0;
    request.stateBit20 = (state & kStateDbCalMonitor) != 0 ? 1 : 0;
    request.stateBit80 = (state & kStateAnalysisLocked) != 0 ? 1 : 0;
    // A whole-view graph is its own kind; a multi view hands over its selected pane.
    request.graphKind = viewType;
    int family = view->GetFamily();
    // The cast gives null for a graph that has no settings blocks; this is not tested here, so the
    // set-up can receive a request with null blocks.
    request.blocks = dynamic_cast<CGraphSettingsBlocks*>(view);
    if (viewType == kViewMulti) {
        auto* multi = dynamic_cast<CMultiView*>(view);
        CGraph2D* pane = multi ? multi->GetSelectedPane() : nullptr;
        if (!pane) return kSettingsNoFamily;
        request.graphKind = pane->GetAnalysisType();
        family = pane->GetFamily();
        request.blocks = dynamic_cast<CGraphSettingsBlocks*>(pane);
    }
    if (family == CViewGraph::kFamilyNone) return kSettingsNoFamily;
    const SettingsFamilyDescriptor* pages = GraphFamilies().FindSettingsFamily(family);
    if (!pages || !pages->setup) return kSettingsPagesNotBuilt;

    CGraphSettingsDlg dialog(frame);
    // If the set-up gives the dialog no pages, DoModal answers -1, the same value as
    // kSettingsNoFamily, and no notice goes out.
    pages->setup(dialog, request);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    DisplayNotice notice;
    notice.hwnd = frame ? frame->GetSafeHwnd() : nullptr;
    notice.code = parameters ? kNoticeParametersChanged : kNoticeDisplayChanged;
    viewSet.SendNotice(notice);
    return result;
}
