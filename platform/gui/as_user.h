// For tests: the program as its user meets it, typing keys and looking at the screen.
#pragma once

#include "platform/win_types.h"

class CImageDC;
class CWnd;

namespace plat {
// A key (VK_RETURN, VK_ESCAPE, VK_TAB) typed while `control` has the focus, pressed and
// released: its dialog's PreTranslateMessage first, then the control's and the window system's
// own handling (Enter in an edit presses the dialog's default button).
void TypeKey(CWnd& control, UINT virtualKey);
// What the screen shows of the window now: its last drawing that reached the screen, which a
// change not yet drawn has not altered (CopyWindowPicture draws a control afresh).
bool CopyShownPicture(CWnd& wnd, CImageDC& into);
}  // namespace plat
