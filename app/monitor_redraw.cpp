/*
 * Splits a tick of the live display so that a view able to copy its data is drawn without holding
 * the data mutex. The first half leaves that view in m_monitorCopiedView, and the second takes it
 * from there. They have to run in this order on the same frame.
 */
#include "app/monitor_redraw.h"

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "graph/core/notice_codes.h"
#include "platform/dc.h"
#include "platform/gui/doc_view.h"

void CopyMonitorTick(CMvxMainFrame& frame) {
    CMvxApp* app = GetMvxApp();
    // Cleared first, so a tick without an active view or a copy leaves nothing to draw.
    frame.m_monitorCopiedView = nullptr;
    if (CView* view = frame.GetActiveView()) {
        if (CDC* dc = view->GetDC()) {
            if (app->currentViewSet->CopyMonitor(dc))
                frame.m_monitorCopiedView = app->currentViewSet->GetCurrentView();
            else
                app->currentViewSet->DrawMonitor(dc);
            view->ReleaseDC(dc);
        }
    }
    if (!app->currentDataManager->IsTriggerWaveCaptureOff()) {
        DisplayNotice notice;
        notice.hwnd = frame.m_hWnd;
        notice.code = kNoticeDataEvent;
        app->currentViewSet->PostDataEvent(notice);
    }
    frame.UpdateDisplays();
}

void DrawCopiedMonitorTick(CMvxMainFrame& frame) {
    CViewGraph* copied = frame.m_monitorCopiedView;
    // Cleared before the checks, so a later tick that skipped copying cannot draw this copy again.
    frame.m_monitorCopiedView = nullptr;
    CMvxApp* app = GetMvxApp();
    // A view changed since the copy drops it; the new one starts its own display.
    if (copied == nullptr || app == nullptr || app->currentViewSet->GetCurrentView() != copied) return;
    CView* view = frame.GetActiveView();
    if (view == nullptr) return;
    if (CDC* dc = view->GetDC()) {
        app->currentViewSet->DrawMonitor(dc);
        view->ReleaseDC(dc);
    }
}
