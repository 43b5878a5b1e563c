/*
 * Puts a Win32-style window class on top of Qt widgets. Qt events reach a HostWidget, which turns
 * them into messages for the owning CWnd, some sent directly and some dispatched by handle;
 * WindowProc then tries the registered handlers, the class procedure and the defaults, in that
 * order. Drawing goes the other way: an invalidation queues one paint request, RunPaint has the
 * window draw into its backing image, and the widget copies that image to the screen. Windows are
 * found through a handle table shared under g_tableLock; Create enters a window there before
 * WM_CREATE, and DestroyWindow removes it before its WndImpl is freed.
 */
#include "platform/gui/wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/gdi_object.h"
#include "platform/gui/cursor.h"
#include "platform/gui/win_app.h"
#include "platform/qt/font_map.h"
#include "platform/qt/raster_dc.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {

// Handles name windows across threads; they are never reused, so a late post to a destroyed
// window finds nothing instead of another window.
std::mutex g_tableLock;
// The pointers are not owned: a CWnd enters and leaves the table as its window is created and
// destroyed. The lock is not recursive, so code that holds it must not call FromHandle, GetDlgItem
// or anything else that takes it.
std::unordered_map<HWND, CWnd*> g_windows;

namespace {

// Handles run 0x10000, 0x10004, 0x10008 and so on, so a null handle is never in the table.
std::uintptr_t g_nextHandle = 0x10000;

// A white backing image. Rows an even number of cache lines long would put a pixel column into
// a fraction of the cache's sets (a width of 1024 pixels into a single one), and traces are
// drawn column by column, top to bottom: such rows get one cache line more.
QImage NewBackingImage(const QSize& size) {
    // Example: 1024 pixels take 4096 bytes, 64 lines, an even number, so the stride becomes 4160
    // bytes or 65 lines. 1000 pixels take 4000 bytes, rounded up to 4032 or 63 lines, which is odd
    // already and stays.
    constexpr qsizetype kLine = 64;
    qsizetype stride = (qsizetype{size.width()} * 4 + kLine - 1) / kLine * kLine;
    if ((stride / kLine) % 2 == 0) stride += kLine;
    // Rows start on a cache line as well.
    auto* bits =
        static_cast<uchar*>(std::aligned_alloc(kLine, static_cast<std::size_t>(stride * size.height())));
    // Without the aligned block Qt allocates the image with a stride of its own. Code that walks
    // the pixels must therefore ask the image for its bytes per line and not work them out from
    // the width.
    if (bits == nullptr) {
        QImage plain(size, QImage::Format_RGB32);
        plain.fill(Qt::white);
        return plain;
    }
    // The image does not copy the block. Qt calls std::free on it when the last QImage sharing the
    // data goes, so the image can be moved into WndImpl::backing without further care for the
    // memory.
    QImage image(bits, size.width(), size.height(), stride, QImage::Format_RGB32, std::free, bits);
    image.fill(Qt::white);
    return image;
}

// The widget of a drawing window: shows the backing image and turns input into messages.
class HostWidget : public QWidget {
public:
    // An opaque widget gets no background from Qt, so paintEvent has to cover the whole exposed
    // area itself. Mouse tracking is needed for WM_MOUSEMOVE while no button is down.
    HostWidget(WndImpl* impl, QWidget* parent) : QWidget(parent), impl_(impl) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    // DestroyWindow frees the WndImpl at once but the widget only on a later turn of the loop.
    // Events that arrive in between find a null impl_, and the handlers do nothing or, for a
    // paint, fill with white.
    void Detach() { impl_ = nullptr; }

protected:
    // Only copies pixels that are already drawn; WM_PAINT is not sent from here. An exposed window
    // therefore costs one image copy, and its content changes only through RunPaint or a DC.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        if (impl_ && !impl_->backing.isNull()) {
            p.drawImage(event->rect(), impl_->backing, event->rect());
        } else {
            p.fillRect(event->rect(), Qt::white);
        }
        if (impl_ && impl_->border) {
            p.setPen(QColor(100, 100, 100));
            // Qt draws a rectangle's right and bottom lines at x + width and y + height. With the
            // size reduced by one, a 100 pixel wide widget gets its right line in column 99, the
            // last one it has.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void resizeEvent(QResizeEvent*) override {
        if (!impl_) return;
        // The image is resized before WM_SIZE goes out, and the paint is only queued, so the size
        // handler can adjust its layout before WM_PAINT asks for the picture.
        if (impl_->SyncBackingSize()) impl_->QueuePaint(QRect(), true);
        impl_->owner->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width(), height()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        Mouse(e, e->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                 : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                   : WM_LBUTTONDOWN);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Mouse(e, e->button() == Qt::RightButton    ? WM_RBUTTONUP
                 : e->button() == Qt::MiddleButton ? WM_MBUTTONUP
                                                   : WM_LBUTTONUP);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The handler run for the cursor comes first; Mouse checks impl_ again on its own.
        if (impl_) plat::RefreshCursor(*impl_->owner);
        Mouse(e, WM_MOUSEMOVE);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!impl_) return;
        // The wheel message carries screen coordinates, while Mouse passes client coordinates.
        // Screen coordinates stay right when DefWindowProc hands the message on to a parent.
        const QPoint g = e->globalPosition().toPoint();
        plat::DispatchQueuedMessage(
            impl_->owner->m_hWnd, WM_MOUSEWHEEL,
            MAKEWPARAM(MouseKeyFlags(e->buttons(), e->modifiers()), e->angleDelta().y()),
            MAKELPARAM(g.x(), g.y()));
    }
    void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (!impl_) return;
        const QPoint g = e->globalPos();
        // Sent straight to the window, as are the focus messages below: PreTranslateMessage does
        // not see them, unlike the mouse, wheel and key input that goes through
        // DispatchQueuedMessage.
        impl_->owner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(impl_->owner->m_hWnd),
                                  MAKELPARAM(g.x(), g.y()));
    }
    void focusInEvent(QFocusEvent*) override {
        if (impl_) impl_->owner->SendMessage(WM_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent*) override {
        if (impl_) impl_->owner->SendMessage(WM_KILLFOCUS);
    }
    void closeEvent(QCloseEvent* e) override {
        // The window's own handler decides; the close box is a system command whose default
        // closes, and closing by default destroys the window.
        e->ignore();
        // By default this runs through OnSysCommand to WM_CLOSE and DestroyWindow. That detaches
        // this widget but deletes it later, so Qt can still return through this event.
        if (impl_) impl_->owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }

private:
    // On a release Qt has already taken the released button out of buttons(), so the flags tell
    // which buttons are still down afterwards.
    void Mouse(QMouseEvent* e, UINT message) {
        if (!impl_) return;
        const QPoint p = e->position().toPoint();
        plat::DispatchQueuedMessage(impl_->owner->m_hWnd, message,
                                    MouseKeyFlags(e->buttons(), e->modifiers()), MAKELPARAM(p.x(), p.y()));
    }
    // Keys that VirtualKeyOf does not know come back as 0 and produce no message.
    void Key(QKeyEvent* e, bool down) {
        if (!impl_) return;
        const UINT vk = VirtualKeyOf(e->key());
        if (vk == 0) return;
        const bool sys = (e->modifiers() & Qt::AltModifier) || vk == VK_F10;
        // The low bits hold a repeat count of 1, bit 30 says the key was down before and bit 31
        // that it is going up. A first press gives 0x00000001, an auto-repeated press 0x40000001
        // and a release 0xC0000001.
        LPARAM l = 1;
        if (e->isAutoRepeat()) l |= LPARAM(1) << 30;
        if (!down) l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        plat::DispatchQueuedMessage(
            impl_->owner->m_hWnd, down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP),
            vk, l);
    }
    // Not owned; the CWnd holds the WndImpl. Null once Detach has run, so each handler checks it
    // first.
    WndImpl* impl_;
};

}  // namespace

