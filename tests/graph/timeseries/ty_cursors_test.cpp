// The T-Y cursors and the time-range bar on the main T-Y graph: indicators at and beyond the
// window's ends, drags clamped to the window, the range bar's drags, the hit boxes' edges, the
// arrow-key steps and the inverting figures that a second drawing removes.
#include "graph/timeseries/ty_cursors.h"

#include <gtest/gtest.h>

#include <vector>

#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/recording_dc.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;
using tytest::V;

// The data is 6000 ms long at one sample per ms, while the window shows 0 to 5000 ms, so a cursor
// can leave the window and still be on the data. The constructor draws once at the end, because
// hit tests and drags use the layout that a drawing computes.
struct Cursors : ::testing::Test {
    Cursors() {
        dm.AddChannels({Analog(0, 6000), Digital(1, 6000)});
        // A sawtooth from -10 to 9 that repeats after 20 samples, so the value at a time is easy
        // to work out: sample 1005 is 5 in its period and has the value -5.
        for (int i = 0; i < 6000; ++i) dm.Values(0)[i] = static_cast<float>(i % 20) - 10.0f;
        dm.SetDataLength(6000.0);
        dm.AddGroup({{0}, {1, 50, 20, 1, 0x1}});
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().rangeBar.rangeBarOff = 0;
        Lay();
    }
    // The layout of a drawing (the plot, strip and bar the cursors use).
    void Lay() {
        CRecordingDC dc;
        graph.Draw(&dc, 0);
    }
    RECT Plot() {
        RECT r;
        graph.GetPlotRect(&r);
        return r;
    }
    // Valid only after a drawing has laid out the time axis.
    int X(double t) { return graph.timeAxis().TimeToX(t); }
    TyCursorSettings& Cursor(int i) { return graph.settings().cursors[i]; }
    CTyCursors& cursors() { return graph.cursors(); }

    TyDataManager dm;
    CMainTyGraph graph{0, nullptr};
};

// A cursor exactly on a window end counts as outside: it has no line, and an indicator at that
// side of the strip stands for it.
TEST_F(Cursors, CursorsAtAndBeyondTheWindowShowIndicators) {
    const RECT strip = graph.layout().cursorStrip;
    Cursor(0).position = 0.0;     // viewStart
    Cursor(1).position = 5000.0;  // viewEnd
    CRecordingDC dc;
    cursors().DrawCursorLine(&dc, 0);
    cursors().DrawCursorLine(&dc, 1);
    EXPECT_TRUE(dc.calls().empty());  // no line, no handle
    // The positions were set directly in the settings, so the lists of indicators have to be
    // rebuilt before they are read.
    cursors().RebuildCursorIndicators();
    ASSERT_EQ(cursors().leftIndicators().size(), 1u);
    ASSERT_EQ(cursors().rightIndicators().size(), 1u);
    EXPECT_EQ(cursors().leftIndicators()[0].cursor, 0);
    EXPECT_EQ(cursors().rightIndicators()[0].rect.right, strip.right);

    // Two cursors before the window stand side by side from the strip's left edge in the order of
    // their numbers, in boxes 12 pixels wide and high.
    Cursor(0).position = -20.0;
    Cursor(1).position = -10.0;
    cursors().RebuildCursorIndicators();
    const auto& left = cursors().leftIndicators();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(cursors().rightIndicators().empty());
    EXPECT_EQ(left[0].cursor, 0);
    EXPECT_EQ(left[0].rect.left, strip.left);
    EXPECT_EQ(left[1].cursor, 1);
    EXPECT_EQ(left[1].rect.left, strip.left + 12);
    // The point at 13 pixels is just inside the second box, which starts at 12.
    EXPECT_EQ(left[1].rect.bottom, strip.top + 12);
    // An indicator is a handle to drag: it hits its cursor.
    EXPECT_EQ(cursors().HitTestCursorIndicator(POINT{strip.left + 13, strip.top + 1}), 1);
}

