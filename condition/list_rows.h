// The rows selected in a report list, kept across a rebuild of the list by row position.
// User-interface thread.
#pragma once

#include <vector>

#include "condition/chan_list_cells.h"
#include "controls/report_list_ctrl.h"
#include "platform/gui/list_ctrl.h"

std::vector<int> SelectedListRows(const CListCtrl& list);
// Selects and focuses the rows that still exist.
void ReselectListRows(CListCtrl& list, const std::vector<int>& rows);
// Refills a channel list with its rows, each row's item data its channel id, and keeps the
// selection by row position.
void ShowChanListRows(CListCtrl& list, const std::vector<ChanListRow>& rows);
// The channel ids of the selected rows of such a list, in row order.
std::vector<int> SelectedChannelIds(const CListCtrl& list);
// Ctrl+C on a page copies its report list to the clipboard as tab-separated text; true when
// the key was taken.
bool CopyListOnCtrlC(const MSG* msg, CReportListCtrl& list);
