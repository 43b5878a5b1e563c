// The cross-spectrum and FRF panes' CSV files read back by the test's reader: every condition
// line by kind and averaging, the rows against the display arrays, the peak list, the default
// names and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_fixture.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "graph/spectrum/csv_lines.h"
#include "manager/state_flags.h"
#include "support/temp_dir.h"

namespace {

using crosstest::Notice;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

// The pane over the fixture's channels, its first result computed.
struct CsvPane : crosstest::LineChannels {
    // The base class installs its data manager before `graph` is built and puts the previous one
    // back after `graph` is destroyed, so the pane has its channels for its whole life. Keeping
    // them in a later member instead would break that order.
    explicit CsvPane(bool transfer = false) : graph(0, 0, nullptr, transfer) {
        SpectrumGraphSettings& s = graph.settings();
        s.analysis.channel = 1;
        s.analysis.inputChannel = 2;
        s.analysis.lines = 400;
        s.analysis.window = 0;
        s.analysis.unit = 0;
        // Channel 1 is AC coupled and channel 2 is not, so the condition lines must show the AC
        // mark on ch1 alone.
        s.acOff = 0;
        s.inputAcOff = 1;
        graph.SetTimePosition(3000.0);
        graph.Recalculate(3000.0, 0.0);
        graph.SetChosenRange(250.0, 10.0);  // on the range bar, end first
    }
    // Notice 34 (or 31) into a file of the temporary folder: its lines, the error code.
    std::vector<std::string> Write(UINT code, int* error = nullptr, const char* name = "out.CSV") {
        // `path` has to stay a named variable: the notice carries a bare pointer to its
        // characters, which must be valid until HandleNotice returns.
        const std::string path = dir.File(name);
        const auto* record = reinterpret_cast<const GraphErrorRecord*>(
            graph.HandleNotice(Notice(code, reinterpret_cast<WPARAM>(path.c_str()))));
        // A null answer is reported as -1, which keeps an unanswered notice apart from success (0)
        // and from the error codes the tests expect.
        if (error) *error = record ? record->code : -1;
        // A failed write gives an empty list, so callers check the error before they index the
        // lines.
        return record && record->code == 0 ? Lines(path) : std::vector<std::string>{};
    }
    // The lines from the first condition line up to the table's header, inclusive.
    static std::vector<std::string> Conditions(const std::vector<std::string>& lines,
                                               const std::string& first) {
        const int from = IndexOf(lines, first);
        // A missing first line gives an empty result, so the comparison in the test fails with a
        // readable difference instead of reading at index -1.
        if (from < 0) return {};
        std::vector<std::string> out;
        for (std::size_t i = from; i < lines.size(); ++i) {
            out.push_back(lines[i]);
            // rfind with position 0 asks whether the line begins with the text. A plain search
            // would stop too early, at the sampling frequency line, which contains the same words
            // further on.
            if (lines[i].rfind("周波数(Hz)", 0) == 0 || lines[i].rfind("No,", 0) == 0) break;
        }
        return out;
    }

