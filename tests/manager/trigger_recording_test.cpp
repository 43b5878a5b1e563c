// Trigger recording driven block by block without threads: the test puts hand-made frames into
// the ring buffer, takes them into the sample blocks as the measurement thread does, and runs one
// trigger step per block. Frame g carries g in channel 0 (so every row tells which frame it
// is) and the trigger signal in channel 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "manager/fake_app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "recorder/trigger_detector.h"
#include "support/temp_dir.h"

namespace {

constexpr int kChannels = 2;
constexpr int kRate = 1000;  // Hz, so one frame is 1 ms
constexpr int kSeconds = 10;
constexpr int kIdCounter = 1;
constexpr int kIdSignal = 2;
constexpr std::int16_t kHigh = 1000;
constexpr int kManual = 0, kOneShot = 1, kRepeat = 2, kTime = 3;

struct TrigServices : FakeAppServices {
    CTriggerDetector detector;
    CTriggerDetector* GetTriggerDetector() override { return &detector; }
};

// Channels as the detector sees them: the raw level is the value itself.
class TestSource : public TriggerChannelSource {
public:
    explicit TestSource(const SampleBlock* blocks) : blocks_(blocks) {}
    std::int32_t FindAcquiredChannel(std::int32_t id) const override {
        return id == kIdCounter ? 0 : id == kIdSignal ? 1 : -1;
    }
    std::int32_t FindChanData(std::int32_t id) const override { return FindAcquiredChannel(id); }
    bool GetTriggerChannelInfo(std::int32_t, TriggerChannelInfo& info) const override {
        info.samplingRate = kRate;
        return true;
    }
    std::int32_t ValueToRawAt(double value, std::int32_t) const override {
        return static_cast<std::int32_t>(value);
    }
    std::int32_t GetSamplesPerFrame(std::int32_t) const override { return 1; }
    const SampleBlock* GetSampleBlock(std::int32_t i) const override { return &blocks_[i]; }

private:
    const SampleBlock* blocks_;
};

struct FileImage {
    bool ok = false;
    DataFileHeader header;
    std::int64_t rowsOnDisk = 0;
    std::vector<std::uint16_t> counter;  // channel 0 of every row the header counts
};

FileImage ReadRecord(const std::string& path) {
    FileImage image;
    CDataFile file;
    if (!file.Open(path.c_str(), "rb")) return image;
    if (file.ReadHeader(image.header) != 0) return image;
    const std::int64_t size = plat::GetFileSize(path);
    image.rowsOnDisk =
        (size - CDataFile::FirstRowOffset(image.header.numOfChannel)) / (2 * image.header.numOfChannel);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(image.header.dataCount) * kChannels);
    if (!rows.empty() && file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2) !=
                             static_cast<std::int64_t>(rows.size()) * 2)
        return image;
    for (std::size_t r = 0; r < rows.size(); r += kChannels) image.counter.push_back(rows[r]);
    file.Close();
    image.ok = true;
    return image;
}

// Frames first .. first + count - 1 in order.
std::vector<std::uint16_t> Range(int first, int count) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < count; ++i) v.push_back(static_cast<std::uint16_t>(first + i));
    return v;
}

class Recording : public CLxDataManager {
public:
    explicit Recording(const std::string& folder, int mode) : source_(blockBuffers) {
        SetAppServices(&services);
        SetStateFlags(kStateConditionOpen);
        SetDataFolder(folder.c_str());
        SetTestCode("T");
        lxMeasCond_.mode = mode;
        lxMeasCond_.acqTime = 0;

        DataFileHeader header;
        std::memcpy(header.id, "MXD", 4);
        header.samplingRate = kRate;
        header.frameSize = 1;
        header.numOfChannel = kChannels;
        header.pDataChannel.reset(new DataChannel[kChannels]);
        header.pDataChannel[0].chanIndex = kIdCounter;
        header.pDataChannel[1].chanIndex = kIdSignal;
        header.pData.reset(new char[(kSeconds * kRate * kChannels + 1) * 2]);
        AddDataFileHeader(header);

        RingModuleEntry module;
        module.channelCount = kChannels;
        module.channelEnabled[0] = module.channelEnabled[1] = 1;
        module.rateMilliHz = kRate * 1000;
        ringLayout[0] = module;
        EXPECT_EQ(ringBuffer.Init(&ringLayout[0], 1, kSeconds), 0);
        acqChannelCount = kChannels;
        framePeriodMs = 1000.0 / kRate;
        for (int k = 0; k < kChannels; ++k) {
            acqTable[k] = {k == 0 ? kIdCounter : kIdSignal, 1, kRate * 1000};
            storage_[k].assign(kSeconds * kRate, 0);
            blockBuffers[k].samples = storage_[k].data();
        }
    }
    ~Recording() override {
        CloseTriggerDataFiles();
        for (auto& b : blockBuffers) b.samples = nullptr;
        acqChannelCount = 0;
        ringBuffer.Term();
    }

