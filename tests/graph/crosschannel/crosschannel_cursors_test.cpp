// The cross-channel panes' cursors: inverted figures on the host window's image, edge tags, the
// range bar, the lag and frequency grids the cursors snap to, the cursor record between panes,
// the read-outs and the info line of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/core/notice_codes.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

using crosstest::Fixture;
using crosstest::Mouse;
using crosstest::Notice;
using mvxtest::Has;
using mvxtest::Texts;

constexpr double kPi = 3.14159265358979323846;
constexpr RECT kView{0, 0, 800, 300};

// Two sine channels at 2000 Hz (0.5 ms lags), the condition open.
struct SineChannels : Fixture {
    // Channel 2 is channel 1 delayed by 5 samples, 2.5 ms, and both repeat every 64 samples, 32
    // ms. The state flags matter to the drawing: without an open condition the read-outs stay
    // empty.
    SineChannels() : Fixture({{1, 20000, 2000.0}, {2, 20000, 2000.0}}) {
        for (int i = 0; i < 20000; ++i) {
            Samples(1)[i] = static_cast<float>(std::sin(2 * kPi * i / 64));
            Samples(2)[i] = static_cast<float>(std::sin(2 * kPi * (i - 5) / 64));
        }
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    }
};

// A correlation pane of 1024 lags at 0.5 ms in a real host window, -20 .. 20 ms on its axis.
struct CursorPane : SineChannels {
    // The axis shows 10 divisions of 4 ms, a small part of the lags, which run from -256 to 255.5
    // ms. Both cursor positions are multiples of 0.5 ms, so they lie on the grid from the start.
    // The first Show comes last, once settings, time and rectangle are in place.
    explicit CursorPane(bool cross = false) : created(host.Create("host", 0, kView, nullptr)) {
        graph = std::make_unique<CCorrelationGraph>(0, 0, &host, cross);
        CorrGraphSettings& s = graph->settings();
        s.channelA = 1;
        s.channelB = 2;
        s.frameLength = 1024;
        s.timeAxis.start = -20.0;
        s.timeAxis.perDivision = 4.0;
        s.timeAxis.end = 20.0;
        s.cursors[0].position = -5.0;
        s.cursors[1].position = 7.5;
        graph->SetTimePosition(2000.0);
        graph->SetRect(kView);
        Show();
    }
    // The body runs while graph, host and the fixture's samples still exist; the members are
    // destroyed after it and the fixture base last.
    ~CursorPane() { graph->DrawMarkers(nullptr, 1); }
    void Show() {
        CDC* dc = host.GetDC();
        graph->Draw(dc, 0);
        host.ReleaseDC(dc);
    }
    // The image is a copy with the size of kView, so later drawing in the window leaves it as it
    // was and two pictures can be compared.
    std::unique_ptr<CImageDC> Picture() {
        auto image = std::make_unique<CImageDC>(800, 300);
        plat::CopyWindowPicture(host, *image);
        return image;
    }
    // Turns a lag into the x of its pixel, cutting off the fraction. In a plot 640 pixels wide a
    // pixel is 0.0625 ms, so -5 ms lies 15 / 0.0625 = 240 pixels right of the plot's left edge.
    // Tests read single pixels and press the mouse there, so it has to agree with the pane's own
    // mapping.
    int Column(double lag) {
        RECT plot;
        graph->GetPlotRect(&plot);
        return plot.left + static_cast<int>(std::trunc((lag + 20.0) / (40.0 / (plot.right - plot.left))));
    }
    // The order of these members matters: created calls host.Create in its initialiser, so host
    // must be built before it, and graph, which was given the host's address, is destroyed before
    // host.
    CWnd host;
    bool created;
    std::unique_ptr<CCorrelationGraph> graph;
};

