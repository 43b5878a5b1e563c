// Windows: the object a handler class derives from, with Win32 message numbers (messages.h).
// A CWnd owns its on-screen window (created by Create, destroyed by DestroyWindow or the
// destructor) and, for drawing windows, a persistent backing image: GetDC gives a device
// context on that image at any time, a repaint only copies the image to the screen, and
// InvalidateRect runs the window's own drawing (OnPaint, by default OnDraw) into it.
// Everything here runs on the user-interface thread, except the free PostMessage, which any
// thread may call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/cmd_target.h"
#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CDC;
class CFont;

namespace plat::gui_detail {
struct WndImpl;
}

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);
// The procedure of a registered window class: it gets every message of its windows that no
// handler of the window's object took, and leaves the rest to DefWindowProc(hwnd, ...).
using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using LONG_PTR = std::intptr_t;

// Class styles (kept; repainting on size changes is what every window here does).
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    std::string lpszClassName;  // CP932
};

// The user-data word of a window.
constexpr int GWLP_USERDATA = -21;

struct PAINTSTRUCT {
    CDC* hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
};

// Window styles the layer honours.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The handle other threads and processes name the window by; null before Create.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object of a live window, null for an unknown or destroyed handle.
    static CWnd* FromHandle(HWND hwnd);

    // A drawing window with a backing image; `rect` is in the parent's client coordinates
    // (screen coordinates for a top-level window). Sends WM_CREATE; -1 from it fails.
    virtual BOOL Create(std::string_view title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    // A drawing window of a registered class; FALSE when the class is unknown.
    BOOL CreateEx(std::string_view className, std::string_view title, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id = 0);
    // A frame records its state in an override before calling this.
    virtual BOOL DestroyWindow();

    // Direct call of WindowProc.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued; handled by the user-interface thread's message loop. FALSE without a window.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Handlers registered with AddMessage run first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Sees every input and posted message meant for this window or one of its children before
    // it is handled; TRUE swallows it. The layer asks the target window first, then its
    // parents up to the top-level window.
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // The default handling: dispatches to the On... handlers below.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnTimer(UINT_PTR id) {}
    // WM_COMMAND: LOWORD(wParam) the id, HIWORD the notification, lParam the control's HWND.
    // By default a registered control notification runs, else a menu, accelerator or button
    // command goes through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: lParam points to an NMHDR. By default the registered notification runs.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_SYSCOMMAND; SC_CLOSE (the close box) becomes WM_CLOSE.
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnSize(UINT type, int cx, int cy) {}
    // Draws the whole client area into the backing image: erases it with the window colour
    // and calls OnDraw.
    virtual void OnPaint();
    virtual void OnDraw(CDC* dc) {}
    // Called after the window is gone; a window that deletes itself does it here.
    virtual void PostNcDestroy() {}

    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
    // Marks the area for drawing; the next turn of the message loop (or UpdateWindow) runs
    // OnPaint into the backing image and copies it to the screen.
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    // A screen DC on the backing image, valid until ReleaseDC or the next GetDC of another
    // size; null for a window without one.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    void GetClientRect(RECT* rect) const;
    // In screen coordinates.
    void GetWindowRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // The font the window's text is shown in (WM_SETFONT / WM_GETFONT); the font object must
    // outlive its use by the window.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return font_; }
    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;
    CWnd* GetParent() const { return parent_; }
    // Moves a child window into another window's client area at the same coordinates, shown or
    // hidden as it was; returns the former parent (null, and nothing changes, without a window
    // or a parent window).
    CWnd* SetParent(CWnd* parent);
    int GetDlgCtrlID() const { return id_; }
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;

    // The top-level window of this program with the given title (CP932), an owned dialog
    // included, or null.
    static CWnd* FindWindow(std::string_view title);

    plat::gui_detail::WndImpl* impl() const { return impl_.get(); }

protected:
    // Message-map entries. A user message or any other message number:
    template <class T>
    void AddMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
        T* self = static_cast<T*>(this);
        messages_.push_back(
            {message, message, [self, handler](UINT, WPARAM w, LPARAM l) { return (self->*handler)(w, l); }});
    }
    void AddMessageFunction(UINT first, UINT last, std::function<LRESULT(UINT, WPARAM, LPARAM)> handler) {
        messages_.push_back({first, last, std::move(handler)});
    }
    // A WM_COMMAND notification of control `id` (BN_CLICKED, CBN_SELCHANGE, EN_CHANGE, ...).
    template <class T>
    void AddControlNotify(UINT id, UINT code, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        controlNotifies_.push_back({id, id, static_cast<int>(code),
                                    [self, handler](UINT, NMHDR*, LRESULT*) { (self->*handler)(); }});
    }
    template <class T>
    void AddControlNotifyRange(UINT first, UINT last, UINT code, void (T::*handler)(UINT)) {
        T* self = static_cast<T*>(this);
        controlNotifies_.push_back({first, last, static_cast<int>(code),
                                    [self, handler](UINT id, NMHDR*, LRESULT*) { (self->*handler)(id); }});
    }
    // A WM_NOTIFY notification (NM_CLICK, LVN_ITEMCHANGED, UDN_DELTAPOS, ...).
    template <class T>
    void AddNotify(UINT id, int code, void (T::*handler)(NMHDR*, LRESULT*)) {
        T* self = static_cast<T*>(this);
        notifies_.push_back(
            {id, id, code, [self, handler](UINT, NMHDR* h, LRESULT* r) { (self->*handler)(h, r); }});
    }
    template <class T>
    void AddNotifyRange(UINT first, UINT last, int code, void (T::*handler)(UINT, NMHDR*, LRESULT*)) {
        T* self = static_cast<T*>(this);
        notifies_.push_back({first, last, code,
                             [self, handler](UINT id, NMHDR* h, LRESULT* r) { (self->*handler)(id, h, r); }});
    }

    // For controls and dialogs: takes over a window made by the backend.
    void Attach(std::unique_ptr<plat::gui_detail::WndImpl> impl, CWnd* parent, UINT id);
    // Hands the live window to another object under the same handle (DDX_Control).
    std::unique_ptr<plat::gui_detail::WndImpl> TakeOver();
    void AdoptWindow(std::unique_ptr<plat::gui_detail::WndImpl> impl, HWND hwnd, CWnd* parent, UINT id);

