/*
 * Runs the peak and peak-to-peak finders on small series whose answers can be worked out by hand.
 * The peak finder turns slope sign changes into the largest sample nearby, lists a position once
 * and sorts by height before cutting to the asked count. Later tests take the window, list and
 * compare helpers one at a time. Several tests preset the outputs with marker values, so an
 * unwanted write shows.
 */
#include "dsp/peak_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(PeakSearch, OneMaximumIsFoundAtItsPlace) {
    // The slope sign changes one sample before the maximum; the window search moves it there.
    const std::vector<float> x = {0, 1, 2, 3, 4, 5, 6, 10, 9.9f, 9.8f, 3, 2, 1, 0};
    int idx[4] = {-7, -7, -7, -7};
    ASSERT_EQ(FindPeaks(idx, 4, 2, x.data(), static_cast<int>(x.size())), 1);
    EXPECT_EQ(idx[0], 7);
    EXPECT_EQ(idx[1], -7);
}

TEST(PeakSearch, LargestFirstAndLimitedToTheAskedCount) {
    std::vector<float> x(100, 0.0f);
    const int at[5] = {10, 30, 50, 70, 90};
    const float height[5] = {3, 5, 1, 4, 2};
    for (int p = 0; p < 5; ++p) {
        // Triangles nine samples wide: the one at 30 runs 1, 2, 3, 4, 5, 4, 3, 2, 1, and centres
        // 20 samples apart keep them from touching.
        for (int k = -4; k <= 4; ++k) x[at[p] + k] = height[p] * (1.0f - std::abs(k) / 5.0f);
    }
    int idx[5] = {};
    // Heights 5, 4 and 3 win; cutting to three before the sort would give 30, 10, 50.
    ASSERT_EQ(FindPeaks(idx, 3, 2, x.data(), 100), 3);
    EXPECT_EQ(idx[0], 30);
    EXPECT_EQ(idx[1], 70);
    EXPECT_EQ(idx[2], 10);
    // idx has five slots, which is enough only because the series has five peaks.
    ASSERT_EQ(FindPeaks(idx, 8, 2, x.data(), 100), 5);
    EXPECT_EQ(idx[4], 50);
}

TEST(PeakSearch, NothingFoundCases) {
    const std::vector<float> flat(20, 3.0f);
    const std::vector<float> hill = {0, 1, 2, 1, 0};
    int idx[2] = {-1, -1};
    EXPECT_EQ(FindPeaks(idx, 2, 2, flat.data(), 20), 0);
    EXPECT_EQ(FindPeaks(idx, 2, 2, hill.data(), 4), 0);   // n <= 2w: no slope evaluated
    EXPECT_EQ(FindPeaks(idx, 2, 0, hill.data(), 5), 0);   // zero width: slope 0 everywhere
    EXPECT_EQ(FindPeaks(idx, 2, -3, hill.data(), 5), 0);  // negative width
    EXPECT_EQ(FindPeaks(idx, 0, 1, hill.data(), 5), 0);
    EXPECT_EQ(FindPeaks(idx, -1, 1, hill.data(), 5), 0);
    EXPECT_EQ(FindPeaks(idx, 2, 1, hill.data(), 0), 0);
    EXPECT_EQ(FindPeaks(idx, 2, 1, hill.data(), -4), 0);
    EXPECT_EQ(idx[0], -1);
    // The same hill has a peak once width and length fit, so the zeros above come from the
    // arguments.
    ASSERT_EQ(FindPeaks(idx, 2, 1, hill.data(), 5), 1);
    EXPECT_EQ(idx[0], 2);
}

TEST(PeakSearch, NaNValuesDoNotUpsetTheSort) {
    std::vector<float> x(200);
    // A NaN compares false with any number, so the order of such peaks is not defined; the test
    // asks only for indices inside the series.
    for (int i = 0; i < 200; ++i) x[i] = static_cast<float>(std::sin(i * 0.7) + (i % 7 == 0 ? NAN : 0.0));
    std::vector<int> idx(200);
    const int found = FindPeaks(idx.data(), 200, 1, x.data(), 200);
    ASSERT_GT(found, 0);
    for (int k = 0; k < found; ++k) ASSERT_TRUE(idx[k] >= 0 && idx[k] < 200);
}

