// The T-Y CSV files read back with a small reader of their own and compared with the channel
// data: statistics kinds, group and channel data over ranges in either order, the step rule,
// the decimal-point setting, the default names, and failures that leave no file behind.
#include "graph/timeseries/ty_csv_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/graph_context.h"
#include "graph/core/view_record.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "support/temp_dir.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

using Rows = std::vector<std::vector<std::string>>;

// Lines end in CR LF; fields are separated by commas.
Rows ReadCsv(const std::string& path, bool* crlf = nullptr) {
    // Binary mode keeps the carriage returns, which a text stream may drop on some platforms.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    Rows rows;
    // An empty file does not count as having proper line ends.
    bool allCrlf = !text.empty();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line feed is still read as a row. The position then moves past the
        // end of the text and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        } else {
            allCrlf = false;
        }
        std::vector<std::string> fields;
        std::size_t from = 0;
        // A line with n commas gives n + 1 fields, so "a,,b" has three and an empty line has one
        // empty field. Quotation marks have no special meaning here.
        while (true) {
            const std::size_t comma = line.find(',', from);
            fields.push_back(
                line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        rows.push_back(fields);
        at = end + 1;
    }
    if (crlf) *crlf = allCrlf;
    return rows;
}

// The index of the first row whose first field is `caption`, or -1.
int Find(const Rows& rows, const std::string& caption) {
    // The comparison is exact and takes only the first match. Callers that add 1 to get the row
    // after the caption receive 0 when the caption is missing, which is why some of them assert a
    // result above 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == caption) return static_cast<int>(i);
    return -1;
}

// One analog and one digital channel with 100 samples each at 1000 Hz over 100 ms, so sample i
// lies at i ms and a time can be used directly as an index. The members are built before the
// constructor's body runs; dm comes first and is destroyed last.
struct Csv : ::testing::Test {
    Csv() {
        dm.AddChannels({Analog(0, 100), Digital(1, 100)});
        for (int i = 0; i < 100; ++i) {
            // The wave rides on a slope, so neighbouring samples differ and a range shifted by one
            // sample shows in the results.
            dm.Values(0)[i] = static_cast<float>(std::sin(i * 0.3) * 4.0 + 0.25 * i);
            dm.Words(1)[i] = static_cast<std::uint16_t>(0x12a0 + i);
        }
        dm.NameChannel(0, "accel", "V");
        dm.NameChannel(1, "dio", "bit");
        dm.SetDataLength(100.0);
        dm.AddGroup({{0}, {1}});
        // The settings are global. They are reset here and again in the destructor, which also
        // runs when an assertion ends a test early.
        SetGraphAppSettings(GraphAppSettings{});
    }
    ~Csv() override { SetGraphAppSettings(GraphAppSettings{}); }
    CTyCsvExport& exports() { return graph.exports(); }
    // Starts from default settings, so a call replaces the other settings too and not just the
    // number of decimals.
    void Digits(int digits) {
        GraphAppSettings s;
        s.csvDecimalPoint = digits;
        SetGraphAppSettings(s);
    }

    TyDataManager dm;
    CMainTyGraph graph{0, nullptr};
    mvxtest::TempDir dir;
};

