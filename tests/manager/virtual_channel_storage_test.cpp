/*
 * Checks how a data manager keeps computed channels in memory and writes them to disk next to
 * measured ones. A channel is spread over three lists, its file header with the channel record,
 * its channel info and its samples, and the samples record holds the indexes that join them. Most
 * tests store through the Store helper, then read the lists back or save the channel and reopen
 * the file it produced. File names are built from the test code, a trigger number and the
 * channel's kind and number, so the tests set the folder and the current data file name before
 * they save. Deleting, withdrawing, resampled records and imports are checked on the same
 * managers, along with what must stay untouched when a call fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/record_file.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// An id combines a kind with a number within that kind. The lists are expected in id order, with
// measured channels ahead of virtual ones, and several tests index into them on that basis.
const std::int32_t kCh1 = MakeChannelId(kChanKindMeasured, 1);
const std::int32_t kCh2 = MakeChannelId(kChanKindMeasured, 2);
const std::int32_t kVc1 = MakeChannelId(kChanKindVirtual, 1);
const std::int32_t kVc2 = MakeChannelId(kChanKindVirtual, 2);
const std::int32_t kVc3 = MakeChannelId(kChanKindVirtual, 3);

// Deriving gives the tests access to dataFileName_, so a current trigger can be set without any
// recording. Trigger 12 in the expectations below comes from a name set this way.
struct Probe : CLxDataManager {
    void SetDataFileName(const char* name) { dataFileName_ = name; }
};

// Takes the type from the id so that the two cannot disagree. The default rate of 500 is also the
// value RefusedCopyChangesNothing expects to find unchanged.
ChanInfo Chan(std::int32_t id, double rate = 500.0) {
    ChanInfo chan;
    InitChanInfo(chan);
    chan.chanIndex = id;
    chan.type = GetChannelKind(id);
    chan.samplingRate = rate;
    return chan;
}

// A measured channel of its own data file, with trigger positions to lend.
void AddMeasured(CDataManager& dm, std::int32_t id, int triggerPosition, int postFrames) {
    DataFileHeader header;
    header.kind = 0;
    header.triggerPosition = triggerPosition;
    header.postTriggerFrames = postFrames;
    // Must match the length of the array allocated on the next line, which the header then owns.
    header.numOfChannel = 1;
    header.pDataChannel.reset(new DataChannel[1]);
    header.pDataChannel[0].chanIndex = id;
    dm.AddDataFileHeader(header);
    dm.AddChanInfo(Chan(id));
    ChanData data;
    data.chanIndex = id;
    data.AllocateSamples(4, 4);
    dm.AddChanData(data);
    // Comes last because the header, the info and the samples are added by separate calls, and the
    // indexes between them can only be set once all three are in.
    dm.RelinkChannels();
}

// The 4 is the size of one sample in bytes, matching float, and the 1 is the slot size. A ref of
// -1 means no channel lends its trigger positions, and a null arith leaves the formula empty.
int Store(CDataManager& dm, const ChanInfo& chan, const std::vector<float>& values, int ref = -1,
          const ArithmeticInfo* arith = nullptr) {
    return dm.StoreVirtualChannelData(&chan, values.data(), static_cast<int>(values.size()), 4, 1, ref, 0,
                                      arith, "2026/12/15", "08:30:00");
}

// Returns the ids in list order, so comparing the result with a vector checks order, duplicates
// and leftovers at once.
std::vector<std::int32_t> ChanDataIds(CDataManager& dm) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < dm.GetChanDataCount(); ++i) ids.push_back(dm.GetChanData(i)->chanIndex);
    return ids;
}

std::vector<std::int32_t> ChanInfoIds(CDataManager& dm) {
    std::vector<std::int32_t> ids;
    // The unary plus yields a plain value instead of a reference to the member. push_back and the
    // gtest macros take their arguments by reference, which a field of a packed struct cannot be
    // bound to.
    for (int i = 0; i < dm.GetChanInfoCount(); ++i) ids.push_back(+dm.GetChanInfo(i)->chanIndex);
    return ids;
}

TEST(VirtualChannelStore, BuildsHeaderChannelAndCopyOfTheValues) {
    Probe dm;
    dm.SetHardware(4);
    // The stored header takes its trigger number 12 from this name, but its sequence number from
    // the channel: kVc3 gives 3, not the 000 after the M.
    dm.SetDataFileName("TEST_0012_M000.MXD");
    AddMeasured(dm, kCh1, 300, 700);
    ChanInfo chan = Chan(kVc3, 250.0);
    // A flag of 0 means the conversion is on: with it, 2.5, -1.0 and the zero point 0.125 are
    // expected in the channel record unchanged.
    chan.euConvFlag = 0;
    chan.euConvA = 2.5;
    chan.euConvB = -1.0;
    // An adjustment of 0 is expected to be stored as 1.
    chan.dBadjust = 0.0;
    chan.zeroPointFlag = 0;
    chan.zeroPoint = 0.125;
    chan.inputConvA = 3.0;
    ArithmeticInfo arith;
    std::strcpy(arith.formula, "ch1*2");
    std::vector<float> values = {1.5f, -2.0f, 3.25f};
    // kCh1 is the reference, so its positions 300 and 700 have to turn up in the new header.
    ASSERT_EQ(Store(dm, chan, values, kCh1, &arith), 0);
    values[0] = 99.0f;  // the caller's buffer stays the caller's

    const ChanData& data = *dm.GetChanData(dm.FindChanData(kVc3));
    ASSERT_EQ(data.dtCount, 3);
    EXPECT_EQ(data.Values()[0], 1.5f);
    EXPECT_EQ(data.Values()[2], 3.25f);
    // The step is in milliseconds: 1000 / 250 = 4.
    EXPECT_DOUBLE_EQ(data.deltaTime, 4.0);
    EXPECT_EQ(data.slotSize, 1);
    EXPECT_EQ(data.type, kChanKindVirtual);

    const DataFileHeader& header = *dm.GetDataFileHeader(data.fileIndex);
    EXPECT_STREQ(header.id, "MXD");
    EXPECT_STREQ(header.version, "2.00a");
    EXPECT_EQ(header.hardware, 4);
    EXPECT_STREQ(header.date, "2026/12/15");
    EXPECT_STREQ(header.time, "08:30:00");
    EXPECT_EQ(header.triggerNumber, 12);
    EXPECT_EQ(header.sequenceNumber, 3);
    EXPECT_EQ(header.kind, kChanKindVirtual);
    EXPECT_EQ(header.triggerPosition, 300);
    EXPECT_EQ(header.postTriggerFrames, 700);
    EXPECT_EQ(header.dataCount, 3);
    // The samples belong to the ChanData record; the header in the list holds no pointer to them.
    EXPECT_EQ(header.pData, nullptr);
    ASSERT_EQ(header.numOfChannel, 1);
    const DataChannel& channel = header.pDataChannel[0];
    EXPECT_EQ(+channel.chanIndex, kVc3);
    EXPECT_EQ(+channel.size, 4);
    EXPECT_DOUBLE_EQ(+channel.inputConvA, 3.0);
    EXPECT_DOUBLE_EQ(+channel.euConvA, 2.5);
    EXPECT_DOUBLE_EQ(+channel.euConvB, -1.0);
    EXPECT_DOUBLE_EQ(+channel.dBadjust, 1.0);
    EXPECT_DOUBLE_EQ(+channel.ZeroPointValue, 0.125);
    EXPECT_STREQ(channel.arithmeticInfo.formula, "ch1*2");

    // Without a reference channel the trigger positions are 0; conversions off give 1 and 0.
    ChanInfo plain = Chan(kVc1);
    // These values have to be ignored, because Chan leaves both flags as InitChanInfo sets them,
    // which counts as conversion off.
    plain.euConvA = 7.0;
    plain.zeroPoint = 5.0;
    ASSERT_EQ(Store(dm, plain, {1.0f}), 0);
    // Looked up by id again, since kVc1 sorts ahead of kVc3 and the earlier record changes its
    // position.
    const ChanData& second = *dm.GetChanData(dm.FindChanData(kVc1));
    const DataFileHeader& plainHeader = *dm.GetDataFileHeader(second.fileIndex);
    EXPECT_EQ(plainHeader.triggerPosition, 0);
    EXPECT_EQ(plainHeader.postTriggerFrames, 0);
    EXPECT_DOUBLE_EQ(+plainHeader.pDataChannel[0].euConvA, 1.0);
    EXPECT_DOUBLE_EQ(+plainHeader.pDataChannel[0].ZeroPointValue, 0.0);
    EXPECT_STREQ(plainHeader.pDataChannel[0].arithmeticInfo.formula, "");
}

// Stores vc2 before vc1 to show that position follows the id and not the time of the call, then
// stores vc1 twice to show that the second store replaces the first.
TEST(VirtualChannelStore, ReplacesAnEarlierStoreAndKeepsIdOrder) {
    CLxDataManager dm;
    AddMeasured(dm, kCh1, 0, 0);
    ASSERT_EQ(Store(dm, Chan(kVc2), {2.0f}), 0);
    ASSERT_EQ(Store(dm, Chan(kVc1), {1.0f, 1.0f}), 0);
    ASSERT_EQ(Store(dm, Chan(kVc1), {5.0f, 6.0f, 7.0f}), 0);

    EXPECT_EQ(ChanDataIds(dm), (std::vector<std::int32_t>{kCh1, kVc1, kVc2}));
    EXPECT_EQ(ChanInfoIds(dm), (std::vector<std::int32_t>{kCh1, kVc1, kVc2}));
    // One header each for ch1, vc1 and vc2. A fourth would mean that the replaced vc1 had left its
    // header behind.
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 3);
    // The links follow the records after the lists were rebuilt.
    for (int i = 0; i < dm.GetChanDataCount(); ++i) {
        const ChanData& data = *dm.GetChanData(i);
        EXPECT_EQ(+dm.GetChanInfo(data.chanInfoIndex)->chanIndex, data.chanIndex);
        EXPECT_EQ(+dm.GetDataChannel(data.fileIndex, data.dChanIndex)->chanIndex, data.chanIndex);
    }
    // Index 1 is vc1, by the order checked above. Three samples instead of two show that the later
    // store won.
    const ChanData& vc1 = *dm.GetChanData(1);
    EXPECT_EQ(vc1.dtCount, 3);
    EXPECT_EQ(vc1.Values()[2], 7.0f);
}

TEST(VirtualChannelStore, RefusedCopyChangesNothing) {
    CLxDataManager dm;
    ASSERT_EQ(Store(dm, Chan(kVc1), {1.0f, 2.0f}), 0);
    // The rate differs from the stored 500, so a store that updated the channel info before
    // checking its arguments would show up at the end of the test.
    const ChanInfo chan = Chan(kVc1, 1000.0);
    const float value = 3.0f;
    // A negative count and a null pointer with a positive count are both refused with -1. Neither
    // sets an error code, so the caller has to look at the return value.
    EXPECT_EQ(dm.StoreVirtualChannelData(&chan, &value, -1, 4, 1, -1, 0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(dm.StoreVirtualChannelData(&chan, nullptr, 5, 4, 1, -1, 0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(dm.GetErrorCode(), 0);
    // The earlier store stands whole: its values, its header entry and its channel record.
    ASSERT_EQ(dm.GetChanDataCount(), 1);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, 2);
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
    EXPECT_EQ(dm.GetDataFileHeader(0)->dataCount, 2);
    ASSERT_EQ(dm.GetChanInfoCount(), 1);
    EXPECT_DOUBLE_EQ(+dm.GetChanInfo(0)->samplingRate, 500.0);
}

// Three samples of 8 bytes need 24 bytes. A buffer sized for floats would hold only 12, and the
// copy would run past its end.
TEST(VirtualChannelStore, WideSamplesGetRoomForEveryByteCopied) {
    CLxDataManager dm;
    const ChanInfo chan = Chan(kVc1);
    const double values[3] = {1.0, 2.0, 3.0};
    ASSERT_EQ(dm.StoreVirtualChannelData(&chan, values, 3, 8, 1, -1, 0, nullptr, nullptr, nullptr), 0);
    double back[3];
    // Copied out as raw bytes because Values() reads the buffer as floats. The last double lies in
    // bytes 16 to 23, the part a short buffer would lose.
    std::memcpy(back, dm.GetChanData(0)->dt.get(), sizeof back);
    EXPECT_EQ(back[2], 3.0);
}

// Sets up one TY group that holds vc1 twice and one XY group in which vc1 appears once as Y and
// once as X. Removal therefore has to cope with repeats and with either side of a pair.
class VirtualChannelGroups : public ::testing::Test {
protected:
    void SetUp() override {
        dm.SetStateFlags(kStateConditionOpen);
        TYGroup ty;
        InitTYGroup(ty);
        const std::int32_t entries[] = {kCh1, kVc1, kCh2, kVc1};
        for (int i = 0; i < 4; ++i) {
            ty.yChan[i].channel = entries[i];
            // Gives the entries 10, 11, 12 and 13, so a moved entry can be recognised by its
            // range.
            ty.yChan[i].dispRangeMax = 10.0 + i;
        }
        ty.numOfYChan = 4;
        dm.AddTYGroup(ty);
        XYGroup xy;
        xy.xChan[0].xCchannel = kCh1;
        xy.xChan[0].yCchannel = kVc1;
        xy.xChan[1].xCchannel = kCh1;
        xy.xChan[1].yCchannel = kCh2;
        xy.xChan[2].xCchannel = kVc1;
        xy.xChan[2].yCchannel = kCh2;
        xy.numOfXYChan = 3;
        dm.AddXYGroup(xy);
    }
    CLxDataManager dm;
};

// Entries 1 and 3 of the TY group drop out and ch2 moves from slot 2 to slot 1. In the XY group a
// pair goes as soon as either side is the removed channel, which leaves only ch1 against ch2.
TEST_F(VirtualChannelGroups, RemovingAChannelClosesTheGaps) {
    dm.RemoveChannelFromGroups(kVc1);
    const TYGroup& ty = *dm.GetTYGroup(0);
    EXPECT_EQ(+ty.numOfYChan, 2);
    EXPECT_EQ(+ty.yChan[0].channel, kCh1);
    EXPECT_EQ(+ty.yChan[1].channel, kCh2);
    EXPECT_DOUBLE_EQ(+ty.yChan[1].dispRangeMax, 12.0);  // the entry moved whole
    // Vacated slots must read -1 again up to the full capacity, not just up to the old count.
    for (int i = 2; i < TYGroup::kMaxChannels; ++i) EXPECT_EQ(+ty.yChan[i].channel, -1) << i;
    const XYGroup& xy = *dm.GetXYGroup(0);
    EXPECT_EQ(+xy.numOfXYChan, 1);
    EXPECT_EQ(+xy.xChan[0].xCchannel, kCh1);
    EXPECT_EQ(+xy.xChan[0].yCchannel, kCh2);
    EXPECT_EQ(+xy.xChan[1].xCchannel, -1);
    EXPECT_EQ(+xy.xChan[1].yCchannel, -1);
}

TEST_F(VirtualChannelGroups, DeletingAVirtualChannelTakesItOutOfListsGroupsAndCondition) {
    AddMeasured(dm, kCh1, 0, 0);
    ASSERT_EQ(Store(dm, Chan(kVc1), {1.0f}), 0);
    ASSERT_EQ(Store(dm, Chan(kVc2), {2.0f}), 0);
    // Brings the count of virtual channels in the after info up to date with the two stores. The
    // delete below has to lower that count without another call.
    dm.UpdateVirtualChannels();
    ASSERT_EQ(+dm.GetAfterInfo()->numOfVchannel, 2);

    EXPECT_EQ(dm.DeleteVirtualChannel(kVc1), 0);
    EXPECT_EQ(ChanDataIds(dm), (std::vector<std::int32_t>{kCh1, kVc2}));
    EXPECT_EQ(ChanInfoIds(dm), (std::vector<std::int32_t>{kCh1, kVc2}));
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 2);
    EXPECT_EQ(dm.FindDataFileHeaderOfChannel(kVc1), -1);
    EXPECT_EQ(+dm.GetAfterInfo()->numOfVchannel, 1);
    EXPECT_EQ(+dm.GetTYGroup(0)->numOfYChan, 2);
    // vc2 moved from index 2 to 1 and its header moved too, so its indexes must have been renewed
    // for this lookup to find it.
    const ChanData& vc2 = *dm.GetChanData(1);
    EXPECT_EQ(+dm.GetDataChannel(vc2.fileIndex, vc2.dChanIndex)->chanIndex, kVc2);

    // A virtual channel of the condition alone (no data) goes from the channel list.
    dm.AddChanInfo(Chan(kVc3));
    EXPECT_EQ(dm.DeleteVirtualChannel(kVc3), 0);
    EXPECT_EQ(dm.FindChanInfo(kVc3), -1);
}

// Covers three refusals: a measured channel with data, a measured one known only by its info, and
// a virtual one that was never added. Even the entries of the groups must stay as they were.
TEST_F(VirtualChannelGroups, MeasuredOrUnknownChannelsAreNotDeleted) {
    AddMeasured(dm, kCh1, 0, 0);
    dm.AddChanInfo(Chan(kCh2));
    for (std::int32_t id : {kCh1, kCh2, kVc3}) {
        // Without this, the error of one pass would satisfy the check in the next.
        dm.ClearError();
        EXPECT_EQ(dm.DeleteVirtualChannel(id), -1);
        char name[16];
        EXPECT_EQ(dm.GetErrorCode(), kErrorVirtualChannelDelete);
        EXPECT_EQ(dm.GetErrorInfo()->detail, FormatChannelName(name, id));
    }
    EXPECT_EQ(ChanDataIds(dm), (std::vector<std::int32_t>{kCh1}));
    EXPECT_EQ(dm.GetChanInfoCount(), 2);
    EXPECT_EQ(+dm.GetTYGroup(0)->numOfYChan, 4);
}

// Each test gets a fresh folder and trigger 12 as the current one. The manager is declared after
// the folder and so is destroyed before it.
class VirtualChannelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dm.SetDataFolder(dir.path().c_str());
        dm.SetTestCode("TEST");
        dm.SetDataFileName("TEST_0012_M000.MXD");
    }
    mvxtest::TempDir dir;
    Probe dm;
};

TEST_F(VirtualChannelFiles, SavedAsTheVFileOfTheTrigger) {
    const std::vector<float> values = {0.5f, -1.25f, 8.0f, 1e6f};
    ASSERT_EQ(Store(dm, Chan(kVc3), values), 0);
    ASSERT_EQ(dm.SaveVirtualChannelData(kVc3), 0);
    // Saving must leave the header in the list as it was, without a pointer to the samples.
    EXPECT_EQ(dm.GetDataFileHeader(0)->pData, nullptr);

    CDataFile file;
    ASSERT_NE(file.Open(dir.File("TEST_0012_V003.MXD").c_str(), "rb"), nullptr);
    DataFileHeader header;
    // The header is read first, which leaves the file positioned at the samples.
    ASSERT_EQ(file.ReadHeader(header), 0);
    EXPECT_EQ(header.dataCount, 4);
    EXPECT_EQ(header.kind, kChanKindVirtual);
    EXPECT_EQ(+header.pDataChannel[0].chanIndex, kVc3);
    std::vector<float> back(4);
    // ReadData counts bytes: 4 floats make 16.
    EXPECT_EQ(file.ReadData(back.data(), 16), 16);
    EXPECT_EQ(back, values);
    file.Close();

    // A measured channel or one without data is not saved, and no error is set.
    AddMeasured(dm, kCh1, 0, 0);
    EXPECT_EQ(dm.SaveVirtualChannelData(kCh1), -1);
    EXPECT_EQ(dm.SaveVirtualChannelData(kVc1), -1);
    EXPECT_EQ(dm.GetErrorCode(), 0);
}

TEST_F(VirtualChannelFiles, FailedWriteKeepsTheEarlierFile) {
    ASSERT_EQ(Store(dm, Chan(kVc1), {1.0f, 2.0f}), 0);
    ASSERT_EQ(dm.SaveVirtualChannelData(kVc1), 0);
    const std::string path = dir.File("TEST_0012_V001.MXD");
    const std::string before = mvxtest::ReadBytes(path);
    ASSERT_FALSE(before.empty());

    // Replaces the samples in memory only; the file still holds the first two values. The new
    // length differs, so any part of it reaching the file would show.
    ASSERT_EQ(Store(dm, Chan(kVc1), {3.0f, 4.0f, 5.0f}), 0);
    {
        // The block ends the simulated full disk before the file is read back.
        mvxtest::FullDisk full;
        EXPECT_EQ(dm.SaveVirtualChannelData(kVc1), -1);
    }
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_EQ(mvxtest::ReadBytes(path), before);
    EXPECT_EQ(dm.GetDataFileHeader(0)->pData, nullptr);
}

// Withdrawing goes further than deleting: it also removes the file saved for the channel. The
// second half shows that a measured channel is refused before its file is touched.
TEST_F(VirtualChannelFiles, AWithdrawnChannelTakesItsFileAlongButNeverARecordedOne) {
    ASSERT_EQ(Store(dm, Chan(kVc1), {1.0f, 2.0f}), 0);
    ASSERT_EQ(dm.SaveVirtualChannelData(kVc1), 0);
    AddMeasured(dm, kCh1, 0, 0);
    // The file the recorded channel's entry names (trigger 0, sequence 0).
    const std::string recorded = dir.File("TEST_0000_M000.MXD");
    ASSERT_TRUE(mvxtest::WriteBytes(recorded, "recorded"));

    EXPECT_EQ(dm.WithdrawVirtualChannel(kVc1), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("TEST_0012_V001.MXD")));
    EXPECT_EQ(dm.FindChanData(kVc1), -1);
    EXPECT_EQ(dm.FindChanInfo(kVc1), -1);

    EXPECT_EQ(dm.WithdrawVirtualChannel(kCh1), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorVirtualChannelDelete);
    EXPECT_EQ(mvxtest::ReadBytes(recorded), "recorded");
    EXPECT_GE(dm.FindChanData(kCh1), 0);
}

ResampledChanInfo ResampledChan(std::int32_t id) {
    ResampledChanInfo chan;
    chan.resampChannel = id;
    return chan;
}

// Kind 2 gives an R file and kind 3 an S file, so the three records map to R003, S001 and R004.
// The second one fails, which must leave the first file complete and the third unwritten.
TEST_F(VirtualChannelFiles, ResampledRecordsAreWrittenInOrderUntilOneFails) {
    EXPECT_EQ(dm.SaveResampledDataFiles(), 0);
    EXPECT_EQ(dm.GetResampledDataCount(), 0);

    const double x[3] = {0.0, 0.5, 1.0};
    const float y[3] = {10.0f, 20.0f, 30.0f};
    const std::int32_t first = MakeChannelId(2, 3);
    const std::int32_t second = MakeChannelId(3, 1);
    const std::int32_t third = MakeChannelId(2, 4);
    for (std::int32_t id : {first, second, third}) {
        ASSERT_EQ(
            dm.AddResampledPoints(x, y, 3, id, RotationPulseInfo(), ResampledChan(id), ResampledChanDesc()),
            0);
    }
    // A folder holds the second record's name: its file cannot be put in place.
    ASSERT_TRUE(plat::CreateFolder(dir.File("TEST_0012_S001.MXR")));
    EXPECT_EQ(dm.SaveResampledDataFiles(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorResampledFileWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("TEST_0012_S001.MXR"));
    // The folder in the way must survive the failed attempt.
    EXPECT_TRUE(plat::FolderExists(dir.File("TEST_0012_S001.MXR")));
    EXPECT_FALSE(plat::FileExists(dir.File("TEST_0012_R004.MXR")));

    CResampledDataFile file;
    ASSERT_NE(file.Open(dir.File("TEST_0012_R003.MXR").c_str(), "rb"), nullptr);
    ResampledFileHeader header;
    ASSERT_EQ(file.ReadHeader(header), 0);
    EXPECT_EQ(+header.storedCount, 3);
    EXPECT_STREQ(header.version, "2.00a");
    double bx[3];
    float by[3];
    ASSERT_EQ(file.ReadPoints(bx, by, 3), 3);
    EXPECT_EQ(bx[1], 0.5);
    EXPECT_EQ(by[2], 30.0f);
    file.Close();

    // Index 3 is one past the three records. The call fails with -1, and the code from the failed
    // save above must no longer stand.
    EXPECT_EQ(dm.SaveResampledDataFile(3), -1);
    EXPECT_EQ(dm.GetErrorCode(), 0);
}

}  // namespace

namespace {

TEST(ImportedChannels, StoredAsTheVirtualFilesOfOneTrigger) {
    mvxtest::TempDir dir;
    CLxDataManager dm;
    dm.SetDataFolder(dir.path().c_str());
    dm.SetTestCode("IMP");
    // An empty list is a success with nothing to do.
    EXPECT_EQ(dm.SaveImportedChannels({}, 7), 0);

    const std::vector<float> a = {1.0f, 2.0f}, b = {3.0f};
    std::vector<ImportedChannel> channels(2);
    // Each entry only points at its samples, so the vectors a and b have to outlive the calls.
    channels[0] = {Chan(kVc1), a.data(), 2};
    channels[1] = {Chan(kVc2), b.data(), 1};
    ASSERT_EQ(dm.SaveImportedChannels(channels, 7), 0);
    // The current name is that of the first channel imported, not of the last one written.
    EXPECT_EQ(dm.GetDataFileNameString(), "IMP_0007_V001.MXD");
    EXPECT_TRUE(plat::FileExists(dir.File("IMP_0007_V001.MXD")));
    EXPECT_TRUE(plat::FileExists(dir.File("IMP_0007_V002.MXD")));
    EXPECT_EQ(dm.GetDataFileHeader(dm.FindDataFileHeaderOfChannel(kVc2))->triggerNumber, 7);

    // A channel that cannot be stored stops the import with its name; those before stay.
    channels[1].count = -1;
    channels[0].chanInfo.chanIndex = kVc3;
    EXPECT_EQ(dm.SaveImportedChannels(channels, 8), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorVirtualChannelAdd);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "vc2");
    EXPECT_TRUE(plat::FileExists(dir.File("IMP_0008_V003.MXD")));

    // Now both channels can be stored but no file can be written, so the error is the one for
    // writing and carries no channel name.
    dm.SetDataFolder(dir.File("missing").c_str());
    channels[1].count = 1;
    EXPECT_EQ(dm.SaveImportedChannels(channels, 9), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "");
}

}  // namespace
