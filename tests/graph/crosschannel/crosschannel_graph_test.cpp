// The cross-channel panes as the multi view holds them: drawing on the recording DC, the layout,
// the side controls, and the notices that recalculate, zoom and scale them.
#include "graph/crosschannel/crosschannel_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "graph/core/fake_host.h"
#include "graph/core/graph_family.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using crosstest::Fixture;
using crosstest::Notice;

constexpr double kPi = 3.14159265358979323846;
// The tests share this pane rectangle. The plot area is smaller and comes from GetPlotRect, so
// expected pixels are derived from that call and not from these numbers.
constexpr RECT kView{0, 0, 800, 300};

using mvxtest::TextSet;

// Traces are told from the rest of the drawing by pure red alone, so a change of the curve's
// colour in the panes has to be made here too, or the tests will find no trace.
std::vector<const mvxtest::DcCall*> Traces(const CRecordingDC& dc) {
    return mvxtest::Traces(dc, RGB(255, 0, 0));
}

// Sorts the recorded grid lines by direction; a line that is not vertical counts as horizontal, so
// the counts for true and false add up to all the grid lines.
int GridLineCount(const CRecordingDC& dc, bool vertical) {
    const auto lines = mvxtest::GridLines(dc);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const mvxtest::DcCall* line) {
        return mvxtest::IsVertical(*line) == vertical;
    }));
}

// A sine channel: 8000 Hz (0.125 ms lags) unless told.
struct SineFixture : Fixture {
    // Both channels hold 20000 samples, which is 2.5 s at 8000 Hz and 20 s at the 1000 Hz some
    // tests ask for. The periods differ, 64 and 50 samples, so the two channels are not copies of
    // each other.
    explicit SineFixture(double rate = 8000.0) : Fixture({{1, 20000, rate}, {2, 20000, rate}}) {
        for (int i = 0; i < 20000; ++i) {
            Samples(1)[i] = static_cast<float>(std::sin(2 * kPi * i / 64));
            Samples(2)[i] = static_cast<float>(std::cos(2 * kPi * i / 50));
        }
    }
};

// The test never calls Recalculate: the result has to be there after the first Draw. The axis is
// set by hand to a part of the lags, which shows that the trace is cut to the axis while the
// result keeps all 1024 values.
TEST(CrossChannelGraph, FirstDrawComputesAndDrawsTheLagsOnTheAxis) {
    SineFixture f;
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 1024;
    g.SetTimePosition(1000.0);
    g.settings().timeAxis.start = -16.0;
    g.settings().timeAxis.perDivision = 3.2;
    g.settings().timeAxis.end = 16.0;
    g.SetRect(kView);
    CRecordingDC dc;
    g.Draw(&dc, 0);
    ASSERT_EQ(g.Result().count, 1024);
    // Lag zero sits in the middle of the result, at index count / 2. An autocorrelation is
    // normalised to 1 there.
    EXPECT_NEAR(g.Result().values[512], 1.0, 1e-4);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    RECT plot;
    g.GetPlotRect(&plot);
    const int w = plot.right - plot.left;
    // Lag points 383 .. 641: one beyond each end of -16 .. 16 ms.
    auto px = [&](int i) {
        // Repeats the lag-to-pixel mapping: index to ms, distance from the axis start, then
        // division by ms per pixel, truncated toward zero. With a plot 640 wide a pixel is 0.05
        // ms, so index 383 (-16.125 ms) gives -2.5, hence 2 pixels left of the plot, and index 641
        // gives 642, just past its right edge.
        return plot.left + static_cast<int>(std::trunc(((i - 512) * 0.125 + 16.0) / (32.0 / w)));
    };
    EXPECT_EQ(traces[0]->points.front().x, px(383));
    EXPECT_EQ(traces[0]->points.back().x, px(641));
    // Counts the points that share a pixel column; operator[] starts a new column at 0. The trace
    // may put no more than four points in one column, however many lags fall there.
    std::map<int, int> perColumn;
    for (const POINT& p : traces[0]->points) ++perColumn[p.x];
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    const std::set<std::string> texts = TextSet(dc);
    EXPECT_TRUE(texts.count("-16ms") && texts.count("16ms") && texts.count("-1.0000") &&
                texts.count("1.0000"));
    // The title is padded by bytes and not by characters: four characters of two bytes each in the
    // Japanese code page, then 12 spaces, make 20.
    EXPECT_TRUE(texts.count("自己相関            "));  // brought to 20 bytes
    // Ten divisions have nine lines between them; the plot's borders are not counted as grid
    // lines.
    EXPECT_EQ(GridLineCount(dc, true), 9);
    EXPECT_EQ(GridLineCount(dc, false), 9);
}