// T-Y fills its indicators and handles from the three corners alone (the FFT panes fill the
// closed outline): the pictures of both are kept as they were drawn.
TEST_F(Cursors, IndicatorsAndHandlesFillTheThreeCorners) {
    Cursor(0).color = RGB(255, 0, 0);
    Cursor(1).color = RGB(0, 0, 255);
    // One cursor on each side, so the strip shows one left and one right indicator; the left one
    // is drawn first.
    Cursor(0).position = -20.0;
    Cursor(1).position = 5000.0;
    cursors().RebuildCursorIndicators();
    CRecordingDC dc;
    cursors().DrawCursorStrip(&dc);
    // These pointers refer to the calls recorded in dc and are no longer valid once ClearCalls has
    // run further down.
    std::vector<const CRecordingDC::Call*> fills;
    for (const auto& call : dc.calls())
        if (call.op == "Polygon") fills.push_back(&call);
    ASSERT_EQ(fills.size(), 2u);
    const COLORREF colours[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fills[i]->points.size(), 3u) << i;
        EXPECT_EQ(fills[i]->pen.lopnColor, colours[i]) << i;
        EXPECT_EQ(fills[i]->brush.lbColor, colours[i]) << i;
        EXPECT_EQ(fills[i]->rop2, R2_NOTXORPEN) << i;
        EXPECT_EQ(fills[i]->polyFillMode, ALTERNATE) << i;
    }

    graph.settings().cursorLabelOff = 1;  // the handle is drawn with the line
    Cursor(0).position = 1000.0;
    dc.ClearCalls();
    cursors().DrawCursorLine(&dc, 0);
    int handles = 0;
    for (const auto& call : dc.calls()) {
        if (call.op != "Polygon") continue;
        ++handles;
        EXPECT_EQ(call.points.size(), 3u);
        EXPECT_EQ(call.brush.lbColor, colours[0]);
    }
    EXPECT_EQ(handles, 1);
}

// A drag beyond the plot on either side sets the cursor to the window's end and not to the time
// under the mouse. The range bar's end follows cursor 1 on the way.
TEST_F(Cursors, DragsStopAtTheWindowEnds) {
    Cursor(0).position = 1000.0;
    Cursor(1).position = 2000.0;
    const RECT plot = Plot();
    cursors().BeginDrag(POINT{X(2000.0), plot.top + 5});
    ASSERT_EQ(cursors().dragCursor(), 1);
    EXPECT_EQ(cursors().selectedCursor(), 1);
    CRecordingDC dc;
    int moved = -1;
    ASSERT_TRUE(cursors().DragTo(&dc, plot.right + 300, &moved));
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(V(Cursor(1).position), 5000.0);
    EXPECT_EQ(V(graph.settings().rangeBar.rangeEnd), 5000.0);
    // At the window's end the cursor is no longer drawn as a line, so the drag itself has to bring
    // up the indicator, without a call to rebuild the list.
    ASSERT_EQ(cursors().rightIndicators().size(), 1u);
    // Cursor 0 at 1000 ms does not stop the other cursor, which passes it on its way to 0.
    cursors().DragTo(&dc, plot.left - 300, &moved);
    EXPECT_EQ(V(Cursor(1).position), 0.0);
    cursors().EndDrag();
    EXPECT_FALSE(cursors().IsDragging());
    EXPECT_EQ(cursors().selectedCursor(), 1);  // stays for the arrow keys
}

