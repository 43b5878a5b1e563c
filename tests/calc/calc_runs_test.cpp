#include "calc/calc_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calc/special_text_forms.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "manager/data_file_fixture.h"
#include "manager/fake_view_set.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::Ch;
using mvxtest::Vc;

constexpr int kRows = 64;

// A recorded trigger of ch1 (analog, value 10·row) and ch2 (10·row + 1; digital words where the
// test says so), opened through the data manager.
struct CalcRunTest : ::testing::Test {
    mvxtest::TempDir dir;
    mvxtest::OpenProbe dm;
    mvxtest::FakeViewSet views;
    ErrorInfo error;

    void Open(bool digitalCh2 = false) {
        dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
        dm.measured = {mvxtest::MakeChanInfo(Ch(1)), mvxtest::MakeChanInfo(Ch(2))};
        mvxtest::ColumnSpec ch2{Ch(2)};
        ch2.signal = digitalCh2 ? 1 : 0;
        mvxtest::WriteCountFile(dir.File("TEST_00001_M000.MXD"), 1, 0, 1000.0, kRows, {{Ch(1)}, ch2});
        ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    }
    void SetLines(const std::vector<ArithmeticInfo>& lines) {
        AfterInfo* after = dm.GetAfterInfo();
        delete[] after->pArithmeticInfo;
        after->pArithmeticInfo = new ArithmeticInfo[lines.size()];
        for (std::size_t i = 0; i < lines.size(); ++i) after->pArithmeticInfo[i] = lines[i];
        after->numOfArithmetic = static_cast<std::int32_t>(lines.size());
    }
    int Run() { return RunCalcDefinitions(dm, error, 0, dir.File("MvxConstVal.txt").c_str()); }
    // The condition as it was saved: its virtual channels come back with the next opening.
    void Reopen() {
        const AfterInfo* after = dm.GetAfterInfo();
        dm.virtuals.assign(after->pVchanInfo, after->pVchanInfo + after->numOfVchannel);
        ASSERT_EQ(dm.OpenDataFile("TEST_00001_M000.MXD"), 0);
    }
    std::vector<float> Values(std::int32_t id) {
        const int i = dm.FindChanData(id);
        if (i < 0) return {};
        const ChanData* data = dm.GetChanData(i);
        return std::vector<float>(data->Values(), data->Values() + data->dtCount);
    }
};

ArithmeticInfo Line(const char* result, const char* op, const char* formula, const char* name = "") {
    ArithmeticInfo line;
    std::strcpy(line.result, result);
    std::strcpy(line.assignOp, op);
    std::strcpy(line.formula, formula);
    std::strcpy(line.name, name);
    std::strcpy(line.unit, "V");
    return line;
}

// A second-order Butterworth low-pass at 0.2 of the rate.
FilterParams Lowpass(std::int32_t source, std::int32_t result) {
    FilterParams filter;
    filter.source = source;
    filter.result = result;
    filter.filterType = 3;
    filter.highCutoff = 0.2f;
    filter.normalized = 1;
    filter.order = 2;
    return filter;
}