// At 1000 Hz the 16384 lags are 1 ms apart and fill the whole axis, many to a pixel column, so the
// trace has to be thinned. Noise is used because its correlation is near zero except at lag zero:
// the peak is a single point, which thinning by plain skipping could lose.
TEST(CrossChannelGraph, PlotOfThousandsOfLagsKeepsFourPointsAColumn) {
    Fixture f({{1, 40000, 1000.0}});
    crosstest::Noise noise(3);
    for (int i = 0; i < 40000; ++i) f.Samples(1)[i] = noise.Next();
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 16384;
    g.SetTimePosition(20000.0);
    g.settings().timeAxis.start = -8192.0;
    g.settings().timeAxis.perDivision = 1638.4;
    g.settings().timeAxis.end = 8192.0;
    g.SetRect(kView);
    CRecordingDC dc;
    g.Draw(&dc, 0);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    // The thinned trace also has to fit the graph's point buffer, whatever the frame length.
    EXPECT_LE(traces[0]->points.size(), g.PointCapacity());
    std::map<int, int> perColumn;
    for (const POINT& p : traces[0]->points) ++perColumn[p.x];
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    // The column of zero lag reaches the top value 1.
    RECT plot;
    g.GetPlotRect(&plot);
    int top = plot.bottom;
    for (const POINT& p : traces[0]->points) top = std::min(top, static_cast<int>(p.y));
    // The value 1 lies one full plot height above the bottom edge, which is the top edge; the
    // expression keeps the form of the value-to-pixel mapping.
    EXPECT_EQ(top, plot.bottom - (plot.bottom - plot.top));
}

// Each row gives an axis and the labels and vertical lines it must produce. The first runs from -2
// ms to -2 + 10 * 0.5 = 3 ms, labelled in microseconds. Both ends share one unit, so the last row
// ends in "1000ms" and not in "1s". A single division has no inner line, and gridOff removes the
// lines but leaves the labels.
TEST(CrossChannelGraph, LabelsGridAndTitleOfEachKind) {
    struct Case {
        double start, perDivision;
        int divisions, gridOff;
        const char* startText;
        const char* endText;
        int verticalLines;
    };
    const Case cases[] = {
        {-2.0, 0.5, 10, 0, "-2000us", "3000us", 9},
        {0.0, 1000.0, 10, 0, "0s", "10s", 9},
        {-500.0, 100.0, 1, 0, "-500ms", "-400ms", 0},
        {0.0, 100.0, 10, 1, "0ms", "1000ms", 0},
    };
    SineFixture f;
    for (const Case& c : cases) {
        CCorrelationGraph g(0, 0, nullptr, true);
        CorrAxis& x = g.settings().timeAxis;
        x.start = c.start;
        x.perDivision = c.perDivision;
        x.divisions = c.divisions;
        // The end is a field of its own in the axis record, so it has to be set to agree with
        // start, division width and division count.
        x.end = c.start + c.divisions * c.perDivision;
        g.settings().gridOff = c.gridOff;
        g.SetRect(kView);
        CRecordingDC dc;
        g.Draw(&dc, 0);
        const std::set<std::string> texts = TextSet(dc);
        EXPECT_TRUE(texts.count(c.startText)) << c.startText;
        EXPECT_TRUE(texts.count(c.endText)) << c.endText;
        EXPECT_TRUE(texts.count("相互相関            "));
        EXPECT_EQ(GridLineCount(dc, true), c.verticalLines) << c.startText;
        EXPECT_TRUE(Traces(dc).empty());  // no channels picked: an empty plot
    }
    CCoherenceGraph coherence(4, 1, nullptr);  // a half-width pane
    coherence.settings().ampAxis.scale = 1;    // a loaded logarithmic coherence axis stays linear
    coherence.settings().freqAxis.position = 0.0;
    coherence.settings().freqAxis.end = 2000.0;
    coherence.SetRect(kView);
    CRecordingDC dc;
    coherence.Draw(&dc, 0);
    const std::set<std::string> texts = TextSet(dc);
    EXPECT_TRUE(texts.count("0Hz") && texts.count("2kHz") && texts.count("0.0000") && texts.count("1.0000"));
    // The six half-width characters take one byte each in the Japanese code page, so eight spaces
    // bring the title to 14.
    EXPECT_TRUE(texts.count("ｺﾋｰﾚﾝｽ        "));  // 14 bytes in a half-width pane
    // Drawing writes the linear scale back into the settings, so the loaded value 1 is gone
    // afterwards. The unary plus hands the macro a temporary copy instead of a reference to a
    // field of the record, which may not be aligned.
    EXPECT_EQ(+coherence.settings().ampAxis.scale, 0);
}

