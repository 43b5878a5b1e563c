// The FFT-3D view's files read back by a reader of the test's own: the pick-up list of the
// fixture's tones, the spectrum matrix in both forms, the frames thinned over the whole list, a
// backward range, the decimals, the names, the errors and a failed write, and the analysis-result
// files with their combination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace spectrumtest {
namespace {

// 4 s of the fixture's tones at 1000 Hz: frames of 64 samples, 7 apart, 32 + 7 k ms.
struct FilesFixture : Fixture {
    FilesFixture() : Fixture(4000) {
        std::strcpy(dm.GetChanInfo(Data().chanInfoIndex)->unit, "m/s2");
        g.settings().analysis.channel = kAnalog;
        g.settings().analysis.lines = 25;
        g.Recalculate();
    }
    std::string Write(bool matrix, double from, double to) {
        const std::string path = dir.File(matrix ? "matrix.CSV" : "pickup.CSV");
        EXPECT_EQ(matrix ? g.files().WriteMatrixCsv(path.c_str(), from, to)
                         : g.files().WritePickupCsv(path.c_str(), from, to),
                  0);
        return path;
    }
    const SpectrumFrame& Frame(int k) { return g.spectra().DisplayFrames()[k]; }
    mvxtest::TempDir dir;
    CFft3DGraph g{"FFT-3D", 0, nullptr};
};

TEST(Fft3DFiles, PickupListHoldsTheHighestDistinctPeaksFirst) {
    FilesFixture f;
    const std::vector<std::string> lines = Lines(f.Write(false, 1000.0, 2000.0));
    const int header = IndexOf(lines, "No,時間(ms),周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_GE(header, 0);
    EXPECT_GE(IndexOf(lines, "時間範囲(ms),1000.000,<->,2000.000"), 0);
    EXPECT_GE(IndexOf(lines, "ｵｰﾊﾞｰﾗｯﾌﾟ(%),90"), 0);
    const std::vector<std::string> rows(lines.begin() + header + 1, lines.end());
    ASSERT_GE(rows.size(), 2u);
    ASSERT_LE(rows.size(), 8u);
    std::vector<double> frequencies;
    double previous = 1e300;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = Fields(rows[i]);
        ASSERT_EQ(fields.size(), 5u) << rows[i];
        EXPECT_EQ(std::atoi(fields[0].c_str()), static_cast<int>(i) + 1);
        const double t = std::atof(fields[1].c_str()), freq = std::atof(fields[2].c_str());
        const double level = std::atof(fields[3].c_str());
        EXPECT_GE(t, 1000.0);
        EXPECT_LE(t, 2000.0);
        EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), freq), 0) << freq;
        frequencies.push_back(freq);
        EXPECT_LE(level, previous);
        previous = level;
        EXPECT_EQ(fields[4], "m/s2");
    }
    // The strongest tone (5.25 lines of 15.625 Hz) first, then the second (line 12).
    EXPECT_DOUBLE_EQ(frequencies[0], 5 * 15.625);
    EXPECT_NE(std::find(frequencies.begin(), frequencies.end(), 12 * 15.625), frequencies.end());
    // A range without a frame: the list ends after its header.
    const std::vector<std::string> none = Lines(f.Write(false, 5000.0, 6000.0));
    EXPECT_EQ(none.back(), "No,時間(ms),周波数(Hz),ﾃﾞｰﾀ,単位");
}

