// The frequency-tracking 2D pane: the spectrum in Hz of a rotation step, its logarithmic axis,
// the notices it answers, its cursors in Hz, its CSV files and the batch files it combines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_order_graph.h"
#include "platform/file.h"
#include "platform/recording_dc.h"
#include "support/temp_dir.h"

namespace {

using namespace tracktest;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

// Pointers travel to the pane through w as integers, so whatever they point at has to live until
// HandleNotice returns; the tests pass addresses of their own locals.
DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

// Records what the pane sends its host.
class RecordingHost : public CWnd {
public:
    // Messages from 0x400 (WM_USER) up are noted, so the system messages of creating the window
    // stay out of the list. All of them still go on to CWnd, noted or not.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x400) sent.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Codes in order of arrival, without their parameters. A test clears the list before the
    // notice it watches.
    std::vector<UINT> sent;
};

// A pane of fixed size and id, so that drawing positions are repeatable. The host may stay null in
// tests that do not look at messages.
class FreqPane : public CFreqTrack2DGraph {
public:
    explicit FreqPane(CWnd* host = nullptr) : CFreqTrack2DGraph(0, 0, host) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(5);
    }
    TrackDisplayOptions& Options() { return displayOptions_; }
};

// ch2 against ch1 by rpm steps, 400 lines, Hanning, 0-P.
TrackGraphSettings FreqSettings(double start, double end, double step) {
    return RunUpFixture::FrequencySettings(start, end, step);
}

// Settings first, then the notice that makes the pane take them up. The tests read Steps() and
// LineSpacing() straight afterwards, so the analysis has to be complete when the notice returns.
void Apply(FreqPane& pane, const TrackGraphSettings& s) {
    pane.SetSettings(&s);
    pane.HandleNotice(Notice(kNoticeParametersChanged));
}

TEST(FreqTrack2D, AConstantRotationShowsItsOrdersAtTheirFrequencies) {
    // 3000 rpm at 5120 Hz with 400 lines: 5 Hz a line, orders 1 to 3 at lines 10, 20 and 30.
    RunUpFixture f(RunUp{5120.0, 4.0, 2990.0, 3010.0});
    FreqPane pane;
    // Steps at 2995, 3000 and 3005 rpm, all inside the recorded 2990 .. 3010. The speed drifts by
    // 20 rpm in 4 s, so order 1 stays within 0.2 Hz of 50 Hz, far less than one line.
    Apply(pane, FreqSettings(2995.0, 3005.0, 5.0));
    ASSERT_GT(pane.Steps().Count(), 0);
    EXPECT_DOUBLE_EQ(pane.LineSpacing(), 5.0);
    pane.SetTimePosition(3000.0);
    const TrackStep& step = pane.Steps().steps[pane.FindStepByValue(pane.GetTimePosition())];
    // 400 lines plus the one at 0 Hz, which makes the index of a line its frequency divided by the
    // spacing: 50 Hz / 5 Hz is index 10.
    EXPECT_EQ(step.lineCount, 401);
    const double amplitudes[] = {1.0, 0.5, 0.25};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(step.spectrum[10 * (k + 1)], amplitudes[k], 0.01 * amplitudes[k]) << "order " << k + 1;
}

TEST(FreqTrack2D, OrderPeaksMoveUpTheAxisWithTheSteps) {
    RunUpFixture f;
    FreqPane pane;
    Apply(pane, FreqSettings(1000.0, 3000.0, 500.0));
    const double spacing = pane.LineSpacing();  // 4096 Hz x 0.390625 / 400
    EXPECT_DOUBLE_EQ(spacing, 4.0);
    // 1500 rpm puts orders 1 to 3 at 25, 50 and 75 Hz, 3000 rpm at 50, 100 and 150 Hz. The
    // expected frequency comes from step.value, the speed the step holds, instead of the one asked
    // for.
    for (double rpm : {1500.0, 3000.0}) {
        pane.SetTimePosition(rpm);
        const TrackStep& step = pane.Steps().steps[pane.FindStepByValue(rpm)];
        for (int k = 1; k <= 3; ++k) {
            const double f0 = k * step.value / 60.0;
            const int nearest = static_cast<int>(std::lround(f0 / spacing));
            // The highest line within four lines of the order's frequency.
            int best = std::max(1, nearest - 4);
            for (int i = best; i <= nearest + 4 && i < step.lineCount; ++i)
                if (step.spectrum[i] > step.spectrum[best]) best = i;
            EXPECT_LE(std::abs(best - nearest), 1) << rpm << " rpm, order " << k;
        }
    }
}

