/*
 * Writes measurement conditions to files, reads them back and damages them, to pin down the binary
 * layout and the error codes. A file holds the condition with its module and channel records, the
 * after-info block with its own counted records, a chain of extra blocks, and then the views
 * section. The condition is passed in as a general MeasCond or as an LX condition, and an LX or GX
 * object is attached to the file object before use. Saving goes in the order open, write, views,
 * close, and a failed step must leave the earlier file in place. The last error stays set until it
 * is cleared, so the tests clear it before a call whose code they check.
 */
#include "data/condition/condition_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/condition/view_section_io.h"
#include "data/files/record_io.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// Hands a record's field on as a copy. EXPECT_EQ binds its arguments to references, and a field
// that is not aligned, as in a packed record, can't be bound to one.
template <typename T>
T Val(T v) {
    return v;
}

// An empty views section: the 132-byte header with a view count of 0.
class FakeViewSet : public CViewSectionIo {
public:
    int LoadViews(plat::File* file, const char* version) override {
        char header[132];
        if (ReadBlock132(header, file) != 0) return -1;
        // Kept so that a test can see which version the caller passed along.
        lastVersion = version;
        return 0;
    }
    int SaveViews(plat::File* file) override {
        // All bytes are zero, so the view count in the header is 0 as well.
        char header[132] = {};
        return WriteBlock132(header, file);
    }
    std::string lastVersion;
};

// Writes the condition and then the views into one open file. Any failed write discards the file,
// so a half-written one never replaces the old. The result of Close counts too, because the file
// may still fail to be put in place there.
bool Save(CConditionFile& cf, const std::string& path, MeasCond& m, AfterInfo& a, FakeViewSet& views) {
    if (!cf.Open(path.c_str(), "wb")) return false;
    if (cf.Write(m, a) != 0 || views.SaveViews(cf.file()) != 0) {
        cf.Discard();
        return false;
    }
    return cf.Close() == 0;
}

// Reads in the order of Save. The result tells the failing step apart: -9 for the open, -2 for the
// views, otherwise what Read returned.
int Load(CConditionFile& cf, const std::string& path, MeasCond& m, AfterInfo& a, FakeViewSet& views) {
    if (!cf.Open(path.c_str(), "rb")) return -9;
    int r = cf.Read(m, a);
    if (r == 0) r = views.LoadViews(cf.file(), cf.GetVersionString().c_str()) == 0 ? 0 : -2;
    // The file is closed after a failed read as well, so the same object can open the next one.
    cf.Close();
    return r;
}

// Gives the after-info at least one record of each kind counted here. Every count is set together
// with its array, since a count without records makes the write fail.
void FillAfterInfo(AfterInfo& a) {
    a.numOfVchannel = 2;
    a.pVchanInfo = new ChanInfo[2];
    a.pVchanInfo[1].chanIndex = 0x10003;
    std::strcpy(a.pVchanInfo[1].name, "計算値");
    a.numOfTYG = 1;
    a.pTYGroup = new TYGroup[1];
    std::strcpy(a.pTYGroup[0].name, "G1");
    a.pTYGroup[0].numOfYChan = 1;
    a.pTYGroup[0].yChan[0].channel = 3;
    a.numOfXYG = 1;
    a.pXYGroup = new XYGroup[1];
    a.numOfArithmetic = 1;
    a.pArithmeticInfo = new ArithmeticInfo[1];
    std::strcpy(a.pArithmeticInfo[0].formula, "ch1*2");
    a.numOfRotationPulse = 1;
    a.pRotationPulseInfo = new RotationPulseInfo[1];
    a.numOfResampledChan = 1;
    a.pResampledChanInfo = new ResampledChanInfo[1];
    a.numOfCchannel = 1;
    a.pCchanInfo = new ChanInfo[1];
    a.trashDataTime = 77;
    a.auxLevel = 0.75;
    // A mark deep in the reserved bytes shows whether they are carried through the file and not
    // cleared.
    a.reserved[971] = 0x11;
}

