#include "platform/zeroed_array.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

std::size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    unsigned long long size = 0, resident = 0;
    const int got = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))
                    : 0;
}

// Heap-sized and mapped blocks alike read zero, keep what is written, and hand over on a move.
TEST(ZeroedArrayTest, FreshBlocksReadZeroOfEverySize) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{65535},
                                    std::size_t{65536}, std::size_t{3 << 20}}) {
        auto a = plat::ZeroedArray<float>::Make(count);
        ASSERT_TRUE(a) << count;
        EXPECT_EQ(a.size(), count);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < count; ++i) nonZero += a[i] != 0.0f;
        EXPECT_EQ(nonZero, 0u) << count;
        if (count == 0) continue;
        a[count - 1] = 2.5f;
        plat::ZeroedArray<float> b = std::move(a);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b[count - 1], 2.5f);
        b.reset();
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(b.size(), 0u);
    }
}

TEST(ZeroedArrayTest, ASizeBeyondTheAddressSpaceGivesNone) {
    EXPECT_EQ(plat::ZeroedArray<std::uint64_t>::Make(static_cast<std::size_t>(-1) / 4), nullptr);
}

// A large block costs memory only where it has been written.
TEST(ZeroedArrayTest, UntouchedPagesAreNotResident) {
    constexpr std::size_t kBytes = std::size_t{512} << 20;
    const std::size_t before = ResidentBytes();
    auto a = plat::ZeroedArray<unsigned char>::Make(kBytes);
    ASSERT_TRUE(a);
    a[0] = 1;
    a[kBytes - 1] = 1;
    EXPECT_LT(ResidentBytes(), before + (std::size_t{64} << 20));
}

}  // namespace
