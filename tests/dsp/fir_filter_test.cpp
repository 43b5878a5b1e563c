/*
 * Checks a windowed FIR filter: its coefficients against scipy, then the two ways of running it.
 * The block call clears its history, centres the output on the input and returns the sample count
 * plus the whole-sample delay; the sample call is a plain causal convolution that keeps state
 * between calls. Both need a successful design first, and a refused design leaves the earlier one
 * working.
 */
#include "dsp/fir_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/reference_blocks.h"

namespace {

TEST(FirFilter, CoefficientsMatchScipyFirwin) {
    const auto blocks = mvxtest::ReadReferenceBlocks("filters_fir.txt");
    // Fixing the number of blocks keeps an unreadable or short file from passing with an empty
    // loop.
    ASSERT_EQ(blocks.size(), 5u);
    for (const auto& b : blocks) {
        const int type = static_cast<int>(b.Number(1));
        const int taps = static_cast<int>(b.Number(4));
        SCOPED_TRACE("type " + std::to_string(type) + " taps " + std::to_string(taps));
        CFirFilter fir;
        ASSERT_TRUE(fir.Design(type, static_cast<float>(b.Number(2)), static_cast<float>(b.Number(3)), taps));
        ASSERT_EQ(fir.GetTaps(), taps);
        // GetGroupDelay is half the tap count, so 15 taps give 7.5, while the count returned by
        // Filter uses the whole number 7.
        EXPECT_DOUBLE_EQ(fir.GetGroupDelay(), taps * 0.5);
        for (int i = 0; i < taps; ++i) EXPECT_NEAR(fir.GetCoefficients()[i], b.values[i], 1e-7) << i;
    }
}

TEST(FirFilter, HammingWindowEndsAndCentre) {
    std::vector<double> w(5);
    // This window is symmetric, spanning n - 1 = 4 steps, so both ends reach 0.08 and the middle
    // is exactly 1.
    MakeHammingWindow(5, w.data());
    EXPECT_NEAR(w[0], 0.08, 1e-15);
    EXPECT_NEAR(w[1], 0.54, 1e-15);
    EXPECT_DOUBLE_EQ(w[2], 1.0);
    EXPECT_NEAR(w[4], 0.08, 1e-15);
}

TEST(FirFilter, ZeroPhaseImpulseGivesCentredCoefficients) {
    CFirFilter fir;
    ASSERT_TRUE(fir.Design(kFilterLowPass, 0.2f, 0.0f, 15));
    const int m = 7;
    std::vector<float> x(40, 0.0f);
    x[10] = 1.0f;
    // The fill value -9 would expose any output sample left unwritten.
    std::vector<float> y(40, -9.0f);
    EXPECT_EQ(fir.FilterBlock(40, x.data(), y.data()), 40 + m);
    for (int i = 0; i < 40; ++i) {
        // The response to the impulse at 10 covers samples 3 to 17, with the centre coefficient at
        // 10 itself, so the delay of 7 has been taken out.
        const int j = i - 10;
        const double expected = (j >= -m && j <= m) ? fir.GetCoefficients()[m + j] : 0.0;
        EXPECT_FLOAT_EQ(y[i], static_cast<float>(expected)) << i;
    }
    // In place gives the same, and the delay line is cleared per block.
    EXPECT_EQ(fir.Filter(40, x.data(), x.data()), 40 + m);
    EXPECT_EQ(x, y);
}

TEST(FirFilter, EndsSeeZerosBeyondTheData) {
    CFirFilter fir;
    ASSERT_TRUE(fir.Design(kFilterLowPass, 0.1f, 0.0f, 21));
    std::vector<float> x(50, 1.0f), y(50);
    fir.Filter(50, x.data(), y.data());
    double sum = 0.0, half = 0.0;
    for (int k = 0; k < 21; ++k) sum += fir.GetCoefficients()[k];
    // The last sample has ten neighbours before it and none after, so eleven taps count, the
    // centre among them. The symmetric coefficients give the first sample the same sum.
    for (int k = 0; k <= 10; ++k) half += fir.GetCoefficients()[k];
    EXPECT_NEAR(y[25], sum, 1e-6);   // DC gain in the middle
    EXPECT_NEAR(y[49], half, 1e-6);  // the last sample sees only half the taps
    EXPECT_NEAR(y[0], half, 1e-6);
}

TEST(FirFilter, LongDesignRegrowsAndShortOneKeepsArrays) {
    CFirFilter fir;
    EXPECT_EQ(fir.GetCapacity(), 2048);
    ASSERT_TRUE(fir.Design(kFilterLowPass, 0.1f, 0.0f, 2049));
    EXPECT_EQ(fir.GetCapacity(), 2049);
    EXPECT_EQ(fir.GetTaps(), 2049);
    EXPECT_EQ(fir.GetCoefficients()[0], fir.GetCoefficients()[2048]);
    // The high-pass takes its edge from the second frequency; the first is 0 here.
    ASSERT_TRUE(fir.Design(kFilterHighPass, 0.0f, 0.1f, 31));
    EXPECT_EQ(fir.GetCapacity(), 2049);
    EXPECT_EQ(fir.GetTaps(), 31);
}

TEST(FirFilter, BadDesignsAreRefusedAndKeepThePreviousOne) {
    CFirFilter fir;
    std::vector<float> x(8, 1.0f), y(8, 7.0f);
    EXPECT_EQ(fir.Filter(8, x.data(), y.data()), -1);  // no design yet
    EXPECT_EQ(y[0], 7.0f);
    EXPECT_EQ(fir.FilterSample(1.0), 0.0);
    ASSERT_TRUE(fir.Design(kFilterLowPass, 0.1f, 0.0f, 11));
    const double centre = fir.GetCoefficients()[5];
    struct Case {
        int type;
        float f1, f2;
        int taps;
    };
    // The tap count must be odd and above 1, and edges must lie strictly between 0 and 0.5. With
    // two edges the upper one comes first: 0.1 with 0.2 is refused, as are equal edges, while the
    // band-pass of 0.3 and 0.1 in the last test is accepted.
    for (const Case& c :
         {Case{0, 0.1f, 0, 1}, Case{0, 0.1f, 0, 10}, Case{0, 0.1f, 0, -5}, Case{0, 0.5f, 0, 11},
          Case{0, 0.0f, 0, 11}, Case{0, -0.1f, 0, 11}, Case{1, 0, 0.5f, 11}, Case{1, 0, 0.0f, 11},
          Case{2, 0.1f, 0.2f, 11}, Case{2, 0.6f, 0.1f, 11}, Case{3, 0.1f, 0.1f, 11}}) {
        EXPECT_FALSE(fir.Design(c.type, c.f1, c.f2, c.taps))
            << c.type << " " << c.f1 << " " << c.f2 << " " << c.taps;
    }
    EXPECT_EQ(fir.GetTaps(), 11);
    EXPECT_EQ(fir.GetCoefficients()[5], centre);
    EXPECT_EQ(fir.Filter(-3, x.data(), y.data()), -1);
    EXPECT_EQ(y[0], 7.0f);
}

TEST(FirFilter, NoSamplesGiveTheGroupDelayAndWriteNothing) {
    CFirFilter fir;
    std::vector<float> y(4, 7.0f);
    EXPECT_EQ(fir.Filter(0, nullptr, y.data()), -1);  // no design yet
    ASSERT_TRUE(fir.Design(kFilterLowPass, 0.1f, 0.0f, 11));
    // Zero samples plus the delay of 11 taps gives 5, and a null input is allowed because nothing
    // is read.
    EXPECT_EQ(fir.Filter(0, nullptr, y.data()), 5);
    EXPECT_EQ(fir.FilterBlock(0, nullptr, nullptr), 5);
    EXPECT_EQ(y, std::vector<float>(4, 7.0f));
}

TEST(FirFilter, SampleStepIsTheConvolution) {
    CFirFilter fir;
    ASSERT_TRUE(fir.Design(kFilterBandPass, 0.3f, 0.1f, 7));
    fir.ResetDelayLine();
    const double input[] = {1.0, -2.0, 0.5, 3.0, 0.0, 1.0, 2.0, -1.0, 4.0, 0.25};
    for (int i = 0; i < 10; ++i) {
        double expected = 0.0;
        // After the reset the history is zero, so terms with k > i drop out. The second output is
        // c[0] * -2.0 + c[1] * 1.0, with no shift for the delay.
        for (int k = 0; k < 7 && k <= i; ++k) expected += fir.GetCoefficients()[k] * input[i - k];
        EXPECT_NEAR(fir.FilterSample(input[i]), expected, 1e-12) << i;
    }
}

}  // namespace
