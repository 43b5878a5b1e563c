// Monitor measurement of the LX data manager: preparation and its refusals, the live run on
// the recorder's sine table, a stalled consumer, a thread that does not end, the trigger
// requests and the ring-buffer length.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "acq_fixture.h"
#include "data/condition/amp_ids.h"
#include "data/util/error_codes.h"
#include "manager/lx_data_manager.h"
#include "platform/mutex.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::AcqAppServices;
using mvxtest::ChannelSpec;
using mvxtest::ModuleSpec;
using mvxtest::PutDcCondition;
using mvxtest::PutLxCondition;

constexpr int kChannel1 = 1;  // ch1

// The recorder reads "dummy.csv" from the program folder: an empty folder selects its sine table.
class AcquisitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramPathForTesting(folder.File("marovex"));
        dm.SetAppServices(&app);
    }
    void TearDown() override { plat::SetProgramPathForTesting(""); }

    mvxtest::TempDir folder;
    AcqAppServices app;
    CLxDataManager dm;
};

std::string ErrorDetail(CLxDataManager& dm) {
    return dm.GetErrorInfo()->detail;
}

TEST_F(AcquisitionTest, OtherHardwareIsRefusedBeforeAnythingStarts) {
    for (int hardware : {0, 10}) {
        PutDcCondition(dm, 2);
        dm.SetHardware(hardware);
        EXPECT_EQ(dm.PrepareMonitor(0), -1);
        EXPECT_EQ(dm.GetErrorCode(), kErrorMeasurement);
        EXPECT_EQ(ErrorDetail(dm), "試験条件は異なるハードウェアで作成されています");
        EXPECT_EQ(dm.GetDeviceThread(), nullptr);
        EXPECT_EQ(dm.GetMeasThread(), nullptr);
        EXPECT_EQ(app.cursorShown, 0);
        EXPECT_EQ(plat::OpenMutexCount(), 0u);
    }
}