WndImpl::~WndImpl() = default;

// The text has no copy of its own: it lives in the widget's window title, for child windows too,
// and reads as empty once the widget is gone.
void WndImpl::SetText(const QString& text) {
    if (widget) widget->setWindowTitle(text);
}

QString WndImpl::Text() const {
    return widget ? widget->windowTitle() : QString();
}

// Brings the backing image to the widget's size and returns true only if a new image was made,
// which tells the caller that a repaint is due. With an unchanged size it costs a comparison, so
// GetDC and RunPaint can call it each time.
bool WndImpl::SyncBackingSize() {
    if (!hasBacking || !widget) return false;
    // A QImage without width or height is null and cannot be painted on, so a 0 x 300 widget gets
    // a 1 x 300 image.
    const QSize size = widget->size().expandedTo(QSize(1, 1));
    if (backing.size() == size) return false;
    QImage next = NewBackingImage(size);
    // The old picture stays at the top left until the next paint; the area gained remains white.
    if (!backing.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, backing);
    }
    // Assigned in place: DCs handed out by GetDC were given the address of this member, and that
    // does not change.
    backing = std::move(next);
    return true;
}

// Collects invalidations into one paint. A null area stands for the whole image; others are
// united, so 10 x 10 squares at x = 0 and x = 20 become one rectangle 30 wide. While paintQueued
// is set no second request is posted.
void WndImpl::QueuePaint(const QRect& area, bool erase) {
    dirty = area.isNull() ? QRect(QPoint(0, 0), backing.size()) : dirty.united(area);
    eraseQueued = eraseQueued || erase;
    if (paintQueued) return;
    paintQueued = true;
    PostPaintRequest(owner->m_hWnd);
}