// The result starts with the 0 Hz line, which has no logarithm, so the trace must skip it. The
// axis covers the three decades from 1 to 1000 Hz.
TEST(CrossChannelGraph, LogarithmicFrequencyAxisLeavesOutZeroHertz) {
    Fixture f({{1, 5000}, {2, 5000}});
    crosstest::Noise noise(8);
    for (int i = 0; i < 5000; ++i) f.Samples(1)[i] = f.Samples(2)[i] = noise.Next();
    CCoherenceGraph g(0, 0, nullptr);
    g.settings().analysis.channel = 2;
    g.settings().analysis.inputChannel = 1;
    g.SetTimePosition(2500.0);
    SpectrumAxis& x = g.settings().freqAxis;
    x.scale = 1;
    x.position = 1.0;
    x.perDiv = 3.0;
    x.end = 1000.0;
    x.divisions = 3;
    g.SetRect(kView);
    CRecordingDC dc;
    g.Draw(&dc, 0);
    // 400 analysis lines give 401 values, since 0 Hz is counted as well.
    ASSERT_EQ(g.Result().count, 401);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    RECT plot;
    g.GetPlotRect(&plot);
    for (const POINT& p : traces[0]->points)
        EXPECT_GE(p.x, plot.left - 200) << "no point runs off to -infinity";
    EXPECT_EQ(GridLineCount(dc, true), 3 * 9 - 1);  // 2 .. 9, 10 .. 90, 100 .. 900 but the start
}

// LayoutPane needs only the rectangle and the settings, so the cells can be checked without a
// draw. The cell counts depend on the pane width, the number of cursors shown and the room left
// for the cursor table.
TEST(CrossChannelGraph, LayoutRowsFollowPaneAndCursors) {
    CCorrelationGraph full(0, 0, nullptr, false);
    full.SetRect(kView);
    full.LayoutPane();
    EXPECT_EQ(full.layout().rangeTextCells.size(), 1u);
    EXPECT_EQ(full.layout().cursorDeltaCells.size(), 2u);
    EXPECT_EQ(full.layout().infoCells.size(), 6u);

    CCorrelationGraph half(4, 1, nullptr, true);
    half.SetRect(kView);
    half.settings().cursors[1].hidden = 1;  // one cursor shown: no cursor-distance cells
    half.LayoutPane();
    EXPECT_EQ(half.layout().rangeTextCells.size(), 2u);
    EXPECT_TRUE(half.layout().cursorDeltaCells.empty());
    EXPECT_EQ(half.layout().infoCells.size(), 9u);
    // The cells are kept as one flat list, five to a row, so the list length must follow the row
    // count.
    EXPECT_EQ(half.layout().cursorTableCells.size(),
              static_cast<std::size_t>(5 * half.layout().cursorTableRows));

    CCoherenceGraph low(0, 0, nullptr);
    // At 60 pixels high there is no room for any cursor table row. The cursor-distance cells go
    // with them, although both cursors are still shown, while the info cells stay.
    low.SetRect(RECT{0, 0, 800, 60});
    low.LayoutPane();
    EXPECT_EQ(low.layout().cursorTableRows, 0);
    EXPECT_TRUE(low.layout().cursorDeltaCells.empty());
    EXPECT_EQ(low.layout().infoCells.size(), 10u);
}

