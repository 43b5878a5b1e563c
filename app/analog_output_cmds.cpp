// The Analog-output menu and bar: opening a recording of the recorder for playback, play,
// pause, stop and the event steps, the output monitor's redraw timers, the end of a played
// event, and the output bar's switch between its settings and its read-out while playing.
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/lx_data_copy_dlg.h"
#include "app/main_road.h"
#include "app/monitor_redraw.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/toolbar_layout.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_family.h"
#include "graph/core/host_messages.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "recorder/lx01.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

constexpr UINT_PTR kTimerOutputRedraw = 1001;
constexpr UINT_PTR kTimerElapsed = 1002;
constexpr UINT kElapsedMs = 1000;
constexpr int kOutputBarResource = 156;
constexpr int kOutputPlaying = 0x2;
constexpr int kOutputPaused = 0x4;
// Busy states in which a stop returns to the first view.
constexpr int kKeepFirstView = 0x20 | 0x80 | 0x200 | 0x800;
constexpr const char* kDataMutexName = "dtAccessMutext";

CMvxMainFrame* OutputFrameOf(HWND hwnd) {
    return dynamic_cast<CMvxMainFrame*>(CWnd::FromHandle(hwnd));
}

// Draws what is played while it plays, and ends the played part once the recorder has stopped
// by itself; the threads are checked on every tick.
void OutputRedrawTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    CMvxMainFrame* frame = OutputFrameOf(hwnd);
    CMvxApp* app = GetMvxApp();
    if (frame == nullptr || app == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetAnalogOutputState() & kOutputPlaying) != 0) {
        {
            plat::MutexLock data(kDataMutexName, 0);
            if (data.Owns()) frame->SendMessage(kMsgMonitorRedraw);
        }
        DrawCopiedMonitorTick(*frame);
        if (manager->GetRecorder().GetState() == CLX01::kStateStopped)
            frame->SendMessage(kMsgOutputEventEnded);
    }
    frame->SendMessage(kMsgThreadCheck);
}

void OutputElapsedTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    if (CMvxMainFrame* frame = OutputFrameOf(hwnd)) frame->SendMessage(kMsgDisplayUpdate);
}

void ShowManagerError(HWND owner, CLxDataManager* manager) {
    ShowErrorMessage(owner, *manager->GetErrorInfo());
}

}  // namespace

void CMvxMainFrame::AddAnalogOutputCommands() {
    AddCommand(kCmdOutputStart, &CMvxMainFrame::OnOutputStart);
    AddCommand(kCmdOutputEnd, &CMvxMainFrame::OnOutputEnd);
    AddCommand(kCmdOutputPrevEvent, &CMvxMainFrame::OnOutputPrevEvent);
    AddCommand(kCmdOutputNextEvent, &CMvxMainFrame::OnOutputNextEvent);
    AddCommand(kCmdOutputPlay, &CMvxMainFrame::OnOutputPlay);
    AddCommand(kCmdOutputPause, &CMvxMainFrame::OnOutputPause);
    AddCommand(kCmdOutputStop, &CMvxMainFrame::OnOutputStop);
    AddMessage(kMsgOutputEventEnded, &CMvxMainFrame::OnOutputEventEnded);
    // Playing and monitoring exclude each other: a monitor start while the output is open is
    // refused before anything changes. This is monitor start's one registration: it wraps
    // OnMonitorStart explicitly instead of hiding an earlier registration.
    AddCommandFunction(kCmdMonitorStart, kCmdMonitorStart, [this](UINT) {
        CLxDataManager* manager = GetMvxApp()->currentDataManager;
        if (manager->GetAnalogOutputState() == 0) {
            OnMonitorStart();
            return;
        }
        manager->SetError(kErrorMeasurement, "");
        ShowManagerError(m_hWnd, manager);
    });
    // The ends of acquisition, registered here once: while the output runs the threads that
    // ended are the output monitor's, and their end ends the output, not an input monitor;
    // otherwise they go to the monitoring's handlers.
    auto threadsEnded = [this](LRESULT (CMvxMainFrame::*monitorEnd)(WPARAM, LPARAM)) {
        return [this, monitorEnd](UINT, WPARAM w, LPARAM l) -> LRESULT {
            if (GetMvxApp()->currentDataManager->GetAnalogOutputState() == 0)
                return (this->*monitorEnd)(w, l);
            OnOutputEnd();
            return 0;
        };
    };
    AddMessageFunction(kMsgAcquisitionEnd, kMsgAcquisitionEnd,
                       threadsEnded(&CMvxMainFrame::OnAcquisitionEnd));
    AddMessageFunction(kMsgAcquisitionError, kMsgAcquisitionError,
                       threadsEnded(&CMvxMainFrame::OnAcquisitionError));
}

