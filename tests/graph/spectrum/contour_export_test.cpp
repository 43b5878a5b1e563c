// The CSV files of spectra over time (the colour-contour pane's pick-up list and matrix) read
// back by a reader of the test's own: the time range in either order with its end frames,
// thinning counted over all frames, one pick-up row per frequency and at most eight, the unit
// and decimals; the errors, which leave an earlier file as it was; the default names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "csv_lines.h"
#include "data/util/error_codes.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "platform/file.h"
#include "spectrum_fixture.h"
#include "support/temp_dir.h"

namespace spectrumtest {
namespace {

// The lines after the one that starts with `head`, up to the end.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& head) {
    // rfind with start 0 tests for a prefix, so a heading can be found by its first characters
    // alone. The first line that matches wins.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
    // The failure is recorded but the test goes on with an empty list, so callers that index the
    // result assert its size or contents first.
    ADD_FAILURE() << "no line " << head;
    return {};
}

constexpr int kLines = 41;
constexpr double kSpacing = 2.5;

// Six frames, 100 ms apart from 0 ms. Line 10 peaks in every frame, highest in the last; frames
// 2 and 4 have more peaks, nine frequencies in all.
struct CsvFixture : Fixture {
    // The store gets its full size of six frames before the frames take pointers into it. It must
    // not grow or be replaced later, or those pointers would dangle.
    CsvFixture() : Fixture(200), store(6 * kLines, 0.0f) {
        std::strcpy(dm.GetChanInfo(Data().chanInfoIndex)->unit, "m/s2");
        SetApp([](GraphAppSettings& s) { s.peakDetectCoef = 1; });
        settings.analysis.channel = kAnalog;
        settings.analysis.lines = 40;
        settings.acOff = 1;
        // Switches thinning off for this pane whatever the application setting says; the matrix
        // test clears it where frames are to be dropped.
        settings.fast3dOff = 1;
        settings.thinRatio = 2;
        for (int k = 0; k < 6; ++k) {
            // Frame k owns the 41 values that start at k * 41, with everything zero apart from the
            // lines set here.
            float* v = &store[static_cast<std::size_t>(k) * kLines];
            v[10] = 1.0f + k;
            // The time is 100 * k ms and the overall level 10 + k, so a written row can be traced
            // back to its frame by either value.
            frames.push_back(SpectrumFrame{100.0f * k, 10.0f + k, kLines, v});
        }
        // A value with more digits than are written, to show the rounding: with two decimals it
        // must come out as 0.12.
        store[0] = 0.123456f;
        // Frame 2 gets single lines at 50, 60, 70, 80 and 90 Hz, each with zeros beside it, so
        // each is a peak of its own.
        const int lines2[] = {20, 24, 28, 32, 36};
        const float levels2[] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
        for (int i = 0; i < 5; ++i) store[2 * kLines + lines2[i]] = levels2[i];
        // Frame 4 adds 35, 45 and 55 Hz with levels that fall between those of frame 2. The sorted
        // list therefore has to alternate between 200 and 400 ms.
        const int lines4[] = {14, 18, 22};
        const float levels4[] = {0.45f, 0.35f, 0.25f};
        for (int i = 0; i < 3; ++i) store[4 * kLines + lines4[i]] = levels4[i];
    }
    // Hands out the address of the fixture's own frames, so the result may be used only while the
    // fixture lives.
    ShortTimeCsvFrames Source() { return {&frames, kSpacing}; }

