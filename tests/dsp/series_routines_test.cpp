/*
 * Checks routines that smooth, fill, differentiate, integrate and envelope a series, largely on
 * short inputs whose results can be worked out by hand. The series calls take the output first,
 * then the input and its length, and many return 0 when done and -1 when refused. Outputs are
 * preset to odd values where a test has to show that a refused or empty call writes nothing.
 * Several calls pass one buffer as both input and output, which pins how samples are read before
 * they are overwritten.
 */
#include "dsp/series_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Series = std::vector<float>;

// A failed size assertion returns from this helper only, not from the calling test, and keeps the
// loop from reading past the shorter series.
void ExpectSeries(const Series& got, const Series& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << i;
}

Series Wave(int n) {
    Series x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(0.37 * i) * 3.0 + 0.01 * i * i - 1.0);
    return x;
}

TEST(SeriesRoutines, MovingAverageClipsItsWindowAtTheEnds) {
    const Series in = {1, 2, 3, 4, 5};
    Series out(5);
    EXPECT_EQ(MovingAverage(out.data(), in.data(), 5, 4), 0);
    // Widths 4 and 5 both reach two samples to each side. Output 0 is the mean of 1, 2, 3 and
    // output 1 that of 1 to 4, so a clipped window is divided by the samples it holds.
    ExpectSeries(out, {2, 2.5f, 3, 3.5f, 4});
    MovingAverage(out.data(), in.data(), 5, 5);
    ExpectSeries(out, {2, 2.5f, 3, 3.5f, 4});
    MovingAverage(out.data(), in.data(), 5, 1);
    ExpectSeries(out, in);
    MovingAverage(out.data(), in.data(), 5, -4);
    ExpectSeries(out, in);
    // A window longer than the data: every output is a mean of a clipped window.
    const Series x = Wave(37);
    Series y(37);
    MovingAverage(y.data(), x.data(), 37, 101);
    double all = 0.0;
    for (float v : x) all += v;
    // Half of 101 reaches 50 samples to each side, past both ends from anywhere in 37 samples, so
    // one mean fits every output.
    for (float v : y) EXPECT_NEAR(v, all / 37, 1e-5);
    MovingAverage(y.data(), x.data(), 37, 9);
    for (int i = 0; i < 37; ++i) {
        double s = 0.0;
        int c = 0;
        for (int k = i - 4; k <= i + 4; ++k) {
            if (k >= 0 && k < 37) s += x[k], ++c;
        }
        EXPECT_NEAR(y[i], s / c, 1e-5) << i;
    }
    Series untouched = {7};
    EXPECT_EQ(MovingAverage(untouched.data(), in.data(), 0, 3), 0);
    EXPECT_EQ(untouched[0], 7.0f);
}

// The running sum against the plain re-sum of every window, on noise riding on large steps so
// that what leaves the window cancels what entered it; agreement to float precision of the
// data's scale.
TEST(SeriesRoutines, MovingAverageMatchesTheReSumOfEveryWindow) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int n : {1, 2, 7, 1000}) {
        Series x(n);
        for (int i = 0; i < n; ++i) x[i] = noise(random) + ((i / 50) % 2 ? 3000.0f : -20.0f);
        // The widths run up to 1 << 30, whose half added to an index still fits an int in the
        // check below.
        for (int width : {1, 2, 3, 6, 51, 200, n, n + 1, 2 * n + 3, 1 << 30}) {
            Series y(n);
            ASSERT_EQ(MovingAverage(y.data(), x.data(), n, width), 0);
            const int half = width / 2;
            for (int i = 0; i < n; ++i) {
                const int lo = std::max(0, i - half), hi = std::min(n - 1, i + half);
                double sum = 0.0;
                for (int k = lo; k <= hi; ++k) sum += x[k];
                ASSERT_NEAR(y[i], sum / (hi - lo + 1), 3000.0 * 1e-6) << n << " " << width << " " << i;
            }
        }
    }
}

TEST(SeriesRoutines, ExponentialAverage) {
    Series out = {9, 9, 9};
    const Series in = {0, 2, 2};
    EXPECT_EQ(ExponentialAverage(out.data(), in.data(), 3, 1), -1);
    ExpectSeries(out, {9, 9, 9});
    EXPECT_EQ(ExponentialAverage(out.data(), in.data(), 3, 2), 0);
    // With length 2 each later output lies halfway between the previous output and the new sample:
    // (0 + 2) / 2 = 1, then (1 + 2) / 2 = 1.5.
    ExpectSeries(out, {0, 1, 1.5f});
    Series inPlace = in;
    ExponentialAverage(inPlace.data(), inPlace.data(), 3, 2);
    ExpectSeries(inPlace, out);
}

