#include "dsp/rotation_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/pulse_edges.h"

namespace {

TEST(RotationCurve, HermiteSegments) {
    double k[4];
    HermiteCoefficients(k, 0.0f, 0, 0.0, 1.0, 2.0, 3.0);
    EXPECT_DOUBLE_EQ(k[0], 0.0);
    EXPECT_DOUBLE_EQ(k[1], 0.0);
    EXPECT_DOUBLE_EQ(k[2], 1.0);
    EXPECT_DOUBLE_EQ(k[3], 1.0);
    // Quadratic values: the cubic reproduces y = x² on the inner segment.
    HermiteCoefficients(k, 0.0f, 0, 0.0, 1.0, 4.0, 9.0);
    EXPECT_DOUBLE_EQ(k[0] + k[1] + k[2] + k[3], 4.0);
    EXPECT_DOUBLE_EQ(k[3], 1.0);
    // A slope that would turn back inside the segment gives the straight line.
    HermiteCoefficients(k, 0.0f, 0, 0.0, 1.0, 1.1, 5.0);
    const double a = k[0], b = k[1], c = k[2];
    for (double x = 0.0; x <= 1.0; x += 0.125) EXPECT_GE(3 * a * x * x + 2 * b * x + c, 0.0) << x;
    HermiteCoefficients(k, 0.0f, 0, 3.0, 1.0, 1.1, 5.0);
    EXPECT_DOUBLE_EQ(k[0], 0.0);
    EXPECT_DOUBLE_EQ(k[1], 0.0);
    EXPECT_NEAR(k[2], 0.1, 1e-15);
}

TEST(RotationCurve, OnePointPerPulseGivesThePulseTimes) {
    const std::vector<double> pulses = {0.1, 0.3, 0.45, 0.55, 0.62, 0.68};
    std::vector<double> times;
    std::vector<float> rates;
    ASSERT_EQ(AnglePointTimes(&times, &rates, 4.0f, 4.0f, 6, pulses.data()), 6);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(times[i], pulses[i]);
    EXPECT_FLOAT_EQ(rates[0], static_cast<float>(1.0 / 0.2));
    EXPECT_FLOAT_EQ(rates[2], static_cast<float>(2.0 / 0.25));
    EXPECT_FLOAT_EQ(rates[5], static_cast<float>(1.0 / 0.06));
}

TEST(RotationCurve, AnglePointsFollowARunUp) {
    // Pulses of a constant acceleration: turn u at t = sqrt(u) (turns = t²).
    std::vector<double> pulses;
    for (int u = 1; u <= 40; ++u) pulses.push_back(std::sqrt(static_cast<double>(u)));
    std::vector<double> times;
    std::vector<float> rates;
    const int count = AnglePointTimes(&times, &rates, 8.0f, 1.0f, 40, pulses.data());
    ASSERT_EQ(count, 39 * 8 + 1);
    for (int j = 0; j < count; j += 8) EXPECT_DOUBLE_EQ(times[j], pulses[j / 8]) << j;
    // Between pulses the cubic follows the curve closely once it bends less than at the start.
    for (int j = 40; j < count - 8; ++j) {
        const double turns = 1.0 + j / 8.0;
        EXPECT_NEAR(times[j], std::sqrt(turns), 2e-4) << j;
        // 8 points per turn at 2t turns per second.
        EXPECT_NEAR(rates[j], 8.0 * 2.0 * std::sqrt(turns), 0.05 * 16 * std::sqrt(turns)) << j;
    }
    for (int j = 1; j < count; ++j) EXPECT_GT(times[j], times[j - 1]);
}

TEST(RotationCurve, RefusesWhatItCannotCurve) {
    const double pulses[] = {0.0, 1.0, 2.0};
    std::vector<double> times;
    std::vector<float> rates;
    EXPECT_EQ(AnglePointTimes(&times, &rates, 1.0f, 1.0f, 2, pulses), -1);
    EXPECT_EQ(AnglePointTimes(&times, &rates, 0.0f, 1.0f, 3, pulses), -1);
    // d = 0.1 leaves a single point: no rate can be formed.
    EXPECT_EQ(AnglePointTimes(&times, &rates, 0.1f, 1.0f, 3, pulses), -1);
    // A count from settings beyond the int range is refused, not wrapped.
    EXPECT_EQ(AnglePointTimes(&times, &rates, 3e9f, 1.0f, 3, pulses), -1);
    EXPECT_TRUE(times.empty());
}

TEST(RotationCurve, FromAnEdgeMask) {
    std::vector<std::uint8_t> mask(400, 0);
    for (int i = 0; i < 20; ++i) mask[10 + 19 * i] = 1;
    std::vector<double> times;
    std::vector<float> rates;
    // Rate 1: times in samples; two points per pulse.
    ASSERT_EQ(CalcRotationCurve(&times, &rates, 2.0f, 1.0f, 1.0f, 400, mask.data(), true, 5), 39);
    for (int j = 0; j < 39; ++j) EXPECT_NEAR(times[j], 10 + 9.5 * j, 1e-9) << j;
    EXPECT_NEAR(rates[10], 1.0 / 9.5, 1e-6);
}

// Records shorter than the smoothing window: the refinement narrows to the widest half-width the
// pulses allow instead of refusing; fewer pulses than three turns still fail.
TEST(RotationCurve, FewPulsesNarrowTheSmoothing) {
    for (int m = 3; m <= 14; ++m) {
        std::vector<std::uint8_t> mask(600, 0);
        for (int i = 0; i < m; ++i) mask[7 + 37 * i + (i % 3 == 1 ? 2 : 0)] = 1;  // uneven
        std::vector<double> times;
        std::vector<float> pointRates;
        const int got = CalcRotationCurve(&times, &pointRates, 4.0f, 1.0f, 1.0f, 600, mask.data(), true, 5);
        if (m < 4) {
            EXPECT_EQ(got, -1) << m;
            continue;
        }
        ASSERT_EQ(got, 4 * (m - 1) + 1) << m;
        std::vector<double> pulses, expected;
        std::vector<float> expectedRates;
        const int k = std::min(5, (m - 3) / 2);
        ASSERT_EQ(SmoothPulseTimes(&pulses, 1.0f, 1.0f, 600, mask.data(), k), m) << m;
        ASSERT_EQ(AnglePointTimes(&expected, &expectedRates, 4.0f, 1.0f, m, pulses.data()), got);
        for (int j = 0; j < got; ++j) ASSERT_DOUBLE_EQ(times[j], expected[j]) << m << " " << j;
    }
    // With two pulses a turn the window spans a turn on either side: m > 2K + 4.
    EXPECT_EQ(FittingSmoothingHalfWidth(2.0f, 4, 5), 5);  // nothing fits: left to fail
    EXPECT_EQ(FittingSmoothingHalfWidth(2.0f, 5, 5), 0);
    EXPECT_EQ(FittingSmoothingHalfWidth(2.0f, 8, 5), 1);
    EXPECT_EQ(FittingSmoothingHalfWidth(2.0f, 40, 5), 5);
}

}  // namespace