TEST(FreqTrack2D, ALogarithmicAxisDrawsWithoutTheLineAtZeroAndLabelsInHz) {
    RunUpFixture f;
    FreqPane pane;
    TrackGraphSettings s = FreqSettings(1000.0, 3000.0, 500.0);
    // Fixed axes, so that the labels and the plotted range below do not depend on the spectrum's
    // own values.
    s.autoScaleOff = 1;
    // Logarithmic from 1 to 1000 Hz, three decades. The line at 0 Hz has no logarithm and so no
    // place on it; the first line that can be drawn is the one at 4 Hz.
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    Apply(pane, s);
    pane.SetTimePosition(2000.0);
    CRecordingDC dc;
    pane.Draw(&dc, 0);
    RECT plot;
    pane.GetPlotRect(&plot);
    std::size_t points = 0;
    std::vector<std::string> texts;
    for (const auto& call : dc.calls()) {
        if (call.op == "TextOut") texts.push_back(call.text);
        // Polylines of one or two points are passed over, and the longest of the others counts as
        // the spectrum.
        if (call.op != "Polyline" || call.points.size() < 3) continue;
        points = std::max(points, call.points.size());
        for (const POINT& p : call.points) {
            // The wide margin still catches a line at 0 Hz that was drawn after all, since its
            // logarithm would throw the point far to the left.
            EXPECT_GE(p.x, plot.left - 400);  // the line runs one line past the axis start at most
            EXPECT_LE(p.x, plot.right + 400);
        }
    }
    // With 4 Hz lines about 250 fall on the axis up to 1000 Hz, so 50 is a loose lower bound that
    // a short polyline of the frame would miss.
    EXPECT_GT(points, 50u);
    for (const char* label : {"1Hz", "1kHz"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "周波数T 2D          "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "4.096kHz"), texts.end());  // the sampling rate
}

TEST(FreqTrack2D, NoticesThisPaneAnswers) {
    RunUpFixture f;
    RecordingHost host;
    // The window has to exist before the pane sends to it, otherwise the recorder would stay empty
    // whatever the pane did.
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    FreqPane pane(&host);
    Apply(pane, FreqSettings(1000.0, 3000.0, 500.0));
    double at = 2000.0;
    GraphAppSettings app;
    struct Case {
        UINT code;
        WPARAM w;
        int relay;
        std::vector<UINT> sent;
    } cases[] = {
        {kNoticeTimePosition, reinterpret_cast<WPARAM>(&at), 0, {kMsgPaneTimePosition}},
        {kNoticeTimePosition, reinterpret_cast<WPARAM>(&at), 1, {}},  // all-graph sync relays it
        {kNoticePaneSelected, 0, 0, {kMsgPaneTimePosition}},
        {kNoticeAveragingEnd, 0, 0, {kMsgTimeRange}},
        {kNoticeStatisticsRange, 0, 0, {}},  // no range variants
        {kNoticeCsvRange, 0, 0, {}},
        {kNoticeZAxisIn, 0, 0, {}},
        {kNoticeReplayStart, 0, 0, {}},
    };
    // The relay flag is set again for each case because it lives in the shared application
    // settings; the same time-position notice is tried with it at 0 and at 1. The fixture's
    // destructor puts the settings back to their defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        app.timeSyncRelay = c.relay;
        SetGraphAppSettings(app);
        host.sent.clear();
        EXPECT_EQ(pane.HandleNotice(Notice(c.code, c.w)), 0);
        EXPECT_EQ(host.sent, c.sent);
    }
    char kind[16] = {};
    pane.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "Freq-T-2D");
    // Its cursors speak Hz, in the record the FFT-2D panes use.
    TrackGraphSettings& s = *pane.GetSettings();
    s.cursorSyncOff = 0;
    s.orderCursors[0].hidden = 0;
    s.orderCursors[0].position = 100.0;
    // Fills the outgoing record from cursor 0; CursorNotice then returns it, and its valid field
    // tells the receiver which unit the position is in.
    pane.cursors().PrepareCursorNotice(0);
    EXPECT_EQ(pane.cursors().CursorNotice().valid, kCursorSyncFrequency);
    CursorSyncRecord fft = MakeCursorSyncRecord(kCursorSyncFrequency, 0, 151.0);
    pane.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&fft)));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 148.0);  // onto its 4 Hz line
    // A record in orders must leave a cursor in Hz where it is: taken as a frequency, 3.0 would
    // have moved it away from 148.
    CursorSyncRecord orders = MakeCursorSyncRecord(kCursorSyncOrder, 0, 3.0);
    pane.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&orders)));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 148.0);
}