TEST(SeriesRoutines, SmoothThreePointWorksInPlaceFromTheSecondPass) {
    const Series in = {0, 0, 4, 0, 0};
    Series out(5);
    EXPECT_EQ(SmoothThreePoint(out.data(), in.data(), 5, 1), 0);
    // The weights are 1/4, 1/2, 1/4 and the end samples are kept, so the 4 becomes 2 and gives 1
    // to each side.
    ExpectSeries(out, {0, 1, 2, 1, 0});
    SmoothThreePoint(out.data(), in.data(), 5, 2);
    // The second pass reads the left neighbour it has just written: sample 3 is (1.5 + 2 · 1 + 0)
    // / 4 = 0.875, where a pass over a separate copy would give 1.
    ExpectSeries(out, {0, 1, 1.5f, 0.875f, 0});
    EXPECT_EQ(SmoothThreePoint(out.data(), in.data(), 5, 0), -1);
    Series one = {3};
    SmoothThreePoint(one.data(), one.data(), 1, 3);
    ExpectSeries(one, {3});
    Series none = {8};
    EXPECT_EQ(SmoothThreePoint(none.data(), in.data(), 0, 1), 0);
    ExpectSeries(none, {8});
}

TEST(SeriesRoutines, FillDipsRaisesSamplesBelowTheirNeighbours) {
    Series out(3);
    const Series dip = {1, 0, 1}, bump = {0, 1, 0};
    // A sample below the mean of its two neighbours is raised to that mean; higher samples and the
    // two ends stay as they are.
    EXPECT_EQ(FillDips(out.data(), dip.data(), 3, 1), 0);
    ExpectSeries(out, {1, 1, 1});
    FillDips(out.data(), bump.data(), 3, 1);
    ExpectSeries(out, bump);
    EXPECT_EQ(FillDips(out.data(), dip.data(), 3, -1), -1);
    Series longer(6);
    const Series two = {4, 0, 0, 4, 2, 2};
    FillDips(longer.data(), two.data(), 6, 2);
    // Pass 1: 4, 2, 2, 4, 3, 2 (inner dips use the unchanged input); pass 2 in place: 4, 3, 3.5, 4, 3, 2.
    ExpectSeries(longer, {4, 3, 3.5f, 4, 3, 2});
}