int CMvxMainFrame::RunOutputSourceDialog(OutputSourceRecord& source, std::string& folder,
                                         std::string& condFile) {
    auto dialog = std::make_unique<CLxDataCopyDlg>(1);
    dialog->PrepareRecorder(CLxDataCopyDlg::kMediaMemory, CLxDataCopyDlg::kMediaPc);
    const INT_PTR chosen = dialog->DoModal();
    // Any other end (the dialog's close) chooses nothing.
    if (chosen != CLxDataCopyDlg::kFileChosen && chosen != CLxDataCopyDlg::kHeaderImported) return -1;
    static_assert(sizeof source.words == sizeof dialog->selectedFile);
    std::memcpy(source.words, dialog->selectedFile, sizeof source.words);
    folder = dialog->chosenDataFolder;
    condFile = dialog->chosenCondFile;
    return static_cast<int>(chosen);
}

void CMvxMainFrame::OnOutputStart() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    // The recorder cannot play while it monitors: refused before anything changes.
    if ((manager->GetStateFlags() & (kStateMonitoring | kStateStartWaiting)) != 0) {
        manager->SetError(kErrorAnalogOutput, "");
        ShowManagerError(m_hWnd, manager);
        return;
    }
    if (!SaveOpenConditionFirst().has_value()) return;
    OutputSourceRecord source;
    std::string folder;
    std::string condFile;
    const int chosen = RunOutputSourceDialog(source, folder, condFile);
    if (chosen == -1) return;
    if (chosen == 1) {
        if (!OpenInFolder(folder, condFile, "")) return;
        RemoveMarkers(0);
        if (plat::MessageBox(m_hWnd, "アナログ出力を継続します。よろしいですか？", kProductName,
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if ((manager->GetStateFlags() & kStateConditionOpen) == 0 ||
               manager->GetCondFileExtString() == "MXT") {
        // A template is not played.
        return;
    }
    {
        CWaitCursor wait;
        if (manager->OpenAnalogOutput(&source) == -1) {
            manager->CloseAnalogOutput();
            wait.Restore();
            ShowManagerError(m_hWnd, manager);
            return;
        }
        ShowOutputBar(TRUE);
        UpdateEventBar();
        if (StartOutputTimers() == -1) return;
    }
    manager->StartOutputMonitor();
    UpdateTitle();
}

int CMvxMainFrame::StartOutputTimers() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if (manager->PrepareOutputMonitor() == -1) {
        manager->CloseAnalogOutput();
        ShowOutputBar(FALSE);
        ShowManagerError(m_hWnd, manager);
        DisplayNotice notice;
        notice.hwnd = m_hWnd;
        notice.code = kNoticeRefresh;
        app->currentViewSet->PostDataEvent(notice);
        app->currentViewSet->BroadcastNotice(notice);
        return -1;
    }
    RemoveMarkers(0);
    LeaveWaterfallView();
    app->displayPaused = 0;
    RepaintWindow();
    UpdateTitle();
    m_bDisplayBusy = FALSE;
    const MeasCond* cond = manager->GetMeasCond();
    const UINT cycle = static_cast<UINT>(std::max(1, cond != nullptr ? cond->redrawCycle : 1000));
    m_nMonitorTimer = SetTimer(kTimerOutputRedraw, cycle, &OutputRedrawTimerProc);
    m_nElapsedTimer = SetTimer(kTimerElapsed, kElapsedMs, &OutputElapsedTimerProc);
    return 0;
}

void CMvxMainFrame::OnOutputEnd() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    CWaitCursor wait;
    if (ToolBarLayoutRow* row = FindLayoutRowByResource(app->toolBarLayout, kOutputBarResource))
        SaveBarRect(*row);
    // A thread that failed while playing is reported; the end goes on.
    if (manager->StopOutputMonitor() == -1) ShowManagerError(m_hWnd, manager);
    StopOutput();
    ShowOutputBar(FALSE);
    manager->CloseAnalogOutput();
}

