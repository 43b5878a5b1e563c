// AcqChannel: one entry of the LX data manager's acquisition table, the channels that the
// recorder delivers into the ring buffer, in frame order. Plain record, owned by the table.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct AcqChannel {
    std::int32_t chanId = 0;           // channel id of the acquired channel
    std::int32_t samplesPerFrame = 0;  // samples of the channel in one ring frame (1)
    std::int32_t rateMilliHz = 0;      // sampling rate in Hz x 1000
};
static_assert(sizeof(AcqChannel) == 12);

#pragma pack(pop)

// The size of the acquisition table: conditions acquiring more channels are refused.
constexpr int kMaxAcqChannels = 200;
