/*
 * Obtains and gives up a channel's sample and mark buffers, drawing on spare blocks when a pool is
 * passed. AllocateSamples has to run first, because the dtCount it sets also sizes the mark
 * buffer. FreeBuffers leaves dtCount as it was.
 */
#include "manager/chan_data.h"

#include <limits>

namespace {

template <class T>
plat::ZeroedArray<T> MakeArray(std::size_t count, plat::SpareBlocks* spare) {
    return spare != nullptr ? plat::ZeroedArray<T>::MakeFrom(*spare, count)
                            : plat::ZeroedArray<T>::Make(count);
}

}  // namespace

bool ChanData::AllocateSamples(std::int64_t count, int elementSize, plat::SpareBlocks* spare) {
    dt.reset();
    dtCount = 0;
    // Excluding the 32-bit maximum itself keeps dtCount + 1 representable as a 32-bit integer.
    if (count < 0 || count >= std::numeric_limits<std::int32_t>::max() || elementSize <= 0) return false;
    // Computed in 64 bits, so large counts cannot wrap; 1000 floats take 1001 * 4 = 4004 bytes.
    const std::int64_t bytes = (count + 1) * elementSize;
    dt = MakeArray<unsigned char>(static_cast<std::size_t>(bytes), spare);
    if (!dt) return false;
    dtCount = static_cast<std::int32_t>(count);
    return true;
}

bool ChanData::AllocateMarkBits(plat::SpareBlocks* spare) {
    const std::size_t words = static_cast<std::size_t>(dtCount) + 1;
    markBits = MakeArray<std::uint16_t>(words, spare);
    return static_cast<bool>(markBits);
}

void ChanData::FreeBuffers(plat::SpareBlocks* spare, bool reclaimable) {
    // Only these two buffers are offered for reuse; block values and RMS rings are always freed.
    if (spare != nullptr) {
        spare->Keep(dt, reclaimable);
        spare->Keep(markBits, reclaimable);
    }
    dt.reset();
    markBits.reset();
    blockValues.reset();
    rms.Free();
}