// The combos are child windows, so a real host window is created first. A draw on a printer DC
// must not create them; the first draw on a screen DC does. After that the test plays the host and
// relays the control codes to the pane.
TEST(CrossChannelGraph, SideControlsOnTheScreenOnlyAndTheirRelays) {
    SineFixture f;
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, kView, nullptr));
    CCorrelationGraph g(0, 1, &host, false);
    g.SetRect(kView);
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    EXPECT_EQ(g.XScaleCombo(), nullptr);
    CRecordingDC screen;
    g.Draw(&screen, 0);
    ASSERT_NE(g.XScaleCombo(), nullptr);
    EXPECT_EQ(g.XScaleCombo()->GetDlgCtrlID(), 5506);
    EXPECT_EQ(g.YScaleCombo()->GetDlgCtrlID(), 5136);
    EXPECT_EQ(g.XScaleCombo()->GetCount(), 35);
    EXPECT_EQ(g.YScaleCombo()->GetCount(), 45);
    // The item data holds the division width in whole microseconds, so 100000 stands for the
    // default of 100 ms.
    EXPECT_EQ(g.XScaleCombo()->GetItemData(g.XScaleCombo()->GetCurSel()), 100000u);  // 100 ms

    // The high word carries the pane position and the low word the view type. This graph was built
    // at position 1, so a notice with 0 in the high word must leave it alone.
    const WPARAM mine = (1u << 16) | kViewMulti;
    // Setting the selection from code sends no notification in Win32, so the relay that follows is
    // sent by hand. The new width is read from the selected item, and the end becomes 0 + 10 * 1
    // ms.
    g.XScaleCombo()->SetCurSel(5);  // "  1 ms"
    g.OnMessage(Notice(SideControlCode(5505), mine));
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.perDivision, 1.0);
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.end, 10.0);
    // A step of 1 moves the axis back by one division, here from 0 to -1 ms. The value axis below
    // gets -1 and moves the other way, from -1.0 by 0.2 to -0.8.
    g.OnMessage(Notice(SideControlCode(5500), mine, 1));
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.start, -1.0);
    g.OnMessage(Notice(SideControlCode(5500), (0u << 16) | kViewMulti, 1));  // another pane's
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.start, -1.0);
    g.OnMessage(Notice(SideControlCode(5125), mine, -1));
    EXPECT_DOUBLE_EQ(+g.settings().corrAxis.start, -0.8);
}

