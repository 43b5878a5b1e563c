// New LX test conditions: the default and the empty condition, naming, ranges after an edit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/util/error_codes.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::FakeViewSet;

TEST(LxConditionCreate, DefaultConditionAndGroup) {
    FakeViewSet views;
    CLxDataManager dm;
    // Creating a condition also asks the view set for its default views, which the counter checks.
    // Tests further down create conditions without a view set, so it is optional.
    dm.SetViewSet(&views);
    ASSERT_EQ(dm.CreateCondition("MXT", "A1"), 0);
    EXPECT_EQ(dm.GetCondFileNameString(), "A1.MXT");
    EXPECT_EQ(dm.GetCondFileExtString(), "MXT");
    EXPECT_EQ(dm.GetTestCodeString(), "A1");
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
    EXPECT_EQ(dm.GetHardware(), 4);
    EXPECT_EQ(views.defaults, 1);

    const LxMeasCond& cond = *dm.GetLxMeasCond();
    EXPECT_STREQ(cond.id, "MXT");
    EXPECT_STREQ(cond.version, "2.00a");
    EXPECT_EQ(+cond.hardware, 4);
    EXPECT_EQ(+cond.acqTime, 120);
    EXPECT_EQ(+cond.redrawCycle, 100);
    EXPECT_EQ(+cond.mode, 0);
    const plat::LocalTime now = plat::GetLocalTime();
    char today[16];
    std::snprintf(today, sizeof today, "%04d/%02d/%02d", now.year, now.month, now.day);
    EXPECT_STREQ(cond.makeDate, today);
    EXPECT_EQ(+cond.lxAuxId, -1);
    EXPECT_EQ(+cond.lxAuxValue, 1);

    ASSERT_EQ(+cond.numOfModule, 2);
    EXPECT_STREQ(cond.pModInfo[0].name, "DC100 AMP (IN)");
    EXPECT_STREQ(cond.pModInfo[1].name, "AO100 AMP (OUT)");
    EXPECT_EQ(+cond.pModInfo[1].AmpID, kLxAmpAo100Out);
    EXPECT_EQ(+cond.pModInfo[1].SynchroModNo, 1);
    // A flag of 0 means that the module is switched on.
    EXPECT_EQ(+cond.pModInfo[0].validFlag, 0);
    EXPECT_EQ(+cond.pModInfo[0].useChannel, 8);

    ASSERT_EQ(+cond.numOfMchannel, 8);
    ASSERT_EQ(+cond.numOfOchannel, 8);
    for (int c = 1; c <= 8; ++c) {
        const LxChanInfo& chan = cond.pMchanInfo[c - 1];
        char name[16];
        std::snprintf(name, sizeof name, "CH-%d", c);
        EXPECT_STREQ(chan.name, name);
        EXPECT_EQ(+chan.chanIndex, c);
        EXPECT_EQ(+chan.SlotNum, 0);
        EXPECT_EQ(+chan.rangeID, 3);
        EXPECT_EQ(+chan.samplingRate, 1500.0);
        EXPECT_EQ(+chan.decimalPoint, 3);  // from the channel defaults
        const OchanInfo& out = cond.pOchanInfo[c - 1];
        // The output kind sits above the low 16 bits and the channel number in them, so oc1 is
        // 262145. Measured channels have nothing in the upper part, and their id equals their
        // number.
        EXPECT_EQ(+out.chanIndex, 4 * 65536 + c);  // oc<c>
        // Outputs belong to slot 1, the AO100 module, and measured channels to slot 0, the DC100
        // module.
        EXPECT_EQ(+out.SlotNum, 1);
        EXPECT_EQ(+out.rangeID, 1);
        EXPECT_EQ(+out.SrcChanIndex, c);  // fed from ch<c>
    }

    ASSERT_EQ(dm.GetTYGroupCount(), 1);
    const TYGroup& group = *dm.GetTYGroup(0);
    EXPECT_STREQ(group.name, "TY-Group 1");
    ASSERT_EQ(+group.numOfYChan, 2);
    EXPECT_EQ(+group.yChan[0].channel, 1);
    EXPECT_EQ(+group.yChan[0].dispRangeMax, 5.0);
    EXPECT_EQ(+group.yChan[0].dispRangeMin, -5.0);
    EXPECT_EQ(+group.yChan[0].dispFlag, 0);
    EXPECT_EQ(+group.yChan[0].line.color, 255u);
    EXPECT_EQ(+group.yChan[1].channel, 2);
    EXPECT_EQ(+group.yChan[1].dispRangeMax, 6.0);
    EXPECT_EQ(+group.yChan[1].dispRangeMin, -4.0);
    EXPECT_EQ(+group.yChan[1].dispFlag, 1);
    EXPECT_EQ(+group.yChan[1].line.color, 65280u);
    // Entries beyond numOfYChan are marked as unused with -1.
    EXPECT_EQ(+group.yChan[2].channel, -1);

    // Creating again is allowed while only a condition is open. It replaces the earlier condition
    // together with its groups.
    ASSERT_EQ(dm.CreateCondition("MXC", "A1"), 0);
    EXPECT_EQ(dm.GetCondFileNameString(), "A1.MXC");
    EXPECT_STREQ(dm.GetLxMeasCond()->id, "MXC");
    EXPECT_EQ(dm.GetTYGroupCount(), 1);  // rebuilt, not added
}