// The overlays are drawn by inverting pixels, so drawing a figure a second time removes it. That
// lets a cursor move without a repaint, provided that each figure is erased exactly where it was
// drawn.
TEST(CrossChannelCursors, InvertedFiguresTwiceLeaveTheImageAndAStepBackRestoresIt) {
    CursorPane f;
    ASSERT_TRUE(f.created);
    f.graph->settings().cursors[2].hidden = 0;
    f.graph->settings().cursors[2].position = 50.0;  // beyond the axis: a right tag
    f.Show();
    ASSERT_EQ(f.graph->cursors().rightTabs().size(), 1u);
    const auto before = f.Picture();
    // Show has already drawn these figures once, so the first call takes them off the picture and
    // the second puts them back.
    auto overlays = [&] {
        CDC* dc = f.host.GetDC();
        for (int k = 0; k < 8; ++k) {
            f.graph->cursors().DrawLine(dc, k);
            f.graph->cursors().DrawCross(dc, k);
        }
        f.graph->cursors().DrawTabs(dc);
        f.host.ReleaseDC(dc);
    };
    overlays();
    const auto erased = f.Picture();
    EXPECT_GT(erased->CountDifferentPixels(*before, 0), 0);
    RECT plot;
    f.graph->GetPlotRect(&plot);
    // With the line of cursor 0 erased, its column shows the white background again; before that
    // the same pixel was coloured.
    EXPECT_EQ(erased->GetPixel(f.Column(-5.0), plot.bottom - 3), RGB(255, 255, 255));
    EXPECT_NE(before->GetPixel(f.Column(-5.0), plot.bottom - 3), RGB(255, 255, 255));
    overlays();
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);

    // Grabbed, stepped right and back by the arrow keys: one lag point each way.
    f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(-5.0), plot.top + 40));
    f.graph->OnMessage(Mouse(kMouseLeftUp, f.Column(-5.0), plot.top + 40));
    // A press and release without movement leaves the cursor where it is but makes it the one that
    // the arrow keys move.
    ASSERT_EQ(f.graph->cursors().keyCursor(), 0);
    f.graph->HandleNotice(Notice(kKeyDown, VK_RIGHT));
    // EXPECT_EQ takes its arguments by reference; the unary plus hands it a temporary value
    // instead of the field itself.
    EXPECT_EQ(+f.graph->settings().cursors[0].position, -4.5);
    EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
    f.graph->HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_EQ(+f.graph->settings().cursors[0].position, -5.0);
    // The picture must match to the last pixel, so the step back has to remove the line at -4.5
    // and restore everything that it crossed.
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
}

TEST(CrossChannelCursors, GridIndexOfLagsAndLines) {
    CursorPane f;
    // 1024 lags at 0.5 ms here; the grid rule is the same for every step.
    struct Case {
        double t;
        int index;
    };
    // The index is rounded down, not to the nearest: 0.4 ms is 0.8 steps past index 512 and stays
    // at 512, -0.4 falls to 511, and 1.23 is 2.46 steps, giving 514. Positions beyond the lags
    // stop at 0 and 1023.
    for (const Case& c : {Case{0.0, 512}, {0.4, 512}, {-0.4, 511}, {-1000.0, 0}, {1000.0, 1023}, {1.23, 514}})
        EXPECT_EQ(f.graph->PositionToIndex(c.t), c.index) << c.t;
    // The coherence grid starts at 0 Hz: 400 lines of 2.5 Hz at 2560 Hz.
    Fixture g({{1, 20000, 2560.0}, {2, 20000, 2560.0}});
    for (int i = 0; i < 20000; ++i) g.Samples(1)[i] = g.Samples(2)[i] = static_cast<float>(std::sin(i * 0.3));
    CCoherenceGraph coherence(0, 0, nullptr);
    coherence.settings().analysis.channel = 1;
    coherence.settings().analysis.inputChannel = 2;
    coherence.settings().analysis.lines = 400;
    coherence.SetTimePosition(3000.0);
    coherence.SetRect(kView);
    CRecordingDC dc;
    coherence.Draw(&dc, 0);
    // 2560 Hz / 1024 samples = 2.5 Hz. The Draw above provides the result whose step the grid
    // uses.
    ASSERT_NEAR(coherence.Result().step, 2.5, 1e-12);
    for (const Case& c : {Case{7.4, 2}, {7.5, 3}, {5000.0, 400}, {-3.0, 0}})
        EXPECT_EQ(coherence.PositionToIndex(c.t), c.index) << c.t;
    // This pane has not been drawn and has no result, so there is no grid and the answer is -1.
    // Callers have to check for it before they index the values.
    CCorrelationGraph empty(0, 0, nullptr, false);
    EXPECT_EQ(empty.PositionToIndex(0.0), -1);
}