    CCrossSpectrumGraph graph;
    mvxtest::TempDir dir;
};

TEST(CrossSpectrumCsv, SpectrumListHasEveryLineOfTheDisplay) {
    CsvPane f;
    int error = -1;
    const std::vector<std::string> lines = f.Write(kNoticeCsvAll, &error);
    ASSERT_EQ(error, 0);
    const std::vector<std::string> expected{
        "ﾁｬﾈﾙA,ch1,加速度,AC",
        "ﾁｬﾈﾙB,ch2,力",
        "単位,m/s2",
        "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),2560",
        "",
        "分解能,400",
        "窓関数,ﾚｸﾀﾝｷﾞｭﾗ",
        "単位,PWR",
        "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF",
        "",
        "時間範囲(ms),10.000,<->,250.000",
        "",
        "周波数(Hz),振幅,単位,位相,単位",
    };
    EXPECT_EQ(CsvPane::Conditions(lines, expected[0]), expected);
    // The index is zero-based, so eleven lines come before the channel lines.
    EXPECT_EQ(IndexOf(lines, expected[0]), 11) << "after the file-information block";
    const CrossChannelResult& r = f.graph.Result();
    const std::vector<float>& phase = f.graph.PhaseValues();
    const int header = IndexOf(lines, expected.back());
    // Nothing may follow the table, so the lines after the header are exactly the 401 values of
    // the result.
    ASSERT_EQ(static_cast<int>(lines.size()) - header - 1, r.count);
    for (int i = 0; i < r.count; ++i) {
        const std::vector<std::string> row = Fields(lines[header + 1 + i]);
        ASSERT_EQ(row.size(), 5u) << i;
        // 2560 Hz / 1024 points = 2.5 Hz per line, so the last row stands at 1000 Hz.
        EXPECT_DOUBLE_EQ(std::atof(row[0].c_str()), i * 2.5) << i;
        // The text holds fewer digits than the float, so the tolerance grows with the value. The
        // tiny constant covers values that are exactly zero.
        EXPECT_NEAR(std::atof(row[1].c_str()), r.values[i], std::fabs(r.values[i]) * 1e-5 + 1e-30) << i;
        EXPECT_EQ(row[2], " ");
        EXPECT_NEAR(std::atof(row[3].c_str()), phase[i], std::fabs(phase[i]) * 1e-5 + 1e-9) << i;
        EXPECT_EQ(row[4], "deg");
    }
    EXPECT_NEAR(std::atof(Fields(lines[header + 41])[1].c_str()), 0.5, 1e-3);
}

TEST(CrossSpectrumCsv, ConditionLinesByKindUnitAndAveraging) {
    // `averaging` is the test's own code, translated into the pane's settings in the loop below.
    // `expected` leaves out the empty line and the table header, which are split off before the
    // comparison.
    struct Case {
        const char* what;
        bool transfer;
        int unit, weighting;
        int averaging;  // 0 single frame, 1 over the range, 2 over triggers, 3 live over triggers
        std::vector<std::string> expected;  // from the channel lines to the time range
    };
    const Case cases[] = {
        {"FRF names its input first",
         true,
         1,
         0,
         0,
         {"入力ﾁｬﾈﾙ,ch2,力", "応答ﾁｬﾈﾙ,ch1,加速度,AC", "単位,m/s2", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),2560", "",
          "分解能,400", "窓関数,ﾚｸﾀﾝｷﾞｭﾗ", "単位,LIN", "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF", "",
          "時間範囲(ms),10.000,<->,250.000"}},
        {"dB(A) over the range",
         false,
         4,
         1,
         1,
         {"ﾁｬﾈﾙA,ch1,加速度,AC", "ﾁｬﾈﾙB,ch2,力", "単位,m/s2", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),2560", "", "分解能,400",
          "窓関数,ﾚｸﾀﾝｷﾞｭﾗ", "単位,dB(A)", "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均", "ｵｰﾊﾞｰﾗｯﾌﾟ(%),50", "ｱﾍﾞﾚｰｼﾞ回数,7", "",
          "時間範囲(ms),10.000,<->,250.000"}},
        {"rms over triggers",
         false,
         5,
         0,
         2,
         {"ﾁｬﾈﾙA,ch1,加速度,AC", "ﾁｬﾈﾙB,ch2,力", "単位,m/s2", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),2560", "", "分解能,400",
          "窓関数,ﾚｸﾀﾝｷﾞｭﾗ", "単位,PWRrms", "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,指数化平均", "ｱﾍﾞﾚｰｼﾞ回数,7", "",
          "時間範囲(ms),10.000,<->,250.000"}},
        {"live over triggers",
         false,
         2,
         0,
         3,
         {"ﾁｬﾈﾙA,ch1,加速度,AC", "ﾁｬﾈﾙB,ch2,力", "単位,m/s2", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),2560", "", "分解能,400",
          "窓関数,ﾚｸﾀﾝｷﾞｭﾗ", "単位,rms", "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均", "ｱﾍﾞﾚｰｼﾞ回数,7,/,10",
          "時間範囲(ms),10.000,<->,250.000"}},
    };
    for (const Case& c : cases) {
        CsvPane f(c.transfer);
        SpectrumGraphSettings& s = f.graph.settings();
        s.analysis.unit = c.unit;
        s.analysis.weighting = c.weighting;
        s.analysis.window = 0;
        // Codes 1 and 2 serve directly as the averaging mode, additive and exponential. The
        // direction separates a range from triggers: the overlap is set for both, but its line is
        // expected for the range only.
        if (c.averaging == 1 || c.averaging == 2) {
            f.graph.options().singleFrame = 0;
            s.rangeAveraging.mode = c.averaging;
            s.rangeAveraging.direction = c.averaging == 2 ? 1 : 0;
            s.rangeAveraging.overlap = 50;
        }
        // Live averaging needs the monitoring state as well as its settings. Its count line then
        // shows the frames reached and the frames wanted, "7,/,10", and the time range follows
        // without an empty line.
        if (c.averaging == 3) {
            s.liveAveraging.off = 0;
            s.liveAveraging.direction = 1;
            s.liveAveraging.mode = 1;
            s.liveAveraging.count = 10;
            f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        }
        // The count is planted in the result after the settings changed and nothing is
        // recalculated, so the 7 in the file can only have come from the display result.
        f.graph.computation().display().averagedFrameCount = 7;
        int error = -1;
        const std::vector<std::string> lines = f.Write(kNoticeCsvAll, &error);
        ASSERT_EQ(error, 0) << c.what;
        std::vector<std::string> got = CsvPane::Conditions(lines, c.expected[0]);
        // The resize below takes two lines away; with fewer than two the unsigned size would wrap
        // round.
        ASSERT_GE(got.size(), 2u) << c.what;
        const std::string header = got.back();
        got.resize(got.size() - 2);  // the empty line and the header
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(header, c.transfer ? "周波数(Hz),ｹﾞｲﾝ,単位,位相,単位" : "周波数(Hz),振幅,単位,位相,単位");
        if (c.unit == 4 && !got.empty()) {
            const int at = IndexOf(lines, header);
            ASSERT_GT(static_cast<int>(lines.size()), at + 1);
            // The weighting is named in the condition line, dB(A), while the unit column of the
            // rows stays plain dB.
            EXPECT_EQ(Fields(lines[at + 1])[2], "dB") << c.what;
        }
    }
}

