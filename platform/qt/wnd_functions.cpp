// The free functions of the window layer: messages by handle, the message queue and loop,
// window classes, input state, system colours and the text and geometry conversions.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/gui/as_user.h"
#include "platform/gui/peek_message.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/qt/wnd_impl.h"
#include "platform/text.h"

namespace plat::gui_detail {
namespace {

// The two types must differ from each other and from other custom events sent to the Dispatcher,
// which tells them apart by type alone.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::User + 2);

// Carries the handle and not a CWnd pointer, so the window may go while the event waits. The
// parameters are passed on as they are: memory that lParam points to must last until the message
// is handled.
struct PostedMessage : QEvent {
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l)
        : QEvent(kPostedMessage), hwnd(h), message(m), wParam(w), lParam(l) {}
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct PaintRequest : QEvent {
    explicit PaintRequest(HWND h) : QEvent(kPaintRequest), hwnd(h) {}
    HWND hwnd;
};

// Receives the posted messages and paint requests on the user-interface thread.
class Dispatcher : public QObject {
public:
    void customEvent(QEvent* event) override {
        if (event->type() == kPostedMessage) {
            auto* m = static_cast<PostedMessage*>(event);
            plat::DispatchQueuedMessage(m->hwnd, m->message, m->wParam, m->lParam);
        } else if (event->type() == kPaintRequest) {
            auto* p = static_cast<PaintRequest*>(event);
            // Returns with paintQueued still set, so the window goes on counting as waiting for
            // its paint and posts no second request.
            if (plat::gui_detail::DeferPaintWhilePeeking(p->hwnd)) return;
            // A destroyed window is not found, and RunPaint returns at once if UpdateWindow has
            // painted in the meantime.
            if (CWnd* wnd = CWnd::FromHandle(p->hwnd); wnd && wnd->impl()) wnd->impl()->RunPaint();
        }
    }
};

// Atomic because PostMessage may read it from any thread. Null until EnsureDispatcher has run, and
// posting fails until then.
std::atomic<Dispatcher*> g_dispatcher{nullptr};

}  // namespace

// Text is CP932 on the program's side and Unicode inside Qt; both directions go through UTF-8.
QString ToQString(std::string_view cp932) {
    return QString::fromStdString(plat::ToUtf8(cp932));
}
std::string FromQString(const QString& text) {
    return plat::ToCp932(text.toStdString());
}
// RECT's right and bottom lie just outside the area, whereas QRect::right() is the last column
// inside. RECT{10, 20, 110, 70} becomes 100 x 50 at (10, 20), whose right() is 109; FromQRect
// therefore adds the width to the left edge to get 110 back.
QRect ToQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}
RECT FromQRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) f |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Returns 0 for a key without a counterpart, which HostWidget takes as a sign to send nothing.
UINT VirtualKeyOf(int key) {
    // For digits and letters Qt's key codes and the virtual key codes are both the ASCII value of
    // the digit or capital letter, so A is 0x41 in each.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    // Both sets number the function keys in sequence: F5 is four above F1 in either.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            return 0;
    }
}

// Call it on the user-interface thread: a QObject belongs to the thread that creates it, and that
// is where Qt delivers its events and thus where the handlers run.
void EnsureDispatcher() {
    if (!g_dispatcher.load()) g_dispatcher.store(new Dispatcher);
}

void PostPaintRequest(HWND hwnd) {
    // Qt owns the event once it is posted and deletes it after delivery.
    if (Dispatcher* d = g_dispatcher.load()) QCoreApplication::postEvent(d, new PaintRequest(hwnd));
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

namespace {
// A local static is built on first use, so a class can be registered even while other globals are
// being initialised. Unlike the window table the map has no lock; keep to one thread.
std::map<std::string, WNDCLASS>& Classes() {
    static std::map<std::string, WNDCLASS> classes;
    return classes;
}
}  // namespace

// May be called from any thread: the table is read under its lock and postEvent takes events for
// another thread's object. TRUE means that the message was queued, not that a window has handled
// it. The lock is released before posting.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dispatcher* d = g_dispatcher.load();
    if (!d) return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_tableLock);
        if (!g_windows.count(hwnd)) return FALSE;
    }
    // A window destroyed before the message is handled simply drops it (see Dispatcher).
    QCoreApplication::postEvent(d, new PostedMessage(hwnd, message, wParam, lParam));
    return TRUE;
}

// Runs the handler on the calling thread before returning. An unknown handle gives 0, the same as
// many handlers return.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hwnd) {
    return CWnd::FromHandle(hwnd) != nullptr;
}

BOOL RegisterClass(const WNDCLASS& windowClass) {
    // A name can be registered once; a second attempt fails and the first class stays as it was.
    if (windowClass.lpszClassName.empty() || !windowClass.lpfnWndProc ||
        Classes().count(windowClass.lpszClassName))
        return FALSE;
    Classes()[windowClass.lpszClassName] = windowClass;
    return TRUE;
}

