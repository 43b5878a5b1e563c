// The main road's commands as the frame registers them, the steps its open commands share,
// and the two dialogs of other parts that it runs through the frame.
#include "app/main_road.h"

#include "app/data_file_list_dlg.h"
#include "app/display_cmds.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/display_notice.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/file.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

void CMvxMainFrame::AddRoadCommands() {
    AddCommand(ID_FILE_OPEN, &CMvxMainFrame::OnOpenData);
    AddCommand(kCmdNewTestCondition, &CMvxMainFrame::OnNewTestCondition);
    AddCommand(kCmdOpenTestCondition, &CMvxMainFrame::OnOpenTestCondition);
    AddCommand(kCmdOpenTemplate, &CMvxMainFrame::OnOpenTemplate);
    AddCommand(kCmdSaveAsTemplate, &CMvxMainFrame::OnSaveAsTemplate);
    AddCommand(kCmdPreviousFile, &CMvxMainFrame::OnPreviousFile);
    AddCommand(kCmdNextFile, &CMvxMainFrame::OnNextFile);
    // Monitor start has its one registration with the analog output commands, which refuse it
    // while the output is open.
    AddCommand(kCmdMonitorStop, &CMvxMainFrame::OnMonitorStop);
    AddCommand(kCmdTriggerStart, &CMvxMainFrame::OnTriggerStart);
    AddCommand(kCmdTriggerStop, &CMvxMainFrame::OnTriggerStop);
    AddCommand(kCmdZeroCorrection, &CMvxMainFrame::OnZeroCorrection);
    AddCommand(kCmdDbCalibration, &CMvxMainFrame::OnDbCalibration);
    AddCommand(kCmdReadTeds, &CMvxMainFrame::OnReadTeds);
    AddCommand(kCmdTestCondition, &CMvxMainFrame::OnTestCondition);
    AddMessage(kMsgStartMonitorNow, &CMvxMainFrame::OnStartMonitorNow);
    AddMessage(kMsgCancelStartWait, &CMvxMainFrame::OnCancelStartWait);
    // The ends of acquisition have their one registration with the analog output commands too,
    // which hand them to the output while it runs.
}

std::optional<bool> CMvxMainFrame::SaveOpenConditionFirst() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const bool open = (manager->GetStateFlags() & kStateConditionOpen) != 0;
    if (!open) return false;
    if (!RoadConditionFileExists(*manager)) return true;
    int saved = 0;
    {
        CWaitCursor wait;
        saved = manager->SaveOpenConditionIfExists();
    }
    if (saved == -1) {
        ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
        return std::nullopt;
    }
    return true;
}

void CMvxMainFrame::RemoveMarkers(int flag) {
    CView* view = GetActiveView();
    if (view == nullptr) return;
    CDC* dc = view->GetDC();
    if (dc == nullptr) return;
    GetMvxApp()->currentViewSet->DrawCurrentMarkers(dc, flag);
    view->ReleaseDC(dc);
}

void CMvxMainFrame::RepaintWindow() {
    Invalidate(TRUE);
    // The view is a window of its own: the frame's repaint does not reach into it.
    if (CView* view = GetActiveView()) view->Invalidate(TRUE);
}

void CMvxMainFrame::ShowRestoredData() {
    // The current view is the one that was shown before.
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    UpdateTitle();
    RepaintWindow();
}

void CMvxMainFrame::ShowNewData() {
    GetMvxApp()->currentViewSet->SetCurrentView(0);
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    ShowShortDataNote();
    RepaintWindow();
    ReportUnreadResampledFiles();
}

INT_PTR CMvxMainFrame::RunConditionEditor(CLxDataManager& manager, int mode, int group,
                                          const CLxTestCondDlg::SaveStep& save) {
    AfterInfo* after = manager.GetAfterInfo();
    if (after == nullptr) return IDCANCEL;
    const int hardware = manager.GetHardware();
    // A new or imported condition is always an LX one (mode 0).
    if (mode == 0 || (hardware >= 1 && hardware <= 6)) {
        LxMeasCond* condition = manager.GetLxMeasCond();
        if (condition == nullptr) return IDCANCEL;
        CLxTestCondDlg dialog(this);
        dialog.SetCondition(mode, condition, after, 0, 2, group);
        dialog.SetSaveStep(save);
        return dialog.DoModal();
    }
    // The RO-1 dialog edits the RO-1 device block, which only a hardware-0 file fills.
    GxMeasCond* block = Ro1ConditionBlock(manager);
    if (block == nullptr) return IDCANCEL;
    CGxTestCondDlg dialog(this);
    dialog.SetCondition(mode, block, after, 0, 2, group);
    dialog.SetSaveStep(save);
    return dialog.DoModal();
}

INT_PTR CMvxMainFrame::RunDataFileListDialog(std::string& folder, std::string& name,
                                             std::vector<int>& channels) {
    CDataFileListDlg dialog(1, 0, 0, 0, "", "", "", this);
    dialog.showChannelOption = 1;
    if (CMvxApp* app = GetMvxApp()) dialog.SetFolder(app->currentDataManager->GetDataFolderString());
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    folder = dialog.folder;
    name = dialog.selectedName;
    channels = dialog.readChannels;
    return IDOK;
}