// Writes the statistics with the range given backwards, compares them with values computed here,
// and then goes through the kinds and a range of a single sample.
TEST_F(Csv, StatisticsRowsPerKind) {
    const std::string path = dir.File("stat.CSV");
    ASSERT_EQ(exports().WriteStatisticsCsv(path.c_str(), 50.0, 10.0, kStatisticsAll), 0);
    bool crlf = false;
    const Rows rows = ReadCsv(path, &crlf);
    EXPECT_TRUE(crlf);
    EXPECT_EQ(rows[0][0], "日付");
    // The range is written in ascending order although the call passed 50 before 10.
    EXPECT_EQ(rows[11], (std::vector<std::string>{"時間範囲(ms)", "10.000", "<->", "50.000"}));
    const int header = Find(rows, "No");
    ASSERT_GE(header, 0);
    EXPECT_EQ(rows[header].back(), "平均");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(header + 2));  // one row: the digital one is left out
    const auto& row = rows[header + 1];
    // Four fields describe the channel (number, name, unit, rate) and four hold results; maximum,
    // minimum and mean are the last three.
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(row[0], "ch0");
    EXPECT_EQ(row[1], "accel");
    EXPECT_EQ(row[2], "V");
    EXPECT_EQ(row[3], "1000");
    const float* s = dm.Values(0);
    double max = s[10], min = s[10], sum = 0.0;
    // Both ends of the range count: 10 to 50 ms at one sample per ms is 41 samples, which is also
    // the divisor of the mean.
    for (int i = 10; i <= 50; ++i) {
        max = std::max<double>(max, s[i]);
        min = std::min<double>(min, s[i]);
        sum += s[i];
    }
    EXPECT_NEAR(std::atof(row[5].c_str()), max, 1e-4);
    EXPECT_NEAR(std::atof(row[6].c_str()), min, 1e-4);
    EXPECT_NEAR(std::atof(row[7].c_str()), sum / 41, 1e-4);
    EXPECT_GT(std::atof(row[4].c_str()), 0.0);

    // The reversed range wrote what the ordered one writes.
    const std::string ordered = dir.File("ordered.CSV");
    exports().WriteStatisticsCsv(ordered.c_str(), 10.0, 50.0, kStatisticsAll);
    EXPECT_EQ(ReadCsv(ordered), rows);

    struct Case {
        int kind;
        const char* last;
        std::size_t fields;
        const char* unit;
    };
    // The row length is the four describing fields plus the results: three for maximum, minimum
    // and mean, one for the others. The kind 7 is written like the peak kind, and the rms kind
    // adds an "r" to the unit.
    for (const Case& c : {Case{kStatisticsMaxMinMean, "平均", 7, "V"}, Case{kStatisticsPeak, "ﾋﾟｰｸ", 5, "V"},
                          Case{7, "ﾋﾟｰｸ", 5, "V"}, Case{kStatisticsRms, "rms", 5, "Vr"}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(exports().WriteStatisticsCsv(path.c_str(), 10.0, 50.0, c.kind), 0);
        const Rows kind = ReadCsv(path);
        const int h = Find(kind, "No");
        EXPECT_EQ(kind[h].back(), c.last);
        EXPECT_EQ(kind[h + 1].size(), c.fields);
        EXPECT_EQ(kind[h + 1][2], c.unit);
    }

    // t0 = t1: one sample.
    ASSERT_EQ(exports().WriteStatisticsCsv(path.c_str(), 20.0, 20.0, kStatisticsMaxMinMean), 0);
    const Rows one = ReadCsv(path);
    const auto& r = one[Find(one, "No") + 1];
    // With one sample the maximum, minimum and mean are all that sample. They start at field 4
    // here, not at 5 as in the file with all kinds.
    for (int i = 4; i < 7; ++i) EXPECT_NEAR(std::atof(r[i].c_str()), s[20], 1e-4);
}

