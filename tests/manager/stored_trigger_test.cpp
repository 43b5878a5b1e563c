// Triggers found again in recorded data: level, slope and digital conditions on loaded channels
// (the same positions as the live detector finds on the same samples), trigger and time
// segments, and the cut written as new files without replacing any.
#include "manager/stored_trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data_file_fixture.h"
#include "fake_view_set.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::Ch;

constexpr double kRate = 1000.0;
constexpr int kFrame = 100;  // samples per chunk: chunks of 100 ms

struct StoredTriggerTest : ::testing::Test {
    mvxtest::TempDir dir;
    mvxtest::OpenProbe dm;
    mvxtest::FakeViewSet views;
    std::vector<std::int16_t> analog;
    std::vector<std::int16_t> digital;

    // Writes channel 1 (analog, count = value) and channel 2 (digital words) and opens them.
    void Open() {
        ChanInfo a = mvxtest::MakeChanInfo(Ch(1), kRate);
        ChanInfo d = mvxtest::MakeChanInfo(Ch(2), kRate);
        dm.measured = {a, d};
        dm.SetDataFolder(dir.path().c_str());
        dm.SetViewSet(&views);
        const int rows = static_cast<int>(analog.size());
        digital.resize(analog.size());
        DataFileHeader header = mvxtest::MakeDataHeader(0, 0, 0, kRate, kFrame, {{Ch(1)}, {Ch(2), 1}}, rows);
        std::string bytes;
        for (int r = 0; r < rows; ++r) {
            bytes.append(reinterpret_cast<const char*>(&analog[r]), 2);
            bytes.append(reinterpret_cast<const char*>(&digital[r]), 2);
        }
        mvxtest::WriteDataFile(dir.File("TEST_0000_M000.MXD"), header, bytes);
        dm.SetKeepBlockBuffers(1);
        ASSERT_EQ(dm.OpenDataFile("TEST_0000_M000.MXD"), 0);
    }
    AfterInfo& After() { return *dm.GetAfterInfo(); }
    void On(int mode, int channel, double level, int type, int bits = 0) {
        After().onnTrigger.validFlag = mode;
        After().onnTrigger.chan[0] = {channel, level, type, bits};
    }
    void Off(int mode, int channel, double level, int type, int bits = 0) {
        After().offTrigger.validFlag = mode;
        After().offTrigger.chan[0] = {channel, level, type, bits};
    }
    std::vector<SplitSegment> Segments(CTriggerSplitter& s, int expectedResult = 0) {
        EXPECT_EQ(s.Prepare(), 0);
        EXPECT_EQ(s.FindTriggers(), expectedResult);
        return s.GetSegments();
    }
};

// The live detector on the same counts, block by block of one frame: the sample indexes of
// its ON results while waiting for a start.
class CountSource : public TriggerChannelSource {
public:
    explicit CountSource(const std::vector<std::int16_t>& counts) : counts_(counts) {}
    std::int32_t FindAcquiredChannel(std::int32_t id) const override { return id == Ch(1) ? 0 : -1; }
    std::int32_t FindChanData(std::int32_t id) const override { return id == Ch(1) ? 0 : -1; }
    bool GetTriggerChannelInfo(std::int32_t, TriggerChannelInfo& info) const override {
        info.samplingRate = kRate;
        return true;
    }
    std::int32_t ValueToRawAt(double value, std::int32_t) const override {
        return static_cast<std::int32_t>(std::lround(value));
    }
    std::int32_t GetSamplesPerFrame(std::int32_t) const override { return kFrame; }
    const SampleBlock* GetSampleBlock(std::int32_t) const override { return &block_; }
    void Load(int chunk) {
        words_.assign(counts_.begin() + chunk * kFrame, counts_.begin() + (chunk + 1) * kFrame);
        block_.samples = words_.data();
        block_.count = kFrame;
    }

private:
    const std::vector<std::int16_t>& counts_;
    std::vector<std::uint16_t> words_;
    SampleBlock block_;
};

// The stored detector fed chunk by chunk from the loaded values, as the splitter feeds it.
class FedDetector : public CStoredTriggerDetector {
public:
    using CStoredTriggerDetector::CStoredTriggerDetector;
    void Load(const ChanData& data, int chunk) {
        Place& p = onPlaces_[0];
        p.samplesPerFrame = kFrame;
        p.values.assign(data.Values() + chunk * kFrame, data.Values() + (chunk + 1) * kFrame);
    }
};

// The sample indexes of the ON results of both detectors, one chunk of one frame at a time,
// while they wait for a start.
template <class Detector, class Load>
std::vector<int> Starts(Detector& d, int chunks, Load load) {
    std::vector<int> starts;
    std::int32_t onCounter = 0, offCounter = 0;
    d.state = kTriggerWaitingStart;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        load(chunk);
        d.ResetOnTrigger();
        if (d.DetectTriggers(1, onCounter, offCounter))
            starts.push_back(chunk * kFrame + d.onResult.subIndex);
    }
    return starts;
}

