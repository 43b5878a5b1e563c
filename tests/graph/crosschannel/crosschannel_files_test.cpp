// The cross-channel panes' files: the CSV lists read back by the test's own reader, the default
// name, the refusals; the batch result files (1 to 3 complex values a line) and their
// combination over a folder.
#include "graph/crosschannel/crosschannel_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "graph/spectrum/csv_lines.h"
#include "support/temp_dir.h"

namespace {

using crosstest::Fixture;
using crosstest::Notice;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

constexpr double kPi = 3.14159265358979323846;

// Channel 3 holds a sine of 64 samples a period, channel 4 its copy
// delayed by 8 samples; the open data file is TEST_00012_M001.MXD in a folder of its own.
struct CsvFixture : Fixture {
    // Both channels take the default rate of 1000 Hz, so one sample is 1 ms and lags in samples
    // can be compared directly with the millisecond columns of the lists.
    CsvFixture() : Fixture({{3, 4096}, {4, 4096}}) {
        for (int i = 0; i < 4096; ++i) {
            Samples(3)[i] = static_cast<float>(std::sin(2 * kPi * i / 64));
            Samples(4)[i] = static_cast<float>(std::sin(2 * kPi * (i - 8) / 64));
        }
        // The manager's overrides hand out these names once they are non-empty, and the expected
        // default file names below are built on this title.
        dm.fileName = "TEST_00012_M001.MXD";
        dm.SetDataFolder(dir.path().c_str());
        // The base constructor has already stored default settings, so this must run after it. The
        // base destructor puts the defaults back for the next test.
        GraphAppSettings app;
        app.analysisFramePos = 0;
        SetGraphAppSettings(app);
    }
    // Members are constructed before the constructor body runs, so the folder exists when its path
    // is handed to the manager.
    mvxtest::TempDir dir;
};

TEST(CrossChannelCsv, FullListOfTheAutoCorrelationReadsBack) {
    CsvFixture f;
    // With the last argument false the graph correlates one channel with itself, and channelA
    // alone is set. The tests that pass true set channelB as well.
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 3;
    g.settings().frameLength = 512;
    g.SetTimePosition(100.0);
    g.Recalculate(100.0, 0.0);
    g.SetChosenRange(612.0, 100.0);  // written smaller first
    // The address of this buffer travels in wParam and the notice writes the name into it. The
    // second notice overwrites the first name.
    char name[260] = {};
    g.HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), kNoticeCsvAll));
    EXPECT_STREQ(name, "TEST_00012_M001.ACF.ch3.CSV");
    g.HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), kNoticeStatisticsAll));
    EXPECT_STREQ(name, "TEST_00012_M001.Pickup.ACF.ch3.CSV");

    const std::string path = f.dir.File("TEST_00012_M001.ACF.ch3.CSV");
    // The notice's integer result is the address of an error record, hence the cast. Code 0 in the
    // record means the list was written.
    auto* error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeCsvAll, reinterpret_cast<WPARAM>(path.c_str()))));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    const std::vector<std::string> lines = Lines(path);
    // The first 24 lines are joined just for the failure message, so that a wrong line count shows
    // where the layout shifted.
    std::string head;
    for (std::size_t i = 0; i < 24 && i < lines.size(); ++i) head += lines[i] + "|";
    ASSERT_EQ(lines.size(), 11u + 9u + 1u + 512u) << head;
    EXPECT_EQ(lines[0].rfind("日付,", 0), 0u);
    EXPECT_EQ(lines[4], "トリガNo,00012");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11].rfind("ﾁｬﾈﾙ,ch3,", 0), 0u);
    EXPECT_EQ(lines[13], "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),1000");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "ﾌﾚｰﾑ長,512");
    EXPECT_EQ(lines[16], "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "時間範囲(ms),100.000,<->,612.000");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "時間(ms),相関度");
    EXPECT_EQ(lines[21].rfind("-256,", 0), 0u);
    EXPECT_EQ(lines.back().rfind("255,", 0), 0u);
    // Lag 0 and a period's lag are 1, half a period -1: the values are coefficients.
    for (int lag : {0, 64, 32}) {
        // The frame holds 512 / 64 = 8 whole periods, so a shift of 64 maps the sine onto itself
        // and a shift of 32 onto its negative.
        const std::vector<std::string> row = Fields(lines[21 + 256 + lag]);
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(std::atoi(row[0].c_str()), lag);
        EXPECT_NEAR(std::atof(row[1].c_str()), lag == 32 ? -1.0 : 1.0, 1e-3) << lag;
    }
}

