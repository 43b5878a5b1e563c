// The FFT-2D pane's files: the spectrum and pick-up CSV files read back by a reader of the
// test's own, their condition lines, the file names, the errors, and the analysis-result
// files with their combination over a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "graph/spectrum/spectrum_reference.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace spectrumtest {
namespace {

// Each test starts from a spectrum already computed from the frame at 40 ms, so the writers in
// graph.files() have a result and a time range to put out. The tests write into dir, read the
// bytes back through Lines and Fields, and compare them with literal text or with the reference
// values. Lines stops at the first line without CR LF, so a wrong line end also shows up as
// missing lines.
struct ExportFixture : Fixture {
    ExportFixture() : Fixture(200) {
        SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
        std::strcpy(dm.GetChanInfo(Data().chanInfoIndex)->name, "加速度");
        std::strcpy(dm.GetChanInfo(Data().chanInfoIndex)->unit, "m/s2");
        // Recalculate computes the spectrum; the range that the files print as "時間範囲" is set
        // separately in the next call. The frame has 64 samples at 1000 Hz, so it runs from 40 to
        // 104 ms and its lines lie 1000 / 64 = 15.625 Hz apart.
        graph.analysis().Recalculate(40.0, 0.0);
        graph.analysis().SetFrameTimeRange(40.0);
    }
    mvxtest::TempDir dir;
};

TEST(Fft2DExport, SpectrumCsvReadsBackAsTheSpectrum) {
    ExportFixture f;
    const std::string path = f.dir.File("spectrum.CSV");
    ASSERT_EQ(f.graph.files().WriteSpectrumCsv(path.c_str()), 0);
    const std::vector<std::string> lines = Lines(path);
    // The fixed indices below would read past the vector if the file were short, so the test must
    // stop here.
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0].rfind("日付,", 0), 0u);
    EXPECT_EQ(lines[4], "トリガNo,0001");
    EXPECT_EQ(lines[5], "Memo1,");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "ﾁｬﾈﾙ,ch1,加速度");
    EXPECT_EQ(lines[12], "単位,m/s2");
    EXPECT_EQ(lines[13], "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),1000");
    EXPECT_EQ(lines[15], "分解能,25");
    EXPECT_EQ(lines[16], "窓関数,ﾊﾆﾝｸﾞ");
    EXPECT_EQ(lines[17], "単位,PWR");
    EXPECT_EQ(lines[18], "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF");
    EXPECT_EQ(lines[20], "時間範囲(ms),40.000,<->,104.000");
    const int header = IndexOf(lines, "周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_EQ(header, 22);
    std::vector<float> values;
    for (int k = 0; k < 26; ++k) {
        const std::vector<std::string> fields = Fields(lines[header + 1 + k]);
        ASSERT_EQ(fields.size(), 3u);
        // Multiples of 15.625 are exact in binary, so the comparison can be strict; it also needs
        // all three decimals in the file, as in 78.125 for k = 5.
        EXPECT_DOUBLE_EQ(std::strtod(fields[0].c_str(), nullptr), k * 15.625);
        values.push_back(std::strtof(fields[1].c_str(), nullptr));
        EXPECT_EQ(fields[2], "m/s2");
    }
    ExpectSpectrum(values.data(), 26, kHanning.lines, 1e-5);
    const std::vector<std::string> total = Fields(lines[header + 27]);
    ASSERT_EQ(total.size(), 3u);
    EXPECT_EQ(total[0], "OA");
    EXPECT_NEAR(std::strtod(total[1].c_str(), nullptr), kHanning.overall, 1e-5 * kHanning.overall);
    // The overall value is the last line: 22 lines before the header, the header, 26 spectrum
    // lines and "OA" make 50.
    EXPECT_EQ(static_cast<int>(lines.size()), header + 28);
}