TEST(Fft3DFiles, MatrixInBothFormsThinnedOverTheWholeList) {
    FilesFixture f;
    // Frames 10 .. 20 lie in 102 .. 172 ms; backwards the range is written in order.
    const double from = f.Frame(20).time, to = f.Frame(10).time;
    std::vector<std::string> lines = Lines(f.Write(true, from, to));
    EXPECT_GE(IndexOf(lines, "時間範囲(ms),102.000,<->,172.000"), 0);
    int head = IndexOf(lines, ",周波数(Hz)");
    ASSERT_GE(head, 0);
    std::vector<std::string> columns = Fields(lines[head + 1]);
    ASSERT_EQ(columns.size(), 1u + 26u + 1u);
    EXPECT_EQ(columns[0], "時間(ms)");
    EXPECT_EQ(columns[2], "15.625");
    EXPECT_EQ(columns.back(), "OA");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(head + 2 + 11));
    for (int k = 10; k <= 20; ++k) {
        const std::vector<std::string> row = Fields(lines[head + 2 + k - 10]);
        ASSERT_EQ(row.size(), 28u);
        EXPECT_DOUBLE_EQ(std::atof(row[0].c_str()), f.Frame(k).time);
        EXPECT_NEAR(std::atof(row[6].c_str()), f.Frame(k).values[5], 1e-5 * f.Frame(k).values[5]);
        EXPECT_NEAR(std::atof(row[27].c_str()), f.Frame(k).overall, 1e-5 * f.Frame(k).overall);
    }

    // One row a line, the frames thinned as the fast display draws them (even indexes only,
    // counted over the list: 10, 12, ... 20), three decimals.
    f.SetApp([](GraphAppSettings& s) {
        s.csvAxis3D = 1;
        s.thinOutAnalysis = 1;
        s.csvDecimalPoint = 3;
    });
    f.g.settings().fast3dOff = 0;
    f.g.settings().thinRatio = 2;
    lines = Lines(f.Write(true, f.Frame(9).time, f.Frame(20).time));
    head = IndexOf(lines, ",時間(ms)");
    ASSERT_GE(head, 0);
    columns = Fields(lines[head + 1]);
    ASSERT_EQ(columns.size(), 1u + 6u);
    EXPECT_EQ(columns[0], "周波数(Hz)");
    EXPECT_DOUBLE_EQ(std::atof(columns[1].c_str()), f.Frame(10).time);
    EXPECT_DOUBLE_EQ(std::atof(columns[6].c_str()), f.Frame(20).time);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(head + 2 + 26 + 1));
    const std::vector<std::string> line5 = Fields(lines[head + 2 + 5]);
    EXPECT_EQ(line5[0], "78.125");
    const std::string& level = line5[1];
    ASSERT_NE(level.find('.'), std::string::npos);
    EXPECT_EQ(level.size() - level.find('.') - 1, 3u) << level;
    EXPECT_EQ(Fields(lines.back())[0], "OA");
    // With the fast display off every frame in the range is taken.
    f.g.settings().fast3dOff = 1;
    lines = Lines(f.Write(true, f.Frame(9).time, f.Frame(20).time));
    EXPECT_EQ(Fields(lines[IndexOf(lines, ",時間(ms)") + 1]).size(), 1u + 12u);
}

TEST(Fft3DFiles, NamesErrorsAndAFailedWrite) {
    FilesFixture f;
    char name[300];
    f.dm.fileName = "/data/T01_00001_M001.MXD";
    f.g.settings().analysis.channel = 3;
    EXPECT_STREQ(f.g.files().BuildCsvFileName(name, 32), "T01_00001_M001.Pickup.FFT-3D.ch3.CSV");
    EXPECT_STREQ(f.g.files().BuildCsvFileName(name, 35), "T01_00001_M001.FFT-3D.ch3.CSV");
    f.g.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, reinterpret_cast<WPARAM>(name)});
    EXPECT_STREQ(name, "FFT-3D");
    f.g.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, 0});  // no buffer: nothing written

    // A missing channel: no file, the channel named.
    const std::string path = f.dir.File("x.CSV");
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(
        f.g.HandleNotice(DisplayNotice{nullptr, kNoticeCsvAll, reinterpret_cast<WPARAM>(path.c_str())}));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, kErrorMatrixBadChannel);
    EXPECT_EQ(error->text, "ﾁｬﾈﾙ:ch3");
    f.g.HandleNotice(DisplayNotice{nullptr, kNoticeStatisticsAll, reinterpret_cast<WPARAM>(path.c_str())});
    EXPECT_EQ(f.g.GetError()->code, kErrorBadSelectedChannel);
    EXPECT_TRUE(f.dir.Names().empty());

    // A write failing on the way keeps the earlier file and names the path.
    f.g.settings().analysis.channel = kAnalog;
    const std::string matrix = f.Write(true, 0.0, 4000.0);
    const std::string earlier = mvxtest::ReadBytes(matrix);
    {
        mvxtest::FullDisk full;
        EXPECT_EQ(f.g.files().WriteMatrixCsv(matrix.c_str(), 0.0, 1000.0), -1);
    }
    EXPECT_EQ(f.g.GetError()->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(f.g.GetError()->text, matrix);
    EXPECT_EQ(mvxtest::ReadBytes(matrix), earlier);
    const std::string missing = f.dir.File("no folder/p.CSV");
    EXPECT_EQ(f.g.files().WritePickupCsv(missing.c_str(), 0.0, 1000.0), -1);
    EXPECT_EQ(f.g.GetError()->code, kErrorCsvWrite);
    EXPECT_EQ(f.g.GetError()->text, missing);
}

