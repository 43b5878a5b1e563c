/*
 * Feeds hand-made sample blocks to the trigger detector and checks at which sample a start or stop
 * is found. A fake channel source resolves ids, converts levels to counts and holds the blocks.
 * Setup turns the conditions into lists of raw levels; a test then loads the blocks, sets the
 * state and calls DetectTriggers, whose hits land in onResult and offResult, with -1 for none.
 * Earlier samples stay in the detector and the wait counters stay with the caller, so successive
 * blocks must go through the same objects in order.
 */
#include "recorder/trigger_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A data manager with `n` acquired channels (ids 0 .. n-1); raw = value / 0.01.
class FakeSource : public TriggerChannelSource {
public:
    // Each block points into the storage of its channel. The pointers hold because the inner
    // vectors are never resized; a copy of this object would still point into the original's
    // storage.
    explicit FakeSource(int n) : info(n), blocks(n), data(n, std::vector<std::uint16_t>(4096)) {
        for (int i = 0; i < n; ++i) {
            blocks[i].samples = data[i].data();
            info[i].samplingRate = 1000.0;
        }
    }
    // Ids and indexes are the same here; an id outside the range, such as 7 with two channels,
    // counts as not acquired.
    std::int32_t FindAcquiredChannel(std::int32_t id) const override {
        return id >= 0 && id < static_cast<int>(info.size()) ? id : -1;
    }
    // The default of -100 matches no channel id, so data is missing only where a test sets
    // missingData.
    std::int32_t FindChanData(std::int32_t id) const override { return id == missingData ? -1 : id; }
    bool GetTriggerChannelInfo(std::int32_t i, TriggerChannelInfo& out) const override {
        out = info[i];
        return true;
    }
    // One count is 0.01 times the factor, and the factor applies only while euConvFlag is 0. Level
    // 1.0 gives 100 counts, or -100 with factor -1. Level 400 gives 40000, beyond 16 bits, and is
    // passed on that way so that the detector has to saturate it. The limit of 1e9 keeps the cast
    // to 32 bits defined.
    std::int32_t ValueToRawAt(double v, std::int32_t i) const override {
        const double a = info[i].euConvFlag == 0 ? info[i].euConvA : 1.0;
        const double raw = std::round(v / (0.01 * a));
        return raw > 1e9 ? 1000000000 : raw < -1e9 ? -1000000000 : static_cast<std::int32_t>(raw);
    }
    // With one sample per frame, frame positions and sample positions are the same number.
    std::int32_t GetSamplesPerFrame(std::int32_t) const override { return 1; }
    const SampleBlock* GetSampleBlock(std::int32_t i) const override { return &blocks[i]; }

    // Loads a block of samples for channel c (as the ring buffer's Take would).
    void Load(int c, const std::vector<int>& samples) {
        // The casts keep the 16-bit pattern of negative samples, so -20 is stored as 0xFFEC. The
        // storage takes up to 4096 samples.
        for (std::size_t i = 0; i < samples.size(); ++i)
            data[c][i] = static_cast<std::uint16_t>(static_cast<std::int16_t>(samples[i]));
        blocks[c].count = static_cast<std::int32_t>(samples.size());
    }

    std::vector<TriggerChannelInfo> info;
    std::vector<SampleBlock> blocks;
    std::vector<std::vector<std::uint16_t>> data;
    int missingData = -100;
};

// Fills only the first slot; the others keep their defaults and add no condition to the list.
TrigCond Single(int mode, int channel, double level, int type, int bits = 0) {
    TrigCond t;
    t.validFlag = mode;
    t.chan[0] = {channel, level, type, bits};
    return t;
}

// Runs one block in state 2 and gives the ON position.
int OnPosition(CTriggerDetector& d, FakeSource& src, const std::vector<int>& samples) {
    // Only channel 0 is loaded here, so a test with a second channel must load that one before the
    // call.
    src.Load(0, samples);
    d.state = kTriggerWaitingStart;
    std::int32_t onCounter = 0, offCounter = 0;
    // Clears the last hit but not the samples the detector remembers, which the split-edge test
    // depends on.
    d.ResetOnTrigger();
    d.ResetOffTrigger();
    const bool found = d.DetectTriggers(static_cast<std::int32_t>(samples.size()), onCounter, offCounter);
    // While waiting for a start, a stop by itself does not count as found.
    EXPECT_EQ(found, d.onResult.position >= 0);
    return d.onResult.position;
}

