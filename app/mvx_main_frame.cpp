#include "app/mvx_main_frame.h"

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "data/util/error_info.h"
#include "manager/state_flags.h"
#include "platform/gui/messages.h"

CMvxMainFrame::CMvxMainFrame() {
    AddRoadCommands();
}

BOOL CMvxMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.cx = 1024;
    cs.cy = 768;
    return CFrameWnd::PreCreateWindow(cs);
}

void CMvxMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
    CMvxApp* app = GetMvxApp();
    if ((id & 0xFFF0) != SC_CLOSE || app == nullptr) {
        CFrameWnd::OnSysCommand(id, lParam);
        return;
    }
    if (!app->AskExit()) return;
    // Analog output cannot run in this build yet; it joins here.
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateStartWaiting) != 0) SendMessage(kMsgCancelStartWait);
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) StopMonitor();
    CFrameWnd::OnSysCommand(id, lParam);
}

void CMvxMainFrame::UpdateTitle() {
    SetWindowText(FormatVersionTitle());
}
