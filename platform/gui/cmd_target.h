// Command targets: the objects a menu, toolbar or accelerator command is routed through
// (view, document, frame, application), each with its own table of command and
// command-update handlers. Handlers are registered by the class that defines them, usually
// in its constructor; a later registration of the same id (a derived class's) wins.
// User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

class CMenu;
class CWnd;

// Codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// Asks only whether a command handler exists; nothing runs.
constexpr int CN_COMMAND_PROBE = -2;

// The state a command-update handler gives a menu item, toolbar button or status pane.
// The base class records what was asked; the menus and bars apply it through their own kinds.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The menu the item belongs to (menu updates), or the bar (toolbar and status updates).
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(std::string_view text);

    // Runs the update through `target`. Without an update handler the item is enabled when a
    // command handler exists and, with `disableIfNoHandler`, disabled otherwise.
    BOOL DoUpdate(class CCmdTarget* target, BOOL disableIfNoHandler);

    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckChanged = false;
    std::string m_text;
    bool m_bTextChanged = false;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Looks the command up in this target's table: CN_COMMAND runs the handler,
    // CN_UPDATE_COMMAND_UI the update handler with `ui`, CN_COMMAND_PROBE only answers.
    // TRUE when a handler was found. Routing classes override it to ask further targets.
    virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui);

protected:
    template <class T>
    void AddCommand(UINT id, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        commands_.push_back({id, id, [self, handler](UINT) { (self->*handler)(); }, nullptr});
    }
    // A handler for a run of ids; it receives the id.
    template <class T>
    void AddCommandRange(UINT first, UINT last, void (T::*handler)(UINT)) {
        T* self = static_cast<T*>(this);
        commands_.push_back({first, last, [self, handler](UINT id) { (self->*handler)(id); }, nullptr});
    }
    template <class T>
    void AddUpdate(UINT id, void (T::*handler)(CCmdUI*)) {
        AddUpdateRange(id, id, handler);
    }
    template <class T>
    void AddUpdateRange(UINT first, UINT last, void (T::*handler)(CCmdUI*)) {
        T* self = static_cast<T*>(this);
        commands_.push_back({first, last, nullptr, [self, handler](CCmdUI* ui) { (self->*handler)(ui); }});
    }
    void AddCommandFunction(UINT first, UINT last, std::function<void(UINT)> command) {
        commands_.push_back({first, last, std::move(command), nullptr});
    }
    void AddUpdateFunction(UINT first, UINT last, std::function<void(CCmdUI*)> update) {
        commands_.push_back({first, last, nullptr, std::move(update)});
    }

private:
    struct Entry {
        UINT first;
        UINT last;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<Entry> commands_;
};
