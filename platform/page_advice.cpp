/*
 * Rounds a block inward to 2 MiB boundaries and passes the range between them to madvise.
 */
#include "platform/page_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace plat {

void AdviseWholeUse(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    // A 6 MiB block starting at 3 MiB ends at 9 MiB: from is 4 MiB, to is 8 MiB, and 4 MiB are
    // advised.
    const std::uintptr_t from = (at + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = (at + bytes) & ~(kLargePage - 1);
    if (block == nullptr || to <= from) return;
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace plat