void CMvxMainFrame::StopOutput() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    CViewSet* viewSet = app->currentViewSet;
    int index = 0;
    CViewGraph* view = viewSet->GetCurrentView();
    const GraphKindDescriptor* kind =
        view != nullptr ? GraphFamilies().FindView(view->GetViewType()) : nullptr;
    if ((manager->GetStateFlags() & kKeepFirstView) == 0 && view != nullptr &&
        !(kind != nullptr && kind->monitorOnly))
        index = viewSet->GetCurrentIndex();
    KillTimer(m_nMonitorTimer);
    KillTimer(m_nElapsedTimer);
    m_nMonitorTimer = 0;
    m_nElapsedTimer = 0;
    if (manager->ReleaseOutputMonitor() == -1) ShowManagerError(m_hWnd, manager);
    RemoveMarkers(1);
    app->displayPaused = 0;
    manager->UpdateMeasChannels();
    if (manager->SaveOpenCondition() == -1) ShowManagerError(m_hWnd, manager);
    // Analysis nodes borrow the channel data that reopening replaces.
    RoadResetWorkspaceBlock(*this, -1);
    int opened = 0;
    {
        CWaitCursor wait;
        opened = manager->OpenCondition();
    }
    if (opened == -1) ShowManagerError(m_hWnd, manager);
    viewSet->SetCurrentView(index);
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}

void CMvxMainFrame::OnOutputPrevEvent() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    manager->SelectPreviousOutputEvent();
    if (m_wndOutputBar.eventCombo.m_hWnd != nullptr)
        m_wndOutputBar.eventCombo.SetCurSel(manager->GetOutputEventIndex());
}

void CMvxMainFrame::OnOutputNextEvent() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    manager->SelectNextOutputEvent();
    if (m_wndOutputBar.eventCombo.m_hWnd != nullptr)
        m_wndOutputBar.eventCombo.SetCurSel(manager->GetOutputEventIndex());
}

void CMvxMainFrame::OnOutputPlay() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    // From a pause the recorder goes on where it stopped: the monitor keeps what it shows.
    if ((manager->GetAnalogOutputState() & kOutputPaused) == 0) {
        if (manager->GetOutputMode() == 1 && m_wndOutputBar.timeEdit.m_hWnd != nullptr)
            manager->SetOutputTimeRange(m_wndOutputBar.timeEdit.GetWindowText());
        manager->RestartOutputMonitor();
        RepaintWindow();
    }
    if (manager->PlayAnalogOutput() == -1) {
        ShowManagerError(m_hWnd, manager);
        OnOutputEnd();
        return;
    }
    UpdateEventBar();
}

void CMvxMainFrame::OnOutputPause() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (manager->PauseAnalogOutput() == -1) {
        ShowManagerError(m_hWnd, manager);
        OnOutputEnd();
        return;
    }
    UpdateEventBar();
}

void CMvxMainFrame::OnOutputStop() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (manager->StopAnalogOutput() == -1) {
        ShowManagerError(m_hWnd, manager);
        OnOutputEnd();
        return;
    }
    UpdateEventBar();
    RepaintWindow();
}

LRESULT CMvxMainFrame::OnOutputEventEnded(WPARAM, LPARAM) {
    GetMvxApp()->currentDataManager->EndAnalogOutput();
    UpdateEventBar();
    RepaintWindow();
    return 0;
}

void CMvxMainFrame::UpdateEventBar() {
    COutputToolBar& bar = m_wndOutputBar;
    if (bar.m_hWnd == nullptr) return;
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const bool timeMode = manager->GetOutputMode() == 1;
    if ((manager->GetAnalogOutputState() & kOutputPlaying) != 0) {
        // While playing, and paused in it, the bar reads out what plays: a resume goes on
        // with it whatever the settings say.
        bar.modeLabel.ShowWindow(SW_SHOW);
        bar.secondLabel.ShowWindow(SW_SHOW);
        bar.modeCombo.ShowWindow(SW_HIDE);
        bar.timeEdit.ShowWindow(SW_HIDE);
        bar.eventCombo.ShowWindow(SW_HIDE);
        bar.modeLabel.SetWindowText(timeMode ? "時間" : "ｲﾍﾞﾝﾄ");
        if (timeMode) {
            bar.secondLabel.SetWindowText(manager->GetOutputTimeRange()->text);
        } else {
            OutputEvent event;
            manager->GetOutputEvent(&event, manager->GetOutputEventIndex());
            bar.secondLabel.SetWindowText(event.name);
        }
        return;
    }
    bar.modeLabel.ShowWindow(SW_HIDE);
    bar.modeCombo.ShowWindow(SW_SHOW);
    bar.secondLabel.ShowWindow(SW_HIDE);
    bar.timeEdit.ShowWindow(timeMode ? SW_SHOW : SW_HIDE);
    bar.eventCombo.ShowWindow(timeMode ? SW_HIDE : SW_SHOW);
}
