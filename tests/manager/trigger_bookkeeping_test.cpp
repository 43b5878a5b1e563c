/*
 * Checks the data manager's bookkeeping around trigger records: numbering the next one from the
 * files in the data folder, deleting or forgetting records, writing the display and comment files,
 * and gathering and storing each channel's waveform. Small probe classes derived from
 * CLxDataManager expose or wrap inherited members, so a test can set the state directly instead of
 * recording. lastTriggerName, triggerCount and triggerNumber carry that state between calls and
 * are set before the call under test. A responder that answers message boxes likewise has to exist
 * before the call that shows one. Waveform tests add their channels first, then clear, fill and
 * store.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fake_app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "platform/system_info.h"
#include "recorder/ring_buffer.h"
#include "support/temp_dir.h"

namespace {

// Opens the bookkeeping members to the tests.
struct Probe : CLxDataManager {
    using CDataFileManager::commentStamp_;
    using CDataFileManager::dataFileCount;
    using CDataFileManager::lastTriggerName;
    using CDataFileManager::shownTriggerNumber;
    using CDataFileManager::triggerCount;
    using CDataFileManager::triggerNumber;
};

// Only the names matter to these tests, so each file holds a single byte. A failed ASSERT_TRUE
// leaves this helper but not the calling test, which goes on with the failure recorded.
void Touch(const mvxtest::TempDir& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) ASSERT_TRUE(mvxtest::WriteBytes(dir.File(name), "x")) << name;
}

// The result keeps the order of the given names, not that of the folder, so it can be compared
// directly with a list written in the same order.
std::vector<std::string> Existing(const mvxtest::TempDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (plat::FileExists(dir.File(name))) out.push_back(name);
    }
    return out;
}

TEST(TriggerNumbers, NextNumberAndWidthFollowTheFilesOfTheOwnCode) {
    struct Case {
        std::vector<std::string> files;
        int next;
        int nextDigits;
        int count;
        int nextSkipping;  // GetNextTriggerNumber leaves out 8888 and 9999
    };
    // In the first case the numbers 3, 12 and 5 count and the next is 13; the MXR file and the
    // files of code T_B do not. The width is 4 although T_00005 has five digits. In the second,
    // 9999 leads to 10000 with five digits, while the skipping variant sees only 7 and gives 8.
    // With 8888 alone the skipping variant starts at 0.
    const Case cases[] = {
        {{"T_0003_M001.MXD", "T_0012_M001.MXD", "T_00005_V001.MXD", "T_0012_R001.MXR", "T_B_0044_M000.MXD"},
         13,
         4,
         3,
         13},
        {{"T_09999_M001.MXD", "T_0007_M001.MXD"}, 10000, 5, 2, 8},
        {{"T_8888_M000.MXD"}, 8889, 4, 1, 0},
        {{"TX_0005_M000.MXD", "T_B_0001_M000.MXD"}, 0, 4, 0, 0},
        {{}, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        mvxtest::TempDir dir;
        Touch(dir, c.files);
        Probe dm;
        dm.SetDataFolder(dir.path().c_str());
        dm.SetTestCode("T");
        // No count can be -7, so the value shows who writes the field: FindNextTriggerNumber
        // replaces it with the number of files, and GetNextTriggerNumber must leave it as it is.
        dm.dataFileCount = -7;
        EXPECT_EQ(dm.FindNextTriggerNumber(), c.next) << c.files.size();
        EXPECT_EQ(dm.GetTriggerNoDigits(), c.nextDigits) << c.next;
        EXPECT_EQ(dm.dataFileCount, c.count) << c.next;
        dm.dataFileCount = -7;
        EXPECT_EQ(dm.GetNextTriggerNumber(), c.nextSkipping) << c.next;
        EXPECT_EQ(dm.dataFileCount, -7);
    }
}

class TriggerDeletion : public ::testing::Test {
protected:
    // The fixture sets no test code. The name of the last record is what the deletions have to go
    // by, and the probe without one finds nothing to delete in the same folder.
    void SetUp() override {
        Touch(dir, all);
        dm.SetDataFolder(dir.path().c_str());
        dm.lastTriggerName = "T_0003_M001.MXD";
        dm.triggerCount = 3;
        dm.triggerNumber = 4;
    }

    mvxtest::TempDir dir;
    Probe dm;
    // Three MXD files belong to trigger 3 of code T and one to trigger 2. The MXR and CMT files
    // share the trigger's name but are not MXD files, and the last two are near misses whose
    // codes, T_0003 and T_B, merely begin like T.
    const std::vector<std::string> all = {"T_0003_M000.MXD",      "T_0003_M001.MXD",  "T_0003_V001.MXD",
                                          "T_0003_R001.MXR",      "T_0003_M001.CMT",  "T_0002_M000.MXD",
                                          "T_0003_0003_M000.MXD", "T_B_0003_M000.MXD"};
};

TEST_F(TriggerDeletion, DeletesOnlyTheDataFilesOfTheLastTrigger) {
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    EXPECT_EQ(dm.DeleteTriggerData(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "データを削除します。よろしいですか？");
    // The second button is the default, so pressing Enter at once answers No and deletes nothing.
    EXPECT_EQ(boxes.boxes()[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(Existing(dir, all),
              (std::vector<std::string>{"T_0003_R001.MXR", "T_0003_M001.CMT", "T_0002_M000.MXD",
                                        "T_0003_0003_M000.MXD", "T_B_0003_M000.MXD"}));
    // Three files are gone, but they were one record, so the count falls by one. The name is
    // cleared because its files no longer exist, while the trigger number stays: deleting does not
    // free the number for reuse here.
    EXPECT_EQ(dm.triggerCount, 2);
    EXPECT_EQ(dm.lastTriggerName, "");
    EXPECT_EQ(dm.triggerNumber, 4);
}

// Compared with deleting the last trigger, T_0002_M000.MXD goes as well and the count drops to 0
// instead of by one. The MXR and CMT files stay here too.
TEST_F(TriggerDeletion, DeleteAllTakesEveryDataFileOfTheCodeAndNoOther) {
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    EXPECT_EQ(dm.DeleteAllData(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "全データファイルを削除します。よろしいですか？");
    EXPECT_EQ(Existing(dir, all), (std::vector<std::string>{"T_0003_R001.MXR", "T_0003_M001.CMT",
                                                            "T_0003_0003_M000.MXD", "T_B_0003_M000.MXD"}));
    EXPECT_EQ(dm.triggerCount, 0);
    EXPECT_EQ(dm.lastTriggerName, "");
}

TEST_F(TriggerDeletion, NoAnswerNoRecordOrAStuckFileChangeNothing) {
    {
        plat::ScopedMessageBoxResponder boxes;
        // One answer for each of the two calls below; both ask before they touch a file.
        boxes.Push(IDNO);
        boxes.Push(IDNO);
        EXPECT_EQ(dm.DeleteTriggerData(), -1);
        EXPECT_EQ(dm.DeleteAllData(), -1);
        EXPECT_EQ(Existing(dir, all), all);
        EXPECT_EQ(dm.triggerCount, 3);
    }
    {
        // This probe has no last record, so both calls only show a notice with an OK button,
        // although the folder still holds matching files.
        Probe empty;
        empty.SetDataFolder(dir.path().c_str());
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_EQ(empty.DeleteTriggerData(), -1);
        EXPECT_EQ(empty.DeleteAllData(), -1);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[0].text, "該当するデータファイルはありません");
        EXPECT_EQ(boxes.boxes()[0].style, MB_OK);
        EXPECT_EQ(Existing(dir, all), all);
    }
    {
        // A folder in the way cannot be deleted: the files before it are gone, those after stay.
        ASSERT_TRUE(plat::CreateFolder(dir.File("T_0003_M0005.MXD")));
        // Answers Yes to every box, so the test does not depend on how many the failing deletion
        // shows.
        plat::ScopedMessageBoxResponder boxes(
            [](const plat::ScopedMessageBoxResponder::Box&) { return IDYES; });
        EXPECT_EQ(dm.DeleteTriggerData(), -1);
        // In name order the folder M0005 comes after M000 and before M001 and V001, so the first
        // file is already deleted when the deletion stops. The count and the last name stay, and
        // the record can still be named in another attempt.
        EXPECT_FALSE(plat::FileExists(dir.File("T_0003_M000.MXD")));
        EXPECT_TRUE(plat::FileExists(dir.File("T_0003_V001.MXD")));
        EXPECT_EQ(dm.triggerCount, 3);
        EXPECT_EQ(dm.lastTriggerName, "T_0003_M001.MXD");
    }
}

TEST(TrigDisp, WritesOneLineWithoutLineEndOrNothing) {
    // The file lies beside the program, where the recorder finds "dummy.csv".
    mvxtest::ProgramFolder program;
    FakeAppServices services;
    Probe dm;
    dm.SetAppServices(&services);
    dm.SetDataFolder("/data/run");
    const std::string file = program.dir.File("TrigDisp.txt");

    // The folder in the argument is dropped and the data folder put in its place. An empty name
    // gives an existing file of zero bytes, not a missing file and not the bare data folder.
    EXPECT_EQ(dm.WriteTrigDisp("elsewhere/T_0003_M000.MXD"), 0);
    EXPECT_EQ(mvxtest::ReadBytes(file), "/data/run/T_0003_M000.MXD");
    EXPECT_EQ(dm.WriteTrigDisp(""), 0);
    EXPECT_TRUE(plat::FileExists(file));
    EXPECT_EQ(mvxtest::ReadBytes(file), "");
    EXPECT_EQ(dm.DeleteTrigDisp(), 0);
    EXPECT_FALSE(plat::FileExists(file));
    // The file is already gone, so a second deletion reports failure.
    EXPECT_EQ(dm.DeleteTrigDisp(), -1);

    // Neither the program folder nor the user's configuration folder can take it.
    const std::string notAFolder = program.dir.File("config");
    // A plain file stands where the configuration folder should be, so nothing can be created
    // below it, whatever rights the user has.
    ASSERT_TRUE(mvxtest::WriteBytes(notAFolder, "x"));
    mvxtest::ScopedEnv config("XDG_CONFIG_HOME", notAFolder);
    plat::SetProgramPathForTesting(program.dir.File("missing/marovex"));
    EXPECT_EQ(dm.WriteTrigDisp("T_0003_M000.MXD"), -1);
}

TEST(ForgetTrigger, LowersTheNumberOnlyForTheLastRecord) {
    struct Case {
        const char* name;
        int count, number;
        int wantCount, wantNumber;
        const char* wantLast;
    };
    // Another record's name lowers only the count, 2 to 1. The last record's name also takes the
    // number from 5 to 4 and clears the name. Names are compared with case, so the lower-case
    // spelling counts as another record. With count and number at 0 neither goes negative, though
    // the name is still cleared.
    const Case cases[] = {
        {"T_0004_M000.MXD", 2, 5, 1, 5, "T_0005_M000.MXD"},
        {"T_0005_M000.MXD", 2, 5, 1, 4, ""},
        {"t_0005_m000.mxd", 2, 5, 1, 5, "T_0005_M000.MXD"},
        {"T_0005_M000.MXD", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Probe dm;
        dm.lastTriggerName = "T_0005_M000.MXD";
        dm.triggerCount = c.count;
        dm.triggerNumber = c.number;
        // Any value but -1 would do; the reset has to happen for each name, whether it is the last
        // record or not.
        dm.shownTriggerNumber = 3;
        dm.ForgetTrigger(c.name);
        EXPECT_EQ(dm.triggerCount, c.wantCount) << c.name;
        EXPECT_EQ(dm.triggerNumber, c.wantNumber) << c.name;
        EXPECT_EQ(dm.lastTriggerName, c.wantLast) << c.name;
        EXPECT_EQ(dm.shownTriggerNumber, -1);
    }
}

TEST(CommentFile, WrittenOnceAfterTheFirstCompleteRecord) {
    mvxtest::TempDir dir;
    FakeAppServices services;
    services.commentText = "試験 1\n2 行目";
    Probe dm;
    dm.SetAppServices(&services);
    dm.SetDataFolder(dir.File("missing").c_str());
    dm.lastTriggerName = "T_0000_M000.MXD";

    // The folder is missing: nothing is written and the next record tries again.
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_EQ(services.GetCommentWritten(), 0);

    dm.SetDataFolder(dir.path().c_str());
    dm.lastTriggerName = "T_0001_M000.MXD";
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_EQ(services.GetCommentWritten(), 1);
    // The comment file takes the record's name with the ending CMT, and the single line feed of
    // the text becomes CR LF.
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("T_0001_M000.CMT")), "試験 1\r\n2 行目");

    dm.lastTriggerName = "T_0002_M000.MXD";
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("T_0002_M000.CMT")));

    // An empty comment counts as written without a file.
    services.commentText.clear();
    // The flag has to be cleared by hand, since the write above set it and the call would
    // otherwise have nothing to do.
    services.SetCommentWritten(0);
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_EQ(services.GetCommentWritten(), 1);
    EXPECT_FALSE(plat::FileExists(dir.File("T_0002_M000.CMT")));
}

TEST(CommentFile, NotWrittenOverOneAnotherProgramPutThereDuringTheRecord) {
    mvxtest::TempDir dir;
    FakeAppServices services;
    services.commentText = "ours";
    Probe dm;
    dm.SetAppServices(&services);
    dm.SetDataFolder(dir.path().c_str());
    dm.lastTriggerName = "T_0003_M000.MXD";
    // No comment file when the record's files were opened; another copy wrote one since.
    dm.commentStamp_ = FileStamp::OfFile(dir.File("T_0003_M000.CMT"));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("T_0003_M000.CMT"), "theirs"));
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("T_0003_M000.CMT")), "theirs");
    EXPECT_EQ(services.GetCommentWritten(), 0);  // the next record takes the comment

    // A file that was there already when the record began is this record's to replace.
    dm.commentStamp_ = FileStamp::OfFile(dir.File("T_0003_M000.CMT"));
    EXPECT_EQ(dm.UpdateCommentFile(), 0);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("T_0003_M000.CMT")), "ours");
    EXPECT_EQ(services.GetCommentWritten(), 1);
}

}  // namespace

namespace {

struct WaveProbe : CLxDataManager {
    using CDataFileManager::triggerNumber;
    using CDataFileManager::waveCaptureOff;
    // The local record is only what is handed to AddChanData, so the manager's own entry is looked
    // up again and returned. keepWaves is the number of stored waveforms the channel may hold; 0
    // stores none.
    ChanData& Add(int id, int keep) {
        ChanData data;
        data.chanIndex = id;
        data.keepWaves = keep;
        AddChanData(data);
        return *GetChanData(FindChanData(id));
    }
    // One record: the wave restarts, gathers `value` in its first point, and is stored.
    void Record(int number, float value) {
        ClearTriggerWaves();
        for (int i = 0; i < GetChanDataCount(); ++i) {
            // The point is written without a check, so the wave must already have its points. This
            // happens even with capture off, which lets a test see that nothing was cleared.
            GetChanData(i)->wave.points[0] = value;
            GetChanData(i)->wave.count = 1;
        }
        // The number has to be set before the store, because the stored wave takes its number from
        // it.
        triggerNumber = number;
        StoreTriggerWaves();
    }
};

// Three records carry the values 1, 2 and 3. The first channel keeps two waves, so storing the
// third drops the first and leaves 2 and 3 with the oldest in front. The second channel keeps 0
// and stays empty.
TEST(TriggerWaves, EachChannelKeepsItsNewestWaveforms) {
    WaveProbe dm;
    dm.waveCaptureOff = 0;
    dm.Add(0x00000, 2);
    dm.Add(0x00001, 0);
    dm.Record(0, 1.0f);
    dm.Record(1, 2.0f);
    dm.Record(2, 3.0f);

    const ChanData& kept = *dm.GetChanData(0);
    ASSERT_EQ(kept.storedWaves.size(), 2u);
    EXPECT_EQ(kept.storedWaves[0].number, 2);  // numbered one above the closed record's number
    EXPECT_EQ(kept.storedWaves[0].points[0], 2.0f);
    EXPECT_EQ(kept.storedWaves[1].number, 3);
    EXPECT_EQ(kept.storedWaves[1].points[0], 3.0f);
    EXPECT_TRUE(dm.GetChanData(1)->storedWaves.empty());

    std::vector<TriggerWave> copy;
    EXPECT_EQ(dm.CopyStoredTriggerWaves(0x00000, copy), 0);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].number, 3);
    // An id without channel data is reported as -1.
    EXPECT_EQ(dm.CopyStoredTriggerWaves(0x00005, copy), -1);

    // With capture off nothing is restarted or stored.
    dm.waveCaptureOff = 1;
    dm.Record(3, 4.0f);
    EXPECT_EQ(kept.storedWaves.size(), 2u);
    EXPECT_EQ(kept.storedWaves[1].number, 3);
    EXPECT_EQ(kept.wave.points[0], 4.0f);

    dm.waveCaptureOff = 0;
    dm.ClearTriggerWaves();
    // Clearing affects the wave being gathered: number -1, count 0, and the full length of points
    // set to zero, so the 4 written before is gone.
    EXPECT_EQ(kept.wave.number, -1);
    EXPECT_EQ(kept.wave.count, 0);
    EXPECT_EQ(kept.wave.points.size(), static_cast<std::size_t>(kTriggerWavePoints));
    EXPECT_EQ(kept.wave.points[0], 0.0f);
}

TEST(TriggerWaves, ReadersTakeAndReleaseTheDataMutex) {
    WaveProbe dm;
    dm.Add(0x00000, 1);
    // A named mutex is shared by its name, so this has to match the manager's exactly; otherwise
    // the lock below would test an unrelated mutex.
    plat::MutexHandle mutex = plat::CreateNamedMutex("dtAccessMutext");
    ASSERT_NE(mutex, nullptr);
    std::vector<TriggerWave> copy;
    EXPECT_EQ(dm.CopyStoredTriggerWaves(0x00000, copy), 0);
    // Released again: another thread gets it at once.
    plat::WaitResult other = plat::WaitResult::kFailed;
    // The attempt runs on another thread because an owning thread may be let in again, which would
    // prove nothing. The timeout of 0 does not wait, so a mutex still held shows up at once, and
    // join makes the result ready before it is read.
    std::thread([&] { other = plat::MutexLock(mutex, 0).Result(); }).join();
    EXPECT_EQ(other, plat::WaitResult::kObtained);
    plat::CloseMutex(mutex);
}

}  // namespace

namespace {

struct HookProbe : CLxDataManager {
    // A measured channel with its own header entry, channel record and channel data.
    void AddChannel(std::int32_t id, const DataChannel& channel, const ChanInfo& info, int subType,
                    int keep) {
        // The id is written into the header entry, the channel record and the channel data alike,
        // so callers can pass the same channel and info for several ids. RelinkChannels comes
        // last, when all three are in place.
        DataFileHeader header;
        header.numOfChannel = 1;
        header.pDataChannel.reset(new DataChannel[1]);
        header.pDataChannel[0] = channel;
        header.pDataChannel[0].chanIndex = id;
        AddDataFileHeader(header);
        ChanInfo copy = info;
        copy.chanIndex = id;
        AddChanInfo(copy);
        ChanData data;
        data.chanIndex = id;
        data.subType = subType;
        data.keepWaves = keep;
        AddChanData(data);
        RelinkChannels();
    }
    // The id must have been added before; the pointer is used without a null check.
    ChanData& Data(std::int32_t id) { return *GetChanData(FindChanData(id)); }
};

TEST(TriggerWaveAppend, ConvertsThePartOfTheBlockThatWasWritten) {
    HookProbe dm;
    DataChannel channel;
    channel.inputConvA = 0.5;
    channel.inputConvB = 1.0;
    channel.ZeroPointValue = 0.25;
    ChanInfo info;
    InitChanInfo(info);
    info.extCoef = 3.0;
    info.euConvFlag = 0;
    info.euConvA = 2.0;
    info.euConvB = -1.0;
    info.zeroPointFlag = 0;
    dm.AddChannel(0x00000, channel, info, 1, 1);
    dm.AddChannel(0x00001, channel, info, 0, 0);
    DataChannel digital;
    digital.signal = 1;
    dm.AddChannel(0x00002, digital, info, 0, 1);
    const ChanData& marked = dm.Data(0x00000);

    std::uint16_t words[4] = {0x0003, 0xFFFF, 0x0002, 0x0010};  // 3 carries a marker bit: counts 2, -2
    SampleBlock block{words, 4};
    // The last two arguments are the first sample and the one past the end. 0 to 2 adds two
    // points; -5 starts at 0 and an end of -1 means the whole block, so four; 3 to 99 stops at the
    // block's end and adds one. Together that makes 7.
    dm.AppendTriggerWave(&block, 0x00000, 0, 2);
    dm.AppendTriggerWave(&block, 0x00000, -5, -1);
    dm.AppendTriggerWave(&block, 0x00000, 3, 99);
    // These add nothing: the first channel keeps no waves, the second is digital and the third
    // does not exist. The empty block after them adds nothing either.
    for (std::int32_t id : {0x00001, 0x00002, 0x00007}) dm.AppendTriggerWave(&block, id, 0, -1);
    SampleBlock empty{words, 0};
    dm.AppendTriggerWave(&empty, 0x00000, 0, -1);

    // ((count x 0.5 + 1) x 3 + 0.25) x 2 - 1
    const std::vector<float> want = {11.5f, -0.5f, 11.5f, -0.5f, 11.5f, 53.5f, 53.5f};
    ASSERT_EQ(marked.wave.count, 7);
    EXPECT_EQ(std::vector<float>(marked.wave.points.begin(), marked.wave.points.begin() + 7), want);
    EXPECT_EQ(dm.Data(0x00001).wave.count, 0);
    EXPECT_EQ(dm.Data(0x00002).wave.count, 0);
}

// Three blocks offer 60000 samples, but the count stops at kTriggerWavePoints and the points do
// not grow. The last point is 7, so the wave is filled to its end. The default channel values
// leave a count unchanged, so 7 stays 7.0.
TEST(TriggerWaveAppend, StopsAtTheLengthOfAWave) {
    HookProbe dm;
    ChanInfo info;
    InitChanInfo(info);
    dm.AddChannel(0x00000, DataChannel(), info, 0, 1);
    const ChanData& data = dm.Data(0x00000);
    std::vector<std::uint16_t> words(20000, 7);
    SampleBlock block{words.data(), 20000};
    dm.AppendTriggerWave(&block, 0x00000, 0, -1);
    dm.AppendTriggerWave(&block, 0x00000, 0, -1);
    dm.AppendTriggerWave(&block, 0x00000, 0, -1);
    EXPECT_EQ(data.wave.count, kTriggerWavePoints);
    EXPECT_EQ(data.wave.points.size(), static_cast<std::size_t>(kTriggerWavePoints));
    EXPECT_EQ(data.wave.points.back(), 7.0f);
}

TEST(TriggerHooks, PeakHoldResetAndTheRecordStartMessage) {
    FakeAppServices services;
    HookProbe dm;
    dm.SetAppServices(&services);
    ChanInfo info;
    InitChanInfo(info);
    dm.AddChannel(0x00000, DataChannel(), info, 0, 0);
    ChanData& data = dm.Data(0x00000);

    // The peak is set by hand and must survive the first call, since the reset depends on
    // channelPHflag. Once the flag is 1, the same call clears both the valid mark and the value.
    data.peakValid = 1;
    data.peakMaxValue = 5.0f;
    EXPECT_EQ(dm.OnTriggerDetected(), 0);
    EXPECT_EQ(data.peakValid, 1);
    services.channelPHflag = 1;
    EXPECT_EQ(dm.OnTriggerDetected(), 0);
    EXPECT_EQ(data.peakValid, 0);
    EXPECT_EQ(data.peakMaxValue, 0.0f);

    // With rtXYnotTrigClear set, the start of a record posts nothing. Clearing it and setting
    // rtXYbufFlag brings exactly one message with both parameters zero. The return value is 0
    // either way, so the posted list is what tells the two apart.
    services.rtXYnotTrigClear = 1;
    EXPECT_EQ(dm.OnTriggerRecordStarted(), 0);
    EXPECT_TRUE(services.PostedMessages().empty());
    services.rtXYnotTrigClear = 0;
    services.rtXYbufFlag = 1;
    EXPECT_EQ(dm.OnTriggerRecordStarted(), 0);
    const auto posted = services.PostedMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, 0x41Eu);
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, 0);
}

}  // namespace
