/*
 * Keeps a table of mark bytes beside the list's rows and lets mouse clicks change it.
 * OnReflectedNotify takes both inputs: a click goes to OnClick, which locates the cell with
 * HitTest and ColumnAt and changes it through Mark, while custom drawing reads the table back
 * through IsCellSelected to pick a background. Until SetGridSize has given the table a size,
 * clicks are ignored.
 */
#include "controls/cell_select_list.h"

#include <algorithm>

namespace {

constexpr COLORREF kMarked = 0xFFFF00;
constexpr COLORREF kUnmarked = 0xFFFFFF;

}  // namespace

CCellSelectList::CCellSelectList() = default;

void CCellSelectList::SetGridSize(int rows, int columns) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge counts.
    // Old marks are not carried over.
    cells.assign(static_cast<std::size_t>(std::max(rows, 0)),
                 std::vector<BYTE>(static_cast<std::size_t>(std::max(columns, 0)), 0));
    anchorColumn = -1;
    anchorRow = -1;
}

BYTE CCellSelectList::GetCell(int row, int column) const {
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool CCellSelectList::IsCellSelected(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(cells.size())) return false;
    const std::vector<BYTE>& line = cells[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(line.size()) &&
           line[static_cast<std::size_t>(column)] != 0;
}

void CCellSelectList::ClearAll() {
    for (std::vector<BYTE>& line : cells) std::fill(line.begin(), line.end(), 0);
    if (m_hWnd != nullptr && !cells.empty()) RedrawItems(0, static_cast<int>(cells.size()) - 1);
    anchorColumn = -1;
    anchorRow = -1;
}

int CCellSelectList::ColumnAt(int row, int x) const {
    RECT bounds{};
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) return -1;
    // The left edge goes negative when the list is scrolled sideways, which keeps the sums in
    // client coordinates. With left -20 and widths 50 and 80, column 0 covers -20 to 29, so x = 30
    // gives column 1.
    int left = bounds.left;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int right = left + GetColumnWidth(column);
        if (x >= left && x < right) return column;
        left = right;
    }
    return -1;
}

void CCellSelectList::Mark(int row, int column, BYTE value) {
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
    if (m_hWnd != nullptr) RedrawItems(row, row);
}

void CCellSelectList::OnClick(POINT point) {
    const int row = HitTest(point);
    if (row < 0 || row >= static_cast<int>(cells.size())) return;
    const int column = ColumnAt(row, point.x);
    if (column < 0 || column >= static_cast<int>(cells[static_cast<std::size_t>(row)].size())) return;
    const bool sameColumn = column == anchorColumn && row != anchorRow;
    const bool sameRow = row == anchorRow && column != anchorColumn;
    // A Shift+click off the anchor's row and column, or on the anchor itself, falls through to the
    // plain toggle. With the anchor at row 2, column 1, Shift+click on row 5 marks rows 3, 4 and 5
    // of that column.
    if (anchorRow >= 0 && (sameColumn || sameRow) && GetKeyState(VK_SHIFT) < 0) {
        // Marks from the anchor (exclusive) to the clicked cell; the anchor moves with it.
        while (anchorRow != row || anchorColumn != column) {
            if (sameColumn)
                anchorRow += row > anchorRow ? 1 : -1;
            else
                anchorColumn += column > anchorColumn ? 1 : -1;
            Mark(anchorRow, anchorColumn, 1);
        }
        return;
    }
    if (GetCell(row, column) != 0) {
        // Unmarking drops the anchor, so a following Shift+click toggles one cell instead of
        // extending.
        Mark(row, column, 0);
        anchorRow = -1;
        anchorColumn = -1;
    } else {
        Mark(row, column, 1);
        anchorRow = row;
        anchorColumn = column;
    }
}

BOOL CCellSelectList::OnReflectedNotify(NMHDR* header, LRESULT* result) {
    // The list reports a mouse press as a click with its point; the parent hears of it too.
    if (header != nullptr && header->code == NM_CLICK) {
        const POINT at = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
        if (at.x >= 0 && at.y >= 0) OnClick(at);
        return FALSE;
    }
    if (header == nullptr || header->code != NM_CUSTOMDRAW) return FALSE;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
        // Each reply requests the next finer drawing stage; without both, the per-cell stage that
        // sets the colours would not arrive.
        case CDDS_PREPAINT:
            *result = CDRF_NOTIFYITEMDRAW;
            break;
        case CDDS_ITEMPREPAINT:
            *result = CDRF_NOTIFYSUBITEMDRAW;
            break;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            draw->clrTextBk =
                IsCellSelected(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem) ? kMarked : kUnmarked;
            // On the cell colours the text stays black, in a selected row too.
            draw->clrText = 0;
            *result = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
            break;
        default:
            *result = CDRF_DODEFAULT;
            break;
    }
    return TRUE;
}
