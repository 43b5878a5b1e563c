#include "manager/chan_data.h"

#include <limits>

bool ChanData::AllocateSamples(std::int64_t count, int elementSize) {
    dt.reset();
    dtCount = 0;
    if (count < 0 || count >= std::numeric_limits<std::int32_t>::max() || elementSize <= 0) return false;
    const std::int64_t bytes = (count + 1) * elementSize;
    dt = plat::ZeroedArray<unsigned char>::Make(static_cast<std::size_t>(bytes));
    if (!dt) return false;
    dtCount = static_cast<std::int32_t>(count);
    return true;
}

bool ChanData::AllocateMarkBits() {
    const std::size_t words = static_cast<std::size_t>(dtCount) + 1;
    markBits = plat::ZeroedArray<std::uint16_t>::Make(words);
    return static_cast<bool>(markBits);
}

void ChanData::FreeBuffers() {
    dt.reset();
    markBits.reset();
    blockValues.reset();
    rms.Free();
}