TEST(TriggerDetector, StartsEmpty) {
    CTriggerDetector d;
    EXPECT_EQ(d.GetOnList().mode, kTriggerOff);
    EXPECT_EQ(d.GetOnList().rate, 1000);
    EXPECT_EQ(d.onResult.position, -1);
    EXPECT_EQ(d.offResult.rate, 1000);
    EXPECT_EQ(d.state.load(), 0);
    d.ForceOnTrigger();
    EXPECT_EQ(d.onResult.position, 0);
    EXPECT_EQ(d.onResult.rate, 1000);
    std::int32_t a = 0, b = 0;
    // Even a call without samples clears the forced start, so a forced result has to be read
    // before the next call.
    EXPECT_FALSE(d.DetectTriggers(0, a, b));
    EXPECT_EQ(d.onResult.position, -1);
}

TEST(TriggerDetector, AnalogAndDigitalCases) {
    // Level 1.0 -> 100 counts.
    const std::vector<int> ramp = {0, 20, 40, 60, 80, 100, 120, 140};
    const std::vector<int> fallRamp = {140, 120, 100, 80, 60, 40, 20, 0};
    const std::vector<int> spike = {0, 0, 0, 0, 0, 0, 150, 0, 0};
    const std::vector<int> flat = {100, 100, 100, 100, 100, 100, 100};
    // An edge needs an earlier sample on the other side of the level, up to five steps back. In
    // the spike, sample 6 at 150 is compared with sample 1 at 0. Fewer than five earlier samples
    // also do: the falling ramp starts at 140 and fires at sample 2, where it reaches 100. The
    // flat signal has no sample below 100, so it never rises, yet it is at or above the level from
    // sample 0.
    const struct {
        const char* name;
        int type;
        double level;
        std::vector<int> samples;
        int digital;
        // The bit number wraps at 32, so 35 selects bit 3. Samples are widened with their sign:
        // -32768 has bit 31 set, which it would not have if widened as 32768.
        int bits;
        double euA;
        int expected;
    } cases[] = {
        {"rise on ramp", kTriggerRise, 1.0, ramp, 0, 0, 1.0, 5},
        {"rise misses falling", kTriggerRise, 1.0, fallRamp, 0, 0, 1.0, -1},
        {"fall on falling ramp", kTriggerFall, 1.0, fallRamp, 0, 0, 1.0, 2},
        {"both on falling ramp", kTriggerBoth, 1.0, fallRamp, 0, 0, 1.0, 2},
        {"both on ramp", kTriggerBoth, 1.0, ramp, 0, 0, 1.0, 5},
        {"spike against five steps back", kTriggerRise, 1.0, spike, 0, 0, 1.0, 6},
        {"at level is no rise", kTriggerRise, 1.0, flat, 0, 0, 1.0, -1},
        {"at level is at or above", kTriggerAbove, 1.0, flat, 0, 0, 1.0, 0},
        {"at or below", kTriggerBelow, 0.5, ramp, 0, 0, 1.0, 0},
        {"at or below misses", kTriggerBelow, -1.0, ramp, 0, 0, 1.0, -1},
        // Factor -1: level 1.0 is -100 counts, and a rise in value is a fall in counts.
        {"negative factor rise", kTriggerRise, 1.0, {0, -20, -40, -60, -80, -100, -120}, 0, 0, -1.0, 5},
        {"negative factor at or above", kTriggerAbove, 1.0, {0, -50, -100, -150}, 0, 0, -1.0, 2},
        // Level beyond full scale saturates rather than wrapping to a small count.
        {"level beyond full scale", kTriggerAbove, 400.0, {0, 32766, 32767}, 0, 0, 1.0, 2},
        {"level below full scale", kTriggerBelow, -400.0, {0, -32767, -32768}, 0, 0, 1.0, 2},
        // Digital: a rise is bit 1 -> 0; at or above is the bit at 0.
        {"digital at or above bit 3", kTriggerAbove, 0.0, {8, 8, 0x7, 8}, 1, 3, 1.0, 2},
        {"digital at or below bit 3", kTriggerBelow, 0.0, {0, 0, 8}, 1, 3, 1.0, 2},
        {"digital rise 1 to 0", kTriggerRise, 0.0, {8, 8, 8, 8, 8, 8, 0}, 1, 3, 1.0, 6},
        {"digital fall 0 to 1", kTriggerFall, 0.0, {0, 0, 0, 8}, 1, 3, 1.0, 3},
        {"digital bit 35 is bit 3", kTriggerBelow, 0.0, {0, 8}, 1, 35, 1.0, 1},
        {"digital sign extends", kTriggerBelow, 0.0, {0, -32768}, 1, 31, 1.0, 1},
    };
    for (const auto& c : cases) {
        FakeSource src(1);
        src.info[0].signal = c.digital;
        src.info[0].euConvFlag = 0;
        src.info[0].euConvA = c.euA;
        // A new detector for each case, as samples remembered from the previous case could
        // otherwise create an edge.
        CTriggerDetector d;
        const TrigCond on = Single(kTriggerOr, 0, c.level, c.type, c.bits);
        ASSERT_EQ(d.Setup(1, on, TrigCond{}, 0, 0, 0, 0, 1.0, src), 0);
        EXPECT_EQ(OnPosition(d, src, c.samples), c.expected) << c.name;
    }
}

