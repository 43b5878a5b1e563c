/*
 * Takes CAnalysisManager from conditions to results on a synthetic run-up. A condition is created
 * by id, filled group by group through setters and turned into a result by Calculate; the arrays
 * computed on the way sit in nodes that equal conditions share and that are released with their
 * last user. The tests watch this through node counts, use counts, computation counters and array
 * addresses, since equal values alone would not show that work was shared. Many cases also check
 * that a refused or removed analysis leaves nothing behind.
 */
#include "dsp/analysis/analysis_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dsp/analysis/tracking_graph_calls.h"
#include "dsp/run_up.h"

namespace {

class AnalysisManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tacho = {1, static_cast<float>(run.rate), run.Tacho(4.0)};
        // Entry k is the amplitude of order k + 1: this channel holds orders 1 and 2, the next one
        // orders 1 and 3.
        signal = {2, static_cast<float>(run.rate), run.Orders({1.0, 0.5})};
        other = {3, static_cast<float>(run.rate), run.Orders({0.2, 0.0, 0.7})};
    }

    // Sums the five node lists, so 0 means that every shared intermediate was released. Bit pulse
    // entries are not counted here.
    int Nodes() const {
        return static_cast<int>(m.GetSignalNodes().size() + m.GetEdgeNodes().size() +
                                m.GetPulseNodes().size() + m.GetRateNodes().size() +
                                m.GetSpectrumNodes().size());
    }

    const RunUp run{2048.0, 10.0, 600.0, 3600.0};
    // Sources point into these sample arrays without copying them. Declared before the manager,
    // the channels are destroyed after it.
    TestChannel tacho, signal, other;
    GraphSettings graph;
    CAnalysisManager m;
};

TEST_F(AnalysisManagerTest, RefusedConditionsLeaveNoResult) {
    EXPECT_FALSE(m.Calculate(-1));
    EXPECT_FALSE(m.Calculate(5));  // no condition
    EXPECT_EQ(m.GetResultCount(), 0);

    // No FFT parameters.
    m.NewCondition(5);
    m.SetRotationSourcePulses(5, SourceOf(tacho), RisingAt(0.5f), 4.0f);
    m.SetRotationScale(5, true, 60.0f);
    m.SetStepParams(5, GraphStepParams(graph, run.seconds, false));
    m.SetOrderParams(5, OrderParams{1, 0, 1, 10.0f, 3, 1});
    m.SetAnalysisSource(5, SourceOf(signal));
    EXPECT_FALSE(m.Calculate(5));
    EXPECT_EQ(m.FindResult(5), -1);
    // The flag is 1 even after a refused calculation, so it does not tell whether a result exists;
    // FindResult does.
    EXPECT_EQ(m.GetCondition(m.FindCondition(5)).upToDate, 1);

    // No analysed channel; an unknown order kind; an even order width; a range without step.
    m.SetFftParams(5, GraphFftParams(graph, false));
    // From here each case breaks one group and the next call restores it, so that every refusal
    // has a single cause.
    m.SetAnalysisSource(5, ChannelSource{});
    EXPECT_FALSE(m.Calculate(5));
    m.SetAnalysisSource(5, SourceOf(signal));
    m.SetOrderParams(5, OrderParams{1, 2, 1, 10.0f, 3, 1});
    EXPECT_FALSE(m.Calculate(5));
    m.SetOrderParams(5, OrderParams{1, 0, 1, 10.0f, 2, 1});
    EXPECT_FALSE(m.Calculate(5));
    m.SetOrderParams(5, OrderParams{1, 0, 1, 10.0f, 3, 1});
    GraphSettings high = graph;
    high.start = 5000.0;
    high.end = 6000.0;
    // The run-up ends at 3600 rpm, so a range from 5000 to 6000 is never reached and yields no
    // step.
    m.SetStepParams(5, GraphStepParams(high, run.seconds, false));
    EXPECT_FALSE(m.Calculate(5));
    EXPECT_EQ(m.FindResult(5), -1);
    // Order analysis needs a rotation source.
    m.NewCondition(6);
    m.SetFftParams(6, GraphFftParams(graph, false));
    m.SetOrderParams(6, OrderParams{1, 0, 1, 10.0f, 3, 1});
    m.SetRotationScale(6, true, 60.0f);
    m.SetStepParams(6, GraphStepParams(graph, run.seconds, false));
    m.SetAnalysisSource(6, SourceOf(signal));
    EXPECT_FALSE(m.Calculate(6));
    EXPECT_EQ(m.GetResultCount(), 0);
}

