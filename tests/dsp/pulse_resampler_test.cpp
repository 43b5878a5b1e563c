/*
 * Checks the interpolation of an evenly sampled signal at arbitrary times with a windowed sinc
 * kernel. The kernel is built for the fraction between two samples and for a cutoff that falls
 * with the point rate, so slow point rates also filter out what they cannot carry. Tests go from
 * the kernel tables to single positions, then to whole lists of times, the class that stores its
 * inputs, and several channels at once.
 */
#include "dsp/pulse_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> Sines(int n, double rate) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::sin(2 * kPi * 37.0 * i / rate) +
                                  0.5 * std::cos(2 * kPi * 120.0 * i / rate));
    return x;
}

// The sum from Sines at any time, as the exact answer between samples; both must keep the same
// frequencies and amplitudes.
double SinesAt(double t) {
    return std::sin(2 * kPi * 37.0 * t) + 0.5 * std::cos(2 * kPi * 120.0 * t);
}

TEST(PulseResampler, KernelTablesMatchTheDirectFormula) {
    // The half-width is 18 divided by the cutoff: 18 / 0.5 = 36 and 18 / 0.01 = 1800.
    EXPECT_EQ(SincKernelHalfWidth(0.5f), 36);
    EXPECT_EQ(SincKernelHalfWidth(0.01f), 1800);
    EXPECT_EQ(SincKernelHalfWidth(0.0f), -1);
    for (const double frac : {0.0, 0.3, 0.999}) {
        SincKernel k;
        ASSERT_TRUE(BuildSincKernel(k, frac, 0.01f));
        ASSERT_EQ(k.halfWidth, 1800);
        // Taken from the float so that the reference has the same rounded cutoff as the kernel.
        const double fc = 0.01f;
        for (int i = 0; i < k.length; ++i) {
            // Distance of tap i from the wanted position, in samples. For frac = 0.3 it starts at
            // 1 - 1800 - 0.3 = -1799.3 and ends at 1800.7, which is outside the window, so the
            // last tap is 0.
            const double x = std::ceil(frac) - 1800 - frac + i;
            double direct = 0.0;
            if (x <= 1800) {
                // The sinc divides by x, so the centre tap needs its limit, 2fc.
                const double sinc = x == 0.0 ? 2 * fc : std::sin(2 * kPi * fc * x) / (kPi * x);
                direct = sinc * (0.54 + 0.46 * std::cos(kPi * x / 1800));
            }
            ASSERT_NEAR(k.kernel[i], direct, 1e-9) << frac << " " << i;
        }
        // At frac = 0 the last tap sits at exactly 1800, still inside the window, and need not be
        // an exact zero.
        if (frac != 0.0) {
            EXPECT_EQ(k.kernel[k.length - 1], 0.0);
        }
    }
}

TEST(PulseResampler, GrowsTheTablesForALowerCutoff) {
    SincKernel k;
    ASSERT_TRUE(BuildSincKernel(k, 0.0, 0.5f));
    // The first tables are larger than this cutoff needs: 2 * 1800 + 1 instead of 2 * 36 + 1 = 73.
    EXPECT_EQ(k.capacity, 3601);
    ASSERT_TRUE(BuildSincKernel(k, 0.0, 0.005f));
    EXPECT_EQ(k.length, 7201);
    // Growing makes room for half the asked cutoff, so a further small drop needs no new tables.
    EXPECT_EQ(k.capacity, 2 * SincKernelHalfWidth(0.0025f) + 1);
    ReleaseSincKernel(k);
    EXPECT_EQ(k.capacity, -1);
    EXPECT_FALSE(k.ready);
}

TEST(PulseResampler, IntegerPositionsGiveTheSamples) {
    const std::vector<float> x = Sines(400, 1000.0);
    SincKernel k;
    for (int i : {0, 50, 201, 399}) {
        // Clearing ready makes the call build a kernel for this position instead of using the one
        // left from the last.
        k.ready = 0;
        EXPECT_NEAR(InterpolateAt(i / 1000.0, 1000.0f, 1000.0f, 400, x.data(), k), x[i], 1e-6) << i;
    }
    // A time a rounding away from a sample: the tap beside the centre must not blow up.
    for (const double t : {0.123 - 1e-13, 0.2 + 1e-12, 0.05 - 4e-11}) {
        k.ready = 0;
        EXPECT_NEAR(InterpolateAt(t, 1000.0f, 1000.0f, 400, x.data(), k), x[std::lround(t * 1000)], 1e-6)
            << t;
    }
    k.ready = 0;
    EXPECT_EQ(InterpolateAt(-0.001, 1000.0f, 1000.0f, 400, x.data(), k), 0.0);
    // Sample 400 would be the first past the end; times outside the signal give 0.
    EXPECT_EQ(InterpolateAt(0.4, 1000.0f, 1000.0f, 400, x.data(), k), 0.0);
}

