/*
 * Answers the platform's window queries and requests with Qt widgets. A handle is resolved to its
 * CWnd, and the work goes through that object or its widget; an unknown handle gives false or an
 * empty title. Listing instead walks the shared window table under its lock.
 */
#include "platform/gui/qt_window_services.h"

#include <mutex>

#include "platform/qt/wnd_impl.h"
#include "platform/window_services.h"

using namespace plat::gui_detail;

namespace plat {
namespace {

class QtWindowServices : public WindowServices {
public:
    std::vector<HWND> EnumTopLevelWindows() override {
        std::vector<HWND> out;
        std::lock_guard<std::mutex> lock(g_tableLock);
        for (const auto& [hwnd, wnd] : g_windows) {
            // Lists only parentless windows whose widget exists and is a Qt window, hidden ones
            // included.
            if (!wnd->GetParent() && wnd->impl() && wnd->impl()->widget && wnd->impl()->widget->isWindow())
                out.push_back(hwnd);
        }
        return out;
    }
    std::string GetWindowTitle(HWND window) override {
        CWnd* wnd = CWnd::FromHandle(window);
        return wnd ? wnd->GetWindowText() : std::string();
    }
    bool SetForegroundWindow(HWND window) override {
        CWnd* wnd = CWnd::FromHandle(window);
        if (!wnd || !wnd->impl() || !wnd->impl()->widget) return false;
        wnd->impl()->widget->raise();
        wnd->impl()->widget->activateWindow();
        return true;
    }
    bool GetNormalRect(HWND window, RECT* rect) override {
        CWnd* wnd = CWnd::FromHandle(window);
        if (!wnd || !wnd->impl() || !wnd->impl()->widget) return false;
        const QWidget* w = wnd->impl()->widget;
        // For a maximised or minimised window geometry() is not the restored place, so
        // normalGeometry() is read; both leave out the frame.
        const QRect r = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
        *rect = gui_detail::FromQRect(r);
        return true;
    }
    bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) override {
        CWnd* wnd = CWnd::FromHandle(window);
        if (!wnd) return false;
        wnd->MoveWindow(x, y, width, height, repaint);
        return true;
    }
    bool GetWorkArea(RECT* rect) override {
        *rect = GetDesktopWorkArea();
        return true;
    }
};

}  // namespace

void InstallQtWindowServices() {
    // One object for the process, reused if this runs again.
    static QtWindowServices services;
    SetWindowServices(&services);
}

}  // namespace plat