    SpectrumGraphSettings settings{};
    std::vector<float> store;
    std::vector<SpectrumFrame> frames;
    GraphErrorRecord error;
    mvxtest::TempDir dir;
};

TEST(ContourCsvTest, PickupListHasOneRowPerFrequencyAtMostEightLargestFirst) {
    CsvFixture f;
    const std::string path = f.dir.File("pick.csv");
    // The range is given backwards, 500 to 0, and must select the same frames as 0 to 500.
    ASSERT_EQ(WriteShortTimePickupCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{500.0, 0.0},
                                      &f.error),
              0);
    const std::vector<std::string> lines = Lines(path);
    const std::vector<std::string> rows = After(lines, "No,時間(ms),周波数(Hz),ﾃﾞｰﾀ,単位");
    const std::vector<std::string> expected = {
        "1,500,25,6,m/s2",    "2,200,50,0.5,m/s2", "3,400,35,0.45,m/s2", "4,200,60,0.4,m/s2",
        "5,400,45,0.35,m/s2", "6,200,70,0.3,m/s2", "7,400,55,0.25,m/s2", "8,200,80,0.2,m/s2",
    };
    EXPECT_EQ(rows, expected);
    // The heading gives the range in rising order, though it was passed the other way round.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "時間範囲(ms),0.000,<->,500.000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ｵｰﾊﾞｰﾗｯﾌﾟ(%),0"), lines.end());

    // 500 -> 100: frames 1 to 5, the end frames included; dB rows; two decimals.
    f.settings.analysis.unit = 4;
    // The decimals apply to the level column only: time and frequency stay 500 and 25 while 6
    // becomes 6.00.
    f.SetApp([](GraphAppSettings& s) { s.csvDecimalPoint = 2; });
    ASSERT_EQ(WriteShortTimePickupCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{500.0, 100.0},
                                      &f.error),
              0);
    const std::vector<std::string> again = Lines(path);
    EXPECT_NE(std::find(again.begin(), again.end(), "時間範囲(ms),100.000,<->,500.000"), again.end());
    const std::vector<std::string> dbRows = After(again, "No,");
    ASSERT_FALSE(dbRows.empty());
    // The level is still 6: the writer takes the frame values as already being in the pane's unit
    // and changes only the unit's name, not the number.
    EXPECT_EQ(dbRows[0], "1,500,25,6.00,dB");
    EXPECT_EQ(dbRows.size(), 8u);
}

TEST(ContourCsvTest, MatrixRowsByFrameOrByLineWithThinningCountedOverAllFrames) {
    CsvFixture f;
    const std::string path = f.dir.File("matrix.csv");
    // Frames are dropped only when thinFlag is 1 and fast3dOff is 0; the third case has the flag
    // but keeps every frame. In the second, the ratio of 2 keeps indices 0, 2 and 4 of the whole
    // list, of which 2 and 4 lie in the range.
    struct Case {
        int thinFlag, fast3dOff;
        double t0, t1;
        std::vector<std::string> times;
    } cases[] = {
        {0, 1, 100.0, 300.0, {"100.000", "200.000", "300.000"}},
        {1, 0, 100.0, 500.0, {"200.000", "400.000"}},  // frames 2 and 4, not 1, 3, 5
        {1, 1, 400.0, 100.0, {"100.000", "200.000", "300.000", "400.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        f.SetApp([](GraphAppSettings& s) { s.csvAxis3D = 0; });
        // Read, change and write back, so that the other application settings made so far stay as
        // they are.
        GraphAppSettings s = GetGraphAppSettings();
        s.thinOutAnalysis = c.thinFlag;
        SetGraphAppSettings(s);
        f.settings.fast3dOff = c.fast3dOff;
        ASSERT_EQ(WriteShortTimeMatrixCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{c.t0, c.t1},
                                          &f.error),
                  0);
        const std::vector<std::string> rows = After(Lines(path), ",周波数(Hz)");
        // One row for each frame kept, and the row of frequencies above them.
        ASSERT_EQ(rows.size(), c.times.size() + 1);
        const std::vector<std::string> head = Fields(rows[0]);
        ASSERT_EQ(head.size(), static_cast<std::size_t>(kLines) + 2);
        EXPECT_EQ(head[0], "時間(ms)");
        EXPECT_EQ(head[2], "2.5");
        EXPECT_EQ(head.back(), "OA");
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            const std::vector<std::string> row = Fields(rows[i + 1]);
            ASSERT_EQ(row.size(), head.size());
            EXPECT_EQ(row[0], c.times[i]);
            const int k = std::stoi(c.times[i]) / 100;
            EXPECT_EQ(row[11], std::to_string(1 + k));  // line 10
            EXPECT_EQ(row.back(), std::to_string(10 + k));
        }
    }
    // One row per line, two decimals.
    f.SetApp([](GraphAppSettings& s) {
        // Turns the table round: frequencies run down the rows and frames across the columns.
        s.csvAxis3D = 1;
        s.csvDecimalPoint = 2;
        s.thinOutAnalysis = 0;
    });
    ASSERT_EQ(WriteShortTimeMatrixCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{0.0, 100.0},
                                      &f.error),
              0);
    const std::vector<std::string> rows = After(Lines(path), ",時間(ms)");
    // The 41 lines have the row of times above them and the overall levels below.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLines) + 2);
    EXPECT_EQ(rows[0], "周波数(Hz),0.000,100.000");
    EXPECT_EQ(rows[1], "0,0.12,0.00");
    EXPECT_EQ(rows[11], "25,1.00,2.00");
    EXPECT_EQ(rows.back(), "OA,10.00,11.00");
}

