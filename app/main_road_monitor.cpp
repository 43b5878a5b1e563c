// Monitoring from the main frame: the monitor start with its delayed start, the redraw and
// elapsed-time timers, and the stop that reopens what was measured.
#include <algorithm>

#include "app/main_road.h"
#include "app/monitor_redraw.h"
#include "app/monitor_start_dlg.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_family.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "res/resources.h"

namespace {

constexpr UINT_PTR kTimerMonitorRedraw = 1001;
constexpr UINT_PTR kTimerElapsed = 1002;
constexpr UINT_PTR kTimerWaitClock = 1000;
constexpr UINT kWaitClockMs = 500;
constexpr UINT kElapsedMs = 1000;
constexpr const char* kDataMutexName = "dtAccessMutext";

CMvxMainFrame* FrameOf(HWND hwnd) {
    return dynamic_cast<CMvxMainFrame*>(CWnd::FromHandle(hwnd));
}

// A redraw never waits for the measurement thread: a tick that finds the data busy skips its
// drawing, and the threads are checked on every tick. What the views copied under the data
// mutex is drawn after it is released.
void MonitorRedrawTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    CMvxMainFrame* frame = FrameOf(hwnd);
    if (frame == nullptr) return;
    {
        plat::MutexLock data(kDataMutexName, 0);
        if (data.Owns()) frame->SendMessage(kMsgMonitorRedraw);
    }
    DrawCopiedMonitorTick(*frame);
    frame->SendMessage(kMsgThreadCheck);
}

void ElapsedTimeTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    if (CMvxMainFrame* frame = FrameOf(hwnd)) frame->SendMessage(kMsgDisplayUpdate);
}

void StartWaitClockTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    CMvxMainFrame* frame = FrameOf(hwnd);
    if (frame == nullptr || frame->m_startWaitDlg == nullptr) return;
    const std::time_t now = frame->Now();
    frame->m_startWaitDlg->UpdateNow(&now);
}

void ShowError(HWND owner, CLxDataManager* manager) {
    ShowErrorMessage(owner, *manager->GetErrorInfo());
}

}  // namespace

void CMvxMainFrame::OnMonitorStart() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) return;
    if ((manager->GetStateFlags() & kStateConditionOpen) != 0) {
        manager->UpdateVirtualChannels();
        // Records are made under the condition on disk: monitoring waits until it is stored.
        // Keeping the file another copy changed stores nothing, so nothing starts, without a box.
        const int saved = manager->SaveOpenCondition();
        if (saved == -1) ShowError(m_hWnd, manager);
        if (saved != 0) return;
    }
    CMonitorStartDlg dialog(*manager, [this] { return Now(); });
    dialog.triggerMemo = app->triggerMemo;
    dialog.testCode = manager->GetTestCodeString();
    const INT_PTR result = dialog.DoModal();
    if (result == CMonitorStartDlg::kPlainStart || result == CMonitorStartDlg::kDbCalibrationStart) {
        app->triggerMemo = dialog.triggerMemo;
        m_openBeforeStart = {
            manager->GetDataFolderString(),   manager->GetTestCodeString(),
            manager->GetCondFileNameString(), manager->GetCondFileExtString(),
            manager->GetDataFileNameString(), (manager->GetStateFlags() & kStateDataOpen) != 0};
        // A start that fails leaves open what was open, the folder and names a template sets
        // below included.
        COpenRollback rollback(*manager);
        if (manager->GetCondFileExtString() == "MXT") {
            // Monitoring from a template makes a test condition of the code.
            char folder[MAX_PATH];
            if (app->FolderFlag != 0)
                JoinPath(folder, app->FindDataPath, dialog.testCode);
            else
                CopyToPathBuffer(folder, app->FindDataPath);
            // Nothing has changed yet: what was open stays open.
            if (!RoadMakeFolder(m_hWnd, folder)) return;
            manager->SetDataFolder(folder);
            manager->SetTestCode(dialog.testCode.c_str());
            manager->SetCondFileName((dialog.testCode + ".MXC").c_str());
            manager->SetCondFileExt("MXC");
        }
        m_tMonitorStart = dialog.startTime;
        manager->ClearStateBit(kStateDataOpen);
        // Analysis nodes borrow the channel data that the monitor's data model replaces.
        RoadResetWorkspaceBlock(*this, -1);
        if (rollback.Finish(manager->PrepareMonitor(0) != 0 ? -1 : 0) == -1) {
            ShowError(m_hWnd, manager);
            DisplayNotice notice;
            notice.hwnd = m_hWnd;
            notice.code = kNoticeRefresh;
            app->currentViewSet->PostDataEvent(notice);
            RepaintWindow();
        } else {
            RemoveMarkers(0);
            if (result == CMonitorStartDlg::kDbCalibrationStart) {
                RoadShowDbCalibration(*this);
                manager->SetStateBit(kStateDbCalMonitor);
            } else {
                LeaveWaterfallView();
            }
            app->displayPaused = 0;
            RoadApplyDbCalibration(*this);
            RepaintWindow();
            const std::time_t now = Now();
            if (now >= m_tMonitorStart)
                SendMessage(kMsgStartMonitorNow);
            else
                StartWaitDialog(&now);
        }
    }
    RoadRefreshViewCombos(*this, 1);
}

