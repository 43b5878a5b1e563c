#include "app/mvx_view.h"

#include "app/mvx_app.h"
#include "graph/core/draw_util.h"
#include "graph/core/print_job.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

namespace {

// The character cell of the graphs on screen and in pictures.
constexpr SIZE kScreenCell{6, 12};

}  // namespace

BOOL CMvxView::PreCreateWindow(CREATESTRUCT& cs) {
    GetMvxApp()->currentViewSet->SetHostView(this);
    return CView::PreCreateWindow(cs);
}

void CMvxView::OnDraw(CDC* dc) {
    CMvxApp* app = GetMvxApp();
    const int kind = GetDcKind(dc);
    // Workspace 1 belongs to batch commands and is never shown. A page, though, is printed from
    // the workspace the print runs in: a batch print prints each recording open in workspace 1.
    const bool switched = app->workspaceIndex == 1 && kind != DC_KIND_PRINTER;
    if (switched) {
        app->SelectWorkspace(0);
    }
    const int state = app->currentDataManager->GetStateFlags();
    if (state != 0) {
        RECT rect{};
        SIZE cell{};
        int oldMapMode = 0;
        if (kind == DC_KIND_PRINTER) {
            // A 10 mm margin left and top, 20 mm right and bottom, in 0.1 mm with y running
            // down the page: with y up every plot would have a negative height, which the
            // graphs' value-to-pixel conversion takes as not drawable.
            oldMapMode = SetTenthMillimetreMapping(dc);
            rect = {100, 100, (dc->GetDeviceCaps(HORZSIZE) - 20) * 10,
                    (dc->GetDeviceCaps(VERTSIZE) - 20) * 10};
            cell = {12, 24};
        } else {
            oldMapMode = dc->SetMapMode(MM_TEXT);
            GetClientRect(&rect);
            cell = kScreenCell;
        }
        CViewSet* viewSet = app->currentViewSet;
        viewSet->SetRectAll(rect);
        viewSet->SetCharSizeAll(cell);
        CFont font;
        font.CreateFont(cell.cy, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック");
        CFont* oldFont = dc->SelectObject(&font);
        const int oldBkMode = dc->SetBkMode(kind == DC_KIND_METAFILE ? TRANSPARENT : OPAQUE);
        COLORREF oldBkColor = 0;
        if (kind == DC_KIND_SCREEN) {
            oldBkColor = dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        }
        viewSet->DrawCurrentView(dc, (state & kStateMonitoring) != 0 ? 1 : 0);
        dc->SelectObject(oldFont);
        if (kind == DC_KIND_SCREEN) {
            dc->SetBkColor(oldBkColor);
        }
        dc->SetBkMode(oldBkMode);
        dc->SetMapMode(oldMapMode);
        if (kind == DC_KIND_PRINTER) {
            // A page leaves the views laid out in 0.1 mm: the window's geometry comes back at
            // once, so a click is not tested against the page, and a repaint lays the panes
            // out for the screen again.
            GetClientRect(&rect);
            viewSet->SetRectAll(rect);
            viewSet->SetCharSizeAll(kScreenCell);
            Invalidate(FALSE);
        }
    }
    if (switched) {
        app->SelectWorkspace(1);
    }
}
