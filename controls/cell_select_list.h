// CCellSelectList: a report list in which the user marks single cells rather than rows: a
// click toggles a cell, Shift+click extends from the last marked cell along its row or column.
// Marked cells are painted cyan. The owner inserts the list's rows and columns and sizes the
// mark table to match. User-interface thread only.
#pragma once

#include <vector>

#include "platform/gui/list_ctrl.h"

class CCellSelectList : public CListCtrl {
public:
    CCellSelectList();

    void SetGridSize(int rows, int columns);
    // The caller passes indices inside the table.
    BYTE GetCell(int row, int column) const;
    // False for any index outside the table.
    bool IsCellSelected(int row, int column) const;
    void ClearAll();
    // A click at a client point (the list's own row selection stays as it is).
    void OnClick(POINT point);
    BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) override;

    std::vector<std::vector<BYTE>> cells;
    int anchorColumn = -1;
    int anchorRow = -1;

private:
    // The column under x in a row, -1 outside the columns.
    int ColumnAt(int row, int x) const;
    void Mark(int row, int column, BYTE value);
};