// One graph goes through all the notices in turn, so each block starts from the state the one
// before has left: the zoom starts from the autoscaled axis, and the scale steps from the axis
// that zooming back restores.
TEST(CrossChannelGraph, NoticesOfSettingsZoomAndScale) {
    SineFixture f;
    CCorrelationGraph g(0, 0, nullptr, true);
    g.settings().channelA = 1;
    g.settings().channelB = 2;
    const double t = 1000.0;  // the slider's time: the frame and the selected range
    // The notice carries the address of the time and not its value, so the variable has to live
    // until the call returns.
    g.HandleNotice(Notice(kNoticeTimePosition, reinterpret_cast<WPARAM>(&t)));
    EXPECT_DOUBLE_EQ(+g.settings().timeRange.start, 1000.0);
    // The selected range becomes one frame long: 512 samples at 8000 Hz are 64 ms.
    EXPECT_DOUBLE_EQ(+g.settings().timeRange.end, 1064.0);
    g.SetRect(kView);
    CRecordingDC dc;
    g.Draw(&dc, 0);
    ASSERT_EQ(g.Result().count, 512);

    // Parameters applied: axes normalised, autoscaled once (512 lags of 0.125 ms: 6.4 ms a
    // division gives the "  8 ms" item), the flag set.
    g.settings().timeAxis.divisions = 7;
    g.HandleNotice(Notice(kNoticeParametersChanged));
    EXPECT_EQ(+g.settings().autoscaleDone, 1);
    EXPECT_EQ(+g.settings().timeAxis.divisions, 10);
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.perDivision, 8.0);
    // The axis is centred on zero: five divisions of 8 ms to each side.
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.start, -40.0);
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.end, 40.0);

    // Zoom to a rectangle, one level of undo.
    RECT plot;
    g.GetPlotRect(&plot);
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    // The rectangle takes roughly a quarter of the plot, so the time axis after the zoom must have
    // a smaller division.
    const RECT zoom{plot.left + 10, plot.top + 10, (plot.left + plot.right) / 2,
                    (plot.top + plot.bottom) / 2};
    g.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&zoom)));
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 1);
    EXPECT_LT(+g.settings().timeAxis.perDivision, 8.0);
    g.HandleNotice(Notice(kNoticeZoomBack));
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.perDivision, 8.0);
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.start, -40.0);
    // Going back uses up the single undo level, so the query answers 0 again.
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    const RECT outside{0, 0, 10, 10};
    // The rectangle lies in the pane's corner, clear of the plot, and the zoom is refused with -1.
    EXPECT_EQ(g.ZoomToRect(outside), -1);

    // Scale steps from the axis's item, centred on zero, not beyond the list's ends.
    g.HandleNotice(Notice(kNoticeTimeAxisIn));
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.perDivision, 5.0);
    EXPECT_DOUBLE_EQ(+g.settings().timeAxis.start, -25.0);
    // Sixty steps are more than the 45 items of the value list, so the steps must stop at the last
    // item.
    for (int i = 0; i < 60; ++i) g.HandleNotice(Notice(kNoticeValueAxisOut));
    EXPECT_DOUBLE_EQ(+g.settings().corrAxis.perDivision, 80000.0);  // the last item, "80000 "

    // The range record by address, the range bar's row, the kind tag, pause.
    const auto* range = reinterpret_cast<const CorrTimeRange*>(g.HandleNotice(Notice(kNoticeRangeGet)));
    // The answer is the address of the graph's own record and not of a copy, so a caller that
    // writes through it changes the settings directly.
    EXPECT_EQ(range, &g.settings().timeRange);
    // The old top has to be kept first, because GetPlotRect overwrites the rectangle. The range
    // bar takes a 12-pixel row above the plot.
    const int top = plot.top;
    g.HandleNotice(Notice(kNoticeRangeBarToggle));
    g.GetPlotRect(&plot);
    EXPECT_EQ(plot.top, top + 12);
    char kind[8] = {};
    g.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "CCF");
    g.HandleNotice(Notice(kNoticePauseOn));
    g.Recalculate(0.0, 0.0);
    EXPECT_EQ(g.Result().count, 512);  // paused: the old result stays
    g.HandleNotice(Notice(kNoticePauseOff));
    // Frames are centred on the time position, so at 0 the 512-sample frame would need 256 samples
    // from before the data. The result is emptied rather than kept, unlike while paused.
    g.SetTimePosition(0.0);
    g.Recalculate(0.0, 0.0);
    EXPECT_EQ(g.Result().count, 0);  // a frame before the data start: none
}

TEST(CrossChannelGraph, AveragingNoticesSwitchToTheRangeAndBack) {
    SineFixture f(1000.0);
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 256;
    g.settings().timeRange.start = 1000.0;
    g.settings().timeRange.end = 3000.0;
    SpectrumAveraging averaging = g.settings().batchAveraging;
    averaging.overlap = 50;
    // Applying the averaging computes at once, without a draw: the frame count is checked straight
    // after. The graph leaves single-frame mode and marks the averaging as on in its own settings.
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_FALSE(g.SingleFrameMode());
    EXPECT_EQ(+g.settings().batchAveraging.off, 0);
    // Both ends of the range count, so 1000 to 3000 ms at 1000 Hz are 2001 samples. Half overlap
    // moves each 256-sample frame by 128: 1 + 1745 / 128 = 14 frames.
    EXPECT_EQ(g.Result().averagedFrameCount, 1 + (2001 - 256) / 128);
    g.HandleNotice(Notice(kNoticeAveragingEnd));
    EXPECT_TRUE(g.SingleFrameMode());
    EXPECT_EQ(+g.settings().batchAveraging.off, 1);
}