namespace {
int g_painting = 0;  // paints running, one inside another's handler included
}  // namespace

// Reached from the posted request and from UpdateWindow. Whichever comes first clears paintQueued,
// and the other then returns at once.
void WndImpl::RunPaint() {
    if (!paintQueued) return;
    // The flag and the area are reset before the handler runs, so that an invalidation made while
    // painting queues a new paint instead of being lost.
    paintQueued = false;
    const QRect area = dirty;
    dirty = QRect();
    eraseQueued = false;
    if (!widget) return;
    SyncBackingSize();
    // The handler may destroy the window: the widget is looked at through its guard after it.
    QPointer<QWidget> shown = widget;
    ++g_painting;
    owner->SendMessage(WM_PAINT);
    --g_painting;
    // The handler may have freed this WndImpl along with the window, so from here on only the
    // locals are used. A null area updates the whole widget.
    if (shown) shown->update(area.isNull() ? shown->rect() : area);
}

bool PaintRunning() {
    return g_painting > 0;
}

void RegisterWindow(CWnd* wnd, WndImpl* impl) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    wnd->m_hWnd = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    g_windows[wnd->m_hWnd] = wnd;
}

// From here on PostMessage refuses the handle, and messages already in the queue find no window.
void UnregisterWindow(CWnd* wnd) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    g_windows.erase(wnd->m_hWnd);
    wnd->m_hWnd = nullptr;
}

// Compares the widget itself, not its ancestors: a helper widget inside a window, which no CWnd
// holds, gives null.
CWnd* WindowOfWidget(const QWidget* widget) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (const auto& [hwnd, wnd] : g_windows) {
        if (wnd->impl() && wnd->impl()->widget == widget) return wnd;
    }
    return nullptr;
}

