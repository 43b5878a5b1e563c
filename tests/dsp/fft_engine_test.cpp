/*
 * Exercises the FFT engine from its settings to its spectra, correlations and order lines, and
 * then the bin routines beneath them. A test sets the frame, and where needed the window,
 * averaging or order analysis, before it calls a computing method, because those settings fix the
 * buffer sizes and the frames taken. Expected values come from reference blocks, from tones whose
 * lines and powers are known, or from plain loops over the same data. Refused settings must leave
 * the earlier ones in force, and input that yields no frame must give zeros.
 */
#include "dsp/fft_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/complex_polar.h"
#include "dsp/fft_reference.h"
#include "dsp/vector_builds.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Compares by value, so a negative zero passes, while a NaN fails because it differs from 0.0.
bool AllZero(const std::vector<CComplex>& v) {
    for (const CComplex& c : v)
        if (c.re != 0.0 || c.im != 0.0) return false;
    return true;
}

// The line counts follow from a frame of 1024: 1024 / 2.56 + 1 = 401 lines and 1024 / 2 + 1 = 513
// bins. Bands -6 to 4 make 11 outputs.
TEST(FftEngineTest, Defaults) {
    CFftEngine e;
    EXPECT_EQ(e.outputCount, 11);
    ASSERT_EQ(e.bandTable.size(), 11u);
    EXPECT_EQ(e.bandTable.front().index, -6);
    EXPECT_EQ(e.bandTable.back().index, 4);
    EXPECT_EQ(e.firstBand, -6);
    EXPECT_EQ(e.lastBand, 4);
    EXPECT_EQ(e.lines, 401);
    EXPECT_EQ(e.bins, 513);
}

TEST(FftEngineTest, FrameSettings) {
    CFftEngine e;
    // The mode selects how many lines are put out: 1024 / 2.56 + 1, 1024 / 2 + 1 or all 1024.
    for (auto [mode, expected] : {std::pair{0, 401}, std::pair{1, 513}, std::pair{2, 1024}}) {
        e.SetLineMode(mode);
        EXPECT_EQ(e.SetFrame(1024, 0.0f), expected) << mode;
    }
    e.SetLineMode(7);
    EXPECT_EQ(e.SetFrame(2048, 10.0f), 1024);  // an unknown mode keeps the count
    // The line count still follows the new frame, 2048 / 2.56 + 1 = 801, although the output count
    // did not change.
    EXPECT_EQ(e.lines, 801);
    // Refused are sizes that are no power of two, too large, zero or negative, and overlaps that
    // leave no step: 4 points at 90 % would advance by 0.4 of a sample. NaN is refused too.
    for (auto [size, overlap] :
         {std::pair{1000, 0.0f}, std::pair{65536, 0.0f}, std::pair{0, 0.0f}, std::pair{-8, 0.0f},
          std::pair{1024, 100.0f}, std::pair{4, 90.0f}, std::pair{1024, NAN}}) {
        EXPECT_EQ(e.SetFrame(size, overlap), -1) << size << " " << overlap;
    }
    // The last accepted frame survives all the refused calls.
    EXPECT_EQ(e.frameSize, 2048);
    EXPECT_EQ(e.overlap, 10.0f);

    // The arguments are lines per order, highest order and width in lines; the width must be odd
    // and positive. An accepted call gives 2 · 50 + 1 = 101 lines.
    EXPECT_EQ(e.SetOrderAnalysis(1, 50.0f, 2), -1);
    EXPECT_EQ(e.SetOrderAnalysis(0, 50.0f, 3), -1);
    EXPECT_EQ(e.SetOrderAnalysis(1, 0.0f, 3), -1);
    EXPECT_EQ(e.SetOrderAnalysis(1, 50.0f, -1), -1);
    EXPECT_EQ(e.SetOrderAnalysis(1000, 3e36f, 3), -1);  // more order lines than an int counts
    EXPECT_EQ(e.orderWidth, 1);
    EXPECT_EQ(e.SetOrderAnalysis(2, 50.0f, 3), 101);
    EXPECT_EQ(e.outputCount, 101);

    CFftEngine o;
    // The frame size comes from the order settings: 2 · 50 · 2.56 = 256 points, with 50 · 2.56 =
    // 128 as the factor.
    EXPECT_EQ(o.SetOrderFrame(2, 50.0f), 101);
    EXPECT_EQ(o.frameSize, 256);
    EXPECT_FLOAT_EQ(o.orderFactor, 128.0f);
    EXPECT_EQ(o.SetOrderFrame(1, 30.0f), -1);  // 76 points: no radix-2 frame
    EXPECT_EQ(o.frameSize, 256);
    // Equal limits are a valid range of one band; reversed limits and a zero band fraction are
    // refused and keep that band.
    EXPECT_EQ(o.SetOctaveBands(3, 1000.0f, 1000.0f), 1);
    EXPECT_EQ(o.SetOctaveBands(1, 100.0f, 10.0f), -1);
    EXPECT_EQ(o.SetOctaveBands(0, 10.0f, 100.0f), -1);
    EXPECT_EQ(o.bandCount, 1);
}