// An LX condition of one DC module and `channels` channels on it.
void FillLxCondition(LxMeasCond& lx, int channels) {
    lx.hardware = 1;
    std::strcpy(lx.version, "1.99");
    lx.numOfModule = 1;
    lx.pModInfo = new LxModInfo[1];
    lx.pModInfo[0].AmpID = kLxAmpDcIn;
    lx.numOfMchannel = channels;
    lx.pMchanInfo = new LxChanInfo[channels];
    // Each channel points at module 0, the one that exists; a slot outside the modules makes the
    // file unreadable.
    for (int i = 0; i < channels; ++i) lx.pMchanInfo[i].SlotNum = 0;
}

// Gives the size of the after-info block: a fixed 1176 bytes plus the records by their counts. For
// FillAfterInfo that is 1176 + 3 * 2262 + 7501 + 8777 + 326 + 68 + 48 = 24682. The three kinds of
// channel share one record size.
std::int64_t AfterInfoSize(const AfterInfo& a) {
    return 1176 + std::int64_t{2262} * (a.numOfVchannel + a.numOfAuxChannel + a.numOfCchannel) +
           7501 * a.numOfTYG + 8777 * a.numOfXYG + 326 * a.numOfArithmetic + 68 * a.numOfRotationPulse +
           48 * a.numOfResampledChan;
}

TEST(ConditionFile, EmptyRo1ConditionPartIs8536Bytes) {
    mvxtest::TempDir dir;
    CConditionFile cf;
    LxMeasCond own;
    cf.AttachLxMeasCond(&own);
    MeasCond m;
    AfterInfo a;
    FakeViewSet views;
    ASSERT_TRUE(Save(cf, dir.File("A.MXC"), m, a, views));
    std::string bytes = mvxtest::ReadBytes(dir.File("A.MXC"));
    // The 8536 bytes are the 7348 of the RO-1 condition, 1176 of after-info and 12 for the chain
    // entry; the 132 after them are the views header.
    ASSERT_EQ(bytes.size(), 8536u + 132u);
    // The version starts at byte 4, and its closing null is in the file too.
    EXPECT_EQ(bytes.substr(4, 6), std::string("2.00a\0", 6));
    EXPECT_EQ(bytes.substr(8536 - 12, 12), std::string(12, '\0'));  // the one empty chain entry

    MeasCond r;
    AfterInfo ra;
    EXPECT_EQ(Load(cf, dir.File("A.MXC"), r, ra, views), 0);
    // The version read from the file is what the views section gets, so it can follow the file's
    // layout.
    EXPECT_EQ(views.lastVersion, "2.00a");
    EXPECT_EQ(Val(r.hardware), 0);
    EXPECT_EQ(Val(ra.numOfVchannel), 0);
}

TEST(ConditionFile, BlockSizesFollowTheCounts) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    {
        // RO-1 block of the caller: Write rebuilds it from the MeasCond's counts.
        CConditionFile cf;
        GxMeasCond gx;
        cf.AttachGxMeasCond(&gx);
        MeasCond m;
        m.numOfModule = 2;
        m.pModInfo = new ModInfo[2];
        m.numOfMchannel = 3;
        m.pMchanInfo = new ChanInfo[3];
        AfterInfo a;
        FillAfterInfo(a);
        ASSERT_TRUE(Save(cf, dir.File("G.MXC"), m, a, views));
        // With 2 modules and 3 channels this comes to 7348 + 304 + 6978 + 24682 + 12 + 132 = 39456
        // bytes.
        EXPECT_EQ(static_cast<std::int64_t>(mvxtest::ReadBytes(dir.File("G.MXC")).size()),
                  7348 + 152 * 2 + 2326 * 3 + AfterInfoSize(a) + 12 + 132);
    }
    {
        CConditionFile cf;
        LxMeasCond lx;
        cf.AttachLxMeasCond(&lx);
        lx.hardware = 2;
        lx.numOfModule = 1;
        lx.pModInfo = new LxModInfo[1];
        lx.numOfMchannel = 2;
        lx.pMchanInfo = new LxChanInfo[2];
        lx.pMchanInfo[0].SlotNum = 0;
        lx.pMchanInfo[1].SlotNum = 0;
        lx.numOfOchannel = 3;
        lx.pOchanInfo = new OchanInfo[3];
        AfterInfo a;
        // The LX writer is called directly and no views are saved, so the 132-byte header is
        // absent from the size below.
        ASSERT_NE(cf.Open(dir.File("L.MXC").c_str(), "wb"), nullptr);
        ASSERT_EQ(cf.WriteLxCondition(lx, a), 0);
        ASSERT_EQ(cf.Close(), 0);
        // The sum is 7488 + 148 + 2748 + 444 + 1176 + 12 = 12016 bytes, with output channels
        // adding 148 each.
        EXPECT_EQ(mvxtest::ReadBytes(dir.File("L.MXC")).size(), 7488u + 148 + 1374 * 2 + 148 * 3 + 1176 + 12);
        // After the write the caller's own condition carries the version that stands in the file.
        EXPECT_STREQ(lx.version, "2.00a");
    }
}