TEST(LxConditionCreate, SavedConditionHasItsLayoutSizeAndReadsBack) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(dm.CreateCondition("MXT", "A1"), 0);
    // The size expected below adds up to 28649 bytes, of which the eight channel records take
    // 10992. A record that grows or shrinks changes the file layout, and this sum shows it.
    ASSERT_EQ(dm.SaveOpenLxCondition(), 0);
    // LX block with 2 modules, 8 channels, 8 outputs; after-info with one T-Y group; one
    // empty chain entry.
    EXPECT_EQ(plat::GetFileSize(dir.File("A1.MXT")), 7488 + 2 * 148 + 8 * 1374 + 8 * 148 + 1176 + 7501 + 12);

    // A second manager reads the file, so nothing found in it can be left over from the one that
    // saved.
    CLxDataManager reader;
    reader.SetViewSet(&views);
    reader.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(reader.ReadCondition("A1.MXT"), 0);
    EXPECT_EQ(reader.GetCondFileExtString(), "MXT");
    EXPECT_EQ(reader.GetChanInfoCount(), 8);
    EXPECT_EQ(reader.GetHardware(), 4);
    // The last output record is checked because it comes out right only if the records before it
    // were read with their proper sizes.
    EXPECT_EQ(+reader.GetLxMeasCond()->pOchanInfo[7].SrcChanIndex, 8);
    EXPECT_EQ(reader.GetTYGroupCount(), 1);
}

TEST(LxConditionCreate, RefusedWhileDataFilesAreOpen) {
    FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetTestCode("OLD");
    // The data-open flag is what causes the refusal; an open condition alone does not prevent a
    // new one.
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    // A refused call must leave an earlier error standing, so the check for open data comes before
    // the error is cleared.
    dm.SetError(kErrorDataFileRead, "kept");
    EXPECT_EQ(dm.CreateCondition("MXC", "A"), -1);
    EXPECT_EQ(dm.CreateEmptyCondition("A"), -1);
    EXPECT_EQ(dm.GetTestCodeString(), "OLD");
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    // Creating a default condition would have set two modules, so 0 shows that the condition
    // itself was not touched.
    EXPECT_EQ(+dm.GetLxMeasCond()->numOfModule, 0);
    EXPECT_EQ(views.defaults, 0);
}

TEST(LxConditionCreate, EmptyConditionAndKindChange) {
    FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    // Unlike a refused call, a successful one clears the earlier error.
    dm.SetError(kErrorDataFileRead, "gone");
    ASSERT_EQ(dm.CreateEmptyCondition("D"), 0);
    EXPECT_EQ(dm.GetErrorCode(), 0);
    EXPECT_EQ(dm.GetCondFileNameString(), "D.MXC");
    EXPECT_EQ(dm.GetCondFileExtString(), "MXC");
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
    EXPECT_EQ(dm.GetHardware(), 4);
    EXPECT_EQ(views.defaults, 1);
    const LxMeasCond& cond = *dm.GetLxMeasCond();
    EXPECT_STREQ(cond.id, "MXC");
    EXPECT_EQ(+cond.acqTime, 120);
    EXPECT_EQ(+cond.numOfModule, 0);
    // An empty condition has no channel array at all, so code must go by the channel count before
    // it uses the pointer.
    EXPECT_TRUE(cond.pMchanInfo == nullptr);
    EXPECT_EQ(+cond.numOfOchannel, 0);
    EXPECT_EQ(+cond.lxAuxValue, 0);
    EXPECT_EQ(dm.GetTYGroupCount(), 0);  // fewer than two channels: no group

    // Naming replaces the whole state word with kStateConditionOpen.
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen | kStateMonitoring);
    // Changing the kind succeeds even with data files open, where the two create calls refuse. It
    // renames the condition and does not rebuild it.
    ASSERT_EQ(dm.SetConditionKind("MXT", "T1"), 0);
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
    EXPECT_STREQ(dm.GetLxMeasCond()->id, "MXT");
    EXPECT_EQ(dm.GetCondFileNameString(), "T1.MXT");
    EXPECT_EQ(dm.GetTestCodeString(), "T1");
    EXPECT_EQ(dm.GetCondFileExtString(), "MXT");
}