// Overlapping frames with a frame count, in every kind of pane: the range becomes that many
// frames from its start, n + (n - o)(m - 1) + 1 samples, and the average takes them all. Without
// an analog first channel, or without a frame count, the range stays.
TEST(CrossChannelGraph, AveragingOverAFrameCountSetsTheRangeOfEveryKind) {
    // At 1000 Hz one sample is 1 ms, so the expected range ends in ms are plain sample counts.
    SineFixture f(1000.0);
    CCorrelationGraph autoPane(0, 0, nullptr, false);
    autoPane.settings().channelA = 1;
    autoPane.settings().frameLength = 1024;
    CCorrelationGraph crossPane(0, 1, nullptr, true);
    crossPane.settings().channelA = 1;
    crossPane.settings().channelB = 2;
    crossPane.settings().frameLength = 1024;
    CCoherenceGraph coherence(0, 2, nullptr);
    CCrossSpectrumGraph crossSpectrum(0, 3, nullptr);
    for (SpectrumGraphSettings* s : {&coherence.settings(), &crossSpectrum.settings()}) {
        s->analysis.channel = 1;
        s->analysis.inputChannel = 2;
        s->analysis.lines = 400;  // 1024 samples
    }
    struct Case {
        int overlap, frames;
        bool channel;
        double end;  // ms from the start 100
        int averaged;
    };
    // First row: 33 % of 1024 is 337 samples after truncation, so frames are 687 apart and ten of
    // them end 1024 + 687 * 9 + 1 = 7208 ms after the start. The fourth row has no frame count and
    // averages what fits the old 2000 ms: 1 + 977 / 512 = 2 frames.
    const Case cases[] = {
        {33, 10, true, (1024 + 687 * 9 + 1) * 1.0, 10},  // 337 samples of overlap
        {50, 20, true, (1024 + 512 * 19 + 1) * 1.0, 20},
        {0, 1, true, 1025.0, 1},
        {50, 0, true, 2000.0, 1 + (2001 - 1024) / 512},  // the range as it was
        {50, 20, false, 2000.0, 0},
    };
    for (CCrossChannelGraph* g :
         std::initializer_list<CCrossChannelGraph*>{&autoPane, &crossPane, &coherence, &crossSpectrum}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << g->GetAnalysisType() << " " << c.overlap << " " << c.frames);
            // As the averaging command does: the graph's record asked for, changed and handed back.
            auto* range = reinterpret_cast<BYTE*>(g->HandleNotice(Notice(kNoticeRangeGet)));
            ASSERT_NE(range, nullptr);
            // The range is reached as 20 raw bytes, with the start at offset 4 and the end at 12,
            // so one loop serves settings of different types. Both are rewritten for each case
            // because the case before may have moved the end.
            WriteDoubleAt({range, 20}, 4, 100.0);
            WriteDoubleAt({range, 20}, 12, 2100.0);
            SpectrumAveraging averaging;
            // The query also answers with an address. Copying the record first keeps the graph's
            // own averaging unchanged until the apply notice hands the edited copy back.
            std::memcpy(&averaging,
                        reinterpret_cast<const void*>(g->HandleNotice(Notice(kNoticeAveragingQuery, 1))),
                        sizeof averaging);
            averaging.direction = 0;
            averaging.mode = 1;
            averaging.overlap = c.overlap;
            averaging.frameCount = c.frames;
            // The fixture has channels 1 and 2 only, so 9 names a channel without data: the range
            // must stay and no frame is averaged.
            const int first = c.channel ? 1 : 9;
            // The channel lies in different records in the two families, and the base class
            // pointer does not give access to them. Comparing addresses tells which concrete pane
            // it is, which makes the downcast valid.
            if (g == &autoPane || g == &crossPane) {
                static_cast<CCorrelationGraph*>(g)->settings().channelA = first;
            } else {
                auto* pane = g == &coherence ? &coherence.settings() : &crossSpectrum.settings();
                pane->analysis.channel = first;
            }
            g->HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
            EXPECT_FALSE(g->SingleFrameMode());
            EXPECT_DOUBLE_EQ(ReadDoubleAt({range, 20}, 4), 100.0);
            EXPECT_DOUBLE_EQ(ReadDoubleAt({range, 20}, 12), 100.0 + c.end);
            EXPECT_EQ(g->Result().averagedFrameCount, c.averaged);
            // Returns the pane to single-frame mode, so that the next case enters averaging
            // afresh.
            g->HandleNotice(Notice(kNoticeAveragingEnd));
        }
    }
}

// The records are written back to back with nothing between them, which the file size confirms, so
// they have to be loaded in the order they were saved. The inner scopes close the file before its
// size is read and before it is opened again.
TEST(CrossChannelGraph, PanesSaveOnlyTheirRecords) {
    const auto dir = std::filesystem::temp_directory_path() / "crosschannel_graph_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "views.bin").string();
    CCorrelationGraph corr(0, 0, nullptr, true);
    // The value has a bit above the low 16, so a channel field cut to one word on the way would
    // fail the comparison below.
    corr.settings().channelB = 0x10002;
    CCoherenceGraph coherence(0, 1, nullptr);
    coherence.settings().analysis.lines = 1600;
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        EXPECT_EQ(corr.SaveSettings(&file), 0);
        EXPECT_EQ(coherence.SaveSettings(&file), 0);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 3427u + 1821u);
    CCorrelationGraph corr2(0, 0, nullptr, true);
    CCoherenceGraph coherence2(0, 1, nullptr);
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "rb"));
        EXPECT_EQ(corr2.LoadSettings(&file, "1.00a"), 0);
        EXPECT_EQ(coherence2.LoadSettings(&file, "2.00a"), 0);
    }
    EXPECT_EQ(std::memcmp(&corr2.settings(), &corr.settings(), 3427), 0);
    EXPECT_EQ(+coherence2.settings().analysis.lines, 1600);
    std::filesystem::remove_all(dir);
}