TEST(TriggerDetector, DisabledFactorIsNotMirrored) {
    FakeSource src(1);
    src.info[0].euConvFlag = 1;  // conversion off
    src.info[0].euConvA = -1.0;
    CTriggerDetector d;
    d.Setup(1, Single(kTriggerOr, 0, 1.0, kTriggerRise), TrigCond{}, 0, 0, 0, 0, 1.0, src);
    EXPECT_EQ(d.GetOnList().conditions[0].type, kTriggerRise);
    // With the conversion off, the factor of -1 must affect neither part: the level stays at 100,
    // not -100, and the rise does not become a fall.
    EXPECT_EQ(d.GetOnList().conditions[0].rawLevel, 100);
}

TEST(TriggerDetector, EdgeSplitAcrossTwoBlocks) {
    FakeSource src(1);
    CTriggerDetector d;
    d.Setup(1, Single(kTriggerOr, 0, 1.0, kTriggerRise), TrigCond{}, 0, 0, 0, 0, 1.0, src);
    // The tail of this block is 0, 0, 10, 20, 30. Sample 0 of the next block, at 100, is compared
    // with the first of these, which is below the level.
    EXPECT_EQ(OnPosition(d, src, {0, 0, 0, 0, 0, 0, 0, 10, 20, 30}), -1);
    // The samples five steps back lie in the previous block.
    EXPECT_EQ(OnPosition(d, src, {100, 110}), 0);
}

TEST(TriggerDetector, AndNeedsBothAtOneSample) {
    FakeSource src(2);
    TrigCond on;
    on.validFlag = kTriggerAnd;
    on.chan[0] = {0, 1.0, kTriggerAbove, 0};
    on.chan[1] = {1, 1.0, kTriggerAbove, 0};
    CTriggerDetector d;
    d.Setup(1, on, TrigCond{}, 0, 0, 0, 0, 1.0, src);
    // Channel 1 is high at samples 1, 4 and 5 and channel 0 at 0, 2, 4 and 5, so 4 is the first
    // sample they share.
    src.Load(1, {0, 200, 0, 0, 200, 200});
    EXPECT_EQ(OnPosition(d, src, {200, 0, 200, 0, 200, 200}), 4);

    // OR over the same two fires at the first of either.
    on.validFlag = kTriggerOr;
    CTriggerDetector o;
    o.Setup(1, on, TrigCond{}, 0, 0, 0, 0, 1.0, src);
    src.Load(1, {0, 200, 0, 0, 0, 0});
    EXPECT_EQ(OnPosition(o, src, {0, 0, 0, 200, 0, 0}), 1);

    // A list whose channels are not acquired or have no data detects nothing.
    src.missingData = 1;
    // The two conditions fail at different lookups: id 7 is not an acquired channel, while id 1 is
    // acquired but has no data.
    TrigCond lost;
    lost.validFlag = kTriggerOr;
    lost.chan[0] = {7, 1.0, kTriggerAbove, 0};
    lost.chan[1] = {1, 1.0, kTriggerAbove, 0};
    CTriggerDetector l;
    l.Setup(1, lost, TrigCond{}, 0, 0, 0, 0, 1.0, src);
    // Setup drops both conditions, and an empty list must not fire even though its mode is OR.
    EXPECT_TRUE(l.GetOnList().conditions.empty());
    EXPECT_EQ(OnPosition(l, src, {200, 200}), -1);
}

TEST(TriggerDetector, OffBeforeOnIsIgnoredWhileWaiting) {
    FakeSource src(2);
    CTriggerDetector d;
    d.Setup(1, Single(kTriggerOr, 0, 1.0, kTriggerAbove), Single(kTriggerOr, 1, 1.0, kTriggerAbove), 0, 0, 0,
            0, 1.0, src);
    // Stop before start: dropped.
    src.Load(1, {0, 200, 0, 0, 0, 0});
    // The stop channel is high at sample 1 only, before the start at 3, so no stop may be
    // reported.
    EXPECT_EQ(OnPosition(d, src, {0, 0, 0, 200, 0, 0}), 3);
    EXPECT_EQ(d.offResult.position, -1);
    // Stop after start in one block: both reported.
    src.Load(1, {0, 0, 0, 0, 200, 0});
    EXPECT_EQ(OnPosition(d, src, {0, 200, 0, 0, 0, 0}), 1);
    EXPECT_EQ(d.offResult.position, 4);

    // While recording only the stop counts.
    src.Load(0, {0, 0});
    src.Load(1, {0, 200});
    // OnPosition cannot be used here because it sets the waiting state.
    d.state = kTriggerRecording;
    std::int32_t onC = 0, offC = 0;
    d.ResetOnTrigger();
    d.ResetOffTrigger();
    // Unlike in the waiting state, a stop alone makes the call return true.
    EXPECT_TRUE(d.DetectTriggers(2, onC, offC));
    EXPECT_EQ(d.offResult.position, 1);
}