    // Trigger conditions on channel 1: start on its rise through 500, stop on its fall.
    void SetupTriggers(int preMsec, int postMsec) {
        lxMeasCond_.preTrigMsec = preMsec;
        lxMeasCond_.pstTrigMsec = postMsec;
        TriggerEntryInput on[3];
        TriggerEntryInput off[3];
        on[0] = {kIdSignal, 500.0, kTriggerRise, 0};
        off[0] = {kIdSignal, 500.0, kTriggerFall, 0};
        services.detector.SetupEntries(lxMeasCond_.mode, kTriggerOr, on, kTriggerOr, off, preMsec, postMsec,
                                       0, 0, framePeriodMs, source_);
    }
    void SetSaveInfo(int divide, int intervalSec, int timeSec) {
        lxMeasCond_.SaveInfo = {divide, intervalSec, timeSec};
        saveIntervalMs = intervalSec * 1000.0;
        saveTimeMs = timeSec * 1000.0;
    }
    void SetAcqTime(int seconds) { lxMeasCond_.acqTime = seconds; }

    // One block of `frames` frames; the signal is high on the frames `high` says.
    int Block(
        int frames, const std::function<bool(int)>& high = [](int) { return false; }) {
        std::vector<std::uint16_t> words;
        for (int f = 0; f < frames; ++f) {
            const int g = next_++;
            words.push_back(static_cast<std::uint16_t>(g));
            words.push_back(static_cast<std::uint16_t>(high(g) ? kHigh : 0));
        }
        EXPECT_EQ(ringBuffer.Put(words.data(), static_cast<std::int32_t>(words.size())), 0);
        const int n = ringBuffer.GetFrameCount();
        const int got = ringBuffer.Take(blockBuffers, n);
        return TriggerStep(got, remaining_);
    }

    int State() { return services.TriggerState().load(); }
    void Request(int state) { services.TriggerState().store(state); }
    int TriggerNumber() const { return triggerNumber; }
    int TriggerCount() const { return triggerCount; }
    const std::string& LastName() const { return lastTriggerName; }
    double RecordingTime() const { return recordingTime; }
    void SetRecordingTime(double ms) { recordingTime = ms; }
    std::size_t OpenWriters() const { return dataFileWriters.size(); }

    // The feeds of the real-time spectra and trigger waves, as (channel, first, end) calls.
    struct Feed {
        int chanId, from, to;
        bool operator==(const Feed& o) const { return chanId == o.chanId && from == o.from && to == o.to; }
    };
    void FeedBoth() {
        spectraOff = 0;
        waveCaptureOff = 0;
    }
    void FeedRealtimeSpectra(const SampleBlock*, int chanId, int from, int to) override {
        spectraFeeds.push_back({chanId, from, to});
    }
    void AppendTriggerWave(const SampleBlock*, int chanId, int from, int to) override {
        waveFeeds.push_back({chanId, from, to});
    }
    std::vector<Feed> spectraFeeds;
    std::vector<Feed> waveFeeds;

    // A stop request of the window's thread that lands right after the given write of the
    // measurement (writes counted from 1 over every writer), inside the step that made it.
    int stopAfterWrite = 0;
    int WriteTriggerData(int frames, int limit, int postPart) override {
        return AfterWrite(CLxDataManager::WriteTriggerData(frames, limit, postPart));
    }
    int WritePreTriggerData(int frames) override {
        return AfterWrite(CLxDataManager::WritePreTriggerData(frames));
    }
    int WriteTimeTriggerData(int frames) override {
        return AfterWrite(CLxDataManager::WriteTimeTriggerData(frames));
    }

    TrigServices services;

private:
    int AfterWrite(int result) {
        if (++writes_ == stopAfterWrite) {
            EXPECT_EQ(StopTrigger(), 0);
        }
        return result;
    }
    int writes_ = 0;
    TestSource source_;
    std::vector<std::uint16_t> storage_[kChannels];
    int next_ = 0;
    int remaining_ = 0;
};

class TriggerRecordingTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.File(name); }
    mvxtest::TempDir dir;
};

TEST_F(TriggerRecordingTest, ManualRecordOpensAtNextBlockAndHeaderAlwaysMatchesTheFile) {
    Recording rec(dir.path(), kManual);
    rec.SetupTriggers(0, 150);
    ASSERT_EQ(rec.Block(100), 0);  // monitoring, no request
    EXPECT_FALSE(plat::FileExists(Path("T_0000_M000.MXD")));

    ASSERT_EQ(rec.StartTrigger(), 0);
    EXPECT_EQ(rec.StartTrigger(), 0);  // not yet taken up: still allowed
    ASSERT_EQ(rec.Block(100), 0);
    EXPECT_EQ(rec.State(), kTriggerRecording);
    EXPECT_NE(rec.GetStateFlags() & kStateTriggerRecording, 0);
    EXPECT_EQ(rec.StartTrigger(), -1);
    EXPECT_EQ(rec.GetErrorCode(), kErrorMeasurement);

    for (int b = 0; b < 3; ++b) {
        // The record is a valid data file between any two blocks.
        FileImage mid = ReadRecord(Path("T_0000_M000.MXD"));
        ASSERT_TRUE(mid.ok);
        EXPECT_EQ(mid.header.dataCount, 100 + 100 * b);
        EXPECT_EQ(mid.rowsOnDisk, mid.header.dataCount);
        EXPECT_EQ(mid.counter, Range(100, mid.header.dataCount));
        ASSERT_EQ(rec.Block(100), 0);
    }
    EXPECT_DOUBLE_EQ(rec.RecordingTime(), 300.0);  // the pre-trigger part does not count

    ASSERT_EQ(rec.StopTrigger(), 0);
    EXPECT_EQ(rec.State(), kTriggerStopFound);
    ASSERT_EQ(rec.Block(100), 0);  // post part: 100 of 150 frames
    EXPECT_EQ(rec.State(), kTriggerWritingPost);
    ASSERT_EQ(rec.Block(100), 0);
    EXPECT_EQ(rec.State(), kTriggerIdle);
    EXPECT_EQ(rec.GetStateFlags() & kStateTriggerRecording, 0);
    EXPECT_EQ(rec.OpenWriters(), 0u);
    EXPECT_EQ(rec.TriggerNumber(), 1);
    EXPECT_EQ(rec.TriggerCount(), 1);
    EXPECT_EQ(rec.LastName(), "T_0000_M000.MXD");

    FileImage done = ReadRecord(Path("T_0000_M000.MXD"));
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.header.dataCount, 550);
    EXPECT_EQ(done.rowsOnDisk, 550);
    EXPECT_EQ(done.counter, Range(100, 550));
    EXPECT_EQ(done.header.triggerPosition, 0);
    EXPECT_EQ(done.header.postTriggerFrames, 150);
    EXPECT_EQ(done.header.triggerNumber, 0);
    EXPECT_EQ(std::string(done.header.id), "MXD");
}

// The stop request lands inside a step, just after it wrote a block: the step goes on with the
// state it read, and the next block is the first one the stop acts on. The record holds every
// frame once, in order, and the post-trigger part is the signal that followed the stop.
TEST_F(TriggerRecordingTest, StopLandingRightAfterAWriteActsOnTheNextBlock) {
    struct Case {
        int mode;
        int stopAfterWrite;  // 1: right after the pre-trigger part, 2: after the next block
        int first, count;    // frames of the finished record
        int post;            // its post-trigger frames
    };
    // Blocks of 100 frames; the trigger signal rises at frame 150 and never falls. MANUAL
    // writes 150 post-trigger frames after a stop, the other modes end the record at once.
    const Case cases[] = {
        {kManual, 1, 0, 250, 150},  {kManual, 2, 0, 350, 150}, {kOneShot, 1, 150, 50, 0},
        {kOneShot, 2, 150, 150, 0}, {kRepeat, 1, 150, 50, 0},  {kRepeat, 2, 150, 150, 0},
        {kTime, 1, 0, 100, 0},      {kTime, 2, 0, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", stop after write " << c.stopAfterWrite);
        mvxtest::TempDir folder;
        Recording rec(folder.path(), c.mode);
        rec.SetupTriggers(0, 150);
        if (c.mode == kTime) rec.SetSaveInfo(0, 60, 60);
        rec.stopAfterWrite = c.stopAfterWrite;
        ASSERT_EQ(rec.StartTrigger(), 0);
        auto high = [](int g) { return g >= 150; };
        for (int b = 0; b < 8 && (b < 2 || rec.State() != kTriggerIdle); ++b)
            ASSERT_EQ(rec.Block(100, high), 0);
        EXPECT_EQ(rec.State(), kTriggerIdle);
        EXPECT_EQ(rec.TriggerCount(), 1);
        FileImage image = ReadRecord(folder.File("T_0000_M000.MXD"));
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.counter, Range(c.first, c.count));
        EXPECT_EQ(image.header.postTriggerFrames, c.post);
    }
}

