#include "app/mvx_main_frame.h"

#include "app/mvx_app.h"
#include "data/util/error_info.h"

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