TEST_F(AnalysisManagerTest, SettersResetTheirGroups) {
    m.NewCondition(1);
    m.SetRotationScale(1, true, 60.0f);
    m.SetFreqSourcePulses(1, SourceOf(tacho), RisingAt(0.5f), 4.0f);
    // Points into the manager's own condition and so shows the effect of each later setter. No
    // condition is added or removed while it is in use.
    const TrackingCondition* c = &m.GetCondition(m.FindCondition(1));
    // Setting a frequency source clears the scale set just before, so a caller has to set the
    // source first and the scale after it.
    EXPECT_EQ(c->scaleEnabled, 0);
    EXPECT_EQ(c->scaleFactor, 1.0f);
    EXPECT_EQ(c->freqPulsesPerTurn, 4.0f);
    EXPECT_EQ(c->upToDate, 0);

    m.SetFreqSourceSignal(1, SourceOf(signal));
    EXPECT_EQ(c->freqPulses.isSet, 0);
    EXPECT_EQ(c->freqPulsesPerTurn, 1.0f);

    m.SetRotationSourceSignal(1, SourceOf(signal), 1.0f / 60);
    m.SetRotationSourcePulses(1, SourceOf(tacho), RisingAt(0.5f), 2.0f);
    EXPECT_EQ(c->rotationSignal.isSet, 0);
    EXPECT_EQ(c->rotationSignalFactor, 1.0f / 60);  // the factor is kept

    ResampledSource resampled{1, 7, 7, 10, signal.samples.data(), 2048.0f};
    m.SetAnalysisSource(1, SourceOf(signal));
    m.SetResampledSource(1, resampled);
    // The plain and the resampled source exclude each other: setting either one unsets the other.
    EXPECT_EQ(c->analysisSignal.isSet, 0);
    EXPECT_EQ(c->resampledSignal.isSet, 1);
    m.SetAnalysisSource(1, SourceOf(signal));
    EXPECT_EQ(c->resampledSignal.isSet, 0);
    EXPECT_EQ(c->resampledPulses.isSet, 0);
    EXPECT_EQ(c->analysisSignal.isSet, 1);

    // Without a condition a setter does nothing; RemoveAnalysis of an unknown id is harmless.
    m.SetStepParams(9, GraphStepParams(graph, 1.0, false));
    EXPECT_EQ(m.FindCondition(9), -1);
    EXPECT_TRUE(m.RemoveAnalysis(9));
    EXPECT_EQ(m.FindCondition(1), 0);
}

TEST_F(AnalysisManagerTest, NewConditionDropsTheResultAndResets) {
    ASSERT_TRUE(CalculateOrders(m, 4, tacho, signal, graph, run.seconds));
    ASSERT_EQ(m.FindResult(4), 0);
    EXPECT_TRUE(m.NewCondition(4));
    EXPECT_EQ(m.FindResult(4), -1);
    EXPECT_EQ(Nodes(), 0);
    TrackingCondition fresh;
    fresh.id = 4;
    // Comparing with a default condition that differs only in its id covers all groups that take
    // part in the comparison, without naming them.
    EXPECT_TRUE(m.GetCondition(m.FindCondition(4)) == fresh);
}

TEST_F(AnalysisManagerTest, EqualConditionsShareNodesAndArrays) {
    ASSERT_TRUE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
    ASSERT_TRUE(CalculateOrders(m, 2, tacho, signal, graph, run.seconds));
    const TrackingResult& a = m.GetResult(m.FindResult(1));
    const TrackingResult& b = m.GetResult(m.FindResult(2));
    EXPECT_EQ(a.spectrumNodeId, b.spectrumNodeId);
    // These compare addresses, not values: both results point to the same arrays.
    EXPECT_EQ(a.spectra, b.spectra);
    EXPECT_EQ(a.stepTimes, b.stepTimes);
    EXPECT_EQ(a.rotationSpeed, b.rotationSpeed);
    ASSERT_EQ(m.GetSpectrumNodes().size(), 1u);
    EXPECT_EQ(m.GetSpectrumNodes()[0].uses, 2u);
    EXPECT_EQ(m.GetComputationCounts().spectra, 1);
    // Copied by value, because removing analysis 1 may invalidate the reference and pointers held
    // in `a`.
    const std::vector<float> copy(a.spectra, a.spectra + a.lineCount * a.stepCount);

    // Removing one keeps the other's arrays valid (the sanitizer checks the reads).
    m.RemoveAnalysis(1);
    // Looked up again, since removing a result can shift the position of those behind it.
    const TrackingResult& kept = m.GetResult(m.FindResult(2));
    EXPECT_EQ(std::vector<float>(kept.spectra, kept.spectra + kept.lineCount * kept.stepCount), copy);
    ASSERT_EQ(m.GetSpectrumNodes().size(), 1u);
    EXPECT_EQ(m.GetSpectrumNodes()[0].uses, 1u);
    m.RemoveAnalysis(2);
    EXPECT_EQ(Nodes(), 0);
}

