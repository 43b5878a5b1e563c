// The correlation and coherence computations against sums worked out here, not by the engine.
#include "graph/crosschannel/crosschannel_compute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_fixture.h"

namespace {

using crosstest::Fixture;
using crosstest::Noise;

constexpr double kPi = 3.14159265358979323846;

// The defaults are filled in first, so the two channels and the frame length must be set after
// InitCorrGraphSettings. The computations take settings alone; options is here because the
// initialiser fills both. Tests of a single channel pass 0 for b.
struct CorrCase {
    CorrGraphSettings settings{};
    CorrDisplayOptions options{};
    CorrCase(int a, int b, int n) {
        InitCorrGraphSettings(&settings, &options);
        settings.channelA = a;
        settings.channelB = b;
        settings.frameLength = n;
    }
};

// Finds the largest signed value, so a strong negative correlation does not count as a peak. Equal
// maxima give the first index. An empty result would also give 0, which is why the caller asserts
// the count beforehand.
int PeakIndex(const CrossChannelResult& r) {
    return static_cast<int>(std::max_element(r.values.begin(), r.values.begin() + r.count) -
                            r.values.begin());
}

// The frame holds 8 whole periods of 64 samples. Amplitude 3 and offset 0.7 must both drop out,
// leaving a plain cosine with peak 1. At lag -256 the cosine is 1 again, so a sum that faded with
// the lag, about 0.5 there, would fail.
TEST(CorrelationComputation, SineFrameCorrelatesAsItsCosine) {
    Fixture f({{1, 2048}});
    f.Fill(
        1, [](int i) { return static_cast<float>(3.0 * std::sin(2 * kPi * i / 64) + 0.7); }, 2048);
    CorrCase c(1, 0, 512);
    CCorrelationComputation auto_(c.settings, false);
    auto_.ComputeFrame(300.0);  // centred: samples 44 .. 555
    const CrossChannelResult& r = auto_.result();
    ASSERT_EQ(r.count, 512);
    EXPECT_DOUBLE_EQ(r.step, 1.0);
    // Lag 0 sits at half the count, so lag k is at index 256 + k and the lags run from -256 to
    // 255.
    EXPECT_NEAR(r.values[256], 1.0, 1e-4);
    for (int k = -256; k < 256; ++k) EXPECT_NEAR(r.values[256 + k], std::cos(2 * kPi * k / 64), 1e-4) << k;
}

// Fixes the sign of the lag: it is positive when A comes later than B. With 512 lags the peak is
// at 256 + 37 = 293, and at 219 once the channels change places.
TEST(CorrelationComputation, DelayedChannelPeaksAtItsDelay) {
    constexpr int kSamples = 4096, kDelay = 37, kN = 512;
    Fixture f({{1, kSamples}, {2, kSamples}});
    Noise noise(7);
    std::vector<float> b(kSamples);
    for (float& v : b) v = noise.Next();
    // The zeros at the head of A stay outside the frame, which covers samples 1744 to 2255.
    for (int i = 0; i < kSamples; ++i) {
        f.Samples(2)[i] = b[i];
        f.Samples(1)[i] = i >= kDelay ? b[i - kDelay] : 0.0f;  // A repeats B 37 samples later
    }
    for (bool bDelayed : {false, true}) {
        CorrCase c(bDelayed ? 2 : 1, bDelayed ? 1 : 2, kN);
        CCorrelationComputation cross(c.settings, true);
        cross.ComputeFrame(2000.0);
        const CrossChannelResult& r = cross.result();
        ASSERT_EQ(r.count, kN);
        const int expected = kN / 2 + (bDelayed ? -kDelay : kDelay);
        EXPECT_EQ(PeakIndex(r), expected);
        // Of the 512 samples, 475 have their partner inside the frame, so the peak is near 475 /
        // 512 = 0.93 and not 1. The tolerance leaves room for chance correlation of the other 37.
        EXPECT_NEAR(r.values[expected], (kN - kDelay) / double(kN), 0.05);
    }
}

// Each frame is correlated by itself and the results are averaged lag by lag. B is half of A plus
// noise of its own, so the correlation differs from frame to frame and a wrong start or a missed
// frame shows up in the mean.
TEST(CorrelationComputation, RangeIsTheMeanOfItsFramesCorrelations) {
    constexpr int kN = 64;
    Fixture f({{1, 1000}, {2, 1000}});
    Noise noise(11);
    for (int i = 0; i < 1000; ++i) {
        f.Samples(1)[i] = noise.Next();
        f.Samples(2)[i] = 0.5f * f.Samples(1)[i] + noise.Next();
    }
    CorrCase c(1, 2, kN);
    c.settings.batchAveraging.overlap = 50;
    CCorrelationComputation cross(c.settings, true);
    cross.ComputeAveraged(1, 100.0, 300.0);  // samples 100 .. 300: 201 samples, frames at 100, 132, ...
    const CrossChannelResult& r = cross.result();
    ASSERT_EQ(r.count, kN);
    // An overlap of 50 % moves the frame by 32 samples: (201 - 64) / 32 + 1 = 5 frames, starting
    // at 100, 132, 164, 196 and 228. One more at 260 would end at 323, past the range.
    const int frames = (201 - kN) / 32 + 1;
    EXPECT_EQ(r.averagedFrameCount, frames);
    for (int tau = -kN / 2; tau < kN / 2; ++tau) {
        double mean = 0.0;
        for (int j = 0; j < frames; ++j) {
            const int s = 100 + 32 * j;
            mean += crosstest::DirectCorrelation(f.Samples(1) + s, f.Samples(2) + s, kN, tau);
        }
        EXPECT_NEAR(r.values[kN / 2 + tau], mean / frames, 1e-4) << tau;
    }
    // The range's ends may come in either order.
    const std::vector<float> forward(r.values);
    // forward is a copy, so it keeps the first run's values through this call. The comparison is
    // exact: swapped ends must give the same frames in the same order of summation.
    cross.ComputeAveraged(1, 300.0, 100.0);
    EXPECT_EQ(cross.result().values, forward);
}

TEST(CorrelationComputation, FrameCountFollowsTheOverlapStep) {
    Fixture f({{1, 2000}});
    f.Fill(
        1, [](int i) { return static_cast<float>(std::sin(i * 0.37) + std::cos(i * 0.011)); }, 2000);
    CorrCase c(1, 0, 512);
    c.settings.batchAveraging.overlap = 50;
    CCorrelationComputation auto_(c.settings, false);
    auto_.ComputeAveraged(1, 0.0, 1999.0);
    // The step is 256. The sixth frame covers 1280 to 1791; a seventh would start at 1536 and need
    // samples up to 2047, beyond the range.
    EXPECT_EQ(auto_.result().averagedFrameCount, 6);  // 1 + 1488 / 256
}

// A shorter channel B: the range reads only what B holds (the sanitizer sees any read past it).
TEST(CorrelationComputation, RangeReadsNoMoreOfBThanItHolds) {
    // The range asks for 4000 samples, enough for 31 frames of 128, but B ends after 700. The five
    // frames that fit use 640 of them.
    Fixture f({{1, 4000}, {2, 700}});
    Noise noise(5);
    for (int i = 0; i < 4000; ++i) f.Samples(1)[i] = noise.Next();
    // B equals A for as long as it lasts, so a frame built wholly from real samples gives 1 at lag
    // 0, index 64.
    for (int i = 0; i < 700; ++i) f.Samples(2)[i] = f.Samples(1)[i];
    CorrCase c(1, 2, 128);
    c.settings.batchAveraging.overlap = 0;
    CCorrelationComputation cross(c.settings, true);
    cross.ComputeAveraged(1, 0.0, 3999.0);
    const CrossChannelResult& r = cross.result();
    ASSERT_EQ(r.count, 128);
    EXPECT_EQ(r.averagedFrameCount, 700 / 128);
    EXPECT_NEAR(r.values[64], 1.0, 1e-4);
}

// Requests that have no defined result leave none, and change no sizes.
TEST(CorrelationComputation, UndefinedRequestsLeaveNoResult) {
    // One row is one request. kind is used for ranges only; rows with a negative to go through
    // ComputeFrame, which takes no kind.
    struct Case {
        const char* what;
        int n;
        int overlap;
        int kind;
        double from, to;  // to < 0: one frame at from
        int channelB;
    };
    // Each time is in ms at one sample per ms. A frame of 512 centred on 1744 ends on sample 1999,
    // the last one, and is refused; centred on 255 it would start at -1. An overlap of 100 % would
    // leave a step of zero, so the frames could not advance. The range 100 to 500 holds 401
    // samples, fewer than 512.
    const Case cases[] = {
        {"frame length not a power of two", 1000, 10, 1, 1000.0, -1.0, 2},
        {"frame length above the transform's", 65536, 10, 1, 1000.0, -1.0, 2},
        {"overlap of 100 %", 512, 100, 1, 0.0, 1999.0, 2},
        {"range shorter than a frame", 512, 10, 1, 100.0, 500.0, 2},
        {"range of one sample", 64, 10, 1, 100.0, 100.2, 2},
        {"peak hold", 64, 10, 0, 0.0, 1999.0, 2},
        {"exponential mean", 64, 10, 2, 0.0, 1999.0, 2},
        {"frame ending on the last sample", 512, 10, 1, 1744.0, -1.0, 2},
        {"frame before the data start", 512, 10, 1, 255.0, -1.0, 2},
        {"rates that differ", 64, 10, 1, 1000.0, -1.0, 3},
        {"missing channel", 64, 10, 1, 1000.0, -1.0, 99},
    };
    // Channel 3 is off by a millionth of a hertz, so the two rates have to be equal, not just
    // close. Channel 99 is not in the fixture at all.
    Fixture f({{1, 2000}, {2, 2000}, {3, 2000, 1000.000001}});
    Noise noise(9);
    for (int id : {1, 2, 3})
        for (int i = 0; i < 2000; ++i) f.Samples(id)[i] = noise.Next();
    for (const Case& k : cases) {
        CorrCase c(1, k.channelB, k.n);
        c.settings.batchAveraging.overlap = k.overlap;
        CCorrelationComputation cross(c.settings, true);
        if (k.to < 0)
            cross.ComputeFrame(k.from);
        else
            cross.ComputeAveraged(k.kind, k.from, k.to);
        EXPECT_EQ(cross.result().count, 0) << k.what;
        EXPECT_TRUE(cross.result().values.empty()) << k.what;
        EXPECT_EQ(cross.result().averagedFrameCount, 0) << k.what;
    }
    // The last frame that ends before the last sample is taken.
    CorrCase c(1, 2, 512);
    CCorrelationComputation cross(c.settings, true);
    // This frame covers 1487 to 1998, one sample earlier than the refused row above, which pins
    // the limit from both sides.
    cross.ComputeFrame(1743.0);
    EXPECT_EQ(cross.result().count, 512);
}

// With its mean removed a constant has no energy, and normalising would divide zero by zero. The
// result keeps its 64 lags and holds exact zeros; a NaN would fail the comparison.
TEST(CorrelationComputation, FlatFrameCorrelatesToZeros) {
    Fixture f({{1, 1000}});
    f.Fill(
        1, [](int) { return 2.5f; }, 1000);
    CorrCase c(1, 0, 64);
    CCorrelationComputation auto_(c.settings, false);
    auto_.ComputeFrame(500.0);
    ASSERT_EQ(auto_.result().count, 64);
    for (float v : auto_.result().values) EXPECT_EQ(v, 0.0f);
}

// ---- coherence

struct CohCase {
    SpectrumGraphSettings settings{};
    SpectrumPaneOptions options{};
    // The response goes into analysis.channel and the input into analysis.inputChannel. The frame
    // is 2.56 samples per line, so 400 lines take 1024 samples and 25 take 64. Zero overlap makes
    // the frames adjoin, so a range of 200 * 1024 samples gives 200 frames.
    CohCase(int input, int response, int lines) {
        InitCoherenceSettings(&settings, &options);
        settings.analysis.inputChannel = input;
        settings.analysis.channel = response;
        settings.analysis.lines = lines;
        settings.rangeAveraging.overlap = 0;
    }
};

// Both ends are included, hence the two + 1. The 0.0 start value makes the sum a double; an
// integer 0 would cut off the fraction at every step.
double MeanOf(const CrossChannelResult& r, int first, int last) {
    return std::accumulate(r.values.begin() + first, r.values.begin() + last + 1, 0.0) / (last - first + 1);
}

// With y = x + n and equal power in x and n, coherence is Sxx * Sxx / (Sxx * 2 Sxx) = 0.5 at every
// line.
TEST(CoherenceComputation, SignalWithEqualNoiseHasCoherenceOneHalf) {
    constexpr int kFrames = 200, kN = 1024;
    Fixture f({{1, kFrames * kN + 1}, {2, kFrames * kN + 1}});
    Noise x(21), n(22);
    for (int i = 0; i <= kFrames * kN; ++i) {
        f.Samples(1)[i] = x.Next();
        f.Samples(2)[i] = f.Samples(1)[i] + n.Next();
    }
    CohCase c(1, 2, 400);
    CCoherenceComputation coherence(c.settings);
    coherence.ComputeAveraged(1, 0.0, kFrames * kN);
    const CrossChannelResult& r = coherence.result();
    ASSERT_EQ(r.count, 401);
    EXPECT_DOUBLE_EQ(r.step, 0.9765625);
    EXPECT_EQ(r.averagedFrameCount, kFrames);
    EXPECT_NEAR(MeanOf(r, 1, 400), 0.5, 0.03);
}

// A linear filter keeps two channels coherent, whatever its gain. The response is the difference
// of neighbouring samples, which is weak at low frequencies. Kind 2, the exponential mean, is
// defined here, though the correlation refuses it.
TEST(CoherenceComputation, FilteredInputIsCoherentWhereTheFilterPasses) {
    constexpr int kSamples = 64 * 1024 + 1;
    Fixture f({{1, kSamples}, {2, kSamples}});
    Noise x(31);
    for (int i = 0; i < kSamples; ++i) f.Samples(1)[i] = x.Next();
    for (int i = 0; i < kSamples; ++i)
        f.Samples(2)[i] = f.Samples(1)[i] - (i > 0 ? f.Samples(1)[i - 1] : 0.0f);
    CohCase c(1, 2, 400);
    CCoherenceComputation coherence(c.settings);
    for (int kind : {1, 2}) {
        coherence.ComputeAveraged(kind, 0.0, kSamples - 1);
        const CrossChannelResult& r = coherence.result();
        ASSERT_EQ(r.count, 401) << kind;
        for (int k = 0; k < r.count; ++k) {
            const double gain = 2.0 * std::sin(kPi * k / 1024.0);  // |1 - e^-jw| at line k
            if (gain > 0.1) {
                EXPECT_GT(r.values[k], 0.99) << "kind " << kind << " line " << k;
            }
        }
    }
}

// Without averaging, |X Y*|^2 / (|X|^2 |Y|^2) is 1 for two unrelated noises as well. Coherence
// says something about the channels only after several frames.
TEST(CoherenceComputation, OneFrameIsCoherentEverywhere) {
    Fixture f({{1, 3000}, {2, 3000}});
    Noise x(41), y(42);
    for (int i = 0; i < 3000; ++i) {
        f.Samples(1)[i] = x.Next();
        f.Samples(2)[i] = y.Next();
    }
    CohCase c(1, 2, 400);
    CCoherenceComputation coherence(c.settings);
    coherence.ComputeFrame(1500.0);
    const CrossChannelResult& r = coherence.result();
    ASSERT_EQ(r.count, 401);
    for (int k = 0; k < r.count; ++k) EXPECT_NEAR(r.values[k], 1.0, 1e-4) << k;
}

TEST(CoherenceComputation, AcCouplingTakesTheOffsetsOutOfLineZero) {
    constexpr int kSettle = 8000, kFrames = 100, kN = 1024;
    constexpr int kSamples = kSettle + kFrames * kN + 1;
    Fixture f({{1, kSamples}, {2, kSamples}});
    Noise x(51), n(52);
    for (int i = 0; i < kSamples; ++i) {
        f.Samples(1)[i] = 5.0f + x.Next();
        f.Samples(2)[i] = -3.0f + f.Samples(1)[i] + n.Next();
    }
    CohCase c(1, 2, 400);
    CCoherenceComputation coherence(c.settings);
    coherence.ComputeAveraged(1, kSettle, kSamples - 1);
    EXPECT_GT(coherence.result().values[0], 0.99);  // the offsets dominate line 0

    // Zero switches the coupling on, one field for the response and one for the input. The
    // computation was built before these writes, so the test relies on it reading c.settings at
    // the next call.
    c.settings.acOff = 0;
    c.settings.inputAcOff = 0;
    coherence.ComputeAveraged(1, kSettle, kSamples - 1);
    const CrossChannelResult& r = coherence.result();
    ASSERT_EQ(r.count, 401);
    EXPECT_NEAR(r.values[0], MeanOf(r, 10, 400), 0.15);
}

TEST(CoherenceComputation, UndefinedRequestsLeaveNoResult) {
    struct Case {
        const char* what;
        int lines;
        int overlap;
        int kind;
        double from, to;  // to < 0: one frame at from
        int response;
    };
    // 300 lines need 300 * 2.56 = 768 samples, not a power of two. 400 lines need 1024, while the
    // range 0 to 1000 holds 1001. Channel 3 runs at half the rate of channel 1.
    const Case cases[] = {
        {"300 lines: 768 samples", 300, 0, 1, 1500.0, -1.0, 2},
        {"overlap of 100 %", 25, 100, 1, 0.0, 2999.0, 2},
        {"peak hold", 25, 0, 0, 0.0, 2999.0, 2},
        {"range shorter than a frame", 400, 0, 1, 0.0, 1000.0, 2},
        {"rates that differ", 25, 0, 1, 1500.0, -1.0, 3},
        {"missing channel", 25, 0, 1, 1500.0, -1.0, 99},
        {"no lines", 0, 0, 1, 1500.0, -1.0, 2},
    };
    Fixture f({{1, 3000}, {2, 3000}, {3, 3000, 500.0}});
    Noise noise(61);
    for (int id : {1, 2, 3})
        for (int i = 0; i < 3000; ++i) f.Samples(id)[i] = noise.Next();
    for (const Case& k : cases) {
        CohCase c(1, k.response, k.lines);
        c.settings.rangeAveraging.overlap = k.overlap;
        CCoherenceComputation coherence(c.settings);
        if (k.to < 0)
            coherence.ComputeFrame(k.from);
        else
            coherence.ComputeAveraged(k.kind, k.from, k.to);
        EXPECT_EQ(coherence.result().count, 0) << k.what;
        EXPECT_TRUE(coherence.result().values.empty()) << k.what;
    }
}

}  // namespace
