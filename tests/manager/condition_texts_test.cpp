// The condition report and the diagnostic dumps of a filled LX condition, compared with the
// expected texts kept as fixtures (CP932 bytes); and the report's trigger lines per mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/win_types.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace {

// An empty result makes Compare stop, so a fixture can't stand for an empty text.
std::string Fixture(const char* name) {
    return mvxtest::ReadBytes(mvxtest::FixturePath(std::string("manager/") + name));
}

// Regenerates a fixture instead of comparing when MVX_UPDATE_FIXTURES is set.
void Compare(const std::string& actual, const char* name) {
    // Any value of the variable counts, since only its presence is tested. In this mode nothing is
    // compared: a test passes once the file is written, so it takes a second run without the
    // variable to check the new fixture.
    if (std::getenv("MVX_UPDATE_FIXTURES") != nullptr) {
        ASSERT_TRUE(mvxtest::WriteBytes(mvxtest::FixturePath(std::string("manager/") + name), actual));
        return;
    }
    const std::string expected = Fixture(name);
    // A fatal assertion in a helper returns from the helper only, so a test goes on to its next
    // Compare after this one stops.
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(actual, expected) << name;
}

// A flag of 0 means on here: the module starts out valid, and a test sets validFlag to 1 to make
// it invalid.
LxModInfo Module(int amp, int channels, int useChannel, const char* name) {
    LxModInfo m;
    m.validFlag = 0;
    m.useFlag = 0;
    m.AmpID = amp;
    m.numOfChannel = channels;
    m.useChannel = useChannel;
    std::snprintf(m.name, sizeof m.name, "%s", name);
    return m;
}

