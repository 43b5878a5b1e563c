#include "dsp/realtime_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "dsp/spectrum_level.h"

namespace {

SpectrumAnalysisRecord Params(int lines, int window, int overlap) {
    // Starting from zeros leaves the fields not set here, such as density, off unless a test
    // changes them.
    SpectrumAnalysisRecord p = {};
    p.lines = lines;
    p.window = window;
    p.overlap = overlap;
    p.windowParam = 100.0f;
    return p;
}

SpectrumAveraging Averaging(int mode, int count) {
    SpectrumAveraging a = {};
    a.off = 0;
    // Mode 0 holds peaks, 1 takes the arithmetic mean and 2 the exponential one.
    a.mode = mode;
    a.count = count;
    return a;
}

// One frame of N samples of a sine of the given amplitude on line 10.
void PushFrame(CRealtimeSpectrum& s, double amplitude) {
    const int n = s.GetFrameSize();
    for (int i = 0; i < n; ++i)
        s.PushSample(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 10 * i / n)));
}

TEST(RealtimeSpectrumTest, FrameAndStep) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    EXPECT_EQ(s->GetFrameSize(), 0);
    ASSERT_TRUE(s->Setup(Params(20000, 1, 0), Averaging(1, 2), 1000.0));
    // Too many lines are cut to 12800 rather than refused; a frame has 2.56 samples per line, so
    // 12800 gives 32768.
    EXPECT_EQ(s->parameters.lines, 12800);
    EXPECT_EQ(s->GetFrameSize(), 32768);
    ASSERT_TRUE(s->Setup(Params(400, 1, 75), Averaging(0, 5), 1000.0));
    EXPECT_EQ(s->GetFrameSize(), 1024);
    // An overlap of 75 percent leaves a quarter of 1024 as new samples per spectrum.
    EXPECT_EQ(s->GetStep(), 256);
    // Peak hold keeps a single spectrum whatever count is asked.
    EXPECT_EQ(s->GetHistoryLimit(), 1);
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(1, 3), 1000.0));
    EXPECT_EQ(s->GetStep(), 1024);
    EXPECT_EQ(s->GetHistoryLimit(), 3);
    for (int i = 0; i < 1023; ++i) s->PushSample(1.0f);
    // One sample short of the frame, nothing is computed yet; the next push completes it.
    EXPECT_EQ(s->averagedFrames, 0);
    s->PushSample(1.0f);
    EXPECT_EQ(s->averagedFrames, 1);
    EXPECT_EQ(s->result.count, 401);
    EXPECT_FLOAT_EQ(s->result.values[0], 1.0f);
    EXPECT_FLOAT_EQ(s->result.overall, 2.0f);
}

TEST(RealtimeSpectrumTest, OverlapMakesASpectrumEveryStep) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    ASSERT_TRUE(s->Setup(Params(400, 1, 75), Averaging(1, 100), 1000.0));
    // The first spectrum needs a full frame, the next three only 256 samples each.
    for (int i = 0; i < 1024 + 3 * 256; ++i) s->PushSample(0.5f);
    EXPECT_EQ(s->GetHistorySize(), 4);
}

// Blocks of any length, several frames or none per call, give what single pushes give.
TEST(RealtimeSpectrumTest, BlocksActAsSinglePushes) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto one = std::make_unique<CRealtimeSpectrum>();
        auto blocks = std::make_unique<CRealtimeSpectrum>();
        ASSERT_TRUE(one->Setup(Params(100, 1, 50), Averaging(mode, 3), 1000.0));
        ASSERT_TRUE(blocks->Setup(Params(100, 1, 50), Averaging(mode, 3), 1000.0));
        std::vector<float> x(3000);
        // The slow rise makes each frame differ from the others, so a lost or repeated step would
        // change the result.
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.3 * i) + 0.01 * i);
        for (float v : x) one->PushSample(v);
        std::size_t at = 0;
        // The frame is 256 and the step 128. The first three blocks end exactly on the first full
        // frame, 900 and 1842 run over several steps, and 0 must do nothing; together they make
        // 3000.
        for (int size : {1, 127, 128, 2, 900, 0, 1842}) {
            blocks->PushSamples(x.data() + at, size);
            at += static_cast<std::size_t>(size);
        }
        ASSERT_EQ(at, x.size());
        EXPECT_EQ(blocks->averagedFrames, one->averagedFrames);
        EXPECT_EQ(blocks->frame.count, one->frame.count);
        ASSERT_EQ(blocks->result.count, one->result.count);
        EXPECT_TRUE(
            std::equal(one->result.values, one->result.values + one->result.count, blocks->result.values));
        EXPECT_EQ(blocks->result.overall, one->result.overall);
    }
}