// Null for no parent, which makes the new widget a top-level window.
QWidget* ParentWidget(CWnd* parent) {
    return parent && parent->impl() ? parent->impl()->ChildHost() : nullptr;
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

CWnd::CWnd() = default;

// In the destructor the calls reach CWnd's own versions of the handlers. A derived class that
// needs its OnDestroy or PostNcDestroy to run must have its window destroyed before; the call here
// then finds no impl_ and returns.
CWnd::~CWnd() {
    DestroyWindow();
}

// The lock covers the lookup only and does not keep the window alive. After running any handler,
// look the handle up again rather than reuse the pointer.
CWnd* CWnd::FromHandle(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second;
}
namespace {
// Carries the class procedure from CreateEx into Create, which has no parameter for it.
WNDPROC g_nextClassProc = nullptr;
}  // namespace

BOOL CWnd::CreateEx(std::string_view className, std::string_view title, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
    WNDCLASS windowClass;
    if (!GetClassInfo(className, &windowClass)) return FALSE;
    // The procedure must see WM_CREATE already.
    g_nextClassProc = windowClass.lpfnWndProc;
    const BOOL ok = Create(title, style, rect, parent, id);
    // Create returns early for an object that already has a window and then leaves the procedure
    // in place; the next plain Create would pick it up.
    g_nextClassProc = nullptr;
    return ok;
}

BOOL CWnd::Create(std::string_view title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_hWnd) return FALSE;
    plat::EnsureGuiApplication();
    auto impl = std::make_unique<WndImpl>(this);
    impl->hasBacking = true;
    impl->classProc = g_nextClassProc;
    // Cleared before WM_CREATE is sent, so that child windows created by its handler do not
    // inherit this procedure.
    g_nextClassProc = nullptr;
    impl->border = (style & WS_BORDER) != 0;
    auto* widget = new HostWidget(impl.get(), ParentWidget(parent));
    impl->widget = widget;
    widget->setWindowTitle(ToQString(title));
    widget->setGeometry(ToQRect(rect));
    // A hidden widget gets its resize event only when it is shown, so the first image has to be
    // made here for handlers that draw earlier.
    impl->SyncBackingSize();
    // The handle and impl_ must be in place before WM_CREATE, whose handler may set timers, create
    // children or post messages. The widget's pointer to the WndImpl stays valid, as only its
    // ownership moves.
    Attach(std::move(impl), parent, id);
    // A handler refuses the window with -1. The window has then been attached already, so it goes
    // through the full DestroyWindow, WM_DESTROY included.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The styles are applied after WM_CREATE, so the handler works on a window that is still
    // hidden and children exist before the first show.
    if (style & WS_DISABLED) widget->setEnabled(false);
    if (style & WS_VISIBLE) widget->show();
    InvalidateRect(nullptr, TRUE);
    return TRUE;
}

// Returns the parent before the change. Null means either a refusal or that there was none. A null
// parent gives no host, so a window cannot be made top-level this way.
CWnd* CWnd::SetParent(CWnd* parent) {
    QWidget* host = ParentWidget(parent);
    if (!impl_ || !impl_->widget || host == nullptr || parent == this) return nullptr;
    QWidget* widget = impl_->widget;
    CWnd* previous = parent_;
    if (host != widget->parentWidget()) {
        // QWidget::setParent hides the widget and moves it, so geometry and visibility are put
        // back. isHidden is asked and not isVisible: a child of a parent that is not on screen is
        // not visible, yet should appear with it.
        const QRect geometry = widget->geometry();
        const bool shown = !widget->isHidden();
        widget->setParent(host);
        widget->setGeometry(geometry);
        if (shown) widget->show();
    }
    parent_ = parent;
    return previous;
}

void CWnd::Attach(std::unique_ptr<WndImpl> impl, CWnd* parent, UINT id) {
    impl_ = std::move(impl);
    parent_ = parent;
    id_ = static_cast<int>(id);
    RegisterWindow(this, impl_.get());
}

// Gives the live window away without WM_DESTROY. The handle is cleared here, so the caller must
// have read it before, and the table names this object until AdoptWindow replaces the entry.
std::unique_ptr<WndImpl> CWnd::TakeOver() {
    std::lock_guard<std::mutex> lock(g_tableLock);
    m_hWnd = nullptr;
    return std::move(impl_);
}

// Keeps the handle, so messages already queued for it arrive at the new object. Widget events
// follow as well, since they go through impl_->owner. No WM_CREATE is sent.
void CWnd::AdoptWindow(std::unique_ptr<WndImpl> impl, HWND hwnd, CWnd* parent, UINT id) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    impl_ = std::move(impl);
    impl_->owner = this;
    m_hWnd = hwnd;
    parent_ = parent;
    id_ = static_cast<int>(id);
    g_windows[hwnd] = this;
}