TEST(ContourCsvTest, NoFrameInTheRangeLeavesTheHeadsOnly) {
    CsvFixture f;
    const std::string path = f.dir.File("none.csv");
    // The range from 10 to 90 ms lies between the frames at 0 and 100 ms. That is no error: the
    // call returns 0 and writes the file.
    ASSERT_EQ(WriteShortTimeMatrixCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{10.0, 90.0},
                                      &f.error),
              0);
    // With no frame selected the frequency columns are absent too, which leaves only the time and
    // overall headings.
    EXPECT_EQ(After(Lines(path), ",周波数(Hz)"), std::vector<std::string>{"時間(ms),OA"});
    ASSERT_EQ(WriteShortTimePickupCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{10.0, 90.0},
                                      &f.error),
              0);
    EXPECT_TRUE(After(Lines(path), "No,").empty());
}

TEST(ContourCsvTest, ErrorsLeaveNoFileOrTheEarlierOne) {
    CsvFixture f;
    const std::string path = f.dir.File("kept.csv");
    // Writes a good file first; its bytes are the measure for the failing calls that follow.
    ASSERT_EQ(WriteShortTimePickupCsv(path.c_str(), f.settings, f.Source(), ShortTimeCsvRange{0.0, 500.0},
                                      &f.error),
              0);
    const std::string earlier = mvxtest::ReadBytes(path);
    f.settings.analysis.channel = kMissing;
    struct Case {
        bool matrix;
        std::string file;
        int code;
        std::string text;
    } cases[] = {
        {false, path, kErrorBadSelectedChannel, "ﾁｬﾈﾙ:ch99"},
        {true, path, kErrorMatrixBadChannel, "ﾁｬﾈﾙ:ch99"},
        {false, f.dir.File("new.csv"), kErrorBadSelectedChannel, "ﾁｬﾈﾙ:ch99"},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so a code left by the previous case cannot pass for this
        // one's.
        f.error = {};
        const int result = c.matrix ? WriteShortTimeMatrixCsv(c.file.c_str(), f.settings, f.Source(),
                                                              ShortTimeCsvRange{0.0, 500.0}, &f.error)
                                    : WriteShortTimePickupCsv(c.file.c_str(), f.settings, f.Source(),
                                                              ShortTimeCsvRange{0.0, 500.0}, &f.error);
        // Both writers return -1 for a bad channel, but each reports a code of its own, with the
        // channel's name as the text.
        EXPECT_EQ(result, -1);
        EXPECT_EQ(f.error.code, c.code);
        EXPECT_EQ(f.error.text, c.text);
    }
    // Comparing the bytes shows that the failing calls neither emptied nor rewrote the file
    // already there.
    EXPECT_EQ(mvxtest::ReadBytes(path), earlier);
    // The folder holds nothing but the first file, so the failed call for new.csv did not leave an
    // empty one behind.
    EXPECT_EQ(f.dir.Names(), std::vector<std::string>{"kept.csv"});
    // A folder that does not exist: the path in the error.
    f.settings.analysis.channel = kAnalog;
    // The channel is valid again, so the only thing that can fail is opening a file in a folder
    // that does not exist.
    const std::string nowhere = f.dir.File("missing/x.csv");
    for (bool matrix : {false, true}) {
        f.error = {};
        EXPECT_EQ(matrix ? WriteShortTimeMatrixCsv(nowhere.c_str(), f.settings, f.Source(),
                                                   ShortTimeCsvRange{0.0, 1.0}, &f.error)
                         : WriteShortTimePickupCsv(nowhere.c_str(), f.settings, f.Source(),
                                                   ShortTimeCsvRange{0.0, 1.0}, &f.error),
                  -1);
        EXPECT_EQ(f.error.code, matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite);
        EXPECT_EQ(f.error.text, nowhere);
    }
}

