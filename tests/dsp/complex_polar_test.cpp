/*
 * Compares ComplexToPolar with std::atan2 and std::hypot, once on hand-picked edge values and once
 * on random ones. Both tests run their body through ForEachVectorBuild, so the vector code and the
 * path for leftover values meet the same expectations. The edge values must give the exact float
 * phase, while the random ones may differ by one float step.
 */
#include "dsp/complex_polar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/vector_builds.h"

namespace {

// Values on and beside the axes and the diagonals, with both zeros, where a reduced argument
// changes branch; each in every quadrant.
TEST(ComplexPolarTest, AxesZerosAndBranchEdgesGiveWhatAtan2Gives) {
    dsptest::ForEachVectorBuild([] {
        const double tan8 = std::tan(std::numbers::pi / 8);
        const double parts[][2] = {{0.0, 0.0},      {1.0, 0.0},          {0.0, 1.0},        {1.0, 1.0},
                                   {1.0, tan8},     {1.0, tan8 * 1.001}, {tan8, 1.0},       {1e-300, 1e300},
                                   {1e300, 1e-300}, {3.0, 4.0},          {0.5, 0.49999999}, {1e-20, 3e-21}};
        std::vector<CComplex> values;
        for (const auto& p : parts)
            for (const double sr : {1.0, -1.0})
                for (const double si : {1.0, -1.0}) values.push_back({sr * p[0], si * p[1]});
        // Odd counts take the single-value path for the last ones.
        values.push_back({-2.0, 0.0});
        std::vector<float> magnitude(values.size()), phase(values.size());
        // The last argument scales the magnitude only: with 2.0, the value 3 + 4i gives 10 and its
        // phase is unchanged.
        ComplexToPolar(magnitude.data(), phase.data(), static_cast<int>(values.size()), values.data(), 2.0);
        for (std::size_t k = 0; k < values.size(); ++k) {
            const CComplex v = values[k];
            SCOPED_TRACE(testing::Message() << v.re << " " << v.im);
            const float expected = static_cast<float>(std::atan2(v.im, v.re));
            EXPECT_EQ(phase[k], expected);
            // EXPECT_EQ takes -0 and +0 as equal, so the sign of a zero phase needs its own check.
            EXPECT_EQ(std::signbit(phase[k]), std::signbit(expected));
            EXPECT_FLOAT_EQ(magnitude[k], static_cast<float>(2.0 * std::hypot(v.re, v.im)));
        }
    });
}

TEST(ComplexPolarTest, RandomValuesOfManyScalesAgreeWithAtan2ToTheLastFloatBit) {
    dsptest::ForEachVectorBuild([] {
        std::mt19937 random(7);
        std::normal_distribution<double> normal;
        // 4099 leaves a remainder of 3 after groups of 4 or 8, so the tail is exercised as well.
        std::vector<CComplex> values(4099);
        for (CComplex& v : values)
            v = {normal(random) * std::pow(10.0, 3 * normal(random)),
                 normal(random) * std::pow(10.0, 3 * normal(random))};
        std::vector<float> magnitude(values.size()), phase(values.size());
        ComplexToPolar(magnitude.data(), phase.data(), static_cast<int>(values.size()), values.data(), 1.0);
        for (std::size_t k = 0; k < values.size(); ++k) {
            const float expected = static_cast<float>(std::atan2(values[k].im, values[k].re));
            // The tolerance is the gap from the expected value to the next float, so it shrinks
            // with the phase and stays strict for tiny angles.
            const float ulp = std::nextafter(std::fabs(expected), std::numeric_limits<float>::infinity()) -
                              std::fabs(expected);
            ASSERT_LE(std::fabs(phase[k] - expected), ulp) << k;
            ASSERT_FLOAT_EQ(magnitude[k], static_cast<float>(std::hypot(values[k].re, values[k].im))) << k;
        }
    });
}

}  // namespace