TEST(TriggerDetector, StopWaitsAfterStart) {
    // OFF wait 500 ms at 1 kHz: no stop during the first 500 frames after the start.
    FakeSource src(2);
    CTriggerDetector d;
    d.Setup(1, Single(kTriggerOr, 0, 1.0, kTriggerAbove), Single(kTriggerOr, 1, 1.0, kTriggerAbove), 0, 0, 0,
            500, 1.0, src);
    // 500 ms divided by the frame period of 1.0 ms gives 500 samples.
    EXPECT_EQ(d.offWaitSamples, 500);
    std::vector<int> high(400, 200);
    // These counters are handed back unchanged to the second call; starting again from 0 would
    // restart the wait.
    std::int32_t onC = 0, offC = 0;
    src.Load(0, high);
    src.Load(1, high);
    d.state = kTriggerWaitingStart;
    ASSERT_TRUE(d.DetectTriggers(400, onC, offC));
    EXPECT_EQ(d.onResult.position, 0);
    EXPECT_EQ(d.offResult.position, -1);
    EXPECT_EQ(offC, 400);  // counted from the start frame on
    d.state = kTriggerRecording;
    d.ResetOffTrigger();
    EXPECT_TRUE(d.DetectTriggers(400, onC, offC));
    // 400 frames of the wait passed in the first block, so samples 0 to 99 are still held back.
    // The stop channel is high throughout, which makes the first permitted sample, 100, the stop.
    EXPECT_EQ(d.offResult.position, 100);
}

TEST(TriggerDetector, SampleCountsAndModes) {
    FakeSource src(1);
    src.info[0].samplingRate = 2000.0;
    CTriggerDetector d;
    d.Setup(1, Single(kTriggerOr, 0, 1.0, kTriggerAbove), TrigCond{}, 1000, 250, 0, 30, 0.5, src);
    // Each count is the time divided by the 0.5 ms period: 1000 gives 2000, 250 gives 500 and 30
    // gives 60.
    EXPECT_EQ(d.preTrigSamples, 2000);
    EXPECT_EQ(d.pstTrigSamples, 500);
    EXPECT_EQ(d.offWaitSamples, 60);
    // The list holds a thousand times the sampling rate, so 2000 becomes 2000000.
    EXPECT_EQ(d.GetOnList().rate, 2000000);
    d.ForceOnTrigger();
    EXPECT_EQ(d.onResult.position, 0);
    EXPECT_EQ(d.onResult.rate, 2000000);
    d.ForceOffTrigger();
    // The stop list has no condition, so a forced stop carries the default rate of 1000 rather
    // than that of the start list.
    EXPECT_EQ(d.offResult.rate, 1000);
    d.ResetOnTrigger();
    EXPECT_EQ(d.onResult.position, -1);
    // A reset returns to the default rate, not to the rate of the list.
    EXPECT_EQ(d.onResult.rate, 1000);

    // Time mode keeps no pre- or post-trigger samples.
    d.Setup(kTriggerModeTime, Single(kTriggerOr, 0, 1.0, kTriggerAbove), TrigCond{}, 1000, 250, 0, 0, 0.5,
            src);
    // The same 1000 and 250 as before are passed, so the zeros come from the mode alone.
    EXPECT_EQ(d.preTrigSamples, 0);
    EXPECT_EQ(d.pstTrigSamples, 0);
    // A list in mode 5 is not scanned.
    d.Setup(1, Single(kTriggerOff, 0, 1.0, kTriggerAbove), TrigCond{}, 0, 0, 0, 0, 0.5, src);
    EXPECT_EQ(OnPosition(d, src, {200, 200}), -1);
    // Sorted by decreasing rate.
    FakeSource two(2);
    two.info[0].samplingRate = 100.0;
    two.info[1].samplingRate = 500.0;
    TrigCond on;
    on.validFlag = kTriggerOr;
    on.chan[0] = {0, 1.0, kTriggerAbove, 0};
    on.chan[1] = {1, 1.0, kTriggerAbove, 0};
    d.Setup(1, on, TrigCond{}, 0, 0, 0, 0, 0.0, two);
    // Channel 1 was given second but is the faster one, at 500 against 100, so it moves to the
    // front and its rate becomes that of the list.
    EXPECT_EQ(d.GetOnList().conditions[0].channel, 1);
    EXPECT_EQ(d.GetOnList().rate, 500000);
    EXPECT_EQ(d.preTrigSamples, 0);  // no period, no counts
}

}  // namespace
