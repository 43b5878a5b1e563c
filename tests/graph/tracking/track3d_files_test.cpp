// The constant-bandwidth tracking 3-D view's files read back by the tests' own reader: the
// pick-up list and the matrix of the recorded run-up, thinning, decimals, the default names, the
// channel and write errors, and the analysis-result files combined over recordings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using namespace tracktest;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

// Id 7 is also the key under which the batch test finds this view's result in the analysis
// manager.
class View : public CCbTrack3DGraph {
public:
    View() : CCbTrack3DGraph("定幅ﾄﾗｯｷﾝｸﾞ", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        SetId(7);
    }
};

// Each test starts from a finished analysis of the whole run-up, 600 to 6000 rpm by 100, with one
// line per order.
struct Track3DFilesTest : ::testing::Test {
    Track3DFilesTest() {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.rangeStart = 600.0;
        s.rangeEnd = 6000.0;
        s.rangeStep = 100.0;
        *view.GetSettings() = s;
        Apply();
    }
    void Apply() { view.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0}); }
    // The path goes in as w and a zero as l, both alive until the call returns. The notice answers
    // with the address of an error record, in which code 0 means the file was written.
    const GraphErrorRecord* Send(UINT code, const std::string& path) {
        std::int32_t zero = 0;
        return reinterpret_cast<const GraphErrorRecord*>(view.HandleNotice(DisplayNotice{
            nullptr, code, reinterpret_cast<WPARAM>(path.c_str()), reinterpret_cast<LPARAM>(&zero)}));
    }
    // The rows below the header line. A missing header is reported and gives an empty table, so
    // callers assert the size before they index.
    std::vector<std::string> Table(const std::string& path, const std::string& header) {
        const std::vector<std::string> lines = Lines(path);
        const int at = IndexOf(lines, header);
        EXPECT_GE(at, 0) << header;
        return at < 0 ? std::vector<std::string>{}
                      : std::vector<std::string>(lines.begin() + at + 1, lines.end());
    }

    // The order of these members matters: the fixture makes its managers the current ones before
    // the view is built and analyses, and being destroyed last it takes them back after the view
    // has gone.
    RunUpFixture f;
    View view;
    mvxtest::TempDir dir;
};

