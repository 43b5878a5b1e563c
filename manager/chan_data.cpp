#include "manager/chan_data.h"

#include <cstring>
#include <limits>
#include <new>

bool ChanData::AllocateSamples(std::int64_t count, int elementSize) {
    dt.reset();
    dtCount = 0;
    if (count < 0 || count >= std::numeric_limits<std::int32_t>::max() || elementSize <= 0) return false;
    const std::int64_t bytes = (count + 1) * elementSize;
    dt.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(bytes)]);
    if (!dt) return false;
    std::memset(dt.get(), 0, static_cast<std::size_t>(bytes));
    dtCount = static_cast<std::int32_t>(count);
    return true;
}

bool ChanData::AllocateMarkBits() {
    const std::size_t words = static_cast<std::size_t>(dtCount) + 1;
    markBits.reset(new (std::nothrow) std::uint16_t[words]);
    if (!markBits) return false;
    std::memset(markBits.get(), 0, words * sizeof(std::uint16_t));
    return true;
}

void ChanData::FreeBuffers() {
    dt.reset();
    markBits.reset();
    blockValues.reset();
    rms.Free();
}