TEST_F(StoredTriggerTest, LevelAndSlopeTriggersSitWhereTheLiveDetectorFindsThem) {
    // A square wave of 0 and 1000 with edges at the first sample, inside chunks, on both sides
    // of a chunk boundary (1299/1300) and at the last sample.
    analog.assign(2000, 0);
    for (int i = 0; i < 2000; ++i)
        analog[i] = (i < 40 || (i >= 250 && i < 600) || (i >= 1300 && i < 1699)) ? 1000 : 0;
    analog[1999] = 1000;
    Open();
    const ChanData& data = *dm.GetChanData(dm.FindChanData(Ch(1)));
    struct Case {
        int type;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {kTriggerRise, {250, 1300, 1999}},
        // An edge in a chunk's last five samples is seen again in the next chunk: the slope
        // compares with the sample five before.
        {kTriggerFall, {40, 600, 1699, 1700}},
        {kTriggerBoth, {40, 250, 600, 1300, 1699, 1700, 1999}},
        {kTriggerAbove, {0, 250, 300, 400, 500, 1300, 1400, 1500, 1600, 1999}},
        {kTriggerBelow, {40, 100, 200, 600, 700, 800, 900, 1000, 1100, 1200, 1699, 1700, 1800, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        On(kTriggerOr, Ch(1), 500.0, c.type);
        Off(kTriggerOff, -1, 0.0, 0);
        FedDetector stored(dm);
        ASSERT_EQ(stored.Setup(kFrame * 1.0), 0);
        const std::vector<int> found = Starts(stored, 20, [&](int chunk) { stored.Load(data, chunk); });

        CTriggerDetector live;
        CountSource source(analog);
        TrigCond on, off;
        on.validFlag = kTriggerOr;
        on.chan[0] = {Ch(1), 500.0, c.type, 0};
        off.validFlag = kTriggerOff;
        live.Setup(2, on, off, 0, 0, 0, 0, 1.0, source);
        EXPECT_EQ(found, Starts(live, 20, [&](int chunk) { source.Load(chunk); }));
        EXPECT_EQ(found, c.starts);
    }
}

TEST_F(StoredTriggerTest, SegmentsRunFromStartToStopAndShortOnesGo) {
    analog.assign(3000, 0);
    for (int i = 250; i < 600; ++i) analog[i] = 1000;    // 350 ms
    for (int i = 1299; i < 1400; ++i) analog[i] = 1000;  // 101 ms, rising across a chunk boundary
    for (int i = 2000; i < 2100; ++i) analog[i] = 1000;  // 100 ms
    for (int i = 2800; i < 3000; ++i) analog[i] = 1000;  // no stop before the end
    Open();
    On(kTriggerOr, Ch(1), 500.0, kTriggerRise);
    Off(kTriggerOr, Ch(1), 500.0, kTriggerFall);
    After().trashDataTime = 100;
    After().trigAcqTime = 0;
    CTriggerSplitter splitter(dm);
    const std::vector<SplitSegment> s = Segments(splitter);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0].startMs, 250.0);
    EXPECT_DOUBLE_EQ(s[0].endMs, 600.0);
    EXPECT_DOUBLE_EQ(s[1].startMs, 1299.0);
    EXPECT_DOUBLE_EQ(s[1].endMs, 1400.0);

    // Without a stop, the recording time ends a segment at the start of the chunk in which it
    // was reached.
    Off(kTriggerOff, -1, 0.0, 0);
    After().trashDataTime = 0;
    After().trigAcqTime = 1;
    CTriggerSplitter timed(dm);
    const std::vector<SplitSegment> t = Segments(timed);
    ASSERT_GE(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].startMs, 250.0);
    EXPECT_DOUBLE_EQ(t[0].endMs, 1200.0);
}

TEST_F(StoredTriggerTest, DigitalBitEdges) {
    analog.assign(1000, 0);
    digital.assign(1000, 0x0004);
    for (int i = 300; i < 700; ++i) digital[i] = 0x0000;  // bit 2 goes to 0 at 300: a rise
    Open();
    On(kTriggerOr, Ch(2), 0.0, kTriggerRise, 2);
    Off(kTriggerOr, Ch(2), 0.0, kTriggerFall, 2);
    CTriggerSplitter splitter(dm);
    const std::vector<SplitSegment> s = Segments(splitter);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_DOUBLE_EQ(s[0].startMs, 300.0);
    EXPECT_DOUBLE_EQ(s[0].endMs, 700.0);
}

