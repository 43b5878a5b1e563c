// The markers: their crosshairs at the selected pair's point, the arrow keys, the mouse, the
// range bar, and the records that keep other panes' markers in step.
#include <cmath>

#include "graph/timeseries/ty_graph.h"
#include "graph/timeseries/xy_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// Checks how the two time markers of an X-Y pane find their point on the plotted pair, draw their
// crosshairs, move, and exchange positions with other panes, and how the range bar is dragged. The
// tests set marker times directly in the pane's settings, then send presses, moves, keys and
// notices as a host view would. A marker has to be selected by a press before the arrow keys move
// it, so MarkerPixel first turns its time into a point for Press. A key move leaves a record in
// the pane, and the last test hands that record's address to the other panes.
class XyMarkers : public xytest::XyFixture {
protected:
    void SetUp() override {
        XyFixture::SetUp();
        // xyAux[0] is the index of the selected pair. With -1 or an index past the pairs no marker
        // has a point on the plot, so pair 0 is selected before each test.
        AddGroup({{1, 2}}).xyAux[0] = 0;
        xy::set_ignoreMarkerMoves(pane.settings(), 0);
        pane.LayoutSidePanel();
    }
    // The record is packed: its words are read and written by value.
    double Time(int marker) { return pane.settings().cursors[marker].position; }
    void SetTime(int marker, double t) { pane.settings().cursors[marker].position = t; }
    // A press on the point, as the host view forwards it.
    void Press(POINT p) { Message(kNoticeLeftDown, 1, Point(p.x, p.y)); }
    void Key(UINT key) { Notice(kKeyDown, key); }
    // MarkerToPlotPoint returns 0 on success and gives an offset from the plot's lower left
    // corner, with y counted upwards. Window y grows downwards, so y is taken from the bottom
    // edge: with left 186 and bottom 546, an offset of (10, 20) becomes (196, 526).
    POINT MarkerPixel(int marker) {
        int index[2];
        POINT q{};
        EXPECT_EQ(pane.markers().MarkerToPlotPoint(index, &q, Time(marker)), 0);
        const RECT p = Plot();
        return POINT{p.left + q.x, p.bottom - q.y};
    }
};

TEST_F(XyMarkers, CrosshairStandsAtTheAnalyticPointOfTheMarkerTime) {
    // A Lissajous figure on the 1 kHz channels: x = A sin t, y = A sin 2t, ranges -A .. A.
    const double a = 5.0;
    for (int i = 0; i < 100; ++i) {
        dm.Values(1)[i] = static_cast<float>(a * std::sin(i * 0.1));
        dm.Values(2)[i] = static_cast<float>(a * std::sin(i * 0.2));
    }
    XYGroupChan& pair = dm.GetXYGroup(0)->xChan[0];
    pair.xDispRangeMin = pair.yDispRangeMin = -a;
    pair.xDispRangeMax = pair.yDispRangeMax = a;
    // Samples are 1 ms apart, so 37 ms falls on sample 37, whose phases are 37 * 0.1 = 3.7 for x
    // and 37 * 0.2 = 7.4 for y. On an axis from -A to A the amplitude cancels and (sin + 1) / 2 is
    // the fraction of the plot's width or height.
    SetTime(0, 37.0);
    pane.settings().cursors[1].hidden = 1;
    const RECT p = Plot();
    const double ax = p.left + (std::sin(3.7) + 1.0) / 2.0 * (p.right - p.left);
    const double ay = p.bottom - (std::sin(7.4) + 1.0) / 2.0 * (p.bottom - p.top);
    CRecordingDC dc;
    pane.markers().DrawMarker(&dc, 0);
    // One marker is two lines, the vertical first and the horizontal second, and the indexing
    // below relies on that order. The assertion ends the test on another count, before calls()[1]
    // is read.
    ASSERT_EQ(dc.calls().size(), 2u);
    const auto& vertical = dc.calls()[0].points;
    const auto& horizontal = dc.calls()[1].points;
    EXPECT_NEAR(vertical[0].x, ax, 1.0);
    EXPECT_EQ(vertical[0].y, p.top);
    EXPECT_EQ(vertical[1].y, p.bottom);
    EXPECT_NEAR(horizontal[0].y, ay, 1.0);
    EXPECT_EQ(dc.calls()[0].rop2, R2_NOTXORPEN);
    EXPECT_EQ(dc.calls()[0].pen.lopnColor, RGB(255, 0, 0));
}