TEST(ConditionFile, LxRoundTripIsByteIdentical) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    FillLxCondition(lx, 1);
    lx.pMchanInfo[0].chanIndex = 0;
    std::strcpy(lx.pMchanInfo[0].name, "加速度");
    std::strcpy(lx.memo1, "メモ");
    lx.reserved[995] = 0x42;
    AfterInfo a;
    FillAfterInfo(a);
    // The payload has no closing null, so its length must go with it; the pointer is moved, which
    // makes the file object its owner.
    std::unique_ptr<char[]> payload(new char[3]{'k', 'e', 'y'});
    cf.AddBlock(5, 3, std::move(payload));
    ASSERT_NE(cf.Open(dir.File("A.MXC").c_str(), "wb"), nullptr);
    ASSERT_EQ(cf.WriteLxCondition(lx, a), 0);
    ASSERT_EQ(views.SaveViews(cf.file()), 0);
    ASSERT_EQ(cf.Close(), 0);
    const std::string first = mvxtest::ReadBytes(dir.File("A.MXC"));

    // A separate object does the reading, so nothing it returns can be left over from the writing.
    CConditionFile reader;
    LxMeasCond rlx;
    reader.AttachLxMeasCond(&rlx);
    MeasCond m;
    AfterInfo ra;
    ASSERT_EQ(Load(reader, dir.File("A.MXC"), m, ra, views), 0);
    // The LX file also fills the general MeasCond, with the hardware code, the channels and the
    // memo.
    EXPECT_EQ(Val(m.hardware), 1);
    ASSERT_EQ(Val(m.numOfMchannel), 1);
    EXPECT_STREQ(m.pMchanInfo[0].name, "加速度");
    EXPECT_STREQ(m.memo1, "メモ");
    ASSERT_EQ(Val(ra.numOfVchannel), 2);
    // Whole records are compared byte by byte, which covers the fields not named here.
    EXPECT_EQ(std::memcmp(ra.pVchanInfo, a.pVchanInfo, 2 * sizeof(ChanInfo)), 0);
    EXPECT_EQ(std::memcmp(ra.pTYGroup, a.pTYGroup, sizeof(TYGroup)), 0);
    EXPECT_STREQ(ra.pArithmeticInfo[0].formula, "ch1*2");
    EXPECT_EQ(Val(ra.auxLevel), 0.75);
    EXPECT_EQ(Val(ra.reserved[971]), 0x11);
    // The length is given because the block is not a terminated string.
    EXPECT_EQ(std::string(reader.FindBlock(5), 3), "key");

    // What was read is written through the general Write, not the LX one. Equal bytes show that
    // reading and writing through MeasCond lose nothing, the extra block and the reserved bytes
    // included.
    ASSERT_TRUE(Save(reader, dir.File("B.MXC"), m, ra, views));
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("B.MXC")), first);
}

