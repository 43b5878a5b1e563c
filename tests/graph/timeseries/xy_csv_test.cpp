// The X-Y pane's statistics and waveform files read back line by line: the group's analog
// channels X before Y, the kinds' columns, the rows of a range starting before 0, the steps,
// channels of two rates, the decimal-point setting, the default names and the failures, which
// leave an earlier file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/view_record.h"
#include "graph/timeseries/xy_fixture.h"
#include "support/temp_dir.h"

namespace {

using Line = std::vector<std::string>;

// The file's lines (CR LF cut) split at the commas.
std::vector<Line> Read(const std::string& path) {
    // Binary mode keeps the CR LF pairs as written; a text-mode read on Windows would turn them
    // into LF and the search for "\r\n" would fail.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<Line> lines;
    std::string text = bytes.str();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        // EXPECT_NE does not leave the loop, so the break has to: npos + 2 wraps to 1, and the
        // loop would start over from the second byte again and again.
        if (end == std::string::npos) break;
        Line fields;
        // A blank line gives a Line without fields, which is why the searches below test empty()
        // before line[0]. getline also yields no field after a trailing comma: "a,b," splits into
        // two.
        std::stringstream line(text.substr(at, end - at));
        std::string field;
        while (std::getline(line, field, ',')) fields.push_back(field);
        lines.push_back(fields);
        at = end + 2;
    }
    return lines;
}

// The lines after the one that starts with `caption`.
Line LineOf(const std::vector<Line>& lines, const std::string& caption) {
    for (const Line& line : lines)
        if (!line.empty() && line[0] == caption) return line;
    ADD_FAILURE() << "no line " << caption;
    return {};
}

// Takes the lines behind the first one whose first field equals the caption, down to the end of
// the file, so the row counts in the tests also catch surplus lines at the end. A missing caption
// is a non-fatal failure and gives an empty list.
std::vector<Line> After(const std::vector<Line>& lines, const std::string& caption) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == caption) return {lines.begin() + i + 1, lines.end()};
    ADD_FAILURE() << "no line " << caption;
    return {};
}

struct XyCsv : xytest::XyFixture {
    // The base sets up channels 1 to 4 and the pane first; channel 5 is then added beside them.
    // The application settings are global, so they go back to the defaults both before and after
    // each test.
    void SetUp() override {
        XyFixture::SetUp();
        SetGraphAppSettings(GraphAppSettings{});
        // Channel 5: ten samples at 100 Hz in a block of its own, 1000 + i.
        dm.AddChannels({tytest::Analog(5, 10, 100.0)});
        dm.NameChannel(5, "T", "g");
        for (int i = 0; i < 10; ++i) dm.Values(5)[i] = static_cast<float>(1000 + i);
    }
    void TearDown() override { SetGraphAppSettings(GraphAppSettings{}); }
    // Starts from default settings, so a call replaces the whole record and not just the digits.
    void Digits(int digits) {
        GraphAppSettings s;
        s.csvDecimalPoint = digits;
        SetGraphAppSettings(s);
    }
    // Each call writes the same file over the range 0 to 100 ms and hands back its path, so that
    // Read(Write(kind)) sees the newest contents. A non-zero result is reported but does not stop
    // the test.
    std::string Write(int kind) {
        const std::string path = dir.File("stat.CSV");
        EXPECT_EQ(pane.csv().WriteStatisticsCsv(path.c_str(), 0.0, 100.0, kind), 0);
        return path;
    }
    mvxtest::TempDir dir;
};