TEST(FftEngineTest, AveragedCrossSpectrumFrames) {
    dsptest::ForEachVectorBuild([] {
        CFftEngine e;
        ASSERT_EQ(e.SetFrame(1024, 50.0f), 401);
        EXPECT_EQ(e.FrameStep(), 512);
        // Half overlap advances by 512, so (4096 - 1024) / 512 + 1 = 7 frames fit.
        EXPECT_EQ(e.CountFrames(4096), 7);
        const std::vector<float> x = fftref::Noise(4096, 1), y = fftref::Noise(4096, 2);
        std::vector<CComplex> seven(1024), all(1024), three(1024), frame(1024), mean(1024);
        // Mode 2 averages the requested number of frames, and -1 stands for as many as fit. Seven
        // and -1 must therefore agree bit for bit, while three must not.
        e.AveragedCrossSpectrum(seven.data(), 4096, x.data(), y.data(), 2, 7);
        e.AveragedCrossSpectrum(all.data(), 4096, x.data(), y.data(), 2, -1);
        e.AveragedCrossSpectrum(three.data(), 4096, x.data(), y.data(), 2, 3);
        EXPECT_EQ(std::memcmp(seven.data(), all.data(), sizeof(CComplex) * 1024), 0);
        EXPECT_NE(std::memcmp(seven.data(), three.data(), sizeof(CComplex) * 1024), 0);

        // Mode 1 averages all the frames that fit and takes no notice of the count, here 0.
        e.AveragedCrossSpectrum(mean.data(), 4096, x.data(), y.data(), 1, 0);
        std::vector<CComplex> sum(1024);
        for (int j = 0; j < 7; ++j) {
            // The same frames taken one at a time: the last starts at 512 · 6 = 3072 and ends
            // exactly at sample 4096.
            e.CrossSpectrum(frame.data(), x.data() + 512 * j, y.data() + 512 * j);
            for (int k = 0; k < 1024; ++k) sum[k].AddAssign(frame[k]);
        }
        for (int k = 0; k < 1024; ++k) {
            ASSERT_DOUBLE_EQ(mean[k].re, sum[k].re / 7) << k;
            ASSERT_DOUBLE_EQ(mean[k].im, sum[k].im / 7) << k;
        }

        // Too short, an unknown mode, no count: zeros, never a read beyond the samples.
        for (auto [n, mode, count] : {std::tuple{1000, 2, -1}, std::tuple{1000, 1, 0}, std::tuple{4096, 0, 3},
                                      std::tuple{4096, 2, 0}, std::tuple{-5, 1, 0}}) {
            // The buffer starts as ones, so zeros afterwards prove that the call cleared it rather
            // than left it alone.
            std::vector<CComplex> out(1024, CComplex{1.0, 1.0});
            e.AveragedCrossSpectrum(out.data(), n, x.data(), y.data(), mode, count);
            EXPECT_TRUE(AllZero(out)) << n << " " << mode << " " << count;
        }
        std::vector<CComplex> h(1024, CComplex{1.0, 1.0});
        e.AveragedTransferFunction(h.data(), 4096, x.data(), y.data(), 0, 3);
        EXPECT_TRUE(AllZero(h));
        std::vector<float> coherence(1024, 1.0f), correlation(1024, 1.0f);
        e.AveragedCoherence(coherence.data(), 4096, x.data(), y.data(), 0, 3);
        // Averaged correlation gives zeros in mode 2, although the averaged cross spectrum accepts
        // the same mode and count.
        e.AveragedCrossCorrelation(correlation.data(), 4096, x.data(), y.data(), 2, 3);
        for (int k = 0; k < 1024; ++k) {
            ASSERT_EQ(coherence[k], 0.0f);
            ASSERT_EQ(correlation[k], 0.0f);
        }
    });
}

