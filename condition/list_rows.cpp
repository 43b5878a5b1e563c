/*
 * Reads and restores the selection of report lists, refills channel lists and copies a list on
 * Ctrl+C. A refill notes the selected row numbers before it deletes the rows and selects the same
 * numbers afterwards, so the selection follows positions and not channels.
 */
#include "condition/list_rows.h"

#include <cstdint>

std::vector<int> SelectedListRows(const CListCtrl& list) {
    std::vector<int> rows;
    if (!list.GetSafeHwnd()) return rows;
    // Starting from -1 lets the search find row 0; each further search begins after the row just
    // found.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

void ReselectListRows(CListCtrl& list, const std::vector<int>& rows) {
    for (int i : rows) {
        if (i < list.GetItemCount())
            list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void ShowChanListRows(CListCtrl& list, const std::vector<ChanListRow>& rows) {
    const std::vector<int> selected = SelectedListRows(list);
    list.DeleteAllItems();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        list.InsertItem(r, rows[r].cells[0]);
        // The id goes through an unsigned 32-bit value so that a negative one is not sign-extended
        // in a 64-bit item; SelectedChannelIds undoes both casts.
        list.SetItemData(r, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(rows[r].channelId)));
        for (int c = 1; c < static_cast<int>(rows[r].cells.size()); ++c)
            list.SetItemText(r, c, rows[r].cells[c]);
    }
    ReselectListRows(list, selected);
}

std::vector<int> SelectedChannelIds(const CListCtrl& list) {
    std::vector<int> ids;
    for (int row : SelectedListRows(list))
        ids.push_back(static_cast<int>(static_cast<std::uint32_t>(list.GetItemData(row))));
    return ids;
}

bool CopyListOnCtrlC(const MSG* msg, CReportListCtrl& list) {
    // GetKeyState is negative while the key is held down.
    if (msg->message != WM_KEYDOWN || msg->wParam != 'C' || GetKeyState(VK_CONTROL) >= 0 || !list.m_hWnd)
        return false;
    list.CopyToClipboard();
    return true;
}