TEST_F(XyMarkers, NoPointWithoutADrawableSelectedPairOrSamples) {
    int index[2];
    POINT q;
    struct Case {
        const char* name;
        int selected, x, y;
    };
    // The group holds one pair, so index 1 is already past the end. The last two cases select a
    // valid pair and fail through its x channel alone.
    for (const Case c : {Case{"no pair selected", -1, 1, 2}, Case{"past the pairs", 1, 1, 2},
                         Case{"digital", 0, 3, 2}, Case{"no channel data", 0, 9, 2}}) {
        dm.GetXYGroup(0)->xyAux[0] = c.selected;
        dm.GetXYGroup(0)->xChan[0].xCchannel = c.x;
        EXPECT_EQ(pane.markers().MarkerToPlotPoint(index, &q, 10.0), -1) << c.name;
    }
    // A channel without samples has no index to read.
    dm.GetXYGroup(0)->xyAux[0] = 0;
    // The loop leaves channel 9 in the pair. Channel 1 goes back in, so that the empty sample
    // count is the only reason left for the -1.
    dm.GetXYGroup(0)->xChan[0].xCchannel = 1;
    dm.GetChanData(dm.FindChanData(1))->dtCount = 0;
    EXPECT_EQ(pane.markers().MarkerToPlotPoint(index, &q, 10.0), -1);
    CRecordingDC dc;
    pane.markers().DrawMarker(&dc, 0);
    EXPECT_TRUE(dc.calls().empty());
}

// A crosshair inverts the pixels under it, so a second pass over the same lines restores them.
// Marker 1 gets a pen 3 wide to cover thick lines too.
TEST_F(XyMarkers, EveryInvertingFigureDrawnTwiceLeavesTheImage) {
    SetTime(0, 20.0);
    SetTime(1, 70.0);
    pane.settings().cursors[1].lineWidth = 3;
    CImageDC original(1000, 600);
    pane.Draw(original.GetDC(), 0);
    CImageDC work(1000, 600);
    pane.Draw(work.GetDC(), 0);
    for (int k : {0, 1}) {
        pane.markers().DrawMarker(work.GetDC(), k);
        // The first pass must change something, or the check after the second would also hold for
        // a marker that draws nothing.
        EXPECT_GT(work.CountDifferentPixels(original, 0), 0) << k;
        pane.markers().DrawMarker(work.GetDC(), k);
        EXPECT_EQ(work.CountDifferentPixels(original, 0), 0) << k;
    }
}

TEST_F(XyMarkers, ArrowKeysStepTheSelectedMarkerInsideTheData) {
    // The keys act on the selected marker. The loop below resets only the time of marker 0, and
    // this one selection lasts through all its cases.
    Press(MarkerPixel(0));
    ASSERT_EQ(pane.markers().selectedMarker(), 0);
    struct Case {
        const char* name;
        double from;
        UINT key;
        bool shift;
        double bigStep;
        double to;
    };
    // One key step is the larger period: 1 ms.
    for (const Case c :
         {Case{"left", 10.0, VK_LEFT, false, 50.0, 9.0}, Case{"right", 10.0, VK_RIGHT, false, 50.0, 11.0},
          Case{"left at 0", 0.0, VK_LEFT, false, 50.0, 0.0},
          Case{"shift+right near the end", 90.0, VK_RIGHT, true, 50.0, 99.0},
          Case{"shift+left", 90.0, VK_LEFT, true, 50.0, 40.0},
          Case{"shift without a big step", 90.0, VK_LEFT, true, -1.0, 89.0},
          Case{"shift with a NaN step", 90.0, VK_LEFT, true, std::nan(""), 89.0}}) {
        SetTime(0, c.from);
        // The big step counts only with Shift and a usable value: 90 - 50 = 40, while -1 or NaN
        // falls back to the 1 ms step and gives 89. The result stays within the samples: 100 of
        // them end at 99 ms, so 90 + 50 = 140 becomes 99.
        xy::set_markerBigStep(pane.settings(), c.bigStep);
        if (c.shift) {
            // Shift counts as held only while this object lives, so the key is sent inside the
            // block.
            plat::ScopedKeyState shift(VK_SHIFT);
            Key(c.key);
        } else {
            Key(c.key);
        }
        EXPECT_DOUBLE_EQ(Time(0), c.to) << c.name;
    }
    // Each move is sent as a marker record of kind 0.
    EXPECT_EQ(pane.markers().markerSync().valid, 0);
    // The record describes the last move alone, marker 0 going from 90 to 89 ms. Marker 1 did not
    // move and takes no slot.
    EXPECT_EQ(pane.markers().markerSync().count, 1);
    EXPECT_EQ(pane.markers().markerSync().index[0], 0);
    EXPECT_EQ(pane.markers().markerSync().index[1], -1);
    EXPECT_DOUBLE_EQ(pane.markers().markerSync().position[0], 89.0);

    // Without a selected pair the key step is -1: the keys do nothing (Left does not move right).
    dm.GetXYGroup(0)->xyAux[0] = -1;
    EXPECT_EQ(pane.markers().GetMarkerKeyStep(), -1.0);
    SetTime(0, 10.0);
    Key(VK_LEFT);
    EXPECT_EQ(Time(0), 10.0);
}

