// Analog output of the LX data manager: opening a recording against the condition, the header
// checks, the event list and the time range, the output monitor's channels and ring length, and
// playback against the simulated recorder's command loop.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "acq_fixture.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "manager/lx_data_manager.h"
#include "platform/mutex.h"
#include "platform/system_info.h"
#include "recorder/lx01.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::AcqAppServices;
using mvxtest::ChannelSpec;
using mvxtest::ModuleSpec;
using mvxtest::PutLxCondition;

// The number is one-based as in the tests' channel names, so Ch(1) is the source played by the
// first output.
int Ch(int n) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(n));
}

// A data manager whose free memory the test sets.
class OutputDataManager : public CLxDataManager {
public:
    // The manager asks this virtual for the free memory, so a value stored in the field decides
    // the ring length that ChooseOutputRingBufferSeconds picks.
    std::uint64_t GetFreeMemory() const override { return freeMemory; }
    // The default of 2^40 bytes is far above the thresholds tested below, so a test that leaves it
    // alone never meets the low-memory branches.
    std::uint64_t freeMemory = 1ull << 40;
};

// The condition the simulated recording was made with: eight input channels on an AD_AMP,
// an eight-channel DA_AMP whose output c plays input c, and optionally a tacho module.
LxMeasCond* PutPlayableCondition(CLxDataManager& dm, int sampID, bool withTacho = false) {
    // The order fixes the slot numbers: index 0 is the input amplifier and index 1 the output
    // amplifier. The tests below change pModInfo[0] and pModInfo[1] on that assumption, and the
    // optional tacho takes index 2.
    std::vector<ModuleSpec> modules = {ModuleSpec{kLxAmpDcIn, 0, 0, 8}, ModuleSpec{kLxAmpDcOut, 0, 0, 8}};
    if (withTacho) modules.push_back(ModuleSpec{kLxAmpTacho, 0, 0, 8});
    // sampID is a rate code, not a frequency. The tests use 0 for 1.5 kHz, 4 for 24 kHz, 6 for 96
    // kHz, and 48 with a base code of 1 for 1 kHz.
    LxMeasCond* cond = PutLxCondition(dm, modules, std::vector<ChannelSpec>(8), sampID);
    OchanInfo* outs = ReplaceLxOutputs(*cond, nullptr, 8);
    for (int c = 0; c < 8; ++c) {
        outs[c].chanIndex = MakeChannelId(kChanKindOutput, static_cast<std::uint32_t>(c + 1));
        // Slot numbers count from zero, so 1 names the DA_AMP, the second entry of the module
        // list.
        outs[c].SlotNum = 1;
        outs[c].validFlag = 0;
        outs[c].SrcChanIndex = Ch(c + 1);
    }
    return cond;
}

// Joins the list as "name@milliseconds " entries, so one string comparison checks names, times,
// order and count together. The trailing blank after the last entry belongs to the expected text,
// and an empty list gives an empty string.
std::string Events(CLxDataManager& dm) {
    std::string text;
    OutputEvent e;
    for (int r = dm.GetFirstOutputEvent(&e); r == 0; r = dm.GetNextOutputEvent(&e))
        text += e.name + "@" + std::to_string(e.time) + " ";
    return text;
}

