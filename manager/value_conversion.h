// Records of the value conversion between a channel's raw 16-bit words and its engineering
// values, and of the calibration requests that change it. EuConvRequest and DbCalRequest are
// sub-records of every channel record and live with it (condition_records.h); the records
// here belong to the data manager alone. Plain values; one thread at a time.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"

#pragma pack(push, 1)

// A request to move a channel's samples in time by (toMs - fromMs).
struct TimeShiftRequest {
    std::int32_t kind = 1;  // 1: empty request, refused
    std::int32_t channelId = -1;
    double fromMs = 0.0;
    double toMs = 0.0;
};
static_assert(sizeof(TimeShiftRequest) == 24);

#pragma pack(pop)

// A zero point taken earlier, kept so that a reload of the data uses it again.
struct ZeroPointEntry {
    std::int32_t channelId = -1;
    double ZeroPointValue = 0.0;
};
