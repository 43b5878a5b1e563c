// CMvxView: the one view of the main frame. It holds no data and calls no graph: it is the
// window the current view set draws its current view into, and it hands every mouse action,
// key and side-panel notification to that view set as a notice. It also copies its picture to
// the clipboard and prints it. User-interface thread only.
#pragma once

#include "platform/gui/doc_view.h"
#include "platform/gui/rect_tracker.h"

struct DisplayNotice;

class CMvxView : public CView {
public:
    CMvxView();

    // Makes this view the host window of the current view set before the window exists.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // On the screen and in pictures draws workspace 0's current view (even while a batch command
    // has workspace 1 selected), in pixels over the client area; on a printer the current
    // workspace's, in 0.1 mm inside the page margins.
    void OnDraw(CDC* dc) override;
    // Every message for the view or its side-panel controls passes to the current graph first.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The print dialog's choice of a PDF file that exists is printed into only after the
    // question whether to replace it; No cancels the print.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    void OnLButtonDown(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    // `point` in screen coordinates; nothing while Ctrl is down.
    void OnContextMenu(POINT point);
    // The clipboard copies of the view's picture: a vector picture, a bitmap, or both.
    void OnCopyPicture();
    void OnCopyBitmap();
    void OnCopyBoth();
    // While the current view set drags a pane the view shows the drag cursor; TRUE then.
    BOOL OnSetCursor(WPARAM wParam, LPARAM lParam);

    CRectTracker m_tracker;
    RECT m_zoomRect{};

private:
    // A message as the message loop would deliver it, through PreTranslateMessage.
    void Forward(UINT message, WPARAM wParam, LPARAM lParam);
    void Broadcast(UINT code, WPARAM wParam, LPARAM lParam);
    void SendToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The side-panel controls of the graphs.
    void OnPanelSelChange(UINT id);
    void OnPanelSpin(UINT id, NMHDR* header, LRESULT* result);
    void ForwardPanel(UINT id, LPARAM lParam);
    void CopyToClipboard(bool bitmap, bool picture);
    // The cursor messages (view_cursor.cpp).
    void AddCursorHandlers();
};