// A ZU-120 condition: a 4-of-8 DC100 module, a strain module, an output module, an invalid
// module and the pulse module; channels with every kind of setting.
class FilledCondition : public ::testing::Test {
protected:
    // The manager needs its view set and folder before the condition is created, and the rest
    // fills the records that CreateCondition leaves. If a fatal assertion fails here, gtest skips
    // the test body.
    void SetUp() override {
        dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
        ASSERT_EQ(dm.CreateCondition("MXC", "FULL"), 0);
        LxMeasCond& c = *dm.GetLxMeasCond();
        c.hardware = 5;
        std::snprintf(c.makeDate, sizeof c.makeDate, "2026/01/02");
        c.DevInfo.baseSampID = 1;
        c.DevInfo.sampID = 48;
        c.redrawCycle = 250;
        c.fanMode = 2;
        // The position in this array is the slot number that the channels and outputs below refer
        // to, so reordering the modules moves every channel to another amplifier.
        LxModInfo modules[5] = {Module(kLxAmpDc100In, 8, 4, "DC100 AMP (IN)"),
                                Module(kLxAmpSt, 2, 8, "ST AMP"),
                                Module(kLxAmpAo100Out, 2, 8, "AO100 AMP (OUT)"),
                                Module(kLxAmpPa2, 8, 8, "PA2 AMP"), Module(kLxAmpTacho, 2, 0, "TACHO")};
        modules[1].STunitID = 1;
        modules[2].srcSlot = 0;
        modules[3].validFlag = 1;
        modules[4].useTachoChan = 1;
        ReplaceLxModules(c, modules, 5);
        LxChanInfo* ch = ReplaceLxChannels(c, nullptr, 8);
        // Four channels go to the DC100 module, two to the strain module and two to the pulse
        // module. None goes to slot 2, which holds outputs, or to slot 3, which is invalid.
        const int slots[8] = {0, 0, 0, 0, 1, 1, 4, 4};
        for (int i = 0; i < 8; ++i) {
            ch[i].chanIndex = MakeChannelId(0, i + 1);
            ch[i].SlotNum = slots[i];
            ch[i].rangeID = 3;
            std::snprintf(ch[i].name, sizeof ch[i].name, "チャンネル%d", i + 1);
            std::snprintf(ch[i].unit, sizeof ch[i].unit, "%s", i < 4 ? "V" : "mV/V");
            ch[i].samplingRate = 1000.0;
        }
        // Index 1 is channel 2, the one invalid channel; the second output below still names it as
        // its source.
        ch[1].validFlag = 1;
        ch[2].euConvFlag = 0;
        ch[2].euConvA = 2.5;
        ch[2].euConvB = -1;
        ch[3].dBadjustFlag = 0;
        ch[3].dBstandard = 94;
        ch[3].dBadjust = 0.125;
        ch[3].alarmFlag = 0;
        ch[3].alarmHighLow = -1;
        ch[3].alarmLevel = 4.5;
        ch[4].STfilterID = 1;
        ch[5].STexcitationID = 0;
        ch[6].tachoInfo = TachoInfo{4, 2, 3, 4, 60, 0};
        ch[6].rangeID = 2;
        ch[6].alarmFlag = 0;
        ch[7].tachoInfo = TachoInfo{1, 0, 1, 1, 1, 1};
        OchanInfo* out = ReplaceLxOutputs(c, nullptr, 2);
        for (int k = 0; k < 2; ++k) {
            out[k].chanIndex = MakeChannelId(4, k + 1);
            out[k].SlotNum = 2;
            out[k].rangeID = k;  // 0 is shown, and kept, as 1
            out[k].SrcChanIndex = MakeChannelId(0, k + 1);
        }
        c.mode = 2;
        c.onnTrigger.validFlag = 4;
        c.onnTrigger.chan[0] = TrigChan{MakeChannelId(0, 1), 1.5, 1, 0};
        // This is the virtual channel that is added to the after-info further down, so the on
        // trigger mixes a measured and a virtual source.
        c.onnTrigger.chan[1] = TrigChan{MakeChannelId(1, 1), 2.0, 0, 0};
        c.preTrigMsec = 100;
        c.pstTrigMsec = 200;
        c.offTrigDelayTime = 300;
        c.acqTime = 3725;
        std::snprintf(c.memo1, sizeof c.memo1, "試験メモ");
        std::snprintf(c.comment, sizeof c.comment, "comment text");

        AfterInfo& a = *dm.GetAfterInfo();
        ChanInfo* v = ReplaceVirtualChannels(a, nullptr, 1);
        v[0].chanIndex = MakeChannelId(1, 1);
        std::snprintf(v[0].name, sizeof v[0].name, "SUM");
        std::snprintf(v[0].unit, sizeof v[0].unit, "V");
        a.pTYGroup[0].yChan[1].line.style = 3;
        XYGroup xy;
        std::snprintf(xy.name, sizeof xy.name, "XY-Group 1");
        xy.numOfXYChan = 1;
        xy.xChan[0].xCchannel = MakeChannelId(0, 1);
        // Channel 3 is the one with the conversion of 2.5 and -1 set above.
        xy.xChan[0].yCchannel = MakeChannelId(0, 3);
        xy.xChan[0].line.color = RGB(1, 2, 3);
        xy.xChan[0].yDispFlag = 0;
        dm.AddXYGroup(xy);
        ArithmeticInfo calc;
        std::snprintf(calc.result, sizeof calc.result, "vc1");
        std::snprintf(calc.assignOp, sizeof calc.assignOp, "=");
        std::snprintf(calc.formula, sizeof calc.formula, "ch1+ch3");
        std::snprintf(calc.name, sizeof calc.name, "SUM");
        std::snprintf(calc.unit, sizeof calc.unit, "V");
        std::snprintf(calc.remarks, sizeof calc.remarks, "合計");
        // The after-info owns its calculation array.
        a.pArithmeticInfo = new ArithmeticInfo[1]{calc};
        // The count has to match the length of the array allocated just before it.
        a.numOfArithmetic = 1;
    }
    // The report without its first line (today's date).
    std::string Report() {
        std::string out;
        dm.WriteConditionReport(out);
        // If the report had no line break, find would give npos, npos + 1 wraps to 0 and the whole
        // text would be compared.
        return out.substr(out.find('\n') + 1);
    }

    // Members are destroyed in reverse order, so the manager goes first, while the view set it
    // points to and its folder still exist.
    mvxtest::TempDir dir;
    mvxtest::FakeViewSet views;
    CLxDataManager dm;
};

