#include "platform/zeroed_array.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// Below this the heap serves the block: a mapping of its own would cost a system call and a
// whole page for a few bytes.
constexpr std::size_t kMapThreshold = 256 * 1024;

constexpr std::size_t kLargePage = 2 * 1024 * 1024;

std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUpToPage(std::size_t bytes) {
    return (bytes + PageSize() - 1) / PageSize() * PageSize();
}

}  // namespace

bool IsMappedSize(std::size_t bytes) {
    return bytes >= kMapThreshold;
}

void* AllocateZeroedBytes(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (!IsMappedSize(bytes)) return std::calloc(bytes, 1);
    // A block of a large page or more starts on a large-page boundary: where it is backed with
    // large pages (plat::AdviseWholeUse), they then cover it whole, and the system handles it
    // a large page at a time instead of 512 small ones.
    const std::size_t align = bytes >= kLargePage ? kLargePage : PageSize();
    if (bytes > static_cast<std::size_t>(-1) - 2 * align) return nullptr;
    const std::size_t length = RoundUpToPage(bytes) + align - PageSize();
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (at + align - 1) & ~(std::uintptr_t{align} - 1);
    const std::uintptr_t end = at + length;
    const std::uintptr_t used = start + RoundUpToPage(bytes);
    if (start > at) munmap(mapped, start - at);
    if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
    return reinterpret_cast<void*>(start);
}

void ReleaseZeroedBytes(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes == 0) bytes = 1;
    if (IsMappedSize(bytes))
        munmap(block, bytes);
    else
        std::free(block);
}

void ZeroMappedBytes(void* block, std::size_t from, std::size_t to) {
    if (from >= to) return;
    auto* bytes = static_cast<unsigned char*>(block);
    const std::size_t page = PageSize();
    // Whole pages handed back read zero when next touched; dropping them is cheaper than
    // writing zeros for anything more than a few of them.
    const std::size_t firstPage = (from + page - 1) / page * page;
    const std::size_t endPage = to / page * page;
    if (endPage > firstPage + 4 * page &&
        madvise(bytes + firstPage, endPage - firstPage, MADV_DONTNEED) == 0) {
        std::memset(bytes + from, 0, firstPage - from);
        std::memset(bytes + endPage, 0, to - endPage);
        return;
    }
    std::memset(bytes + from, 0, to - from);
}

void LetSystemReclaim(void* block, std::size_t bytes) {
    const std::size_t length = RoundUpToPage(bytes);
#ifdef MADV_FREE
    // Only advice: where the system lacks it, the pages simply stay.
    madvise(block, length, MADV_FREE);
#else
    static_cast<void>(block);
    static_cast<void>(length);
#endif
}

void SpareBlocks::Release() {
    for (const Block& block : blocks_) ReleaseZeroedBytes(block.data, block.bytes);
    blocks_.clear();
}

std::size_t SpareBlocks::Bytes() const {
    std::size_t total = 0;
    for (const Block& block : blocks_) total += block.bytes;
    return total;
}

SpareBlocks::Block SpareBlocks::Take(std::size_t bytes) {
    auto best = blocks_.end();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->bytes >= bytes && (best == blocks_.end() || it->bytes < best->bytes)) best = it;
    if (best == blocks_.end()) return {};
    Block block = *best;
    blocks_.erase(best);
    // What the last array left behind the new one's end is not the new array's to clear.
    if (block.used > bytes) {
        ZeroMappedBytes(block.data, bytes, block.used);
        block.used = bytes;
    }
    return block;
}

}  // namespace plat