TEST_F(AnalysisManagerTest, OneRotationCurveForThreeAnalyses) {
    ASSERT_TRUE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
    ASSERT_TRUE(CalculateOrders(m, 2, tacho, other, graph, run.seconds));
    GraphSettings fine = graph;
    // Only the FFT changes, so the third analysis needs new spectra but can take over the rotation
    // curve.
    fine.lines = 800;
    ASSERT_TRUE(CalculateOrders(m, 3, tacho, signal, fine, run.seconds));
    const CAnalysisManager::ComputationCounts& counts = m.GetComputationCounts();
    EXPECT_EQ(counts.edgeMasks, 1);
    EXPECT_EQ(counts.rotationCurves, 1);
    // Analysis 2 differs in its channel and analysis 3 in its line count, so no two share a
    // spectrum node.
    EXPECT_EQ(counts.spectra, 3);
    EXPECT_EQ(m.GetEdgeNodes().size(), 1u);
    EXPECT_EQ(m.GetResult(m.FindResult(1)).rotationSpeed, m.GetResult(m.FindResult(3)).rotationSpeed);

    m.RemoveAll();
    EXPECT_EQ(m.GetResultCount(), 0);
    EXPECT_EQ(m.FindCondition(1), -1);
    EXPECT_EQ(Nodes(), 0);
}

TEST_F(AnalysisManagerTest, ASpeedSignalServesAsRotationAndStepCurve) {
    TestChannel speed{9, signal.rate, std::vector<float>(signal.samples.size())};
    // Stored in turns per second, which is why the source factor and the scale below are both 1.
    for (std::size_t i = 0; i < speed.samples.size(); ++i)
        speed.samples[i] = static_cast<float>(run.Rpm(i / run.rate) / 60.0);
    m.NewCondition(1);
    m.SetRotationSourceSignal(1, SourceOf(speed), 1.0f);
    m.SetRotationScale(1, true, 1.0f);
    GraphSettings hz = graph;
    hz.unit = 2;
    hz.start = 20.0;
    hz.end = 50.0;
    hz.step = 5.0;
    StepParams step = GraphStepParams(hz, run.seconds, false);
    // The step range is compared with the curve's own values, so it has to be given in the curve's
    // unit.
    step.start = 20.0;  // turns per second on this curve
    step.end = 50.0;
    step.step = 5.0;
    m.SetStepParams(1, step);
    m.SetFftParams(1, GraphFftParams(graph, false));
    m.SetOrderParams(1, OrderParams{1, 0, 1, 10.0f, 3, 1});
    m.SetAnalysisSource(1, SourceOf(signal));
    ASSERT_TRUE(m.Calculate(1));
    ASSERT_EQ(m.GetSpectrumNodes().size(), 1u);
    const SpectrumNode& s = m.GetSpectrumNodes()[0];
    // One node plays both parts, because rotation and steps are taken from the same speed channel.
    EXPECT_EQ(s.rotationSpeed, s.stepCurve);
    EXPECT_EQ(m.GetSignalNodes().size(), 2u);  // the speed and the analysed channel
    const TrackingResult& r = m.GetResult(0);
    // The result points straight at the caller's samples, so the channel has to outlive the
    // result.
    EXPECT_EQ(r.rotationSpeed, speed.samples.data());
    // From 20 to 50 in steps of 5, both ends included: 30 / 5 + 1 = 7.
    EXPECT_EQ(r.stepCount, 7u);
}

TEST_F(AnalysisManagerTest, NodeIdsAreReused) {
    ASSERT_TRUE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
    ASSERT_TRUE(CalculateOrders(m, 2, tacho, other, graph, run.seconds));
    ASSERT_EQ(m.GetSpectrumNodes().size(), 2u);
    m.RemoveAnalysis(1);
    // The list closes up after a removal while ids stay, so a node's position and its id can
    // differ.
    EXPECT_EQ(m.GetSpectrumNodes()[0].id, 1);
    ASSERT_TRUE(CalculateOrders(m, 3, tacho, signal, graph, run.seconds));
    // The new node takes the freed id 0. An id kept from before a removal may therefore name
    // another node later.
    EXPECT_EQ(m.GetResult(m.FindResult(3)).spectrumNodeId, 0);
}