BOOL CWnd::DestroyWindow() {
    if (!impl_) return FALSE;
    // Sent first, while the handle, the widget and the timers still exist for the handler.
    SendMessage(WM_DESTROY);
    UnregisterWindow(this);
    // Taken out of the member so that a further DestroyWindow, from PostNcDestroy or the
    // destructor, finds nothing to do.
    std::unique_ptr<WndImpl> impl = std::move(impl_);
    impl->timers.clear();
    // The DCs point at the backing image and go before it. Any pointer still held from GetDC is
    // invalid from here on.
    impl->dcs.clear();
    if (auto* host = dynamic_cast<HostWidget*>(impl->widget.data())) host->Detach();
    // The widget goes at the next turn of the loop: a window may be destroyed from inside
    // one of its own handlers. Children of this window go with it; their objects see the
    // widget vanish.
    if (QWidget* widget = impl->widget.data()) {
        widget->hide();
        // The widget is also the timer's context: if its parent deletes it first, the call is
        // dropped and it is not deleted twice.
        QTimer::singleShot(0, widget, [widget] { delete widget; });
    }
    impl.reset();
    // Closing the main window ends the program's message loop.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) {
        AfxGetApp()->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Comes last because an override may delete the object; no member is touched after it.
    PostNcDestroy();
    return TRUE;
}

// Runs the handler at once on the calling thread, without the queue and without
// PreTranslateMessage.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The latest registration wins, as for commands.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        if (message >= it->first && message <= it->last) return it->handler(message, wParam, lParam);
    }
    // The class procedure passes what it does not handle to the free DefWindowProc, which leads to
    // the defaults below.
    if (impl_ && impl_->classProc) return impl_->classProc(m_hWnd, message, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_COMMAND:
            return OnCommand(wParam, lParam);
        case WM_NOTIFY: {
            LRESULT result = 0;
            OnNotify(wParam, lParam, &result);
            return result;
        }
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        // A child leaves the wheel and the context menu to its parent, as the system does.
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU:
            // Goes through the parent's WindowProc, so the message climbs until some window
            // handles it or there is no parent left, which gives 0.
            return parent_ && parent_->m_hWnd ? parent_->SendMessage(message, wParam, lParam) : 0;
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            return 0;
        case WM_SETFONT:
            SetFont(reinterpret_cast<CFont*>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(GetFont());
        case WM_SETTEXT:
            SetWindowText(reinterpret_cast<const char*>(lParam));
            return TRUE;
        default:
            return 0;
    }
}

// The low word of wParam is the id, the high word the notification code: 0x000103E9 is id 1001
// with code 1. With lParam 0 that is an accelerator and becomes a command; with a control's handle
// in lParam it is a notification, and without a matching handler returns FALSE.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (auto it = controlNotifies_.rbegin(); it != controlNotifies_.rend(); ++it) {
        if (id >= it->first && id <= it->last && it->code == code) {
            it->handler(id, nullptr, nullptr);
            return TRUE;
        }
    }
    // A menu item (0), an accelerator (1) or a button click (BN_CLICKED is 0) is a command.
    if (code == 0 || (code == 1 && lParam == 0)) return OnCmdMsg(id, CN_COMMAND, nullptr);
    return FALSE;
}

// The id comes from the header, not from wParam. If no handler matches, the result stays 0 as
// DefWindowProc set it.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    const UINT id = static_cast<UINT>(header->idFrom);
    for (auto it = notifies_.rbegin(); it != notifies_.rend(); ++it) {
        if (id >= it->first && id <= it->last && it->code == header->code) {
            it->handler(id, header, result);
            return TRUE;
        }
    }
    return FALSE;
}