// Decimals are a printf precision wherever a channel's values are shown: a file's value is
// brought into the channel dialog's 0 to 10 as it is read.
TEST(ConditionFile, ChannelDecimalsAreClampedAsTheyAreRead) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    FillLxCondition(lx, 3);
    // One value lies above the range, one below and one inside: they become 10, 0 and 7.
    const std::int32_t stored[3] = {200000000, -4, 7};
    for (int i = 0; i < 3; ++i) lx.pMchanInfo[i].decimalPoint = stored[i];
    AfterInfo a;
    FillAfterInfo(a);
    // The channels in the after-info go through a separate block, so they are given values out of
    // range too.
    a.pVchanInfo[0].decimalPoint = 1000000;
    a.pCchanInfo[0].decimalPoint = -1;
    ASSERT_NE(cf.Open(dir.File("A.MXC").c_str(), "wb"), nullptr);
    ASSERT_EQ(cf.WriteLxCondition(lx, a), 0);
    ASSERT_EQ(views.SaveViews(cf.file()), 0);
    ASSERT_EQ(cf.Close(), 0);

    CConditionFile reader;
    LxMeasCond rlx;
    reader.AttachLxMeasCond(&rlx);
    MeasCond m;
    AfterInfo ra;
    ASSERT_EQ(Load(reader, dir.File("A.MXC"), m, ra, views), 0);
    ASSERT_EQ(Val(m.numOfMchannel), 3);
    const std::int32_t expected[3] = {10, 0, 7};
    for (int i = 0; i < 3; ++i) {
        // Both results are checked, the attached LX condition and the general one made from it.
        EXPECT_EQ(Val(rlx.pMchanInfo[i].decimalPoint), expected[i]) << i;
        EXPECT_EQ(Val(m.pMchanInfo[i].decimalPoint), expected[i]) << i;
    }
    EXPECT_EQ(Val(ra.pVchanInfo[0].decimalPoint), 10);
    // This channel's decimals were never set, so 3 is the value a new ChanInfo starts with, and it
    // passes unchanged.
    EXPECT_EQ(Val(ra.pVchanInfo[1].decimalPoint), 3);
    EXPECT_EQ(Val(ra.pCchanInfo[0].decimalPoint), 0);
}

TEST(ConditionFile, VersionsAndHardwareCodes) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CConditionFile cf;
    LxMeasCond own;
    cf.AttachLxMeasCond(&own);
    MeasCond m;
    AfterInfo a;
    ASSERT_TRUE(Save(cf, dir.File("base.MXC"), m, a, views));
    const std::string base = mvxtest::ReadBytes(dir.File("base.MXC"));
    struct Case {
        const char* version;
        int hardware;
        int error;  // 0 when the file reads
    };
    // The newest version that reads is 2.00a: 2.00b and 2.01 give error 3. The entry 10.0 reads,
    // as it sorts before 2.00a as text though not as a number. An unknown hardware code gives
    // error 1.
    const Case cases[] = {{"2.00b", 0, 3}, {"2.01", 0, 3},  {"2.00a", 0, 0}, {"1.08g", 0, 0},
                          {"10.0", 0, 0},  {"2.00a", 7, 1}, {"2.00a", -1, 1}};
    for (const Case& c : cases) {
        std::string bytes = base;
        // The seven version bytes are cleared first, so a shorter version leaves no tail of the
        // old one: 2.01 over 2.00a would otherwise read 2.01a.
        std::memset(bytes.data() + 4, 0, 7);
        std::memcpy(bytes.data() + 4, c.version, std::strlen(c.version));
        // The hardware code follows the version at byte 11, so the head ends at byte 15.
        std::memcpy(bytes.data() + 11, &c.hardware, 4);
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("v.MXC"), bytes));
        ASSERT_NE(cf.Open(dir.File("v.MXC").c_str(), "rb"), nullptr);
        cf.ClearLastError();
        EXPECT_EQ(cf.Read(m, a), c.error ? -1 : 0) << c.version;
        EXPECT_EQ(cf.GetLastError(), c.error) << c.version;
        if (c.error == 3) {
            // A file that is too new must be refused from its head alone, as the layout behind it
            // is not known.
            EXPECT_LE(cf.file()->Tell(), 15);
        }  // nothing read beyond the head
        cf.Close();
    }
    // Shorter than the head.
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("s.MXC"), base.substr(0, 14)));
    ASSERT_NE(cf.Open(dir.File("s.MXC").c_str(), "rb"), nullptr);
    char version[128] = {};
    EXPECT_EQ(cf.ReadVersion(version), -1);
    EXPECT_EQ(cf.Read(m, a), -1);
    EXPECT_EQ(cf.GetLastError(), 1);
    cf.Close();
    // Without a file.
    cf.ClearLastError();
    EXPECT_EQ(cf.Write(m, a), -1);
    // Without an open file the three calls fail alike but report differently: Write sets no error,
    // WriteLxCondition sets 2 and Read sets 1.
    EXPECT_EQ(cf.GetLastError(), 0);
    EXPECT_EQ(cf.WriteLxCondition(own, a), -1);
    EXPECT_EQ(cf.GetLastError(), 2);
    EXPECT_EQ(cf.Read(m, a), -1);
    EXPECT_EQ(cf.GetLastError(), 1);
}