TEST(CrossChannelCursors, RecordsOfTheirOwnKindMoveCursorsOntoTheGrid) {
    CursorPane f;
    f.graph->settings().cursorSyncOff = 0;
    // The unused slots get index -1, so they name no cursor. This matters for the row with a count
    // of 40, where the slots after the first are read too.
    auto record = [](int kind, int count, int index, double value) {
        CursorSyncRecord r;
        r.valid = kind;
        r.count = count;
        for (int& i : r.index) i = -1;
        r.index[0] = index;
        r.position[0] = value;
        return r;
    };
    struct Case {
        CursorSyncRecord record;
        double expected;  // cursor 0 after the record
    };
    // The rows share one pane and build on each other. The second leaves cursor 0 at -1.5, and the
    // ignored records must keep it there. Snapping goes down, also below zero: -1.23 is -2.46
    // steps, which becomes -3, or -1.5 ms; 3.2 is 6.4 steps and becomes 3.0.
    const Case cases[] = {
        {record(kCursorSyncLag, 1, 0, 1.23), 1.0},        // down onto the 0.5 ms grid
        {record(kCursorSyncLag, 1, 0, -1.23), -1.5},      //
        {record(kCursorSyncFrequency, 1, 0, 9.0), -1.5},  // a frequency record: not ours
        {record(kCursorSyncTime, 1, 0, 9.0), -1.5},       // a T-Y record
        {record(kCursorSyncLag, 0, 0, 9.0), -1.5},        // no entries
        {record(kCursorSyncLag, 1, 8, 9.0), -1.5},        // no cursor of ours
        {record(kCursorSyncLag, 40, 0, 3.2), 3.0},        // a count above 8 reads 8
    };
    for (const Case& c : cases) {
        // The notice carries the record's address in its WPARAM, so the record has to live until
        // HandleNotice returns.
        CursorSyncRecord r = c.record;
        f.graph->HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&r)));
        EXPECT_EQ(+f.graph->settings().cursors[0].position, c.expected) << r.valid << " " << r.count;
    }
    // Switched off, the pane keeps its cursors.
    f.graph->settings().cursorSyncOff = 1;
    // 5.0 lies on the grid and would be taken as it is, so an unchanged 3.0 shows that the switch
    // stopped the record.
    CursorSyncRecord r = record(kCursorSyncLag, 1, 0, 5.0);
    f.graph->HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&r)));
    EXPECT_EQ(+f.graph->settings().cursors[0].position, 3.0);

    // A coherence pane takes frequency records only.
    CCoherenceGraph coherence(0, 0, nullptr);
    coherence.settings().cursorSyncOff = 0;
    // The starting position is whatever the defaults give, so it is read first and compared
    // afterwards.
    const double before = coherence.settings().pickup[0].position;
    CursorSyncRecord lag = record(kCursorSyncLag, 1, 0, 40.0);
    coherence.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&lag)));
    EXPECT_EQ(+coherence.settings().pickup[0].position, before);

    // A drag sends the pane's own record, snapped.
    RECT plot;
    f.graph->GetPlotRect(&plot);
    f.graph->settings().cursorSyncOff = 0;
    f.Show();
    // The records above left cursor 0 at 3.0, so the press has to land on that column to grab it.
    const int x = f.Column(3.0);
    f.graph->OnMessage(Mouse(kMouseLeftDown, x, plot.top + 30));
    f.graph->OnMessage(Mouse(kMouseMove, f.Column(10.2), plot.top + 30));
    f.graph->OnMessage(Mouse(kMouseLeftUp, f.Column(10.2), plot.top + 30));
    const CursorSyncRecord& sent = f.graph->cursors().syncRecord();
    EXPECT_EQ(sent.valid, kCursorSyncLag);
    EXPECT_EQ(sent.count, 1);
    EXPECT_EQ(sent.index[0], 0);
    const double moved = f.graph->settings().cursors[0].position;
    EXPECT_EQ(sent.position[0], moved);
    // The remainder can be compared exactly because multiples of 0.5 have no rounding error in a
    // double. Snapping and the width of a pixel may put the cursor off 10.2, by less than one
    // step.
    EXPECT_EQ(std::fmod(moved, 0.5), 0.0);
    EXPECT_NEAR(moved, 10.2, 0.5);
    // Monitoring: the mouse grabs nothing.
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    // The press is on the cursor's own column, so the monitoring state is what prevents the grab.
    f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(moved), plot.top + 30));
    EXPECT_EQ(f.graph->cursors().dragCursor(), -1);
}