TEST_F(FilledCondition, ReportMatchesItsFixture) {
    Compare(Report(), "condition_report.txt");
    // Writing the report changes the condition: output 0 was set up with rangeID 0 and holds 1
    // afterwards. The unary plus passes a plain value, so the macro binds no reference to the
    // field.
    EXPECT_EQ(+dm.GetLxMeasCond()->pOchanInfo[0].rangeID, 1);
}

TEST_F(FilledCondition, DumpsMatchTheirFixtures) {
    dm.DumpMeasCond("lx.txt");
    Compare(mvxtest::ReadBytes(dir.File("lx.txt")), "lx_meas_cond_dump.txt");
    // The qualified name runs the base class's dump on the same object, which writes its own
    // layout and is checked by a few pieces rather than a fixture.
    dm.CDataManager::DumpMeasCond("ro1.txt");
    const std::string ro1 = mvxtest::ReadBytes(dir.File("ro1.txt"));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(ro1.rfind("MeasCond\r\nid=", 0), 0u);
    EXPECT_NE(ro1.find("\r\n\r\nAfterInfo\r\nnumOfVchannel=1\r\n"), std::string::npos);
    EXPECT_NE(ro1.find("pVchanInfo[0].extCoef=1.000000\r\n"), std::string::npos);
    // The channel records are built from the condition here; the dump that follows prints them.
    ASSERT_EQ(dm.InitDataFromCondition(), 0);
    dm.DumpChanData("chan.txt");
    Compare(mvxtest::ReadBytes(dir.File("chan.txt")), "chan_data_dump.txt");
}

TEST(ConditionReport, TriggerLinesByMode) {
    mvxtest::FakeViewSet views;
    CLxDataManager dm;
    dm.SetViewSet(&views);
    ASSERT_EQ(dm.CreateCondition("MXC", "T"), 0);
    LxMeasCond& c = *dm.GetLxMeasCond();
    c.mode = 3;
    // The first member is the divide flag, where 0 prints ON. The 600 seconds of the interval
    // print as 10 minute, and the save time prints as a dash as long as the flag is 0.
    c.SaveInfo = SaveInfo{0, 600, 600};
    std::string out;
    dm.WriteConditionReport(out);
    EXPECT_NE(out.find("Trigger Mode\tTIME\nOn Trigger\nChannel\tThreshold\tType\nNONE\t-\t-\n"),
              std::string::npos);
    EXPECT_NE(out.find("Pre Trigger Time\t-\nPost Trigger Time\t-\nMax Trigger Time\t-\n"),
              std::string::npos);
    EXPECT_NE(out.find("Divide Save\tON\nSave Interval\t10 minute\nSave Time\t-\n"), std::string::npos);
    c.SaveInfo.diveideFlag = 1;
    // The text is emptied so that a match can only come from the new report.
    out.clear();
    dm.WriteConditionReport(out);
    EXPECT_NE(out.find("Divide Save\tOFF\nSave Interval\t10 minute\nSave Time\t600 sec\n"),
              std::string::npos);
    // In mode 0 the interval prints as a dash although 600 is still stored.
    c.mode = 0;
    out.clear();
    dm.WriteConditionReport(out);
    EXPECT_NE(out.find("Off Trigger Delay Time\t-\nTrash Data Time\t-\nDivide Save\tOFF\nSave Interval\t-\n"),
              std::string::npos);
}

// No condition is created and no view set is given, so the report has to cope with a manager as it
// was constructed.
TEST(ConditionReport, EmptyConditionKeepsEverySection) {
    CLxDataManager dm;
    std::string out;
    dm.WriteConditionReport(out);
    for (const char* heading : {"[Measure]\n", "[Channel]\n", "[Trigger]\n", "[T-Y Group]\n", "[X-Y Group]\n",
                                "[Calc]\n", "[Comment]\n", "Memo5\t\nComment\t\n"})
        EXPECT_NE(out.find(heading), std::string::npos) << heading;
    EXPECT_EQ(out.back(), '\n');
}

}  // namespace