TEST_F(CalcRunTest, FormulaLinesAreStoredAsDataFilesAndComeBackWithTheData) {
    Open();
    SetLines({Line("vc1", "=", "ch1 * 2 + ch2", "sum"), Line("vc2", "=", "vc1 - ch1", "rest")});
    ASSERT_EQ(Run(), 0) << error.code << " " << error.detail;
    EXPECT_TRUE(plat::FileExists(dir.File("TEST_00001_V001.MXD")));
    EXPECT_TRUE(plat::FileExists(dir.File("TEST_00001_V002.MXD")));
    EXPECT_TRUE(plat::FileExists(dir.File("TEST.MXC")));
    const AfterInfo* after = dm.GetAfterInfo();
    ASSERT_EQ(after->numOfVchannel, 2);
    EXPECT_STREQ(after->pVchanInfo[0].name, "sum");
    EXPECT_EQ(after->pVchanInfo[0].validFlag, 2);
    const double rate = after->pVchanInfo[0].samplingRate;
    EXPECT_EQ(rate, 1000.0);

    Reopen();
    const std::vector<float> sum = Values(Vc(1)), rest = Values(Vc(2));
    ASSERT_EQ(sum.size(), static_cast<std::size_t>(kRows));
    ASSERT_EQ(rest.size(), static_cast<std::size_t>(kRows));
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(sum[r], 2.0f * (10 * r) + (10 * r + 1)) << r;
        EXPECT_EQ(rest[r], 20.0f * r + 1) << r;
    }
    // The line that made it travels with the channel's data file.
    int header = -1, channel = -1;
    ASSERT_GE(dm.FindDataChannel(&header, &channel, Vc(1)), 0);
    EXPECT_STREQ(dm.GetDataChannel(header, channel)->arithmeticInfo.formula, "ch1 * 2 + ch2");

    // A second run reads the stored vc1 and replaces vc2.
    SetLines({Line("vc2", "=", "vc1 * 0.5", "half")});
    ASSERT_EQ(Run(), 0);
    Reopen();
    EXPECT_EQ(Values(Vc(2))[3], (2.0f * 30 + 31) * 0.5f);
}

TEST_F(CalcRunTest, AFailingLineStoresNothing) {
    Open();
    SetLines({Line("vc1", "=", "ch1"), Line("vc2", "=", "ch1 + ch9")});
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(error.code, kErrorFormulaCompile);
    EXPECT_EQ(error.detail, "line : 2 識別子 'ch9'は、未定義です。");
    EXPECT_FALSE(plat::FileExists(dir.File("TEST_00001_V001.MXD")));
    EXPECT_EQ(dm.FindChanData(Vc(1)), -1);

    SetLines({Line("vc1", "=", "ch7 + 1")});
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(error.code, kErrorBadFormulaChannel);
    EXPECT_EQ(error.detail, "line :  1 'ch7'");

    // An empty list stores nothing and still saves the condition.
    SetLines({});
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(plat::FileExists(dir.File("TEST.MXC")));
}

TEST_F(CalcRunTest, DigitalWordsAreNoFormulaOrFilterInput) {
    Open(true);
    SetLines({Line("vc1", "=", "ch2 + 1")});
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(error.code, kErrorBadFormulaChannel);
    FilterParams filter;
    filter.source = Ch(2);
    filter.result = Vc(4);
    EXPECT_EQ(RunFilterDefinition(dm, error, filter), -1);
    EXPECT_EQ(error.code, kErrorBadChannel);
    EXPECT_EQ(error.detail, "ch2");
}

// The phase dialog offers digital pulse channels: the run finds them, while formulas still cannot.
TEST_F(CalcRunTest, APhaseLineTakesItsPulsesFromADigitalChannel) {
    Open(true);
    PhaseParams phase;
    phase.source = Ch(1);
    phase.result = Vc(2);
    phase.pulseChannel = Ch(2);
    phase.bit = 1;  // 10·row + 1 toggles bit 1 every row
    phase.edge = 0;
    ArithmeticInfo line;
    FormatPhaseDef(phase, line);
    SetLines({line});
    ASSERT_EQ(Run(), 0) << error.detail;
    EXPECT_EQ(Values(Vc(2)).size(), static_cast<std::size_t>(kRows));
}