TEST(ContourCsvTest, ThePaneNamesItsFilesAndWritesThemOnItsNotices) {
    Fixture fx(4000);
    CFftContourGraph pane(0, 0, nullptr);
    pane.SetRect(RECT{0, 0, 900, 400});
    pane.SetCharSize(SIZE{8, 16});
    pane.settings().analysis.channel = kAnalog;
    pane.settings().analysis.lines = 25;
    // The extension is dropped from the title before the suffix is added, so MXD must not turn up
    // in the names.
    fx.dm.fileName = "T01_00001_M001.MXD";
    fx.dm.dataLength = 4000.0;
    // The pane writes the name into this buffer through wParam. It is larger than the 256 bytes at
    // which names are limited.
    char name[300] = {};
    struct Case {
        // Codes 31 and 32 ask for the name of the pick-up list, 34 and 35 for that of the matrix.
        LPARAM code;
        const char* expected;
    } cases[] = {
        {32, "T01_00001_M001.Pickup.FFT-Contour.ch1.CSV"},
        {31, "T01_00001_M001.Pickup.FFT-Contour.ch1.CSV"},
        {35, "T01_00001_M001.FFT-Contour.ch1.CSV"},
        {34, "T01_00001_M001.FFT-Contour.ch1.CSV"},
    };
    for (const Case& c : cases) {
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), c.code});
        EXPECT_STREQ(name, c.expected);
    }
    // Title, suffix and ".CSV" beyond 256 bytes: the title alone.
    fx.dm.fileName = std::string(240, 'T').append(".MXD");
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_EQ(std::string(name), std::string(240, 'T').append(".CSV"));
    // Without a buffer the notice returns 0 and writes nowhere.
    EXPECT_EQ(pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, 0, 34}), 0);

    // The matrix of the whole record: every computed frame.
    mvxtest::TempDir dir;
    const std::string path = dir.File("whole.csv");
    // The path goes in through wParam, and the result is the address of the pane's error record,
    // cast to an integer. Success therefore shows as code 0 in that record and not as a zero
    // result.
    const intptr_t result = pane.HandleNotice(
        DisplayNotice{nullptr, kNoticeGroupCsvBatch, reinterpret_cast<WPARAM>(path.c_str()), 0});
    ASSERT_EQ(reinterpret_cast<GraphErrorRecord*>(result), pane.GetError());
    EXPECT_EQ(pane.GetError()->code, 0);
    // Without this check a pane with no spectra would pass the next line, since a matrix of no
    // frames still has its one heading row.
    ASSERT_FALSE(pane.spectra().DisplayFrames().empty());
    EXPECT_EQ(After(Lines(path), ",周波数(Hz)").size(), pane.spectra().DisplayFrames().size() + 1);
}

}  // namespace
}  // namespace spectrumtest
