// The building blocks of the graph settings pages' templates, which every family's pages share:
// labels, check boxes, lists, edits and frames in the pages' dialog units, the cursor rows with
// their column heads, and the page itself (a child of the settings dialog's tab).
#pragma once

#include <vector>

#include "graph/core/settings_page.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"

namespace settingstemplates {

using Items = std::vector<DlgItemTemplate>;

DlgItemTemplate Text(const char* text, int x, int y, int cx, int id = -1);
DlgItemTemplate Check(int id, const char* text, int x, int y, int cx);
// A drop-down list unless `style` says otherwise.
DlgItemTemplate List(int id, int x, int y, int cx, DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
// The line style and width combos, which draw their samples themselves.
DlgItemTemplate LineList(int id, int x, int y, int cx);
DlgItemTemplate Edit(int id, int x, int y, int cx);
DlgItemTemplate Group(const char* text, int x, int y, int cx, int cy, int id = -1);
DlgItemTemplate ColorSwatch(int id, int x, int y);

// The column heads of the cursor rows, at `y`.
void AddCursorHeads(Items& items, int y);
void AddCursorRow(Items& items, const CursorRowIds& ids, const char* name, int y);

// A tab page of the settings dialog.
DlgTemplate Page(UINT id, Items items);

}  // namespace settingstemplates