TEST(PulseResampler, BandLimitedSignalAtArbitraryTimes) {
    const double rate = 1000.0;
    const std::vector<float> x = Sines(4000, rate);
    std::vector<double> times;
    // Uneven steps of about 10 to 18 ms, kept at least half a second from both ends so the kernel
    // stays inside the signal.
    for (double t = 0.5; t < 3.4; t += 0.0137 + 0.004 * std::sin(t * 7)) times.push_back(t);
    const int n = static_cast<int>(times.size());
    // Half of either rate, 1000 and 300 Hz, lies above the 120 Hz part, so nothing may be lost.
    for (const float pointRate : {2000.0f, 600.0f}) {
        const std::vector<float> rates(n, pointRate);
        std::vector<float> out;
        ASSERT_EQ(ResampleAtTimes(&out, -1.0, -1.0, n, times.data(), rates.data(), 1000.0f, 4000, x.data()),
                  n);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(out[i], SinesAt(times[i]), 1e-3) << pointRate << " " << times[i];
    }
}

TEST(PulseResampler, LowPointRateRemovesWhatWouldAlias) {
    // At 100 points per second the 120 Hz part lies beyond the points' Nyquist frequency.
    const std::vector<float> x = Sines(4000, 1000.0);
    std::vector<double> times;
    for (int i = 100; i < 300; ++i) times.push_back(i * 0.01);
    const std::vector<float> rates(times.size(), 100.0f);
    std::vector<float> out;
    const int n = static_cast<int>(times.size());
    ASSERT_EQ(ResampleAtTimes(&out, -1.0, -1.0, n, times.data(), rates.data(), 1000.0f, 4000, x.data()), n);
    // Only the 37 Hz sine may remain; unfiltered, the 120 Hz part would show up at 120 - 100 = 20
    // Hz.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], std::sin(2 * kPi * 37.0 * times[i]), 0.02) << i;
}

TEST(PulseResampler, RangesAndMissingInputs) {
    const double times[] = {0.1, 0.2, 0.3, 0.4};
    int first, last;
    FindTimeIndexRange(&first, &last, 0.15, 0.35, 4, times);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    // Negative limits stand for no limit at that end.
    FindTimeIndexRange(&first, &last, -1.0, -1.0, 4, times);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    FindTimeIndexRange(&first, &last, 0.5, 0.9, 4, times);
    // No time is at or after 0.5, yet last is still set, so an empty range has to be recognised by
    // first.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, 3);

    const std::vector<float> x = Sines(1000, 1000.0);
    const float rates[] = {1000.0f, 1000.0f, 1000.0f, 1000.0f};
    std::vector<float> out;
    EXPECT_EQ(ResampleAtPoints(&out, -1, 3, 4, times, rates, 1000.0f, 1000, x.data()), -1);
    EXPECT_EQ(ResampleAtPoints(&out, 2, 1, 4, times, rates, 1000.0f, 1000, x.data()), -1);
    EXPECT_EQ(ResampleAtTimes(&out, 0.5, 0.9, 4, times, rates, 1000.0f, 1000, x.data()), -1);
    EXPECT_EQ(ResampleAtTimes(&out, 0.15, 0.35, 4, times, rates, 1000.0f, 1000, x.data()), 2);

    CPulseResampler resampler;
    resampler.SetSignal(1000.0f, 1000, x.data());
    // A signal alone is not enough; the pulse times must be set too.
    EXPECT_EQ(resampler.Resample(&out), -1);
    resampler.SetPulseTimes(4, times, rates);
    EXPECT_EQ(resampler.Resample(&out), 4);
    EXPECT_NEAR(out[3], x[400], 1e-6);
}

TEST(PulseResampler, ChannelsShareOneKernelPerPoint) {
    const std::vector<float> a = Sines(2000, 1000.0);
    std::vector<float> b(2000);
    // Since 7 and 2000 share no factor, this shuffles all samples of a, so swapped channels would
    // be noticed.
    for (int i = 0; i < 2000; ++i) b[i] = 2.0f * a[(i * 7) % 2000];
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) times.push_back(0.2 + i * 0.00513);
    const std::vector<float> rates(times.size(), 700.0f);
    const int n = static_cast<int>(times.size());
    std::vector<float> oneA, oneB, bothA, bothB;
    ResampleAtTimes(&oneA, -1.0, -1.0, n, times.data(), rates.data(), 1000.0f, 2000, a.data());
    ResampleAtTimes(&oneB, -1.0, -1.0, n, times.data(), rates.data(), 1000.0f, 2000, b.data());
    std::vector<float>* outs[] = {&bothA, &bothB};
    const float* signals[] = {a.data(), b.data()};
    ASSERT_EQ(
        ResampleChannelsAtTimes(outs, -1.0, -1.0, n, times.data(), rates.data(), 2, 1000.0f, 2000, signals),
        n);
    // Exact equality: sharing a kernel must not change a single bit compared with separate runs.
    EXPECT_EQ(bothA, oneA);
    EXPECT_EQ(bothB, oneB);
}

}  // namespace
