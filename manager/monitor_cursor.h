// The two cursors through which readers walk a channel's monitor ring: a read cursor that
// follows the newest samples one by one, and a range cursor over the samples from a start time
// up to the newest sample or up to a read cursor. Plain packed records owned by the reader; the
// data manager's monitor operations move them (under the data mutex while monitoring).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MonitorReadCursor {
    std::int32_t channelId = 0;
    std::int32_t valueKind = 0;  // 0: float values; otherwise 16-bit raw words
    float value = 0.0f;          // last value read (0 when a raw word was read)
    std::uint16_t rawWord = 0;   // last raw word read (0 when a value was read)
    double sampleTime = 0.0;     // ms, of the sample just read
    std::uint8_t mark = 0;       // marker bit of that sample
    std::int32_t index = 0;      // ring index of the next sample to read
    double accumulatedTime = 0.0;
    std::int64_t count = 0;  // samples read, on the ring's time base
    double countTime = 0.0;  // count x the sample period
};

struct MonitorRangeCursor {
    std::int32_t channelId = 0;
    double startTime = 0.0;  // ms on the ring's time base, set by the reader
    std::int32_t valueKind = 0;
    float value = 0.0f;
    std::uint16_t rawWord = 0;
    double sampleTime = 0.0;
    std::uint8_t mark = 0;
    std::int32_t startIndex = 0;
    std::int32_t endIndex = 0;
    std::int32_t currentIndex = 0;
    double accumulatedTime = 0.0;
    std::int32_t wrapped = 0;  // 1 while the range runs across the end of the ring
    std::int64_t count = 0;
    double countTime = 0.0;
};
#pragma pack(pop)

static_assert(sizeof(MonitorReadCursor) == 51);
static_assert(offsetof(MonitorReadCursor, sampleTime) == 14 && offsetof(MonitorReadCursor, index) == 23 &&
              offsetof(MonitorReadCursor, countTime) == 43);
static_assert(sizeof(MonitorRangeCursor) == 71);
static_assert(offsetof(MonitorRangeCursor, sampleTime) == 22 &&
              offsetof(MonitorRangeCursor, startIndex) == 31 && offsetof(MonitorRangeCursor, wrapped) == 51 &&
              offsetof(MonitorRangeCursor, countTime) == 63);