TEST(ConditionFile, EveryTruncationAndGarbageCountFails) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    lx.numOfModule = 1;
    lx.pModInfo = new LxModInfo[1];
    lx.numOfMchannel = 1;
    lx.pMchanInfo = new LxChanInfo[1];
    // The slot is valid here, so the patched case below differs from the full file in that field
    // alone.
    lx.pMchanInfo[0].SlotNum = 0;
    AfterInfo a;
    a.numOfVchannel = 1;
    a.pVchanInfo = new ChanInfo[1];
    ASSERT_NE(cf.Open(dir.File("full.MXC").c_str(), "wb"), nullptr);
    ASSERT_EQ(cf.WriteLxCondition(lx, a), 0);
    ASSERT_EQ(cf.Close(), 0);
    const std::string full = mvxtest::ReadBytes(dir.File("full.MXC"));

    std::vector<std::string> cases;
    // Every cut through the head and the first records, then every fifth byte (each field of the
    // large text blocks), and every cut through the end.
    for (std::size_t cut = 0; cut < full.size(); cut += (cut < 600 || cut + 64 > full.size()) ? 1 : 5)
        cases.push_back(full.substr(0, cut));
    // Overwrites four bytes at an offset of the full file, leaving its length and the other fields
    // as they are.
    auto patched = [&](std::size_t at, std::int32_t value) {
        std::string bytes = full;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    cases.push_back(patched(170, 0x7FFFFFFF));  // modules
    cases.push_back(patched(170, -1));
    // Past the module count at 170 and one module of 148 bytes, the channel count is at 322; the
    // slot follows at 330.
    cases.push_back(patched(170 + 4 + 148, 0x40000000));      // channels
    cases.push_back(patched(170 + 4 + 148 + 4 + 4, 5));       // the channel's slot is outside the modules
    // The LX part with one module and one channel ends at 7488 + 148 + 1374 = 9010, where the
    // after-info starts with its count of virtual channels.
    cases.push_back(patched(7488 + 148 + 1374, 0x7FFFFFFF));  // virtual channels
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("cut.MXC"), bytes));
        // New objects for each case keep a partly filled result from reaching the next one, while
        // cf is reused to show it still works after a failed read.
        MeasCond m;
        AfterInfo r;
        ASSERT_NE(cf.Open(dir.File("cut.MXC").c_str(), "rb"), nullptr);
        cf.ClearLastError();
        EXPECT_EQ(cf.Read(m, r), -1) << bytes.size();
        // Damage of any kind gives the same read error, whether the file is too short or a count
        // can't be right.
        EXPECT_EQ(cf.GetLastError(), 1);
        cf.Close();
    }
}

