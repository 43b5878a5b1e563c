/*
 * Holds the Butterworth filter to stored reference outputs, to coefficients worked out by hand and
 * to its rules for refused designs. Each test calls Design and then either reads the sections'
 * coefficients or runs Filter over float samples. Corners are fractions of the sampling rate below
 * 0.5, the low-pass one passed first and the high-pass one second. A successful Design replaces
 * the sections, so one object serves several designs in turn.
 */
#include "dsp/butterworth_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "dsp/reference_blocks.h"

namespace {

TEST(ButterworthFilter, MatchesScipySosfilt) {
    const auto blocks = mvxtest::ReadReferenceBlocks("filters_butterworth.txt");
    ASSERT_EQ(blocks.size(), 15u);
    ASSERT_EQ(blocks[0].words[0], "input");
    const std::vector<float> input = blocks[0].Floats();
    // Block 0 is the shared input; each later block carries type, order and corner in words 1 to 3
    // and the expected output as its values.
    for (std::size_t c = 1; c < blocks.size(); ++c) {
        const auto& b = blocks[c];
        const int type = static_cast<int>(b.Number(1));
        const int order = static_cast<int>(b.Number(2));
        const float f = static_cast<float>(b.Number(3));
        SCOPED_TRACE("type " + b.words[1] + " order " + b.words[2] + " corner " + b.words[3]);
        auto filter = std::make_unique<CButterworthFilter>();
        // The corner goes into both frequency arguments, so the same call suits either filter
        // type.
        ASSERT_TRUE(filter->Design(type, f, f, order));
        EXPECT_EQ(filter->GetSectionCount(), (order + 1) / 2);
        std::vector<float> out(input.size());
        filter->Filter(static_cast<int>(input.size()), input.data(), out.data());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], b.values[i], 5e-7 + 5e-7 * std::fabs(b.values[i])) << i;
        }
    }
}

// At a quarter of the sampling rate tan(π·0.25) = 1, so the section reduces to (1, 2, 1) / (2 +
// √2). The feedback coefficient is expected negated, about -0.1716.
TEST(ButterworthFilter, QuarterRateSecondOrderSection) {
    CButterworthFilter filter;
    ASSERT_TRUE(filter.Design(kFilterLowPass, 0.25f, 0.0f, 2));
    ASSERT_EQ(filter.GetSectionCount(), 1);
    const double d = 2.0 + std::sqrt(2.0);
    EXPECT_NEAR(filter.GetNumerator(0)[0], 1.0 / d, 1e-15);
    EXPECT_NEAR(filter.GetNumerator(0)[1], 2.0 / d, 1e-15);
    EXPECT_NEAR(filter.GetNumerator(0)[2], 1.0 / d, 1e-15);
    EXPECT_NEAR(filter.GetDenominator(0)[1], 0.0, 1e-15);
    EXPECT_NEAR(filter.GetDenominator(0)[2], -(2.0 - std::sqrt(2.0)) / d, 1e-15);
}

TEST(ButterworthFilter, OddOrdersEndWithAFirstOrderSection) {
    CButterworthFilter filter;
    ASSERT_TRUE(filter.Design(kFilterLowPass, 0.1f, 0.0f, 1));
    ASSERT_EQ(filter.GetSectionCount(), 1);
    EXPECT_EQ(filter.GetDenominator(0)[2], 0.0);
    EXPECT_EQ(filter.GetNumerator(0)[2], 0.0);
    ASSERT_TRUE(filter.Design(kFilterLowPass, 0.25f, 0.0f, 3));
    ASSERT_EQ(filter.GetSectionCount(), 2);
    // c = cos(π·2/6) = 0.5 with W = 1: D = 3.
    EXPECT_NEAR(filter.GetDenominator(0)[2], -1.0 / 3.0, 1e-15);
    // The remaining first-order section has W / (1 + W) = 0.5 for W = 1.
    EXPECT_NEAR(filter.GetNumerator(1)[0], 0.5, 1e-15);
    EXPECT_EQ(filter.GetDenominator(1)[2], 0.0);
}

