/*
 * Implements the swatch as a window procedure whose only state is the colour in the window's user
 * data. A program's COLORCTRL_SETCOLOR and a colour confirmed in the chooser both end in
 * SetColorOf, which stores, repaints and notifies. The class must be registered before a window of
 * it can be created.
 */
#include "controls/color_ctrl.h"

#include "platform/dc.h"
#include "platform/gui/common_dialogs.h"

namespace {

COLORREF ColorOf(HWND hwnd) {
    return static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

void SetColorOf(HWND hwnd, COLORREF color) {
    if (ColorOf(hwnd) == color) return;
    // The colour is stored before the parent is told, because SendMessage runs the parent's
    // handler at once and a COLORCTRL_GETCOLOR from there must return the new value.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    InvalidateRect(hwnd, nullptr, TRUE);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), COLORCTRL_CHANGED),
                    reinterpret_cast<LPARAM>(hwnd));
}

void OpenChooser(HWND hwnd) {
    // The chooser's own colours start black at every opening and are not kept.
    COLORREF* custom = CColorDialog::GetSavedCustomColors();
    for (int i = 0; i < 16; ++i) custom[i] = 0;
    CColorDialog chooser(ColorOf(hwnd), CC_RGBINIT, CWnd::FromHandle(hwnd));
    // Goes through the window's own message so that a choice repaints and notifies like any other
    // change; cancelling leaves the colour alone.
    if (chooser.DoModal() == IDOK)
        SendMessage(hwnd, COLORCTRL_SETCOLOR, 0, static_cast<LPARAM>(chooser.GetColor()));
}

}  // namespace

LRESULT ColorCtrlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // A new swatch starts black, set directly so that the parent gets no notification
            // during creation.
            SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
            return 0;
        case COLORCTRL_GETCOLOR:
            return static_cast<LRESULT>(ColorOf(hwnd));
        case COLORCTRL_SETCOLOR:
            SetColorOf(hwnd, static_cast<COLORREF>(lParam));
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (CDC* dc = BeginPaint(hwnd, &paint)) {
                dc->SetBkColor(ColorOf(hwnd));
                dc->FillSolidRect(paint.rcPaint, ColorOf(hwnd));
                EndPaint(hwnd, &paint);
            }
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP:
            OpenChooser(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool RegisterColorCtrlClass() {
    // Registering a class name twice fails, so an existing class counts as success and repeated
    // calls are harmless.
    if (GetClassInfo(kColorCtrlClassName, nullptr)) return true;
    WNDCLASS swatch;
    swatch.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    swatch.lpfnWndProc = ColorCtrlWndProc;
    swatch.cbWndExtra = 4;
    swatch.lpszClassName = kColorCtrlClassName;
    return RegisterClass(swatch) != FALSE;
}