void CWnd::OnSysCommand(UINT id, LPARAM) {
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing. WM_CLOSE is sent rather than the window destroyed, which leaves its handler the
    // choice to stay open.
    if ((id & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
}

// The image is wiped each time, so OnDraw has to draw the complete picture, however small the
// invalidated area was.
void CWnd::OnPaint() {
    if (!impl_ || !impl_->hasBacking) return;
    // Until a raster DC exists the picture is just the window colour.
    impl_->backing.fill(Qt::white);
    if (CDC* dc = GetDC()) {
        OnDraw(dc);
        ReleaseDC(dc);
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (!impl_) return 0;
    // Setting an existing id restarts it with the new period.
    KillTimer(id);
    auto& slot = impl_->timers[id];
    slot = std::make_unique<QTimer>();
    slot->setInterval(static_cast<int>(elapseMs));
    // The slot keeps the handle and not this: the message is then looked up like any other queued
    // one. A callback given as proc is called directly and bypasses WindowProc.
    HWND hwnd = m_hWnd;
    QObject::connect(slot.get(), &QTimer::timeout, [hwnd, id, proc] {
        if (proc) {
            proc(hwnd, WM_TIMER, id, GetTickCount());
        } else {
            // A timer's message comes from the queue: PreTranslateMessage sees it first.
            plat::DispatchQueuedMessage(hwnd, WM_TIMER, id, 0);
        }
    });
    slot->start();
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!impl_) return FALSE;
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return FALSE;
    // A timer may be killed from its own handler: stop it now, delete it after the slot returns.
    QTimer* timer = it->second.release();
    impl_->timers.erase(it);
    timer->stop();
    timer->disconnect();
    QTimer::singleShot(0, [timer] { delete timer; });
    return TRUE;
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    if (!impl_) return;
    if (!impl_->hasBacking) {
        // Without a backing image the widget paints itself, and it is updated as a whole whatever
        // rect says.
        if (impl_->widget) impl_->widget->update();
        return;
    }
    impl_->QueuePaint(rect ? ToQRect(*rect) : QRect(), erase != FALSE);
}

// Runs a queued paint now instead of from the loop; with nothing invalidated it does nothing.
void CWnd::UpdateWindow() {
    if (impl_ && impl_->hasBacking) impl_->RunPaint();
}

void CWnd::GetClientRect(RECT* rect) const {
    *rect = RECT{};
    if (impl_ && impl_->widget) *rect = RECT{0, 0, impl_->widget->width(), impl_->widget->height()};
}

void CWnd::GetWindowRect(RECT* rect) const {
    *rect = RECT{};
    if (!impl_ || !impl_->widget) return;
    const QWidget* w = impl_->widget;
    // A top-level window is measured with its frame, a child by its own area in screen
    // coordinates. Right and bottom are exclusive: left plus width.
    const QPoint topLeft = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (!impl_ || !impl_->widget) return;
    QWidget* widget = impl_->widget;
    // A dialog's size is fixed by its template; a move that sizes it fixes the new size.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(std::max(0, width), std::max(0, height));
    // setGeometry keeps within the minimum and maximum size, which is why a fixed size is changed
    // before it.
    widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    // A visible widget has already resized its image in resizeEvent and this finds nothing to do;
    // a hidden one has had no event yet.
    if (impl_->hasBacking && impl_->SyncBackingSize()) impl_->QueuePaint(QRect(), true);
    if (repaint) InvalidateRect(nullptr);
}

void CWnd::MoveWindow(const RECT& r, BOOL repaint) {
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
}

BOOL CWnd::ShowWindow(int command) {
    if (!impl_ || !impl_->widget) return FALSE;
    const BOOL wasVisible = impl_->widget->isVisible();
    switch (command) {
        case SW_HIDE:
            impl_->widget->hide();
            break;
        case SW_SHOWMAXIMIZED:
            impl_->widget->showMaximized();
            break;
        case SW_MINIMIZE:
            impl_->widget->showMinimized();
            break;
        default:
            impl_->widget->show();
            break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return impl_ && impl_->widget && impl_->widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!impl_ || !impl_->widget) return FALSE;
    const BOOL wasDisabled = !impl_->widget->isEnabled();
    impl_->widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return impl_ && impl_->widget && impl_->widget->isEnabled();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // Only the pointer is stored, even without a window, so the font object must outlive its use
    // here.
    font_ = font;
    if (!impl_ || !impl_->widget || !font || !font->IsCreated()) return;
    const LOGFONT& lf = font->GetLogFont();
    impl_->widget->setFont(ResolveFont(lf, lf.lfHeight).font);
    if (redraw) impl_->widget->update();
}

void CWnd::SetWindowText(std::string_view text) {
    if (impl_) impl_->SetText(ToQString(text));
}

std::string CWnd::GetWindowText() const {
    if (!impl_) return {};
    return FromQString(impl_->Text());
}

// Looks at direct children only. The table has no order, so ids must be unique among the children
// of one window.
CWnd* CWnd::GetDlgItem(int id) const {
    if (!impl_ || !impl_->widget) return nullptr;
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (const auto& [hwnd, wnd] : g_windows) {
        if (wnd->parent_ == this && wnd->id_ == id) return wnd;
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int id, std::string_view text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const {
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::string();
}

void CWnd::SetDlgItemInt(int id, int value, BOOL isSigned) {
    SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value)));
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12a" and an empty text fail and give 0. "-5" is accepted
    // only when signed and comes back as 4294967291, which the caller casts to int. Only
    // translated tells a failure from a real 0.
    const bool ok = !text.empty() && end && *end == '\0' && (isSigned || v >= 0);
    if (translated) *translated = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (impl_ && impl_->widget) impl_->widget->setFocus();
    return previous;
}

CWnd* CWnd::GetFocus() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? WindowOfWidget(focus) : nullptr;
}

