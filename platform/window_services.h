// Top-level windows as the program's helpers see them: enumerate, read titles, bring to the
// front, move. The GUI layer installs the implementation (its own windows and those of the
// other copy of the program); tests install a fake. Without one there are no windows.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Top-level windows in their z-order, topmost first.
    virtual std::vector<HWND> EnumTopLevelWindows() = 0;
    // The window's title (CP932).
    virtual std::string GetWindowTitle(HWND window) = 0;
    virtual bool SetForegroundWindow(HWND window) = 0;
    // The window's rectangle in its normal (restored) state, in screen coordinates.
    virtual bool GetNormalRect(HWND window, RECT* rect) = 0;
    virtual bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) = 0;
    // The desktop's work area (the screen without task bars) in screen coordinates.
    virtual bool GetWorkArea(RECT* /*rect*/) { return false; }
};

// Installs the implementation (null removes it); returns the previous one.
WindowServices* SetWindowServices(WindowServices* services);
WindowServices* GetWindowServices();

}  // namespace plat