TEST_F(XyCsv, StatisticsOfTheGroupsAnalogChannels) {
    // Pair (2, 1) then a pair with the digital channel 3 and channel 5.
    AddGroup({{2, 1}, {3, 5}});
    struct Case {
        int kind;
        std::vector<std::string> columns;  // after No, name, unit, rate
    };
    const Case cases[] = {
        {0, {"ﾋﾟｰｸ", "最大", "最小", "平均"}}, {1, {"最大", "最小", "平均"}}, {5, {"rms"}}, {7, {"ﾋﾟｰｸ"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto lines = Read(Write(c.kind));
        // Has to be fatal: the lines below index lines[11] and lines.size() - 4.
        ASSERT_GE(lines.size(), 12u);
        EXPECT_EQ(lines[0][0], "日付");
        EXPECT_EQ(lines[11], (Line{"時間範囲(ms)", "0.000", "<->", "100.000"}));
        Line head{"No", "ﾁｬﾈﾙ名", "単位", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)"};
        head.insert(head.end(), c.columns.begin(), c.columns.end());
        const auto rows = After(lines, "No");
        ASSERT_EQ(rows.size(), 3u);  // channels 2 and 1, then 5; the digital one is left out
        // With exactly three rows after it, the caption line is the fourth from the end.
        EXPECT_EQ(lines[lines.size() - 4], head);
        // For the rms the unit gets an "r" appended: "mm" is expected as "mmr".
        const std::string r = c.kind == 5 ? "r" : "";
        EXPECT_EQ(rows[0][0], "ch2");
        EXPECT_EQ(rows[0][2], "V" + r);
        EXPECT_EQ(rows[1][0], "ch1");
        EXPECT_EQ(rows[1][1], "X");
        EXPECT_EQ(rows[1][2], "mm" + r);
        EXPECT_EQ(rows[1][3], "1000");
        EXPECT_EQ(rows[2][0], "ch5");
        EXPECT_EQ(rows[2][3], "100");
        for (const Line& row : rows) EXPECT_EQ(row.size(), head.size());
        // Channel 1 holds 0 .. 99.
        if (c.kind == 1) {
            // At 1 kHz the range 0 to 100 ms takes in all 100 samples, so the mean is 4950 / 100 =
            // 49.5.
            EXPECT_EQ(rows[1][4], "99");
            EXPECT_EQ(rows[1][5], "0");
            EXPECT_EQ(rows[1][6], "49.5");
        }
        if (c.kind == 5) {
            double sum = 0.0;
            // The squares of 0 to 99 add up to 328350, so the expected rms is the root of 3283.5,
            // about 57.3.
            for (int i = 0; i < 100; ++i) sum += double(i) * i;
            EXPECT_NEAR(std::atof(rows[1][4].c_str()), std::sqrt(sum / 100), 1e-3);
        }
    }
}

// The samples are all equal, so the mean in column 6 is the sample itself and shows only the
// formatting: three digits round 1.23456 to 1.235, while -1 leaves it unrounded.
TEST_F(XyCsv, DecimalPointSetting) {
    AddGroup({{5, 5}});
    for (int i = 0; i < 10; ++i) dm.Values(5)[i] = 1.23456f;
    for (const auto& [digits, text] : {std::pair{3, "1.235"}, std::pair{-1, "1.23456"}}) {
        Digits(digits);
        const auto rows = After(Read(Write(1)), "No");
        // Channel 5 is both X and Y of the pair and is written once for each, not merged into one
        // row.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][6], text);
    }
}

TEST_F(XyCsv, WaveformRowsAndSteps) {
    dm.SetDataLength(100.0);
    AddGroup({{5, 5}});
    struct Case {
        double t0, t1;
        int step;
        std::vector<std::string> times;
    };
    // A step of n leaves out n samples between rows, so rows lie 10 ms x (n + 1) apart: step 1
    // gives 20 ms, step 4 gives 50 ms. The second case passes its bounds reversed and still
    // expects ascending times.
    const Case cases[] = {
        // Before 0 nothing is written; from 0 every step of the 100 Hz channel.
        {-10.0, 50.0, 0, {"0.000", "10.000", "20.000", "30.000", "40.000", "50.000"}},
        {50.0, -10.0, 1, {"0.000", "20.000", "40.000"}},
        {0.0, 100.0, 4, {"0.000", "50.000"}},  // the walk stops before the measured time
    };
    const std::string path = dir.File("wave.CSV");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(pane.csv().WriteGroupDataCsv(path.c_str(), c.t0, c.t1, c.step), 0);
        const auto lines = Read(path);
        // The heading shows the lower bound as it was asked for, "-10.000", even though the rows
        // start at 0.
        EXPECT_EQ(lines[11][1], c.t0 < c.t1 ? FormatText("%.3f", c.t0) : FormatText("%.3f", c.t1));
        EXPECT_EQ(LineOf(lines, "No"), (Line{"No", "ch5", "ch5"}));
        const auto rows = After(lines, "時間(ms)");
        ASSERT_EQ(rows.size(), c.times.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][0], c.times[i]);
            // Channel 5 holds 1000 + i at 10 ms a sample, so the row at 20 ms expects sample 2,
            // 1002.
            const std::string value = FormatText("%g", 1000.0 + std::atof(c.times[i].c_str()) / 10.0);
            EXPECT_EQ(rows[i], (Line{c.times[i], value, value}));
        }
    }
}

