#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/analysis/tracking_graph_calls.h"
#include "dsp/run_up.h"

namespace {

class SecondKindTest : public ::testing::Test {
protected:
    void SetUp() override {
        tacho = {1, static_cast<float>(run.rate), run.Tacho(2.0)};
        for (int c = 0; c < 3; ++c) {
            std::vector<double> amplitude(c + 1, 0.0);
            amplitude[c] = 1.0 + c;
            channels.push_back({10 + c, static_cast<float>(run.rate), run.Orders(amplitude)});
        }
    }

    void Define(int id, const TestChannel& channel) {
        m.NewSecondCondition(id);
        m.SetSecondPulseChannel(id, SourceOf(tacho), RisingAt(0.5f));
        m.SetSecondPulseParams(id, 1, 32.0f, 2.0f);
        m.SetSecondChannel(id, SourceOf(channel));
    }

    const RunUp run{2000.0, 6.0, 300.0, 1500.0};
    TestChannel tacho;
    std::vector<TestChannel> channels;
    CAnalysisManager m;
};

TEST_F(SecondKindTest, ChannelsAtTheAnglePointsOfTheirPulses) {
    for (int c = 0; c < 3; ++c) Define(c + 1, channels[c]);
    const std::int32_t ids[] = {1, 2, 3};
    ASSERT_TRUE(m.CalculateSecond(3, ids));
    EXPECT_EQ(m.GetEdgeNodes().size(), 1u);
    EXPECT_EQ(m.GetPulseNodes().size(), 1u);
    EXPECT_EQ(m.GetComputationCounts().pulseTimes, 1);
    EXPECT_EQ(m.GetComputationCounts().resamplingPasses, 1);
    ASSERT_EQ(m.GetSecondResultCount(), 3);
    for (int c = 0; c < 3; ++c) {
        const SecondResult& r = m.GetSecondResult(m.FindSecondResult(c + 1));
        ASSERT_TRUE(r.computed);
        EXPECT_EQ(r.pulseTimesRef, r.pulseTimesPtr);
        EXPECT_EQ(r.pulseCount, r.valueCount);
        EXPECT_EQ(r.channelSamples, channels[c].samples.data());
        // 16 points per pulse over the pulses of the data.
        EXPECT_NEAR(r.valueCount, 16.0 * 2.0 * run.Turns(run.seconds), 40.0);
        // The values are the analytic signal at the point times, away from the ends of the data,
        // where the kernel (450 samples on either side at the slowest speed) would reach beyond.
        for (int i = 0; i < r.valueCount; ++i) {
            const double t = r.pulseTimesRef[i];
            if (t < 0.25 || t > run.seconds - 0.25) continue;
            const double truth = (1.0 + c) * std::sin(2.0 * std::numbers::pi * (c + 1) * run.Turns(t));
            ASSERT_NEAR(r.values[i], truth, 2e-3 * (1.0 + c)) << c << " " << i;
        }
        // One pulse node serves all three.
        EXPECT_EQ(m.GetSecondResult(0).pulseTimesRef, r.pulseTimesRef);
    }
    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(m.RemoveSecondKind(id));
    EXPECT_EQ(m.GetSecondResultCount(), 0);
    EXPECT_TRUE(m.GetRateNodes().empty());
    EXPECT_TRUE(m.GetPulseNodes().empty());
    EXPECT_TRUE(m.GetEdgeNodes().empty());
    EXPECT_TRUE(m.GetSignalNodes().empty());
}

TEST_F(SecondKindTest, AnotherRateIsAPassOfItsOwn) {
    TestChannel slow{20, 1000.0f, std::vector<float>(6000)};
    for (int i = 0; i < 6000; ++i) slow.samples[i] = channels[0].samples[2 * i];
    for (int c = 0; c < 3; ++c) Define(c + 1, channels[c]);
    Define(4, slow);
    const std::int32_t ids[] = {1, 2, 3, 4};
    ASSERT_TRUE(m.CalculateSecond(4, ids));
    EXPECT_EQ(m.GetComputationCounts().resamplingPasses, 2);
    const SecondResult& a = m.GetSecondResult(m.FindSecondResult(1));
    const SecondResult& d = m.GetSecondResult(m.FindSecondResult(4));
    ASSERT_EQ(a.valueCount, d.valueCount);
    for (int i = 100; i < a.valueCount - 100; i += 37) EXPECT_NEAR(a.values[i], d.values[i], 5e-3) << i;
}

TEST_F(SecondKindTest, AShorterChannelIsAPassOfItsOwn) {
    const TestChannel shorter{
        21, channels[0].rate,
        std::vector<float>(channels[0].samples.begin(), channels[0].samples.begin() + 6000)};
    Define(1, channels[0]);
    Define(2, shorter);
    const std::int32_t ids[] = {1, 2};
    ASSERT_TRUE(m.CalculateSecond(2, ids));
    EXPECT_EQ(m.GetComputationCounts().resamplingPasses, 2);
    const SecondResult& whole = m.GetSecondResult(m.FindSecondResult(1));
    const SecondResult& part = m.GetSecondResult(m.FindSecondResult(2));
    for (int i = 0; i < part.valueCount; i += 13) {
        const double t = part.pulseTimesRef[i];
        if (t > 0.25 && t < 2.75) {
            EXPECT_NEAR(part.values[i], whole.values[i], 1e-3) << i;
        } else if (t > 3.25) {
            EXPECT_EQ(part.values[i], 0.0f) << i;  // beyond the shorter channel
        }
    }
}

TEST_F(SecondKindTest, FailuresLeaveNoResult) {
    Define(1, channels[0]);
    const std::int32_t missing[] = {1, 2};
    EXPECT_FALSE(m.CalculateSecond(2, missing));
    EXPECT_EQ(m.GetSecondResultCount(), 0);

    // Too few pulses on the rotation channel: the computation fails for every id.
    const TestChannel flat{5, 2000.0f, std::vector<float>(12000, 0.0f)};
    m.NewSecondCondition(2);
    m.SetSecondPulseChannel(2, SourceOf(flat), RisingAt(0.5f));
    m.SetSecondPulseParams(2, 1, 32.0f, 2.0f);
    m.SetSecondChannel(2, SourceOf(channels[1]));
    const std::int32_t ids[] = {1, 2};
    EXPECT_FALSE(m.CalculateSecond(2, ids));
    EXPECT_EQ(m.GetSecondResultCount(), 0);
    EXPECT_FALSE(m.RemoveSecondKind(1));
    EXPECT_FALSE(m.RemoveSecondKind(2));
    EXPECT_EQ(m.FindSecondCondition(1), -1);
    EXPECT_EQ(m.FindSecondCondition(2), -1);
    EXPECT_TRUE(m.GetSignalNodes().empty());
}

// A pulse channel that is a 4.17 Hz sine rising through 0, one pulse a turn, sampled at 1.5 kHz,
// and a channel of order 3 over the same turns.
struct SineTurns {
    explicit SineTurns(double seconds) {
        const int n = static_cast<int>(std::lround(seconds * kRate));
        for (int i = 0; i < n; ++i) {
            const double turns = kHz * i / kRate;
            pulse.samples.push_back(static_cast<float>(std::sin(2.0 * std::numbers::pi * turns)));
            signal.samples.push_back(static_cast<float>(std::sin(2.0 * std::numbers::pi * 3.0 * turns)));
        }
    }
    bool Calculate(CAnalysisManager& m, float orders) const {
        m.NewSecondCondition(7);
        m.SetSecondPulseChannel(7, SourceOf(pulse), RisingAt(0.0f));
        m.SetSecondPulseParams(7, 1, orders * 2.56f, 1.0f);
        m.SetSecondChannel(7, SourceOf(signal));
        const std::int32_t ids[] = {7};
        return m.CalculateSecond(1, ids);
    }
    static constexpr float kRate = 1500.0f;
    static constexpr double kHz = 4.17;
    TestChannel pulse{1, kRate, {}}, signal{2, kRate, {}};
};

// 2.7 s hold 11 pulses, fewer than the full pulse-time smoothing spans: the record is resampled
// all the same, ten turns of angle points at either order count, each point on its angle.
TEST(SecondKindShortRecord, ElevenPulsesAreResampled) {
    const SineTurns record(2.7);
    for (const float orders : {200.0f, 25.0f}) {
        CAnalysisManager m;
        ASSERT_TRUE(record.Calculate(m, orders)) << orders;
        const SecondResult& r = m.GetSecondResult(m.FindSecondResult(7));
        const double perTurn = orders * 2.56;
        ASSERT_EQ(r.valueCount, static_cast<int>(std::lround(10 * perTurn)) + 1) << orders;
        EXPECT_NEAR(r.pulseTimesRef[0], 1.0 / SineTurns::kHz, 1e-3);
        EXPECT_NEAR(r.pulseTimesRef[r.valueCount - 1], 11.0 / SineTurns::kHz, 1e-3);
        // Away from the ends, where the kernel (up to 0.14 s at 25 orders) reaches beyond the data.
        for (int j = 0; j < r.valueCount; ++j) {
            const double t = r.pulseTimesRef[j];
            if (t < 0.4 || t > 2.5) continue;
            ASSERT_NEAR(r.values[j], std::sin(2.0 * std::numbers::pi * 3.0 * j / perTurn), 0.05)
                << orders << " " << j;
        }
    }
    // 0.8 s: three pulses, under the three turns a refined pulse time needs.
    CAnalysisManager m;
    EXPECT_FALSE(SineTurns(0.8).Calculate(m, 200.0f));
    EXPECT_EQ(m.GetSecondResultCount(), 0);
}

}  // namespace