TEST(CrossChannelCsv, PickupListHasTheEightHighestPeaksWithTheValueDecimals) {
    CsvFixture f;
    GraphAppSettings app;
    // Storing new settings replaces the whole structure, so the frame position chosen by the
    // fixture has to be given again along with the decimals.
    app.analysisFramePos = 0;
    app.csvDecimalPoint = 3;
    SetGraphAppSettings(app);
    CCorrelationGraph g(0, 0, nullptr, true);
    // The peaks lie at 8 + 64k. Within -256 to 255 these are -248, -184, -120, -56, 8, 72, 136 and
    // 200, just enough to fill the eight rows.
    g.settings().channelA = 4;  // the delayed copy: peaks 8 samples after every period
    g.settings().channelB = 3;
    g.settings().frameLength = 512;
    g.Recalculate(100.0, 0.0);
    const std::string path = f.dir.File("pick.CSV");
    auto* error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeStatisticsBatch, reinterpret_cast<WPARAM>(path.c_str()))));
    EXPECT_EQ(error->code, 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines[11].rfind("ﾁｬﾈﾙA,ch4,", 0), 0u);
    EXPECT_EQ(lines[12].rfind("ﾁｬﾈﾙB,ch3,", 0), 0u);
    const int header = IndexOf(lines, "No,時間(ms),相関度");
    ASSERT_GT(header, 0);
    ASSERT_EQ(static_cast<int>(lines.size()), header + 9);  // eight of the result's peaks
    for (int k = 1; k <= 8; ++k) {
        const std::vector<std::string> row = Fields(lines[header + k]);
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(std::atoi(row[0].c_str()), k);
        // The rows' order among nearly equal peaks is not assumed, just that each lag is 8 plus a
        // multiple of 64. For -248 the sum is -248 - 8 + 512 = 256, which is 4 * 64.
        EXPECT_EQ((std::atoi(row[1].c_str()) - 8 + 512) % 64, 0) << lines[header + k];
        // One digit, the point and three decimals make five characters.
        EXPECT_EQ(row[2].size(), 5u) << "three decimals: " << row[2];
    }
}

TEST(CrossChannelCsv, ValueColumnKeepsTheLagInG) {
    CsvFixture f;
    GraphAppSettings app;
    app.csvDecimalPoint = 3;
    SetGraphAppSettings(app);
    // The single peak is at index 2, so its lag is -1.5 + 2 * 0.5 = -0.5. The value is cut to
    // three decimals, 0.987, while the lag stays -0.5 and is not padded to -0.500.
    const float values[] = {0.1f, 0.2f, 0.98712f, 0.2f, 0.1f, 0.0f};
    CrossChannelCsvList list;
    list.values = values;
    list.count = 6;
    list.origin = -1.5;
    list.step = 0.5;
    list.pickupHeader = "No,時間(ms),相関度";
    GraphErrorRecord error;
    const std::string path = f.dir.File("row.CSV");
    ASSERT_EQ(WriteCrossChannelCsv(path.c_str(), true, "", list, &error), 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines.back(), "1,-0.5,0.987");
}