TEST(FftEngineTest, CoherenceAndH1MatchScipy) {
    dsptest::ForEachVectorBuild([] {
        const fftref::Blocks ref = fftref::Load("fft_cross.txt");
        const int total = 2048, n = 128;
        const std::vector<float> x = fftref::Noise(total, 777), noise = fftref::Noise(total, 4242);
        std::vector<float> y = x;
        // y is a short filter of x plus independent noise, which pulls the averaged coherence
        // below one. The first three samples stay copies of x, since the filter reaches back three
        // samples.
        for (int i = 3; i < total; ++i)
            y[i] = static_cast<float>(0.6 * double(x[i]) + 0.3 * double(x[i - 1]) - 0.2 * double(x[i - 3]) +
                                      0.25 * double(noise[i]));
        // The signals are generated here and not read from the file, so their first samples are
        // checked before results are compared; a different generator would make the reference
        // meaningless.
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(x[i], static_cast<float>(ref.at("x_head")[i]));
            ASSERT_EQ(y[i], static_cast<float>(ref.at("y_head")[i]));
        }

        CFftEngine e;
        ASSERT_EQ(e.SetFrame(n, 50.0f), 51);
        std::vector<float> coherence(n);
        // Step 64 gives (2048 - 128) / 64 + 1 = 31 frames. Averaging matters here, because a
        // single frame always has coherence one.
        e.AveragedCoherence(coherence.data(), total, x.data(), y.data(), 1, 0);
        std::vector<CComplex> h1(n);
        e.AveragedTransferFunction(h1.data(), total, x.data(), y.data(), 1, 0);
        for (int k = 0; k <= n / 2; ++k) {
            EXPECT_NEAR(coherence[k], ref.at("coherence")[k], 1e-5) << k;
            EXPECT_NEAR(h1[k].re, ref.at("h1_re")[k], 1e-5) << k;
            EXPECT_NEAR(h1[k].im, ref.at("h1_im")[k], 1e-5) << k;
        }

        // One frame is fully coherent with itself.
        e.Coherence(coherence.data(), x.data(), y.data());
        // Without averaging the squared cross spectrum equals the product of the two auto spectra,
        // so even the noisy y gives one.
        for (int k = 1; k < n; ++k) ASSERT_NEAR(coherence[k], 1.0, 1e-5) << k;
        std::vector<CComplex> h(n);
        e.TransferFunction(h.data(), x.data(), x.data());
        for (int k = 0; k < n; ++k) ASSERT_NEAR(h[k].re, 1.0, 1e-12) << k;

        // The reference correlation is compared without a window; this setting stays in force for
        // the correlations that follow.
        ASSERT_TRUE(e.SetWindow(0, 0, 0, 0));
        std::vector<float> correlation(n);
        e.CrossCorrelation(correlation.data(), x.data(), y.data());
        for (int k = 0; k < n; ++k) EXPECT_NEAR(correlation[k], ref.at("correlation")[k], 1e-7) << k;
        e.AutoCorrelation(correlation.data(), x.data());
        // Lag zero sits in the middle of the output, and a perfect match gives 1 / n = 0.0078125
        // there, not 1.
        EXPECT_NEAR(correlation[n / 2], 1.0 / n, 1e-8);

        // A flat frame has no variance: zeros, not NaN.
        const std::vector<float> flat(n, 3.0f);
        e.AutoCorrelation(correlation.data(), flat.data());
        for (float v : correlation) ASSERT_EQ(v, 0.0f);
        e.Coherence(coherence.data(), flat.data(), flat.data());
        EXPECT_EQ(coherence[5], 0.0f);
    });
}

