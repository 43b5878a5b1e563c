/*
 * Builds dialog templates in memory from small item makers that fix the height, style and offsets
 * of a control kind, so that a caller gives little more than position, width and id. The cursor
 * heads and the cursor rows are two matching halves: the heads caption the columns in which a row
 * places its controls. Page takes the collected items and makes them a child window template of
 * one common size.
 */
#include "graph/core/settings_page_templates.h"

#include <utility>

namespace settingstemplates {

namespace {

constexpr int kPageCx = 320;
constexpr int kPageCy = 212;

}  // namespace

DlgItemTemplate Text(const char* text, int x, int y, int cx, int id) {
    // Two units down and 8 high centres the text beside a 12-unit edit at the same y.
    return {DlgItemKind::Static, id, text, x, y + 2, cx, 8};
}

DlgItemTemplate Check(int id, const char* text, int x, int y, int cx) {
    return {DlgItemKind::CheckBox, id, text, x, y, cx, 10, WS_TABSTOP};
}

DlgItemTemplate List(int id, int x, int y, int cx, DWORD style) {
    // The 120 units include the dropped-down list; the closed box is lower.
    return {DlgItemKind::ComboBox, id, "", x, y, cx, 120, style};
}

DlgItemTemplate LineList(int id, int x, int y, int cx) {
    return List(id, x, y, cx, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | CBS_OWNERDRAWFIXED);
}

DlgItemTemplate Edit(int id, int x, int y, int cx) {
    return {DlgItemKind::Edit, id, "", x, y, cx, 12, ES_AUTOHSCROLL | WS_TABSTOP};
}

DlgItemTemplate Group(const char* text, int x, int y, int cx, int cy, int id) {
    return {DlgItemKind::GroupBox, id, text, x, y, cx, cy};
}

DlgItemTemplate ColorSwatch(int id, int x, int y) {
    return {DlgItemKind::Custom, id, "", x, y, 20, 12, WS_TABSTOP, "ColorCtrl"};
}

void AddCursorHeads(Items& items, int y) {
    // These x positions follow the columns of AddCursorRow, so a column moved there has to move
    // here too.
    items.push_back(Text("ﾗﾍﾞﾙ", 42, y, 40));
    items.push_back(Text("表示", 102, y, 18));
    items.push_back(Text("ｸﾛｽ", 120, y, 18));
    items.push_back(Text("色", 142, y, 14));
    items.push_back(Text("線種", 164, y, 30));
    items.push_back(Text("太さ", 218, y, 30));
    items.push_back(Text("位置", 262, y, 30));
}

void AddCursorRow(Items& items, const CursorRowIds& ids, const char* name, int y) {
    items.push_back(Text(name, 8, y, 32));
    items.push_back(Edit(ids.label, 42, y, 56));
    // One unit down centres the 10-unit box in the 12-unit row.
    items.push_back(Check(ids.display, "", 104, y + 1, 12));
    items.push_back(Check(ids.cross, "", 122, y + 1, 12));
    items.push_back(ColorSwatch(ids.color, 138, y));
    items.push_back(LineList(ids.style, 162, y, 52));
    items.push_back(LineList(ids.width, 216, y, 42));
    items.push_back(Edit(ids.position, 262, y, 52));
}

DlgTemplate Page(UINT id, Items items) {
    DlgTemplate page{id, "", kPageCx, kPageCy, "ＭＳ Ｐゴシック", 9, std::move(items)};
    page.style = WS_CHILD;
    return page;
}

}  // namespace settingstemplates