TEST(SeriesRoutines, FindMaxMinMean) {
    struct Case {
        Series data;
        int maxIndex, minIndex;
        float mean;
    };
    // Ties go to the first index, and an empty series gives -1 for both indices and a mean of 0.
    for (const Case& c : {Case{{3, 1, 3, 1}, 0, 1, 2.0f}, Case{{5}, 0, 0, 5.0f}, Case{{}, -1, -1, 0.0f},
                          Case{{-2, 7, -4, 7, -4}, 1, 2, 0.8f}}) {
        int hi = 99, lo = 99;
        float mean = 99.0f;
        FindMaxMinMean(&hi, &lo, &mean, c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_EQ(hi, c.maxIndex);
        EXPECT_EQ(lo, c.minIndex);
        EXPECT_FLOAT_EQ(mean, c.mean);
    }
}

TEST(SeriesRoutines, DifferentiateAndIntegrate) {
    Series out(4, 9.0f);
    const Series in = {1, 4, 2, 2};
    EXPECT_EQ(DifferentiateSeries(out.data(), in.data(), 4, 0.5), 0);
    // Each output is the step from the previous sample times the factor, (4 - 1) · 0.5 = 1.5, and
    // the first, with no sample before it, is 0.
    ExpectSeries(out, {0, 1.5f, -1, 0});
    Series inPlace = in;
    // In place, a sample is still needed for the next difference after its slot has been
    // overwritten.
    DifferentiateSeries(inPlace.data(), inPlace.data(), 4, 0.5);
    ExpectSeries(inPlace, out);

    const Series ones = {1, 1, 1};
    Series sum(3);
    EXPECT_EQ(IntegrateTrapezoid(sum.data(), ones.data(), 3, 1.0, 5.0f, 2), 0);
    // The last two arguments fix the integration constant: the integral has to be 5 at index 2, so
    // it starts at 3.
    ExpectSeries(sum, {3, 4, 5});
    IntegrateTrapezoid(sum.data(), in.data(), 3, 2.0, 1.0f, 0);
    // Starting from 1, the first step adds 2 · (1 + 4) / 2 = 5 and the second 2 · (4 + 2) / 2 = 6.
    ExpectSeries(sum, {1, 6, 12});
    Series kept = {7, 7, 7};
    EXPECT_EQ(IntegrateTrapezoid(kept.data(), ones.data(), 3, 1.0, 0.0f, 3), -1);
    EXPECT_EQ(IntegrateTrapezoid(kept.data(), ones.data(), 3, 1.0, 0.0f, -1), -1);
    ExpectSeries(kept, {7, 7, 7});
    Series integralInPlace = in;
    IntegrateTrapezoid(integralInPlace.data(), integralInPlace.data(), 4, 1.0, 0.0f, 0);
    ExpectSeries(integralInPlace, {0, 2.5f, 5.5f, 7.5f});
}

TEST(SeriesRoutines, BlockEnvelope) {
    const Series in = {0, 5, 1, 2, 0, 0, 1, 4};
    Series out(8);
    EXPECT_EQ(BlockEnvelope(out.data(), in.data(), 8, 3.0, 1), 0);
    // The points are {2, 5}, {5, 2}, {7, 4}. A point on a block's last sample holds the extreme of
    // the samples before it, and that sample counts for the next block; the final point includes
    // the last sample. Each stretch starts at the old value and ends on the new one, so samples 3
    // to 5 are 5, 3.5, 2.
    ExpectSeries(out, {5, 5, 5, 5, 3.5f, 2, 2, 4});
    BlockEnvelope(out.data(), in.data(), 8, -3.7, 1);  // |length| truncated
    ExpectSeries(out, {5, 5, 5, 5, 3.5f, 2, 2, 4});
    BlockEnvelope(out.data(), in.data(), 8, 0.5, 1);
    ExpectSeries(out, in);
    // Minima: the running minimum never leaves 0.
    BlockEnvelope(out.data(), in.data(), 8, 3.0, 0);
    ExpectSeries(out, {0, 0, 0, 0, 0, 0, 0, 0});
    // n a multiple of k: the last block ends on the last sample and the final point adds nothing.
    BlockEnvelope(out.data(), in.data(), 8, 4.0, 1);
    // The point at 7 takes its value 2 from samples 3 to 6, so the 4 in the last sample does not
    // show.
    ExpectSeries(out, {5, 5, 5, 5, 5, 4, 3, 2});
    // A block longer than the data: one point at the end with the extreme of all samples.
    BlockEnvelope(out.data(), in.data(), 8, 1e12, 1);
    ExpectSeries(out, {5, 5, 5, 5, 5, 5, 5, 5});
    // n - 1 a multiple of k: points {1, 1}, {3, 3}, {5, 6}, {6, 4}; the final stretch holds one
    // sample, which takes the later point's value.
    const Series seven = {1, 3, 2, 6, 0, 4, 1};
    Series out7(7);
    BlockEnvelope(out7.data(), seven.data(), 7, 2.0, 1);
    ExpectSeries(out7, {1, 1, 1, 3, 3, 6, 4});
}

TEST(SeriesRoutines, EnvelopeByReference) {
    const Series signal = {1, 3, 2, 5, 4, 0, 6, 1};
    const Series reference = {0.0f, 0.5f, 1.02f, 1.5f, 1.0f, -1.0f, 2.0f, 2.01f};
    Series out(8);
    EXPECT_EQ(EnvelopeByReference(out.data(), signal.data(), reference.data(), 8, 0.0, 1), 0);
    ExpectSeries(out, signal);
    // Step 1, tolerance 0.05: points at 0 (level 0), 2 (level 1), 5 (level 1, other sign),
    // 6 (level 2); 7 holds level 2 again; final point at 7.
    EnvelopeByReference(out.data(), signal.data(), reference.data(), 8, -1.0, 1);
    // Points {0, 1}, {2, 3}, {5, 5}, {6, 0}, {7, 6}.
    ExpectSeries(out, {1, 1, 3, 3, 4, 5, 0, 6});
}

TEST(SeriesRoutines, ComputeRmsAgainstDirectSum) {
    const Series x = Wave(1001);
    double s = 0.0;
    for (float v : x) s += static_cast<double>(v) * v;
    EXPECT_DOUBLE_EQ(ComputeRms(x.data(), 1001), std::sqrt(s / 1001));
    const Series three = {3, -4, 0};
    EXPECT_DOUBLE_EQ(ComputeRms(three.data(), 2), std::sqrt(12.5));
    // A count of zero or less gives 0 instead of a division by zero.
    EXPECT_EQ(ComputeRms(three.data(), 0), 0.0);
    EXPECT_EQ(ComputeRms(three.data(), -1), 0.0);
}

}  // namespace
