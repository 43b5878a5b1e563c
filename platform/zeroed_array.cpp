#include "platform/zeroed_array.h"

#include <sys/mman.h>

#include <cstdlib>

namespace plat {
namespace {

// Below this the heap serves the block: a mapping of its own would cost a system call and a
// whole page for a few bytes.
constexpr std::size_t kMapThreshold = 256 * 1024;

bool Mapped(std::size_t bytes) {
    return bytes >= kMapThreshold;
}

}  // namespace

void* AllocateZeroedBytes(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (!Mapped(bytes)) return std::calloc(bytes, 1);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void ReleaseZeroedBytes(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes == 0) bytes = 1;
    if (Mapped(bytes))
        munmap(block, bytes);
    else
        std::free(block);
}

}  // namespace plat