TEST(Fft2DExport, DecimalsUnitsWindowsAndTimeRange) {
    ExportFixture f;
    f.SetApp([](GraphAppSettings& s) {
        s.analysisFramePos = 0;
        s.csvDecimalPoint = 3;
    });
    f.graph.settings().analysis.unit = 4;
    f.graph.settings().analysis.weighting = 1;
    f.graph.settings().analysis.density = 1;
    f.graph.settings().analysis.window = 3;
    f.graph.settings().analysis.windowParam = 37.6f;
    f.graph.settings().acOff = 0;
    // The range is given with its later end first; the file prints the smaller time first, 10.000
    // to 50.000. A chosen range also takes the place of the frame's own 40 to 104 ms.
    f.graph.analysis().SetChosenRange(50.0, 10.0);
    f.graph.analysis().Recalculate(40.0, 0.0);
    const std::string path = f.dir.File("db.CSV");
    ASSERT_EQ(f.graph.files().WriteSpectrumCsv(path.c_str()), 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines[11], "ﾁｬﾈﾙ,ch1,加速度,AC");
    // The window parameter 37.6 is printed as a whole number, rounded to 38 and not cut to 37.
    EXPECT_EQ(lines[16], "窓関数,指数(%),38");
    EXPECT_EQ(lines[17], "単位,dB(A),PSD");
    EXPECT_EQ(lines[20], "時間範囲(ms),10.000,<->,50.000");
    const std::vector<std::string> row = Fields(lines[24]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2], "dB");
    const std::string value = row[1];
    ASSERT_NE(value.find('.'), std::string::npos);
    // Counts the digits after the point: "-12.345" has 7 characters with the point at index 3,
    // which leaves 3, the csvDecimalPoint set above.
    EXPECT_EQ(value.size() - value.find('.') - 1, 3u);
}

TEST(Fft2DExport, AveragingLinesOfTheModes) {
    ExportFixture f;
    // Writes the condition lines alone, without the 11 lines that precede them in a CSV file, so
    // averaging is at index 7 here and at 18 there. The inner scope closes the file before Lines
    // reads it, and text mode supplies the CR LF that Lines insists on.
    auto conditions = [&]() {
        const std::string path = f.dir.File("conditions.txt");
        {
            plat::File file;
            EXPECT_TRUE(file.Open(path, "wt"));
            f.graph.files().WriteCsvConditions("n", "u", 1000.0, &file);
        }
        return Lines(path);
    };
    f.graph.options().singleFrame = 0;
    f.graph.settings().rangeAveraging.mode = 1;
    f.graph.settings().rangeAveraging.overlap = 75;
    f.graph.analysis().SetAveragedCount(7);
    std::vector<std::string> lines = conditions();
    EXPECT_EQ(lines[7], "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均");
    EXPECT_EQ(lines[8], "ｵｰﾊﾞｰﾗｯﾌﾟ(%),75");
    EXPECT_EQ(lines[9], "ｱﾍﾞﾚｰｼﾞ回数,7");
    f.graph.settings().rangeAveraging.direction = 1;  // combined files: no overlap line
    lines = conditions();
    EXPECT_EQ(lines[8], "ｱﾍﾞﾚｰｼﾞ回数,7");

    // Per-trigger monitor averaging: the count line runs straight into the time range.
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    // While monitoring, the lines come from liveAveraging: rangeAveraging still holds mode 1 and
    // overlap 75, and neither shows up below.
    f.graph.settings().liveAveraging.off = 0;
    f.graph.settings().liveAveraging.direction = 1;
    f.graph.settings().liveAveraging.mode = 2;
    f.graph.settings().liveAveraging.count = 10;
    f.graph.analysis().SetAveragedCount(5);
    lines = conditions();
    EXPECT_EQ(lines[7], "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,指数化平均");
    // Per-trigger averaging prints the frames done and the target, 5 of 10; with direction 0 the
    // same count stands alone and an overlap line comes before it.
    EXPECT_EQ(lines[8], "ｱﾍﾞﾚｰｼﾞ回数,5,/,10");
    EXPECT_EQ(lines[9].rfind("時間範囲(ms),", 0), 0u);
    f.graph.settings().liveAveraging.direction = 0;
    f.graph.settings().liveAveraging.overlap = 10;
    lines = conditions();
    EXPECT_EQ(lines[8], "ｵｰﾊﾞｰﾗｯﾌﾟ(%),10");
    EXPECT_EQ(lines[9], "ｱﾍﾞﾚｰｼﾞ回数,5");
    EXPECT_EQ(lines[10], "");
}

