/*
 * Compares AddRepeatedly with a loop that really adds the step n times, and asks for identical
 * bits rather than a close value. One test walks through a table of hard sums, the other through
 * 2000 generated ones from a fixed seed.
 */
#include "manager/repeated_addition.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Rounds after each addition, which is why x + n * step could not stand in for it. With n = 0 it
// returns x unchanged.
double PlainLoop(double x, double step, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) x += step;
    return x;
}

// Compares bytes because == would accept 0.0 for -0.0.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Case {
    double x;
    double step;
    std::int64_t n;
};

// Sums across powers of two, steps that are not exact in binary, steps half way between two
// multiples of the sum's spacing (rounded by the sum's last bit), steps lost in the sum,
// negative and zero starts, sums that reach infinity, and bad steps.
TEST(RepeatedAddition, EqualsThePlainLoopBitForBit) {
    // The spacing is 2^-52. Half of it added to 1.0 is a tie that rounds to the even neighbour and
    // stays at 1.0, while from 1.0 + spacing the same step moves up to 1.0 + 2 * spacing.
    const double spacingAtOne = std::nextafter(1.0, 2.0) - 1.0;
    const Case cases[] = {
        {0.0, 1.0 / 102.4, 614400},
        {0.0, 1.0 / 3.0, 100000},
        {0.9, 0.01, 100000},
        {12345.678, 1.0 / 51.2, 40960},
        {-5.0, 0.1, 2000},
        {-1e-300, 1e-301, 50},
        {1.0, 1.5 * spacingAtOne, 1000},
        {1.0 + spacingAtOne, 1.5 * spacingAtOne, 1000},
        {1.0, 0.5 * spacingAtOne, 1000},
        {1.0 + spacingAtOne, 0.5 * spacingAtOne, 1000},
        {1.0, 0.25 * spacingAtOne, 1000},
        {1e16, 1.0, 100},
        {1e16, 3.0, 1000},
        {4.9e-324, 4.9e-324, 5000},
        {DBL_MAX / 2, DBL_MAX / 1024, 2000},
        {1.0, 0.0, 10},
        {1.0, -0.25, 10},
        {1.0, NAN, 3},
        {1.0, 0.1, 0},
        {7.0, 0.1, 1},
    };
    for (const Case& c : cases) {
        const double expected = PlainLoop(c.x, c.step, c.n);
        const double got = AddRepeatedly(c.x, c.step, c.n);
        // Two NaNs pass whatever their bits are, since only being NaN matters there.
        EXPECT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected)))
            << c.x << " + " << c.n << " x " << c.step << ": " << got << " instead of " << expected;
    }
}

TEST(RepeatedAddition, RandomSumsEqualThePlainLoop) {
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    // A xorshift state must not be zero, or it would stay zero for ever.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 2000; ++i) {
        const double x =
            std::ldexp(static_cast<double>(next() % 1000000), static_cast<int>(next() % 60) - 40);
        // Steps are finite and above zero, so no NaN can arise and the bit comparison alone is
        // enough.
        const double step =
            std::ldexp(1.0 + static_cast<double>(next() % 1000003) / 7.0, static_cast<int>(next() % 40) - 45);
        const auto n = static_cast<std::int64_t>(next() % 5000);
        const double expected = PlainLoop(x, step, n);
        ASSERT_TRUE(SameBits(AddRepeatedly(x, step, n), expected)) << x << " + " << n << " x " << step;
    }
}

}  // namespace