// A cursor at or beyond an end of the axis is shown as a tag in the cursor row instead of a line,
// and it must still be possible to pick it up.
TEST(CrossChannelCursors, EdgeTagsOfCursorsOnAndBeyondTheAxisEnds) {
    CursorPane f;
    CorrGraphSettings& s = f.graph->settings();
    s.cursors[0].position = -20.0;  // on the start: its tag only
    for (int k : {2, 4, 6}) {
        s.cursors[k].hidden = 0;
        s.cursors[k].position = 30.0 + k;
    }
    CRecordingDC dc;
    f.graph->Draw(&dc, 0);
    ASSERT_EQ(f.graph->cursors().leftTabs().size(), 1u);
    const auto& right = f.graph->cursors().rightTabs();
    ASSERT_EQ(right.size(), 3u);
    const RECT row = f.graph->layout().cursorRow;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(right[k].cursor, 2 + 2 * k);
        // The tags fill the row from its right end inwards in cursor order: cursor 2 ends at
        // row.right, cursor 4 at 12 pixels less and cursor 6 at 24 less.
        EXPECT_EQ(right[k].rect.right, row.right - k * 12);  // two cells each, the first at the end
        EXPECT_EQ(right[k].rect.right - right[k].rect.left, 12);
    }
    // No line of cursor 0 in the plot, yet the hit test finds it at the left edge.
    RECT plot;
    f.graph->GetPlotRect(&plot);
    for (const auto& call : dc.calls()) {
        // Picks out cursor 0's lines from the recorded calls: inverted, in its colour, with two
        // points sharing one x.
        if (call.op == "Polyline" && call.rop2 == R2_NOTXORPEN && call.pen.lopnColor == s.cursors[0].colour &&
            call.points.size() == 2 && call.points[0].x == call.points[1].x) {
            EXPECT_NE(call.points[0].x, plot.left) << "a line on the axis start";
        }
    }
    // Being on the axis start, cursor 0 can be grabbed at the plot's left edge even though no line
    // is drawn there.
    EXPECT_EQ(f.graph->cursors().HitTestLine(POINT{plot.left + 1, plot.top + 20}), 0);
    // The hit test returns the cursor's number, not the tag's place in the list: the first tag
    // gives 2.
    EXPECT_EQ(f.graph->cursors().HitTestTab(POINT{right[0].rect.left + 2, right[0].rect.top + 2}), 2);
}

// With start and end equal the bar has no width to fill. What remains is its frame and a single
// black line at that time.
TEST(CrossChannelCursors, RangeBarWithOneTimeAndSwitchedOff) {
    CursorPane f;
    CorrGraphSettings& s = f.graph->settings();
    s.timeRange.rangeBarOff = 0;
    s.timeRange.start = s.timeRange.end = 2000.0;
    CRecordingDC dc;
    f.graph->Draw(&dc, 0);
    const RECT bar = f.graph->layout().rangeBar;
    int rectangles = 0, lines = 0, fills = 0, lineX = -1;
    for (const auto& call : dc.calls()) {
        if (call.op == "Rectangle" && call.rect.top == bar.top) ++rectangles;
        // Counts vertical black lines that begin at the bar's top edge and keeps the x for the hit
        // test below.
        if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].y == bar.top &&
            call.points[0].x == call.points[1].x && call.pen.lopnColor == 0) {
            ++lines;
            lineX = call.points[0].x;
        }
        if (call.op == "FillSolidRect" && call.rect.top == bar.top && call.color == 0) ++fills;
    }
    EXPECT_EQ(rectangles, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(f.graph->overlays().HitTestRangeBar(POINT{lineX, bar.top}), 0);
    // Nothing is redrawn after this, so the hit test has to look at the switch itself and not at
    // what was last painted.
    s.timeRange.rangeBarOff = 1;
    EXPECT_EQ(f.graph->overlays().HitTestRangeBar(POINT{lineX, bar.top}), -1);
}

