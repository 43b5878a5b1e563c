// The order-spectrum panes' files on the recorded run-up: the spectrum and pick-up CSV files read
// back by the tests' own reader, their condition lines, the default name, the failures, and the
// analysis-result files of a batch run with their combination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_order_graph.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using namespace tracktest;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

// Made without a host window, because these tests only send notices and read files and never draw.
// The two accessors open protected members: the display options, and the step list so that a test
// can empty it.
class OrderPane : public CCbTrack2DGraph {
public:
    OrderPane() : CCbTrack2DGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(3);
    }
    TrackDisplayOptions& Options() { return displayOptions_; }
    TrackStepList& StepList() { return steps_; }
};

// A pane with its steps computed and standing on the step nearest 2000 rpm, plus a temporary
// folder for the files. The channel names and units are set here because the tests compare them as
// text in the condition lines and the unit column.
struct FilesFixture {
    FilesFixture() {
        for (auto [id, name, unit] :
             {std::tuple{kSignal, "加速度", "m/s2"}, std::tuple{kTacho, "回転", "V"}}) {
            // An id leads to the channel's data entry, and that entry's chanInfoIndex to the info
            // block holding the name and unit.
            ChanInfo* info = f.dm.GetChanInfo(f.dm.GetChanData(f.dm.FindChanData(id))->chanInfoIndex);
            std::strcpy(info->name, name);
            std::strcpy(info->unit, unit);
        }
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.orderResolution = 4;  // a quarter order a line: the peaks stand apart
        pane.SetSettings(&s);
        // The settings alone are not enough: this notice makes the pane compute its steps, and the
        // position set next is looked up among them.
        pane.HandleNotice(Notice(kNoticeParametersChanged));
        pane.SetTimePosition(2000.0);
        // The position is read back instead of writing 2000.0, so both range ends equal it
        // exactly. The spectrum test relies on this when it expects one and the same number in the
        // range line and the position line.
        s_().rangeSelStart = s_().rangeSelEnd = pane.GetTimePosition();
    }
    TrackGraphSettings& s_() { return *pane.GetSettings(); }
    // Starts from a default GraphAppSettings, so a call also puts every other application setting
    // back to its default.
    void SetApp(int decimals) {
        GraphAppSettings app;
        app.csvDecimalPoint = decimals;
        SetGraphAppSettings(app);
    }
    RunUpFixture f;
    OrderPane pane;
    mvxtest::TempDir dir;
};

// The step at the pane's position, as a reference into the pane's own list: it holds only until
// the steps are cleared or computed again, and the list must not be empty.
const TrackStep& Shown(OrderPane& pane) {
    return pane.Steps().steps[pane.FindStepByValue(pane.GetTimePosition())];
}