TEST(RealtimeSpectrumTest, AveragingModes) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    // Peak hold keeps the largest line while the amplitude falls.
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(0, 4), 1000.0));
    for (double a : {3.0, 2.0, 1.0}) PushFrame(*s, a);
    // The largest amplitude was 3, and a line holds its square.
    EXPECT_NEAR(s->result.values[10], 9.0, 1e-4);
    EXPECT_EQ(s->averagedFrames, 3);
    EXPECT_EQ(s->GetHistorySize(), 1);

    // Arithmetic mean of the four newest: frames 2 to 5.
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(1, 4), 1000.0));
    // The fifth frame pushes out the first, whose 100 would otherwise dominate the mean.
    for (double a : {10.0, 1.0, 2.0, 3.0, 4.0}) PushFrame(*s, a);
    EXPECT_EQ(s->GetHistorySize(), 4);
    EXPECT_EQ(s->averagedFrames, 4);
    EXPECT_NEAR(s->result.values[10], (1.0 + 4.0 + 9.0 + 16.0) / 4, 1e-4);
    EXPECT_NEAR(s->result.overall, OverallPower(0, 401, s->result.values), 1e-6);

    // Exponential mean with three kept spectra uses K = 3.
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(2, 4), 1000.0));
    for (double a : {1.0, 2.0, 3.0}) PushFrame(*s, a);
    // K is the number of spectra kept so far, not the count of 4 that was set. From the oldest on:
    // 1 * 2/3 + 4/3 = 2, then 2 * 2/3 + 9/3 = 4.33.
    const double K = 3.0;
    const double expected = (1.0 * (1 - 1 / K) + 4.0 / K) * (1 - 1 / K) + 9.0 / K;
    EXPECT_NEAR(s->result.values[10], expected, 1e-4);
    EXPECT_EQ(s->averagedFrames, 3);

    // An unknown mode never refreshes the result.
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(7, 2), 1000.0));
    PushFrame(*s, 1.0);
    // The line count is set all the same, but the values stay at zero.
    EXPECT_EQ(s->result.count, 401);
    EXPECT_EQ(s->result.values[10], 0.0f);
}

TEST(RealtimeSpectrumTest, ResetDiscardsThePartialFrame) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    ASSERT_TRUE(s->Setup(Params(400, 0, 0), Averaging(1, 4), 1000.0));
    PushFrame(*s, 2.0);
    for (int i = 0; i < 500; ++i) s->PushSample(100.0f);
    s->Reset();
    EXPECT_EQ(s->GetHistorySize(), 0);
    EXPECT_EQ(s->averagedFrames, 0);
    EXPECT_EQ(s->result.count, 0);
    // Reset keeps the settings, so frames can follow without a new Setup.
    PushFrame(*s, 1.0);
    EXPECT_EQ(s->GetHistorySize(), 1);
    EXPECT_NEAR(s->result.values[10], 1.0, 1e-5);
    EXPECT_NEAR(s->result.values[0], 0.0, 1e-6);
}

TEST(RealtimeSpectrumTest, DensityScalesByTheLineSpacing) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    SpectrumAnalysisRecord p = Params(400, 1, 0);
    p.density = 1;
    ASSERT_TRUE(s->Setup(p, Averaging(1, 1), 2048.0));  // lines 2 Hz apart
    PushFrame(*s, 1.0);
    EXPECT_NEAR(s->current.values[10], 1.0 * (2.0 / 3.0) / 2.0, 1e-5);
    EXPECT_NEAR(s->current.overall, 1.0, 1e-5);  // the corrected density integrates to A²
    EXPECT_EQ(s->current.count, 401);
}

TEST(RealtimeSpectrumTest, ExponentialWindowTakesItsParameterInPercent) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    SpectrumAnalysisRecord p = Params(400, 3, 0);
    p.windowParam = 50.0f;
    ASSERT_TRUE(s->Setup(p, Averaging(1, 1), 1000.0));
    PushFrame(*s, 1.0);
    EXPECT_GT(s->result.values[10], 0.0f);
}

TEST(RealtimeSpectrumTest, SettingsWithoutAFrameAreRefused) {
    auto s = std::make_unique<CRealtimeSpectrum>();
    // 300 lines would need 768 samples, no power of two; an overlap of 100 would leave a step of
    // 0; window 9 is unknown.
    for (const SpectrumAnalysisRecord& p : {Params(300, 1, 0), Params(0, 1, 0), Params(-400, 1, 0),
                                            Params(400, 1, 100), Params(400, 1, -5), Params(400, 9, 0)}) {
        EXPECT_FALSE(s->Setup(p, Averaging(1, 2), 1000.0)) << p.lines << " " << p.overlap << " " << p.window;
        // One object is used for all the settings, so a refused Setup must leave no frame behind.
        EXPECT_EQ(s->GetFrameSize(), 0);
        for (int i = 0; i < 5000; ++i) s->PushSample(1.0f);  // ignored, never written past the frame
        EXPECT_EQ(s->GetHistorySize(), 0);
    }
    // Valid settings work again on an object that has refused others.
    ASSERT_TRUE(s->Setup(Params(400, 1, 0), Averaging(1, 0), 1000.0));
    EXPECT_EQ(s->GetHistoryLimit(), 1);  // a zero count still keeps the newest spectrum
}

}  // namespace