TEST(FftEngineTest, AveragedCorrelationIsTheMeanOfTheFrames) {
    CFftEngine e;
    // Without overlap, 512 samples hold exactly two frames, starting at 0 and 256.
    ASSERT_EQ(e.SetFrame(256, 0.0f), 101);
    const std::vector<float> x = fftref::Noise(512, 8);
    std::vector<float> both(256), first(256), second(256);
    e.AveragedAutoCorrelation(both.data(), 512, x.data(), 1, 0);
    e.AutoCorrelation(first.data(), x.data());
    e.AutoCorrelation(second.data(), x.data() + 256);
    for (int k = 0; k < 256; ++k) ASSERT_NEAR(both[k], (first[k] + second[k]) / 2, 1e-7) << k;
}

// A correlation coefficient does not see a channel's offset or gain: an offset of a thousand
// times the signal's spread leaves every lag as it was, windowed or not, single or averaged.
TEST(FftEngineTest, CorrelationIgnoresOffsetAndGain) {
    for (int window : {0, 1}) {
        for (int n : {8, 512}) {
            SCOPED_TRACE("window " + std::to_string(window) + " N " + std::to_string(n));
            CFftEngine e;
            ASSERT_GE(e.SetFrame(n, 50.0f), 0);
            ASSERT_TRUE(e.SetWindow(window, 0, 0, 0));
            // Two frame lengths at half overlap give three frames for the averaged variant.
            const std::vector<float> x = fftref::Noise(2 * n, 31), y = fftref::Noise(2 * n, 32);
            std::vector<float> shiftedX(2 * n), shiftedY(2 * n);
            for (int i = 0; i < 2 * n; ++i) {
                shiftedX[i] = 3.0f * x[i] + 1000.0f;
                shiftedY[i] = 0.5f * (x[i] + y[i]) - 700.0f;
            }
            std::vector<float> plainY(2 * n);
            // The same mix as shiftedY without its offset, so for y only the offset differs, while
            // x also gets a gain of 3.
            for (int i = 0; i < 2 * n; ++i) plainY[i] = 0.5f * (x[i] + y[i]);
            std::vector<float> expected(n), got(n), expectedMean(n), gotMean(n);
            e.CrossCorrelation(expected.data(), x.data(), plainY.data());
            e.CrossCorrelation(got.data(), shiftedX.data(), shiftedY.data());
            e.AveragedCrossCorrelation(expectedMean.data(), 2 * n, x.data(), plainY.data(), 1, 0);
            e.AveragedCrossCorrelation(gotMean.data(), 2 * n, shiftedX.data(), shiftedY.data(), 1, 0);
            double top = 0.0;
            for (float v : expected) top = std::max(top, std::abs(static_cast<double>(v)));
            // Correlations are scaled by 1 / n, so top · n is the coefficient itself, near 1 / √2
            // for this mix. The check keeps the tolerances below, which are relative to top, from
            // being met by a vanishing correlation.
            ASSERT_GT(top * n, 0.5);  // the two channels share half their signal
            for (int k = 0; k < n; ++k) {
                // The float samples keep only about 1e-4 of the signal's detail under the offset.
                ASSERT_NEAR(got[k], expected[k], 2e-4 * top) << "lag " << k;
                ASSERT_NEAR(gotMean[k], expectedMean[k], 2e-4 * top) << "lag " << k;
            }
        }
    }
}