TEST(Fft2DExport, PeakCsvListsTheHighestPeaksFirst) {
    ExportFixture f;
    const std::string path = f.dir.File("peaks.CSV");
    ASSERT_EQ(f.graph.files().WritePeakCsv(path.c_str()), 0);
    const std::vector<std::string> lines = Lines(path);
    const int header = IndexOf(lines, "No,周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_EQ(header, 22);
    const int rows = static_cast<int>(lines.size()) - header - 1;
    // At least two rows are needed for the order check below to compare anything; equal neighbours
    // are allowed.
    ASSERT_GE(rows, 2);
    ASSERT_LE(rows, 8);
    double previous = 1e30;
    for (int i = 0; i < rows; ++i) {
        const std::vector<std::string> fields = Fields(lines[header + 1 + i]);
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(std::atoi(fields[0].c_str()), i + 1);
        const double value = std::strtod(fields[2].c_str(), nullptr);
        EXPECT_LE(value, previous);
        previous = value;
    }
    // The tone near 82 Hz is the highest line (line 5).
    EXPECT_EQ(Fields(lines[header + 1])[1], "78.125");
}

TEST(Fft2DExport, ErrorsNameTheChannelOrThePath) {
    ExportFixture f;
    const std::string missing = f.dir.File("no folder/x.CSV");
    EXPECT_EQ(f.graph.files().WriteSpectrumCsv(missing.c_str()), -1);
    EXPECT_EQ(f.graph.GetError()->code, kErrorCsvWrite);
    EXPECT_EQ(f.graph.GetError()->text, missing);
    f.graph.settings().analysis.channel = kMissing;
    const std::string path = f.dir.File("x.CSV");
    EXPECT_EQ(f.graph.files().WritePeakCsv(path.c_str()), -1);
    EXPECT_EQ(f.graph.GetError()->code, kErrorBadSelectedChannel);
    EXPECT_EQ(f.graph.GetError()->text, "ﾁｬﾈﾙ:ch99");
    // Neither failure may leave a file behind, not even an empty one at the path that could have
    // been written.
    EXPECT_TRUE(f.dir.Names().empty());
    // Through the notice: the error record comes back.
    DisplayNotice notice;
    notice.code = 34;
    notice.wParam = reinterpret_cast<WPARAM>(path.c_str());
    // HandleNotice returns the error record's address as an integer, and null would mean that no
    // error came back.
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(f.graph.HandleNotice(notice));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, kErrorBadSelectedChannel);
}

// A write that fails on the way reports the path and leaves the earlier file as it was.
TEST(Fft2DExport, FailedWriteKeepsTheEarlierFile) {
    ExportFixture f;
    const std::string path = f.dir.File("spectrum.CSV");
    ASSERT_EQ(f.graph.files().WriteSpectrumCsv(path.c_str()), 0);
    const std::string earlier = mvxtest::ReadBytes(path);
    // Another unit makes the new contents differ from the earlier ones; otherwise the byte
    // comparison would also pass after an overwrite.
    f.graph.settings().analysis.unit = 1;
    f.graph.analysis().Recalculate(40.0, 0.0);
    {
        mvxtest::FullDisk full;
        EXPECT_EQ(f.graph.files().WriteSpectrumCsv(path.c_str()), -1);
    }
    EXPECT_EQ(f.graph.GetError()->code, kErrorCsvWrite);
    EXPECT_EQ(f.graph.GetError()->text, path);
    EXPECT_EQ(mvxtest::ReadBytes(path), earlier);
    // The folder must hold the one file only, so a partly written temporary file would fail here.
    EXPECT_EQ(f.dir.Names(), std::vector<std::string>{"spectrum.CSV"});
}

TEST(Fft2DExport, FileNames) {
    ExportFixture f;
    char name[300];
    f.dm.fileName = "/data/T_0001_M001.MXD";
    EXPECT_STREQ(f.graph.files().BuildCsvFileName(name, 34), "T_0001_M001.FFT-2D.ch1.CSV");
    EXPECT_STREQ(f.graph.files().BuildCsvFileName(name, 32), "T_0001_M001.Pickup.FFT-2D.ch1.CSV");
    EXPECT_STREQ(f.graph.files().BuildCsvFileName(name, 82), "T_0001_M001.FFT-2D.ch1.OW");
    // The channel 0x10002 has 1 in its high word and 2 in its low word and is named "vc2", while
    // the pane's own channel is named "ch1".
    EXPECT_STREQ(f.graph.files().BuildChannelCsvFileName(name, 0x10002), "T_0001_M001.FFT-2D.vc2.CSV");
    // 245 characters plus the 15 of ".FFT-2D.ch1.CSV" would make 260. For such a title the pane
    // and channel parts are dropped, which leaves 249 characters.
    const std::string title(245, 'T');
    // Appended in place: g++ 12 takes the temporary of title + ".MXD" for a short string here.
    f.dm.fileName = title;
    f.dm.fileName += ".MXD";
    EXPECT_EQ(std::string(f.graph.files().BuildCsvFileName(name, 34)), title + ".CSV");
    DisplayNotice notice;
    notice.code = 87;
    notice.wParam = reinterpret_cast<WPARAM>(name);
    f.graph.HandleNotice(notice);
    EXPECT_STREQ(name, "FFT-2D");
}