TEST(CrossChannelCursors, ReadoutsOfRangeDistanceAndTable) {
    CursorPane f;
    CorrGraphSettings& s = f.graph->settings();
    // The ends are given in reverse; the read-out is expected in ascending order, 1500 to 2000,
    // with a length of 500.
    f.graph->SetChosenRange(2000.0, 1500.0);
    struct Case {
        std::vector<int> shown;              // cursors shown, the others hidden
        std::vector<double> where;           // their positions
        std::string distance;                // "" none
        std::vector<std::string> positions;  // the table's position column
    };
    // The distance comes with its reciprocal as a frequency: 7.5 - (-5) = 12.5 ms gives 1000 /
    // 12.5 = 80 Hz, and 4 ms gives 250 Hz. Two cursors at one place read 0.00Hz instead of
    // dividing by zero. A single cursor has no distance.
    const Case cases[] = {
        {{0, 1}, {-5.0, 7.5}, "12.500ms : 80.00Hz", {"  -5.000", "   7.500"}},
        {{0, 1}, {2.0, 2.0}, "0.000ms : 0.00Hz", {"   2.000", "   2.000"}},
        {{2, 4}, {-1.0, 3.0}, "4.000ms : 250.00Hz", {"  -1.000", "   3.000"}},
        {{3}, {1.5}, "", {"   1.500"}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 8; ++k) s.cursors[k].hidden = 1;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            s.cursors[c.shown[i]].hidden = 0;
            s.cursors[c.shown[i]].position = c.where[i];
        }
        // Shown cursors change from case to case, so the layout is renewed before the read-outs
        // are drawn into a new recording.
        f.graph->LayoutPane();
        CRecordingDC dc;
        f.graph->readouts().DrawReadouts(&dc, 0);
        const std::vector<std::string> texts = Texts(dc);
        EXPECT_TRUE(Has(texts, "1500.000<->2000.000ms      ")) << c.distance;
        EXPECT_TRUE(Has(texts, "500.000ms              "));
        std::string distance = c.distance;
        if (!distance.empty()) {
            // The read-out is written as a field 23 characters wide, padded with blanks, so the
            // expected text gets the same padding.
            distance.resize(23, ' ');
            EXPECT_TRUE(Has(texts, distance)) << c.distance;
        }
        EXPECT_TRUE(Has(texts, "      ms"));
        // The table in cursor order, only the shown ones.
        auto at = texts.begin();
        for (const std::string& p : c.positions) {
            // The search goes on from the previous match, so a row that comes before its
            // predecessor is not found.
            at = std::find(at, texts.end(), p);
            EXPECT_NE(at, texts.end()) << c.distance << " " << p;
        }
    }
    // While monitoring: no table.
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    CRecordingDC live;
    f.graph->readouts().DrawReadouts(&live, 1);
    // The unit heading belongs to the table, so its absence stands for the whole table.
    EXPECT_FALSE(Has(Texts(live), "      ms"));
    // No open condition: nothing at all.
    f.dm.SetStateFlags(0);
    CRecordingDC closed;
    f.graph->readouts().DrawReadouts(&closed, 0);
    EXPECT_TRUE(Texts(closed).empty());
}

