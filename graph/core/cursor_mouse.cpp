/*
 * Routes mouse notices to the cursors first and the range bar second. A press chooses what is
 * dragged, moves feed the cursor drag, and a release ends both. A bar drag is only reported, so
 * the caller has to move the bar.
 */
#include "graph/core/cursor_mouse.h"

#include "graph/core/cursor_set.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/range_bar.h"
#include "platform/gui/messages.h"

CursorMouse RouteCursorMouse(const DisplayNotice& notice, CCursorSet& cursors, CRangeBar& bar,
                             bool monitoring, bool barPickable, const std::function<int(POINT)>& hitBar) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kMouseLeftDown: {
            if (monitoring || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return CursorMouse::kHandled;
            const int cursor = cursors.HitTestCursor(point);
            // A cursor under the point wins over the bar, which is then not even hit-tested.
            if (cursor == -1 && barPickable) bar.BeginDrag(hitBar(point));
            cursors.BeginDrag(cursor);
            return CursorMouse::kHandled;
        }
        case kNoticeLeftUp:
        case kMouseLeftUp:
            // Not subject to the checks on a press, so a drag begun before monitoring or the lock
            // still ends.
            cursors.EndDrag();
            bar.EndDrag();
            return CursorMouse::kHandled;
        case kMouseMove:
            break;
        default:
            return CursorMouse::kNotMouse;
    }
    if (cursors.DragTo(point)) return CursorMouse::kHandled;
    return bar.IsDragging() ? CursorMouse::kBarDrag : CursorMouse::kHandled;
}
