// The display notices through which the frame asks the current graph for its print and CSV
// output, and the record of a per-channel CSV request, which the frame fills and the T-Y
// graphs read. User-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

// wParam a 260-byte name buffer, lParam the CSV code that follows: the default file name.
constexpr UINT kNoticeCsvFileName = 86;
// wParam the chosen path, lParam the address of an int32 0.
constexpr UINT kNoticeCsvAll = 34;
constexpr UINT kNoticeCsvRange = 35;
// wParam a 260-byte name buffer, lParam the channel id of the group entry: the file name that
// the export of that channel writes.
constexpr UINT kNoticeChannelCsvName = 106;
// wParam the address of a ChannelCsvRequest; the reply is the graph's GraphErrorRecord.
constexpr UINT kNoticeChannelCsvAll = 104;
constexpr UINT kNoticeChannelCsvRange = 105;
// The long-paper print with its settings dialog, and the batch form whose lParam points to
// the X and Y scales (two doubles, cm per division).
constexpr UINT kNoticeLongPrint = 38;
constexpr UINT kNoticeBatchLongPrint = 39;

// One channel of a T-Y group to write into `folder`, under the name that notice 106 gives for
// the same channel id.
struct ChannelCsvRequest {
    std::string folder;
    std::int32_t channel = -1;  // the group entry's channel id
    std::int32_t step = 0;      // time steps left out after each written row; 0 writes every sample
};
