// For tests: the program as its user meets it, typing keys and looking at the screen.
#pragma once

#include <functional>
#include <vector>

#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CDialog;
class CImageDC;
class CWnd;
struct DlgTemplate;

namespace plat {
// A key (VK_RETURN, VK_ESCAPE, VK_TAB) typed while `control` has the focus, pressed and
// released: its dialog's PreTranslateMessage first, then the control's and the window system's
// own handling (Enter in an edit presses the dialog's default button).
void TypeKey(CWnd& control, UINT virtualKey);
// A left click at `point` of the window's client area, pressed and released on whatever the
// screen shows there (a control lying over another takes it); false when nothing is there.
bool ClickAt(CWnd& window, POINT point);
// What the screen shows of the window now: its last drawing that reached the screen, which a
// change not yet drawn has not altered (CopyWindowPicture draws a control afresh).
bool CopyShownPicture(CWnd& wnd, CImageDC& into);

// Every dialog template registered, by id.
std::vector<const DlgTemplate*> RegisteredDialogTemplates();

// The dialogs as their user meets them. While one lives, a modal dialog that no responder
// answers is shown on the screen in its own message loop and, once that loop runs, handed to
// `act`, which works it as a user would (TypeKey, ClickAt). Dialogs opened on the way come to it
// as well. A dialog still open after `act` is cancelled, so a test never waits. Every dialog
// shown is recorded.
class ScopedShownDialogs {
public:
    using Act = std::function<void(CDialog& dialog)>;
    struct Shown {
        UINT templateId = 0;
        bool endedByAct = false;  // false: still open after `act`, then cancelled
        INT_PTR result = 0;
    };

    explicit ScopedShownDialogs(Act act);
    ~ScopedShownDialogs();
    ScopedShownDialogs(const ScopedShownDialogs&) = delete;
    ScopedShownDialogs& operator=(const ScopedShownDialogs&) = delete;

    const std::vector<Shown>& shown() const { return shown_; }

    // Used by CDialog::DoModal.
    static ScopedShownDialogs* Current();
    // Works the shown dialog; true when `act` ended it.
    bool Work(CDialog& dialog) const;
    void Record(Shown shown) { shown_.push_back(shown); }

private:
    Act act_;
    std::vector<Shown> shown_;
    ScopedShownDialogs* previous_;
};
}  // namespace plat
