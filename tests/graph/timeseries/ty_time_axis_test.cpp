// The T-Y time axis: time and pixel both ways, rectangle zoom with undo, axis steps, pointer
// zoom, fit to the data and the combo boxes in step with the settings.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

using tytest::V;

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

// A graph whose plot is {36, 18, 536, 418}: 500 x 400 pixels.
struct TimeAxis : ::testing::Test {
    // The plot size is asserted because the expected numbers in the tests are worked out from it:
    // 5000 ms over 500 pixels is 10 ms a pixel.
    void SetUp() override {
        ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 600}, nullptr));
        dm.AddChannels({Analog(0, 8), Digital(1, 8)});
        // The numbers after the channel are the upper and lower display limits. The digital entry
        // has 10 above and 20 below, so its limits run the other way round.
        dm.AddGroup({{0, 10.0, -10.0}, {1, 10.0, 20.0, 1, 0x3}});
        graph.SetRect(RECT{0, 0, 728, 454});
        graph.SetCharSize(SIZE{6, 12});
        // Drawing once lays the graph out; the plot rectangle is read after it.
        CRecordingDC dc;
        graph.Draw(&dc, 0);
        RECT plot;
        graph.GetPlotRect(&plot);
        ASSERT_EQ(V(plot.left), 36);
        ASSERT_EQ(V(plot.right), 536);
        ASSERT_EQ(plot.bottom - plot.top, 400);
    }
    TYGroup& Group() { return *dm.GetTYGroup(0); }
    // Writes the settings directly and then brings the division combo in step, which the tests
    // also do by hand between one step and the next.
    void Window(double start, double end, double ms) {
        graph.settings().viewStart = start;
        graph.settings().viewEnd = end;
        graph.settings().msPerDiv = ms;
        axis().SelectTimeDivItem();
    }
    CTyTimeAxis& axis() { return graph.timeAxis(); }

    TyDataManager dm;
    CWnd host;
    // Declared last and so destroyed first, while the host window and the data manager still
    // exist.
    CMainTyGraph graph{0, &host};
};

TEST_F(TimeAxis, TimeAndPixel) {
    // 1000 ms at 10 ms a pixel is 100 pixels, plus the plot's left edge at 36.
    EXPECT_EQ(axis().TimeToX(1000.0), 136);
    EXPECT_EQ(axis().TimeToX(-1000.0), -64);  // before the window: left of the plot
    // (186 - 36) x 10 ms.
    EXPECT_EQ(axis().XToTime(186), 1500.0);
    EXPECT_EQ(axis().XToTime(0), 0.0);  // left of the plot: viewStart
    // Right of the plot the time stops at viewEnd.
    EXPECT_EQ(axis().XToTime(900), 5000.0);
    // A negative x gives the window's end, whereas x = 0 above gives its start.
    EXPECT_EQ(axis().XToTime(-2), 5000.0);
    EXPECT_EQ(axis().CompareWithTimeRange(-0.5), -1);
    // The end of the window still counts as inside.
    EXPECT_EQ(axis().CompareWithTimeRange(5000.0), 0);
    EXPECT_EQ(axis().CompareWithTimeRange(5000.5), 1);
    // A window of no length has no pixels: the plot's left edge, and viewStart back.
    Window(100.0, 100.0, 500.0);
    EXPECT_EQ(axis().TimeToX(4000.0), 36);
    EXPECT_EQ(axis().XToTime(300), 100.0);
}