TEST(Fft2DExport, AnalysisResultFileHoldsTheRawResult) {
    ExportFixture f;
    f.dm.SetDataFolder(f.dir.path().c_str());
    f.graph.settings().analysis.unit = 1;                  // the file keeps power, not the display unit
    // The writer does not create the folder itself. The error carries the full path, built from
    // the data folder and the data file's title.
    EXPECT_EQ(f.graph.files().WriteAnalysisResult(), -1);  // no "Analysis" folder
    EXPECT_EQ(f.graph.GetError()->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(f.graph.GetError()->text, f.dir.File("Analysis/TEST_0001_M001_Analysis.CSV"));
    ASSERT_TRUE(plat::CreateFolder(f.dir.File("Analysis")));
    f.graph.ClearError();
    ASSERT_EQ(f.graph.files().WriteAnalysisResult(), 0);
    const std::vector<std::string> lines = Lines(f.dir.File("Analysis/TEST_0001_M001_Analysis.CSV"));
    ASSERT_EQ(lines.size(), 27u);
    // The first line is the number of values, then comes one value a line without frequency or
    // unit: 27 lines for 26 values.
    EXPECT_EQ(lines[0], "26");
    std::vector<float> values;
    for (int k = 0; k < 26; ++k) values.push_back(std::strtof(lines[1 + k].c_str(), nullptr));
    ExpectSpectrum(values.data(), 26, kHanning.lines, 1e-5);
}

TEST(Fft2DExport, CombinationOfTheFolderAnalysisResults) {
    ExportFixture f;
    f.dm.SetDataFolder(f.dir.path().c_str());
    ASSERT_TRUE(plat::CreateFolder(f.dir.File("Analysis")));
    std::vector<std::vector<float>> files(3, std::vector<float>(26));
    // For k = 0 the three files hold 1, 4 and 5. The maximum is then 5, the mean 3.33 and the
    // exponential average 3, so no mode can pass for another.
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 26; ++k) files[j][k] = static_cast<float>((k + 1) * (j == 1 ? 3 : j + 1) + j);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/A_Analysis.CSV"), files[0].data(), 26), 0);
    // The ending in lower case still counts as an analysis result, whereas D with its 25 values
    // and E with its other name must stay out: averagedCount is 3 below.
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/B_analysis.csv"), files[1].data(), 26), 0);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/C_Analysis.CSV"), files[2].data(), 26), 0);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/D_Analysis.CSV"), files[2].data(), 25),
              0);  // other count
    ASSERT_TRUE(mvxtest::WriteBytes(f.dir.File("Analysis/E_Other.CSV"), "26\n"));
    // These two settings together make Recalculate combine the folder's files instead of analysing
    // samples, so its time arguments have no part in the expected values.
    f.graph.options().singleFrame = 0;
    f.graph.settings().rangeAveraging.direction = 1;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        f.graph.settings().rangeAveraging.mode = mode;
        f.graph.analysis().Recalculate(0.0, 0.0);
        EXPECT_EQ(f.graph.ResultSet().averagedCount, 3);
        ASSERT_EQ(f.graph.ResultSet().resultCount, 26);
        double total = 0.0;
        for (int k = 0; k < 26; ++k) {
            const double a = files[0][k], b = files[1][k], c = files[2][k];
            // The exponential case depends on the order A, B, C: each step keeps 2/3 of the
            // average so far and adds 1/3 of the next file, which weights them 4/9, 2/9 and 3/9.
            const double expected = mode == 0   ? std::max({a, b, c})
                                    : mode == 1 ? (a + b + c) / 3
                                                : (a * 2 / 3 + b / 3) * 2 / 3 + c / 3;
            EXPECT_NEAR(f.graph.ResultSet().result[k], expected, 1e-4 * expected) << k;
            // The line at 0 Hz counts twice in the overall value. For the maximum the lines add up
            // to 1105, the second count of 5 makes 1110, and 2/3 of that is 740.
            total += (k == 0 ? 2 : 1) * expected;
        }
        EXPECT_NEAR(f.graph.ResultSet().overall, total * 2 / 3, 1e-4 * total);  // Hanning's power correction
        EXPECT_EQ(f.graph.ResultSet().displayCount, 26);
    }
    // A folder without readable files: an empty result.
    f.graph.settings().analysis.lines = 50;
    // At 50 lines none of the stored counts, 26 or 25, fits any more, so every file is passed over
    // and the earlier result must not linger.
    f.graph.analysis().Recalculate(0.0, 0.0);
    EXPECT_TRUE(f.graph.ResultSet().result.empty());
    EXPECT_EQ(f.graph.ResultSet().displayCount, 0);
}

}  // namespace
}  // namespace spectrumtest