TEST_F(Track3DFilesTest, PickupListHoldsTheOrdersOfTheRunUpHighestFirstEachOnce) {
    view.GetSettings()->orderResolution = 4;  // quarter orders: each order stands as a peak
    // The resolution changes the analysis itself, so the steps have to be made again before the
    // list is written.
    Apply();
    const std::string path = dir.File("pickup.CSV");
    const GraphErrorRecord* error = Send(kNoticeStatisticsAll, path);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    std::vector<std::string> lines = Lines(path);
    EXPECT_GE(IndexOf(lines, "解析範囲(rpm),600,<->,6000,100"), 0);
    EXPECT_GE(IndexOf(lines, "範囲(rpm),600,<->,6000"), 0);
    EXPECT_GE(IndexOf(lines, "次数分解能,4"), 0);
    EXPECT_GE(IndexOf(lines, "窓関数,ﾊﾆﾝｸﾞ"), 0);
    EXPECT_GE(IndexOf(lines, "Y軸単位,0-P"), 0);
    // Whole range: numbered rows, highest first, each order once, at most eight.
    std::vector<std::string> rows = Table(path, "No,rpm,次数,ﾃﾞｰﾀ,単位");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_LE(rows.size(), 8u);
    std::vector<std::string> orders;
    // Higher than any amplitude, so the first row passes the descending check.
    double previous = 1e300;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> cells = Fields(rows[i]);
        ASSERT_EQ(cells.size(), 5u) << rows[i];
        EXPECT_EQ(std::atoi(cells[0].c_str()), static_cast<int>(i) + 1);
        // An order has a peak at many steps of a run-up, yet the list may name it just once. The
        // cell's text is compared, so 1 and 1.25 count as different orders.
        EXPECT_EQ(std::count(orders.begin(), orders.end(), cells[2]), 0) << rows[i];
        orders.push_back(cells[2]);
        EXPECT_LE(std::atof(cells[3].c_str()), previous) << rows[i];
        previous = std::atof(cells[3].c_str());
    }
    // Above 3000 rpm the quarter orders are resolved: orders 1, 2, 3 at their amplitudes. The
    // cursor range runs backwards; the range line follows the axis.
    view.GetSettings()->rangeSelStart = 6000.0;
    view.GetSettings()->rangeSelEnd = 3000.0;
    // The cursor range selects among steps already analysed, so it needs no new Apply.
    ASSERT_EQ(Send(kNoticeStatisticsRange, path)->code, 0);
    EXPECT_GE(IndexOf(Lines(path), "範囲(rpm),3000,<->,6000"), 0);
    rows = Table(path, "No,rpm,次数,ﾃﾞｰﾀ,単位");
    ASSERT_GE(rows.size(), 3u);
    const double want[] = {1.0, 0.5, 0.25};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> cells = Fields(rows[i]);
        const double rpm = std::atof(cells[1].c_str());
        // Half a step of 100 rpm is allowed at either end.
        EXPECT_TRUE(rpm >= 2950.0 && rpm <= 6050.0) << rows[i];
        // Rows after the third get the range check alone; the signal holds three orders, so what
        // follows them has no known amplitude.
        if (i >= 3) continue;
        EXPECT_DOUBLE_EQ(std::atof(cells[2].c_str()), i + 1.0) << rows[i];
        // 20 percent gives 0.8 .. 1.2, 0.4 .. 0.6 and 0.2 .. 0.3, which do not overlap, so a
        // swapped order would still be noticed.
        EXPECT_NEAR(std::atof(cells[3].c_str()), want[i], 0.2 * want[i]) << rows[i];
    }
}

TEST_F(Track3DFilesTest, MatrixHasEveryStepAndTheOverallInBothLayoutsThinnedAndWithDecimals) {
    const std::string path = dir.File("matrix.CSV");
    const TrackStepList& steps = view.Steps();
    const int count = steps.Count();
    // 600 to 6000 by 100 is at most 55 steps; more than 50 shows that nearly the whole run-up was
    // analysed.
    ASSERT_GT(count, 50);
    const int m = steps.steps[0].lineCount;
    ASSERT_EQ(Send(kNoticeCsvAll, path)->code, 0);
    std::vector<std::string> rows = Table(path, ",次数");
    // One heading row, then one row per step.
    ASSERT_EQ(static_cast<int>(rows.size()), count + 1);
    std::vector<std::string> head = Fields(rows[0]);
    // The rpm column, m order columns and the overall value. Column 1 is order 0, so order 1
    // stands in column 2 and is spectrum[1].
    ASSERT_EQ(static_cast<int>(head.size()), m + 2);
    EXPECT_EQ(head[0], "rpm");
    EXPECT_EQ(head[2], "1");
    EXPECT_EQ(head.back(), "OA");
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> cells = Fields(rows[i + 1]);
        ASSERT_EQ(static_cast<int>(cells.size()), m + 2);
        // Room for a speed rounded to three decimals.
        EXPECT_NEAR(std::atof(cells[0].c_str()), steps.steps[i].value, 0.0005);
        EXPECT_NEAR(std::atof(cells[2].c_str()), steps.steps[i].spectrum[1], 1e-5);
        EXPECT_NEAR(std::atof(cells.back().c_str()), steps.steps[i].overall, 1e-5 * steps.steps[i].overall);
    }

    // Rows as order lines; thinning by 2 keeps steps 0, 2, 4 ...; two decimals.
    GraphAppSettings app = GetGraphAppSettings();
    // Turns the table round: the headings are now speeds, and each row below them is an order.
    app.csvAxis3D = 1;
    app.thinOutAnalysis = 1;
    app.csvDecimalPoint = 2;
    SetGraphAppSettings(app);
    // The rate takes effect together with thinOutAnalysis above. Just the file is thinned;
    // view.Steps() keeps all its steps, which is why the checks below can index it by 2 * j.
    view.GetSettings()->thinningRate = 2;
    view.GetSettings()->fast3dOff = 0;
    ASSERT_EQ(Send(kNoticeCsvAll, path)->code, 0);
    rows = Table(path, ",rpm");
    // The heading row, m orders and the overall row.
    ASSERT_EQ(static_cast<int>(rows.size()), m + 2);
    head = Fields(rows[0]);
    // Rounded up because step 0 is kept: 55 steps leave 28 (0, 2 .. 54), 54 leave 27.
    const int kept = (count + 1) / 2;
    ASSERT_EQ(static_cast<int>(head.size()), kept + 1);
    EXPECT_EQ(head[0], "次数");
    for (int j = 0; j < kept; ++j)
        EXPECT_NEAR(std::atof(head[j + 1].c_str()), steps.steps[2 * j].value, 0.0005);
    // Row 0 is the heading and row 1 order 0, so row 2 is order 1.
    const std::vector<std::string> order1 = Fields(rows[2]);
    EXPECT_EQ(order1[0], "1");
    char two[32];
    // Column 2 is the second step kept, step 2. Its text is compared instead of its value, because
    // that alone shows the number of decimals.
    std::snprintf(two, sizeof two, "%.2f", static_cast<double>(steps.steps[2].spectrum[1]));
    EXPECT_EQ(order1[2], two);
    EXPECT_EQ(Fields(rows.back())[0], "OA");
}

