// ImportedChannel: one channel read by the text import, handed to the data manager to be
// stored as a virtual channel. The samples stay the caller's.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"

struct ImportedChannel {
    ChanInfo chanInfo;               // its chanIndex is the channel id
    const float* samples = nullptr;  // count values
    std::int32_t count = 0;
};