TEST_F(XyCsv, WaveformOfTwoRates) {
    AddGroup({{1, 5}});
    const std::string path = dir.File("wave.CSV");
    ASSERT_EQ(pane.csv().WriteGroupDataCsv(path.c_str(), 0.0, 30.0, 0), 0);
    const auto lines = Read(path);
    EXPECT_EQ(After(lines, "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)").size(), 32u);  // the time line, rows 0 .. 30 ms
    const auto rows = After(lines, "時間(ms)");
    ASSERT_EQ(rows.size(), 31u);  // every 1 ms, the faster channel's period
    for (int t = 0; t <= 30; ++t) {
        // The 100 Hz column repeats its sample nearest in time; a half goes down.
        const int slow = (t % 10 > 5) ? t / 10 + 1 : t / 10;
        // At t = 15 the remainder 5 is not above 5, so the slow column stays at sample 1 (1001);
        // at t = 16 it moves on to sample 2 (1002).
        EXPECT_EQ(rows[t],
                  (Line{FormatText("%.3f", double(t)), FormatText("%d", t), FormatText("%d", 1000 + slow)}))
            << t;
    }
}

TEST_F(XyCsv, NamesOfTheFiles) {
    AddGroup({{1, 2}});
    dm.fileName = "/data/TEST_0003.dat";
    // Folder and extension are dropped; the suffix tells the statistics of a range from the file
    // of all data.
    EXPECT_EQ(pane.csv().BuildCsvFileName(kNoticeStatisticsRange), "TEST_0003.Pickup.XY.CSV");
    EXPECT_EQ(pane.csv().BuildCsvFileName(kNoticeCsvAll), "TEST_0003.XY.CSV");
    dm.fileName = "/" + std::string(250, 'a').append(".dat");
    // With ".XY.CSV" this name would have 257 characters; the expected one leaves out ".XY" and
    // has 254.
    EXPECT_EQ(pane.csv().BuildCsvFileName(kNoticeCsvAll), std::string(250, 'a').append(".CSV"));
    // The notice copies at most 259 bytes and the terminator.
    dm.fileName = "/" + std::string(258, 'b');  // a whole path's length
    std::vector<char> buffer(400, 'z');
    Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(buffer.data()), kNoticeCsvAll);
    // The 258 letters with ".CSV" alone would make 262 bytes, so the copy is cut at 259 and the
    // terminator lands on index 259. Index 260 must still hold the fill letter.
    EXPECT_EQ(std::strlen(buffer.data()), 259u);
    EXPECT_EQ(buffer[260], 'z');
}

TEST_F(XyCsv, NoticesAndFailures) {
    AddGroup({{5, 5}});
    const std::string path = dir.File("wave.CSV");
    // A null step means every step.
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(
        Notice(kNoticeCsvAll, reinterpret_cast<WPARAM>(path.c_str()), 0));
    // Success is answered with a record too, one with code 0, not with a null pointer.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    EXPECT_EQ(After(Read(path), "時間(ms)").size(), 10u);
    std::ifstream earlier(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());

    struct Case {
        UINT code;
        int group;
        std::string path;
        int error;
        std::string text;
    };
    const std::string missing = dir.File("no/such/folder.CSV");
    const int step = 0;
    // The first two cases name a group that does not exist and the good path, so they could damage
    // the earlier file; the last two have a valid group and a folder that is missing. The same
    // fault has one code for statistics and another for waveforms.
    for (const Case& c : {Case{kNoticeStatisticsAll, 5, path, kErrorBadSelectedGroup, "ｸﾞﾙｰﾌﾟNo:5"},
                          Case{kNoticeCsvRange, 5, path, kErrorMatrixBadGroup, "ｸﾞﾙｰﾌﾟNo:5"},
                          Case{kNoticeStatisticsRange, 0, missing, kErrorCsvWrite, missing},
                          Case{kNoticeGroupCsvBatch, 0, missing, kErrorMatrixCsvWrite, missing}}) {
        SCOPED_TRACE(c.code);
        pane.settings().groupIndex = c.group;
        // Relies on the statistics notices being numbered up to kNoticeStatisticsBatch and the
        // waveform ones above it. Only the latter get a pointer to the step.
        const bool statistics = c.code <= kNoticeStatisticsBatch;
        const auto* e = reinterpret_cast<const GraphErrorRecord*>(
            Notice(c.code, reinterpret_cast<WPARAM>(c.path.c_str()),
                   statistics ? 0 : reinterpret_cast<LPARAM>(&step)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, c.error);
        EXPECT_EQ(e->text, c.text);
    }
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
    // The failed writes must not leave a partial or temporary file behind either.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"wave.CSV"});
}

}  // namespace