TEST_F(Track3DFilesTest, NamesAndErrors) {
    char file[MAX_PATH] = {};
    f.dm.GetDataFileName(file);
    const std::string title = SplitPath(file).name;
    char name[MAX_PATH] = {};
    // 31 asks for the name of the pick-up list and 34, below, for that of the matrix; they differ
    // by the .Pickup part.
    view.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 31});
    EXPECT_EQ(std::string(name), title + ".Pickup.CB-T-3D.ch2.CSV");
    view.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_EQ(std::string(name), title + ".CB-T-3D.ch2.CSV");
    // The copy into the frame's buffer never splits a double-byte character.
    const std::string wide(300, '\x82');
    char cut[MAX_PATH];
    // 0x82 is a Shift-JIS lead byte, so the 300 bytes are read in pairs. The 260-byte buffer has
    // room for 259 and the terminator; 259 would halve a pair, so 258 bytes, 129 pairs, remain.
    CopyCsvFileName(wide, cut, sizeof cut);
    EXPECT_EQ(std::strlen(cut), 258u);

    // A channel that is gone: nothing is created; a folder refusing the file keeps the old one.
    const std::string path = dir.File("bad.CSV");
    // The recording has channels 1 to 4. The channel is looked up when the file is written, so no
    // Apply is needed, and the two kinds of file report different codes for it.
    view.GetSettings()->analysisChannel = 9;
    const GraphErrorRecord* error = Send(kNoticeStatisticsAll, path);
    EXPECT_EQ(error->code, kErrorBadSelectedChannel);
    EXPECT_EQ(error->text, "ﾁｬﾈﾙ:ch9");
    EXPECT_EQ(Send(kNoticeCsvAll, path)->code, kErrorMatrixBadChannel);
    EXPECT_FALSE(plat::FileExists(path));
    // A valid channel again, so that the missing folder is the one reason left for the next
    // failure.
    view.GetSettings()->analysisChannel = kSignal;
    const std::string missing = dir.File("no folder/m.CSV");
    error = Send(kNoticeCsvAll, missing);
    EXPECT_EQ(error->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(error->text, missing);
}

