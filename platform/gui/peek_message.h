// Taking a message out of the queue without running the message loop's handlers, as a long
// drawing loop polls for a key press. While a peek runs, the queued messages outside its range
// and the paint requests are held back and queued again afterwards, so nothing else runs in
// between and nothing is lost. User-interface thread.
#pragma once

#include "platform/gui/messages.h"
#include "platform/win_types.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// The first waiting input or posted message for `hwnd` (null: any window) whose number lies in
// first .. last; FALSE when there is none. With PM_REMOVE the message is taken out; every other
// message that arrived meanwhile is queued again in its order.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);

namespace plat::gui_detail {
// For the message loop: true when a running peek took the message over (captured or held back).
bool CaptureWhilePeeking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// True when a running peek holds back the window's paint request.
bool DeferPaintWhilePeeking(HWND hwnd);
}  // namespace plat::gui_detail