private:
    friend struct plat::gui_detail::WndImpl;
    struct MessageEntry {
        UINT first, last;
        std::function<LRESULT(UINT, WPARAM, LPARAM)> handler;
    };
    struct NotifyEntry {
        UINT first, last;
        int code;
        std::function<void(UINT, NMHDR*, LRESULT*)> handler;
    };
    std::vector<MessageEntry> messages_;
    std::vector<NotifyEntry> controlNotifies_;
    std::vector<NotifyEntry> notifies_;
    std::unique_ptr<plat::gui_detail::WndImpl> impl_;
    CFont* font_ = nullptr;
    CWnd* parent_ = nullptr;
    int id_ = 0;
};

// Window classes, as the program registers its own controls.
BOOL RegisterClass(const WNDCLASS& windowClass);
BOOL GetClassInfo(std::string_view className, WNDCLASS* windowClass);
// The default handling of a message of a window (what its object's DefWindowProc does).
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// A DC on the window's picture for its WM_PAINT; EndPaint gives it back.
CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HWND SetFocus(HWND hwnd);
HWND GetParent(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

BOOL ReleaseCapture();
// Queues a message for a window; callable from any thread. FALSE when the window is gone.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);
// Moves the mouse pointer where the platform allows it (nothing under Wayland).
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);
// The system's alert sound; silent where there is no sound device or no GUI application.
void MessageBeep(UINT type);
namespace plat {
// For tests: while one lives, MessageBeep counts its calls here instead of sounding.
class ScopedBeepCounter {
public:
    ScopedBeepCounter();
    ~ScopedBeepCounter();
    ScopedBeepCounter(const ScopedBeepCounter&) = delete;
    ScopedBeepCounter& operator=(const ScopedBeepCounter&) = delete;
    int count() const { return count_; }
    static ScopedBeepCounter* Current();
    void Add() { ++count_; }

private:
    int count_ = 0;
    ScopedBeepCounter* previous_;
};
}  // namespace plat
// The system colours the program asks for.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
COLORREF GetSysColor(int index);
// Below 0 while the key (VK_SHIFT, VK_CONTROL, VK_MENU) or mouse button is down.
short GetKeyState(int virtualKey);
DWORD GetTickCount();

namespace plat {
// The desktop area that windows may cover (without panels and docks), screen coordinates.
RECT GetDesktopWorkArea();
// For tests: makes GetKeyState report `virtualKey` down while it lives.
class ScopedKeyState {
public:
    explicit ScopedKeyState(int virtualKey);
    ~ScopedKeyState();
    ScopedKeyState(const ScopedKeyState&) = delete;
    ScopedKeyState& operator=(const ScopedKeyState&) = delete;

private:
    int key_;
};
// A size change of a top-level window as the user's drag of its bottom-right corner: the
// window first gets WM_SIZING with the proposed rectangle and may change it. The window
// system's own drags of a frame's edges go the same way.
void ResizeAsUser(CWnd& wnd, int width, int height);
// Delivers an input or posted message as the message loop does: PreTranslateMessage of the
// window and its parents first, then the window's handler. Returns FALSE when a
// PreTranslateMessage swallowed it.
BOOL DispatchQueuedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Handles what is waiting in the message queue, then returns.
void PumpMessages();
// Runs the message loop for `ms` milliseconds, or until `done` returns true.
void PumpMessagesFor(std::uint32_t ms, bool (*done)(void*) = nullptr, void* context = nullptr);
// Before long work on the user-interface thread, which keeps the message loop away until it
// ends: the window system gets the whole of `window`'s top-level window again as its windows'
// pictures hold it (the frame, the area a closed dialog left, a window just shown). Queued
// paints, posted messages, timer messages and input wait their turn as they were.
// Nothing happens for a null window, inside a paint or inside a PeekMessage.
void RepaintNow(CWnd* window);
// For tests: while one lives, `seen` runs at the end of every RepaintNow that ran, before the
// work that follows it.
class ScopedRepaintWatch {
public:
    explicit ScopedRepaintWatch(std::function<void()> seen);
    ~ScopedRepaintWatch();
    ScopedRepaintWatch(const ScopedRepaintWatch&) = delete;
    ScopedRepaintWatch& operator=(const ScopedRepaintWatch&) = delete;
    void Seen() const { seen_(); }

private:
    std::function<void()> seen_;
    ScopedRepaintWatch* previous_;
};
}  // namespace plat
