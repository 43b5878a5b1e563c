/*
 * Polls the calling thread's queue for Escape without waiting for a key.
 */
#include "graph/core/escape_poll.h"

#include "platform/gui/peek_message.h"

int PollEscapeKey() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) return 0;
    return msg.wParam == VK_ESCAPE ? 1 : 0;
}