TEST(FftEngineTest, OrderSpectrum) {
    CFftEngine e;
    ASSERT_EQ(e.SetFrame(1024, 0.0f), 401);
    ASSERT_EQ(e.SetWindow(0, 0, 0, 0), true);
    ASSERT_EQ(e.SetOrderAnalysis(1, 10.0f, 1), 11);
    // 1024 Hz sampling: line k is k Hz. Rotation 20 Hz: order i at line 20·i.
    std::vector<float> s(2048);
    for (int i = 0; i < 2048; ++i)
        s[i] = static_cast<float>(std::sin(2 * kPi * 40 * i / 1024.0) +
                                  0.5 * std::sin(2 * kPi * 61 * i / 1024.0));
    std::vector<float> single(11), wide(11);
    const float overall = e.OrderSpectrum(single.data(), 20.0f, 1024.0f, 2048, s.data());
    EXPECT_NEAR(single[2], 1.0, 1e-5);
    EXPECT_NEAR(single[3], 0.0, 1e-5);  // line 60: the 61 Hz tone is a neighbour
    EXPECT_NEAR(overall, 1.25, 1e-4);   // lines up to order 10 + 0: both tones
    // Width 3 takes one neighbour on each side of an order's line.
    ASSERT_EQ(e.SetOrderAnalysis(1, 10.0f, 3), 11);
    e.OrderSpectrum(wide.data(), 20.0f, 1024.0f, 2048, s.data());
    EXPECT_NEAR(wide[3], 0.25, 1e-5);  // the largest of lines 59..61
    EXPECT_NEAR(wide[2], 1.0, 1e-5);

    std::vector<float> none(11, 9.0f);
    // 1000 samples are less than one frame of 1024: the result is zero and the old contents of the
    // output are cleared.
    EXPECT_EQ(e.OrderSpectrum(none.data(), 20.0f, 1024.0f, 1000, s.data()), 0.0f);
    for (float v : none) EXPECT_EQ(v, 0.0f);

    // Averaged in mode 0 over the two frames; a frame count larger than fits divides by what fits.
    e.SetAveraging({1, 0, 2});
    std::vector<float> averaged(11);
    e.OrderSpectrum(averaged.data(), 20.0f, 1024.0f, 2048, s.data());
    EXPECT_NEAR(averaged[2], 1.0, 1e-5);
    e.SetAveraging({1, 0, 5});
    e.OrderSpectrum(averaged.data(), 20.0f, 1024.0f, 2048, s.data());
    EXPECT_NEAR(averaged[2], 1.0, 1e-5);
    // Order spectra average in mode 0 and give zeros in mode 1, unlike the averaged cross
    // spectrum, where mode 0 gives zeros and mode 1 averages.
    e.SetAveraging({1, 1, 2});
    e.OrderSpectrum(averaged.data(), 20.0f, 1024.0f, 2048, s.data());
    EXPECT_EQ(averaged[2], 0.0f);
}

TEST(FftEngineTest, WeightingScalesLines) {
    CFftEngine e;
    std::vector<float> p(2001, 1.0f);
    // The last argument is the line spacing, so at 1.0 line k lies at k Hz. Without a weighting
    // set the values stay as they are.
    e.ApplyWeighting(p.data(), 2001, 1.0);
    EXPECT_EQ(p[100], 1.0f);
    e.SetWeighting(1);
    e.ApplyWeighting(p.data(), 2001, 1.0);
    EXPECT_FLOAT_EQ(p[1000], 1.0f);
    // The factor applies to power: -19.1 dB at 100 Hz is 10^-1.91, about 0.0123.
    EXPECT_NEAR(p[100], std::pow(10.0, -1.91), 1e-7);
    e.SetWeighting(2);
    std::vector<float> q(2, 1.0f);
    e.ApplyWeighting(q.data(), 2, 500.0);
    EXPECT_FLOAT_EQ(q[1], 1.0f);
}