// The file is checked by fixed line numbers: 0 to 10 for the recording's header, 11 to 26 for the
// conditions, 27 for the column titles, then one row per spectrum line and the overall last.
TEST(TrackOrderFiles, SpectrumCsvReadsBackAsTheShownStep) {
    FilesFixture t;
    const std::string path = t.dir.File("spectrum.CSV");
    // The answer is the address of an error record passed as an integer; code 0 in it means the
    // file was written.
    intptr_t answer = t.pane.HandleNotice(Notice(kNoticeCsvAll, reinterpret_cast<WPARAM>(path.c_str())));
    EXPECT_EQ(reinterpret_cast<GraphErrorRecord*>(answer)->code, 0);
    const std::vector<std::string> lines = Lines(path);
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0].rfind("日付,", 0), 0u);
    EXPECT_EQ(lines[4], "トリガNo,00003");
    EXPECT_EQ(lines[10], "");
    const std::vector<std::string> conditions(lines.begin() + 11, lines.begin() + 27);
    // The range line takes its number from the file itself, so this comparison shows only that
    // both range ends and the position agree. The number is checked against the step's value
    // further down.
    const std::vector<std::string> expected = {
        "解析ﾁｬﾈﾙ,ch2,加速度",
        "回転ﾁｬﾈﾙ,ch1,回転",
        "単位,m/s2",
        "",
        "最大解析次数,10",
        "次数分解能,4",
        "解析範囲(rpm),1000,<->,3000,100",
        "",
        "FFT分解能,400",
        "窓関数,ﾊﾆﾝｸﾞ",
        "Y軸単位,0-P",
        "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF",
        "",
        "範囲(rpm)," + Fields(lines[24])[1] + ",<->," + Fields(lines[24])[1],
        "位置(rpm)," + Fields(lines[24])[1],
        ""};
    EXPECT_EQ(conditions, expected);
    // Near 2000 rpm six digits leave two decimals, so rounding is off by at most 0.005, which is
    // the tolerance used here.
    const TrackStep& step = Shown(t.pane);
    // "%g" keeps six significant digits.
    EXPECT_NEAR(std::strtod(Fields(lines[25])[1].c_str(), nullptr), step.value, 5e-3);
    const int header = IndexOf(lines, "次数,ﾃﾞｰﾀ,単位");
    ASSERT_EQ(header, 27);
    for (int k = 0; k < step.lineCount; ++k) {
        const std::vector<std::string> fields = Fields(lines[header + 1 + k]);
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_DOUBLE_EQ(std::strtod(fields[0].c_str(), nullptr), k * t.pane.LineSpacing());
        EXPECT_NEAR(std::strtof(fields[1].c_str(), nullptr), step.spectrum[k],
                    1e-5 * std::fabs(step.spectrum[k]));
        EXPECT_EQ(fields[2], "m/s2");
    }
    const std::vector<std::string> oa = Fields(lines[header + 1 + step.lineCount]);
    ASSERT_EQ(oa.size(), 3u);
    EXPECT_EQ(oa[0], "OA");
    EXPECT_NEAR(std::strtof(oa[1].c_str(), nullptr), step.overall, 1e-5 * step.overall);
    EXPECT_EQ(static_cast<int>(lines.size()), header + 2 + step.lineCount);
    // The name the save dialog proposes, copied into the frame's buffer.
    char name[MAX_PATH] = {};
    // The last parameter chooses the kind of list to name: 31 gives a name with "Pickup" in it, 34
    // one without.
    t.pane.HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 31));
    EXPECT_STREQ(name, "T001_00003_M001.Pickup.CB-T-2D.ch2.CSV");
    EXPECT_EQ(t.pane.BuildCsvFileName(34), "T001_00003_M001.CB-T-2D.ch2.CSV");
    // Every statistics export names a pick-up list; the ".OW" export only changes the extension.
    for (UINT code : {kNoticeStatisticsAll, kNoticeStatisticsRange, kNoticeStatisticsBatch})
        EXPECT_EQ(t.pane.BuildCsvFileName(static_cast<int>(code)), "T001_00003_M001.Pickup.CB-T-2D.ch2.CSV")
            << code;
    EXPECT_EQ(t.pane.BuildCsvFileName(static_cast<int>(kNoticeOwExport)), "T001_00003_M001.CB-T-2D.ch2.OW");
    EXPECT_EQ(t.pane.BuildCsvFileName(static_cast<int>(kNoticeCsvRange)), "T001_00003_M001.CB-T-2D.ch2.CSV");
    // With the usual 23 characters of suffix this title would give 263, more than the 260 of
    // MAX_PATH. The expected name drops the inserted parts and keeps only title and extension, 244
    // characters.
    t.f.dm.fileName = std::string(240, 'T').append(".MXD");
    EXPECT_EQ(t.pane.BuildCsvFileName(31), std::string(240, 'T').append(".CSV"));
}

// The same list is written twice, with -1 and then 0 as the decimal setting. With 0 the values
// must have no decimal point; with -1 they keep enough digits to be compared with the spectrum.
TEST(TrackOrderFiles, PickupListsTheHighestPeaksFirstInEitherNumberForm) {
    FilesFixture t;
    for (int decimals : {-1, 0}) {
        SCOPED_TRACE(decimals);
        t.SetApp(decimals);
        const std::string path = t.dir.File("pickup.CSV");
        ASSERT_EQ(t.pane.WritePickupCsv(path.c_str()), 0);
        const std::vector<std::string> lines = Lines(path);
        const int header = IndexOf(lines, "No,次数,ﾃﾞｰﾀ,単位");
        ASSERT_EQ(header, 27);
        const int rows = static_cast<int>(lines.size()) - header - 1;
        ASSERT_GE(rows, 2);
        EXPECT_LE(rows, 8);
        double last = 1e30;
        for (int i = 0; i < rows; ++i) {
            const std::vector<std::string> fields = Fields(lines[header + 1 + i]);
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(fields[0], std::to_string(i + 1));
            const double value = std::strtod(fields[2].c_str(), nullptr);
            // Equal neighbours are allowed, since rounding to whole numbers can make two different
            // peaks read the same.
            EXPECT_LE(value, last);
            last = value;
            if (decimals == 0) {
                EXPECT_EQ(fields[2].find('.'), std::string::npos) << fields[2];
            }
        }
        if (decimals == -1) {
            // Each row is the shown step's line at its order; order 1 (1.0) stands first.
            const TrackStep& step = Shown(t.pane);
            for (int i = 0; i < rows; ++i) {
                const std::vector<std::string> fields = Fields(lines[header + 1 + i]);
                const double order = std::strtod(fields[1].c_str(), nullptr);
                const int line = static_cast<int>(std::lround(order / t.pane.LineSpacing()));
                ASSERT_LT(line, step.lineCount);
                EXPECT_NEAR(std::strtod(fields[2].c_str(), nullptr), step.spectrum[line],
                            1e-5 * std::fabs(step.spectrum[line]));
            }
            EXPECT_EQ(Fields(lines[header + 1])[1], "1");
            EXPECT_NEAR(std::strtod(Fields(lines[header + 1])[2].c_str(), nullptr), 1.0, 0.2);
        }
    }
}

