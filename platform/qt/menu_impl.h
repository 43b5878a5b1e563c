// The tree behind CMenu and its Qt form. Private to platform/qt. User-interface thread only.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/menu.h"

namespace plat::gui_detail {

struct MenuNode;

struct MenuItem {
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    UINT id = 0;
    std::string text;
    MenuNode* popup = nullptr;
};

struct MenuNode {
    std::vector<MenuItem> items;
    MenuNode* parent = nullptr;
    // The window whose menu bar shows this (top) menu.
    HWND barOwner = nullptr;
    std::unique_ptr<CMenu> wrapper;
};

MenuNode* NodeOf(HMENU menu);
HMENU HandleOf(MenuNode* node);
MenuNode* RootOf(MenuNode* node);

// Fills `bar` with the top menu; each popup is rebuilt when it opens, after WM_INITMENUPOPUP
// went to `owner`; a chosen command is posted to `owner` as WM_COMMAND.
void FillMenuBar(QMenuBar* bar, HMENU menu, HWND owner);
// Runs a popup: WM_INITMENUPOPUP to `owner`, then the user's (or the test responder's) choice.
UINT RunPopup(HMENU menu, QPoint at, HWND owner);
// Called when a menu shown as a menu bar changed, so that its bar is rebuilt.
void SetMenuBarChangedHandler(std::function<void(HWND owner)> handler);

}  // namespace plat::gui_detail