TEST(FreqTrack2D, CsvFilesHoldTheFrequencyConditionsAndTheSpectrum) {
    RunUpFixture f;
    FreqPane pane;
    Apply(pane, FreqSettings(1000.0, 3000.0, 500.0));
    pane.SetTimePosition(2000.0);
    mvxtest::TempDir dir;
    const std::string path = dir.File("freq.CSV");
    ASSERT_EQ(pane.WriteSpectrumCsv(path.c_str()), 0);
    std::vector<std::string> lines = Lines(path);
    // Guards the fixed indexes into the condition block below.
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[14], "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),4096");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], "解析範囲(rpm),1000,<->,3000,500");
    EXPECT_EQ(lines[18], "FFT分解能,400");
    const int header = IndexOf(lines, "周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_GT(header, 0);
    const TrackStep& step = pane.Steps().steps[pane.FindStepByValue(2000.0)];
    // The rows up to and including the header number header + 1, then come lineCount spectrum rows
    // and one for the overall value.
    ASSERT_EQ(static_cast<int>(lines.size()), header + 2 + step.lineCount);
    // First line, one in the middle and the last: 0, 132 and 1600 Hz. The small absolute part of
    // the tolerance serves values at or near zero.
    for (int k : {0, 33, 400}) {
        const std::vector<std::string> fields = Fields(lines[header + 1 + k]);
        EXPECT_DOUBLE_EQ(std::strtod(fields[0].c_str(), nullptr), 4.0 * k);
        EXPECT_NEAR(std::strtod(fields[1].c_str(), nullptr), step.spectrum[k],
                    1e-5 * std::fabs(step.spectrum[k]) + 1e-12);
    }
    EXPECT_EQ(Fields(lines.back())[0], "OA");
    EXPECT_NEAR(std::strtod(Fields(lines.back())[1].c_str(), nullptr), step.overall, 1e-5 * step.overall);
    // The peak list as the search gives it, highest first.
    ASSERT_EQ(pane.WritePickupCsv(path.c_str()), 0);
    lines = Lines(path);
    const int peaks = IndexOf(lines, "No,周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_GT(peaks, 0);
    ASSERT_GE(static_cast<int>(lines.size()) - peaks - 1, 3);
    // Order 1 is the strongest, so it leads the list. At 2000 rpm it lies at 33.3 Hz, between
    // lines, and may be reported up to one 4 Hz line away.
    EXPECT_NEAR(std::strtod(Fields(lines[peaks + 1])[1].c_str(), nullptr), step.value / 60.0, 4.0);
    // The data file's name without its extension, the pane's kind name and the analysed channel.
    EXPECT_EQ(pane.BuildCsvFileName(34), "T001_00003_M001.Freq-T-2D.ch2.CSV");
    // A missing rotation channel fails before anything is made.
    pane.GetSettings()->rotationSource.channel = 77;
    // A name not used before, so that the missing file proves nothing was created; freq.CSV
    // already exists from the writes above.
    EXPECT_EQ(pane.WriteSpectrumCsv(dir.File("none.CSV").c_str()), -1);
    EXPECT_EQ(pane.GetError()->code, kErrorMatrixBadChannel);
    EXPECT_FALSE(plat::FileExists(dir.File("none.CSV")));
}

TEST(FreqTrack2D, BatchFilesOfThisLineCountCombine) {
    RunUpFixture f;
    FreqPane pane;
    TrackGraphSettings s = FreqSettings(1000.0, 3000.0, 500.0);
    // Power, so that the shown values are the combined file values themselves. The fixture's 0-P
    // setting would convert them.
    s.amplitudeType = 0;
    Apply(pane, s);
    mvxtest::TempDir dir;
    f.dm.SetDataFolder(dir.path().c_str());
    ASSERT_TRUE(plat::CreateFolder(dir.File("Analysis")));
    // Two files of 401 values of this pane's 400 lines, one of 801 written with 800 lines.
    std::vector<float> a(401, 1.0f), b(401, 4.0f), c(801, 7.0f);
    a[3] = 1.0f, b[3] = 4.0f;
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/A_Analysis.CSV"), a.data(), 401), 0);
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/B_Analysis.CSV"), b.data(), 401), 0);
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/C_Analysis.CSV"), c.data(), 801), 0);
    TrackAveraging averaging = pane.GetSettings()->averaging;
    averaging.source = 1;
    // Peak, mean and exponential of 1 and 4. The exponential weight is one over the number of
    // files, so with two files 1/2 + 4/2 gives 2.5, the same as the mean.
    for (auto [type, expected] : {std::pair{0, 4.0}, {1, 2.5}, {2, 2.5}}) {
        SCOPED_TRACE(type);
        averaging.type = type;
        pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
        // Two of the three files are counted: the one of 801 values does not match the pane's 401
        // and is left out.
        EXPECT_EQ(pane.AveragedCount(), 2);
        ASSERT_EQ(pane.ShownSpectrum().size(), 401u);
        EXPECT_NEAR(pane.ShownSpectrum()[3], expected, 1e-5);
    }
    // With the third of 401 values too: 1, 4, 7 give 7, 4 and (1 x 2/3 + 4/3) x 2/3 + 7/3.
    std::vector<float> c401(401, 7.0f);
    // Replaces the file of 801 values under the same name. The next apply has to read the folder
    // again to count three.
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/C_Analysis.CSV"), c401.data(), 401), 0);
    for (auto [type, expected] : {std::pair{0, 7.0}, {1, 4.0}, {2, 3.6667}}) {
        SCOPED_TRACE(type);
        averaging.type = type;
        pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
        EXPECT_EQ(pane.AveragedCount(), 3);
        EXPECT_NEAR(pane.ShownSpectrum()[3], expected, 1e-4);
    }
    // Its own batch file holds the step's fftLines + 1 power lines.
    averaging.source = 1;
    // The batch file takes its name from the open data file, so this one ends up as
    // D_00001_M001_Analysis.CSV beside A, B and C.
    f.dm.fileName = "D_00001_M001.MXD";
    pane.GetSettings()->rangeSelStart = 2000.0;
    const auto* error = reinterpret_cast<GraphErrorRecord*>(
        pane.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&averaging), 1)));
    EXPECT_EQ(error->code, 0);
    // The first row of an analysis-result file is its number of values, which is what decides
    // whether a pane of another line count can combine it.
    EXPECT_EQ(Lines(dir.File("Analysis/D_00001_M001_Analysis.CSV"))[0], "401");
}

}  // namespace