// The parameter 0.5 is the value the window reaches at its last sample. Transforming before and
// after the change of frame shows that the window is rebuilt for 512 points with the same
// parameter, so index 511 holds 0.5.
TEST(FftEngineTest, ExponentialWindowSurvivesAFrameChange) {
    CFftEngine e;
    ASSERT_TRUE(e.SetWindow(3, 0.5f, 0, 0));
    const std::vector<float> x = fftref::Noise(1024, 3);
    std::vector<CComplex> out(1024);
    e.TransformWithBandPower(out.data(), x.data());
    ASSERT_EQ(e.SetFrame(512, 0.0f), 201);
    e.TransformWithBandPower(out.data(), x.data());
    EXPECT_EQ(e.transform.GetWindowParam(), 0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(e.transform.GetWindow()[511]), 0.5f);
    // An unknown window kind is refused and the exponential one stays selected.
    EXPECT_FALSE(e.SetWindow(9, 0, 0, 0));
    EXPECT_EQ(e.windowKind, 3);
}

TEST(FftEngineTest, BandPowerOfATransformedFrame) {
    CFftEngine e;
    e.SetWindow(0, 0, 0, 0);
    std::vector<float> s(1024);
    for (int i = 0; i < 1024; ++i) s[i] = static_cast<float>(2.0 * std::cos(2 * kPi * 50 * i / 1024.0));
    std::vector<CComplex> out(1024);
    EXPECT_NEAR(e.TransformWithBandPower(out.data(), s.data()), 4.0, 1e-5);
    e.SetLineRange(60, -1, true);
    EXPECT_NEAR(e.TransformWithBandPower(out.data(), s.data()), 0.0, 1e-5);
    std::vector<float> magnitude(1024), phase(1024);
    e.ToMagnitudePhase(magnitude.data(), phase.data(), out.data());
    EXPECT_NEAR(magnitude[50], 1.0, 1e-6);
    EXPECT_NEAR(magnitude[974], 1.0, 1e-6);
}