TEST(Fft3DFiles, AnalysisResultFilesAndTheirCombination) {
    FilesFixture f;
    f.dm.SetDataFolder(f.dir.path().c_str());
    // Notice 53 in the frame mode writes the power frame at the cursor; no folder: 0x110.
    SpectrumAveraging batch{};
    batch.direction = 1;
    f.g.settings().frameMarker.position = f.Frame(30).time;
    const std::string file = f.dir.File("Analysis/TEST_0001_M001_Analysis.CSV");
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(
        f.g.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&batch), 1}));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(error->text, file);
    ASSERT_TRUE(plat::CreateFolder(f.dir.File("Analysis")));
    f.g.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&batch), 1});
    EXPECT_EQ(f.g.GetError()->code, 0);
    std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "26");
    const SpectrumFrame& power = f.g.spectra().PowerFrames()[30];
    EXPECT_NEAR(std::atof(lines[6].c_str()), power.values[5], 1e-5 * power.values[5]);
    ASSERT_TRUE(plat::DeleteFile(file));

    // Three files of 26 lines, one of another count left out; by maximum, mean and exponential.
    std::vector<std::vector<float>> files(3, std::vector<float>(26));
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 26; ++k) files[j][k] = static_cast<float>((k + 1) * (j == 1 ? 3 : j + 1) + j);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/A_Analysis.CSV"), files[0].data(), 26), 0);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/B_Analysis.CSV"), files[1].data(), 26), 0);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/C_Analysis.CSV"), files[2].data(), 26), 0);
    ASSERT_EQ(WriteAnalysisResultFile(f.dir.File("Analysis/D_Analysis.CSV"), files[2].data(), 25), 0);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        SpectrumAveraging avg{};
        avg.direction = 1;
        avg.mode = mode;
        f.g.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&avg)});
        EXPECT_EQ(f.g.averaging().averagedCount(), 3);
        ASSERT_EQ(f.g.averaging().rangeAverage().size(), 26u);
        EXPECT_EQ(f.g.averaging().displayAverage().size(), 26u);
        for (int k = 0; k < 26; ++k) {
            const double a = files[0][k], b = files[1][k], c = files[2][k];
            const double expected = mode == 0   ? std::max({a, b, c})
                                    : mode == 1 ? (a + b + c) / 3
                                                : (a * 2 / 3 + b / 3) * 2 / 3 + c / 3;
            EXPECT_NEAR(f.g.averaging().rangeAverage()[k], expected, 1e-4 * expected) << k;
        }
    }
    // No readable file: nothing averaged.
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(plat::DeleteFile(f.dir.File(std::string("Analysis/") + name + "_Analysis.CSV")));
    SpectrumAveraging avg{};
    avg.direction = 1;
    f.g.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&avg)});
    EXPECT_EQ(f.g.averaging().averagedCount(), 0);
    EXPECT_TRUE(f.g.averaging().displayAverage().empty());
}

}  // namespace
}  // namespace spectrumtest
