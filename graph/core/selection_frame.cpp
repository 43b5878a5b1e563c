/*
 * Remembers the last drawn rectangle in rect_, so that erasing and refreshing need none from the
 * caller; Erase resets it to zeros.
 */
#include "graph/core/selection_frame.h"

#include "graph/core/graph_frames.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

void CSelectionFrame::Draw(CDC* dc, const RECT& rect) {
    rect_ = rect;
    DrawFrameAround(dc, rect, RGB(255, 0, 0));
}

void CSelectionFrame::Erase(CDC* dc) {
    if (rect_.right == 0 && rect_.bottom == 0) return;
    DrawFrameAround(dc, rect_, GetSysColor(COLOR_WINDOW));
    rect_ = RECT{};
}

void CSelectionFrame::Refresh(CDC* dc) {
    if (!IsShown()) return;
    // Copied because Erase clears rect_ before Draw needs it.
    const RECT frame = rect_;
    Erase(dc);
    Draw(dc, frame);
}