// The bin routines run a vector at a time yet give the plain loop's bits in every build, at an
// odd count (the tail one bin at a time), with zeros of both signs, an empty input bin and a
// product with an imaginary part among the bins.
TEST(FftEngineTest, BinRoutinesGiveThePlainLoopsBits) {
    const int count = 37;
    const std::vector<float> noise = fftref::Noise(6 * count, 11);
    std::vector<CComplex> a(count), b(count), c(count);
    for (int k = 0; k < count; ++k) {
        a[k] = {noise[6 * k], noise[6 * k + 1]};
        b[k] = {noise[6 * k + 2], noise[6 * k + 3]};
        // An auto spectrum is real, so its imaginary part is zero except in the bin altered below.
        c[k] = {noise[6 * k + 4], 0.0};
    }
    b[3] = {0.0, 0.0};
    b[4] = {-0.0, 0.0};
    a[5] = {-0.0, -0.0};
    c[6] = {0.0, 0.0};
    c[7] = {0.25, 0.5};  // not an auto spectrum: the modulus through hypot
    // Comparing bytes also tells -0 from +0, which a numeric comparison would not.
    auto same = [](const void* x, const void* y, std::size_t bytes) { return std::memcmp(x, y, bytes) == 0; };
    dsptest::ForEachVectorBuild([&] {
        std::vector<CComplex> got(count), expected(count);
        // A zero divisor of either sign, as in bins 3 and 4, must give a zero bin instead of
        // infinity or NaN.
        SafeDivideBins(got.data(), count, a.data(), b.data());
        for (int k = 0; k < count; ++k)
            expected[k] = ComplexNorm(b[k]) == 0.0 ? CComplex{} : ComplexDivide(a[k], b[k]);
        EXPECT_TRUE(same(got.data(), expected.data(), sizeof(CComplex) * count)) << "divide";

        ScaleBins(got.data(), count, a.data(), 1.0 / 3.0);
        for (int k = 0; k < count; ++k) expected[k] = {a[k].re * (1.0 / 3.0), a[k].im * (1.0 / 3.0)};
        EXPECT_TRUE(same(got.data(), expected.data(), sizeof(CComplex) * count)) << "scale";

        for (bool replacing : {false, true}) {
            std::vector<CComplex> sum = a, kept = b, plainSum = a;
            // Without replacing, the new bins are added to the sum; with it, the kept bins are
            // first subtracted, as in a sliding average. The kept bins become the new ones in both
            // cases. The order of the subtraction and addition matters, since another would round
            // differently.
            AddToRunningSum(sum.data(), kept.data(), c.data(), count, replacing);
            for (int k = 0; k < count; ++k) {
                plainSum[k].re = replacing ? plainSum[k].re - b[k].re + c[k].re : plainSum[k].re + c[k].re;
                plainSum[k].im = replacing ? plainSum[k].im - b[k].im + c[k].im : plainSum[k].im + c[k].im;
            }
            EXPECT_TRUE(same(sum.data(), plainSum.data(), sizeof(CComplex) * count)) << replacing;
            EXPECT_TRUE(same(kept.data(), c.data(), sizeof(CComplex) * count)) << replacing;
        }

        std::vector<float> coherence(count), plain(count);
        CoherenceOfBins(coherence.data(), count, a.data(), c.data(), b.data());
        for (int k = 0; k < count; ++k) {
            const CComplex p = ComplexMultiply(c[k], b[k]);
            const double m = p.im == 0.0 ? std::fabs(p.re) : std::hypot(p.re, p.im);
            // Where the product of the spectra is zero, as in bins 3 and 6, the coherence is
            // defined as zero.
            plain[k] = m > 0.0 ? static_cast<float>(ComplexNorm(a[k]) / m) : 0.0f;
        }
        EXPECT_TRUE(same(coherence.data(), plain.data(), sizeof(float) * count)) << "coherence";

        const double degrees = 57.29577951308232;
        // The product is formed in double and rounded to float once; the coherence buffer merely
        // serves as output here.
        ScaleFloats(coherence.data(), noise.data(), count, degrees);
        for (int k = 0; k < count; ++k) plain[k] = static_cast<float>(noise[k] * degrees);
        EXPECT_TRUE(same(coherence.data(), plain.data(), sizeof(float) * count)) << "floats";
    });
}

// MVX_SIMD names the widest build a run may take; another word, or none, leaves all of them.
TEST(FftEngineTest, SimdVariableNarrowsTheBuilds) {
    using fftlanes::Build;
    const char* saved = std::getenv("MVX_SIMD");
    // The value is copied because the pointer from getenv may become invalid once setenv or
    // unsetenv changes the variable.
    const std::string kept = saved ? saved : "";
    // Matching is case-sensitive: "AVX2" is not a known word, so it sets no limit, just like the
    // empty string.
    for (auto [value, build] : {std::pair{"avx2", Build::kAvx2Fma}, std::pair{"avx", Build::kAvx},
                                std::pair{"baseline", Build::kBaseline}, std::pair{"AVX2", Build::kAvx512},
                                std::pair{"", Build::kAvx512}}) {
        setenv("MVX_SIMD", value, 1);
        EXPECT_EQ(fftlanes::BuildLimitFromEnvironment(), static_cast<int>(build)) << value;
    }
    unsetenv("MVX_SIMD");
    EXPECT_EQ(fftlanes::BuildLimitFromEnvironment(), static_cast<int>(Build::kAvx512));
    // The environment belongs to the whole process, so the former value is put back; if there was
    // none, the variable stays unset.
    if (saved) setenv("MVX_SIMD", kept.c_str(), 1);
}

}  // namespace