// Part 2 of the bar is its middle and part 0 its start edge. A drag by the middle moves both ends
// and both cursors together.
TEST_F(Cursors, TheRangeBarsMiddleKeepsItsWidth) {
    Cursor(0).position = 1000.0;
    Cursor(1).position = 2000.0;
    // Copies the two cursor times to the bar, so that the bar spans 1000 to 2000 ms before it is
    // grabbed.
    cursors().CursorsToRange();
    const RECT bar = graph.layout().rangeBar;
    const int y = bar.top + (bar.bottom - bar.top) / 2;
    const RECT plot = Plot();
    cursors().BeginDrag(POINT{X(1500.0), y});
    ASSERT_EQ(cursors().dragCursor(), -1);
    ASSERT_EQ(cursors().dragRangePart(), 2);
    CRecordingDC dc;
    int moved = -1;
    // The bar was grabbed at its centre, 1500, and the pointer goes to 5000. The shift of 3500
    // takes 1000 to 4500 and 2000 to 5500. Stopping the end at the window would have narrowed the
    // bar.
    cursors().DragTo(&dc, plot.right, &moved);  // the end of the window: the span leaves it
    EXPECT_EQ(moved, 2);
    EXPECT_DOUBLE_EQ(V(graph.settings().rangeBar.rangeStart), 4500.0);
    EXPECT_DOUBLE_EQ(V(graph.settings().rangeBar.rangeEnd), 5500.0);
    EXPECT_DOUBLE_EQ(V(Cursor(0).position), 4500.0);
    EXPECT_DOUBLE_EQ(V(Cursor(1).position), 5500.0);
    cursors().EndDrag();

    // The start edge moves cursor 1 alone.
    cursors().BeginDrag(POINT{X(4500.0), y});
    ASSERT_EQ(cursors().dragRangePart(), 0);
    cursors().DragTo(&dc, X(3000.0), &moved);
    EXPECT_EQ(moved, 0);
    // The time is read back from a whole pixel. The plot is less than 800 pixels wide for 5000 ms,
    // so one pixel is more than 6 ms and an exact match cannot be expected.
    EXPECT_NEAR(V(Cursor(0).position), 3000.0, 10.0);
    EXPECT_DOUBLE_EQ(V(Cursor(1).position), 5500.0);
}

// A box contains its left and top edges but not its right and bottom ones. With a half width of 5
// the line is hit from x - 5 to x + 4.
TEST_F(Cursors, HitBoxesLeaveOutTheirRightAndBottomEdges) {
    Cursor(0).position = 1000.0;
    Cursor(0).lineWidth = 2;  // half width 1 + 4
    // The second cursor is hidden so that it cannot answer a hit test in place of the first.
    Cursor(1).hidden = 1;
    const RECT plot = Plot();
    const RECT strip = graph.layout().cursorStrip;
    const int x = X(1000.0);
    EXPECT_EQ(cursors().HitTestCursor(POINT{x - 5, plot.top}), 0);
    EXPECT_EQ(cursors().HitTestCursor(POINT{x + 4, plot.bottom - 1}), 0);
    EXPECT_EQ(cursors().HitTestCursor(POINT{x + 5, plot.top + 3}), -1);
    EXPECT_EQ(cursors().HitTestCursor(POINT{x, plot.bottom}), -1);
    EXPECT_EQ(cursors().HitTestCursor(POINT{x + 5, strip.top}), 0);  // the handle is wider
    // The handle in the strip has a half width of 6, so x + 5 still hits and x + 6 does not.
    EXPECT_EQ(cursors().HitTestCursor(POINT{x + 6, strip.top}), -1);

    graph.settings().rangeBar.rangeStart = 1000.0;
    graph.settings().rangeBar.rangeEnd = 2000.0;
    const RECT bar = graph.layout().rangeBar;
    // The start edge's box reaches up to x + 5. One pixel further the bar's middle answers, so
    // there is no gap between the two parts.
    EXPECT_EQ(cursors().HitTestRangeBar(POINT{x + 5, bar.top}), 0);
    EXPECT_EQ(cursors().HitTestRangeBar(POINT{x + 6, bar.top}), 2);
    EXPECT_EQ(cursors().HitTestRangeBar(POINT{x + 6, bar.bottom}), -1);
    EXPECT_EQ(cursors().HitTestRangeBar(POINT{X(2000.0) + 6, bar.top}), -1);

    // A bar that is switched off can neither be hit nor drawn, and erasing it must not draw
    // anything either: in an inverting mode that would make it appear.
    graph.settings().rangeBar.rangeBarOff = 1;
    EXPECT_EQ(cursors().HitTestRangeBar(POINT{x + 6, bar.top}), -1);
    CRecordingDC dc;
    cursors().DrawRangeBar(&dc);
    cursors().EraseRangeBar(&dc);
    EXPECT_TRUE(dc.calls().empty());
}

