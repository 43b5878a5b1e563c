#include "app/app_links.h"

#include "app/mvx_app.h"
#include "condition/filter_response.h"
#include "condition/lx_comment_page.h"
#include "condition/lx_group_dlgs.h"
#include "graph/core/graph_context.h"
#include "graph/core/group_dialog_link.h"
#include "graph/timeseries/ty_graph_services.h"
#include "graph/timeseries/ty_print_job.h"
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

// Notices 38 and 39 of the T-Y graphs: the long-paper print job. A failed document has
// already been reported to the user by the print itself.
class LongPaperPrinter : public CTyLongPaperPrinter {
public:
    void PrintWithDialog(const TyGraphSettings& settings, const char* title) override {
        RunTyLongPaperPrint(&settings, title);
    }
    void PrintWithScales(const TyGraphSettings& settings, double xScale, double yScale, const char* title,
                         GraphErrorRecord*) override {
        PrintTyLongPaper(&settings, title, xScale, yScale);
    }
};

GroupDialogOpener g_groupOpener;
LongPaperPrinter g_longPaperPrinter;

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
    SetTyLongPaperPrinter(&g_longPaperPrinter);
    // The cursor engineering-unit dialog is not in this build (its command shows the
    // not-available box), so the graphs never have an open dialog to feed.
    SetTyCursorEuLink(nullptr);
    ShareMagnifyMode();
}

void ShareMagnifyMode() {
    const CMvxApp* app = GetMvxApp();
    const bool on = app != nullptr && app->zoomMode != 0;
    SetTyMagnifyMode(on);
    const GraphAppSettings& current = GetGraphAppSettings();
    if ((current.inputLock != 0) == on) return;
    GraphAppSettings changed = current;
    changed.inputLock = on ? 1 : 0;
    SetGraphAppSettings(changed);
}
