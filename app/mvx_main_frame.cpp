/*
 * Wires the main window's messages and commands to their handlers and handles closing, resizing,
 * wheel turns and the periodic check. The constructor does all the registration. A close from the
 * system menu asks first, then ends whatever the current workspace's manager still has running
 * before the base class sees it; WM_CLOSE itself asks nothing and only stops the timer before
 * default processing.
 */
#include "app/mvx_main_frame.h"

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "data/util/error_info.h"
#include "manager/state_flags.h"
#include "platform/gui/messages.h"
#include "res/command_ids.h"

namespace {

constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 768;
constexpr UINT kPeriodicTimerId = 1004;
constexpr UINT kPeriodicCheckMs = 30000;

}  // namespace

CMvxMainFrame::CMvxMainFrame() {
    AddMessage(WM_SIZING, &CMvxMainFrame::OnSizing);
    AddMessage(WM_MOUSEWHEEL, &CMvxMainFrame::OnMouseWheel);
    AddMessageFunction(WM_CLOSE, WM_CLOSE, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        StopPeriodicCheckTimer();
        return DefWindowProc(message, wParam, lParam);
    });
    AddFrameMessages();
    AddFrameCommands();
    AddGraphSettingsCommands();
    AddPrintCommands();
    // The File and Measurement menus (main_road.cpp).
    AddRoadCommands();
    AddViewCommands();
    AddCalcCommands();
    AddResamplingCommands();
    AddSplitCommands();
    AddVirtualChannelCommands();
    AddDisplayCommands();
    AddAnalogOutputCommands();
    AddDoveCommands();
    AddExtractCommands();
    AddTextImportCommands();
    AddLxDataCopyCommands();
    AddCursorCalCommands();
    AddAveragingCommands();
    AddBatchCommands();
}

BOOL CMvxMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.cx = 1024;
    cs.cy = 768;
    return CFrameWnd::PreCreateWindow(cs);
}

void CMvxMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
    CMvxApp* app = GetMvxApp();
    // The low four bits of a system command id are reserved for the system, so they are masked
    // off: 0xF063 still matches SC_CLOSE, 0xF060.
    if ((id & 0xFFF0) != SC_CLOSE || app == nullptr) {
        CFrameWnd::OnSysCommand(id, lParam);
        return;
    }
    if (!app->AskExit()) return;
    // Each test reads the state afresh: ending one part may end the next.
    CLxDataManager* manager = app->currentDataManager;
    if (manager->GetAnalogOutputState() != 0) OnOutputEnd();
    if ((manager->GetStateFlags() & kStateStartWaiting) != 0) SendMessage(kMsgCancelStartWait);
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) StopMonitor();
    CFrameWnd::OnSysCommand(id, lParam);
}

LRESULT CMvxMainFrame::OnSizing(WPARAM, LPARAM lParam) {
    // Whichever edge is dragged, the right and bottom edges give way.
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (rect == nullptr) return 0;
    // The left edge stays put: left 100 and right 900 give a width of 800, so right becomes 1124.
    if (rect->right - rect->left < kMinWidth) rect->right = rect->left + kMinWidth;
    if (rect->bottom - rect->top < kMinHeight) rect->bottom = rect->top + kMinHeight;
    return TRUE;
}

// One message steps one frame however far the wheel turned: deltas of 120 and 240 each send
// kCmdPrevFrame once. Zero counts as forward.
LRESULT CMvxMainFrame::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    // A turn towards the user steps forward.
    SendMessage(WM_COMMAND, GET_WHEEL_DELTA_WPARAM(wParam) <= 0 ? kCmdNextFrame : kCmdPrevFrame, 0);
    return DefWindowProc(WM_MOUSEWHEEL, wParam, lParam);
}

void CMvxMainFrame::StartPeriodicCheckTimer() {
    // Zero means no timer is running, so repeated starts keep the first one, and a failed SetTimer
    // can be retried.
    if (m_nPeriodicTimer == 0)
        m_nPeriodicTimer = static_cast<UINT>(SetTimer(kPeriodicTimerId, kPeriodicCheckMs));
}

void CMvxMainFrame::StopPeriodicCheckTimer() {
    if (m_nPeriodicTimer != 0) KillTimer(m_nPeriodicTimer);
    m_nPeriodicTimer = 0;
}

void CMvxMainFrame::OnTimer(UINT_PTR id) {
    CMvxApp* app = GetMvxApp();
    if (id != kPeriodicTimerId || app == nullptr) return;
    // The periodic check's work joins here with the analog-output commands.
    CLxDataManager* manager = app->currentDataManager;
    // Either flag alone skips this tick; the timer runs on, so the next chance comes 30 seconds
    // later.
    if ((manager->GetStateFlags() & (kStateMonitoring | kStateAnalogOutput)) == 0) manager->OnPeriodicCheck();
}
