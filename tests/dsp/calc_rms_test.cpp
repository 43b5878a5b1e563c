/*
 * Compares the RMS of a whole array and of a window around a centre with a direct sum in double.
 */
#include "dsp/calc_rms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(CalcRms, WindowsAroundACentre) {
    std::vector<float> s(100);
    for (int i = 0; i < 100; ++i) s[i] = static_cast<float>(i);
    auto direct = [&](int from, int w) {
        double sum = 0;
        for (int i = from; i < from + w; ++i) sum += double(s[i]) * s[i];
        return static_cast<float>(std::sqrt(sum / w));
    };
    EXPECT_FLOAT_EQ(CalcRms(s.data(), 100), direct(0, 100));
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 98), direct(90, 10));  // samples 90 to 99
    // A window that would start at 3 - 5 = -2 is shifted to 0, keeping its ten samples.
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 3), direct(0, 10));
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 50), direct(45, 10));
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 5, 10, 2), 0.0f);
}

}  // namespace