// The range is passed backwards and reaches beyond the data at both ends. It has to be ordered and
// cut to 0 to 100 ms, which leaves the 100 existing samples at 0 to 99 ms.
TEST_F(Csv, GroupDataRowsFromZeroToTheDataLength) {
    const std::string path = dir.File("group.CSV");
    ASSERT_EQ(exports().WriteGroupDataCsv(path.c_str(), 200.0, -3.0, 0), 0);
    const Rows rows = ReadCsv(path);
    const int no = Find(rows, "No");
    ASSERT_GE(no, 0);
    EXPECT_EQ(rows[no], (std::vector<std::string>{"No", "ch0", "ch1"}));
    EXPECT_EQ(rows[no + 1], (std::vector<std::string>{"ﾁｬﾈﾙ名", "accel", "dio"}));
    EXPECT_EQ(rows[no + 2], (std::vector<std::string>{"単位", "V", "bit"}));
    EXPECT_EQ(rows[no + 3], (std::vector<std::string>{"ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", "1000", "1000"}));
    // The data rows follow the time caption directly; a missing caption gives 0 here and fails the
    // next assertion.
    const int first = Find(rows, "時間(ms)") + 1;
    ASSERT_GT(first, 0);
    const std::size_t count = rows.size() - static_cast<std::size_t>(first);
    ASSERT_EQ(count, 100u);
    for (int i = 0; i < 100; ++i) {
        const auto& row = rows[first + i];
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(std::atof(row[0].c_str()), i);
        EXPECT_NEAR(std::atof(row[1].c_str()), dm.Values(0)[i], 1e-4);
        char word[16];
        // Digital samples are written as words of four hexadecimal digits, the first one as
        // 0x12a0, and not as decimal numbers.
        std::snprintf(word, sizeof word, "0x%04x", dm.Words(1)[i]);
        EXPECT_EQ(row[2], word);
    }
    EXPECT_EQ(rows[first][0], "0.000");

    // Step 2 writes the time steps 0, 3, 6, ...
    ASSERT_EQ(exports().WriteGroupDataCsv(path.c_str(), 0.0, 10.0, 2), 0);
    const Rows stepped = ReadCsv(path);
    const int at = Find(stepped, "時間(ms)") + 1;
    std::vector<std::string> times;
    for (std::size_t i = at; i < stepped.size(); ++i) times.push_back(stepped[i][0]);
    EXPECT_EQ(times, (std::vector<std::string>{"0.000", "3.000", "6.000", "9.000"}));
}

TEST_F(Csv, TheDecimalPointSettingFormsTheValues) {
    dm.Values(0)[0] = 1.5f;
    const std::string path = dir.File("digits.CSV");
    // With 1.5, three decimals give "1.500", the setting -1 gives the short form "1.5", and no
    // decimals round to "2". The time column keeps its three decimals in all three cases.
    for (auto [digits, text] : {std::pair{3, "1.500"}, std::pair{-1, "1.5"}, std::pair{0, "2"}}) {
        SCOPED_TRACE(digits);
        Digits(digits);
        // Equal start and end times write a single data row, the sample at 0 ms.
        ASSERT_EQ(exports().WriteChannelDataCsv(path.c_str(), 0.0, 0.0, 0, 0), 0);
        const Rows rows = ReadCsv(path);
        const int at = Find(rows, "時間(ms)") + 1;
        EXPECT_EQ(rows[at], (std::vector<std::string>{"0.000", text}));
        EXPECT_EQ(rows[Find(rows, "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)")][1], "1000");  // the rate keeps "%g"
    }
}

// The name is the data file's name without folder and extension, followed by a suffix that depends
// on the notice code or the channel.
TEST_F(Csv, DefaultNames) {
    dm.fileName = "/data/TEST_00003_M000.MXD";
    EXPECT_EQ(exports().BuildCsvFileName(kNoticeStatisticsAll), "TEST_00003_M000.Pickup.TY.CSV");
    EXPECT_EQ(exports().BuildCsvFileName(kNoticeStatisticsBatch), "TEST_00003_M000.Pickup.TY.CSV");
    EXPECT_EQ(exports().BuildCsvFileName(kNoticeCsvAll), "TEST_00003_M000.TY.CSV");
    // A channel number with the bit 0x10000 set is named "vc" with the low part, here 2; a plain
    // number such as 1 is named "ch1" further down.
    EXPECT_EQ(exports().BuildChannelCsvFileName(0x10002), "TEST_00003_M000.TY.vc2.CSV");
    dm.fileName.clear();
    // Without a data file the suffix alone is the name.
    EXPECT_EQ(exports().BuildCsvFileName(kNoticeCsvAll), ".TY.CSV");
    // For a title of 250 characters the suffix is dropped and only ".CSV" is added, 254 characters
    // in all. This holds for the four notice codes tried and for the channel names.
    const std::string title(250, 'a');
    dm.fileName = title + ".MXD";
    for (int code : {0x1f, 0x20, 0x22, 0x25}) EXPECT_EQ(exports().BuildCsvFileName(code), title + ".CSV");
    EXPECT_EQ(exports().BuildChannelCsvFileName(0), title + ".CSV");

    // The name notices copy into the caller's buffer.
    dm.fileName = "/data/T_00001_M000.MXD";
    char buffer[kCsvNameBufferSize] = {};
    DisplayNotice n;
    n.code = kNoticeChannelCsvName;
    // The buffer belongs to the caller and travels as a pointer in wParam, while lParam carries
    // the channel number itself. This notice returns 0, unlike the export notices, which return
    // the error record.
    n.wParam = reinterpret_cast<WPARAM>(buffer);
    n.lParam = 1;
    EXPECT_EQ(graph.HandleNotice(n), 0);
    EXPECT_STREQ(buffer, "T_00001_M000.TY.ch1.CSV");
}