TEST(LxConditionCreate, GroupNeedsTwoChannels) {
    CLxDataManager dm;
    ASSERT_EQ(dm.CreateCondition("MXC", "A"), 0);
    LxMeasCond& cond = *dm.GetLxMeasCond();
    cond.numOfMchannel = 1;  // the array keeps its eight records; only the count matters here
    EXPECT_EQ(dm.CreateDefaultTYGroups(), 0);
    EXPECT_EQ(dm.GetTYGroupCount(), 0);
    // Brings the count back in step with the eight records before the manager is destroyed.
    cond.numOfMchannel = 8;
}

TEST(LxConditionCreate, RangesFollowTheModulesAmplifier) {
    CLxDataManager dm;
    ASSERT_EQ(dm.CreateCondition("MXC", "A"), 0);
    LxMeasCond& cond = *dm.GetLxMeasCond();
    cond.DevInfo.sampID = 4;            // 24 kHz in the first clock series
    // Slot 1 held the AO100 output module of the default condition; now measured channels can be
    // assigned to it.
    cond.pModInfo[1].AmpID = kLxAmpSt;  // a strain module in slot 1
    cond.pModInfo[1].STunitID = 1;
    LxChanInfo* ch = cond.pMchanInfo;
    ch[1].SlotNum = 1;  // strain, excitation on: mV/V
    ch[1].rangeID = 2;
    ch[2].SlotNum = 1;  // strain, excitation off: V
    ch[2].rangeID = 2;
    ch[2].STexcitationID = 0;
    // The condition has two modules, so slot 5 lies beyond the array. The lookup must check the
    // slot before it reads a module.
    ch[3].SlotNum = 5;  // no such module
    // A leftover factor, to show that a channel without a module is reset to 1.0 and 0.0 and does
    // not keep its old range.
    ch[3].inputConvA = 9.0;
    ch[4].rangeID = 0x103;  // only the low byte is a range code
    // If both units had the same factor, the checks of ch[1] and ch[2] could not tell whether the
    // excitation was taken into account.
    ASSERT_NE(LxStRangeValuePerCount(2, "V"), LxStRangeValuePerCount(2, "mV/V"));

    EXPECT_EQ(dm.UpdateConditionRanges(), 0);
    // The rate comes from the device's clock setting and not from the module, so ch[3] gets it too
    // although its slot has no module.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(+ch[i].samplingRate, 24000.0) << i;
    EXPECT_EQ(+ch[0].inputConvA, LxDcRangeValuePerCount(3));
    EXPECT_EQ(+ch[0].inputConvB, LxDcRangeOffset(3));
    EXPECT_EQ(+ch[1].inputConvA, LxStRangeValuePerCount(2, "mV/V"));
    EXPECT_EQ(+ch[2].inputConvA, LxStRangeValuePerCount(2, "V"));
    EXPECT_EQ(+ch[2].inputConvB, LxStRangeOffset(2, "V"));
    EXPECT_EQ(+ch[3].inputConvA, 1.0);
    EXPECT_EQ(+ch[3].inputConvB, 0.0);
    // 0x103 with its upper byte removed is 3, the same DC range as ch[0].
    EXPECT_EQ(+ch[4].inputConvA, LxDcRangeValuePerCount(3));
}

TEST(LxConditionCreate, MemosGoToTheConditionThatPrintingReads) {
    CLxDataManager dm;
    ASSERT_EQ(dm.CreateCondition("MXC", "A"), 0);
    // The LX condition and the general one returned by GetMeasCond are separate records, so texts
    // entered here reach the other only through SyncMemosToMeasCond.
    std::strcpy(dm.GetLxMeasCond()->memo3, "メモ3");
    std::strcpy(dm.GetLxMeasCond()->comment, "コメント");
    EXPECT_EQ(dm.SyncMemosToMeasCond(), 0);
    EXPECT_STREQ(dm.GetMeasCond()->memo3, "メモ3");
    EXPECT_STREQ(dm.GetMeasCond()->comment, "コメント");
    // A memo that was left empty stays empty in the copy.
    EXPECT_STREQ(dm.GetMeasCond()->memo1, "");
}

}  // namespace