TEST_F(XyMarkers, PressesThatSelectNothing) {
    const POINT on = MarkerPixel(0);
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        Press(on);
    }
    EXPECT_EQ(pane.markers().selectedMarker(), -1);
    GraphAppSettings app = GetGraphAppSettings();
    app.inputLock = 1;  // the magnify mode
    SetGraphAppSettings(app);
    Press(on);
    // The lock is a setting of the application, not of this pane, so it is cleared before the next
    // press; otherwise that press would be refused for the wrong reason.
    app.inputLock = 0;
    SetGraphAppSettings(app);
    EXPECT_EQ(pane.markers().selectedMarker(), -1);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen | kStateMonitoring);
    Press(on);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(pane.markers().selectedMarker(), -1);
    EXPECT_FALSE(pane.IsDragging());

    // The same point now selects the marker, which shows that Ctrl, the lock and monitoring caused
    // the refusals and not a press that missed.
    Press(on);
    EXPECT_EQ(pane.markers().selectedMarker(), 0);
    EXPECT_TRUE(pane.IsDragging());
    Message(kNoticeLeftUp, 0, Point(on.x, on.y));
    EXPECT_FALSE(pane.IsDragging());
    // A press away from the markers deselects: the keys then do nothing.
    const RECT p = Plot();
    Press(POINT{p.right - 3, p.top + 3});
    EXPECT_EQ(pane.markers().selectedMarker(), -1);
    Key(VK_RIGHT);
    EXPECT_EQ(Time(0), 0.0);
}

TEST_F(XyMarkers, DraggingAMarkerFollowsThePointerBeyondThePlot) {
    Press(MarkerPixel(0));
    const RECT p = Plot();
    const int width = p.right - p.left;
    Message(kMouseMove, 0, Point(p.left + width / 2, 100));
    // Half the plot's width stands for 50 of 100 ms, and the tolerance 100 / width is the time one
    // pixel covers.
    EXPECT_NEAR(Time(0), 50.0, 100.0 / width);
    // The arrow keys stop at the last sample, but a drag does not: half a width past the right
    // edge gives a time above 100 ms.
    Message(kMouseMove, 0, Point(p.right + width / 2, 100));
    EXPECT_GT(Time(0), 100.0);
}