namespace {
CWnd* g_capture = nullptr;
}

CWnd* CWnd::SetCapture() {
    CWnd* previous = g_capture;
    g_capture = this;
    // One window at a time holds the mouse; g_capture remembers it for ReleaseCapture.
    if (impl_ && impl_->widget) impl_->widget->grabMouse();
    return previous;
}

BOOL ReleaseCapture() {
    if (g_capture && g_capture->impl() && g_capture->impl()->widget)
        g_capture->impl()->widget->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

void CWnd::ClientToScreen(POINT* point) const {
    if (!impl_ || !impl_->widget) return;
    const QPoint g = impl_->widget->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{g.x(), g.y()};
}

void CWnd::ScreenToClient(POINT* point) const {
    if (!impl_ || !impl_->widget) return;
    const QPoint c = impl_->widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{c.x(), c.y()};
}

void CWnd::ClientToScreen(RECT* rect) const {
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* rect) const {
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

// Compares the exact title in CP932 and looks at top-level widgets only, hidden ones included.
CWnd* CWnd::FindWindow(std::string_view title) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (const auto& [hwnd, wnd] : g_windows) {
        // Dialogs owned by another window are top-level windows too.
        if (wnd->impl_ && wnd->impl_->widget && wnd->impl_->widget->isWindow() &&
            FromQString(wnd->impl_->widget->windowTitle()) == title) {
            return wnd;
        }
    }
    return nullptr;
}

// The DC belongs to the window until ReleaseDC or DestroyWindow frees it; callers must not delete
// it. Null for a window without a backing image.
CDC* CWnd::GetDC() {
    if (!impl_ || !impl_->hasBacking) return nullptr;
    impl_->SyncBackingSize();
    // Each GetDC starts in the default state; several may be out at once (a paint's DC and a
    // graph's own).
    impl_->dcs.push_back(std::make_unique<CRasterDC>(&impl_->backing));
    return impl_->dcs.back().get();
}

int CWnd::ReleaseDC(CDC* dc) {
    // What was drawn outside a paint reaches the screen too.
    if (!impl_) return 0;
    auto& dcs = impl_->dcs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& d) { return d.get() == dc; });
    // A DC that this window did not hand out, or that is released already, is left alone and gives
    // 0.
    if (it == dcs.end()) return 0;
    dcs.erase(it);
    if (impl_->widget) impl_->widget->update();
    return 1;
}