// Each case sets a window, zooms to a rectangle, and checks the new window, the current entry's
// limits and which halves of the undo are valid. Time and value are undone separately, since a
// zoom may change just one of them.
TEST_F(TimeAxis, RectangleZoomAndUndo) {
    struct Case {
        const char* what;
        double start, end, ms;
        int entry;
        RECT rect;
        int result;
        double newMs, newStart, newEnd, newMax, newMin;
        int timeUndo, valueUndo;
    };
    const Case cases[] = {
        {"misses the plot", 0, 5000, 500, 0, {540, 20, 600, 100}, -1, 500, 0, 5000, 10, -10, 0, 0},
        {"time and value", 0, 5000, 500, 0, {36, 118, 86, 218}, 0, 50, 0, 500, 6, 0, 1, 1},
        {"narrower than the first item", 0, 50, 5, 0, {40, 18, 41, 418}, 0, 0.1, 0.4, 1.4, 10, -10, 1, 1},
        {"wider than the last item", 0, 1e7, 1e6, 0, {0, 118, 600, 218}, 0, 1e6, 0, 1e7, 6, 0, 0, 1},
        {"digital current channel", 0, 5000, 500, 1, {36, 118, 86, 218}, 0, 50, 0, 500, 10, 20, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one graph, so limits, current entry and window are set afresh for each.
        Group().yChan[0].dispRangeMax = 10;
        Group().yChan[0].dispRangeMin = -10;
        Group().yChan[1].dispRangeMax = 10;
        Group().yChan[1].dispRangeMin = 20;
        Group().refIndexA = c.entry;
        Window(c.start, c.end, c.ms);
        const int entry = c.entry;
        EXPECT_EQ(V(axis().ZoomToRect(c.rect)), c.result);
        EXPECT_NEAR(V(graph.settings().msPerDiv), c.newMs, 1e-12);
        EXPECT_NEAR(V(graph.settings().viewStart), c.newStart, 1e-9);
        EXPECT_NEAR(V(graph.settings().viewEnd), c.newEnd, 1e-9);
        EXPECT_NEAR(V(Group().yChan[entry].dispRangeMax), c.newMax, 1e-9);
        EXPECT_NEAR(V(Group().yChan[entry].dispRangeMin), c.newMin, 1e-9);
        EXPECT_EQ(V(axis().undo().timeUndoValid), c.timeUndo);
        EXPECT_EQ(V(axis().undo().valueUndoValid), c.valueUndo);
        // Also called for the case that zoomed nothing, where it must change nothing. The
        // comparisons below are exact because undo puts back saved values and does not calculate
        // them again.
        axis().UndoZoom();
        EXPECT_FALSE(axis().CanUndoZoom());
        EXPECT_EQ(V(graph.settings().msPerDiv), c.ms);
        EXPECT_EQ(V(graph.settings().viewStart), c.start);
        EXPECT_EQ(V(graph.settings().viewEnd), c.end);
        EXPECT_EQ(V(Group().yChan[0].dispRangeMax), 10);
        EXPECT_EQ(V(Group().yChan[0].dispRangeMin), -10);
        EXPECT_EQ(V(Group().yChan[1].dispRangeMin), 20);
    }
}

TEST_F(TimeAxis, ValueZoomOfARangeWithNoSpanChangesNothing) {
    Group().yChan[0].dispRangeMax = 3.0;
    Group().yChan[0].dispRangeMin = 3.0;
    // This rectangle changes both axes in the table above. With equal limits the value part is
    // skipped and the call still reports 0.
    EXPECT_EQ(axis().ZoomToRect(RECT{36, 118, 86, 218}), 0);
    EXPECT_EQ(V(Group().yChan[0].dispRangeMax), 3.0);
    EXPECT_EQ(V(axis().undo().valueUndoValid), 0);
    EXPECT_EQ(V(axis().undo().timeUndoValid), 1);
}

TEST_F(TimeAxis, AxisSteps) {
    Window(0, 5000, 0.1);  // the first item
    axis().StepAxisScale(kNoticeTimeAxisIn);
    EXPECT_EQ(V(graph.settings().msPerDiv), 0.1);
    Window(0, 8e6, 8e5);  // the last item
    axis().StepAxisScale(kNoticeTimeAxisOut);
    EXPECT_EQ(V(graph.settings().msPerDiv), 8e5);
    Window(1234, 6234, 500);
    axis().StepAxisScale(kNoticeTimeAxisIn);
    EXPECT_EQ(V(graph.settings().msPerDiv), 400);
    // The next shorter item is 400 ms, and the start falls back to a multiple of it: 1234 / 400
    // gives 3, so 1200. Ten divisions later the window ends at 5200.
    EXPECT_EQ(V(graph.settings().viewStart), 1200);
    EXPECT_EQ(V(graph.settings().viewEnd), 5200);
    axis().SelectTimeDivItem();
    axis().StepAxisScale(kNoticeTimeAxisOut);
    EXPECT_EQ(V(graph.settings().msPerDiv), 500);

    // Zooming in halves both limits, so a limit of 0 stays at 0; zooming out doubles them again.
    for (auto [max, min, halfMax, halfMin] :
         {std::tuple{10.0, -10.0, 5.0, -5.0}, std::tuple{10.0, 0.0, 5.0, 0.0}}) {
        Group().yChan[0].dispRangeMax = max;
        Group().yChan[0].dispRangeMin = min;
        axis().StepAxisScale(kNoticeValueAxisIn);
        EXPECT_EQ(V(Group().yChan[0].dispRangeMax), halfMax);
        EXPECT_EQ(V(Group().yChan[0].dispRangeMin), halfMin);
        axis().StepAxisScale(kNoticeValueAxisOut);
        EXPECT_EQ(V(Group().yChan[0].dispRangeMax), max);
    }
    Group().refIndexA = 1;  // digital: never value-zoomed
    axis().StepAxisScale(kNoticeValueAxisIn);
    EXPECT_EQ(V(Group().yChan[1].dispRangeMax), 10.0);
    EXPECT_FALSE(axis().CanUndoZoom());  // steps leave no undo
}

TEST_F(TimeAxis, ZoomAtAPointKeepsTheTimeNearTheMiddle) {
    Window(0, 5000, 500);
    axis().ZoomAtPoint(kNoticeZoomInAt, POINT{286, 100});  // 2500 ms
    EXPECT_EQ(V(graph.settings().msPerDiv), 400);
    EXPECT_EQ(V(graph.settings().viewStart), 400);  // trunc((2500 - 2000) / 400) x 400
    EXPECT_EQ(V(graph.settings().viewEnd), 4400);
    axis().SelectTimeDivItem();
    axis().ZoomAtPoint(kNoticeZoomOutAt, POINT{36, 100});  // 400 ms
    EXPECT_EQ(V(graph.settings().msPerDiv), 500);
    // -2100 / 500 is -4.2, cut towards zero to -4, so the window may start before time 0.
    EXPECT_EQ(V(graph.settings().viewStart), -2000);  // trunc((400 - 2500) / 500) x 500
}

TEST_F(TimeAxis, FitToData) {
    dm.SetDataLength(12000.0);  // 1.2 s a division: the 2 s item
    // Starts away from 0, to show that the fit moves the window back to the beginning of the data.
    Window(3000, 8000, 500);
    axis().FitTimeToData();
    EXPECT_EQ(V(graph.settings().msPerDiv), 2000);
    EXPECT_EQ(V(graph.settings().viewStart), 0);
    EXPECT_EQ(V(graph.settings().viewEnd), 20000);
    // 1e12 ms would need 1e11 ms a division, so even the last item cannot show all the data.
    dm.SetDataLength(1e12);  // beyond the last item: the last one
    axis().FitTimeToData();
    EXPECT_EQ(V(graph.settings().msPerDiv), 8e5);
}

TEST_F(TimeAxis, CombosFollowTheSettings) {
    graph.settings().msPerDiv = 300.0;  // not in the list
    axis().SelectTimeDivItem();
    // The combo falls back to its first item, but the setting keeps its own value.
    EXPECT_EQ(graph.timeDivCombo()->GetCurSel(), 0);
    EXPECT_EQ(V(graph.settings().msPerDiv), 300.0);

    Group().refIndexA = 1;  // the digital entry has no item
    axis().FillChannelCombo();
    axis().SelectChannelItem();
    EXPECT_EQ(graph.channelCombo()->GetCount(), 1);
    EXPECT_EQ(graph.channelCombo()->GetCurSel(), 0);
    // The index pointed at the digital entry; selecting moves it to the analog entry that the
    // combo does list.
    EXPECT_EQ(V(Group().refIndexA), 0);

    TYGroup& digital = dm.AddGroup({{1, 10, 20, 1, 1}});
    graph.SelectGroup(1);
    axis().FillChannelCombo();
    axis().SelectChannelItem();
    EXPECT_EQ(graph.channelCombo()->GetCount(), 0);
    // With no analog entry the list is empty, and -1 marks that no channel is current.
    EXPECT_EQ(V(digital.refIndexA), -1);
}

}  // namespace
