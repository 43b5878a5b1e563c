// The cross-spectrum and FRF panes' batch files as the batch averaging drives them: one file
// per record written at the range start, combined over the folder by mean or exponential
// mean; files without a frame, of another resolution or of the other kind left out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_fixture.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using crosstest::Notice;

struct BatchPane : crosstest::LineChannels {
    explicit BatchPane(bool transfer) : graph(0, 0, nullptr, transfer) {
        dm.dataFolder = dir.path();
        plat::CreateFolder(dir.File("Analysis"));
        SpectrumGraphSettings& s = graph.settings();
        s.analysis.channel = 1;
        s.analysis.inputChannel = 2;
        s.analysis.lines = 400;
        s.analysis.window = 1;
        s.acOff = s.inputAcOff = 1;
        s.rangeStart = 1000.0;
    }
    // The batch request of one record (a frame per trigger); the error code.
    int WriteRecord(const std::string& title) {
        dm.fileName = dir.File(title + ".MXD");
        SpectrumAveraging averaging = graph.settings().rangeAveraging;
        averaging.direction = 1;
        averaging.mode = 1;
        const auto* error = reinterpret_cast<const GraphErrorRecord*>(
            graph.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&averaging), 0)));
        return error ? error->code : -1;
    }
    // The combination the recalculation runs with the averaging over triggers.
    void Combine(int mode) {
        graph.options().singleFrame = 0;
        graph.settings().rangeAveraging.direction = 1;
        graph.settings().rangeAveraging.mode = mode;
        graph.Recalculate(0.0, 0.0);
    }
    mvxtest::TempDir dir;
    CCrossSpectrumGraph graph;
};

TEST(CrossSpectrumBatch, FiveRecordsOfAScaledInputGiveItsGain) {
    BatchPane f(true);
    crosstest::Noise noise(7);
    for (int record = 0; record < 5; ++record) {
        for (int i = 0; i < 20000; ++i) {
            const float x = noise.Next();
            f.Samples(2)[i] = x;                                 // the input
            f.Samples(1)[i] = 2.5f * x + 0.025f * noise.Next();  // noise 40 dB below the response
        }
        ASSERT_EQ(f.WriteRecord("REC_000" + std::to_string(record)), 0);
    }
    f.Combine(1);
    const CrossChannelResult& r = f.graph.Result();
    ASSERT_EQ(r.count, 401);
    EXPECT_EQ(r.averagedFrameCount, 5);
    for (int line = 1; line < r.count; ++line) EXPECT_NEAR(r.values[line], 2.5, 0.05) << line;
    // The cross spectrum's files have no input spectrum: an FRF finds nothing to combine.
    BatchPane cross(false);
    for (int i = 0; i < 20000; ++i) cross.Samples(2)[i] = cross.Samples(1)[i] * 0.5f;
    ASSERT_EQ(cross.WriteRecord("X_0001"), 0);
    std::vector<CComplex> a, b;
    std::vector<CComplex>* outputs[] = {&a, &b};
    EXPECT_EQ(CombineComplexResultFiles(&cross.dm, 1024, 1, std::span(outputs, 1)), 1);
    EXPECT_EQ(CombineComplexResultFiles(&cross.dm, 1024, 1, outputs, 3), 0);
    EXPECT_TRUE(a.empty());
    BatchPane frf(true);
    frf.dm.dataFolder = cross.dir.path();
    frf.Combine(1);
    EXPECT_EQ(frf.graph.Result().count, 0);
}

TEST(CrossSpectrumBatch, MeanAndExponentialMeanInNameOrderSkippingOtherFiles) {
    BatchPane f(false);
    const int n = 1024;
    auto write = [&](const char* name, double value, int count) {
        std::vector<CComplex> v(static_cast<std::size_t>(count), CComplex{value, 0.0});
        const CComplex* columns[] = {v.data()};
        ASSERT_EQ(WriteComplexResultFile(f.dir.File(std::string("Analysis/") + name), columns, count), 0);
    };
    write("A_Analysis.CSV", 1.0, n);
    write("B_Analysis.CSV", 2.0, n);
    write("C_Analysis.CSV", 6.0, n);
    // A count of 0, as an earlier run wrote for a record without a frame.
    ASSERT_TRUE(mvxtest::WriteBytes(f.dir.File("Analysis/D_Analysis.CSV"), "0\r\n"));
    write("E_Analysis.CSV", 9.0, 512);  // another resolution
    ASSERT_TRUE(mvxtest::WriteBytes(f.dir.File("Analysis/F_Analysis.CSV"), "1024\n1,0\n"));  // cut short
    struct Case {
        int mode;
        double expected;
        int files;
    };
    for (const Case& c : {Case{1, 3.0, 3}, {2, 26.0 / 9.0, 3}, {0, 0.0, 0}}) {
        f.Combine(c.mode);
        EXPECT_EQ(f.graph.Result().averagedFrameCount, c.files) << c.mode;
        if (c.files == 0) {
            EXPECT_EQ(f.graph.Result().count, 0);
            continue;
        }
        ASSERT_EQ(static_cast<int>(f.graph.computation().spectrum().complex.size()), n);
        EXPECT_NEAR(f.graph.computation().spectrum().complex[40].re, c.expected, 1e-12) << c.mode;
    }
    // A short line reads 0 for its missing numbers.
    ASSERT_TRUE(mvxtest::WriteBytes(f.dir.File("short.CSV"), "2\n1.5\n2,3,4,5\n"));
    CComplex a[2], b[2];
    int numbers = 0;
    CComplex* columns[] = {a, b};
    ASSERT_EQ(ReadComplexResultFile(f.dir.File("short.CSV"), columns, 2, &numbers), 0);
    EXPECT_EQ(a[0].re, 1.5);
    EXPECT_EQ(a[0].im, 0.0);
    EXPECT_EQ(b[0].re, 0.0);
    EXPECT_EQ(b[1].im, 5.0);
    EXPECT_EQ(numbers, 4);
}

TEST(CrossSpectrumBatch, ARecordWithoutAFrameHasNoResultAndAMissingFolderFails) {
    BatchPane f(false);
    f.graph.settings().rangeStart = 7800.0;  // past the last whole frame
    ASSERT_EQ(f.WriteRecord("LATE"), kErrorNoAnalysisResult);
    EXPECT_EQ(f.graph.GetError()->text, f.dir.File("Analysis/LATE_Analysis.CSV"));
    EXPECT_FALSE(plat::FileExists(f.dir.File("Analysis/LATE_Analysis.CSV")));
    f.graph.settings().rangeStart = 1000.0;
    f.dm.dataFolder = f.dir.File("missing");
    EXPECT_EQ(f.WriteRecord("LATE"), kErrorMatrixCsvWrite);
    EXPECT_EQ(f.graph.GetError()->text, f.dir.File("missing/Analysis/LATE_Analysis.CSV"));
}

}  // namespace
