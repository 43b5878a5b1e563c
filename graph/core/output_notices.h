// The record of a per-channel CSV request, which the frame fills and the T-Y graphs read
// (notices kNoticeChannelCsvAll and kNoticeChannelCsvRange). User-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "graph/core/notice_codes.h"
#include "platform/win_types.h"

// One channel of a T-Y group to write into `folder`, under the name that kNoticeChannelCsvName gives for
// the same channel id.
struct ChannelCsvRequest {
    std::string folder;
    std::int32_t channel = -1;  // the group entry's channel id
    std::int32_t step = 0;      // time steps left out after each written row; 0 writes every sample
};
