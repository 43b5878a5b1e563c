// The Measurement menu's commands on a running measurement and on the open test condition.
#include <vector>

#include "app/display_cmds.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "condition/teds_dlg.h"
#include "data/condition/device_block.h"
#include "data/util/error_info.h"
#include "graph/core/display_notice.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/resources.h"

namespace {

DisplayNotice NoticeOf(const CMvxMainFrame& frame, UINT code) {
    DisplayNotice notice;
    notice.hwnd = frame.m_hWnd;
    notice.code = code;
    return notice;
}

}  // namespace

void CMvxMainFrame::OnTriggerStart() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (manager->StartTrigger() == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
}

void CMvxMainFrame::OnTriggerStop() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (manager->StopTrigger() == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
}

void CMvxMainFrame::OnZeroCorrection() {
    if (plat::MessageBox(m_hWnd, "0点補正します。よろしいですか？", kProductName,
                         MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    GetMvxApp()->currentDataManager->ApplyZeroCorrection();
}

void CMvxMainFrame::OnDbCalibration() {
    CViewSet* viewSet = GetMvxApp()->currentViewSet;
    viewSet->BroadcastNotice(NoticeOf(*this, kNoticePauseOn));
    // A Yes on a pane without a channel would calibrate nothing and say nothing.
    if (!GetMvxApp()->DbCalibrationPaneHasChannel())
        plat::MessageBox(m_hWnd, "dB校正するﾁｬﾈﾙが選択されていません", kProductName,
                         MB_OK | MB_ICONEXCLAMATION);
    else if (plat::MessageBox(m_hWnd, "dB校正します。よろしいですか？", kProductName,
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
        viewSet->SendNotice(NoticeOf(*this, kNoticeDbCalConfirm));
    viewSet->BroadcastNotice(NoticeOf(*this, kNoticePauseOff));
}

void CMvxMainFrame::OnReadTeds() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    // The recorder of this edition has no sensors with TEDS: the list stays empty.
    std::vector<TedsRow> rows;
    int result = 0;
    {
        CWaitCursor wait;
        result = manager->ReadTeds();
    }
    if (result == -1) {
        plat::MessageBox(m_hWnd, "TEDS情報の取得に失敗しました", kProductName, MB_OK | MB_ICONSTOP);
        return;
    }
    CTedsDlg dialog;
    dialog.SetTedsList(rows);
    dialog.DoModal();
}

const ErrorInfo* RoadSaveEditedCondition(CLxDataManager& manager) {
    CWaitCursor wait;
    const int hardware = manager.GetHardware();
    int saved = 0;
    if (hardware >= 1 && hardware <= 6) {
        manager.UpdateConditionRanges();
        saved = manager.SaveOpenLxCondition();
    } else {
        // The RO-1 dialog edited the device block: the MeasCond takes the edit first, so that
        // storing it into the block on writing does not undo it.
        if (GxMeasCond* block = Ro1ConditionBlock(manager)) LoadGxBlock(*manager.GetMeasCond(), *block);
        saved = manager.SaveOpenCondition();
    }
    // Keeping the file another copy changed writes nothing and is no failure.
    return saved == -1 ? manager.GetErrorInfo() : nullptr;
}

void CMvxMainFrame::OnTestCondition() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateConditionOpen) == 0) return;
    // The reload below reads the condition back from its file: the editor ends only once the
    // edit is stored there.
    if (RunConditionEditor(*manager, 1, -1, [manager] { return RoadSaveEditedCondition(*manager); }) != IDOK)
        return;
    CViewSet* viewSet = app->currentViewSet;
    const int index = viewSet->GetCurrentIndex();
    RoadResetWorkspaceBlock(*this, -1);
    int result = 0;
    {
        CWaitCursor wait;
        // Either open leaves the edited condition open as it is when the read back fails; the
        // condition's own open also builds its empty data anew, for the channels the edit left.
        if ((manager->GetStateFlags() & kStateDataOpen) == 0)
            result = manager->OpenCondition();
        else
            result = manager->OpenDataFile(manager->GetDataFileNameString().c_str());
    }
    if (result == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
    viewSet->PostDataEvent(NoticeOf(*this, kNoticeConditionChanged));
    viewSet->SetCurrentView(index);
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}
