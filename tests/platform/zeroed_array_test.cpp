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
        // Large pages, where the block is backed with them, cover it from its start.
        constexpr std::size_t kLargePage = std::size_t{2} << 20;
        if (count * sizeof(float) >= kLargePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.get()) % kLargePage, 0u) << count;
        }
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

std::size_t NonZeroFloats(const plat::ZeroedArray<float>& a, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i) n += a[i] != 0.0f;
    return n;
}

// A kept block comes back with what its last array left, as far as that reached; clearing from
// what the new array wrote makes the rest read zero, and a smaller array leaves nothing behind
// its end for a later, larger one.
TEST(ZeroedArrayTest, SpareBlocksComeBackStaleOnlyWhereTheLastArrayWrote) {
    constexpr std::size_t kLarge = std::size_t{1} << 20;
    constexpr std::size_t kSmall = 300000;
    for (const bool reclaimable : {false, true}) {
        plat::SpareBlocks spare;
        auto a = plat::ZeroedArray<float>::MakeFrom(spare, kLarge);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.StaleBytes(), 0u);
        for (std::size_t i = 0; i < kLarge; ++i) a[i] = 7.0f;
        const float* block = a.get();
        spare.Keep(a);
        EXPECT_EQ(a, nullptr);
        EXPECT_FALSE(spare.empty());

        auto b = plat::ZeroedArray<float>::MakeFrom(spare, kSmall);
        ASSERT_EQ(b.get(), block);
        EXPECT_TRUE(spare.empty());
        EXPECT_EQ(b.size(), kSmall);
        EXPECT_EQ(b.StaleBytes(), kSmall * sizeof(float));
        for (std::size_t i = 0; i < 1000; ++i) b[i] = 2.0f;
        b.ClearStaleFrom(1000);
        EXPECT_EQ(b[999], 2.0f);
        EXPECT_EQ(NonZeroFloats(b, 1000, kSmall), 0u);
        spare.Keep(b, reclaimable);

        auto c = plat::ZeroedArray<float>::MakeFrom(spare, kLarge);
        ASSERT_EQ(c.get(), block);
        EXPECT_LE(c.StaleBytes(), kSmall * sizeof(float));
        c.ClearStaleFrom(0);
        EXPECT_EQ(NonZeroFloats(c, 0, kLarge), 0u) << reclaimable;
    }
}

// Only mapped blocks are kept; with none that fits, or none at all, an array is made fresh.
TEST(ZeroedArrayTest, SpareBlocksServeOnlyArraysTheyHold) {
    plat::SpareBlocks spare;
    auto small = plat::ZeroedArray<float>::Make(100);
    spare.Keep(small);
    EXPECT_TRUE(spare.empty());

    auto kept = plat::ZeroedArray<float>::Make(std::size_t{1} << 18);
    kept[0] = 1.0f;
    spare.Keep(kept);
    EXPECT_EQ(spare.Bytes(), (std::size_t{1} << 18) * sizeof(float));
    auto larger = plat::ZeroedArray<float>::MakeFrom(spare, std::size_t{1} << 19);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger.StaleBytes(), 0u);
    EXPECT_EQ(larger[0], 0.0f);
    EXPECT_FALSE(spare.empty());
    spare.Release();
    EXPECT_TRUE(spare.empty());
    EXPECT_EQ(spare.Bytes(), 0u);
    EXPECT_EQ(plat::ZeroedArray<std::uint64_t>::MakeFrom(spare, static_cast<std::size_t>(-1) / 4), nullptr);
}

}  // namespace
