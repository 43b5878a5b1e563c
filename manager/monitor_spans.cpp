/*
 * Steps back from the ring's write position to find the wanted samples, hands them out as one or
 * two pointers into the ring, and copies them out in time order.
 */
#include "manager/monitor_spans.h"

#include <algorithm>

#include "manager/chan_data.h"

bool GetMonitorLatestSpans(const ChanData& data, int count, int skip, MonitorValueSpans* out) {
    if (!out) return false;
    *out = MonitorValueSpans{};
    if (!data.dt || count < 1 || skip < 0) return false;
    const std::int64_t need = static_cast<std::int64_t>(count) + skip;
    if (need > data.dtCount || data.sampleCount < need) return false;
    // Before the first wrap only the indices below the write position were ever written.
    std::int64_t start = static_cast<std::int64_t>(data.writeIndex) - need;
    // A negative start lies behind the ring's end. With a ring of 100, writeIndex 10, count 30 and
    // skip 0, it goes from -20 to 80: 20 values from 80, then 10 from index 0.
    if (start < 0) {
        if (data.wrapped == 0) return false;
        start += data.dtCount;
    }
    const float* values = data.Values();
    const auto begin = static_cast<std::int32_t>(start);
    const std::int32_t tail = std::min(count, data.dtCount - begin);
    out->first = values + begin;
    out->firstCount = tail;
    if (tail < count) {
        out->second = values;
        out->secondCount = count - tail;
    }
    return true;
}

void CopyMonitorSpans(const MonitorValueSpans& spans, float* out) {
    if (spans.first) std::copy_n(spans.first, spans.firstCount, out);
    if (spans.second) std::copy_n(spans.second, spans.secondCount, out + spans.firstCount);
}
