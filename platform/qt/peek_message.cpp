#include "platform/gui/peek_message.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QVariant>
#include <QWidget>
#include <QWindow>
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
plat::ScopedRepaintWatch* g_repaintWatch = nullptr;

// What the running hold has held back so far; the hold ends.
PeekState TakeHeld() {
    PeekState done = std::move(g_peek);
    g_peek = PeekState{};
    return done;
}

// Lets the toolkit handle what is waiting, with every message and paint request that arrives
// meanwhile held back; returns what was held.
PeekState ProcessHolding(QEventLoop::ProcessEventsFlags flags) {
    g_peek.active = true;
    QCoreApplication::processEvents(flags);
    return TakeHeld();
}

void Append(PeekState& into, PeekState&& more) {
    into.held.insert(into.held.end(), more.held.begin(), more.held.end());
    into.heldPaints.insert(into.heldPaints.end(), more.heldPaints.begin(), more.heldPaints.end());
}

// Queues the held messages and paint requests again, in their order.
void Requeue(const PeekState& done) {
    for (const MSG& m : done.held) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    // A held-back window still counts its paint as queued: its request goes back as it was, with
    // the area it had gathered (invalidating again would see the paint queued and send nothing).
    for (HWND h : done.heldPaints) plat::gui_detail::PostPaintRequest(h);
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (g_peek.active) return FALSE;  // not from inside a handler run by a peek
    plat::EnsureGuiApplication();
    PeekState done = ProcessHolding(QEventLoop::ExcludeSocketNotifiers);
    BOOL found = FALSE;
    for (auto it = done.held.begin(); it != done.held.end(); ++it) {
        if ((hwnd && it->hwnd != hwnd) || it->message < first || it->message > last) continue;
        *msg = *it;
        found = TRUE;
        if (remove & PM_REMOVE) done.held.erase(it);
        break;
    }
    // The rest waits its turn in the queue again.
    Requeue(done);
    return found;
}

namespace plat {

void RepaintNow(CWnd* window) {
    if (g_peek.active || gui_detail::PaintRunning()) return;
    if (!window || !window->impl() || !window->impl()->widget) return;
    QPointer<QWidget> top = window->impl()->widget->window();
    // No input: a click must not start other work before this one; the window system's own
    // events (exposures, sizes) go through.
    const QEventLoop::ProcessEventsFlags flags =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    PeekState done = ProcessHolding(flags);
    // A window shown a moment ago reaches the screen only once the window system has exposed
    // it. That is waited for, shortly, once a window: a minimized one is never exposed.
    constexpr const char* kExposureWaited = "plat_exposure_waited";
    if (top && top->isVisible() && !top->property(kExposureWaited).toBool()) {
        top->setProperty(kExposureWaited, true);
        QElapsedTimer waited;
        waited.start();
        while (top && !(top->windowHandle() && top->windowHandle()->isExposed()) && waited.elapsed() < 500) {
            QThread::msleep(1);
            Append(done, ProcessHolding(flags));
        }
    }
    // The pictures as the windows hold them, bars and the area under a closed dialog included;
    // a queued paint waits for the loop, as it would draw what the work is about to change.
    g_peek.active = true;
    if (top && top->isVisible()) top->repaint();
    Append(done, TakeHeld());
    Requeue(done);
    if (g_repaintWatch) g_repaintWatch->Seen();
}

ScopedRepaintWatch::ScopedRepaintWatch(std::function<void()> seen)
    : seen_(std::move(seen)), previous_(g_repaintWatch) {
    g_repaintWatch = this;
}

ScopedRepaintWatch::~ScopedRepaintWatch() {
    g_repaintWatch = previous_;
}

}  // namespace plat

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
