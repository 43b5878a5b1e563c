// Menus: menu bars and popup menus addressed by command id or by position, with enable,
// gray and check states and items inserted, appended and removed at run time. A menu is a
// tree of items owned by its top menu; a popup appended to a menu belongs to that menu from
// then on. The frame shows its menu as the menu bar (each popup is rebuilt from the tree when
// it opens, after the frame's command updates ran). Tests answer popups with
// plat::ScopedMenuResponder. User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/resources.h"
#include "platform/win_types.h"

struct HMENU__;
using HMENU = HMENU__*;

class CWnd;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT kMenuError = 0xFFFFFFFFu;

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The object of a live menu (owned by the menu tree; do not delete); null when unknown.
    static CMenu* FromHandle(HMENU menu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Builds the menu from the registered template `resourceId`.
    BOOL LoadMenu(UINT resourceId);
    // Frees the menu and its popups.
    BOOL DestroyMenu();
    // Lets go of the menu without freeing it (a frame or a parent menu has taken it).
    HMENU Detach();
    BOOL Attach(HMENU menu);

    int GetMenuItemCount() const;
    // The command id at a position; kMenuError for a popup, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    // Text of the item (by command or by position); its length, 0 when there is no such item.
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR of the item; kMenuError when missing.
    UINT GetMenuState(UINT item, UINT flags) const;

    // `idOrPopup` is a command id, or the HMENU of a popup (MF_POPUP) cast to UINT_PTR.
    BOOL AppendMenu(UINT flags, std::uintptr_t idOrPopup = 0, std::string_view text = {});
    // Before the item named by `position` (by command or by position); position -1 or beyond
    // the end appends.
    BOOL InsertMenu(UINT position, UINT flags, std::uintptr_t idOrPopup = 0, std::string_view text = {});
    BOOL ModifyMenu(UINT position, UINT flags, std::uintptr_t idOrPopup = 0, std::string_view text = {});
    // Removes the item; a popup is kept alive (RemoveMenu) or freed (DeleteMenu).
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    // Both return the previous state (MF_ENABLED / MF_GRAYED / MF_DISABLED, or MF_CHECKED /
    // MF_UNCHECKED), kMenuError when the item is missing. By command id the search goes into
    // the popups too.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);

    // Shows the menu at the screen point; the chosen command goes to `owner` as WM_COMMAND
    // (posted), or with TPM_RETURNCMD is returned instead (0 for none). The owner's command
    // updates run first, as for the menu bar.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* = nullptr);

private:
    bool owns_ = false;
};

// Accelerator tables made from the registered templates.
struct HACCEL__;
using HACCEL = HACCEL__*;

namespace plat {
HACCEL LoadAccelerators(UINT resourceId);
// The command of a key (VK code, FSHIFT/FCONTROL/FALT modifiers); 0 when none.
UINT FindAccelerator(HACCEL table, UINT virtualKey, BYTE modifiers);

// For tests: answers every popup menu while it lives. The answer gets the menu as shown
// (after the command updates) and returns the command id to choose, or 0 for none.
class ScopedMenuResponder {
public:
    using Answer = std::function<UINT(CMenu& menu)>;
    explicit ScopedMenuResponder(Answer answer);
    ~ScopedMenuResponder();
    ScopedMenuResponder(const ScopedMenuResponder&) = delete;
    ScopedMenuResponder& operator=(const ScopedMenuResponder&) = delete;

    static ScopedMenuResponder* Current();
    UINT Choose(CMenu& menu);
    // The item texts of every popup shown, separators as empty texts.
    const std::vector<std::vector<std::string>>& shown() const { return shown_; }
    std::vector<POINT> points;

private:
    Answer answer_;
    std::vector<std::vector<std::string>> shown_;
    ScopedMenuResponder* previous_;
};
}  // namespace plat
