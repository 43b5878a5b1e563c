/*
 * These tests write small data files into a temporary folder, open them through a manager whose
 * condition is supplied by the test, and check what is then open. An open reads the condition
 * named by the test code, then the headers and samples of the files of that trigger, then lists
 * the triggers that can be stepped through. Each layer has its own duty on failure: reading
 * headers directly drops the loaded ones, while a full open puts the earlier data back. Damaged
 * input is made by cutting or patching files that the normal writer produced, so those tests
 * depend on the byte layout of the header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data_file_fixture.h"
#include "platform/file.h"
#include "platform/win_types.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::Ch;
using mvxtest::ColumnSpec;
using mvxtest::OpenProbe;
using mvxtest::Vc;
using mvxtest::WriteCountFile;

// The condition has measured channels 1 and 2 and virtual channel 1, all at 1000 Hz, whether or
// not a test writes a file for each. The probe copies these lists whenever it reads a condition,
// so a change to them takes effect at the next read only.
struct OpeningTest : ::testing::Test {
    mvxtest::TempDir dir;
    OpenProbe dm;

    void SetUp() override {
        dm.SetDataFolder(dir.path().c_str());
        dm.measured = {mvxtest::MakeChanInfo(Ch(1)), mvxtest::MakeChanInfo(Ch(2))};
        dm.virtuals = {mvxtest::MakeChanInfo(Vc(1))};
    }
    std::string File(const char* name) const { return dir.File(name); }
    // One trigger of the test code TEST: an M file with ch1 and ch2 of `rows` rows.
    void WriteTrigger(int trigger, int rows = 4, const char* digits = "%05d") {
        char name[64];
        // The digits argument is itself a format and is spliced into the pattern: "%05d" with
        // trigger 12 gives TEST_00012_M000.MXD.
        std::snprintf(name, sizeof name, (std::string("TEST_") + digits + "_M000.MXD").c_str(), trigger);
        // Each row is two 16-bit counts, 4 bytes, and holds r * 10 for channel 1 and r * 10 + 1
        // for channel 2. Later tests rely on both the width and the values.
        WriteCountFile(File(name), trigger, 0, 1000.0, rows, {{Ch(1)}, {Ch(2)}});
    }
};

void WriteResampledFile(const std::string& path, int resultId) {
    CResampledDataFile file;
    ResampledFileHeader header;
    header.kind = 2;
    header.resampledChan.resampChannel = resultId;
    // The count in the header has to agree with the two points written below.
    header.storedCount = 2;
    const double x[2] = {0.5, 1.5};
    const float y[2] = {3.0f, 4.0f};
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    ASSERT_EQ(file.WriteHeader(header), 0);
    ASSERT_EQ(file.WritePoints(x, y, 2), 2);
    ASSERT_EQ(file.Close(), 0);
}

TEST_F(OpeningTest, OpensTheWholeTriggerAfterItsCondition) {
    WriteTrigger(12);
    mvxtest::WriteValueFile(File("TEST_00012_V001.MXD"), 12, 1, 1000.0, {Vc(1)},
                            {{1.f}, {2.f}, {3.f}, {4.f}});
    WriteResampledFile(File("TEST_00012_R000.MXR"), MakeChannelId(2, 0));
    WriteTrigger(13);  // another trigger: not read, but listed

    // The name given is that of the V file, yet the whole trigger is read and the M file comes
    // first.
    ASSERT_EQ(dm.OpenDataFile("TEST_00012_V001.MXD"), 0);
    // The condition name is made from the test code in front of the trigger field, and the
    // condition is read before any header.
    const std::vector<std::string> calls = {"condition TEST.MXC", "headers TEST_00012_V001.MXD"};
    EXPECT_EQ(dm.calls, calls);
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 2);
    EXPECT_EQ(dm.GetDataFileHeader(0)->kind, 0);  // the M file first
    EXPECT_EQ(dm.GetDataFileHeader(1)->kind, 1);
    // Positions that said "none" count from 0 in the open data.
    EXPECT_EQ(dm.GetDataFileHeader(0)->triggerPosition, 0);
    EXPECT_EQ(dm.GetDataFileHeader(0)->postTriggerFrames, 0);
    ASSERT_EQ(dm.GetResampledDataCount(), 1);
    EXPECT_EQ(dm.GetResampledData(0)->pointCount, 2);
    EXPECT_EQ(dm.GetResampledData(0)->y[1], 4.0f);

    struct Expect {
        int id, fileIndex, dChanIndex;
    };
    // fileIndex picks the header and dChanIndex the column inside that file, so the virtual
    // channel starts again at column 0 of file 1.
    const Expect expected[] = {{Ch(1), 0, 0}, {Ch(2), 0, 1}, {Vc(1), 1, 0}};
    ASSERT_EQ(dm.GetChanDataCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const ChanData& record = *dm.GetChanData(i);
        EXPECT_EQ(record.chanIndex, expected[i].id) << i;
        EXPECT_EQ(record.fileIndex, expected[i].fileIndex) << i;
        EXPECT_EQ(record.dChanIndex, expected[i].dChanIndex) << i;
        EXPECT_EQ(record.dtCount, 4) << i;
    }
    EXPECT_NE(dm.GetStateFlags() & kStateDataOpen, 0);
    // The width comes from the name: 00012 has five digits.
    EXPECT_EQ(dm.GetTriggerNoDigits(), 5);
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00012_V001.MXD");
    // The length is in milliseconds: 4 rows at 1000 Hz last 4 ms.
    EXPECT_DOUBLE_EQ(dm.GetDataLength(), 4.0);
    // The listing keeps one file per trigger (the M files), so the V name is not in it.
    EXPECT_EQ(dm.GetDataFileNameCount(), 2);
    // With no current entry both directions refuse; stepping forward from -1 must not land on
    // entry 0.
    EXPECT_EQ(dm.GetCurrentDataFileNo(), -1);
    EXPECT_EQ(dm.OpenNextDataFile(), -1);
    EXPECT_EQ(dm.OpenPreviousDataFile(), -1);
}

TEST_F(OpeningTest, NameWithoutTriggerFieldFailsWithItsPath) {
    WriteTrigger(1);
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    // This calls the header reading directly, without the restoring that a full open does, so the
    // headers loaded before are gone afterwards.
    EXPECT_EQ(dm.ReadDataFileHeaders("TEST.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(dm.GetErrorInfo()->detail, File("TEST.MXD"));
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 0);
    // Nothing of the name was taken over.
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00001_M000.MXD");

    // A name without a test code is no record's: its open looks for no condition (".MXC") and
    // names the data file.
    for (const char* name : {"damaged.MXD", "TEST_00001.MXD"}) {
        dm.calls.clear();
        EXPECT_EQ(dm.OpenDataFile(name), -1);
        EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
        EXPECT_EQ(dm.GetErrorInfo()->detail, File(name));
        // The message is evaluated only if the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(dm.calls.empty()) << dm.calls.front();
    }
}

TEST_F(OpeningTest, UnreadableFilesArePassedOverAndNoneReadFails) {
    WriteTrigger(1);
    const std::string good = mvxtest::ReadBytes(File("TEST_00001_M000.MXD"));
    // The channel records begin at byte 71 and are 585 bytes long, so 600 bytes end inside the
    // first one.
    mvxtest::WriteBytes(File("TEST_00001_M001.MXD"), good.substr(0, 600));  // header cut short
    // A frame size of 0 and rows of 0 bytes would be divided by: such files are unreadable.
    DataFileHeader noFrame = mvxtest::MakeDataHeader(0, 1, 2, 1000.0, 0, {{Ch(3)}}, 0);
    mvxtest::WriteDataFile(File("TEST_00001_M002.MXD"), noFrame, "");
    DataFileHeader noRow = mvxtest::MakeDataHeader(0, 1, 3, 1000.0, 1, {{Ch(4), 0, 0, 1.0, 0.0, 0}}, 0);
    mvxtest::WriteDataFile(File("TEST_00001_M003.MXD"), noRow, "");

    // All three bad files belong to the same trigger as the good one, so the open has to meet them
    // and still succeed with one header.
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
    EXPECT_EQ(dm.GetDataFileHeader(0)->sequenceNumber, 0);

    // With the good file gone, only unreadable ones are left for the trigger. The error names the
    // file that was asked for, not one of those.
    plat::DeleteFile(File("TEST_00001_M000.MXD").c_str());
    EXPECT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(dm.GetErrorInfo()->detail, File("TEST_00001_M000.MXD"));
}

// A resampled-data file that does not read is passed over and named once, for the window to say
// so; a failed open leaves the list as the open record left it.
TEST_F(OpeningTest, AnUnreadResampledFileIsNamedOnce) {
    WriteTrigger(1);
    WriteResampledFile(File("TEST_00001_R000.MXR"), MakeChannelId(2, 0));
    // Three bytes are too few for any header, which makes this file unreadable.
    mvxtest::WriteBytes(File("TEST_00001_R001.MXR"), "MXD");
    mvxtest::WriteBytes(File("TEST_00003_M000.MXD"), "MXD");
    mvxtest::WriteBytes(File("TEST_00003_R000.MXR"), "MXD");

    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetResampledDataCount(), 1);
    // Taking the list also empties it, so a second call gives nothing.
    EXPECT_EQ(dm.TakeUnreadResampledFiles(), std::vector<std::string>{File("TEST_00001_R001.MXR")});
    EXPECT_TRUE(dm.TakeUnreadResampledFiles().empty());

    // Trigger 3 has an unreadable resampled file too, but as its open fails that file must not be
    // reported.
    EXPECT_EQ(dm.OpenDataFile("TEST_00003_M000.MXD"), -1);
    EXPECT_TRUE(dm.TakeUnreadResampledFiles().empty());
    // The list is filled anew by each successful open, so the same bad file is named again here.
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    EXPECT_EQ(dm.TakeUnreadResampledFiles().size(), 1u);
}

// A failed open, whichever step fails, leaves what was open as it was: the data, the lists,
// the names and folder, the read options and the state word.
TEST_F(OpeningTest, AFailedOpenLeavesTheOpenDataAsItWas) {
    WriteTrigger(1, 6);
    WriteTrigger(2);
    mvxtest::WriteBytes(File("TEST_00003_M000.MXD"), "MXD");  // damaged: no header reads
    mvxtest::TempDir other;
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    dm.AddReadChannel(Ch(2));
    dm.SetReadTimeRange(1, 2);
    const int state = dm.GetStateFlags();
    // Keeping the address lets the check below tell data that stayed in place from equal data that
    // was read again.
    const float* samples = dm.GetChanData(1)->Values();

    // A fatal assertion inside the lambda leaves only the lambda, and the trace text tells which
    // failing step was being checked.
    auto expectUnchanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(dm.GetStateFlags(), state);
        EXPECT_EQ(dm.GetDataFolderString(), dir.path());
        EXPECT_EQ(dm.GetTestCodeString(), "TEST");
        EXPECT_EQ(dm.GetCondFileNameString(), "TEST.MXC");
        EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00001_M000.MXD");
        EXPECT_EQ(dm.GetDataLength(), 6.0);
        // The listing goes by file names, so the damaged trigger 3 is counted as well.
        EXPECT_EQ(dm.GetDataFileNameCount(), 3);
        EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);
        ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
        EXPECT_EQ(dm.GetDataFileHeader(0)->triggerNumber, 1);
        // There are three channel infos from the condition but two data records, since no V file
        // was written for the virtual channel.
        EXPECT_EQ(dm.GetChanInfoCount(), 3);
        ASSERT_EQ(dm.GetChanDataCount(), 2);
        EXPECT_EQ(dm.GetChanData(1)->Values(), samples);  // the very samples, not a reload
        EXPECT_TRUE(dm.IsReadChannel(Ch(2), false));
        // With a selection present the default passed as second argument has no say: channel 1 is
        // refused although the default is true.
        EXPECT_FALSE(dm.IsReadChannel(Ch(1), true));
        EXPECT_EQ(+dm.GetMeasCond()->numOfMchannel, 2);
    };

    EXPECT_EQ(dm.OpenDataFile("TEST_00003_M000.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    expectUnchanged("damaged data file");
    EXPECT_EQ(dm.OpenSingleDataFileWithReadOptions("TEST_00003_M000.MXD"), -1);
    expectUnchanged("single file with read options");

    // The probe clears the channel infos and the state word before it reports failure, so this
    // step shows that those are restored too, not merely left alone.
    dm.conditionMissing = true;
    EXPECT_EQ(dm.OpenDataFile("TEST_00002_M000.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionRead);
    expectUnchanged("condition missing");
    EXPECT_EQ(dm.OpenCondition(), -1);
    expectUnchanged("condition open");
    // The condition has to read again, so that the next failure comes from the folder without data
    // files.
    dm.conditionMissing = false;

    // What the caller set up for the open goes back as well.
    {
        // The rollback is created before the folder and the selection are changed. The open's own
        // restoring would go back only to the state at its call, with the new folder already set.
        COpenRollback rollback(dm);
        dm.SetDataFolder(other.path().c_str());
        dm.ClearReadChannels();
        EXPECT_EQ(rollback.Finish(dm.OpenDataFile("TEST_00002_M000.MXD")), -1);
    }
    expectUnchanged("folder set by the caller");

    // A success keeps what it opened.
    {
        COpenRollback rollback(dm);
        // Finish passes the result on, and with 0 it leaves the newly opened trigger in place.
        EXPECT_EQ(rollback.Finish(dm.OpenDataFile("TEST_00002_M000.MXD")), 0);
    }
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00002_M000.MXD");
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 1);
}

TEST_F(OpeningTest, MeasuredOnlyReadsTheMFilesAndStillTheResampledOnes) {
    WriteTrigger(1);
    mvxtest::WriteValueFile(File("TEST_00001_V001.MXD"), 1, 1, 1000.0, {Vc(1)}, {{1.f}});
    WriteResampledFile(File("TEST_00001_R000.MXR"), MakeChannelId(2, 0));
    // Without this setting the V file would give a second header. The resampled file is not
    // affected by it.
    dm.SetMeasuredOnly(1);
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
    EXPECT_EQ(dm.GetDataFileHeader(0)->kind, 0);
    EXPECT_EQ(dm.GetResampledDataCount(), 1);
}

TEST_F(OpeningTest, DataLengthIsThatOfTheShortestFile) {
    // 10000 rows at 1000 Hz and 20000 rows at 2000 Hz both last 10000 ms, so the row count alone
    // doesn't decide the length.
    WriteCountFile(File("TEST_0001_M000.MXD"), 1, 0, 1000.0, 10000, {{Ch(1)}});
    WriteCountFile(File("TEST_0001_M001.MXD"), 1, 1, 2000.0, 20000, {{Ch(2)}});
    // Reading headers directly reads no condition, so it is set up first.
    dm.UseCondition();
    ASSERT_EQ(dm.ReadDataFileHeaders("TEST_0001_M000.MXD"), 0);
    EXPECT_DOUBLE_EQ(dm.GetDataLength(), 10000.0);
    EXPECT_EQ(dm.GetTriggerNoDigits(), 4);
    // 5000 rows at 1000 Hz last 5000 ms, which now is the shortest.
    WriteCountFile(File("TEST_0001_M002.MXD"), 1, 2, 1000.0, 5000, {{Vc(2)}});
    ASSERT_EQ(dm.ReadDataFileHeaders("TEST_0001_M000.MXD"), 0);
    EXPECT_DOUBLE_EQ(dm.GetDataLength(), 5000.0);
}

TEST_F(OpeningTest, HugeChannelSizesAreRefusedWithTheOpenError) {
    // Sizes whose sum passes the int range, with and without rows counted behind the header.
    for (int rows : {0, 4}) {
        SCOPED_TRACE(rows);
        WriteTrigger(1, rows);
        const std::string path = File("TEST_00001_M000.MXD");
        std::string bytes = mvxtest::ReadBytes(path);
        // Two of these add up to 4294967264, past the largest 32-bit int of 2147483647, while each
        // one alone still fits.
        const std::int32_t huge = 0x7FFFFFF0;
        // This overwrites the size field in both channel records, at bytes 134 and 719. A change
        // to the header layout has to be followed here, or the patch hits another field.
        for (int k = 0; k < 2; ++k) std::memcpy(bytes.data() + 71 + 585 * k + 63, &huge, 4);
        ASSERT_TRUE(mvxtest::WriteBytes(path, bytes));

        EXPECT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), -1);
        EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
        EXPECT_EQ(dm.GetErrorInfo()->detail, path);
        EXPECT_EQ(dm.GetDataFileHeaderCount(), 0);
        // A refused file must keep its bytes.
        EXPECT_EQ(mvxtest::ReadBytes(path), bytes);
    }
}

TEST_F(OpeningTest, AFileShorterThanItsHeaderOpensWithTheRowsItHoldsAndSaysSo) {
    WriteTrigger(1, 100);
    mvxtest::WriteValueFile(File("TEST_00001_V001.MXD"), 1, 1, 1000.0, {Vc(1)},
                            std::vector<std::vector<float>>(100, {1.f}));
    const std::string path = File("TEST_00001_M000.MXD");
    const std::string whole = mvxtest::ReadBytes(path);
    // The header's length depends on the number of channels, which is two in the M file.
    const std::size_t firstRow = static_cast<std::size_t>(CDataFile::FirstRowOffset(2));
    dm.SetKeepBlockBuffers(1);  // the raw block, too, is sized by the rows there are
    struct Case {
        std::size_t bytes;
        std::int32_t rows;
    };
    // Cut inside a row (its part is no row), at a row's end, and right behind the header.
    for (const Case c : {Case{firstRow + 4 * 37 + 3, 37}, Case{firstRow + 4 * 60, 60}, Case{firstRow, 0}}) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(mvxtest::WriteBytes(path, whole.substr(0, c.bytes)));
        ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
        ASSERT_EQ(dm.GetDataFileHeaderCount(), 2);
        EXPECT_EQ(dm.GetDataFileHeader(0)->dataCount, c.rows);
        EXPECT_EQ(dm.GetDataFileHeader(1)->dataCount, 100);
        // The note keeps both numbers, the 100 rows the header promises and the rows found, while
        // dataCount above is already corrected to the latter.
        EXPECT_EQ(dm.GetShortDataFileNote().headerCount, 100);
        EXPECT_EQ(dm.GetShortDataFileNote().rowsRead, c.rows);
        EXPECT_DOUBLE_EQ(dm.GetDataLength(), static_cast<double>(c.rows));  // the shortest file's
        const ChanData& ch2 = *dm.GetChanData(dm.FindChanData(Ch(2)));
        ASSERT_EQ(ch2.dtCount, c.rows);
        for (int r = 0; r < c.rows; ++r) ASSERT_EQ(ch2.Values()[r], r * 10 + 1.0f) << r;
        // The kept raw block has to equal the file's bytes behind the header, 4 per row.
        EXPECT_EQ(0, std::memcmp(dm.GetDataFileHeader(0)->pData.get(), whole.data() + firstRow,
                                 static_cast<std::size_t>(c.rows) * 4));
        EXPECT_NE(dm.GetStateFlags() & kStateDataOpen, 0);
    }
    dm.SetKeepBlockBuffers(0);

    // A count far beyond the rows sizes nothing by itself.
    std::string counted = whole.substr(0, firstRow + 4 * 5);
    const std::int32_t huge = 0x7FFFFFFF;
    // The row count is the last field of the header, so it sits in the 4 bytes before the first
    // row. Only 5 rows follow it.
    std::memcpy(counted.data() + firstRow - 4, &huge, 4);
    ASSERT_TRUE(mvxtest::WriteBytes(path, counted));
    dm.SetKeepBlockBuffers(1);
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    dm.SetKeepBlockBuffers(0);
    EXPECT_EQ(dm.GetChanData(dm.FindChanData(Ch(1)))->dtCount, 5);
    EXPECT_EQ(dm.GetShortDataFileNote().headerCount, huge);

    // Whole files leave no note behind.
    ASSERT_TRUE(mvxtest::WriteBytes(path, whole));
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    // A headerCount of -1 means there is no note; the one from the open before must not linger.
    EXPECT_EQ(dm.GetShortDataFileNote().headerCount, -1);
    EXPECT_EQ(dm.GetChanData(dm.FindChanData(Ch(1)))->dtCount, 100);

    // A header that is itself cut stays refused: with no other file of the trigger, the open fails.
    plat::DeleteFile(File("TEST_00001_V001.MXD").c_str());
    // The cut is a single byte before the end of the header, the closest case to the one above
    // that opened with 0 rows.
    ASSERT_TRUE(mvxtest::WriteBytes(path, whole.substr(0, firstRow - 1)));
    EXPECT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(dm.GetShortDataFileNote().headerCount, -1);
}

TEST_F(OpeningTest, SteppingStaysInsideTheListAndStopsOnAFailedEntry) {
    for (int trigger = 1; trigger <= 3; ++trigger) WriteTrigger(trigger);
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetDataFileNameCount(), 3);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);
    // Being at entry 0 there is nothing before it, and the refusal leaves the index alone.
    EXPECT_EQ(dm.OpenPreviousDataFile(), -1);
    EXPECT_EQ(dm.ReopenDataFile(), -1);  // the first entry is not reopened
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);

    ASSERT_EQ(dm.OpenNextDataFile(), 0);
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00002_M000.MXD");
    ASSERT_EQ(dm.OpenNextDataFile(), 0);
    EXPECT_EQ(dm.OpenNextDataFile(), -1);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 2);
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00003_M000.MXD");
    EXPECT_EQ(dm.ReopenDataFile(), 0);

    // The middle file goes bad: stepping onto it fails, but the index names it; the data of the
    // file that was open stay.
    mvxtest::WriteBytes(File("TEST_00002_M000.MXD"), "MXD");
    // The index and the open data part ways here: the index moves to 1 while the name, headers and
    // samples stay those of trigger 3.
    EXPECT_EQ(dm.OpenPreviousDataFile(), -1);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(dm.GetDataFileNameString(), "TEST_00003_M000.MXD");
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
    EXPECT_EQ(dm.GetDataFileHeader(0)->triggerNumber, 3);
    EXPECT_EQ(dm.GetChanDataCount(), 2);
    // Because the index moved, the next step back goes from 1 to 0 and gets past the bad file
    // instead of trying it again.
    ASSERT_EQ(dm.OpenPreviousDataFile(), 0);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);
    EXPECT_EQ(dm.GetChanDataCount(), 2);

    // Three files are listed, so 3 is the first index past the end.
    EXPECT_EQ(dm.OpenListedDataFile(3), -1);
    EXPECT_EQ(dm.OpenListedDataFile(-1), -1);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);
    // Stepping reads no condition.
    EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "condition TEST.MXC"), 1);
}

TEST_F(OpeningTest, SingleFileOpenListsJustThatFile) {
    for (int trigger = 1; trigger <= 2; ++trigger) WriteTrigger(trigger);
    // Trigger 1 lies in the same folder but must not be listed, which also leaves nothing to step
    // to.
    ASSERT_EQ(dm.OpenSingleDataFile("TEST_00002_M000.MXD"), 0);
    ASSERT_EQ(dm.GetDataFileNameCount(), 1);
    char name[MAX_PATH] = {};
    EXPECT_STREQ(dm.GetDataFileNameAt(name, 0), "TEST_00002_M000.MXD");
    EXPECT_EQ(dm.GetCurrentDataFileNo(), 0);
    EXPECT_EQ(dm.OpenNextDataFile(), -1);
}

TEST_F(OpeningTest, ReadOptionsSelectChannelsUntilAPlainOpenClearsThem) {
    dm.AddReadChannel(Ch(2));
    // Adding a channel twice does no harm, and one clear removes it.
    dm.AddReadChannel(Ch(2));
    EXPECT_TRUE(dm.IsReadChannel(Ch(2), false));
    EXPECT_FALSE(dm.IsReadChannel(Ch(1), true));
    dm.ClearReadChannels();
    // With an empty selection the second argument is the answer, so the caller decides what having
    // no selection means.
    EXPECT_TRUE(dm.IsReadChannel(Ch(1), true));
    EXPECT_FALSE(dm.IsReadChannel(Ch(1), false));

    WriteTrigger(1);
    WriteTrigger(2);
    dm.AddReadChannel(Ch(2));
    dm.SetReadTimeRange(5, 9);
    ASSERT_EQ(dm.OpenDataFileWithReadOptions("TEST_00001_M000.MXD"), 0);
    ASSERT_EQ(dm.GetChanDataCount(), 1);
    EXPECT_EQ(dm.GetChanData(0)->chanIndex, Ch(2));
    // The value shows that the column in the file is used, not the record's position: record 0 is
    // channel 2, whose row 3 holds 3 * 10 + 1.
    EXPECT_EQ(dm.GetChanData(0)->Values()[3], 31.0f);  // row 3 of the second column
    ASSERT_EQ(dm.OpenNextDataFile(), 0);               // stepping keeps the selection
    EXPECT_EQ(dm.GetChanDataCount(), 1);
    // A plain open drops the selection, so both measured channels load again.
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanDataCount(), 2);
}

TEST_F(OpeningTest, OpenConditionLeavesTheEmptyDataOfANewMeasurement) {
    WriteTrigger(1);
    ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    dm.AddReadChannel(Ch(1));
    ASSERT_EQ(dm.OpenCondition(), 0);
    EXPECT_EQ(dm.calls.back(), "condition TEST.MXC");
    EXPECT_EQ(dm.GetStateFlags() & kStateDataOpen, 0);
    EXPECT_NE(dm.GetStateFlags() & kStateConditionOpen, 0);
    EXPECT_EQ(dm.GetDataFileNameString(), "");
    EXPECT_EQ(dm.GetDataLength(), 0.0);
    // The digit count goes back to 4, having been 5 from the name of the file opened before.
    EXPECT_EQ(dm.GetTriggerNoDigits(), 4);
    EXPECT_EQ(dm.GetDataFileNameCount(), 0);
    EXPECT_EQ(dm.GetCurrentDataFileNo(), -1);
    // The selection made just before is gone, so the default decides again.
    EXPECT_TRUE(dm.IsReadChannel(Ch(2), true));
    // All three channels run at 1000 Hz and so share one header.
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 1);  // one rate group
    // The records now follow the condition, with the virtual channel included, where the opened
    // file had given two.
    EXPECT_EQ(dm.GetChanDataCount(), 3);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, 0);
}

TEST_F(OpeningTest, UnreadableConditionReadsNoData) {
    WriteTrigger(1);
    dm.conditionMissing = true;
    EXPECT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionRead);
    // The missing headers entry shows that the open stopped at the condition.
    EXPECT_EQ(dm.calls, std::vector<std::string>{"condition TEST.MXC"});
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 0);
}

TEST_F(OpeningTest, LoadTestCodeHeadersReadsHeadersOnly) {
    WriteTrigger(1);
    mvxtest::WriteValueFile(File("TEST_00001_V001.MXD"), 1, 1, 1000.0, {Vc(1)}, {{1.f}});
    // As with a full open, a name without a trigger field is refused.
    EXPECT_EQ(dm.LoadTestCodeHeaders("TEST.MXD"), -1);
    ASSERT_EQ(dm.LoadTestCodeHeaders("TEST_00001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 2);
    // Both headers are loaded, but neither the condition nor the data counts as open and no file
    // name is taken over.
    EXPECT_EQ(dm.GetStateFlags(), 0);
    EXPECT_EQ(dm.GetDataFileNameString(), "");
    EXPECT_EQ(dm.GetResampledDataCount(), 0);
}

}  // namespace