TEST_F(CalcRunTest, FilterAndIntegralDefinitionsStoreTheirLines) {
    Open();
    FilterParams filter = Lowpass(Ch(1), Vc(4));
    filter.reverse = 1;
    std::strcpy(filter.texts.name, "smooth");
    ASSERT_EQ(RunFilterDefinition(dm, error, filter), 0) << error.detail;
    const std::vector<float> smooth = Values(Vc(4));
    ASSERT_EQ(smooth.size(), static_cast<std::size_t>(kRows));
    // Filtered backwards: the filter starts settling at the ramp's end, and at its start it
    // leads the ramp (lies above it) instead of lagging.
    EXPECT_LT(smooth[kRows - 1], 5.0f * (kRows - 1));
    EXPECT_GT(smooth[0], 0.0f);
    EXPECT_NEAR(smooth[kRows / 2], 10.0f * (kRows / 2), 20.0f);
    int header = -1, channel = -1;
    ASSERT_GE(dm.FindDataChannel(&header, &channel, Vc(4)), 0);
    const ArithmeticInfo& line = dm.GetDataChannel(header, channel)->arithmeticInfo;
    EXPECT_STREQ(line.assignOp, "FILTER");
    EXPECT_STREQ(line.formula, "Butterworth Lowpass,ch1,1,10,0.2,2,1");
    EXPECT_TRUE(plat::FileExists(dir.File("TEST_00001_V004.MXD")));

    filter.highCutoff = 0.7f;  // beyond Nyquist: refused, nothing stored
    filter.result = Vc(6);
    EXPECT_EQ(RunFilterDefinition(dm, error, filter), -1);
    EXPECT_EQ(dm.FindChanData(Vc(6)), -1);

    IntegralParams integral;
    integral.source = Ch(1);
    integral.result = Vc(5);
    integral.initialValue = 7.0f;
    ASSERT_EQ(RunIntegralDefinition(dm, error, integral, 3.0), 0);  // 3 ms: sample 3
    const std::vector<float> sum = Values(Vc(5));
    EXPECT_EQ(sum[3], 7.0f);
    EXPECT_EQ(sum[4], 7.0f + 35.0f);
    ASSERT_EQ(RunIntegralDefinition(dm, error, integral, 1e9), 0);  // past the end: the last sample
    EXPECT_EQ(Values(Vc(5))[kRows - 1], 7.0f);

    integral.source = Ch(9);
    EXPECT_EQ(RunIntegralDefinition(dm, error, integral, 0.0), -1);
    EXPECT_EQ(error.code, kErrorBadChannel);
    EXPECT_EQ(error.detail, "ch9");
}

TEST_F(CalcRunTest, AConditionThatCannotBeSavedTakesBackTheNewChannelsAndTheirFiles) {
    Open();
    SetLines({Line("vc1", "=", "ch1 * 2", "twice")});
    ASSERT_EQ(Run(), 0) << error.detail;
    const std::string kept = dir.File("TEST_00001_V001.MXD");
    // A folder in the condition's place: its data files can be written, the condition cannot
    // (whoever runs the test).
    const std::string condition = dir.File("TEST.MXC");
    ASSERT_TRUE(plat::DeleteFile(condition));
    ASSERT_TRUE(plat::CreateFolder(condition));
    const FilterParams filter = Lowpass(Ch(1), Vc(4));
    struct Case {
        const char* what;
        std::function<int()> run;
        std::vector<std::int32_t> added;
    };
    const Case cases[] = {
        {"lines",
         [&] {
             SetLines({Line("vc1", "=", "ch1 * 3", "thrice"), Line("vc2", "=", "vc1 + 1"),
                       Line("vc3", "=", "ch1")});
             return Run();
         },
         {Vc(2), Vc(3)}},
        {"filter", [&] { return RunFilterDefinition(dm, error, filter); }, {Vc(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error = ErrorInfo{};
        EXPECT_EQ(c.run(), -1);
        EXPECT_EQ(error.code, kErrorConditionWrite);
        EXPECT_EQ(error.detail, condition);
        for (const std::int32_t id : c.added) {
            EXPECT_EQ(dm.FindChanData(id), -1) << id;
            EXPECT_EQ(dm.FindChanInfo(id), -1) << id;
        }
        // Only the recorded file, the channel the condition already lists and the folder remain.
        EXPECT_EQ(dir.Names(),
                  (std::vector<std::string>{"TEST.MXC", "TEST_00001_M000.MXD", "TEST_00001_V001.MXD"}));
        const AfterInfo* after = dm.GetAfterInfo();
        ASSERT_EQ(after->numOfVchannel, 1);
        EXPECT_EQ(after->pVchanInfo[0].chanIndex, Vc(1));
    }
    // The channel that was there before keeps its place and its file.
    EXPECT_GE(dm.FindChanData(Vc(1)), 0);
    EXPECT_TRUE(plat::FileExists(kept));
}

}  // namespace