TEST_F(Cursors, EveryInvertingFigureDrawnTwiceLeavesTheImage) {
    // The cross needs a reference channel; index 0 is the group's analog channel.
    dm.GetTYGroup(0)->refIndexA = 0;
    struct Case {
        const char* name;
        double position;  // cursor 1
        int labelOff;
    };
    // The positions cover a cursor inside the window, on its start and before it, where indicators
    // in the strip take the place of the line.
    for (const Case& c : {Case{"inside, handles", 1234.0, 1}, Case{"inside, labels", 1234.0, 0},
                          Case{"at the start", 0.0, 1}, Case{"before", -50.0, 1}}) {
        SCOPED_TRACE(c.name);
        graph.settings().cursorLabelOff = c.labelOff;
        Cursor(0).position = c.position;
        Cursor(1).position = 3210.0;
        cursors().RebuildCursorIndicators();
        // Both images get the same drawing, so a pixel that differs later comes from a figure that
        // did not cancel itself out.
        CImageDC original(800, 600);
        graph.Draw(original.GetDC(), 0);
        CImageDC work(800, 600);
        graph.Draw(work.GetDC(), 0);
        CDC* dc = work.GetDC();
        cursors().DrawCursorLine(dc, 0);
        cursors().DrawCursorLine(dc, 0);
        cursors().DrawCursorCross(dc, 0);
        cursors().DrawCursorCross(dc, 0);
        cursors().DrawTimeMarker(dc, 2500.0);
        cursors().DrawTimeMarker(dc, 2500.0);
        if (c.labelOff == 1) {  // with labels the strip is filled and labelled plainly
            cursors().DrawCursorStrip(dc);
            cursors().DrawCursorStrip(dc);
        }
        EXPECT_EQ(work.CountDifferentPixels(original, 0), 0);
        // A figure drawn once does change the picture.
        cursors().DrawCursorLine(dc, 1);
        // Cursor 1 is at 3210 ms, inside the window, in all four cases. Without this check the
        // test would also pass if the figures drew nothing.
        EXPECT_GT(work.CountDifferentPixels(original, 0), 0);
    }
}

// The replay position: a line across the plot and a filled triangle in the strip, both drawn
// inverted with the black pen and brush; none at the window's ends or outside it.
TEST_F(Cursors, TheReplayMarkerIsABlackInvertedLineAndTriangle) {
    const RECT plot = Plot();
    const RECT strip = graph.layout().cursorStrip;
    const int x = X(2500.0);
    CRecordingDC dc;
    cursors().DrawTimeMarker(&dc, 2500.0);
    ASSERT_EQ(dc.calls().size(), 2u);
    const auto& line = dc.calls()[0];
    const auto& mark = dc.calls()[1];
    // ASSERT_EQ needs a function that returns nothing, and it leaves only this lambda. It also
    // keeps the loop from reading past the recorded points.
    auto expectPoints = [](const CRecordingDC::Call& call, std::vector<POINT> want) {
        ASSERT_EQ(call.points.size(), want.size()) << call.op;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(call.points[i].x, want[i].x) << call.op << i;
            EXPECT_EQ(call.points[i].y, want[i].y) << call.op << i;
        }
    };
    EXPECT_EQ(line.op, "Polyline");
    expectPoints(line, {{x, plot.top}, {x, plot.bottom}});
    EXPECT_EQ(mark.op, "Polygon");
    // The triangle is 12 pixels wide at the top of the strip, and its tip meets the strip's bottom
    // at the marker's x.
    expectPoints(mark, {{x - 6, strip.top}, {x + 6, strip.top}, {x, strip.bottom}});
    for (const auto* call : {&line, &mark}) {
        EXPECT_EQ(call->rop2, R2_NOTXORPEN) << call->op;
        EXPECT_EQ(call->pen.lopnColor, RGB(0, 0, 0)) << call->op;
        EXPECT_EQ(call->brush.lbColor, RGB(0, 0, 0)) << call->op;
    }
    // The ends of the window are excluded just as they are for the cursors.
    for (const double t : {graph.settings().viewStart, graph.settings().viewEnd, -10.0}) {
        dc.ClearCalls();
        cursors().DrawTimeMarker(&dc, t);
        EXPECT_TRUE(dc.calls().empty()) << t;
    }
}