TEST(CrossSpectrumCsv, PeakListDecimalsAndAnEmptyResult) {
    CsvPane f;
    // The setting has to follow the pane: the fixture's constructor resets the application
    // settings. Its destructor resets them again, so the two decimals do not reach other tests.
    GraphAppSettings app;
    app.csvDecimalPoint = 2;
    SetGraphAppSettings(app);
    int error = -1;
    const std::vector<std::string> lines = f.Write(kNoticeStatisticsAll, &error);
    ASSERT_EQ(error, 0);
    const int header = IndexOf(lines, "No,周波数(Hz),振幅,単位,位相,単位");
    ASSERT_GE(header, 0);
    ASSERT_GT(static_cast<int>(lines.size()), header + 1);
    const std::vector<std::string> first = Fields(lines[header + 1]);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[1], "100");
    EXPECT_EQ(first[2], "0.50");  // two decimals, as the setting says
    EXPECT_EQ(first[3], " ");
    EXPECT_NEAR(std::atof(first[4].c_str()), f.graph.PhaseValues()[40], 1e-3);
    // The list holds at most eight peaks, and the loop below checks that they are numbered from 1
    // without a gap.
    EXPECT_LE(static_cast<int>(lines.size()) - header - 1, 8);
    for (int k = header + 1; k < static_cast<int>(lines.size()); ++k)
        EXPECT_EQ(Fields(lines[k])[0], std::to_string(k - header));

    // No result: both lists end after their header.
    f.graph.settings().analysis.lines = 300;  // 768 samples: no transform
    // The pane still holds the first result, so it has to be recalculated before the new line
    // count can empty it.
    f.graph.Recalculate(3000.0, 0.0);
    ASSERT_EQ(f.graph.Result().count, 0);
    for (UINT code : {kNoticeCsvAll, kNoticeStatisticsAll}) {
        const std::vector<std::string> empty = f.Write(code, &error);
        ASSERT_EQ(error, 0);
        ASSERT_FALSE(empty.empty());
        // The header must be the last line: an empty result still gives a valid file with its
        // conditions, not an error.
        EXPECT_EQ(empty.back(), code == kNoticeCsvAll ? "周波数(Hz),振幅,単位,位相,単位"
                                                      : "No,周波数(Hz),振幅,単位,位相,単位");
    }
}

