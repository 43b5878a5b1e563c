// The view's cursor: the drag cursor while the view set drags a pane, and the wait cursor back
// when the drag ends.
#include "app/mvx_app.h"
#include "app/mvx_view.h"
#include "graph/core/host_messages.h"
#include "platform/gui/cursor.h"
#include "res/resources.h"

namespace {}  // namespace

void CMvxView::AddCursorHandlers() {
    AddMessageFunction(WM_SETCURSOR, WM_SETCURSOR, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (OnSetCursor(wParam, lParam)) return LRESULT{TRUE};
        return DefWindowProc(message, wParam, lParam);
    });
    AddMessageFunction(kMsgPaneDragEnded, kMsgPaneDragEnded, [](UINT, WPARAM, LPARAM) {
        RestoreWaitCursor();
        return LRESULT{0};
    });
}

BOOL CMvxView::OnSetCursor(WPARAM, LPARAM) {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || app->currentViewSet == nullptr || !app->currentViewSet->IsDragging()) return FALSE;
    SetCursor(LoadCursor(kIdCursorPaneDrag));
    return TRUE;
}
