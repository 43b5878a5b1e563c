#include "platform/gui/peek_message.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <vector>

#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/qt/wnd_impl.h"

namespace {

struct PeekState {
    bool active = false;
    std::vector<MSG> held;  // every message that arrived during the peek, in order
    std::vector<HWND> heldPaints;
};

PeekState g_peek;

}  // namespace

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (g_peek.active) return FALSE;  // not from inside a handler run by a peek
    plat::EnsureGuiApplication();
    g_peek.active = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    PeekState done = std::move(g_peek);
    g_peek = PeekState{};
    BOOL found = FALSE;
    for (auto it = done.held.begin(); it != done.held.end(); ++it) {
        if ((hwnd && it->hwnd != hwnd) || it->message < first || it->message > last) continue;
        *msg = *it;
        found = TRUE;
        if (remove & PM_REMOVE) done.held.erase(it);
        break;
    }
    // The rest waits its turn in the queue again.
    for (const MSG& m : done.held) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    // A held-back window still counts its paint as queued: its request goes back as it was, with
    // the area it had gathered (invalidating again would see the paint queued and send nothing).
    for (HWND h : done.heldPaints) plat::gui_detail::PostPaintRequest(h);
    return found;
}

namespace plat::gui_detail {

bool CaptureWhilePeeking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_peek.active) return false;
    g_peek.held.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
    return true;
}

bool DeferPaintWhilePeeking(HWND hwnd) {
    if (!g_peek.active) return false;
    g_peek.heldPaints.push_back(hwnd);
    return true;
}

}  // namespace plat::gui_detail