BOOL GetClassInfo(std::string_view className, WNDCLASS* windowClass) {
    auto it = Classes().find(std::string(className));
    if (it == Classes().end()) return FALSE;
    // The class is copied out. A null windowClass just asks whether the name exists.
    if (windowClass) *windowClass = it->second;
    return TRUE;
}

// Meant for class procedures to pass on what they do not handle. It enters CWnd::DefWindowProc and
// not WindowProc, which would call the class procedure again and never end.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->DefWindowProc(message, wParam, lParam) : 0;
}

// GWLP_USERDATA is the one index supported; others read as 0. The value lives in the WndImpl, so
// it moves along when another CWnd adopts the window.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd && wnd->impl() && index == GWLP_USERDATA ? wnd->impl()->userData : 0;
}

// Returns the value before the change. 0 can mean a failure as well as an earlier value of 0.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd || !wnd->impl() || index != GWLP_USERDATA) return 0;
    const LONG_PTR old = wnd->impl()->userData;
    wnd->impl()->userData = value;
    return old;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd) return FALSE;
    wnd->InvalidateRect(rect, erase);
    return TRUE;
}

// Reports the whole client area and asks for the background, whatever was invalidated: a class
// procedure that handles WM_PAINT replaces OnPaint, which would have cleared the image. Pair it
// with EndPaint, or the DC stays allocated until the window is destroyed.
CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd || !paint) return nullptr;
    paint->hdc = wnd->GetDC();
    paint->fErase = TRUE;
    wnd->GetClientRect(&paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd || !paint || !paint->hdc) return FALSE;
    // Releasing the DC also schedules the widget's update, which brings the drawing to the screen.
    wnd->ReleaseDC(paint->hdc);
    return TRUE;
}

// With an unknown handle the focus stays where it is and the result is null, as it is when no CWnd
// had the focus.
HWND SetFocus(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CWnd* previous = wnd ? wnd->SetFocus() : nullptr;
    return previous ? previous->m_hWnd : nullptr;
}

HWND GetParent(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd && wnd->GetParent() ? wnd->GetParent()->m_hWnd : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->GetDlgCtrlID() : 0;
}

BOOL SetCursorPos(int x, int y) {
    // Wayland does not let a program place the pointer, so the call is left out there and still
    // reports TRUE.
    if (QGuiApplication::platformName().startsWith("wayland")) return TRUE;
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

namespace {
plat::ScopedBeepCounter* g_beepCounter = nullptr;
}

// Counters nest: each remembers the one before it and its destructor puts that back, so they must
// end in the reverse order of their start. MessageBeep adds to the innermost and makes no sound
// meanwhile.
plat::ScopedBeepCounter::ScopedBeepCounter() : previous_(g_beepCounter) {
    g_beepCounter = this;
}

plat::ScopedBeepCounter::~ScopedBeepCounter() {
    g_beepCounter = previous_;
}

plat::ScopedBeepCounter* plat::ScopedBeepCounter::Current() {
    return g_beepCounter;
}

void MessageBeep(UINT) {
    if (g_beepCounter) {
        g_beepCounter->Add();
        return;
    }
    // Without the GUI application there is nothing to sound through: silent, as without a device.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::beep();
}

COLORREF GetSysColor(int index) {
    // The classic scheme: the program's colour choices (trigger colours, highlights) are made against it.
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_GRAYTEXT:
            return RGB(109, 109, 109);
        case COLOR_BTNTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        default:
            return RGB(0, 0, 0);
    }
}

namespace {
// Keys that count as held regardless of the keyboard. The same key can be in the list twice when
// scopes nest; each ScopedKeyState removes one entry, so the key stays down until the last scope
// ends.
std::vector<int> g_keysHeld;
}

// The high bit means down, which makes the short negative, so callers may test for < 0. The low
// toggle bit is not reported. Besides the keys in g_keysHeld only Shift, Ctrl, Alt and the left
// and right mouse buttons are known; others read as up.
short GetKeyState(int vk) {
    if (std::find(g_keysHeld.begin(), g_keysHeld.end(), vk) != g_keysHeld.end())
        return static_cast<short>(0x8000);
    bool down = false;
    // Asks the system for the present state, which may be ahead of the last key event that Qt has
    // delivered.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
        case VK_SHIFT:
            down = mods & Qt::ShiftModifier;
            break;
        case VK_CONTROL:
            down = mods & Qt::ControlModifier;
            break;
        case VK_MENU:
            down = mods & Qt::AltModifier;
            break;
        case 0x01:
            down = buttons & Qt::LeftButton;
            break;  // VK_LBUTTON
        case 0x02:
            down = buttons & Qt::RightButton;
            break;  // VK_RBUTTON
        default:
            break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

plat::ScopedKeyState::ScopedKeyState(int vk) : key_(vk) {
    g_keysHeld.push_back(vk);
}
plat::ScopedKeyState::~ScopedKeyState() {
    auto it = std::find(g_keysHeld.begin(), g_keysHeld.end(), key_);
    if (it != g_keysHeld.end()) g_keysHeld.erase(it);
}

// Counts milliseconds from the first call, not from the start of the system. The 32-bit value
// wraps after about 49.7 days; subtracting two readings as unsigned stays right across one wrap.
DWORD GetTickCount() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<DWORD>(timer.elapsed());
}

