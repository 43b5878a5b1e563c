/*
 * Follows pulses from raw levels to speeds, one stage per test. Levels or a thresholded signal
 * become a mask with the edges marked, the mask becomes pulse times, the times are smoothed
 * against jitter, and the intervals between times become rates. Bad settings give -1, whereas a
 * mask without pulses gives a plain count of 0.
 */
#include "dsp/pulse_edges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> MaskAt(int n, const std::vector<int>& marks) {
    std::vector<std::uint8_t> mask(n, 0);
    // Marks are used as indices unchecked, so each must lie in 0 to n - 1.
    for (int i : marks) mask[i] = 1;
    return mask;
}

TEST(PulseEdges, MarksTheChosenEdge) {
    const std::vector<std::uint8_t> levels = {0, 0, 1, 1, 0, 1};
    std::vector<std::uint8_t> out;
    // The return value is the number of samples, 6, not the two rising edges; an edge is marked at
    // the first sample of the new level.
    EXPECT_EQ(MarkPulseEdges(&out, 0, 0, 6, levels.data()), 6);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(MarkPulseEdges(&out, 1, 0, 6, levels.data()), 6);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0}));
    // The second mode value inverts the mask: each sample that is not a rising edge is marked.
    EXPECT_EQ(MarkPulseEdges(&out, 0, 1, 6, levels.data()), 6);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(MarkPulseEdges(&out, 2, 0, 6, levels.data()), -1);
    // A refused call also drops the mask left by the call before.
    EXPECT_TRUE(out.empty());

    const std::vector<float> signal = {-1.0f, 0.5f, 2.0f, 0.4f, 0.5f};
    // A sample equal to the threshold counts as high, so the 0.5 at 1 and at 4 are rising edges.
    EXPECT_EQ(MakeEdgeMaskFromSignal(&out, 0.5f, 0, 0, 5, signal.data()), 5);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 1, 0, 0, 1}));
}

TEST(PulseEdges, TimesOfMarkedSamples) {
    // The old entry must be gone even when no pulse is found.
    std::vector<double> times = {9.0};
    const std::vector<std::uint8_t> none(10, 0);
    EXPECT_EQ(PulseTimesFromMask(&times, 1.0f, 100.0f, 10, none.data()), 0);
    EXPECT_TRUE(times.empty());
    const std::vector<std::uint8_t> mask = MaskAt(10, {2, 7});
    EXPECT_EQ(PulseTimesFromMask(&times, 1.0f, 100.0f, 10, mask.data()), 2);
    EXPECT_DOUBLE_EQ(times[1], 0.07);
    EXPECT_EQ(PulseTimesFromMask(&times, 0.0f, 100.0f, 10, mask.data()), -1);
    EXPECT_EQ(PulseTimesFromMask(&times, 1.0f, 0.0f, 10, mask.data()), -1);
}

TEST(PulseEdges, TriangularAverageWeighsByDistance) {
    // The pointer passed is the centre. A neighbour at distance k weighs w + 1 - |k|, and the sum
    // is divided by the total weight, so w = 0 leaves the centre alone.
    const std::int32_t c[] = {0, 10, 40, 20, 0};
    EXPECT_DOUBLE_EQ(TriangularAverage(0.0, c + 2), 40.0);
    // Weights 1, 2, 1.
    EXPECT_DOUBLE_EQ(TriangularAverage(1.0, c + 2), (10 + 80 + 20) / 4.0);
    // w = 1.5: weights 1.5, 2.5, 1.5 over |k| <= 1.
    EXPECT_DOUBLE_EQ(TriangularAverage(1.5, c + 2), (15 + 100 + 30) / 5.5);
}

TEST(PulseEdges, SmoothingNeedsEnoughPulses) {
    std::vector<int> marks;
    for (int i = 0; i < 12; ++i) marks.push_back(5 + 10 * i);
    std::vector<std::uint8_t> mask = MaskAt(200, marks);
    std::vector<double> out;
    // 12 pulses with P = 1 and K = 5: m must exceed 2K + 2.
    EXPECT_EQ(SmoothPulseTimes(&out, 1.0f, 1000.0f, 200, mask.data(), 5), -1);
    // One more pulse at the same spacing makes 13, the first count above 2 * 5 + 2 = 12.
    mask[125] = 1;
    EXPECT_EQ(SmoothPulseTimes(&out, 1.0f, 1000.0f, 200, mask.data(), 5), 13);
    // Evenly spaced pulses keep their times.
    for (int i = 0; i < 13; ++i) EXPECT_NEAR(out[i], (5 + 10 * i) / 1000.0, 1e-12) << i;
    // Three turns of four pulses are needed as well.
    EXPECT_EQ(SmoothPulseTimes(&out, 5.0f, 1000.0f, 200, mask.data(), 0), -1);
}

TEST(PulseEdges, SmoothingAveragesJitterAtSteadySpeed) {
    // A steady pulse train with ±1-sample jitter: the refined times lie closer to the true ones.
    std::vector<int> marks;
    std::vector<double> truth;
    for (int i = 0; i < 60; ++i) {
        truth.push_back(20.0 + 30.0 * i);
        // The jitter of +1, -1, 0 sums to zero over any three pulses in a row, so averaging can
        // remove it.
        marks.push_back(20 + 30 * i + (i % 3 == 0 ? 1 : (i % 3 == 1 ? -1 : 0)));
    }
    const std::vector<std::uint8_t> mask = MaskAt(2000, marks);
    std::vector<double> out;
    ASSERT_EQ(SmoothPulseTimes(&out, 1.0f, 1.0f, 2000, mask.data(), 5), 60);
    double rawError = 0.0, smoothError = 0.0;
    // The ten pulses at either end are left out, as a window of half-width 5 is not complete
    // there. The raw error over the other 40 is 27 samples, so the smoothed one must stay below
    // 13.5.
    for (int i = 10; i < 50; ++i) {
        rawError += std::abs(marks[i] - truth[i]);
        smoothError += std::abs(out[i] - truth[i]);
    }
    EXPECT_LT(smoothError, rawError * 0.5);
}

TEST(PulseEdges, RatesFromIntervals) {
    const double t[] = {0.0, 0.5, 0.75, 1.0};
    std::vector<float> rates;
    EXPECT_EQ(PulseIntervalsToRates(&rates, 2.0f, 4, t), 4);
    // With two pulses per turn an interval of 0.5 s is 1 / (2 * 0.5) = 1 turn per second. A rate
    // belongs to the interval ending at its pulse; the first pulse has none and repeats the next
    // rate.
    EXPECT_EQ(rates, (std::vector<float>{1.0f, 1.0f, 2.0f, 2.0f}));
    // One time has no interval: refused rather than read past the end.
    EXPECT_EQ(PulseIntervalsToRates(&rates, 2.0f, 1, t), -1);
    EXPECT_EQ(PulseIntervalsToRates(&rates, 0.0f, 4, t), -1);
}

}  // namespace