TEST_F(StoredTriggerTest, TimeSlices) {
    analog.assign(185000, 0);
    Open();
    After().trigMode = kTriggerModeTime;
    After().SaveInfo.interval = 60;
    After().SaveInfo.time = 10;
    struct Case {
        int divide;
        double ends[4];
    };
    for (const Case& c : {Case{1, {10e3, 70e3, 130e3, 190e3}}, Case{0, {60e3, 120e3, 180e3, 240e3}}}) {
        After().SaveInfo.diveideFlag = c.divide;
        CTriggerSplitter splitter(dm);
        const std::vector<SplitSegment> s = Segments(splitter);
        ASSERT_EQ(s.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(s[i].startMs, i * 60e3);
            EXPECT_DOUBLE_EQ(s[i].endMs, c.ends[i]);
        }
    }
    // An interval shorter than one chunk gives no slices instead of never ending.
    After().SaveInfo.interval = 0;
    CTriggerSplitter none(dm);
    Segments(none, -1);
    EXPECT_EQ(none.GetErrorInfo().code, kErrorNoTriggerFound);
}

TEST_F(StoredTriggerTest, ErrorsOfPrepareAndFind) {
    CTriggerSplitter empty(dm);
    EXPECT_EQ(empty.Prepare(), -1);
    EXPECT_EQ(empty.GetErrorInfo().code, kErrorTriggerDetection);
    EXPECT_EQ(empty.FindTriggers(), -1);
    EXPECT_EQ(empty.WriteSplitFiles("TEST"), -1);

    analog.assign(1000, 0);
    Open();
    // A channel the data do not hold is dropped; with no condition left nothing is found.
    On(kTriggerOr, Ch(9), 1.0, kTriggerRise);
    Off(kTriggerOff, -1, 0.0, 0);
    CTriggerSplitter splitter(dm);
    EXPECT_TRUE(splitter.GetOnList().conditions.empty());
    Segments(splitter, -1);
    EXPECT_TRUE(splitter.GetOnList().conditions.empty());
    EXPECT_EQ(splitter.GetErrorInfo().code, kErrorNoTriggerFound);
}

TEST_F(StoredTriggerTest, CutFilesHoldTheirSamplesAndNothingIsReplaced) {
    analog.assign(2000, 0);
    for (int i = 0; i < 2000; ++i) analog[i] = static_cast<std::int16_t>(i % 2 == 0 ? i : -i);
    Open();
    After().trigMode = kTriggerModeTime;
    After().SaveInfo.interval = 1;
    After().SaveInfo.time = 1;
    After().SaveInfo.diveideFlag = 1;
    After().preTrigMsec = 0;
    After().pstTrigMsec = 0;
    CTriggerSplitter splitter(dm);
    ASSERT_EQ(Segments(splitter).size(), 2u);
    ASSERT_EQ(splitter.WriteSplitFiles("TEST"), 0);
    EXPECT_TRUE(plat::FileExists(dir.File("TEST/TEST.MXC")));
    for (int segment = 0; segment < 2; ++segment) {
        char name[64];
        std::snprintf(name, sizeof name, "TEST/TEST_%04d_M000.MXD", segment);
        CDataFile file;
        DataFileHeader header;
        ASSERT_NE(file.Open(dir.File(name).c_str(), "rb"), nullptr) << name;
        ASSERT_EQ(file.ReadHeader(header), 0);
        std::vector<std::int16_t> rows(static_cast<std::size_t>(header.dataCount) * 2);
        file.ReadData(reinterpret_cast<char*>(rows.data()), static_cast<std::int64_t>(rows.size() * 2));
        file.Close();
        // The cut ends at the last whole frame inside the segment's end.
        ASSERT_GE(header.dataCount, 900);
        for (int r = 0; r < header.dataCount; ++r) ASSERT_EQ(rows[r * 2], analog[segment * 1000 + r]) << r;
    }

    // A second cut into the same folder refuses before writing anything and leaves the files.
    const auto before = plat::GetFileSize(dir.File("TEST/TEST_0000_M000.MXD"));
    EXPECT_EQ(splitter.WriteSplitFiles("TEST"), -1);
    EXPECT_EQ(ComposeErrorMessage(splitter.GetErrorInfo()),
              "データファイルが既に存在します\n[ " + dir.File("TEST/TEST_0000_M000.MXD") + " ]");
    EXPECT_EQ(plat::GetFileSize(dir.File("TEST/TEST_0000_M000.MXD")), before);

    // A folder that cannot be made is named in the error: the data folder is a file.
    std::FILE* f = std::fopen(dir.File("FILE").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    dm.SetDataFolder(dir.File("FILE").c_str());
    EXPECT_EQ(splitter.WriteSplitFiles("TEST"), -1);
    EXPECT_EQ(splitter.GetErrorInfo().code, kErrorFolderCreate);
    EXPECT_EQ(splitter.GetErrorInfo().detail, dir.File("FILE/TEST"));
}

}  // namespace