// Sends a range export and then a whole-data export through the graph's notice handler, both to
// the same path, so the second file replaces the first.
TEST_F(Csv, NoticesExportTheWholeDataOrTheRangeBar) {
    // The bar's ends are set the wrong way round; the file must still show 20 to 40.
    graph.settings().rangeBar.rangeStart = 40.0;
    graph.settings().rangeBar.rangeEnd = 20.0;
    const std::string path = dir.File("n.CSV");
    const int step = 4;
    DisplayNotice n;
    n.code = kNoticeCsvRange;
    n.wParam = reinterpret_cast<WPARAM>(path.c_str());
    // For this notice lParam is a pointer to the step, so the variable has to live until the
    // handler returns. The step of 4 gives a row each 5 ms.
    n.lParam = reinterpret_cast<LPARAM>(&step);
    graph.GetError()->code = 7;  // cleared by the export
    EXPECT_EQ(graph.HandleNotice(n), reinterpret_cast<intptr_t>(graph.GetError()));
    EXPECT_EQ(graph.GetError()->code, 0);
    Rows rows = ReadCsv(path);
    EXPECT_EQ(rows[11], (std::vector<std::string>{"時間範囲(ms)", "20.000", "<->", "40.000"}));
    const int at = Find(rows, "時間(ms)") + 1;
    EXPECT_EQ(rows.size() - at, 5u);  // 20, 25, 30, 35, 40
    n.code = kNoticeStatisticsAll;
    // Here lParam is the statistics kind itself and not a pointer. The range bar is ignored: the
    // file covers 0 to 100 ms.
    n.lParam = kStatisticsRms;
    graph.HandleNotice(n);
    rows = ReadCsv(path);
    EXPECT_EQ(rows[11], (std::vector<std::string>{"時間範囲(ms)", "0.000", "<->", "100.000"}));
    EXPECT_EQ(rows[Find(rows, "No")].back(), "rms");
}