TEST(CrossChannelCsv, ConditionBlockFollowsTheAveragingState) {
    struct Case {
        const char* what;
        CsvAveragingState state;
        std::string expected;
    };
    auto make = [](bool monitoring, int off, int basis, int kind, bool single) {
        CsvAveragingState s;
        s.monitoring = monitoring;
        s.live.off = off;
        s.live.direction = basis;
        s.live.mode = kind;
        s.live.count = 10;
        s.live.overlap = 75;
        // The batch block is copied first and then given its own overlap. The 75 or 50 in the
        // output thus tells whether the live or the batch block was read.
        s.batch = s.live;
        s.batch.overlap = 50;
        s.singleFrame = single;
        // The frames actually averaged (3) differ from the count asked for (10), so the expected
        // text shows which of them is printed where.
        s.averagedFrameCount = 3;
        // The kind name is null for any other mode. The peak hold case then prints OFF but still
        // lists overlap and frame count.
        s.liveKind = s.batchKind = kind == 1 ? "加算平均" : nullptr;
        return s;
    };
    // The single-frame flag turns the block to OFF for a record but not for a monitor, which is
    // why some monitor cases set it. The monitor's trigger case is the one that shows 3 of 10, and
    // it ends without a blank line.
    const Case cases[] = {
        {"monitor, overlap", make(true, 0, 0, 1, true),
         "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均\nｵｰﾊﾞｰﾗｯﾌﾟ(%),75\nｱﾍﾞﾚｰｼﾞ回数,3\n\n"},
        {"monitor, trigger", make(true, 0, 1, 1, true), "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均\nｱﾍﾞﾚｰｼﾞ回数,3,/,10\n"},
        {"monitor, off", make(true, 1, 0, 1, false), "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF\n\n"},
        {"monitor, peak hold", make(true, 0, 0, 0, true),
         "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF\nｵｰﾊﾞｰﾗｯﾌﾟ(%),75\nｱﾍﾞﾚｰｼﾞ回数,3\n\n"},
        {"record, range", make(false, 0, 0, 1, false),
         "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均\nｵｰﾊﾞｰﾗｯﾌﾟ(%),50\nｱﾍﾞﾚｰｼﾞ回数,3\n\n"},
        {"record, files", make(false, 0, 1, 1, false), "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,加算平均\nｱﾍﾞﾚｰｼﾞ回数,3\n\n"},
        {"record, one frame", make(false, 0, 0, 1, true), "ｱﾍﾞﾚｰｼﾞﾝｸﾞ,OFF\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvAveragingLines(c.state), c.expected) << c.what;
}

TEST(CrossChannelCsv, CoherenceConditionsNameBothChannelsTheirCouplingAndTheWindow) {
    CsvFixture f;
    CCoherenceGraph g(0, 0, nullptr);
    g.settings().analysis.channel = 3;
    g.settings().analysis.inputChannel = 4;
    g.settings().analysis.lines = 100;
    g.settings().analysis.window = 3;
    g.settings().analysis.windowParam = 10.0f;
    g.settings().acOff = 0;
    g.settings().inputAcOff = 1;
    const std::string path = f.dir.File("coh.CSV");
    // The test has not called Recalculate before this, so the export must succeed from the
    // settings alone.
    ASSERT_EQ(g.exports().WriteFullCsv(path.c_str()), 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines[11].rfind("入力ﾁｬﾈﾙ,ch4,", 0), 0u);
    EXPECT_EQ(lines[11].find(",AC"), std::string::npos);
    EXPECT_EQ(lines[12].substr(lines[12].size() - 3), ",AC");
    EXPECT_EQ(lines[16], "分解能,100");
    EXPECT_EQ(lines[17], "窓関数,指数(%),10");
    EXPECT_GT(IndexOf(lines, "周波数(Hz),ｹﾞｲﾝ"), 0);
    EXPECT_EQ(g.exports().BuildCsvFileName(kNoticeCsvAll), "TEST_00012_M001.COH.ch3.CSV");
}

TEST(CrossChannelCsv, RefusalsWriteNothingAndLeaveAnOlderFile) {
    CsvFixture f;
    CCorrelationGraph g(0, 0, nullptr, true);
    g.settings().channelA = 3;
    g.settings().channelB = 10;  // no such channel
    const std::string path = f.dir.File("bad.CSV");
    auto* error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeStatisticsAll, reinterpret_cast<WPARAM>(path.c_str()))));
    EXPECT_EQ(error->code, kErrorBadSelectedChannel);
    EXPECT_EQ(error->text, "ﾁｬﾈﾙ:ch10");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The same bad channel is reported under a different code for the full list than for the
    // pickup list. The write failures below differ in the same way.
    error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeCsvAll, reinterpret_cast<WPARAM>(path.c_str()))));
    EXPECT_EQ(error->code, kErrorMatrixBadChannel);

    // A folder that cannot be written: the path is named. An older file stays (a folder of its
    // name cannot be replaced).
    g.settings().channelB = 4;
    const std::string missing = f.dir.File("no/such/folder/x.CSV");
    error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeCsvAll, reinterpret_cast<WPARAM>(missing.c_str()))));
    EXPECT_EQ(error->code, kErrorMatrixCsvWrite);
    EXPECT_EQ(error->text, missing);
    // A non-empty directory under the target's name makes the final replacement fail, and its
    // content shows afterwards whether anything was removed.
    const std::string old = f.dir.File("old.CSV");
    std::filesystem::create_directory(old);
    mvxtest::WriteBytes(old + "/inside", "older");
    error = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeStatisticsAll, reinterpret_cast<WPARAM>(old.c_str()))));
    EXPECT_EQ(error->code, kErrorCsvWrite);
    EXPECT_EQ(mvxtest::ReadBytes(old + "/inside"), "older");
    // The one entry is the old.CSV directory, so neither bad.CSV nor the missing folder was
    // created either.
    EXPECT_EQ(f.dir.Names().size(), 1u) << "no temporary file is left";

    // A long title keeps the name within 256 bytes without the suffix.
    f.dm.fileName = std::string(250, 'T').append(".MXD");
    EXPECT_EQ(g.exports().BuildCsvFileName(kNoticeCsvAll), std::string(250, 'T').append(".CSV"));
}

