/*
 * Connects the condition editor and the graphs to the application object through callbacks and one
 * opener object. Each callback looks the application up when it is called, not when it is
 * installed, and answers with an empty title or null if there is none. The magnify mode goes the
 * other way: it is pushed into the shared graph settings, once at installation and again whenever
 * ShareMagnifyMode finds it changed.
 */
#include "app/app_links.h"

#include "app/display_cmds.h"
#include "app/mvx_app.h"
#include "condition/comment_page.h"
#include "condition/filter_response.h"
#include "condition/group_dlgs.h"
#include "graph/core/graph_context.h"
#include "graph/core/group_dialog_link.h"
#include "manager/lx_data_manager.h"

namespace {

// The settings pages' group button: the editor's group dialogs of the condition's family on
// the group in place. RO-1 conditions of other hardware than 0 have no block to list.
class GroupDialogOpener : public CGroupDialogOpener {
public:
    void RunGroupDialog(CDataManager* manager, GroupKind kind, int groupIndex) override {
        AfterInfo* after = manager ? manager->GetAfterInfo() : nullptr;
        if (after == nullptr) return;
        // The two group kinds have unrelated types, so the pointer travels as void* and dialogKind
        // must agree with it: 0 for a TY group, 1 for an XY group.
        void* group = kind == kTyGroup ? static_cast<void*>(manager->GetTYGroup(groupIndex))
                                       : static_cast<void*>(manager->GetXYGroup(groupIndex));
        if (group == nullptr) return;
        const int dialogKind = kind == kTyGroup ? 0 : 1;
        if (!IsLxHardware(manager->GetHardware())) {
            if (GxMeasCond* block = Ro1ConditionBlock(*manager))
                RunGroupDialogOn(block, after, dialogKind, group, nullptr);
            return;
        }
        auto* lx = dynamic_cast<CLxDataManager*>(manager);
        if (LxMeasCond* condition = lx ? lx->GetLxMeasCond() : nullptr)
            RunGroupDialogOn(condition, after, dialogKind, group, nullptr);
    }
};

// Static storage, because the link is given its address.
GroupDialogOpener g_groupOpener;

}  // namespace

void InstallApplicationLinks() {
    SetMemoTitleSource([](int index) -> const char* {
        const CMvxApp* a = GetMvxApp();
        return a ? a->GetMemoTitle(index) : "";
    });
    SetChannelContextResolver([](int context) -> CDataManager* {
        CMvxApp* a = GetMvxApp();
        if (a == nullptr) return nullptr;
        // 0 and 1 pick a fixed workspace, while -1 follows whichever is current at the time of the
        // call.
        if (context == 0 || context == 1) return &a->dataManagers[context];
        return context == -1 ? a->currentDataManager : nullptr;
    });
    SetFilterPlotSettingsSource([]() -> FilterPlotSettings* {
        CMvxApp* a = GetMvxApp();
        return a ? &a->FilterGraphScale : nullptr;
    });
    SetGroupDialogOpener(&g_groupOpener);
    ShareMagnifyMode();
}

void ShareMagnifyMode() {
    const CMvxApp* app = GetMvxApp();
    const bool on = app != nullptr && app->zoomMode != 0;
    const GraphAppSettings& current = GetGraphAppSettings();
    // Compared as on or off, so repeated calls in an unchanged mode set nothing.
    if ((current.inputLock != 0) == on) return;
    GraphAppSettings changed = current;
    changed.inputLock = on ? 1 : 0;
    SetGraphAppSettings(changed);
}
