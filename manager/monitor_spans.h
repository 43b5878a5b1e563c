// Block reads of a channel's monitor ring: the newest samples as at most two contiguous spans
// (the older part up to the ring's end, then the part from its start), so that a reader takes a
// whole frame with two copies instead of a cursor step per sample. The spans point into the
// record's own buffer: valid while the caller holds the data mutex and the ring is not written.
#pragma once

#include <cstdint>

struct ChanData;

struct MonitorValueSpans {
    const float* first = nullptr;
    std::int32_t firstCount = 0;
    const float* second = nullptr;  // null when the samples do not run across the ring's end
    std::int32_t secondCount = 0;
};

// The `count` values that end `skip` samples before the newest, oldest first. False, with out
// cleared, when the ring has no value buffer, has not received count + skip samples yet, or
// cannot hold them (count + skip above its size); also for count < 1 or skip < 0. The caller
// knows the ring holds values (an analog channel).
bool GetMonitorLatestSpans(const ChanData& data, int count, int skip, MonitorValueSpans* out);

// Copies the spans into out (firstCount + secondCount values).
void CopyMonitorSpans(const MonitorValueSpans& spans, float* out);