// Walks one manager through a good open, a refused second open, a close, and then a series of
// conditions that must be refused.
TEST(AnalogOutput, OpenChecksTheConditionAndTheRecordingAndListsItsMarks) {
    OutputDataManager dm;
    PutPlayableCondition(dm, 4);  // 24 kHz
    OutputSourceRecord selection;
    // The words become 0x11111111, 0x22222222 and so on up to 0x55555555. As no two are equal, a
    // word that is dropped or swapped on its way into the command block shows up.
    for (int w = 0; w < 5; ++w) selection.words[w] = 0x11111111u * static_cast<std::uint32_t>(w + 1);
    ASSERT_EQ(dm.OpenAnalogOutput(&selection), 0) << dm.GetErrorInfo()->code;
    EXPECT_EQ(dm.GetAnalogOutputState(), 1);
    // The marks lie 48000 samples apart and the rate is 24000 per second, which gives 2000 and
    // 4000 ms. The entry at 0 is not a mark but the start of the recording.
    EXPECT_EQ(Events(dm), "0:00:00@0 0:00:02@2000 0:00:04@4000 ");
    // The selection passes unread; the kind, the rate code and the zeroed words follow it.
    std::uint32_t words[9];
    dm.GetOutputCommandBlock().ToWords(words);
    for (int w = 0; w < 5; ++w) EXPECT_EQ(words[w], selection.words[w]);
    // The low byte holds the command kind 3 and the next byte the rate code 4, together 0x403.
    EXPECT_EQ(words[5], 3u | (4u << 8));
    EXPECT_EQ(words[6], 0u);
    EXPECT_EQ(words[7] & 0xFFFFu, 0u);

    // A second open is refused and leaves the output open.
    EXPECT_EQ(dm.OpenAnalogOutput(&selection), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorAnalogOutput);
    EXPECT_EQ(dm.GetAnalogOutputState(), 1);
    EXPECT_EQ(dm.CloseAnalogOutput(), 0);
    EXPECT_EQ(dm.GetAnalogOutputState(), 0);
    EXPECT_EQ(dm.GetOutputEventCount(), 0);
    // Closing has to drop the parsed recording header as well as the events, otherwise a later
    // open could be judged against old entries.
    EXPECT_TRUE(dm.doveHeader().GetEntries().empty());

    // 96 kHz is more than the output plays; a condition without usable output channels is not
    // set up for output.
    const struct {
        std::function<void(LxMeasCond&)> change;
        int error;
    } refusals[] = {
        {[](LxMeasCond& c) { c.DevInfo.sampID = 6; }, kErrorOutputRateTooHigh},
        {[](LxMeasCond& c) { ReplaceLxOutputs(c, nullptr, 0); }, kErrorOutputSettings},
        {[](LxMeasCond& c) { c.pModInfo[1].useFlag = 1; }, kErrorOutputSettings},
        {[](LxMeasCond& c) { c.pModInfo[1].srcSlot = -1; }, kErrorOutputSettings},
        {[](LxMeasCond& c) { c.pModInfo[0].AmpID = kLxAmpDc100In; }, kErrorOutputAmpMismatch},
    };
    for (const auto& r : refusals) {
        // Each case damages a newly put condition, so a change made by one case cannot cause the
        // refusal expected from the next.
        r.change(*PutPlayableCondition(dm, 4));
        EXPECT_EQ(dm.OpenAnalogOutput(&selection), -1);
        EXPECT_EQ(dm.GetErrorInfo()->code, r.error);
        EXPECT_EQ(dm.GetAnalogOutputState(), 0);
        dm.CloseAnalogOutput();
    }
    // The condition itself is still in place here. With the state flags cleared the manager no
    // longer counts it as set, and the open fails with the same code as missing output settings.
    dm.SetStateFlags(0);
    EXPECT_EQ(dm.OpenAnalogOutput(&selection), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorOutputSettings);
}