TEST(ConditionFile, FailedSaveLeavesTheEarlierFile) {
    mvxtest::TempDir dir;
    std::string path = dir.File("T.MXC");
    ASSERT_TRUE(mvxtest::WriteBytes(path, "earlier"));
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    AfterInfo broken;
    broken.numOfTYG = 2;  // a count without its records
    ASSERT_NE(cf.Open(path.c_str(), "wb"), nullptr);
    EXPECT_EQ(cf.WriteLxCondition(lx, broken), -1);
    EXPECT_EQ(cf.GetLastError(), 2);
    // After a failed write Close fails as well and drops the new file, even though nobody called
    // Discard.
    EXPECT_EQ(cf.Close(), -1);
    EXPECT_EQ(mvxtest::ReadBytes(path), "earlier");
    // With the count back at 0 the same after-info can be written again.
    broken.numOfTYG = 0;
    // A later writer (the views section) failing: the caller discards the file.
    ASSERT_NE(cf.Open(path.c_str(), "wb"), nullptr);
    EXPECT_EQ(cf.WriteLxCondition(lx, broken), 0);
    cf.Discard();
    // Every write succeeded this time, and still the old file is untouched until Close puts the
    // new one in its place.
    EXPECT_EQ(mvxtest::ReadBytes(path), "earlier");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"T.MXC"});  // no temporary file left

    // Every write done, but the file cannot be put in place (a folder has its name): the close
    // fails with the write error.
    const std::string folder = dir.File("F.MXC");
    ASSERT_TRUE(plat::CreateFolder(folder));
    ASSERT_NE(cf.Open(folder.c_str(), "wb"), nullptr);
    EXPECT_EQ(cf.WriteLxCondition(lx, broken), 0);
    // Cleared so that the error checked next can only come from Close.
    cf.ClearLastError();
    EXPECT_EQ(cf.Close(), -1);
    EXPECT_EQ(cf.GetLastError(), 2);
    EXPECT_TRUE(plat::FolderExists(folder));
    // The folder survives, and again no temporary file is left beside it.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"F.MXC", "T.MXC"}));
}

TEST(ConditionFile, BlockChain) {
    CConditionFile cf;
    // A new chain already has one entry, the head; it carries no block of its own and stays when
    // the blocks are removed.
    ASSERT_EQ(cf.chain().entries().size(), 1u);
    cf.AddBlock(7, 0, nullptr);
    cf.AddBlock(9, 1, std::unique_ptr<char[]>(new char[1]{'x'}));
    // An entry's next holds the id of the block that follows it, so the head names 7 and the entry
    // of 7 names 9.
    EXPECT_EQ(cf.chain().entries()[0].next, 7);
    EXPECT_EQ(cf.chain().entries()[1].next, 9);
    // A null result alone doesn't say that a block is missing; the error code tells an empty
    // block, 0, from an unknown one, 3.
    EXPECT_EQ(cf.FindBlock(7), nullptr);
    EXPECT_EQ(cf.GetLastError(), 0);  // present, only empty
    EXPECT_EQ(cf.FindBlock(8), nullptr);
    EXPECT_EQ(cf.GetLastError(), 3);
    cf.ClearLastError();
    EXPECT_EQ(cf.RemoveBlock(8), -1);
    EXPECT_EQ(cf.GetLastError(), 3);
    EXPECT_EQ(cf.RemoveBlock(9), 0);
    EXPECT_EQ(cf.RemoveBlock(7), 0);
    // With both blocks gone the head names no follower, and a next of 0 marks the end of the
    // chain.
    EXPECT_EQ(cf.chain().entries()[0].next, 0);
    // The value -5 is none of the expected results, so the checks below show that the range was
    // really written.
    int first = -5, last = -5;
    EXPECT_EQ(cf.GetIndexRange(first, last, 10), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 15);
    // An argument without a range is reported through the return value.
    EXPECT_EQ(cf.GetIndexRange(first, last, 7), -1);
}

}  // namespace