TEST_F(Cursors, ACrossOnADigitalChannelHasNoLine) {
    TYGroup& group = *dm.GetTYGroup(0);
    // The value -5 is inside the range, so the cross consists of a line at the value's height and
    // a mark on the scale.
    Cursor(0).position = 1005.0;  // sample 1005: -5 within -10 .. 10
    Cursor(1).hidden = 1;
    CRecordingDC dc;
    group.refIndexA = 0;
    cursors().DrawCursorCross(&dc, 0);
    int lines = 0, marks = 0;
    for (const auto& call : dc.calls()) {
        // Only a horizontal line of two points is counted as the cross's line, since other
        // polylines may belong to the figure.
        if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].y == call.points[1].y) ++lines;
        if (call.op == "Polygon") ++marks;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(marks, 1);  // the level mark on the channel's scale

    dc.ClearCalls();
    // Index 1 of the group is the digital channel, for which neither a line nor a level mark is
    // expected.
    group.refIndexA = 1;
    cursors().DrawCursorCross(&dc, 0);
    EXPECT_TRUE(dc.calls().empty());

    dc.ClearCalls();
    group.refIndexA = 0;
    group.yChan[0].dispRangeMax = 100.0;
    group.yChan[0].dispRangeMin = 50.0;  // -5 lies below the range: the mark alone
    cursors().DrawCursorCross(&dc, 0);
    lines = marks = 0;
    for (const auto& call : dc.calls()) {
        // All polylines are counted this time, because no line of any direction may be left when
        // the value is outside the range.
        if (call.op == "Polyline") ++lines;
        if (call.op == "Polygon") ++marks;
    }
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(marks, 1);
}

// A step goes from sample to sample, and the range bar's start follows the first cursor.
TEST_F(Cursors, ArrowKeysStepBySamples) {
    struct Case {
        double from;
        int key;
        double to;
    };
    // Between two samples the results match rounding up before the step: 10.3 becomes 11 and then
    // 12, and 0.4 becomes 1 and then 0. The ends hold the cursor at 0 and at 5999, the last of
    // 6000 samples.
    for (const Case& c : {Case{10.0, VK_RIGHT, 11.0}, Case{10.3, VK_RIGHT, 12.0}, Case{10.0, VK_LEFT, 9.0},
                          Case{0.4, VK_LEFT, 0.0}, Case{0.0, VK_LEFT, 0.0}, Case{5999.0, VK_RIGHT, 5999.0}}) {
        SCOPED_TRACE(c.from);
        Cursor(0).position = c.from;
        cursors().SetSelectedCursor(0);
        CRecordingDC dc;
        ASSERT_TRUE(cursors().StepSelected(&dc, c.key, 1.0, 1.0, 6000.0));
        EXPECT_DOUBLE_EQ(V(Cursor(0).position), c.to);
        EXPECT_DOUBLE_EQ(V(graph.settings().rangeBar.rangeStart), c.to);
    }
    // With no cursor selected the key is reported as not used.
    cursors().SetSelectedCursor(-1);
    CRecordingDC dc;
    EXPECT_FALSE(cursors().StepSelected(&dc, VK_RIGHT, 1.0, 1.0, 6000.0));
}

// The mark is a closed triangle with its tip above the sample. For a sample at (100, 50) the
// screen gives a tip at y 47 and corners at x 97 and 103; a printer or metafile gives 45, 95 and
// 105.
TEST(SampleMark, IsLargerOnPaperAndInPictures) {
    for (auto [kind, d] :
         {std::pair{DC_KIND_SCREEN, 3}, std::pair{DC_KIND_PRINTER, 5}, std::pair{DC_KIND_METAFILE, 5}}) {
        CRecordingDC dc(kind);
        DrawSampleMark(&dc, 100, 50);
        ASSERT_EQ(dc.calls().size(), 1u);
        const auto& p = dc.calls()[0].points;
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0].y, 50 - d);
        EXPECT_EQ(p[1].x, 100 - d);
        EXPECT_EQ(p[2].x, 100 + d);
        EXPECT_EQ(p[3].y, p[0].y);
    }
}

}  // namespace
