// Backend state of one window: the Qt widget, the backing image of a drawing window and its
// timers. Private to platform/qt. User-interface thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace plat::gui_detail {

struct WndImpl {
    explicit WndImpl(CWnd* owner) : owner(owner) {}
    virtual ~WndImpl();

    CWnd* owner;
    QPointer<QWidget> widget;
    // A drawing window keeps its picture here; paints only copy it to the screen.
    bool hasBacking = false;
    QImage backing;
    // DCs handed out by GetDC and not yet released; they point at `backing` itself, so
    // they survive a resize of it.
    std::vector<std::unique_ptr<CDC>> dcs;
    QRect dirty;
    bool paintQueued = false;
    bool eraseQueued = false;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    // A window of a registered class: its procedure and its user-data word.
    WNDPROC classProc = nullptr;
    LONG_PTR userData = 0;
    bool border = false;

    // Makes the backing image match the widget's size; true when it changed.
    bool SyncBackingSize();
    // Runs OnPaint into the backing image for the dirty area and shows it.
    void RunPaint();
    void QueuePaint(const QRect& area, bool erase);

    // The widget child windows are placed in (a frame's client area).
    virtual QWidget* ChildHost() const { return widget.data(); }
    // The window's text: a title for windows, the contents or label for controls.
    virtual void SetText(const QString& text);
    virtual QString Text() const;
};

// The live windows by handle (see wnd.cpp); every access holds the lock.
extern std::mutex g_tableLock;
extern std::unordered_map<HWND, CWnd*> g_windows;

// Gives the window its handle and widget and enters it into the handle table.
void RegisterWindow(CWnd* wnd, WndImpl* impl);
// Removes the handle: later posts to it fail and queued ones are dropped.
void UnregisterWindow(CWnd* wnd);
// The widget a new window of `parent` is placed in (null for a top-level window).
QWidget* ParentWidget(CWnd* parent);
// Asks the user-interface thread's loop to run the window's paint (WndImpl::RunPaint).
void PostPaintRequest(HWND hwnd);
// True while a window's paint runs (work started from inside one included).
bool PaintRunning();

QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);
QRect ToQRect(const RECT& r);
RECT FromQRect(const QRect& r);

// The window object of a widget, or null.
CWnd* WindowOfWidget(const QWidget* widget);

// Owner drawing of a combo box or list box made with an owner-draw style.
void InstallOwnerDraw(QWidget* widget, HWND self);

// Win32 encodings of Qt input.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
UINT VirtualKeyOf(int qtKey);

}  // namespace plat::gui_detail