// Goes through the failures one after another on the same graph. Each export returns -1 and leaves
// a code and a text in the graph's error record, and the folder listing shows whether something
// was left behind.
TEST_F(Csv, FailuresAreReportedAndLeaveNoFile) {
    // A missing group.
    graph.settings().groupIndex = 5;
    const std::string path = dir.File("x.CSV");
    EXPECT_EQ(exports().WriteStatisticsCsv(path.c_str(), 0, 10, 0), -1);
    // The same missing group is reported under different codes by the statistics export and by the
    // data export.
    EXPECT_EQ(graph.GetError()->code, kErrorBadSelectedGroup);
    EXPECT_EQ(graph.GetError()->text, "ｸﾞﾙｰﾌﾟNo:5");
    EXPECT_EQ(exports().WriteGroupDataCsv(path.c_str(), 0, 10, 0), -1);
    EXPECT_EQ(graph.GetError()->code, kErrorMatrixBadGroup);
    graph.settings().groupIndex = 0;

    // A folder that does not exist.
    const std::string missing = dir.File("none/x.CSV");
    EXPECT_EQ(exports().WriteStatisticsCsv(missing.c_str(), 0, 10, 0), -1);
    EXPECT_EQ(graph.GetError()->code, kErrorCsvWrite);
    EXPECT_EQ(graph.GetError()->text, missing);

    // A target the folder will not let the file take (a folder of that name): the write is
    // complete, the final step fails and is reported, and nothing is left behind.
    const std::string taken = dir.File("taken.CSV");
    ASSERT_EQ(std::system(("mkdir " + taken).c_str()), 0);
    EXPECT_EQ(exports().WriteGroupDataCsv(taken.c_str(), 0, 10, 0), -1);
    EXPECT_EQ(graph.GetError()->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(graph.GetError()->text, taken);
    // Only the folder made above may be listed; a temporary file left over from the export would
    // show up here.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken.CSV"}));

    // A channel that is not loaded keeps the earlier file as it was.
    ASSERT_EQ(exports().WriteChannelDataCsv(path.c_str(), 0, 10, 0, 0), 0);
    const Rows earlier = ReadCsv(path);
    DisplayNotice n;
    n.code = kNoticeChannelCsvAll;
    // The request names a folder, and the export forms the file name itself. Channel 9 does not
    // exist, so neither a file for it nor a change to x.CSV may appear.
    ChannelCsvRequest request{dir.path(), 9, 0};
    n.wParam = reinterpret_cast<WPARAM>(&request);
    EXPECT_EQ(graph.HandleNotice(n), reinterpret_cast<intptr_t>(graph.GetError()));
    EXPECT_EQ(graph.GetError()->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(ReadCsv(path), earlier);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken.CSV", "x.CSV"}));

    // A request that works clears the record.
    request.channel = 0;
    graph.HandleNotice(n);
    EXPECT_EQ(graph.GetError()->code, 0);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".TY.ch0.CSV", "taken.CSV", "x.CSV"}));
}

// On a full disk an export stops at its first failed write (it does not format the rest of a
// long file for nothing), reports the path and leaves no file behind.
TEST_F(Csv, AFullDiskEndsTheExportAtItsFirstFailedWrite) {
    // At least 30 bytes for a row with 20 decimals make about 6 MB for 200000 samples, far more
    // than the 64 KB the disk accepts. The failure therefore comes early, with nearly all rows
    // still to be written.
    TyDataManager big;
    big.AddChannels({Analog(0, 200000)});
    big.NameChannel(0, "accel", "V");
    big.SetDataLength(200000.0);
    big.AddGroup({{0}});
    Digits(20);
    // Pairs an export with the error code it must report, so that both exports go through the same
    // checks.
    struct Export {
        const char* name;
        std::function<int(const char*)> run;
        int code;
    };
    const Export exports_[] = {
        {"group.CSV", [&](const char* p) { return exports().WriteGroupDataCsv(p, 0, 200000, 0); },
         kErrorMatrixCsvWrite},
        {"channel.CSV", [&](const char* p) { return exports().WriteChannelDataCsv(p, 0, 200000, 0, 0); },
         kErrorMatrixCsvWrite},
    };
    for (const Export& e : exports_) {
        const std::string path = dir.File(e.name);
        int failed = 0;
        {
            // The disk is full only within this block. The count of failed writes is taken before
            // the block ends, and the folder is looked at afterwards.
            mvxtest::FullDisk full(64 * 1024);
            EXPECT_EQ(e.run(path.c_str()), -1) << e.name;
            failed = mvxtest::FullDisk::FailedWrites();
        }
        // The failed write and the final flush; going on would fail once per buffer of rows.
        EXPECT_GE(failed, 1) << e.name;
        EXPECT_LE(failed, 4) << e.name;
        EXPECT_EQ(graph.GetError()->code, e.code) << e.name;
        EXPECT_EQ(graph.GetError()->text, path) << e.name;
        // Has to hold after each export, since a file left by the first one would also be listed
        // in the second round.
        EXPECT_TRUE(dir.Names().empty()) << e.name;
    }
}

}  // namespace