TEST(AnalogOutput, TheHeaderMustDescribeTheConditionsRecorder) {
    const std::string good = "DEVICE DE-10\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\rID_END\r";
    // The error code tells the kinds of failure apart. An entry that is absent or lacks its
    // channel count gives kErrorBadOutputData, one that reads well but differs from the condition
    // gives kErrorOutputAmpMismatch, and a device the output does not accept gives
    // kErrorOutputHardware.
    const struct {
        std::string header;
        bool tacho;
        int error;
    } cases[] = {
        {good, false, kErrorNone},
        {good, true, kErrorNone},  // tacho modules are not slots of the recording
        {"DEVICE RA-20 X\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false, kErrorNone},
        {"DEVICE DA-110\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false,
         kErrorOutputHardware},
        {"SLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false, kErrorBadOutputData},
        {"DEVICE DE-10\rNUM_SERIES 8\r", false, kErrorBadOutputData},
        {"DEVICE DE-10\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rSLOT3_AMP AD_AMP,8\rNUM_SERIES 8\r", false,
         kErrorOutputAmpMismatch},
        {"DEVICE DE-10\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false, kErrorBadOutputData},
        {"DEVICE DE-10\rSLOT1_AMP DA_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false,
         kErrorOutputAmpMismatch},
        {"DEVICE DE-10\rSLOT1_AMP AD_AMP,4\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false,
         kErrorOutputAmpMismatch},
        {"DEVICE DE-10\rSLOT1_AMP AD_AMP\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 8\r", false, kErrorBadOutputData},
        {"DEVICE DE-10\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\rNUM_SERIES 7\r", false,
         kErrorOutputAmpMismatch},
        {"DEVICE DE-10\rSLOT1_AMP AD_AMP,8\rSLOT2_AMP DA_AMP,8\r", false, kErrorBadOutputData},
    };
    for (const auto& c : cases) {
        // A new manager for each header keeps the error code of the previous case from satisfying
        // this one.
        CLxDataManager dm;
        PutPlayableCondition(dm, 4, c.tacho);
        // The text is parsed straight into the manager's header and checked without an open, which
        // would bring in the simulated recorder's own header instead.
        ASSERT_EQ(dm.doveHeader().ParseText(c.header, 0), 0);
        EXPECT_EQ(dm.CheckOutputHeader(), c.error == kErrorNone ? 0 : -1) << c.header;
        if (c.error != kErrorNone) {
            EXPECT_EQ(dm.GetErrorInfo()->code, c.error) << c.header;
        }
    }
    // A condition of three modules that are no tacho does not match the simulated recording.
    CLxDataManager dm;
    LxMeasCond* cond = PutPlayableCondition(dm, 4, true);
    // Turning the tacho into an input amplifier makes it count as a slot: the condition then has
    // three slots against the two that the recording describes.
    cond->pModInfo[2].AmpID = kLxAmpDcIn;
    EXPECT_EQ(dm.OpenAnalogOutput(nullptr), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorOutputAmpMismatch);
}

TEST(AnalogOutput, EventsAndTheirSelection) {
    CLxDataManager dm;
    PutPlayableCondition(dm, 4);
    // At 24 kHz the second mark is 89352000 / 24000 = 3723 s, which is 1:02:03 and checks the
    // carry into minutes and hours. The event list therefore depends on the condition's rate, and
    // the condition has to be put first.
    ASSERT_EQ(dm.doveHeader().ParseText("DEVICE DE-10\rMARK 48000,89352000 \r", 0), 0);
    dm.LoadOutputEvents();
    EXPECT_EQ(Events(dm), "0:00:00@0 0:00:02@2000 1:02:03@3723000 ");
    OutputEvent e{"kept", 7};
    // Three events have the indexes 0 to 2, so 3 is the first index past the end. A refused read
    // must leave the caller's event as it was, which the name "kept" shows.
    EXPECT_EQ(dm.GetOutputEvent(&e, 3), -1);
    EXPECT_EQ(dm.GetOutputEvent(&e, -1), -1);
    EXPECT_EQ(e.name, "kept");

    EXPECT_EQ(dm.SelectPreviousOutputEvent(), -1);
    EXPECT_EQ(dm.GetOutputEventIndex(), 0);
    EXPECT_EQ(dm.SelectNextOutputEvent(), 1);
    EXPECT_EQ(dm.SelectNextOutputEvent(), 2);
    // The return value is the index that the step aimed at, here 3 and equal to the event count,
    // while the selection itself stays on the last event, 2.
    EXPECT_EQ(dm.SelectNextOutputEvent(), 3);
    EXPECT_EQ(dm.GetOutputEventIndex(), 2);
    // An index outside the list, on either side, is ignored and not clamped: the selection stays
    // at 2, and -1 does not move it to 0.
    dm.SetOutputEventIndex(5);
    dm.SetOutputEventIndex(-1);
    EXPECT_EQ(dm.GetOutputEventIndex(), 2);
    dm.SetOutputEventIndex(1);
    EXPECT_EQ(dm.GetOutputEventIndex(), 1);
    EXPECT_EQ(dm.SetOutputMode(1), 1);
    EXPECT_EQ(dm.GetOutputMode(), 1);
    // Setting the mode also puts the selection back to the first event, so a caller that needs the
    // chosen event must have it taken over before this point.
    EXPECT_EQ(dm.GetOutputEventIndex(), 0);

    // Without marks only the start of the recording.
    ASSERT_EQ(dm.doveHeader().ParseText("DEVICE DE-10\r", 0), 0);
    dm.LoadOutputEvents();
    EXPECT_EQ(Events(dm), "0:00:00@0 ");

    // A new monitor starts from the first event.
    ASSERT_EQ(dm.doveHeader().ParseText("MARK 48000\r", 0), 0);
    dm.LoadOutputEvents();
    dm.SetOutputEventIndex(1);
    EXPECT_EQ(dm.ResetAcquisitionState(), 0);
    EXPECT_EQ(dm.GetOutputEventIndex(), 0);
}

TEST(AnalogOutput, StartTimeFromTheTimeText) {
    CLxDataManager dm;
    LxMeasCond* cond = PutPlayableCondition(dm, 48);
    cond->DevInfo.baseSampID = 1;
    // At exactly 1000 samples per second the sample number and the millisecond count of a time are
    // equal, so 0:01:30 gives 90000 for both.
    ASSERT_DOUBLE_EQ(LxSamplingRate(48, 1), 1000.0);
    dm.SetOutputTimeRange("0:01:30");
    EXPECT_EQ(dm.GetOutputTimeRange()->text, "0:01:30");
    EXPECT_EQ(dm.GetOutputTimeRange()->startSample, 90000);
    EXPECT_EQ(dm.GetOutputTimeRange()->startMs, 90000);
    // Hours beyond what the words hold saturate instead of wrapping.
    dm.SetOutputTimeRange("999999:00:00");
    EXPECT_EQ(dm.GetOutputTimeRange()->startSample, 2147483647);
    EXPECT_EQ(dm.GetOutputTimeRange()->startMs, 2147483647);
}

// The ring length steps down from 30 to 15 to 10 seconds as the free memory shrinks, and 10 is
// kept even when no memory is reported.
TEST(AnalogOutput, RingSecondsFollowTheMemoryTheOutputSourcesNeed) {
    OutputDataManager dm;
    LxMeasCond* cond = PutPlayableCondition(dm, 4);
    // A single output leaves one source channel to reckon with, so the limits below follow from
    // one channel at 24 kHz.
    ReplaceLxOutputs(*cond, nullptr, 1)[0] = OchanInfo{MakeChannelId(kChanKindOutput, 1), 1, 0, 0, Ch(1)};
    // This is 1440000, so the limits are 7200000 bytes for 30 seconds and 3600000 for 15. Memory
    // must exceed a limit to reach its length: exactly 7200000 still gives 15.
    const std::uint64_t s = 24000 * 60;
    const struct {
        std::uint64_t memory;
        int seconds;
    } cases[] = {{5 * s + 1, 30}, {5 * s, 15}, {5 * s / 2 + 1, 15}, {5 * s / 2, 10}, {0, 10}};
    for (const auto& c : cases) {
        dm.freeMemory = c.memory;
        ASSERT_EQ(dm.ChooseOutputRingBufferSeconds(), 0);
        EXPECT_EQ(dm.GetRingSeconds(), c.seconds) << c.memory;
    }
    // Without outputs, or without a condition marked as set, there is nothing to size and the call
    // reports failure.
    ReplaceLxOutputs(*cond, nullptr, 0);
    EXPECT_EQ(dm.ChooseOutputRingBufferSeconds(), -1);
    PutPlayableCondition(dm, 4);
    dm.SetStateFlags(0);
    EXPECT_EQ(dm.ChooseOutputRingBufferSeconds(), -1);
}

TEST(AnalogOutput, TheMonitorTakesThePlayedChannelsOfTheScanInFrameOrder) {
    CLxDataManager dm;
    AcqAppServices app;
    dm.SetAppServices(&app);
    LxMeasCond* cond = PutPlayableCondition(dm, 0);
    cond->pMchanInfo[1].validFlag = 1;  // ch2 is off: no frame position
    OchanInfo* outs = ReplaceLxOutputs(*cond, nullptr, 4);
    // Channel 5 is played twice, 3 comes after it, and one output has no source. The expected list
    // of 3 and then 5 thus proves removal of duplicates, scan order in place of output order, and
    // skipping of -1.
    const int sources[] = {Ch(5), Ch(3), -1, Ch(5)};
    for (int c = 0; c < 4; ++c)
        outs[c] = OchanInfo{MakeChannelId(kChanKindOutput, c + 1), 1, 0, 0, sources[c]};
    ASSERT_EQ(dm.ChooseOutputRingBufferSeconds(), 0);
    ASSERT_EQ(dm.BuildMeasurementData(), 0);
    ASSERT_EQ(dm.SetupOutputChannels(), 0);
    ASSERT_EQ(dm.GetAcqChannelCount(), 2);
    EXPECT_EQ(dm.GetAcqChannel(0)->chanId, Ch(3));
    EXPECT_EQ(dm.GetAcqChannel(1)->chanId, Ch(5));
    // The frame keeps the seven enabled inputs although two are monitored, because the recorder
    // sends its whole scan and the monitor must find its channels inside it.
    EXPECT_EQ(dm.GetRingBuffer().GetFrameWords(), 7);  // the recorder's scan
    dm.MarkUnacquiredChannels();
    for (int n = 1; n <= 8; ++n) {
        if (n == 2) continue;
        const ChanData* data = dm.GetChanData(dm.FindChanData(Ch(n)));
        ASSERT_NE(data, nullptr);
        // Channels that are in the scan but played by no output are marked as not acquired, while
        // 3 and 5 stay unmarked.
        EXPECT_EQ(data->notAcquired, n == 3 || n == 5 ? 0 : 1) << n;
    }
    EXPECT_EQ(dm.FreeAcquisitionBuffers(), 0);
    // No output plays a channel of the scan.
    for (int c = 0; c < 4; ++c) outs[c].SrcChanIndex = c == 0 ? Ch(2) : -1;
    // Channel 2 is switched off and so has no place in the scan, and the other outputs have no
    // source. The setup answers with -99 and must also empty the channel list left by the earlier
    // setup.
    EXPECT_EQ(dm.SetupOutputChannels(), -99);
    EXPECT_EQ(dm.GetAcqChannelCount(), 0);
}

TEST(AnalogOutput, FullScaleOfAChannelsRange) {
    CLxDataManager dm;
    AcqAppServices app;
    dm.SetAppServices(&app);
    PutPlayableCondition(dm, 0);
    ASSERT_EQ(dm.BuildMeasurementData(), 0);
    double max = 0.0, min = 0.0;
    ASSERT_EQ(dm.GetChannelFullScale(&max, &min, Ch(1)), 0);
    // The expected limits come from the amplifier class itself, set to the same amplifier as the
    // condition's input module, so the test holds no range figures of its own.
    CLxAmp amp;
    amp.SetAmpId(kLxAmpDcIn);
    EXPECT_DOUBLE_EQ(max, amp.GetRangeUpper(3, 0));
    EXPECT_DOUBLE_EQ(min, amp.GetRangeLower(3, 0));
    ChanInfo* info = dm.GetChanInfo(dm.GetChanData(dm.FindChanData(Ch(1)))->chanInfoIndex);
    // Zero switches the conversion on. The limit then becomes range * 2 + 1, and because the
    // record is edited in place the next call must read it anew.
    info->euConvFlag = 0;
    info->euConvA = 2.0;
    info->euConvB = 1.0;
    ASSERT_EQ(dm.GetChannelFullScale(&max, &min, Ch(1)), 0);
    EXPECT_DOUBLE_EQ(max, amp.GetRangeUpper(3, 0) * 2.0 + 1.0);
    EXPECT_EQ(dm.GetChannelFullScale(&max, &min, Ch(40)), -1);
}

// The output monitor running on the simulated recorder's command loop.
class Playback : public ::testing::Test {
protected:
    // The order matters: the program path and the services must be set before the open, and the
    // open must succeed before the monitor is prepared, started and restarted. A failed assertion
    // here skips the test body, but TearDown still runs.
    void SetUp() override {
        // No sample file: the recorder plays its sine table.
        plat::SetProgramPathForTesting(dir.File("marovex"));
        dm.SetAppServices(&app);
        PutPlayableCondition(dm, 0);  // 1.5 kHz: a playback that does not end by itself soon
        ASSERT_EQ(dm.OpenAnalogOutput(nullptr), 0);
        ASSERT_EQ(dm.PrepareOutputMonitor(), 0) << dm.GetErrorInfo()->detail;
        ASSERT_EQ(dm.StartOutputMonitor(), 0);
        ASSERT_TRUE(dm.GetRecorder().IsCommandLoopRunning());
        ASSERT_EQ(dm.GetStateFlags() & (kStateMonitoring | kStateAnalogOutput),
                  kStateMonitoring | kStateAnalogOutput);
        ASSERT_EQ(dm.RestartOutputMonitor(), 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the monitor is stopped before its parts are released, and the
        // output is closed last.
        EXPECT_EQ(dm.StopOutputMonitor(), 0);
        EXPECT_EQ(dm.GetStateFlags() & (kStateMonitoring | kStateAnalogOutput), 0);
        EXPECT_EQ(dm.ReleaseOutputMonitor(), 0);
        EXPECT_TRUE(app.sliderEnabled);
        dm.CloseAnalogOutput();
        // The path is kept outside the fixture's objects, so it has to be put back or later tests
        // would run with this folder.
        plat::SetProgramPathForTesting("");
    }
    static bool WaitFor(const std::function<bool()>& done) {
        // Polls 500 times at 10 ms, about five seconds, and asks once more after the last sleep so
        // that a late success still counts.
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Read between the measurement thread's passes.
    std::int64_t Samples(int n) {
        // The name must match the measurement thread's mutex letter for letter, or the two would
        // not exclude each other. The wait is limited to 1000 ms, and a failed lock gives -1,
        // which callers waiting for a count above zero take as not ready.
        plat::MutexLock data("dtAccessMutext", 1000);
        const ChanData* chan = dm.GetChanData(dm.FindChanData(Ch(n)));
        return chan != nullptr && data.Owns() ? chan->sampleCount : -1;
    }
    double RecordingTime() {
        plat::MutexLock data("dtAccessMutext", 1000);
        return data.Owns() ? dm.GetRecordingTime() : -1.0;
    }

    // Members are destroyed in reverse order, so the manager goes first while the services it
    // points to and the folder still exist.
    mvxtest::TempDir dir;
    AcqAppServices app;
    CLxDataManager dm;
};

TEST_F(Playback, PauseResumesWhereItPausedAndStopStartsAgain) {
    dm.SetOutputEventIndex(0);
    ASSERT_EQ(dm.PlayAnalogOutput(), 0) << dm.GetErrorInfo()->code;
    // The states seen in this file are 0 for closed, 1 for open but not playing, 3 for playing and
    // 7 for paused.
    EXPECT_EQ(dm.GetAnalogOutputState(), 3);
    EXPECT_EQ(dm.GetRecorder().GetState(), CLX01::kStateRunning);
    // At 1.5 kHz, 300 samples are a fifth of a second of playback, so the pause falls at a
    // position clearly past the start.
    ASSERT_TRUE(WaitFor([&] { return dm.GetRecorder().GetPlaybackPosition() >= 300; }));
    ASSERT_EQ(dm.PauseAnalogOutput(), 0);
    EXPECT_EQ(dm.GetAnalogOutputState(), 7);
    EXPECT_EQ(dm.GetRecorder().GetState(), CLX01::kStateArmed);
    const std::int32_t paused = dm.GetRecorder().GetPlaybackPosition();
    // A play from the pause sends no start: the recorder goes on from where it was.
    ASSERT_EQ(dm.PlayAnalogOutput(), 0);
    EXPECT_EQ(dm.GetAnalogOutputState(), 3);
    EXPECT_GE(dm.GetRecorder().GetPlaybackPosition(), paused);
    ASSERT_TRUE(WaitFor([&] { return dm.GetRecorder().GetPlaybackPosition() >= paused + 300; }));
    // The played channels reach the monitor and the time goes on with them.
    ASSERT_TRUE(WaitFor([&] { return Samples(1) > 0 && Samples(8) > 0; }));
    EXPECT_GT(RecordingTime(), 0.0);

    ASSERT_EQ(dm.StopAnalogOutput(), 0);
    EXPECT_EQ(dm.GetAnalogOutputState(), 1);
    EXPECT_EQ(dm.GetRecorder().GetState(), CLX01::kStateStopped);
    EXPECT_EQ(RecordingTime(), 0.0);
    // The position must still lie before the first mark, otherwise reaching 48000 below would not
    // prove that the second play started there.
    ASSERT_LT(dm.GetRecorder().GetPlaybackPosition(), 48000);
    // After a stop a play sends the start again, from the event chosen before the mode was
    // set: the simulated recording's first mark, 48000 samples (32 s) in.
    dm.SelectNextOutputEvent();
    dm.SetOutputMode(0);
    EXPECT_EQ(dm.GetOutputEventIndex(), 0);
    ASSERT_EQ(dm.PlayAnalogOutput(), 0);
    EXPECT_GE(dm.GetRecorder().GetPlaybackPosition(), 48000);
    std::uint32_t words[9];
    dm.GetOutputCommandBlock().ToWords(words);
    // The start from an event has kind 4 in the low byte. The 1 from bit 16 up matches the chosen
    // event, although the selection has already gone back to 0, and the rate byte is zero because
    // the rate code is 0.
    EXPECT_EQ(words[5], 4u | (1u << 16));
    // 48000 samples at 1500 per second are 32000 ms, so the time shown starts at the mark and not
    // at zero.
    EXPECT_GE(RecordingTime(), 32000.0);
    ASSERT_EQ(dm.StopAnalogOutput(), 0);
}

TEST_F(Playback, APlayFromATimeNearTheEndStopsByItself) {
    // In mode 1 the play starts from the time range instead of the selected event.
    dm.SetOutputMode(1);
    // 159 s 9/10 into the 160 s of the recording at 1.5 kHz.
    dm.SetOutputTimeRange("0:02:39");
    // 0:02:39 is 159 s, and 159 * 1500 = 238500. The 160 s recording has 240000 samples, so about
    // one second is left to play.
    ASSERT_EQ(dm.GetOutputTimeRange()->startSample, 238500);
    ASSERT_EQ(dm.PlayAnalogOutput(), 0);
    std::uint32_t words[9];
    dm.GetOutputCommandBlock().ToWords(words);
    // A start by time is kind 5, with the start sample in the following word.
    EXPECT_EQ(words[5] & 0xFFu, 5u);
    EXPECT_EQ(words[6], 238500u);
    ASSERT_TRUE(WaitFor([&] { return dm.GetRecorder().GetState() == CLX01::kStateStopped; }));
    EXPECT_EQ(dm.GetRecorder().GetPlaybackPosition(), CLX01::kPlaybackEnd);
    // The recorder has stopped by itself, but the manager returns to state 1 with its time at zero
    // through this call.
    EXPECT_EQ(dm.EndAnalogOutput(), 0);
    EXPECT_EQ(dm.GetAnalogOutputState(), 1);
    EXPECT_EQ(RecordingTime(), 0.0);
}

TEST(AnalogOutputMonitor, CommandsWithoutTheMonitorFailAndAForeignConditionIsRefused) {
    CLxDataManager dm;
    AcqAppServices app;
    dm.SetAppServices(&app);
    PutPlayableCondition(dm, 0);
    ASSERT_EQ(dm.OpenAnalogOutput(nullptr), 0);
    // Opening alone does not allow playing: without a prepared monitor the command fails and the
    // output stays open in state 1.
    EXPECT_EQ(dm.PlayAnalogOutput(), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorAnalogOutput);
    EXPECT_EQ(dm.GetAnalogOutputState(), 1);
    dm.SetHardware(0);
    // With the hardware changed after the open, the preparation must be refused before a device
    // thread is created.
    EXPECT_EQ(dm.PrepareOutputMonitor(), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorAnalogOutput);
    EXPECT_EQ(dm.GetDeviceThread(), nullptr);
}

}  // namespace