TEST_F(AcquisitionTest, RefusedPreparationsLeaveNoThreadAndNoWaitCursor) {
    struct Case {
        const char* what;
        std::vector<ModuleSpec> modules;
        std::vector<ChannelSpec> channels;
        bool withDetector;
    };
    const Case cases[] = {
        {"every channel off", {ModuleSpec{}}, {{0, 1}, {0, 1}}, true},
        // A switched-off module acquires nothing, but the recorder would scan its channels.
        {"channels of a switched-off module", {ModuleSpec{kLxAmpDcIn, 0, 1, 8}}, {{0, 0}}, true},
        {"no trigger detector", {ModuleSpec{}}, {{0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutLxCondition(dm, c.modules, c.channels);
        app.withDetector = c.withDetector;
        EXPECT_EQ(dm.PrepareMonitor(0), -1);
        EXPECT_EQ(dm.GetErrorCode(), kErrorMeasurement);
        EXPECT_EQ(dm.GetDeviceThread(), nullptr);
        EXPECT_EQ(dm.GetAcqChannelCount(), 0);
        EXPECT_EQ(app.cursorShown, app.cursorHidden);
        EXPECT_EQ(app.monitorViews, 0);
        EXPECT_EQ(plat::OpenMutexCount(), 0u);
    }
}

// The recorder's sine table: scan k of channel 0 is sin(k degrees) x 10000, truncated.
std::int16_t SineCount(std::int64_t scan) {
    return static_cast<std::int16_t>(std::trunc(std::sin((scan % 360) * 0.017453292519943295) * 10000.0));
}

TEST_F(AcquisitionTest, LiveRunOnTheSineTable) {
    constexpr int kChannels = 3;
    PutDcCondition(dm, kChannels);  // 1.5 kHz
    ASSERT_EQ(dm.PrepareMonitor(0), 0) << ErrorDetail(dm);
    EXPECT_EQ(dm.GetAcqChannelCount(), kChannels);
    EXPECT_EQ(app.monitorViews, 1);
    EXPECT_FALSE(app.sliderEnabled);
    EXPECT_EQ(app.cursorShown, app.cursorHidden);
    ASSERT_NE(dm.GetDeviceThread(), nullptr);
    EXPECT_EQ(dm.GetDeviceThread()->GetExitCode(), plat::kStillActive);  // created, waiting

    ASSERT_EQ(dm.StartMonitor(), 0);
    EXPECT_NE(dm.GetStateFlags() & kStateMonitoring, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(dm.StopMonitor(), 0) << ErrorDetail(dm);
    EXPECT_EQ(dm.GetStateFlags() & (kStateMonitoring | kStateTriggerRecording), 0);
    EXPECT_EQ(dm.GetDeviceThread()->GetExitCode(), 0u);
    EXPECT_EQ(dm.GetMeasThread()->GetExitCode(), 0u);
    EXPECT_EQ(dm.GetDoneFlag(), 2);

    // Every scan the recorder made is in the rings, except its last block or two (the thread
    // ends once the recorder has); the recorder paces itself by sleeping, so a loaded machine
    // makes somewhat fewer scans in 3 s.
    const double rate = LxSamplingRate(0, 0);
    const double block = rate / 10.0;  // the recorder's block: a tenth of a second
    const double scans = dm.GetRecorder().GetPlaybackPosition();
    EXPECT_LE(scans, 3.0 * rate + 2 * block);
    EXPECT_GE(scans, 0.6 * 3.0 * rate);
    for (int i = 0; i < kChannels; ++i) {
        const ChanData* data = dm.GetChanData(dm.FindChanData(kChannel1 + i));
        ASSERT_NE(data, nullptr);
        EXPECT_NEAR(static_cast<double>(data->sampleCount), scans, 2 * block) << "channel " << i;
    }
    // Channel 0 holds the table's counts through its range's conversion.
    const ChanData* ch1 = dm.GetChanData(dm.FindChanData(kChannel1));
    const DataChannel* dc = dm.GetDataChannel(ch1->fileIndex, ch1->dChanIndex);
    EXPECT_DOUBLE_EQ(dc->inputConvA, LxDcRangeValuePerCount(3));
    ASSERT_GT(ch1->sampleCount, 400);
    for (std::int64_t k = 0; k < ch1->sampleCount && k < ch1->dtCount; ++k) {
        const float expected = static_cast<float>(SineCount(k) * dc->inputConvA + dc->inputConvB);
        ASSERT_EQ(ch1->Values()[k], expected) << "sample " << k;
    }

    EXPECT_EQ(dm.ReleaseMonitor(), 0) << ErrorDetail(dm);
    EXPECT_EQ(dm.GetDeviceThread(), nullptr);
    EXPECT_EQ(dm.GetMeasThread(), nullptr);
    EXPECT_EQ(dm.GetAcqChannelCount(), 0);
    EXPECT_EQ(plat::OpenMutexCount(), 0u);
    EXPECT_EQ(app.monitorViews, 0);
    EXPECT_TRUE(app.sliderEnabled);
    // The monitor's data model stays for display.
    EXPECT_NE(dm.FindChanData(kChannel1), -1);
}

// The sample file's values reach the monitor's data as they are, through whatever conversion the
// condition stored for the channel (a DOVErad header's slope, or none at all): the recorder makes
// its counts with the range's conversion, as the data read them.
TEST_F(AcquisitionTest, SampleFileValuesArriveWhateverConversionTheConditionStored) {
    ASSERT_TRUE(mvxtest::WriteBytes(folder.File("dummy.csv"), "1.0,-2.5\n0.5,2.0\n"));
    LxMeasCond* cond = PutDcCondition(dm, 2);
    cond->pMchanInfo[0].inputConvA = 1.0;
    cond->pMchanInfo[1].inputConvA = 0.001;
    cond->pMchanInfo[1].inputConvB = 0.5;
    ASSERT_EQ(dm.PrepareMonitor(0), 0) << ErrorDetail(dm);
    ASSERT_EQ(dm.StartMonitor(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_EQ(dm.StopMonitor(), 0) << ErrorDetail(dm);
    const double perCount = LxDcRangeValuePerCount(3);
    const float values[2][2] = {{1.0f, 0.5f}, {-2.5f, 2.0f}};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const ChanData* data = dm.GetChanData(dm.FindChanData(kChannel1 + c));
        ASSERT_NE(data, nullptr);
        ASSERT_GT(data->sampleCount, 10);
        for (std::int64_t k = 0; k < 10; ++k) EXPECT_NEAR(data->Values()[k], values[c][k % 2], perCount) << k;
    }
    EXPECT_EQ(dm.ReleaseMonitor(), 0) << ErrorDetail(dm);
}

// A ring of one second: a stalled consumer fills it quickly, and many rings stay small.
class ShortRingManager : public CLxDataManager {
public:
    int ChooseRingBufferSeconds() override {
        ringSeconds = 1;
        return 0;
    }
};

TEST_F(AcquisitionTest, MoreChannelsThanTheTableHoldsAreRefused) {
    // 8 on the first module and 193 on the second: 201 acquired channels.
    ShortRingManager small;  // keeps 201 monitor rings small
    small.SetAppServices(&app);
    std::vector<ChannelSpec> channels(201);
    for (std::size_t i = 8; i < channels.size(); ++i) channels[i].slot = 1;
    PutLxCondition(small, {ModuleSpec{}, ModuleSpec{}}, channels);
    EXPECT_EQ(small.PrepareMonitor(0), -1);
    EXPECT_EQ(small.GetErrorCode(), kErrorMeasurement);
    EXPECT_EQ(ErrorDetail(small), small.GetRingBuffer().GetErrorText(-99));
    EXPECT_EQ(small.GetAcqChannelCount(), 0);
    EXPECT_EQ(small.GetDeviceThread(), nullptr);
    // Exactly a full table is taken.
    small.GetLxMeasCond()->numOfMchannel = 200;
    EXPECT_EQ(small.SetupAcquisitionChannels(), 0);
    EXPECT_EQ(small.GetAcqChannelCount(), 200);
    EXPECT_EQ(+small.GetAcqChannel(199)->chanId, 200);
    EXPECT_EQ(small.FreeAcquisitionBuffers(), 0);
}

TEST_F(AcquisitionTest, StalledConsumerEndsTheDeviceThreadWithTheRecordersText) {
    ShortRingManager short_;
    short_.SetAppServices(&app);
    PutDcCondition(short_, 2);
    ASSERT_EQ(short_.PrepareMonitor(0), 0) << ErrorDetail(short_);
    // The test holds the data mutex: the measurement thread never gets both.
    {
        plat::MutexLock data("dtAccessMutext", 0);
        ASSERT_TRUE(data.Owns());
        ASSERT_EQ(short_.StartMonitor(), 0);
        const plat::WorkerThread* device = short_.GetDeviceThread();
        for (int waited = 0; device->GetExitCode() == plat::kStillActive && waited < 10000; waited += 20)
            plat::Sleep(20);
        EXPECT_EQ(device->GetExitCode(), 1u);
        // Refused at the guard: more than 80 % of the ring unread.
        const CRingBuffer& ring = short_.GetRingBuffer();
        EXPECT_GE(ring.GetFrameCount() * ring.GetFrameWords() * 10, ring.GetCapacity() * 8);
    }

    EXPECT_EQ(short_.StopMonitor(), -1);
    EXPECT_EQ(short_.GetErrorCode(), kErrorMeasurement);
    EXPECT_EQ(ErrorDetail(short_), short_.GetRecorder().GetErrorMessage());
    EXPECT_NE(ErrorDetail(short_).find("リングバッファへの格納に失敗しました"), std::string::npos);
    EXPECT_EQ(short_.GetMeasThread()->GetExitCode(), 0u);
    EXPECT_EQ(short_.ReleaseMonitor(), 0);
    EXPECT_EQ(plat::OpenMutexCount(), 0u);
}

// A measurement thread that hangs in its per-block hook until the test lets it go.
class HangingManager : public CLxDataManager {
public:
    int OnMonitorBlock() override {
        entered.store(true);
        while (!release.load()) plat::Sleep(10);
        return 0;
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
};

TEST_F(AcquisitionTest, StopGivesUpOnAThreadThatDoesNotEnd) {
    HangingManager hanging;
    hanging.SetAppServices(&app);
    PutDcCondition(hanging, 1);
    ASSERT_EQ(hanging.PrepareMonitor(0), 0) << ErrorDetail(hanging);
    ASSERT_EQ(hanging.StartMonitor(), 0);
    while (!hanging.entered.load()) plat::Sleep(10);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(hanging.StopMonitor(), -1);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 9.9);
    EXPECT_LT(waited, 20.0);
    EXPECT_EQ(hanging.GetErrorCode(), kErrorMeasurement);
    EXPECT_EQ(hanging.GetStateFlags() & kStateMonitoring, 0);
    hanging.release.store(true);
    EXPECT_EQ(hanging.ReleaseMonitor(), 0);
    EXPECT_EQ(plat::OpenMutexCount(), 0u);
}

TEST_F(AcquisitionTest, ReleaseWithoutStopEndsTheThreads) {
    PutDcCondition(dm, 1);
    ASSERT_EQ(dm.PrepareMonitor(0), 0) << ErrorDetail(dm);
    ASSERT_EQ(dm.StartMonitor(), 0);
    plat::Sleep(150);
    EXPECT_EQ(dm.ReleaseMonitor(), 0);
    EXPECT_EQ(dm.GetDeviceThread(), nullptr);
    EXPECT_EQ(plat::OpenMutexCount(), 0u);
}

TEST_F(AcquisitionTest, TriggerRequestsWriteTheStateWord) {
    PutDcCondition(dm, 1);
    // Not recording: a start is taken, twice before the thread has taken it up.
    EXPECT_EQ(dm.StartTrigger(), 0);
    EXPECT_EQ(dm.StartTrigger(), 0);
    EXPECT_EQ(app.triggerState.load(), 1);
    EXPECT_EQ(dm.StopTrigger(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorMeasurement);
    EXPECT_EQ(dm.ForceTrigger(), -1);
    EXPECT_EQ(app.triggerState.load(), 1);

    dm.SetStateBit(kStateTriggerRecording);
    app.triggerState.store(4);
    EXPECT_EQ(dm.StartTrigger(), -1);
    EXPECT_EQ(app.triggerState.load(), 4);
    const struct {
        int mode;
        int state;
    } stops[] = {{0, 5}, {1, 7}, {2, 8}, {3, 7}};
    for (const auto& s : stops) {
        dm.GetLxMeasCond()->mode = s.mode;
        EXPECT_EQ(dm.StopTrigger(), 0);
        EXPECT_EQ(app.triggerState.load(), s.state) << "mode " << s.mode;
    }
    EXPECT_EQ(dm.ForceTrigger(), 0);
    EXPECT_EQ(app.triggerState.load(), 9);
}

TEST_F(AcquisitionTest, RingSecondsFollowTheMemoryTheRingNeeds) {
    const std::uint64_t avail = plat::GetAvailablePhysicalMemory();
    // 16 channels at 100 kHz need 5 x 16 x 6,000,000 bytes.
    LxMeasCond* cond = PutDcCondition(dm, 16);
    for (int i = 0; i < 16; ++i) cond->pMchanInfo[i].samplingRate = 100000.0;
    const std::uint64_t need = 480000000;
    ASSERT_EQ(dm.ChooseRingBufferSeconds(), 0);
    EXPECT_EQ(dm.GetRingSeconds(), need < avail ? 30 : need / 2 < avail ? 15 : 10);
    // A need beyond 32 bits is not cut down to a small one.
    cond->pMchanInfo[0].samplingRate = 2.0e10;
    ASSERT_EQ(dm.ChooseRingBufferSeconds(), 0);
    EXPECT_EQ(dm.GetRingSeconds(), 10);
    // Switched-off channels need nothing.
    for (int i = 0; i < 16; ++i) cond->pMchanInfo[i].validFlag = 1;
    ASSERT_EQ(dm.ChooseRingBufferSeconds(), 0);
    EXPECT_EQ(dm.GetRingSeconds(), 30);

    dm.SetStateFlags(0);
    EXPECT_EQ(dm.ChooseRingBufferSeconds(), -1);
}

}  // namespace