TEST(CrossChannelCursors, InfoLinesOfTheThreeKinds) {
    CursorPane f(true);
    {
        CRecordingDC dc;
        f.graph->readouts().DrawInfoLine(&dc, 0);
        const std::vector<std::string> texts = Texts(dc);
        for (const char* t : {"Ach:", "Bch:", "1024    ", "Avg.OFF "}) EXPECT_TRUE(Has(texts, t)) << t;
        // Either way of writing the rate will do, in kHz or in Hz, each padded to 8 characters.
        EXPECT_TRUE(Has(texts, "2kHz    ") || Has(texts, "2000Hz  ")) << texts.size();
    }
    // Averaged: the label and the count with the overlap.
    f.graph->options().singleFrameMode = 0;
    f.graph->settings().batchAveraging.mode = 1;
    f.graph->settings().batchAveraging.overlap = 50;
    f.graph->settings().batchAveraging.direction = 0;
    // The range holds about 6000 samples and the frames advance by 512, which makes (6000 - 1024)
    // / 512 + 1 = 10 frames.
    f.graph->Recalculate(0.0, 3000.0);
    {
        CRecordingDC dc;
        f.graph->readouts().DrawInfoLine(&dc, 0);
        const std::vector<std::string> texts = Texts(dc);
        // With 10 frames the text is 50%n10 and two blanks. The padding below needs a text of at
        // most 8 characters, which leaves four digits for the count; a longer one would make the
        // unsigned difference wrap.
        const std::string count = "50%n" + std::to_string(f.graph->Result().averagedFrameCount);
        EXPECT_TRUE(Has(texts, "Avg.SUM "));
        EXPECT_TRUE(Has(texts, count + std::string(8 - count.size(), ' '))) << count;
    }
    // A missing channel: no info line.
    f.graph->settings().channelB = 9;
    // Channel 9 is not in the fixture. One missing channel is enough to suppress the whole line,
    // including the part for channel A.
    CRecordingDC none;
    f.graph->readouts().DrawInfoLine(&none, 0);
    EXPECT_TRUE(Texts(none).empty());

    // Coherence: input and response with "(AC" while the DC cut applies, lines and window.
    CCoherenceGraph coherence(0, 0, nullptr);
    SpectrumGraphSettings& c = coherence.settings();
    c.analysis.channel = 1;
    c.analysis.inputChannel = 2;
    c.analysis.lines = 400;
    c.analysis.window = 3;
    c.analysis.windowParam = 20.0f;
    // Zero applies the DC cut and one leaves it off, so the input, channel 2, is marked and the
    // response, channel 1, is not.
    c.inputAcOff = 0;
    c.acOff = 1;
    coherence.SetRect(kView);
    // The pane is laid out but not drawn, so the info line here comes from the settings and
    // channels without a computed result.
    coherence.LayoutPane();
    CRecordingDC dc;
    coherence.readouts().DrawInfoLine(&dc, 0);
    const std::vector<std::string> texts = Texts(dc);
    for (const char* t : {"IN: ", "RES:", "1/400   ", "exp 20% "}) EXPECT_TRUE(Has(texts, t)) << t;
    bool ac = false, plain = false;
    for (const std::string& t : texts) {
        // Each name field is 12 characters wide, and the mark has to be in the same field as ch2;
        // for ch1 the check is that the mark is absent.
        ac = ac || (t.size() == 12 && t.find("(AC") != std::string::npos && t.rfind("ch2", 0) == 0);
        plain = plain || (t.size() == 12 && t.rfind("ch1", 0) == 0 && t.find("(AC") == std::string::npos);
    }
    EXPECT_TRUE(ac);
    EXPECT_TRUE(plain);
}

}  // namespace

namespace {

// By order, the highest peak goes to the first shown cursor and another peak to the next. By
// frequency, the shown cursors end up in ascending lag. A hidden cursor keeps its position in
// both.
TEST(CrossChannelCursors, PeakCursorsTakeTheHighestPeaksOrTheirLagOrder) {
    CursorPane f;
    CorrGraphSettings& s = f.graph->settings();
    s.cursors[3].position = 4.25;  // hidden: stays
    const CrossChannelResult& r = f.graph->Result();
    ASSERT_GT(r.count, 0);
    const float top = *std::max_element(r.values.begin(), r.values.begin() + r.count);
    f.graph->HandleNotice(Notice(kNoticePeakByOrder));
    const int first = f.graph->PositionToIndex(s.cursors[0].position);
    const int second = f.graph->PositionToIndex(s.cursors[1].position);
    // A missing result would give index -1, so both indices are checked before they are used on
    // the values.
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // An exact match is right here, as both numbers are read from the same array.
    EXPECT_EQ(r.values[first], top);
    EXPECT_NE(first, second);
    EXPECT_EQ(+s.cursors[3].position, 4.25);
    f.graph->HandleNotice(Notice(kNoticePeakByFrequency));
    EXPECT_LT(+s.cursors[0].position, +s.cursors[1].position);
    EXPECT_EQ(+s.cursors[3].position, 4.25);
}

}  // namespace
