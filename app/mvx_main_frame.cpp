#include "app/mvx_main_frame.h"

#include "app/mvx_app.h"
#include "data/util/error_info.h"
#include "manager/state_flags.h"
#include "platform/gui/messages.h"

CMvxMainFrame::CMvxMainFrame() {
    AddGraphSettingsCommands();
    AddPrintCommands();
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
    // Analog output and a waiting monitor start cannot run in this build yet; they join here.
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateTriggerRecording) != 0) manager->StopTrigger();
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) StopMonitor();
    CFrameWnd::OnSysCommand(id, lParam);
}

void CMvxMainFrame::UpdateTitle() {
    SetWindowText(FormatVersionTitle());
}

bool CMvxMainFrame::OpenDataFile(const char* path) {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || path == nullptr) return false;
    CLxDataManager& manager = app->dataManagers[0];
    if (manager.OpenDataFile(path) < 0) {
        ShowErrorMessage(m_hWnd, *manager.GetErrorInfo());
        return false;
    }
    UpdateTitle();
    Invalidate();
    return true;
}

void CMvxMainFrame::StopMonitor() {
    if (CMvxApp* app = GetMvxApp()) app->dataManagers[0].StopMonitor();
}
