// The Display menu's group commands: list, step, edit, add and delete the display group that
// the current T-Y or X-Y graph shows. The groups live in the open condition in memory; none of
// these commands writes the condition file.
#include <string>

#include "app/display_cmds.h"
#include "app/group_list_dlg.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_kind.h"
#include "condition/group_dlgs.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "platform/message_box.h"

namespace {

constexpr int kKindTy = 0;
constexpr int kKindXy = 1;

// The group kind of the graph on show (-1 none) and the group it shows: the first word of its
// settings record.
struct GroupTarget {
    int kind = -1;
    int group = -1;
};

GroupTarget FindGroupTarget(CViewSet& viewSet) {
    GroupTarget target;
    const ShownGroup shown = FindShownGroup(viewSet.GetCurrentView());
    if (shown.kind == DisplayGroupKind::kNone) return target;
    target.kind = shown.kind == DisplayGroupKind::kTy ? kKindTy : kKindXy;
    target.group = shown.group;
    return target;
}

// The editor's group dialog of the kind and the condition's family on a group record; IDOK
// when the user accepted (the record then holds the edits). RO-1 conditions of other hardware
// than 0 have no group dialog in this build; without a condition the dialog offers no channels
// and the add that follows fails.
INT_PTR RunGroupDialog(CMvxApp& app, int kind, void* group, const char* caption) {
    CLxDataManager* manager = app.currentDataManager;
    LxMeasCond* condition = manager->GetLxMeasCond();
    if (condition != nullptr && !IsLxHardware(manager->GetHardware())) {
        GxMeasCond* block = Ro1ConditionBlock(*manager);
        if (block == nullptr) {
            app.OnCommandNotBuilt(0);
            return IDCANCEL;
        }
        return RunGroupDialogOn(block, manager->GetAfterInfo(), kind, group, caption);
    }
    return RunGroupDialogOn(condition, manager->GetAfterInfo(), kind, group, caption);
}

}  // namespace

void CMvxMainFrame::OnGroupList() {
    CMvxApp* app = GetMvxApp();
    const GroupTarget target = FindGroupTarget(*app->currentViewSet);
    if (target.kind < 0) return;
    CGroupListDlg dialog(target.kind);
    if (dialog.DoModal() != IDOK) return;
    SendFrameNotice(*this, kNoticeGroupSelected, static_cast<WPARAM>(dialog.GetGroupIndex()));
    RefreshViewCombos(TRUE);
}

void CMvxMainFrame::OnPrevGroup() {
    SendFrameNotice(*this, kNoticeGroupStep, static_cast<WPARAM>(-1));
    RefreshViewCombos(TRUE);
}

void CMvxMainFrame::OnNextGroup() {
    SendFrameNotice(*this, kNoticeGroupStep, 1);
    RefreshViewCombos(TRUE);
}

void CMvxMainFrame::OnGroupSettings() {
    CMvxApp* app = GetMvxApp();
    const GroupTarget target = FindGroupTarget(*app->currentViewSet);
    if (target.kind < 0) return;
    CLxDataManager* manager = app->currentDataManager;
    void* group = target.kind == kKindTy ? static_cast<void*>(manager->GetTYGroup(target.group))
                                         : static_cast<void*>(manager->GetXYGroup(target.group));
    if (group == nullptr) return;
    // The dialog edits the condition's group in place.
    if (RunGroupDialog(*app, target.kind, group, nullptr) != IDOK) return;
    SelectPaneGraph(-1);
    RefreshViewCombos(TRUE);
}

void CMvxMainFrame::OnAddGroup() {
    CMvxApp* app = GetMvxApp();
    const GroupTarget target = FindGroupTarget(*app->currentViewSet);
    if (target.kind < 0) return;
    CLxDataManager* manager = app->currentDataManager;
    int count = 0;
    if (target.kind == kKindTy) {
        TYGroup group;
        for (TYGroupChan& entry : group.yChan) InitTYGroupChan(entry);
        InitTYGroup(group);
        if (RunGroupDialog(*app, target.kind, &group, "T-Yグループ追加") != IDOK) return;
        count = manager->AddTYGroup(group);
    } else {
        XYGroup group;
        for (XYGroupChan& entry : group.xChan) InitXYGroupChanFull(entry);
        InitXYGroup(group);
        if (RunGroupDialog(*app, target.kind, &group, "X-Yグループ追加") != IDOK) return;
        count = manager->AddXYGroup(group);
    }
    if (count == 0) {
        plat::MessageBox(
            m_hWnd,
            target.kind == kKindTy ? "T-Yグループの追加に失敗しました" : "X-Yグループの追加に失敗しました",
            app->m_pszAppName, MB_OK | MB_ICONSTOP);
        return;
    }
    SendFrameNotice(*this, kNoticeGroupSelected, static_cast<WPARAM>(count - 1));
    RefreshViewCombos(TRUE);
}

void CMvxMainFrame::OnDeleteGroup() {
    CMvxApp* app = GetMvxApp();
    const GroupTarget target = FindGroupTarget(*app->currentViewSet);
    if (target.kind < 0) return;
    const char* question = target.kind == kKindTy ? "T-Yグループを削除します。よろしいですか？"
                                                  : "X-Yグループを削除します。よろしいですか？";
    if (plat::MessageBox(m_hWnd, question, app->m_pszAppName, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CLxDataManager* manager = app->currentDataManager;
    const int result =
        target.kind == kKindTy ? manager->DeleteTYGroup(target.group) : manager->DeleteXYGroup(target.group);
    if (result != 0) {
        ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
        return;
    }
    SendFrameNotice(*this, kNoticeGroupStep, static_cast<WPARAM>(-1));
    RefreshViewCombos(TRUE);
}
