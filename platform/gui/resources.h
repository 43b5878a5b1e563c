// The program's resources as C++ tables (res/): string table, menus, accelerator tables and
// toolbars. Tables are registered once at start and must outlive every use; the loaders
// look them up by id. Texts are CP932. User-interface thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win_types.h"

// One string of the string table. A command's string is "status text\ntooltip".
struct StringResource {
    UINT id = 0;
    std::string text;
};

// Menu item flags (also used by CMenu at run time).
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// A menu item of a template: a command (id, text), a separator (MF_SEPARATOR) or a popup
// (MF_POPUP with its items). Texts may carry "&" mnemonics and "\t" accelerator texts.
struct MenuItemTemplate {
    UINT id = 0;
    std::string text;
    UINT flags = MF_STRING;
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItemTemplate> items;
};

// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = FVIRTKEY;
    WORD key = 0;  // a virtual-key code (VK_*, or 'A'..'Z', '0'..'9')
    WORD cmd = 0;
};

struct AcceleratorTemplate {
    UINT id = 0;
    std::vector<ACCEL> entries;
};

// A toolbar: button command ids in order, 0 for a separator. The tooltip of a button is the
// second part of its command string; `labels` (same order, may be shorter) give the short
// texts drawn on the buttons in place of artwork.
struct ToolBarTemplate {
    UINT id = 0;
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<UINT> buttons;
    std::vector<std::string> labels;
    // A bitmap with one image of buttonWidth x buttonHeight per button (separators have
    // none), in button order; 0 draws the labels instead.
    UINT bitmapId = 0;
};

// A small picture: one text row per pixel row, one character per pixel, each character
// named in `colors`; a character not named there is black.
struct BitmapTemplate {
    UINT id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
    std::vector<std::pair<char, COLORREF>> colors;
};

// A mouse cursor: one text row per pixel row, 'X' black, '.' white, any other character clear;
// the hot spot is the pixel that points.
struct CursorTemplate {
    UINT id = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::string> rows;
};

namespace plat {

void RegisterStrings(const StringResource* strings, std::size_t count);
// The string `id`; FALSE (and an empty text) when there is none.
BOOL LoadString(UINT id, std::string* text);
std::string LoadString(UINT id);

void RegisterMenuTemplates(const MenuTemplate* menus, std::size_t count);
const MenuTemplate* FindMenuTemplate(UINT id);

void RegisterAcceleratorTemplates(const AcceleratorTemplate* tables, std::size_t count);
const AcceleratorTemplate* FindAcceleratorTemplate(UINT id);

void RegisterToolBarTemplates(const ToolBarTemplate* bars, std::size_t count);
const ToolBarTemplate* FindToolBarTemplate(UINT id);

void RegisterBitmapTemplates(const BitmapTemplate* bitmaps, std::size_t count);
const BitmapTemplate* FindBitmapTemplate(UINT id);
void RegisterCursorTemplates(const CursorTemplate* cursors, std::size_t count);
const CursorTemplate* FindCursorTemplate(UINT id);
// The colour of pixel (x, y) of the bitmap (black outside it).
COLORREF BitmapPixel(const BitmapTemplate& bitmap, int x, int y);

}  // namespace plat
