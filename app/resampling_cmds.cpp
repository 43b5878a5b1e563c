// Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ: the resampling settings of the open condition edited in the resampling dialog,
// then every configured channel taken at the rotation pulses and written as resampled-data
// files (manager/pulse_resampling). The tracking graphs recompute afterwards.
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "condition/resampling_page.h"
#include "data/condition/meas_cond.h"
#include "data/util/error_info.h"
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "manager/pulse_resampling.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "res/command_ids.h"

void CMvxMainFrame::AddResamplingCommands() {
    AddCommand(kCmdResampling, &CMvxMainFrame::OnDataResampling);
}

INT_PTR CMvxMainFrame::RunResamplingDialog() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    CResamplingDlg dialog("実行", this);
    const int hardware = manager->GetHardware();
    // The hardware number decides which condition type the manager holds. The cast in the other
    // branch is unchecked, so this range must stay in step with the types behind GetLxMeasCond and
    // GetFileMeasCond.
    if (hardware >= 1 && hardware <= 6)
        dialog.SetLxCondition(manager->GetLxMeasCond(), manager->GetAfterInfo(), 2);
    else
        dialog.SetCondition(static_cast<GxMeasCond*>(manager->GetFileMeasCond()), manager->GetAfterInfo(), 2);
    return dialog.DoModal();
}

// The caller takes 0 as success and a negative result as a failure described by `error`. The
// DC-cut settings are read from the application at each run.
int CMvxMainFrame::RunResampling(ErrorInfo& error) {
    CMvxApp* app = GetMvxApp();
    PulseResamplingOptions options;
    options.dcCutFc = app->AkDCcutFc;
    options.dcCutOrder = app->AkDCcutOrder;
    return RunPulseResampling(*app->currentDataManager, *app->currentAnalysisManager, options, error);
}

void CMvxMainFrame::OnDataResampling() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateDataOpen) == 0) return;
    if (RunResamplingDialog() != IDOK) return;
    const AfterInfo* after = manager->GetAfterInfo();
    // Checked only after the dialog, which edits these settings; without a rotation pulse or a
    // channel to resample the command ends silently.
    if (!after || after->numOfRotationPulse < 1 || after->numOfResampledChan < 1) return;
    ErrorInfo error;
    int result = 0;
    {
        CWaitCursor wait;
        plat::RepaintNow(this);
        manager->UpdateVirtualChannels();
        // The edited condition is saved before resampling; when that fails, no resampling is
        // started and the manager's error is copied for the message below.
        if (manager->SaveOpenCondition() == -1) {
            error = *manager->GetErrorInfo();
            result = -1;
        } else {
            result = RunResampling(error);
        }
        if (result == 0) {
            // Old analysis results go before the refresh notice, so that graphs recomputing on it
            // cannot pick them up again.
            app->currentAnalysisManager->RemoveAll();
            DisplayNotice notice;
            notice.hwnd = m_hWnd;
            notice.code = kNoticeRefresh;
            notice.wParam = 0;
            app->currentViewSet->PostDataEvent(notice);
            app->currentViewSet->BroadcastNotice(notice);
        }
    }
    // Stands outside the block so that the wait cursor is gone before the message box opens.
    if (result < 0) ShowErrorMessage(m_hWnd, error);
}