TEST_F(AnalysisManagerTest, DigitalChannelBitsAreComputedOnceEach) {
    std::vector<std::int16_t> words(tacho.samples.size());
    // Bit 2 carries the tacho, and bit 0 is set in every second sample.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::int16_t>((tacho.samples[i] > 0.5f ? 0x4 : 0) | (i % 2 == 0 ? 0x1 : 0));
    DigitalChannelSource digital{
        1, 0x50003, 2, tacho.rate, static_cast<std::uint32_t>(words.size()), words.data()};
    // The source holds only a pointer to `words`, which must stay alive through all the calls.
    auto calculate = [&](int id, int bit) {
        digital.bitNumber = bit;
        m.NewCondition(id);
        m.SetDigitalRotationSource(id, digital, BitEdgeParams{1, 0, 0}, 4.0f);
        m.SetRotationScale(id, true, 60.0f);
        m.SetStepParams(id, GraphStepParams(graph, run.seconds, false));
        m.SetFftParams(id, GraphFftParams(graph, false));
        m.SetOrderParams(id, OrderParams{1, 0, 1, 10.0f, 3, 1});
        m.SetAnalysisSource(id, SourceOf(signal));
        return m.Calculate(id);
    };
    ASSERT_TRUE(calculate(1, 2));
    ASSERT_TRUE(calculate(2, 2));
    ASSERT_EQ(m.GetBitPulseEntries().size(), 1u);
    EXPECT_EQ(m.GetBitPulseEntries()[0].uses, 2u);
    // Taken by value, because the third call below adds a condition and could move the stored
    // ones.
    const ChannelSource a = m.GetCondition(m.FindCondition(1)).rotationBits;
    EXPECT_EQ(a.samples, m.GetCondition(m.FindCondition(2)).rotationBits.samples);
    EXPECT_EQ(m.GetComputationCounts().rotationCurves, 1);

    // Bit 0 of the same channel is another level array, not the one of bit 2: its pulses
    // (every second sample) give no usable rotation here.
    EXPECT_FALSE(calculate(3, 0));
    // The refused calculation still leaves its level array in the list; RemoveAll below empties
    // it.
    EXPECT_EQ(m.GetBitPulseEntries().size(), 2u);
    EXPECT_NE(m.GetCondition(m.FindCondition(3)).rotationBits.channelId, a.channelId);
    // The data model is rebuilt: the level arrays go with it.
    m.RemoveAll();
    EXPECT_TRUE(m.GetBitPulseEntries().empty());
}

TEST_F(AnalysisManagerTest, AFailedCalculationLeavesNoNodeWithAnOldArray) {
    // A resolve that fails after the pulse channel was wrapped.
    {
        // Same channel id as the fixture's tacho but with its own sample array, which is freed at
        // the end of this block.
        TestChannel early{tacho.id, tacho.rate, tacho.samples};
        m.NewCondition(1);
        m.SetRotationSourcePulses(1, SourceOf(early), RisingAt(0.5f), 4.0f);
        m.SetStepParams(1, GraphStepParams(graph, run.seconds, false));
        m.SetFftParams(1, GraphFftParams(graph, false));
        m.SetOrderParams(1, OrderParams{1, 0, 1, 10.0f, 3, 1});
        m.SetAnalysisSource(1, SourceOf(signal));
        EXPECT_FALSE(m.Calculate(1));  // order analysis without the scale and a frequency source
        // A node left here would keep a pointer to the freed samples, and the next calculation
        // could find it under the same channel id.
        EXPECT_EQ(Nodes(), 0);
    }
    // The early array is gone; the same channel id now comes with another array.
    ASSERT_TRUE(CalculateOrders(m, 2, tacho, signal, graph, run.seconds));
    EXPECT_EQ(m.GetResult(m.FindResult(2)).stepCount, 21u);
}

TEST_F(AnalysisManagerTest, AConditionBeyondTheMemoryLimitIsRefused) {
    // 64 KiB is less than one float per sample of a channel: 2048 * 10 = 20480 samples take 81920
    // bytes.
    m.SetMemoryLimit(64 * 1024);
    EXPECT_FALSE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
    EXPECT_EQ(m.FindResult(1), -1);
    m.SetMemoryLimit(std::uint64_t{1} << 30);
    // The same manager and id succeed once the limit is raised, so the refusal left nothing that
    // blocks a retry.
    EXPECT_TRUE(CalculateOrders(m, 1, tacho, signal, graph, run.seconds));
}

}  // namespace