void CMvxMainFrame::StartWaitDialog(const std::time_t* now) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateStartWaiting) != 0) return;
    manager->SetStateBit(kStateStartWaiting);
    // No handler of an earlier wait window can be running any more.
    m_retiredWaitDlgs.clear();
    m_startWaitDlg = std::make_unique<CStartWaitDlg>();
    m_startWaitDlg->Create(&m_tMonitorStart, this);
    m_startWaitDlg->UpdateNow(now);
    // A start that was due at once has already ended the wait.
    if ((manager->GetStateFlags() & kStateStartWaiting) != 0)
        m_nWaitClockTimer = SetTimer(kTimerWaitClock, kWaitClockMs, &StartWaitClockTimerProc);
}

void CMvxMainFrame::EndWaitDialog() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateStartWaiting) == 0) return;
    KillTimer(m_nWaitClockTimer);
    m_nWaitClockTimer = 0;
    if (m_startWaitDlg != nullptr) {
        m_startWaitDlg->DestroyWindow();
        // Its own button or clock may be what brought us here: the object goes later.
        m_retiredWaitDlgs.push_back(std::move(m_startWaitDlg));
    }
    manager->ClearStateBit(kStateStartWaiting);
}

LRESULT CMvxMainFrame::OnStartMonitorNow(WPARAM, LPARAM) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    EndWaitDialog();
    manager->StartMonitor();
    UpdateTitle();
    m_bDisplayBusy = FALSE;
    const MeasCond* cond = manager->GetMeasCond();
    const UINT cycle = static_cast<UINT>(std::max(1, cond != nullptr ? cond->redrawCycle : 1000));
    m_nMonitorTimer = SetTimer(kTimerMonitorRedraw, cycle, &MonitorRedrawTimerProc);
    m_nElapsedTimer = SetTimer(kTimerElapsed, kElapsedMs, &ElapsedTimeTimerProc);
    return 0;
}

int CMvxMainFrame::ViewIndexToRestore() {
    CMvxApp* app = GetMvxApp();
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    const bool dbCalibration = (app->currentDataManager->GetStateFlags() & kStateDbCalMonitor) != 0;
    // The bar graph and the dB-calibration view are monitoring views only.
    const GraphKindDescriptor* kind =
        view != nullptr ? GraphFamilies().FindView(view->GetViewType()) : nullptr;
    if (!dbCalibration && view != nullptr && !(kind != nullptr && kind->monitorOnly))
        return app->currentViewSet->GetCurrentIndex();
    return 0;
}