TEST(TrackOrderFiles, RangeModeWithoutStepsAndTheRangeInItsDirection) {
    FilesFixture t;
    // Single steps without any step: the header alone, the position line ends after its comma.
    t.pane.StepList().Clear();
    const std::string path = t.dir.File("empty.CSV");
    ASSERT_EQ(t.pane.WriteSpectrumCsv(path.c_str()), 0);
    std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines[25], "位置(rpm),");
    EXPECT_EQ(lines.back(), "次数,ﾃﾞｰﾀ,単位");
    // Range mode: the averaging and its count are told, the overall stands in parentheses, and
    // over a descending analysis range the range line keeps that direction.
    TrackGraphSettings& s = t.s_();
    // Brings back the steps cleared above; without them there would be nothing to average.
    t.pane.HandleNotice(Notice(kNoticeParametersChanged));
    s.rangeSelStart = 2000.0;
    s.rangeSelEnd = 3000.0;
    TrackAveraging averaging = s.averaging;
    averaging.source = 0;
    averaging.type = 1;
    // With a count of 0 the selected range end stays as set, and the range decides how many steps
    // are averaged: 2000 to 3000 rpm in steps of 100 makes 11.
    averaging.count = 0;
    t.pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    // The analysis range is turned round only after the averaging and without a parameter notice,
    // so the averaged steps stay and just the printed direction changes.
    s.rangeStart = 3000.0;
    s.rangeEnd = 1000.0;
    ASSERT_EQ(t.pane.WriteSpectrumCsv(path.c_str()), 0);
    lines = Lines(path);
    EXPECT_EQ(lines[22], "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均");
    // This line exists only with averaging on and moves what follows down by one: the range stands
    // at 25 here, at 24 for single steps.
    EXPECT_EQ(lines[23], "ｱﾍﾞﾚｰｼﾞ回数,11");
    EXPECT_EQ(lines[25], "範囲(rpm),3000,<->,2000");
    const std::vector<std::string> oa = Fields(lines.back());
    ASSERT_EQ(oa.size(), 3u);
    EXPECT_EQ(oa[0], "OA");
    EXPECT_EQ(oa[1].front(), '(');
    EXPECT_EQ(static_cast<int>(lines.size()) - IndexOf(lines, "次数,ﾃﾞｰﾀ,単位") - 2,
              static_cast<int>(t.pane.ShownSpectrum().size()));
}

TEST(TrackOrderFiles, FailuresCreateNothingAndReportTheirCodes) {
    FilesFixture t;
    // An existing file with known content shows that a bad channel is refused before the file is
    // opened for writing, as opening it would already have emptied it.
    const std::string path = t.dir.File("older.CSV");
    ASSERT_TRUE(mvxtest::WriteBytes(path, "older"));
    struct Case {
        int analysis, rotation;
        bool spectrum;
        int code;
        const char* detail;
    } cases[] = {{99, kTacho, false, kErrorBadSelectedChannel, "ﾁｬﾈﾙ:ch99"},
                 {kSignal, 98, true, kErrorMatrixBadChannel, "ﾁｬﾈﾙ:ch98"}};
    for (const Case& c : cases) {
        t.s_().analysisChannel = c.analysis;
        t.s_().rotationSource.channel = c.rotation;
        const UINT code = c.spectrum ? kNoticeCsvAll : kNoticeStatisticsAll;
        const auto* error = reinterpret_cast<GraphErrorRecord*>(
            t.pane.HandleNotice(Notice(code, reinterpret_cast<WPARAM>(path.c_str()))));
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->text, c.detail);
        EXPECT_EQ(mvxtest::ReadBytes(path), "older");
    }
    // With good channels again, only the path can make the next two exports fail. Each kind of
    // export has its own code for that.
    t.s_().analysisChannel = kSignal;
    t.s_().rotationSource.channel = kTacho;
    const std::string missing = t.dir.File("no/such/folder.CSV");
    for (auto [code, expected] :
         {std::pair{kNoticeStatisticsAll, kErrorCsvWrite}, {kNoticeCsvAll, kErrorMatrixCsvWrite}}) {
        const auto* error = reinterpret_cast<GraphErrorRecord*>(
            t.pane.HandleNotice(Notice(code, reinterpret_cast<WPARAM>(missing.c_str()))));
        EXPECT_EQ(error->code, expected);
        EXPECT_EQ(error->text, missing);
    }
}