TEST_F(TriggerRecordingTest, OneShotStartAndStopInOneBlock) {
    Recording rec(dir.path(), kOneShot);
    rec.SetupTriggers(30, 20);  // 30 pre-trigger frames, 20 post-trigger frames
    ASSERT_EQ(rec.Block(200), 0);
    ASSERT_EQ(rec.StartTrigger(), 0);
    // Signal high on frames 250 .. 279: start at 250, stop at 280, all inside one block.
    ASSERT_EQ(rec.Block(200, [](int g) { return g >= 250 && g < 280; }), 0);
    EXPECT_EQ(rec.State(), kTriggerIdle);
    EXPECT_EQ(rec.TriggerNumber(), 1);

    FileImage image = ReadRecord(Path("T_0000_M000.MXD"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.counter, Range(220, 81));  // 250 - 30 .. 280 + 20
    EXPECT_EQ(image.header.triggerPosition, 30);
    EXPECT_EQ(image.header.postTriggerFrames, 20);
    // The stop frame lies postTriggerFrames before the last row.
    EXPECT_EQ(image.counter[image.counter.size() - 1 - image.header.postTriggerFrames], 280);
}

TEST_F(TriggerRecordingTest, OneShotStopInALaterBlockAndPostPartOverTwoBlocks) {
    Recording rec(dir.path(), kOneShot);
    rec.SetupTriggers(50, 120);
    ASSERT_EQ(rec.Block(100), 0);
    ASSERT_EQ(rec.StartTrigger(), 0);
    auto high = [](int g) { return g >= 160 && g < 330; };
    ASSERT_EQ(rec.Block(100, high), 0);  // 100-199: start at 160
    EXPECT_EQ(rec.State(), kTriggerRecording);
    ASSERT_EQ(rec.Block(100, high), 0);  // 200-299
    ASSERT_EQ(rec.Block(100, high), 0);  // 300-399: stop at 330, post to 399 (69 of 120)
    EXPECT_EQ(rec.State(), kTriggerWritingPost);
    ASSERT_EQ(rec.Block(100, high), 0);  // 400-450
    EXPECT_EQ(rec.State(), kTriggerIdle);

    FileImage image = ReadRecord(Path("T_0000_M000.MXD"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.counter, Range(110, 341));  // 160 - 50 .. 330 + 120
    EXPECT_EQ(image.header.triggerPosition, 50);
    EXPECT_EQ(image.header.postTriggerFrames, 120);
    EXPECT_EQ(image.counter[image.counter.size() - 1 - image.header.postTriggerFrames], 330);
}

TEST_F(TriggerRecordingTest, EarlyStartTriggerGetsTheHistoryThereIs) {
    Recording rec(dir.path(), kOneShot);
    rec.SetupTriggers(100, 0);
    ASSERT_EQ(rec.StartTrigger(), 0);
    // The start comes 40 frames after the monitor started: only 40 of 100 pre-trigger frames.
    ASSERT_EQ(rec.Block(60, [](int g) { return g >= 40 && g < 50; }), 0);
    ASSERT_EQ(rec.State(), kTriggerIdle);
    FileImage image = ReadRecord(Path("T_0000_M000.MXD"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.counter, Range(0, 51));
    EXPECT_EQ(image.header.triggerPosition, 40);
    EXPECT_EQ(image.header.postTriggerFrames, 0);
}

TEST_F(TriggerRecordingTest, RepeatRecordsOneAfterAnotherAndStopLetsTheRecordFinish) {
    Recording rec(dir.path(), kRepeat);
    rec.SetupTriggers(10, 10);
    ASSERT_EQ(rec.StartTrigger(), 0);
    auto pulses = [](int g) { return (g >= 120 && g < 140) || (g >= 320 && g < 340) || g >= 520; };
    ASSERT_EQ(rec.Block(100, pulses), 0);  // 0-99: waiting
    EXPECT_EQ(rec.State(), kTriggerWaitingStart);
    ASSERT_EQ(rec.Block(100, pulses), 0);  // first record 110..150, re-armed
    EXPECT_EQ(rec.State(), kTriggerStartRequested);
    EXPECT_EQ(rec.TriggerNumber(), 1);
    ASSERT_EQ(rec.Block(100, pulses), 0);  // 200-299: waiting again
    EXPECT_EQ(rec.State(), kTriggerWaitingStart);
    ASSERT_EQ(rec.Block(100, pulses), 0);  // second record 310..350
    EXPECT_EQ(rec.TriggerNumber(), 2);
    ASSERT_EQ(rec.Block(100, pulses), 0);  // 400-499: waiting
    ASSERT_EQ(rec.Block(100, pulses), 0);  // 500-599: third record starts at 520, no stop yet
    EXPECT_EQ(rec.State(), kTriggerRecording);
    ASSERT_EQ(rec.StopTrigger(), 0);
    EXPECT_EQ(rec.State(), kTriggerEndThenIdle);
    ASSERT_EQ(rec.Block(100, pulses), 0);
    EXPECT_EQ(rec.State(), kTriggerIdle);
    EXPECT_EQ(rec.GetStateFlags() & kStateTriggerRecording, 0);
    EXPECT_EQ(rec.TriggerNumber(), 3);

    const char* names[] = {"T_0000_M000.MXD", "T_0001_M000.MXD", "T_0002_M000.MXD"};
    const std::vector<std::uint16_t> expected[] = {Range(110, 41), Range(310, 41), Range(510, 90)};
    for (int i = 0; i < 3; ++i) {
        FileImage image = ReadRecord(Path(names[i]));
        ASSERT_TRUE(image.ok) << names[i];
        EXPECT_EQ(image.counter, expected[i]) << names[i];
        EXPECT_EQ(image.header.triggerNumber, i);
    }
}

TEST_F(TriggerRecordingTest, ForcedTriggerStartsARepeatRecordAtTheBlockStart) {
    Recording rec(dir.path(), kRepeat);
    rec.SetupTriggers(0, 0);
    ASSERT_EQ(rec.ForceTrigger(), -1);  // not recording yet
    ASSERT_EQ(rec.StartTrigger(), 0);
    ASSERT_EQ(rec.Block(100), 0);
    ASSERT_EQ(rec.ForceTrigger(), 0);
    // The forced block is taken whole, without looking for a stop in it.
    ASSERT_EQ(rec.Block(100), 0);
    EXPECT_EQ(rec.State(), kTriggerRecording);
    ASSERT_EQ(rec.Block(100, [](int g) { return g < 250; }), 0);  // stop at 250
    EXPECT_EQ(rec.State(), kTriggerStartRequested);               // armed again
    FileImage image = ReadRecord(Path("T_0000_M000.MXD"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.counter, Range(100, 151));
}

TEST_F(TriggerRecordingTest, AcquisitionTimeEndsTheRecordAtTheNextBlockStart) {
    // MANUAL starts with frame 0, ONE-SHOT on the rise at frame 10 (the signal never falls).
    struct Case {
        int mode;
        int first;
    };
    for (const Case& c : {Case{kManual, 0}, Case{kOneShot, 10}}) {
        mvxtest::TempDir folder;
        Recording rec(folder.path(), c.mode);
        rec.SetupTriggers(0, 30);
        rec.SetAcqTime(1);
        ASSERT_EQ(rec.StartTrigger(), 0);
        auto high = [](int g) { return g >= 10; };
        // The first block goes into the record as its pre-trigger part; the ten after it make
        // the 1000 ms of recording time.
        for (int b = 0; b < 11; ++b) ASSERT_EQ(rec.Block(100, high), 0);
        EXPECT_EQ(rec.State(), kTriggerRecording) << c.mode;
        EXPECT_DOUBLE_EQ(rec.RecordingTime(), 1000.0);
        ASSERT_EQ(rec.Block(100, high), 0);
        EXPECT_EQ(rec.State(), kTriggerIdle) << c.mode;
        FileImage image = ReadRecord(folder.File("T_0000_M000.MXD"));
        ASSERT_TRUE(image.ok);
        // The stop falls on frame 1100, the first of the next block; 30 frames follow it.
        EXPECT_EQ(image.counter, Range(c.first, 1131 - c.first)) << c.mode;
        EXPECT_EQ(image.header.postTriggerFrames, 30) << c.mode;
    }
}

TEST_F(TriggerRecordingTest, TimeModeFilesHoldExactlyTheirShareOfTheInterval) {
    struct Case {
        int divide, interval, time;
        int recordFrames;  // frames each closed record holds
    };
    // Blocks of 300 frames, so every boundary falls inside a block.
    for (const Case& c : {Case{0, 1, 1, 1000}, Case{1, 2, 1, 1000}}) {
        mvxtest::TempDir folder;
        Recording rec(folder.path(), kTime);
        rec.SetupTriggers(0, 0);
        rec.SetSaveInfo(c.divide, c.interval, c.time);
        ASSERT_EQ(rec.StartTrigger(), 0);
        const int period = c.interval * kRate;
        const int blocks = (3 * period + 300) / 300;
        for (int b = 0; b < blocks; ++b) ASSERT_EQ(rec.Block(300), 0);
        EXPECT_EQ(rec.State(), kTriggerRecording);
        EXPECT_EQ(rec.TriggerNumber(), 3);
        for (int i = 0; i < 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "T_%04d_M000.MXD", i);
            FileImage image = ReadRecord(folder.File(name));
            ASSERT_TRUE(image.ok) << name;
            EXPECT_EQ(image.counter, Range(period * i, c.recordFrames)) << name;
        }
        // The fourth record is open and already holds its first frames.
        FileImage open = ReadRecord(folder.File("T_0003_M000.MXD"));
        ASSERT_TRUE(open.ok);
        ASSERT_FALSE(open.counter.empty());
        EXPECT_EQ(open.counter.front(), 3 * period);
        EXPECT_EQ(open.rowsOnDisk, open.header.dataCount);

        ASSERT_EQ(rec.StopTrigger(), 0);
        ASSERT_EQ(rec.Block(300), 0);
        EXPECT_EQ(rec.State(), kTriggerIdle);
        EXPECT_EQ(rec.TriggerNumber(), 4);
    }
}

TEST_F(TriggerRecordingTest, StopThatMeetsNoOpenRecordWritesNothing) {
    // ONE-SHOT: stopped while still waiting for the start trigger. MANUAL: a stop request that
    // lands before the record's files were opened goes through the post-trigger writer.
    for (int mode : {kOneShot, kManual}) {
        mvxtest::TempDir folder;
        Recording rec(folder.path(), mode);
        rec.SetupTriggers(0, 20);
        ASSERT_EQ(rec.StartTrigger(), 0);
        if (mode == kOneShot) {
            ASSERT_EQ(rec.Block(100), 0);
            EXPECT_EQ(rec.State(), kTriggerWaitingStart);
            ASSERT_EQ(rec.StopTrigger(), 0);
        } else {
            rec.Request(kTriggerStopFound);
        }
        ASSERT_EQ(rec.Block(100), 0) << mode;
        EXPECT_EQ(rec.State(), kTriggerIdle) << mode;
        EXPECT_EQ(rec.TriggerNumber(), 0) << mode;
        EXPECT_EQ(rec.TriggerCount(), 0) << mode;
        EXPECT_FALSE(plat::FileExists(folder.File("T_0000_M000.MXD"))) << mode;
    }
}

TEST_F(TriggerRecordingTest, SpectraAndWavesGetThePartOfEachBlockThatWasWritten) {
    using Feed = Recording::Feed;
    auto both = [](int from, int to) {
        return std::vector<Feed>{{kIdCounter, from, to}, {kIdSignal, from, to}};
    };
    {
        Recording rec(dir.path(), kManual);
        rec.SetupTriggers(0, 30);
        rec.FeedBoth();
        ASSERT_EQ(rec.StartTrigger(), 0);
        ASSERT_EQ(rec.Block(100), 0);  // the record's first block: all of it
        EXPECT_EQ(rec.spectraFeeds, both(-1, -1));
        ASSERT_EQ(rec.StopTrigger(), 0);
        rec.spectraFeeds.clear();
        rec.waveFeeds.clear();
        ASSERT_EQ(rec.Block(100), 0);  // post part: the first 30 frames
        EXPECT_EQ(rec.spectraFeeds, both(0, 30));
        EXPECT_EQ(rec.waveFeeds, both(0, 30));
    }
    {
        mvxtest::TempDir folder;
        Recording rec(folder.path(), kTime);
        rec.SetupTriggers(0, 0);
        rec.SetSaveInfo(0, 1, 1);
        rec.FeedBoth();
        ASSERT_EQ(rec.StartTrigger(), 0);
        for (int b = 0; b < 3; ++b) ASSERT_EQ(rec.Block(300), 0);
        rec.spectraFeeds.clear();
        ASSERT_EQ(rec.Block(300), 0);  // 900-1199: 100 frames close one file, 200 open the next
        std::vector<Feed> expected = both(0, 100);
        for (const Feed& f : both(100, 300)) expected.push_back(f);
        EXPECT_EQ(rec.spectraFeeds, expected);
    }
}

TEST_F(TriggerRecordingTest, SixthRecordWouldReplaceTheFirstAndEndsWithOverflow) {
    Recording rec(dir.path(), kManual);
    rec.SetupTriggers(0, 0);
    std::string before[5];
    for (int r = 0; r < 5; ++r) {
        ASSERT_EQ(rec.StartTrigger(), 0);
        ASSERT_EQ(rec.Block(50), 0);
        ASSERT_EQ(rec.StopTrigger(), 0);
        ASSERT_EQ(rec.Block(50), 0);
        ASSERT_EQ(rec.State(), kTriggerIdle);
        char name[32];
        std::snprintf(name, sizeof name, "T_%04d_M000.MXD", r);
        before[r] = mvxtest::ReadBytes(Path(name));
        ASSERT_FALSE(before[r].empty());
    }
    EXPECT_EQ(rec.TriggerNumber(), 0);  // wrapped
    ASSERT_EQ(rec.StartTrigger(), 0);
    EXPECT_EQ(rec.Block(50), -1);
    EXPECT_EQ(rec.State(), kTriggerEndOfRecord);
    EXPECT_EQ(rec.GetErrorCode(), kErrorTriggerNumberOverflow);
    EXPECT_FALSE(rec.GetErrorInfo()->fileExists) << "the numbers are used up: an overflow";
    EXPECT_EQ(rec.OpenWriters(), 0u);
    for (int r = 0; r < 5; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "T_%04d_M000.MXD", r);
        EXPECT_EQ(mvxtest::ReadBytes(Path(name)), before[r]) << name;
    }
}

TEST_F(TriggerRecordingTest, SecondMeasurementOfATestCodeAppendsItsRecords) {
    std::string first[2];
    {
        Recording rec(dir.path(), kManual);
        rec.SetupTriggers(0, 0);
        ASSERT_EQ(rec.ResetAcquisitionState(), 0);
        for (int r = 0; r < 2; ++r) {
            ASSERT_EQ(rec.StartTrigger(), 0);
            ASSERT_EQ(rec.Block(50), 0);
            ASSERT_EQ(rec.StopTrigger(), 0);
            ASSERT_EQ(rec.Block(50), 0);
        }
        first[0] = mvxtest::ReadBytes(Path("T_0000_M000.MXD"));
        first[1] = mvxtest::ReadBytes(Path("T_0001_M000.MXD"));
    }
    // Files of another test code that merely starts alike do not count.
    ASSERT_TRUE(mvxtest::WriteBytes(Path("T_B_0003_M000.MXD"), "x"));
    Recording rec(dir.path(), kManual);
    rec.SetupTriggers(0, 0);
    ASSERT_EQ(rec.ResetAcquisitionState(), 0);
    EXPECT_EQ(rec.TriggerNumber(), 2);
    ASSERT_EQ(rec.StartTrigger(), 0);
    ASSERT_EQ(rec.Block(50), 0);
    ASSERT_EQ(rec.StopTrigger(), 0);
    ASSERT_EQ(rec.Block(50), 0);
    FileImage image = ReadRecord(Path("T_0002_M000.MXD"));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.header.triggerNumber, 2);
    EXPECT_EQ(mvxtest::ReadBytes(Path("T_0000_M000.MXD")), first[0]);
    EXPECT_EQ(mvxtest::ReadBytes(Path("T_0001_M000.MXD")), first[1]);
}

TEST_F(TriggerRecordingTest, FirstNumberOfAMeasurementWrapsAsEveryLaterOne) {
    struct Case {
        const char* existing;
        int first;
    };
    const Case cases[] = {
        {nullptr, 0}, {"T_0003_M000.MXD", 4}, {"T_0004_M000.MXD", 0}, {"T_0012_M000.MXD", 0}};
    for (const Case& c : cases) {
        mvxtest::TempDir folder;
        if (c.existing) {
            ASSERT_TRUE(mvxtest::WriteBytes(folder.File(c.existing), "x"));
        }
        Recording rec(folder.path(), kManual);
        ASSERT_EQ(rec.ResetAcquisitionState(), 0);
        EXPECT_EQ(rec.TriggerNumber(), c.first) << (c.existing ? c.existing : "none");
    }
}

TEST_F(TriggerRecordingTest, FailuresEndTheRecordWithTheWriteError) {
    {
        // A data folder that does not exist: the record's file cannot be made.
        Recording rec(dir.File("missing"), kManual);
        rec.SetupTriggers(0, 0);
        ASSERT_EQ(rec.StartTrigger(), 0);
        EXPECT_EQ(rec.Block(50), -1);
        EXPECT_EQ(rec.State(), kTriggerEndOfRecord);
        EXPECT_EQ(rec.GetErrorCode(), kErrorDataFileWrite);
        EXPECT_EQ(rec.GetErrorInfo()->detail, dir.File("missing") + "/T_0000_M000.MXD");
    }
    {
        // A channel of the data block that the recorder does not deliver.
        Recording rec(dir.path(), kManual);
        rec.SetupTriggers(0, 0);
        rec.GetDataFileHeader(0)->pDataChannel[1].chanIndex = 77;
        ASSERT_EQ(rec.StartTrigger(), 0);
        EXPECT_EQ(rec.Block(50), -1);
        EXPECT_EQ(rec.GetErrorCode(), kErrorDataFileWrite);
        EXPECT_EQ(rec.GetErrorInfo()->detail, "");
        // What was written stays a valid file.
        rec.CloseTriggerDataFiles();
        FileImage image = ReadRecord(Path("T_0000_M000.MXD"));
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.header.dataCount, 0);
    }
}