TEST(ButterworthFilter, DcPassesLowPassAndDecaysInHighPass) {
    CButterworthFilter filter;
    // 4000 samples let even order 8 settle, so the last output stands for the steady state.
    std::vector<float> dc(4000, 2.5f), out(4000);
    for (int order : {1, 2, 3, 4, 8}) {
        ASSERT_TRUE(filter.Design(kFilterLowPass, 0.05f, 0.0f, order));
        filter.Filter(4000, dc.data(), out.data());
        EXPECT_NEAR(out.back(), 2.5f, 1e-5) << order;
        ASSERT_TRUE(filter.Design(kFilterHighPass, 0.0f, 0.01f, order));
        filter.Filter(4000, dc.data(), out.data());
        EXPECT_NEAR(out.back(), 0.0f, 1e-5) << order;
    }
}

TEST(ButterworthFilter, EveryCallStartsFromAClearedStateAndMayWorkInPlace) {
    CButterworthFilter filter;
    ASSERT_TRUE(filter.Design(kFilterHighPass, 0.0f, 0.02f, 3));
    std::vector<float> x(300);
    for (int i = 0; i < 300; ++i) x[i] = static_cast<float>(std::sin(0.05 * i) + 0.3);
    std::vector<float> a(300), b(300);
    filter.Filter(300, x.data(), a.data());
    filter.Filter(300, x.data(), b.data());
    EXPECT_EQ(a, b);
    // The in-place run comes last because it overwrites the input the earlier runs share.
    filter.Filter(300, x.data(), x.data());
    EXPECT_EQ(x, a);
}

TEST(ButterworthFilter, BadDesignsAreRefusedAndKeepThePreviousOne) {
    auto filter = std::make_unique<CButterworthFilter>();
    std::vector<float> x = {1.0f, 2.0f, 3.0f}, y(3);
    filter->Filter(3, x.data(), y.data());  // no design: unchanged samples
    EXPECT_EQ(y, x);
    ASSERT_TRUE(filter->Design(kFilterLowPass, 0.1f, 0.0f, 4));
    struct Case {
        int type;
        float f1, f2;
        int order;
    };
    const float nan = std::nanf("");
    // The rows cover orders outside 1 to 1024, corners at zero, at or above half the sampling
    // rate, negative or NaN, and unknown types.
    for (const Case& c :
         {Case{0, 0.1f, 0, 0}, Case{0, 0.1f, 0, -2}, Case{0, 0.1f, 0, 1025}, Case{0, 0.5f, 0, 2},
          Case{0, 0.7f, 0, 2}, Case{0, 0.0f, 0, 2}, Case{0, nan, 0, 2}, Case{1, 0.1f, 0.5f, 2},
          Case{1, 0.1f, -0.1f, 2}, Case{2, 0.1f, 0.1f, 2}, Case{-1, 0.1f, 0.1f, 2}}) {
        EXPECT_FALSE(filter->Design(c.type, c.f1, c.f2, c.order)) << c.type << " " << c.order;
    }
    EXPECT_EQ(filter->GetOrder(), 4);
    // Counts of zero and below must write nothing, so y still holds the copy made before any
    // design.
    filter->Filter(0, x.data(), y.data());
    filter->Filter(-5, x.data(), y.data());
    EXPECT_EQ(y, x);
}

TEST(ButterworthFilter, HighestOrderDesignsAllSections) {
    auto filter = std::make_unique<CButterworthFilter>();
    ASSERT_TRUE(filter->Design(kFilterLowPass, 0.2f, 0.0f, 1024));
    EXPECT_EQ(filter->GetSectionCount(), 512);
    // Order 1023 also needs (1023 + 1) / 2 = 512 sections, the last of them, index 511, being
    // first order.
    ASSERT_TRUE(filter->Design(kFilterHighPass, 0.0f, 0.2f, 1023));
    EXPECT_EQ(filter->GetSectionCount(), 512);
    EXPECT_EQ(filter->GetDenominator(511)[2], 0.0);
    std::vector<float> x(64, 1.0f);
    filter->Filter(64, x.data(), x.data());
    for (float v : x) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