TEST(TrackOrderFiles, BatchFilesOfThreeRecordingsCombineLineByLine) {
    FilesFixture t;
    t.f.dm.SetDataFolder(t.dir.path().c_str());
    TrackGraphSettings& s = t.s_();
    s.amplitudeType = 0;  // power: what is shown is the combination itself
    TrackAveraging averaging = s.averaging;
    // Source 1 averages the result files in the Analysis folder, where source 0 in the other tests
    // averages the pane's steps.
    averaging.source = 1;
    auto batch = [&] {
        return reinterpret_cast<GraphErrorRecord*>(
            t.pane.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&averaging), 1)));
    };
    // The first run comes before the folder exists: the pane reports the failed write and does not
    // create the folder itself.
    const GraphErrorRecord* error = batch();
    EXPECT_EQ(error->code, kErrorMatrixCsvWrite);  // no "Analysis" folder
    EXPECT_EQ(error->text, t.dir.File("Analysis/T001_00003_M001_Analysis.CSV"));
    ASSERT_TRUE(plat::CreateFolder(t.dir.File("Analysis")));
    // Three recordings whose orders stand at 1, 2 and 0.5 times the levels.
    const char* titles[] = {"A_00001_M001", "A_00002_M001", "A_00003_M001"};
    const double scales[] = {1.0, 2.0, 0.5};
    std::vector<std::vector<float>> files;
    for (int j = 0; j < 3; ++j) {
        std::vector<float> signal = t.f.run.Orders({1.0 * scales[j], 0.5 * scales[j], 0.25 * scales[j]});
        // No parameter notice follows, so the batch run itself has to analyse the new signal. On
        // old steps the ratio of 4 checked below would come out as 1.
        t.f.Fill(kSignal, signal);
        // The result file is named after the recording, so each round needs its own title or it
        // would overwrite the file before.
        t.f.dm.fileName = std::string(titles[j]) + ".MXD";
        ASSERT_EQ(batch()->code, 0);
        const std::string file = t.dir.File(std::string("Analysis/") + titles[j] + "_Analysis.CSV");
        const std::vector<std::string> lines = Lines(file);
        ASSERT_GT(lines.size(), 1u);
        // The first line starts with the number of values, and each value then has a line of its
        // own.
        const int count = std::atoi(lines[0].c_str());
        ASSERT_EQ(static_cast<int>(lines.size()), count + 1);
        std::vector<float>& values = files.emplace_back(count);
        ASSERT_EQ(ReadAnalysisResultFile(file, values.data(), count), 0);
    }
    const std::size_t n = files[0].size();
    ASSERT_EQ(files[1].size(), n);
    // The step power scales with the square of the level.
    EXPECT_NEAR(files[1][1] / files[0][1], 4.0, 0.05);
    // A file of another line count is left out.
    ASSERT_EQ(WriteAnalysisResultFile(t.dir.File("Analysis/Z_Analysis.CSV"), files[0].data(),
                                      static_cast<int>(n) - 1),
              0);
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        averaging.type = type;
        t.pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
        // Four files lie in the folder by now, but the one that is a line short must not count.
        EXPECT_EQ(t.pane.AveragedCount(), 3);
        ASSERT_EQ(t.pane.ShownSpectrum().size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            const double a = files[0][k], b = files[1][k], c = files[2][k];
            // For powers of 1, 4 and 0.25 this gives a maximum of 4, a mean of 1.75 and an
            // exponential average of about 1.417. The last depends on the order: taken from the
            // third file to the first it would be about 1.333, so the files must be combined in
            // name order.
            const double expected = type == 0   ? std::max({a, b, c})
                                    : type == 1 ? (a + b + c) / 3
                                                : (a * 2 / 3 + b / 3) * 2 / 3 + c / 3;
            EXPECT_NEAR(t.pane.ShownSpectrum()[k], expected, 1e-4 * std::fabs(expected) + 1e-12) << k;
        }
    }
    // An empty folder combines nothing: no spectrum and no overall left from before.
    for (const char* title : titles)
        plat::DeleteFile(t.dir.File(std::string("Analysis/") + title + "_Analysis.CSV"));
    // Z_Analysis.CSV is not among the titles and is still there, one line short. A count of 0
    // therefore also shows that the line count to match is not taken from the first file found.
    t.pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_EQ(t.pane.AveragedCount(), 0);
    EXPECT_TRUE(t.pane.ShownSpectrum().empty());
}

}  // namespace
