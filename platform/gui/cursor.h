// The mouse cursor over the program's windows. While the mouse moves over a drawing window, the
// window gets WM_SETCURSOR (wParam its handle, lParam HTCLIENT | WM_MOUSEMOVE << 16): a handler
// that chose a cursor with SetCursor answers TRUE and keeps it; otherwise the window shows the
// arrow. A running wait cursor (CWaitCursor) shows over every window. User-interface thread.
#pragma once

#include "platform/gui/resources.h"
#include "platform/gui/wnd.h"

// A cursor of the program's resources; null (the arrow) stands for every cursor.
using HCURSOR = const CursorTemplate*;

constexpr WORD HTCLIENT = 1;

// The registered cursor `id`, or null when there is none.
HCURSOR LoadCursor(UINT id);
// Shows `cursor` (null: the arrow) over the window whose WM_SETCURSOR is being handled, else
// over the window that last got one; returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// After a window's own cursor: the arrow again, under the wait cursor while one runs.
void RestoreWaitCursor();

namespace plat {
// What a mouse move over the window does to the cursor: WM_SETCURSOR, and the arrow when the
// window does not answer it.
void RefreshCursor(CWnd& wnd);
}  // namespace plat