TEST_F(XyMarkers, RangeBarHitsAndDrags) {
    TyGraphSettings& s = pane.settings();
    xy::set_rangeBarHidden(s, 0);
    xy::set_timeRangeStart(s, 20.0);
    xy::set_timeRangeEnd(s, 60.0);
    pane.settings().cursors[0].hidden = pane.settings().cursors[1].hidden = 1;
    // SetUp laid the panel out before the bar was switched on, so the layout runs again before the
    // bar and plot rectangles are read.
    pane.LayoutSidePanel();
    const RECT bar = pane.layout().rangeBar;
    const RECT p = Plot();
    auto column = [&](double t) { return p.left + static_cast<int>(t / 100.0 * (p.right - p.left)); };
    const int y = (bar.top + bar.bottom) / 2;
    struct Case {
        double t;
        int part;
    };
    // Part 0 is the start of the range, 1 its end, 2 the band between them and -1 a miss. With a
    // range of 20 to 60 ms, 40 hits the band and 90 nothing.
    for (const Case c : {Case{20.0, 0}, Case{60.0, 1}, Case{40.0, 2}, Case{90.0, -1}})
        EXPECT_EQ(pane.rangeBar().HitTest(POINT{column(c.t), y}), c.part) << c.t;
    EXPECT_EQ(pane.rangeBar().HitTest(POINT{column(40.0), bar.bottom + 2}), -1);

    // Dragging the band keeps its length.
    Press(POINT{column(40.0), y});
    ASSERT_EQ(pane.rangeBar().DraggedPart(), 2);
    // Moving the pointer from 40 to 70 ms shifts both ends by 30, from 20..60 to 50..90. The start
    // is checked only to 0.5 ms because pointer positions are whole pixels.
    Message(kMouseMove, 0, Point(column(70.0), y));
    EXPECT_NEAR(xy::timeRangeEnd(s) - xy::timeRangeStart(s), 40.0, 1e-9);
    EXPECT_NEAR(xy::timeRangeStart(s), 50.0, 0.5);
    Message(kNoticeLeftUp, 0, Point(column(70.0), y));
    EXPECT_EQ(pane.rangeBar().DraggedPart(), -1);

    xy::set_rangeBarHidden(s, 1);
    EXPECT_EQ(pane.rangeBar().HitTest(POINT{column(40.0), y}), -1);
    // Notice 18 ends a drag in progress.
    xy::set_rangeBarHidden(s, 0);
    Press(POINT{column(40.0), y});
    Notice(kNoticeRangeBarToggle);
    EXPECT_EQ(pane.rangeBar().DraggedPart(), -1);
}

TEST_F(XyMarkers, MarkerMovesReachOtherXyAndTyPanesAndBack) {
    CXyGraph other(0, 1, nullptr);
    xy::set_ignoreMarkerMoves(other.settings(), 0);
    CTyGraph ty(0, 2, nullptr);
    ty.settings().cursorSyncOff = 0;

    Press(MarkerPixel(0));
    SetTime(0, 30.0);
    Key(VK_RIGHT);
    // The notice carries only the record's address, so the pane owning the record must live until
    // the receivers have handled it.
    const WPARAM record = reinterpret_cast<WPARAM>(&pane.markers().markerSync());
    Notice(other, kNoticeCursorSync, record);
    Notice(ty, kNoticeCursorSync, record);
    EXPECT_DOUBLE_EQ(other.settings().cursors[0].position, 31.0);
    EXPECT_DOUBLE_EQ(ty.settings().cursors[0].position, 31.0);

    // A T-Y pane's record (kind 0) moves the X-Y markers, both at once.
    ty.settings().cursors[0].position = 12.0;
    ty.settings().cursors[1].position = 44.0;
    // The record takes its positions from the settings, so both are set before it is built. The
    // argument 2 asks for both markers.
    ty.BuildCursorSync(2);
    Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&ty.cursorSync()));
    EXPECT_DOUBLE_EQ(Time(0), 12.0);
    EXPECT_DOUBLE_EQ(Time(1), 44.0);

    // An FFT pane's record (kind 1), a pane that ignores moves and a record without an address
    // change nothing.
    CursorSyncRecord fft = MakeCursorSyncRecord(1, 0, 500.0);
    // If applied, this record would show as 500 ms at marker 0.
    Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&fft));
    Notice(kNoticeCursorSync, 0);
    xy::set_ignoreMarkerMoves(other.settings(), 1);
    // The other pane still holds 31 ms and would go to 12 if it took this record.
    Notice(other, kNoticeCursorSync, reinterpret_cast<WPARAM>(&ty.cursorSync()));
    EXPECT_DOUBLE_EQ(Time(0), 12.0);
    EXPECT_DOUBLE_EQ(other.settings().cursors[0].position, 31.0);

    // The record of both markers; ids beyond the count are -1.
    pane.markers().BuildMarkerSync(2);
    EXPECT_EQ(pane.markers().markerSync().count, 2);
    EXPECT_EQ(pane.markers().markerSync().index[1], 1);
    EXPECT_EQ(pane.markers().markerSync().index[2], -1);
    // The argument -1 builds a record that names no marker.
    pane.markers().BuildMarkerSync(-1);
    EXPECT_EQ(pane.markers().markerSync().count, 0);
}

}  // namespace
