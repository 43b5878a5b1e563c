#include "manager/data_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "data/util/error_codes.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "platform/win_types.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::FakeViewSet;

ChanInfo MakeChan(int id, int type, double rate = 1000.0) {
    ChanInfo chan;
    InitChanInfo(chan);
    chan.chanIndex = id;
    chan.type = type;
    chan.samplingRate = rate;
    return chan;
}

TEST(DataManagerNames, TextAndStringFormsAgree) {
    CLxDataManager dm;
    char buffer[MAX_PATH] = "junk";
    dm.SetDataFolder("/data");
    EXPECT_EQ(dm.GetDataFolderString(), "/data");
    EXPECT_STREQ(dm.GetDataFolder(buffer), "/data");
    dm.SetTestCodeString(std::string());
    EXPECT_STREQ(dm.GetTestCode(buffer), "");
    dm.SetCondFileNameString("試験.MXC");
    EXPECT_STREQ(dm.GetCondFileName(buffer), "試験.MXC");
    dm.SetCondFileExt("MXT");
    EXPECT_EQ(dm.GetCondFileExtString(), "MXT");
}

TEST(DataManagerTexts, DataLengthRoundsUpToTheNextSecond) {
    struct Case {
        double ms;
        int state;
        const char* text;
    };
    const Case cases[] = {
        {3600000.0, kStateDataOpen, "1:00:00"},
        {3600000.5, kStateDataOpen, "1:00:01"},
        {61000.0, kStateDataOpen, "0:01:01"},
        {3600000.0, kStateConditionOpen, "0:00:00"},
    };
    for (const Case& c : cases) {
        struct Probe : CDataManager {
            void SetLength(double ms) { dataLength_ = ms; }
        } dm;
        dm.SetLength(c.ms);
        dm.SetStateFlags(c.state);
        char buffer[MAX_PATH];
        EXPECT_STREQ(dm.GetDataLengthText(buffer), c.text) << c.ms;
    }
}

TEST(DataManagerTexts, TriggerNumberWithoutDataIsZeros) {
    CDataManager dm;
    char buffer[MAX_PATH];
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "0000");
    dm.SetTriggerNoDigits(5);
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "00000");
}

TEST(DataManagerState, ConcurrentBitChangesAreNotLost) {
    CDataManager dm;
    dm.SetStateFlags(kStateConditionOpen);
    std::atomic<bool> stop{false};
    auto toggler = [&](std::int32_t bit) {
        while (!stop.load()) {
            dm.SetStateBit(bit);
            dm.ClearStateBit(bit);
        }
        dm.SetStateBit(bit);
    };
    std::thread a(toggler, kStateTriggerRecording);
    std::thread b(toggler, kStateDbCalMonitor);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop.store(true);
    a.join();
    b.join();
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen | kStateTriggerRecording | kStateDbCalMonitor);
}

TEST(DataManagerError, SetClearAndRecord) {
    CDataManager dm;
    dm.SetError(kErrorConditionRead, "/x/A.MXC");
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionRead);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "/x/A.MXC");
    dm.ClearError();
    EXPECT_EQ(+dm.GetErrorInfo()->code, 0);
    EXPECT_TRUE(dm.GetErrorInfo()->detail.empty());
}

TEST(DataManagerLxSaves, BelowTheLxLayerFailWithoutError) {
    CDataFileManager dm;
    dm.SetError(kErrorDataFileRead, "kept");
    EXPECT_EQ(dm.SaveLxCondition("A.MXC"), -1);
    EXPECT_EQ(dm.SaveOpenLxConditionIfExists(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "kept");
}

TEST(DataManagerSaves, IfExistsRefusesAMissingFile) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    dm.SetCondFileName("A.MXT");
    EXPECT_EQ(dm.SaveOpenConditionIfExists(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorTemplateWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("A.MXT"));
    dm.SetCondFileName("A.MXC");
    EXPECT_EQ(dm.SaveOpenConditionIfExists(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionWrite);
    // Read-only: every save succeeds without writing, but only with a view set linked.
    dm.SetReadOnly(1);
    EXPECT_EQ(dm.SaveOpenCondition(), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("A.MXC")));
    dm.SetViewSet(nullptr);
    EXPECT_EQ(dm.SaveOpenCondition(), -1);
}

TEST(DataManagerClear, EmptiesNamesListsAndStateButKeepsSettings) {
    FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetHardware(3);
    dm.SetTriggerNoDigits(5);
    dm.SetDataFolder("/d");
    dm.SetTestCode("A");
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    dm.AddChanInfo(MakeChan(1, 0));
    dm.AddDataFileName("A_0001_M000.MXD");
    dm.SetError(kErrorConditionRead, "x");
    dm.Clear();
    EXPECT_EQ(views.deleted, 1);
    EXPECT_EQ(dm.GetStateFlags(), 0);
    EXPECT_TRUE(dm.GetDataFolderString().empty());
    EXPECT_TRUE(dm.GetTestCodeString().empty());
    EXPECT_EQ(dm.GetChanInfoCount(), 0);
    EXPECT_EQ(dm.GetDataFileNameCount(), 0);
    EXPECT_EQ(dm.GetErrorCode(), 0);
    EXPECT_EQ(dm.GetHardware(), 3);
    EXPECT_EQ(dm.GetTriggerNoDigits(), 5);
    EXPECT_EQ(dm.GetMeasCond(), nullptr);
    EXPECT_EQ(dm.GetLxMeasCond(), nullptr);
}

TEST(DataManagerRates, ChannelListRatesWhileAConditionIsOpen) {
    CDataManager dm;
    dm.AddChanInfo(MakeChan(1, 0, 1000.0));
    dm.AddChanInfo(MakeChan(2, 0, 48000.0));
    dm.AddChanInfo(MakeChan(3, 1, 500.0));
    EXPECT_EQ(dm.GetMaxSamplingRate(), 0.0);
    dm.SetStateFlags(kStateConditionOpen);
    EXPECT_EQ(dm.GetMaxSamplingRate(), 48000.0);
    EXPECT_EQ(dm.GetMinSamplingRate(), 500.0);
    TYGroup group;
    InitTYGroup(group);
    group.numOfYChan = 3;
    group.yChan[0].channel = 1;
    group.yChan[1].channel = 99;  // not in the list: skipped
    group.yChan[2].channel = 2;
    EXPECT_EQ(dm.GetTYGroupMaxRate(&group), 48000.0);
    EXPECT_EQ(dm.GetTYGroupMinRate(&group), 1000.0);
    group.numOfYChan = 1;
    group.yChan[0].channel = 99;
    EXPECT_EQ(dm.GetTYGroupMaxRate(&group), 0.0);
}

}  // namespace
