/*
 * Decides which inverted figure a mouse press takes hold of, and routes moves and the release to
 * it. The time markers come first, then the range bar, then the pick-ups. The drag state is kept
 * in those components, where OnButtonDown sets it and OnButtonUp ends it. With the lines switched
 * off, a press draws the line and the release draws it again to remove it.
 */
#include "graph/spectrum/contour_pointer.h"

#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/spectrum/contour_graph.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

void CContourPointer::DrawPressedLines(int part) {
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    CCursorSet& markers = pane_.markers().cursors();
    // Part 0 draws the first line, 1 the second, and 2 passes both tests.
    if (part != 1) markers.DrawLineOnly(dc, 0);
    if (part != 0) markers.DrawLineOnly(dc, 1);
}

void CContourPointer::DrawPickupLine(int pickup) {
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get()) pane_.pickups().cursors().DrawLineOnly(dc, pickup);
}

void CContourPointer::OnButtonDown(POINT point) {
    // A negative key state means that Ctrl is held down.
    if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
    const bool linesOff = pane_.settings().cursorAlwaysOff == 1;
    CCursorSet& markers = pane_.markers().cursors();
    CCursorSet& pickups = pane_.pickups().cursors();
    int marker = markers.HitTestHandle(point);
    if (marker < 0) marker = markers.HitTestTab(point);
    // Hidden lines cannot be grabbed; handles and labels still can.
    if (marker < 0 && !linesOff) marker = markers.HitTestLineBand(point);
    if (marker < 0) pane_.timeBar().BeginDrag(pane_.timeBar().HitTest(point));
    // Marker numbers and bar parts share one numbering here, so DrawPressedLines takes either.
    const int part = marker >= 0 ? marker : pane_.timeBar().dragPart();
    if (part >= 0 && linesOff) DrawPressedLines(part);
    markers.BeginDrag(marker);
    int pickup = pickups.dragCursor();
    // Pick-ups are tried only when neither a marker nor the bar was hit.
    if (part < 0) {
        pickup = pickups.HitTestHandle(point);
        if (pickup < 0) pickup = pickups.HitTestTab(point);
        if (pickup < 0 && !linesOff) pickup = pickups.HitTestLineBand(point);
        if (pickup >= 0 && linesOff) DrawPickupLine(pickup);
    }
    pickups.BeginDrag(pickup);
}

void CContourPointer::OnMouseMove(POINT point) {
    if (pane_.markers().cursors().DragTo(point)) return;
    const int part = pane_.timeBar().dragPart();
    if (part >= 0 && part <= 2)
        pane_.timeBar().DragTo(point);
    else
        pane_.pickups().cursors().DragTo(point);
}

void CContourPointer::OnButtonUp() {
    const bool linesOff = pane_.settings().cursorAlwaysOff == 1;
    CCursorSet& markers = pane_.markers().cursors();
    const int marker = markers.dragCursor();
    const int part = pane_.timeBar().dragPart();
    if (marker >= 0 || part >= 0) {
        if (linesOff) DrawPressedLines(marker >= 0 ? marker : part);
        // Sent before the drags end, so IsDragging still answers true while the host handles it.
        if (CWnd* view = pane_.GetHostView())
            view->SendMessage(kMsgContourDragEnded, reinterpret_cast<WPARAM>(&pane_.settings().timeBarOff),
                              0);
        markers.EndDrag();
        pane_.timeBar().EndDrag();
    }
    CCursorSet& pickups = pane_.pickups().cursors();
    if (const int pickup = pickups.dragCursor(); pickup >= 0) {
        if (linesOff) DrawPickupLine(pickup);
        pickups.EndDrag();
    }
}

void CContourPointer::OnKey(int key) {
    // The pick-ups get the key only if the time markers refuse it.
    if (!pane_.markers().cursors().StepByKey(key)) pane_.pickups().cursors().StepByKey(key);
}
