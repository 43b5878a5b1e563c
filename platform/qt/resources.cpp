/*
 * Keeps the program's resources in memory, to be found by their numeric id. Each resource type has
 * a table of its own, so a string and a menu may share an id. The register functions fill the
 * tables and the find functions only read them, so a resource must be registered before it is
 * looked up.
 */
#include "platform/gui/resources.h"

#include <map>

namespace plat {
namespace {

template <class T>
std::map<UINT, const T*>& Table() {
    static std::map<UINT, const T*> table;
    return table;
}

template <class T>
void Register(const T* items, std::size_t count) {
    // Only the address of each item is stored, so the caller's array must outlive every lookup. An
    // id registered again replaces the earlier entry.
    for (std::size_t i = 0; i < count; ++i) Table<T>()[items[i].id] = &items[i];
}

template <class T>
const T* Find(UINT id) {
    auto it = Table<T>().find(id);
    return it == Table<T>().end() ? nullptr : it->second;
}

}  // namespace

void RegisterStrings(const StringResource* strings, std::size_t count) {
    Register(strings, count);
}

BOOL LoadString(UINT id, std::string* text) {
    const StringResource* s = Find<StringResource>(id);
    // A missing id empties the caller's text instead of leaving the old one; a null text just asks
    // whether the id exists.
    if (text) *text = s ? s->text : std::string();
    return s ? TRUE : FALSE;
}

std::string LoadString(UINT id) {
    std::string text;
    LoadString(id, &text);
    return text;
}

void RegisterMenuTemplates(const MenuTemplate* menus, std::size_t count) {
    Register(menus, count);
}
const MenuTemplate* FindMenuTemplate(UINT id) {
    return Find<MenuTemplate>(id);
}

void RegisterAcceleratorTemplates(const AcceleratorTemplate* tables, std::size_t count) {
    Register(tables, count);
}
const AcceleratorTemplate* FindAcceleratorTemplate(UINT id) {
    return Find<AcceleratorTemplate>(id);
}

void RegisterCursorTemplates(const CursorTemplate* cursors, std::size_t count) {
    Register(cursors, count);
}
const CursorTemplate* FindCursorTemplate(UINT id) {
    return Find<CursorTemplate>(id);
}

void RegisterToolBarTemplates(const ToolBarTemplate* bars, std::size_t count) {
    Register(bars, count);
}
const ToolBarTemplate* FindToolBarTemplate(UINT id) {
    return Find<ToolBarTemplate>(id);
}

void RegisterBitmapTemplates(const BitmapTemplate* bitmaps, std::size_t count) {
    Register(bitmaps, count);
}
const BitmapTemplate* FindBitmapTemplate(UINT id) {
    return Find<BitmapTemplate>(id);
}

// Each character of a row stands for a colour listed in bitmap.colors. Positions outside the
// picture, rows shorter than the width and unlisted characters give 0, which as a COLORREF is also
// black.
COLORREF BitmapPixel(const BitmapTemplate& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height ||
        static_cast<std::size_t>(y) >= bitmap.rows.size())
        return 0;
    const std::string& row = bitmap.rows[static_cast<std::size_t>(y)];
    if (static_cast<std::size_t>(x) >= row.size()) return 0;
    for (const auto& [c, color] : bitmap.colors) {
        if (c == row[static_cast<std::size_t>(x)]) return color;
    }
    return 0;
}

}  // namespace plat