namespace plat {

RECT GetDesktopWorkArea() {
    EnsureGuiApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a 1024 x 768 area is assumed, so that callers can still place windows.
    return screen ? gui_detail::FromQRect(screen->availableGeometry()) : RECT{0, 0, 1024, 768};
}

void ResizeAsUser(CWnd& wnd, int width, int height) {
    if (!wnd.impl() || !wnd.impl()->widget) return;
    QWidget* w = wnd.impl()->widget;
    const QPoint at = w->geometry().topLeft();
    RECT proposed{at.x(), at.y(), at.x() + width, at.y() + height};
    // The handler may change the proposed rectangle through the pointer, for instance to keep a
    // minimum size. What it leaves there is applied below, with negative sizes raised to 0.
    wnd.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    w->setGeometry(proposed.left, proposed.top, std::max(0, proposed.right - proposed.left),
                   std::max(0, proposed.bottom - proposed.top));
}

// Delivers one queued message: first to the peeking code, then to PreTranslateMessage of the
// target and each parent upwards, and last to the window itself. FALSE means that the target is
// gone or that a PreTranslateMessage consumed the message.
BOOL DispatchQueuedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gui_detail::CaptureWhilePeeking(hwnd, message, wParam, lParam)) return TRUE;
    CWnd* target = CWnd::FromHandle(hwnd);
    if (!target) return FALSE;
    MSG msg{hwnd, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&msg.pt);
    // A handler may destroy windows on the way: each step looks its window up again.
    for (HWND at = hwnd; at;) {
        CWnd* wnd = CWnd::FromHandle(at);
        if (!wnd) break;
        if (wnd->PreTranslateMessage(&msg)) return FALSE;
        // The PreTranslateMessage just called may have destroyed this window, so it is asked for
        // its parent only if the handle is still known.
        CWnd* parent = CWnd::FromHandle(at) ? wnd->GetParent() : nullptr;
        at = parent ? parent->m_hWnd : nullptr;
    }
    // Reads the target and parameters from msg and not from the arguments, so changes made by
    // PreTranslateMessage take effect.
    if (CWnd* wnd = CWnd::FromHandle(msg.hwnd)) wnd->SendMessage(msg.message, msg.wParam, msg.lParam);
    return TRUE;
}

void TypeKey(CWnd& control, UINT virtualKey) {
    // The press may end the dialog: the release goes only to a control still there.
    QPointer<QWidget> widget = control.impl() ? control.impl()->widget.data() : nullptr;
    if (!widget) return;
    // Only Return, Escape and Tab are translated; another key sends nothing. The events go to this
    // control whether or not it has the focus.
    const int key = virtualKey == VK_RETURN   ? Qt::Key_Return
                    : virtualKey == VK_ESCAPE ? Qt::Key_Escape
                    : virtualKey == VK_TAB    ? Qt::Key_Tab
                                              : 0;
    if (key == 0) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    if (widget) QApplication::sendEvent(widget, &release);
}

bool ClickAt(CWnd& window, POINT point) {
    QWidget* top = window.impl() ? window.impl()->widget.data() : nullptr;
    if (!top) return false;
    // The point is in client coordinates of the window. childAt gives the innermost visible child
    // there; without one the window itself takes the click.
    QPointer<QWidget> target = top->childAt(point.x, point.y);
    if (!target) target = top;
    // Both positions are worked out before the press, since top may no longer exist after it.
    const QPoint local = target->mapFrom(top, QPoint(point.x, point.y));
    const QPoint global = top->mapToGlobal(QPoint(point.x, point.y));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The press may have ended the window.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The buttons left down are none on the release but the left one on the press, as with a real
    // mouse. The result is true even if the press destroyed the target.
    if (target) QApplication::sendEvent(target, &release);
    return true;
}

void PumpMessages() {
    EnsureGuiApplication();
    // Delivers what is posted already, paints included, before the system's own events; neither
    // step waits for new ones.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpMessagesFor(std::uint32_t ms, bool (*done)(void*), void* context) {
    EnsureGuiApplication();
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before each pass, so if it holds on entry, or ms is 0, no event is
    // processed. Without done the loop runs until the time is up.
    while (!(done && done(context)) && timer.elapsed() < static_cast<qint64>(ms)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}

}  // namespace plat