TEST(PeakSearch, WindowHelpersAndUniqueList) {
    const float x[] = {1, 5, 3, 5, 2};
    // The pointer is at the centre sample, but the result counts from the array's start: the 5 at
    // offset -1 gives 2 - 1 = 1.
    EXPECT_EQ(MaxIndexInWindow(x + 2, 2, 2), 1);  // leftmost of the equal maxima
    const float y[] = {4, 1, 4, 0, 4};
    EXPECT_EQ(MaxIndexInWindow(y + 2, 2, 2), 2);  // the centre wins a tie
    EXPECT_EQ(MinIndexInWindow(y + 2, 2, 2), 3);
    const float z[] = {0, 2, 0, 2, 1};
    EXPECT_EQ(MinIndexInWindow(z + 2, 2, 2), 2);
    PeakEntry list[3];
    int count = 0;
    AddUniquePeak(list, &count, 4, 1.0f);
    AddUniquePeak(list, &count, 9, 2.0f);
    // Position 4 is already listed, so the count stays and the first value, 1, is kept.
    AddUniquePeak(list, &count, 4, 3.0f);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].value, 1.0f);
    const PeakEntry a{0, 1.0f}, b{1, 2.0f};
    EXPECT_EQ(ComparePeakDescending(&a, &b), 1);
    EXPECT_EQ(ComparePeakDescending(&b, &a), -1);
    EXPECT_EQ(ComparePeakDescending(&a, &a), 0);
}

TEST(PeakSearch, TwoSignChangesOnOneMaximumListItOnce) {
    // The slope turns from + to - at i = 3 and again at i = 5; both windows hold the 9 at 3.
    const std::vector<float> x = {4, 8, 1, 9, 6, 1, 5, 1, 7};
    int idx[4] = {};
    EXPECT_EQ(FindPeaks(idx, 4, 2, x.data(), static_cast<int>(x.size())), 1);
    EXPECT_EQ(idx[0], 3);
}

TEST(PeakToPeak, LargestSwingBetweenNeighbouringExtremes) {
    // Extremes at 3 (max 4), 7 (min -1), 11 (max 6), 15 (min 3).
    std::vector<float> x = {0, 1, 2, 4, 3, 2, 0, -1, 0, 2, 4, 6, 5, 4, 3.5f, 3, 3.5f, 4, 4.5f, 5};
    float swing = -1.0f;
    int first = -5, second = -5;
    ASSERT_EQ(FindPeakToPeak(&swing, 1, x.data(), static_cast<int>(x.size()), &first, &second), 0);
    // The swings are 4 to -1 = 5, -1 to 6 = 7 and 6 to 3 = 3; the indices come in time order, here
    // the minimum first.
    EXPECT_FLOAT_EQ(swing, 7.0f);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 11);
}

TEST(PeakToPeak, FlatOrShortSeriesGiveZeroAndKeepIndices) {
    const std::vector<float> flat(30, 2.0f);
    float swing = -1.0f;
    int first = -5, second = -6;
    EXPECT_EQ(FindPeakToPeak(&swing, 2, flat.data(), 30, &first, &second), 0);
    EXPECT_EQ(swing, 0.0f);
    EXPECT_EQ(first, -5);
    EXPECT_EQ(second, -6);
    // Preset again so that the zero must come from this call. The return value is 0 here as for a
    // real swing; only the untouched indices tell them apart.
    swing = -1.0f;
    EXPECT_EQ(FindPeakToPeak(&swing, -1, flat.data(), 30, &first, &second), 0);
    EXPECT_EQ(swing, 0.0f);
    swing = -1.0f;
    EXPECT_EQ(FindPeakToPeak(&swing, 2, flat.data(), 0, &first, &second), 0);
    EXPECT_EQ(swing, 0.0f);
    EXPECT_EQ(first, -5);
}

}  // namespace
