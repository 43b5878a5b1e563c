// The colour swatch: a window class of its own, "ColorCtrl", that shows one colour, opens the
// colour chooser when clicked and tells its parent (WM_COMMAND, notification 1) whenever the
// colour changes, also when the program sets it. Dialog templates place it as a custom item;
// dialogs bind it to a CColorCtrl member, which passes every message on to the class's
// procedure. The colour lives in the window's user-data word. User-interface thread only.
#pragma once

#include "platform/gui/controls.h"

constexpr const char* kColorCtrlClassName = "ColorCtrl";
// No parameters: the current COLORREF.
constexpr UINT COLORCTRL_GETCOLOR = 0x400;
// lParam the new COLORREF; 0. An unchanged colour neither repaints nor notifies.
constexpr UINT COLORCTRL_SETCOLOR = 0x401;
// The notification code the parent gets in WM_COMMAND's high word.
constexpr UINT COLORCTRL_CHANGED = 1;

// Registers "ColorCtrl"; true also when it is registered already.
bool RegisterColorCtrlClass();
LRESULT ColorCtrlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CColorCtrl : public CControl {
public:
    COLORREF GetColor() { return static_cast<COLORREF>(SendMessage(COLORCTRL_GETCOLOR)); }
    void SetColor(COLORREF color) { SendMessage(COLORCTRL_SETCOLOR, 0, static_cast<LPARAM>(color)); }
};
