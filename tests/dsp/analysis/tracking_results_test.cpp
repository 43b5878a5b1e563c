// The results of the three tracking families on an analytic run-up, computed through the
// manager as the graphs call it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/analysis/tracking_graph_calls.h"
#include "dsp/run_up.h"
#include "dsp/tracking_analyzer.h"

namespace {

// The run-up below gains 150 rpm per second. The rotation curve measured from a tacho sampled at
// 4096 Hz is within 0.3 % of the run-up (each edge is late by up to a sample), so a step lies
// within the time the run-up takes for 0.3 % of its rpm.
double StepTimeTolerance(double rpm) {
    return 0.003 * rpm / 150.0;
}

class TrackingResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tacho = {1, static_cast<float>(run.rate), run.Tacho(4.0)};
        signal = {2, static_cast<float>(run.rate), run.Orders(amplitude)};
    }

    const RunUp run{4096.0, 20.0, 600.0, 3600.0};
    const std::vector<double> amplitude = {1.0, 0.5, 0.0, 0.3};
    TestChannel tacho, signal;
    GraphSettings graph;  // 1000 to 3000 rpm by 100, 400 lines, orders up to 10
    CAnalysisManager m;
};

TEST_F(TrackingResultsTest, ConstantBandwidthOrdersOfARunUp) {
    ASSERT_TRUE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
    const TrackingResult& r = m.GetResult(m.FindResult(1));
    ASSERT_EQ(r.stepCount, 21u);
    ASSERT_EQ(r.lineCount, 11u);
    EXPECT_EQ(r.stepTableCount, 21);
    ASSERT_NE(r.stepValidLines, nullptr);
    EXPECT_EQ(r.rotationCount, run.Count());
    EXPECT_EQ(r.curveCount, static_cast<std::uint32_t>(run.Count()));
    EXPECT_EQ(r.analysisSamples, signal.samples.data());
    for (std::uint32_t s = 0; s < r.stepCount; ++s) {
        const double rpm = 1000.0 + 100.0 * s;
        EXPECT_NEAR(r.stepTimes[s], run.TimeAtRpm(rpm), StepTimeTolerance(rpm)) << s;
        EXPECT_NEAR(r.stepValues[s], rpm, 1.0) << s;
        const double t = r.stepTimes[s];
        EXPECT_NEAR(r.rotationSpeed[static_cast<int>(t * run.rate)], run.Rpm(t) / 60.0, 0.003 * rpm / 60.0)
            << s;
        ASSERT_EQ(r.stepStatus[s], kStepComputed) << s;
        EXPECT_EQ(r.stepValidLines[s], 11u);
        for (int k = 0; k < 4; ++k) {
            const double power = amplitude[k] * amplitude[k];
            const float got = r.spectra[s * r.lineCount + k + 1];
            EXPECT_GE(got, power * 0.69 - 1e-4) << s << " order " << k + 1;
            EXPECT_LE(got, power * 1.02 + 1e-4) << s << " order " << k + 1;
        }
    }
}

TEST_F(TrackingResultsTest, ExactSpeedSignalGivesTheCrossingsToASample) {
    TestChannel speed{5, signal.rate, std::vector<float>(signal.samples.size())};
    for (std::size_t i = 0; i < speed.samples.size(); ++i)
        speed.samples[i] = static_cast<float>(run.Rpm(i / run.rate));
    m.NewCondition(1);
    m.SetFreqSourceSignal(1, SourceOf(speed));
    m.SetRotationScale(1, false, 1.0f);  // the speed signal is in rpm already
    m.SetStepParams(1, GraphStepParams(graph, run.seconds, false));
    m.SetFftParams(1, GraphFftParams(graph, false));
    m.SetAnalysisSource(1, SourceOf(signal));
    ASSERT_TRUE(m.Calculate(1));
    const TrackingResult& r = m.GetResult(0);
    ASSERT_EQ(r.stepCount, 21u);
    for (std::uint32_t s = 0; s < r.stepCount; ++s)
        EXPECT_NEAR(r.stepTimes[s], run.TimeAtRpm(1000.0 + 100.0 * s), 1.0 / run.rate) << s;
}

TEST_F(TrackingResultsTest, ConstantSpeedOrdersOnLines) {
    // About 1200 rpm at 2048 samples per second: df = 2 Hz, order k on line 10k of a frame of
    // 1024. The speed creeps by 20 rpm so that 1200 is crossed in the middle of the data.
    const RunUp steady{2048.0, 8.0, 1190.0, 1210.0};
    const TestChannel t{1, 2048.0f, steady.Tacho(4.0)};
    const TestChannel x{2, 2048.0f, steady.Orders(amplitude)};
    GraphSettings g = graph;
    g.start = g.end = 1200.0;
    ASSERT_TRUE(CalculateOrders(m, 1, t, x, g, steady.seconds));
    const TrackingResult& r = m.GetResult(0);
    ASSERT_EQ(r.stepCount, 1u);
    ASSERT_EQ(r.stepStatus[0], kStepComputed);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(r.spectra[k + 1], amplitude[k] * amplitude[k], 5e-3) << "order " << k + 1;
}

