#include "condition/list_rows.h"

std::vector<int> SelectedListRows(const CListCtrl& list) {
    std::vector<int> rows;
    if (!list.GetSafeHwnd()) return rows;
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

bool CopyListOnCtrlC(const MSG* msg, CReportListCtrl& list) {
    if (msg->message != WM_KEYDOWN || msg->wParam != 'C' || GetKeyState(VK_CONTROL) >= 0 || !list.m_hWnd)
        return false;
    list.CopyToClipboard();
    return true;
}