TEST_F(Track3DFilesTest, BatchFilesOfThreeRecordingsCombineByPeakMeanAndExponential) {
    f.dm.SetDataFolder(dir.path().c_str());
    char file[MAX_PATH] = {};
    f.dm.GetDataFileName(file);
    const std::string own = dir.File("Analysis/" + SplitPath(file).name + "_Analysis.CSV");
    TrackAveraging batch = view.GetSettings()->averaging;
    // The position of the Frame cursor is read at the time of sending, so the tests move it
    // between calls and send the same averaging record.
    auto send53 = [&](LPARAM sync) {
        return reinterpret_cast<const GraphErrorRecord*>(view.HandleNotice(
            DisplayNotice{nullptr, kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&batch), sync}));
    };
    // No Analysis folder: 0x110 with the path.
    view.GetSettings()->zCursors[0].position = 3000.0;
    EXPECT_EQ(send53(1)->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(send53(1)->text, own);
    ASSERT_TRUE(plat::CreateFolder(dir.File("Analysis")));
    ASSERT_EQ(send53(1)->code, 0);
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    const TrackingResult& r = analysis->GetResult(analysis->FindResult(7));
    const int n = static_cast<int>(r.lineCount);
    std::vector<std::string> lines = Lines(own);
    // The count on the first line, then one value a line.
    ASSERT_EQ(static_cast<int>(lines.size()), n + 1);
    EXPECT_EQ(std::atoi(lines[0].c_str()), n);
    // The Frame cursor outside the analysed range has no result: the file is not written.
    ASSERT_TRUE(plat::DeleteFile(own));
    // The range ends at 6000 rpm. The file was deleted first so that its absence proves nothing
    // was written, and so that it does not join A, B and C as a fourth recording below.
    view.GetSettings()->zCursors[0].position = 9000.0;
    EXPECT_EQ(send53(1)->code, kErrorNoAnalysisResult);
    EXPECT_EQ(send53(1)->text, own);
    EXPECT_FALSE(plat::FileExists(own));

    // Order-1 powers a, b, c in three recordings; a file of another count is left out.
    const float a = 2.0f, b = 8.0f, c = 4.0f;
    for (auto [name, level] : {std::pair{"A", a}, {"B", b}, {"C", c}}) {
        std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
        // Order 1 at one line per order; the other values stay zero.
        values[1] = level;
        ASSERT_EQ(WriteAnalysisResultFile(dir.File(std::string("Analysis/") + name + "_Analysis.CSV"),
                                          values.data(), n),
                  0);
    }
    // Two values cannot match the view's count. If they were taken in, the peak would be 100 and
    // the count 4.
    const float other[] = {100.0f, 100.0f};
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/D_Analysis.CSV"), other, 2), 0);
    view.GetSettings()->amplitudeType = 0;  // PWR: the shown values are the combined powers
    struct Case {
        int mode;
        double want;
    } cases[] = {{0, 8.0}, {1, 14.0 / 3}, {2, (a * 2.0 / 3 + b / 3.0) * 2.0 / 3 + c / 3.0}};
    // For 2, 8 and 4 the peak is 8, which is not the last file's value, and the mean 4.667. The
    // exponential gives (2 x 2/3 + 8/3) x 2/3 + 4/3 = 4 and depends on the order: with B and C
    // exchanged it would be 4.444, so this also checks that the files are taken by name.
    for (const Case& k : cases) {
        TrackAveraging averaging = view.GetSettings()->averaging;
        averaging.source = 1;
        averaging.type = k.mode;
        view.HandleNotice(
            DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging), 0});
        EXPECT_EQ(view.Average().StepCount(), 3) << k.mode;
        ASSERT_EQ(static_cast<int>(view.Average().Shown().size()), n) << k.mode;
        EXPECT_NEAR(view.Average().Shown()[1], k.want, 1e-5) << k.mode;
    }
}

}  // namespace
