/*
 * Checks CSampleRateConverter from its kernel parameters up to whole conversions. On the usual
 * path Sines builds a two-tone source, Convert runs Setup and then the conversion into a fresh
 * vector, and Rms turns a stretch of the result into a level. Outputs are compared with the input
 * at equal rates, with stored reference blocks in the middle of the data, and with a zero-padded
 * source at the ends. Setup has to succeed first, since it gives the output count and makes the
 * converter ready.
 */
#include "dsp/sample_rate_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/reference_blocks.h"

namespace {

std::vector<float> Sines(int n, int rate, double fa, double aa, double fb, double ab) {
    std::vector<float> x(n);
    const double pi = std::numbers::pi;
    for (int t = 0; t < n; ++t) {
        x[t] =
            static_cast<float>(aa * std::sin(2 * pi * fa * t / rate) + ab * std::sin(2 * pi * fb * t / rate));
    }
    return x;
}

std::vector<float> Convert(const std::vector<float>& x, int from, int to) {
    CSampleRateConverter c;
    const int m = c.Setup(x.data(), static_cast<int>(x.size()), from, to);
    // A refused Setup returns -1, which as a vector size would be huge, so it is raised to 0 and
    // the failed conversion is reported below. The -99 shows up in later comparisons if a sample
    // is left unwritten.
    std::vector<float> y(std::max(m, 0), -99.0f);
    EXPECT_TRUE(c.Convert(y.data()));
    return y;
}

// n must be above zero, since an empty range would divide 0 by 0.
double Rms(const float* x, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<double>(x[i]) * x[i];
    return std::sqrt(s / n);
}

TEST(SampleRateConverter, KernelParameters) {
    struct Case {
        int from, to, halfTaps;
        float cutoff, width;
    };
    // The cutoff is a fraction of the source rate: 0.5 unless the rate goes down, then 0.5 · to /
    // from, as in 0.5 · 44100 / 48000 = 0.459375. The lowest cutoff goes with the longest kernel,
    // 300 half taps for 10000 to 1000.
    for (const Case& c : {Case{48000, 48000, 35, 0.5f, 0.05f}, Case{1000, 1000, 35, 0.5f, 0.05f},
                          Case{44100, 44100, 34, 0.5f, static_cast<float>(2206.0 / 44100)},
                          Case{48000, 44100, 38, 0.459375f, static_cast<float>(2206.0 / 48000)},
                          Case{10000, 1000, 300, 0.05f, 0.0058333334f},
                          Case{44100, 48000, 34, 0.5f, static_cast<float>(2206.0 / 44100)}}) {
        CSampleRateConverter k;
        k.SetKernelParams(c.from, c.to);
        EXPECT_EQ(k.GetHalfTaps(), c.halfTaps) << c.from << " -> " << c.to;
        EXPECT_EQ(k.GetCutoff(), c.cutoff) << c.from << " -> " << c.to;
        EXPECT_EQ(k.GetTransitionWidth(), c.width) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(GreatestCommonDivisor(48000, 44100), 300);
    EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
    EXPECT_EQ(GreatestCommonDivisor(9, 28), 1);
}

TEST(SampleRateConverter, SetupCountsAndRefusals) {
    std::vector<float> x(2400, 0.0f);
    CSampleRateConverter c;
    EXPECT_FALSE(c.IsReady());
    EXPECT_EQ(c.GetTargetCount(), -1);
    float out[4] = {5, 5, 5, 5};
    EXPECT_FALSE(c.Convert(out));  // before Setup
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(c.Setup(x.data(), 2400, 48000, 44100), 2205);
    EXPECT_EQ(c.Setup(x.data(), 1000, 10000, 1000), 100);
    // The count is rounded down: 7 · 2 / 3 = 4.67 gives 4.
    EXPECT_EQ(c.Setup(x.data(), 7, 3, 2), 4);
    struct Bad {
        const float* src;
        int n, from, to;
    };
    // The last case would need 4000000000 outputs, more than an int holds.
    for (const Bad& b :
         {Bad{x.data(), 0, 48000, 44100}, Bad{x.data(), -5, 48000, 44100}, Bad{x.data(), 10, 0, 44100},
          Bad{x.data(), 10, 48000, 0}, Bad{x.data(), 10, -48000, 44100}, Bad{nullptr, 10, 48000, 44100},
          Bad{x.data(), 2000000000, 1, 2}}) {
        // The converter is ready from the Setup above, so the first refusal also shows that an old
        // setup does not survive a failed one.
        EXPECT_EQ(c.Setup(b.src, b.n, b.from, b.to), -1) << b.n << " " << b.from << " " << b.to;
        EXPECT_FALSE(c.IsReady());
        EXPECT_FALSE(c.Convert(out));
        EXPECT_EQ(out[0], 5.0f);
    }
    c.Setup(x.data(), 4, 1000, 1000);
    c.Reset();
    EXPECT_FALSE(c.Convert(out));
}

TEST(SampleRateConverter, EqualRatesGiveTheInput) {
    const std::vector<float> x = Sines(1000, 48000, 5000.0, 0.7, 17000.0, 0.2);
    const std::vector<float> y = Convert(x, 48000, 48000);
    ASSERT_EQ(y.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-6) << i;
}

TEST(SampleRateConverter, MatchesScipyResamplePolyAwayFromTheEnds) {
    const auto blocks = mvxtest::ReadReferenceBlocks("src_resample_poly.txt");
    ASSERT_EQ(blocks.size(), 3u);
    for (const auto& b : blocks) {
        const int from = static_cast<int>(b.Number(1));
        const int to = static_cast<int>(b.Number(2));
        const int n = static_cast<int>(b.Number(3));
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        const std::vector<float> x = Sines(n, from, b.Number(4), b.Number(5), b.Number(6), b.Number(7));
        const std::vector<float> y = Convert(x, from, to);
        // The reference may be one sample longer, as Setup rounds the count down.
        ASSERT_LE(y.size(), b.values.size());
        ASSERT_GE(y.size() + 1, b.values.size());
        // Leave out a tenth at each end, where both see the zeros beyond the source.
        const std::size_t edge = y.size() / 10;
        const std::size_t middle = y.size() - 2 * edge;
        const std::vector<float> ref(b.values.begin() + edge, b.values.begin() + edge + middle);
        const double db = 20.0 * std::log10(Rms(y.data() + edge, middle) / Rms(ref.data(), middle));
        EXPECT_LT(std::fabs(db), 0.1);
        for (std::size_t i = 0; i < middle; ++i) ASSERT_NEAR(y[edge + i], ref[i], 0.003) << edge + i;
        // The components that fit below the lower Nyquist keep their amplitude.
        const double fa = b.Number(4), aa = b.Number(5), fb = b.Number(6), ab = b.Number(7);
        // A sine of amplitude a has the mean square a² / 2. The second tone counts only when it
        // lies below half the lower rate.
        const double kept = 0.5 * aa * aa + (fb < 0.5 * std::min(from, to) ? 0.5 * ab * ab : 0.0);
        EXPECT_LT(std::fabs(20.0 * std::log10(Rms(y.data() + edge, middle) / std::sqrt(kept))), 0.1) << fa;
    }
}

TEST(SampleRateConverter, EndsSeeZerosBeyondTheSource) {
    // The same source with zeros appended must give the same outputs up to the old end.
    for (auto [from, to] : {std::pair{48000, 44100}, std::pair{44100, 48000}, std::pair{10000, 1000}}) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        std::vector<float> x(1500, 1.0f);
        const std::vector<float> y = Convert(x, from, to);
        // 700 zeros reach further than the 300 half taps of the longest kernel here, so
        // lengthening the source adds no new values for the old outputs.
        x.resize(1500 + 700, 0.0f);
        const std::vector<float> longer = Convert(x, from, to);
        for (std::size_t i = 0; i < y.size(); ++i) ASSERT_NEAR(y[i], longer[i], 1e-6) << i;
        EXPECT_NEAR(y[y.size() / 2], 1.0f, 0.01);
    }
}

}  // namespace