// ---- batch result files

TEST(ComplexResultFile, ReaderRefusesWhatItCannotTrust) {
    mvxtest::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        int result;
        double re1, im1, re2;
    };
    // Each case is read with an expected count of 2. A file stating 3 is refused even though it
    // holds enough lines, and one stating 2 is refused if its lines run out.
    const Case cases[] = {
        {"two lines", "2\n1.5,-2\n3,4\n", 0, 3, 4, 0},
        {"one field reads as its real part", "2\n1,1\n7\n", 0, 7, 0, 0},
        {"empty line reads 0", "2\n1,1\n\n", 0, 0, 0, 0},
        {"another count", "3\n1,1\n2,2\n3,3\n", -1, 0, 0, 0},
        {"fewer lines than the count", "2\n1,1\n", -1, 0, 0, 0},
        {"no count", "", -1, 0, 0, 0},
        {"a line over 1023 bytes", "2\n1,1\n" + std::string(1024, '1').append("\n"), -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("f.CSV");
        mvxtest::WriteBytes(path, c.text);
        CComplex a[2];
        // The reader gets a list of column pointers and no column count, so the number of columns
        // has to come from the array's type. Keep these as true arrays of the right length.
        CComplex* one[] = {a};
        EXPECT_EQ(ReadComplexResultFile(path, one, 2), c.result) << c.what;
        // After a refusal the content of the columns is left unchecked. After success the second
        // value is compared, which also proves that the count line was not taken as data.
        if (c.result == 0) {
            EXPECT_EQ(a[1].re, c.re1) << c.what;
            EXPECT_EQ(a[1].im, c.im1) << c.what;
        }
    }
    // Three columns written and read back; a missing file is refused.
    const CComplex c[2] = {{1, 2}, {3, 4}}, i[2] = {{5, 0}, {6, 0}}, r[2] = {{7, 0}, {8.5, 0}};
    const CComplex* columns[] = {c, i, r};
    const std::string path = dir.File("three.CSV");
    ASSERT_EQ(WriteComplexResultFile(path, columns, 2), 0);
    // The exact bytes fix the format: the count, then for each index the real and imaginary parts
    // of the columns in order, with CRLF line ends. The cases above show that the reader takes a
    // bare LF too.
    EXPECT_EQ(mvxtest::ReadBytes(path), "2\r\n1,2,5,0,7,0\r\n3,4,6,0,8.5,0\r\n");
    CComplex c2[2], i2[2], r2[2];
    CComplex* back[] = {c2, i2, r2};
    ASSERT_EQ(ReadComplexResultFile(path, back, 2), 0);
    EXPECT_EQ(c2[1].im, 4);
    EXPECT_EQ(r2[1].re, 8.5);
    EXPECT_EQ(ReadComplexResultFile(dir.File("none.CSV"), back, 2), -1);
}