TEST_F(TriggerRecordingTest, AcquisitionTimeLimit) {
    struct Case {
        int acqTime;
        double recordedMs;
        int over;
    };
    const Case cases[] = {{0, 1e9, 0}, {-1, 1e9, 0}, {10, 9999.0, 0}, {10, 10000.0, 1}, {10, 10999.0, 1}};
    mvxtest::TempDir folder;
    for (const Case& c : cases) {
        Recording rec(folder.path(), kManual);
        rec.SetAcqTime(c.acqTime);
        rec.SetRecordingTime(c.recordedMs);
        EXPECT_EQ(rec.IsAcqTimeOver(), c.over) << c.acqTime << " " << c.recordedMs;
    }
}

TEST_F(TriggerRecordingTest, FullDiskEndsTheRecordWithThePathOfItsFile) {
    Recording rec(dir.path(), kManual);
    rec.SetupTriggers(0, 0);
    ASSERT_EQ(rec.StartTrigger(), 0);
    ASSERT_EQ(rec.Block(100), 0);
    {
        mvxtest::FullDisk full;
        EXPECT_EQ(rec.Block(100), -1);
    }
    EXPECT_EQ(rec.State(), kTriggerEndOfRecord);
    EXPECT_EQ(rec.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_EQ(rec.GetErrorInfo()->detail, Path("T_0000_M000.MXD"));
}

// Another copy of the program recording under the same test code takes the number this one
// is about to use: the record is refused with that file's path, and the file stays as it is.
TEST_F(TriggerRecordingTest, NumberTakenByAnotherCopyIsRefusedWithThePathOfItsFile) {
    for (int mode : {kManual, kTime}) {
        mvxtest::TempDir folder;
        Recording rec(folder.path(), mode);
        rec.SetupTriggers(0, 0);
        if (mode == kTime) rec.SetSaveInfo(0, 1, 1);
        ASSERT_EQ(rec.StartTrigger(), 0);
        ASSERT_EQ(rec.Block(500), 0) << mode;
        if (mode == kManual) {
            ASSERT_EQ(rec.StopTrigger(), 0);
            ASSERT_EQ(rec.Block(50), 0);
            ASSERT_EQ(rec.StartTrigger(), 0);
        }
        const std::string taken = folder.File("T_0001_M000.MXD");
        ASSERT_TRUE(mvxtest::WriteBytes(taken, "other"));
        EXPECT_EQ(rec.Block(600), -1) << mode;
        EXPECT_EQ(rec.State(), kTriggerEndOfRecord) << mode;
        EXPECT_EQ(rec.GetErrorCode(), kErrorTriggerNumberOverflow) << mode;
        EXPECT_EQ(rec.GetErrorInfo()->detail, taken) << mode;
        EXPECT_TRUE(rec.GetErrorInfo()->fileExists) << mode;
        EXPECT_EQ(mvxtest::ReadBytes(taken), "other") << mode;
    }
}

}  // namespace
