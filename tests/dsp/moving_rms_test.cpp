#include "dsp/moving_rms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

TEST(MovingRms, WindowOfFour) {
    CMovingRms rms;
    EXPECT_EQ(rms.GetRms(), 0.0);  // never initialised
    rms.Init(4);
    EXPECT_EQ(rms.GetRms(), 0.0);
    const float ones[] = {1, 1};
    rms.Push(ones, 2);
    EXPECT_EQ(rms.GetCount(), 2);
    EXPECT_DOUBLE_EQ(rms.GetRms(), 1.0);  // the unwritten slots are skipped
    const float threes[] = {3, 3, 3};
    rms.Push(threes, 3);
    EXPECT_EQ(rms.GetFillCount(), 4);
    EXPECT_EQ(rms.GetWriteIndex(), 1);
    EXPECT_DOUBLE_EQ(rms.GetRms(), std::sqrt((1.0 + 9 + 9 + 9) / 4));
    const float six[] = {100, 100, 2, 2, 2, 2};
    rms.Push(six, 6);  // only the last four stay
    EXPECT_EQ(rms.GetWriteIndex(), 0);
    EXPECT_DOUBLE_EQ(rms.GetRms(), 2.0);
}

TEST(MovingRms, AgreesWithADirectComputation) {
    // Blocks of varied length, some longer than the window, against the RMS of the newest
    // samples kept in a plain queue.
    for (int capacity : {1, 7, 64}) {
        CMovingRms rms;
        rms.Init(capacity);
        std::deque<float> newest;
        int t = 0;
        for (int block : {3, 1, 10, 0, 65, 2, 7, 130, 5}) {
            std::vector<float> x(block);
            for (float& v : x) v = static_cast<float>(std::sin(0.21 * t) * 4.0 + 0.5 * (t % 5)), ++t;
            rms.Push(x.data(), block);
            for (float v : x) {
                newest.push_back(v);
                if (static_cast<int>(newest.size()) > capacity) newest.pop_front();
            }
            double s = 0.0;
            for (float v : newest) s += static_cast<double>(static_cast<float>(static_cast<double>(v) * v));
            const double expected = newest.empty() ? 0.0 : std::sqrt(s / newest.size());
            EXPECT_NEAR(rms.GetRms(), expected, 1e-9 * (1.0 + expected)) << capacity << " " << block;
        }
    }
}

TEST(MovingRms, FreeClearAndBadArguments) {
    CMovingRms rms;
    rms.Init(3);
    const float x[] = {2, 2, 2};
    rms.Push(x, -4);
    rms.Push(x, 0);
    EXPECT_EQ(rms.GetRms(), 0.0);
    rms.Push(x, 3);
    EXPECT_DOUBLE_EQ(rms.GetRms(), 2.0);
    rms.Free();
    EXPECT_FALSE(rms.HasRings());
    EXPECT_EQ(rms.GetCapacity(), 3);  // the other fields stay
    EXPECT_DOUBLE_EQ(rms.GetRms(), 2.0);
    rms.Push(x, 3);  // no rings: ignored
    rms.Clear();
    EXPECT_EQ(rms.GetCapacity(), 0);
    EXPECT_EQ(rms.GetRms(), 0.0);
    rms.Init(0);
    rms.Push(x, 3);
    EXPECT_EQ(rms.GetRms(), 0.0);
    rms.Init(2);
    EXPECT_TRUE(rms.HasRings());
    rms.Push(x, 1);
    rms.Init(2);  // a new window starts empty
    EXPECT_EQ(rms.GetRms(), 0.0);
    rms.Clear();  // releases the rings it still holds
    EXPECT_FALSE(rms.HasRings());
}

}  // namespace