// Four records: A is B delayed 25 samples, each with noise of its own. Each record's frame is
// written by notice 53 with the data manager's file set to it, then notice 50 combines them.
TEST(CrossChannelBatch, FourRecordsCombineToTheDelayAndCountFour) {
    Fixture f({{1, 2048}, {2, 2048}});
    mvxtest::TempDir dir;
    f.dm.SetDataFolder(dir.path().c_str());
    // The per-record results are written to and gathered from this subfolder of the data folder.
    // The test creates it before the first notice.
    std::filesystem::create_directories(dir.File("Analysis"));
    CCorrelationGraph g(0, 0, nullptr, true);
    g.settings().channelA = 1;
    g.settings().channelB = 2;
    g.settings().frameLength = 512;
    g.settings().timeRange.start = 100.0;
    SpectrumAveraging block{};
    block.direction = 1;
    block.mode = 1;
    // The seed is fixed and one generator serves all records, so they differ from each other but
    // repeat from run to run.
    crosstest::Noise noise(5);
    for (int record = 0; record < 4; ++record) {
        std::vector<float> b(2048);
        // Channel 2 is drawn in full first because channel 1 is built from its samples 25 places
        // back. The first 25 samples of channel 1 are noise alone, which does no harm as the frame
        // starts at sample 100.
        for (float& v : b) v = noise.Next();
        for (int i = 0; i < 2048; ++i) {
            f.Samples(2)[i] = b[i];
            f.Samples(1)[i] = (i >= 25 ? b[i - 25] : 0.0f) + 0.7f * noise.Next();
        }
        // The result file takes its name from the data file, so each record needs a name of its
        // own or it would overwrite the one before.
        f.dm.fileName = "TEST_0001_M00" + std::to_string(record + 1) + ".MXD";
        auto* error = reinterpret_cast<GraphErrorRecord*>(
            g.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&block), 1)));
        EXPECT_EQ(error->code, 0) << error->text;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("Analysis/TEST_0001_M004_Analysis.CSV")));
    // A file of another frame length and one whose frame did not fit are left out.
    mvxtest::WriteBytes(dir.File("Analysis/X_Analysis.CSV"), "1024\n");
    mvxtest::WriteBytes(dir.File("Analysis/Y_Analysis.CSV"), "0\n");
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&block)));
    const CrossChannelResult& r = g.Result();
    ASSERT_EQ(r.count, 512);
    EXPECT_EQ(r.averagedFrameCount, 4);
    const int peak = static_cast<int>(std::max_element(r.values.begin(), r.values.end()) - r.values.begin());
    // Index 256 is lag 0, and channel A running behind channel B gives a positive lag, hence index
    // 281.
    EXPECT_EQ(peak, 256 + 25);
    // The added noise has 0.49 times the signal's energy, so the expected coefficient is about 1 /
    // sqrt(1.49) = 0.82, slightly less for the 25 samples that do not overlap. The limit 0.5
    // leaves room for chance.
    EXPECT_GT(r.values[peak], 0.5);

    // A frame past the data's end has no result: no file.
    g.settings().timeRange.start = 1900.0;
    f.dm.fileName = "TEST_0001_M005.MXD";
    auto* none = reinterpret_cast<GraphErrorRecord*>(
        g.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&block), 1)));
    EXPECT_EQ(none->code, kErrorNoAnalysisResult);
    EXPECT_EQ(none->text, dir.File("Analysis/TEST_0001_M005_Analysis.CSV"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Analysis/TEST_0001_M005_Analysis.CSV")));
}

TEST(CrossChannelBatch, CoherenceExponentialMeanWeighsTheFirstFileByItsShare) {
    Fixture f({{1, 1024}, {2, 1024}});
    mvxtest::TempDir dir;
    f.dm.SetDataFolder(dir.path().c_str());
    std::filesystem::create_directories(dir.File("Analysis"));
    CCoherenceGraph g(0, 0, nullptr);
    g.settings().analysis.channel = 1;
    g.settings().analysis.inputChannel = 2;
    g.settings().analysis.lines = 25;  // N 64
    // Four files: cross spectrum 1 in the first, 0 in the others; auto spectra 1.
    const int n = 64;
    // The digit in the name puts the file with the non-zero cross spectrum first in name order,
    // and the exponential mean depends on that order.
    for (int file = 0; file < 4; ++file) {
        std::vector<CComplex> c(n, CComplex{file == 0 ? 1.0 : 0.0, 0.0}), one(n, CComplex{1.0, 0.0});
        const CComplex* columns[] = {c.data(), one.data(), one.data()};
        ASSERT_EQ(WriteComplexResultFile(dir.File("Analysis/F" + std::to_string(file) + "_Analysis.CSV"),
                                         columns, n),
                  0);
    }
    // A file of another resolution is skipped.
    CComplex x[1] = {};
    // One array may serve as all three columns since the writer takes them as const. Its count of
    // 1 does not match the 64 in use.
    const CComplex* other[] = {x, x, x};
    ASSERT_EQ(WriteComplexResultFile(dir.File("Analysis/G_Analysis.CSV"), other, 1), 0);
    SpectrumAveraging block{};
    block.direction = 1;
    block.mode = 2;
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&block)));
    const CrossChannelResult& r = g.Result();
    // The 25 lines and the one at frequency zero make 26 values.
    ASSERT_EQ(r.count, 26);
    EXPECT_EQ(r.averagedFrameCount, 4);
    // Starting from the first file and moving a quarter of the way to each of the next three
    // leaves (3/4)^3 = 27/64 of its cross spectrum. The auto spectra stay 1, so coherence is the
    // square, about 0.178. A plain mean would give (1/4)^2 = 0.0625 instead.
    const double weight = 27.0 / 64.0;
    EXPECT_NEAR(r.values[3], weight * weight, 1e-6);
}

}  // namespace