LRESULT CMvxMainFrame::OnCancelStartWait(WPARAM, LPARAM) {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    const int index = ViewIndexToRestore();
    EndWaitDialog();
    if (manager->ReleaseMonitor() == -1) ShowError(m_hWnd, manager);
    RemoveMarkers(1);
    RoadCheckChannels(*this);
    app->displayPaused = 0;
    manager->ClearStateBit(kStateDbCalMonitor);
    RoadResetSelection(*this);
    ReopenWhatWasOpenBeforeStart();
    app->currentViewSet->SetCurrentView(index);
    RoadRefreshViewCombos(*this, 1);
    UpdateTitle();
    RepaintWindow();
    return 0;
}

void CMvxMainFrame::ReopenWhatWasOpenBeforeStart() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const OpenBeforeStart& open = m_openBeforeStart;
    manager->SetDataFolderString(open.dataFolder);
    manager->SetTestCodeString(open.testCode);
    manager->SetCondFileNameString(open.condFileName);
    manager->SetCondFileExtString(open.condFileExt);
    // Analysis nodes borrow the channel data that the open replaces.
    RoadResetWorkspaceBlock(*this, -1);
    int result = 0;
    {
        CWaitCursor wait;
        // The read options of the open data are still set: the same channels come back.
        result = open.dataOpen ? manager->OpenDataFileWithReadOptions(open.dataFileName.c_str())
                               : manager->OpenCondition();
    }
    if (result == -1) ShowError(m_hWnd, manager);
}

void CMvxMainFrame::StopMonitor() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    const int index = ViewIndexToRestore();
    KillTimer(m_nMonitorTimer);
    KillTimer(m_nElapsedTimer);
    m_nMonitorTimer = 0;
    m_nElapsedTimer = 0;
    if (manager->StopMonitor() == -1) ShowError(m_hWnd, manager);
    if (manager->ReleaseMonitor() == -1) ShowError(m_hWnd, manager);
    RemoveMarkers(1);
    RoadCheckChannels(*this);
    app->displayPaused = 0;
    // The time text loses the colours of trigger recording.
    m_wndTimeBar.SetTimeLabelStyle(false, &m_fontBar, 0, 0);
    manager->ClearStateBit(kStateDbCalMonitor);
    RoadResetSelection(*this);
    manager->UpdateMeasChannels();
    if (manager->SaveOpenCondition() == -1) ShowError(m_hWnd, manager);
    RoadResetWorkspaceBlock(*this, -1);
    int result = 0;
    const bool recorded = manager->GetRecordedTriggerCount() > 0;
    {
        CWaitCursor wait;
        if (recorded)
            result = manager->OpenDataFile(manager->GetLastRecordName().c_str());
        else
            result = manager->OpenCondition();
    }
    if (result == -1) ShowError(m_hWnd, manager);
    // The record now open joins the recent files, as one opened from the File menu does.
    if (recorded && result != -1) {
        char path[MAX_PATH];
        app->AddToRecentFileList(
            JoinPath(path, manager->GetDataFolderString().c_str(), manager->GetLastRecordName().c_str()));
    }
    app->currentViewSet->SetCurrentView(index);
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}

void CMvxMainFrame::OnMonitorStop() {
    if (plat::MessageBox(m_hWnd, "モニタを終了します。よろしいですか？", kProductName,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    StopMonitor();
}

LRESULT CMvxMainFrame::OnAcquisitionError(WPARAM, LPARAM) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    manager->SetAbortFlag(1);
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) StopMonitor();
    return 0;
}

LRESULT CMvxMainFrame::OnAcquisitionEnd(WPARAM, LPARAM) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    StopMonitor();
    return 0;
}

void CMvxMainFrame::LeaveWaterfallView() {
    CViewSet* viewSet = GetMvxApp()->currentViewSet;
    CViewGraph* view = viewSet->GetCurrentView();
    if (view == nullptr) return;
    const GraphKindDescriptor* kind = GraphFamilies().FindView(view->GetViewType());
    if (kind != nullptr && kind->notWhileMonitoring) viewSet->SetCurrentView(0);
}