TEST_F(TrackingResultsTest, FrequencySpectraAtTheStepsOfARunUp) {
    GraphSettings g = graph;
    g.unit = 2;  // the graph's steps in Hz of the rotation
    g.start = 20.0;
    g.end = 50.0;
    g.step = 2.5;
    ASSERT_TRUE(CalculateFrequencies(m, 1, tacho, signal, g, run.seconds));
    const TrackingResult& r = m.GetResult(0);
    ASSERT_EQ(r.stepCount, 13u);
    ASSERT_EQ(r.lineCount, 401u);
    EXPECT_EQ(r.stepValidLines, nullptr);
    const double df = run.rate / 1024.0;
    for (std::uint32_t s = 0; s < r.stepCount; ++s) {
        const double rpm = 1200.0 + 150.0 * s;
        EXPECT_NEAR(r.stepTimes[s], run.TimeAtRpm(rpm), StepTimeTolerance(rpm)) << s;
        EXPECT_NEAR(r.stepValues[s], rpm, 1.0) << s;
        // Orders 1 and 2 at their frequencies: the largest of the nearest lines.
        for (int k = 1; k <= 2; ++k) {
            const int line = static_cast<int>(std::lround(k * rpm / 60.0 / df));
            const float* row = r.spectra + s * r.lineCount;
            const float peak = *std::max_element(row + line - 1, row + line + 2);
            const double power = amplitude[k - 1] * amplitude[k - 1];
            EXPECT_GE(peak, power * 0.69) << s << " order " << k;
            EXPECT_LE(peak, power * 1.02) << s << " order " << k;
        }
    }
}

TEST_F(TrackingResultsTest, ConstantRatioOrdersOfTheResampledChannel) {
    // The resampled-data builder's analysis: the channel at 64 angle points per turn.
    GraphSettings g = graph;
    g.resolution = 2;
    g.maxOrder = 25.0f;  // 2 × 25 × 2.56 = 128 points, two turns per frame
    m.NewSecondCondition(7);
    m.SetSecondPulseChannel(7, SourceOf(tacho), RisingAt(0.5f));
    m.SetSecondPulseParams(7, 1, g.maxOrder * 2.56f, 4.0f);
    m.SetSecondChannel(7, SourceOf(signal));
    const std::int32_t ids[] = {7};
    ASSERT_TRUE(m.CalculateSecond(1, ids));
    const SecondResult& second = m.GetSecondResult(m.FindSecondResult(7));
    ASSERT_GT(second.valueCount, 0);
    const std::vector<float> values(second.values, second.values + second.valueCount);
    const std::vector<double> times(second.pulseTimesRef, second.pulseTimesRef + second.valueCount);

    // A constant-ratio graph on the resampled data.
    m.NewCondition(1);
    m.SetResampledSource(1, ResampledSource{1, 12, 12, static_cast<std::uint32_t>(values.size()),
                                            values.data(), static_cast<float>(run.rate)});
    m.SetResampledPulses(1, PulseTimesSource{1, 13, static_cast<std::uint32_t>(times.size()), times.data()});
    m.SetRotationScale(1, true, 60.0f);
    m.SetStepParams(1, GraphStepParams(g, run.seconds, true));
    m.SetFftParams(1, GraphFftParams(g, true));
    m.SetOrderParams(1, OrderParams{1, 1, 2, 25.0f, 3, 1});
    m.RemoveSecondKind(7);  // the builder's analyses go; the copied data stay
    ASSERT_TRUE(m.Calculate(1));
    const TrackingResult& r = m.GetResult(m.FindResult(1));
    ASSERT_EQ(r.lineCount, 51u);
    ASSERT_EQ(r.stepCount, 21u);
    EXPECT_EQ(r.curveTimes, times.data());
    EXPECT_EQ(r.resampledValues, values.data());
    for (std::uint32_t s = 0; s < r.stepCount; ++s) {
        const double rpm = 1000.0 + 100.0 * s;
        EXPECT_NEAR(r.stepValues[s], rpm, 2.0) << s;
        EXPECT_NEAR(r.stepTimes[s], run.TimeAtRpm(rpm), StepTimeTolerance(rpm)) << s;
        ASSERT_EQ(r.stepStatus[s], kStepComputed) << s;
        EXPECT_EQ(r.stepValidLines[s], 51u);
        // In the angle domain every order lies on its line 2k.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(r.spectra[s * r.lineCount + 2 * (k + 1)], amplitude[k] * amplitude[k], 0.01)
                << s << " order " << k + 1;
    }
}

}  // namespace