TEST(CrossSpectrumCsv, NamesAndErrors) {
    CsvPane f;
    // The second pane installs its own data manager over the first one's, so the long file name
    // further down is set through `frf.dm`.
    CsvPane frf(true);
    char name[MAX_PATH];
    struct Case {
        CCrossSpectrumGraph* graph;
        int code;
        const char* expected;
    };
    // Code 34 names the full list and 31 the peak list, which adds ".Pickup". The channel in the
    // name is the second one, ch2, for a cross spectrum but the response, ch1, for an FRF.
    for (const Case& c : {Case{&f.graph, 34, "TEST_00012_M001.CRS.ch2.CSV"},
                          {&f.graph, 31, "TEST_00012_M001.Pickup.CRS.ch2.CSV"},
                          {&frf.graph, 34, "TEST_00012_M001.FRF.ch1.CSV"}}) {
        c.graph->HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), c.code));
        EXPECT_STREQ(name, c.expected);
    }
    // With a base name of 245 characters the kind and channel parts are dropped and the extension
    // alone is replaced.
    frf.dm.fileName = std::string(245, 'T').append(".MXD");
    frf.graph.HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34));
    EXPECT_EQ(std::string(name), std::string(245, 'T').append(".CSV"));
    frf.graph.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(name)));
    EXPECT_STREQ(name, "FRF");

    // A missing channel names itself and leaves an existing file alone; a folder that is not
    // there is the write error with the path.
    ASSERT_TRUE(mvxtest::WriteBytes(f.dir.File("old.CSV"), "old"));
    f.graph.settings().analysis.inputChannel = 9;
    // The same missing channel gives a different code for each list, so both are checked. The old
    // content must survive, which means the channel has to be tested before the file is opened for
    // writing.
    for (auto [code, expected] : {std::pair{kNoticeCsvAll, kErrorMatrixBadChannel},
                                  {kNoticeStatisticsAll, kErrorBadSelectedChannel}}) {
        int error = -1;
        f.Write(code, &error, "old.CSV");
        EXPECT_EQ(error, expected);
        EXPECT_EQ(f.graph.GetError()->text, "ﾁｬﾈﾙ:ch9");
        EXPECT_EQ(mvxtest::ReadBytes(f.dir.File("old.CSV")), "old");
    }
    // With the valid channel back, the missing folder is the one cause of error left.
    f.graph.settings().analysis.inputChannel = 2;
    int error = -1;
    f.Write(kNoticeCsvAll, &error, "no folder/x.CSV");
    EXPECT_EQ(error, kErrorMatrixCsvWrite);
    EXPECT_EQ(f.graph.GetError()->text, f.dir.File("no folder/x.CSV"));
    f.Write(kNoticeStatisticsAll, &error, "no folder/x.CSV");
    EXPECT_EQ(error, kErrorCsvWrite);
    // The failed writes must leave nothing behind, neither a partial file nor a newly created
    // folder.
    EXPECT_EQ(f.dir.Names(), std::vector<std::string>{"old.CSV"});
}

}  // namespace