// Goes through the registry, as code that knows only the kind number would. The created pane
// belongs to the caller, hence the unique_ptr; it must report the kind it was asked for and expose
// a settings record of the size that its family saves.
TEST(CrossChannelGraph, RegisteredKindsBuildTheirPanes) {
    for (int kind : {kAnalysisCoherence, kAnalysisAutoCorrelation, kAnalysisCrossCorrelation}) {
        const GraphKindDescriptor* d = GraphFamilies().FindPane(kind);
        ASSERT_NE(d, nullptr) << kind;
        ASSERT_NE(d->createPane, nullptr) << kind;
        std::unique_ptr<CGraph2D> pane(d->createPane(0, 0, nullptr));
        EXPECT_EQ(pane->GetAnalysisType(), kind);
        EXPECT_EQ(dynamic_cast<CCrossChannelGraph*>(pane.get())->GetSettingsRecord().size(),
                  kind == kAnalysisCoherence ? 1821u : 3427u);
    }
}

}  // namespace

namespace {

// The fake host records the messages in order: first the time position, then the range. Their
// parameters are addresses inside the pane's settings, so the test compares pointers and not
// values.
TEST(CrossChannelGraph, CoherenceTellsTheHostItsTimeAndRange) {
    SineFixture f(1000.0);
    graphtest::FakeHost host;
    CCoherenceGraph g(0, 0, &host);
    g.HandleNotice(Notice(kNoticePaneSelected));
    SpectrumAveraging averaging = g.settings().rangeAveraging;
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received[0].message, kMsgPaneTimePosition);
    EXPECT_EQ(host.received[0].wParam, reinterpret_cast<WPARAM>(&g.settings().timeAxis.position));
    EXPECT_EQ(host.received[1].message, kMsgTimeRange);
    EXPECT_EQ(host.received[1].wParam, reinterpret_cast<WPARAM>(&g.settings().timeBarOff));
    EXPECT_EQ(host.received[1].lParam, reinterpret_cast<LPARAM>(&g.settings().analysis.channel));
    // The correlation panes keep theirs.
    CCorrelationGraph corr(0, 1, &host, false);
    corr.HandleNotice(Notice(kNoticePaneSelected));
    // The count is still 2, so selecting the correlation pane has sent the host nothing.
    EXPECT_EQ(host.received.size(), 2u);
}

}  // namespace

namespace {

// Channels picked at a time without a whole frame: the autoscale waits for the first result
// instead of scaling to the empty plot.
TEST(CrossChannelGraph, PendingAutoscaleWaitsForAResult) {
    SineFixture f;
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 1024;
    // At 8000 Hz a frame of 1024 samples centred on 0 would begin 512 samples before the data.
    g.SetTimePosition(0.0);  // a centred frame would start before the record
    g.SetRect(kView);
    g.HandleNotice(Notice(kNoticeParametersChanged));
    EXPECT_EQ(g.Result().count, 0);
    EXPECT_EQ(+g.settings().autoscaleDone, 0);
    const double t = 1000.0;
    // The new time gives a whole frame, and the same notice both recalculates and carries out the
    // autoscale that was left pending.
    g.HandleNotice(Notice(kNoticeTimePosition, reinterpret_cast<WPARAM>(&t)));
    ASSERT_EQ(g.Result().count, 1024);
    EXPECT_EQ(+g.settings().autoscaleDone, 1);
    // 1024 lags of 0.125 ms: the axis reaches out to the lags of the result.
    EXPECT_GE(+g.settings().timeAxis.end, 32.0);
    EXPECT_LE(+g.settings().timeAxis.start, -32.0);
}

}  // namespace
