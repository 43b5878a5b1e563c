/*
 * Checks the in-memory lists a CDataManager keeps: channels, TY and XY groups, rotation pulses,
 * resampled channels and data file names. Each test builds its own manager, so no state passes
 * between them, and only the last one touches the disk, through a temporary folder. Indexes are
 * zero-based, and a refused call or a failed search shows up as -1, a null pointer or an unchanged
 * buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/util/error_codes.h"
#include "manager/lx_data_manager.h"
#include "platform/win_types.h"
#include "support/temp_dir.h"

namespace {

// InitChanInfo runs first so that the fields a test does not set hold defaults; id and type must
// be assigned after it.
ChanInfo MakeChan(int id, int type) {
    ChanInfo chan;
    InitChanInfo(chan);
    chan.chanIndex = id;
    chan.type = type;
    return chan;
}

TEST(ChannelList, InsertFindDelete) {
    CDataManager dm;
    EXPECT_EQ(dm.InsertChanInfo(MakeChan(1, 0), 0), -1);  // empty list
    dm.AddChanInfo(MakeChan(1, 0));
    dm.AddChanInfo(MakeChan(2, 0));
    // An insert index must name an existing entry, so the new one goes in front of it: {1, 2}
    // becomes {1, 3, 2}. Index 3 then equals the count and is refused; appending is the job of
    // AddChanInfo.
    EXPECT_EQ(dm.InsertChanInfo(MakeChan(3, 0), 1), 0);  // before the last one
    EXPECT_EQ(+dm.GetChanInfo(1)->chanIndex, 3);
    EXPECT_EQ(dm.InsertChanInfo(MakeChan(4, 0), 3), -1);
    dm.AddChanInfo(MakeChan(3, 1));
    EXPECT_EQ(dm.FindChanInfo(3), 1);  // the first of two equal ids
    EXPECT_EQ(dm.FindChanInfo(42), -1);
    EXPECT_EQ(dm.GetChanInfo(-1), nullptr);
    EXPECT_EQ(dm.GetChanInfo(4), nullptr);
    EXPECT_EQ(dm.DeleteChanInfo(4), -1);
    EXPECT_EQ(dm.DeleteChanInfo(0), 0);
    EXPECT_EQ(+dm.GetChanInfo(0)->chanIndex, 3);
    // The refused inserts and deletes above report only through their return value and store no
    // error code, unlike DeleteTYGroup with a bad index.
    EXPECT_EQ(dm.GetErrorCode(), 0);
}

TEST(ChannelList, UpdateMeasChannelsRebuildsInListOrder) {
    CDataManager dm;
    dm.AddChanInfo(MakeChan(5, 0));
    dm.AddChanInfo(MakeChan(100, 1));
    dm.AddChanInfo(MakeChan(2, 0));
    dm.AddChanInfo(MakeChan(101, 1));
    dm.AddChanInfo(MakeChan(9, 0));
    // Type 0 goes to the measured channels and type 1 to the virtual ones; type 7 ends up in
    // neither array.
    dm.AddChanInfo(MakeChan(300, 7));
    dm.SetStateFlags(kStateConditionOpen);
    dm.UpdateMeasChannels();
    const MeasCond* cond = dm.GetMeasCond();
    ASSERT_EQ(+cond->numOfMchannel, 3);
    EXPECT_EQ(+cond->pMchanInfo[0].chanIndex, 5);
    EXPECT_EQ(+cond->pMchanInfo[1].chanIndex, 2);
    EXPECT_EQ(+cond->pMchanInfo[2].chanIndex, 9);
    EXPECT_EQ(+dm.GetAfterInfo()->numOfVchannel, 0);  // untouched
    dm.UpdateVirtualChannels();
    ASSERT_EQ(+dm.GetAfterInfo()->numOfVchannel, 2);
    EXPECT_EQ(+dm.GetAfterInfo()->pVchanInfo[1].chanIndex, 101);
    // An empty list must also empty the measured array, leaving a zero count and a null pointer.
    // The cond pointer taken earlier still sees this, because the rebuild changes the same block.
    dm.ClearChanInfo();
    dm.UpdateMeasChannels();
    EXPECT_EQ(+cond->numOfMchannel, 0);
    EXPECT_EQ(+cond->pMchanInfo, nullptr);
}

TEST(Groups, NeedAnOpenCondition) {
    CDataManager dm;
    TYGroup group;
    InitTYGroup(group);
    std::strcpy(group.name, "G1");
    // AddTYGroup returns the new group count, so 0 means nothing was added while no condition is
    // open.
    EXPECT_EQ(dm.AddTYGroup(group), 0);
    EXPECT_EQ(dm.GetTYGroupCount(), 0);
    dm.SetStateFlags(kStateConditionOpen);
    EXPECT_EQ(dm.AddTYGroup(group), 1);
    std::strcpy(group.name, "G2");
    EXPECT_EQ(dm.AddTYGroup(group), 2);
    EXPECT_STREQ(dm.GetTYGroup(1)->name, "G2");
    EXPECT_EQ(dm.GetTYGroup(2), nullptr);
    EXPECT_EQ(dm.DeleteTYGroup(2), -1);
    EXPECT_EQ(dm.GetErrorInfo()->code, kErrorBadSelectedGroup);
    EXPECT_EQ(dm.DeleteTYGroup(0), 0);
    EXPECT_STREQ(dm.GetTYGroup(0)->name, "G2");
    EXPECT_EQ(dm.DeleteTYGroup(0), 0);
    EXPECT_EQ(dm.GetTYGroup(0), nullptr);
    EXPECT_EQ(dm.GetTYGroupCount(), 0);
    dm.SetStateFlags(0);
    EXPECT_EQ(dm.DeleteTYGroup(0), -1);
}

TEST(Groups, XYGroupsAddAndDelete) {
    CDataManager dm;
    dm.SetStateFlags(kStateConditionOpen);
    XYGroup group;
    group.numOfXYChan = 1;
    group.xChan[0].xCchannel = 4;
    EXPECT_EQ(dm.AddXYGroup(group), 1);
    EXPECT_EQ(+dm.GetXYGroup(0)->xChan[0].xCchannel, 4);
    // The test fills only xChan[0]; the second entry still reads back with a lineFlag of 1.
    EXPECT_EQ(+dm.GetXYGroup(0)->xChan[1].lineFlag, 1);
    EXPECT_EQ(dm.DeleteXYGroup(0), 0);
    EXPECT_EQ(dm.GetXYGroupCount(), 0);
}

TEST(PulseAndResampledLists, FindByFirstField) {
    CDataManager dm;
    RotationPulseInfo pulse;
    pulse.pulseChannel = 7;
    dm.AddRotationPulse(pulse);
    EXPECT_EQ(dm.FindRotationPulse(7), 0);
    EXPECT_EQ(dm.DeleteRotationPulse(1), -1);
    ResampledChanInfo res;
    res.resampChannel = 12;
    dm.AddResampledChan(res);
    // Equal ids are accepted and both are stored; the search returns the first.
    dm.AddResampledChan(res);
    EXPECT_EQ(dm.FindResampledChan(12), 0);
    EXPECT_EQ(dm.GetResampledChanCount(), 2);
    dm.ClearResampledChans();
    EXPECT_EQ(dm.FindResampledChan(12), -1);
}

TEST(DataFileNames, IndexRulesAndExactMatch) {
    CDataManager dm;
    char buffer[MAX_PATH] = "unchanged";
    // A bad index leaves the caller's buffer as it was, so the buffer needs valid text before the
    // call.
    EXPECT_STREQ(dm.GetDataFileNameAt(buffer, -1), "unchanged");
    EXPECT_EQ(dm.RemoveCurrentDataFileName(), -1);
    dm.AddDataFileName("A_0001_M000.MXD");
    dm.AddDataFileNameString("A_0002_M000.MXD");
    EXPECT_EQ(dm.FindDataFileName("a_0001_M000.MXD"), -1);  // case counts
    EXPECT_EQ(dm.FindDataFileNameString("A_0002_M000.MXD"), 1);
    EXPECT_STREQ(dm.GetDataFileNameAt(buffer, 1), "A_0002_M000.MXD");
    EXPECT_STREQ(dm.GetCurrentDataFileName(buffer), "A_0002_M000.MXD");  // index -1: unchanged
    EXPECT_EQ(dm.RemoveDataFileName(0), 0);
    EXPECT_EQ(dm.GetDataFileNameCount(), 1);
}

TEST(DataFileNames, ListingTakesOneFilePerTriggerOfTheCodeOnly) {
    mvxtest::TempDir dir;
    // Trigger 0001 has two files but is listed once, by its M000 name; 0002 is listed through
    // V001, while 0003 with only M001 is not. TEST_B is a different code although it starts with
    // TEST, and the MXR file is passed over.
    for (const char* name : {"TEST_0001_M000.MXD", "TEST_0001_V001.MXD", "TEST_0002_V001.MXD",
                             "TEST_0003_M001.MXD", "TEST_B_0004_M000.MXD", "TEST_0005_M000.MXR"}) {
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File(name), "x"));
    }
    CDataManager dm;
    dm.SetDataFolder(dir.path().c_str());
    // Listing replaces the earlier contents, so this name must be gone from the count of 2 below.
    dm.AddDataFileName("old");
    dm.SetTestCode("TEST");
    dm.ListOwnDataFileNames();
    ASSERT_EQ(dm.GetDataFileNameCount(), 2);
    char buffer[MAX_PATH];
    EXPECT_STREQ(dm.GetDataFileNameAt(buffer, 0), "TEST_0001_M000.MXD");
    EXPECT_STREQ(dm.GetDataFileNameAt(buffer, 1), "TEST_0002_V001.MXD");
    EXPECT_EQ(dm.IsListingDataFiles(), 0);
    dm.ListDataFileNames("TEST_B");
    ASSERT_EQ(dm.GetDataFileNameCount(), 1);
    EXPECT_STREQ(dm.GetDataFileNameAt(buffer, 0), "TEST_B_0004_M000.MXD");
    dm.ListDataFileNames("NONE");
    EXPECT_EQ(dm.GetDataFileNameCount(), 0);
}

}  // namespace
