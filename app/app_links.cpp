#include "app/app_links.h"

#include "app/mvx_app.h"
#include "condition/filter_response.h"
#include "condition/lx_comment_page.h"
#include "condition/lx_group_dlgs.h"
#include "graph/core/graph_context.h"
#include "graph/core/group_dialog_link.h"
#include "manager/lx_data_manager.h"

namespace {

// The settings pages' group button: the editor's group dialogs on the group in place. RO-1
// conditions have no dialogs of their own in this build.
class GroupDialogOpener : public CGroupDialogOpener {
public:
    void RunGroupDialog(CDataManager* manager, GroupKind kind, int groupIndex) override {
        auto* lx = dynamic_cast<CLxDataManager*>(manager);
        LxMeasCond* condition = lx ? lx->GetLxMeasCond() : nullptr;
        AfterInfo* after = manager ? manager->GetAfterInfo() : nullptr;
        if (condition == nullptr || after == nullptr) return;
        if (kind == kTyGroup) {
            if (TYGroup* group = manager->GetTYGroup(groupIndex)) {
                CLxTyGroupDlg dialog;
                dialog.SetGroup(condition, after, group, -1);
                dialog.DoModal();
            }
        } else if (XYGroup* group = manager->GetXYGroup(groupIndex)) {
            CLxXyGroupDlg dialog;
            dialog.SetGroup(condition, after, group, -1);
            dialog.DoModal();
        }
    }
};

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
    if ((current.inputLock != 0) == on) return;
    GraphAppSettings changed = current;
    changed.inputLock = on ? 1 : 0;
    SetGraphAppSettings(changed);
}
