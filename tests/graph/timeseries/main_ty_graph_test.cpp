// The main T-Y view graph: time window, group selection, monitor start and fast mode, the child
// controls on screen only, invalidation and the clip test of drawing.
#include "graph/timeseries/main_ty_graph.h"

#include <gtest/gtest.h>

#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

using tytest::V;

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

// The manager is declared before the graph, so it exists when the graph is built and outlives it.
// The graph gets no host window here; the test of the child controls builds its own graph on one.
struct MainTy : ::testing::Test {
    MainTy() {
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
    }
    void Monitor(bool on) {
        dm.SetStateFlags(on ? (kStateConditionOpen | kStateDataOpen | kStateMonitoring)
                            : (kStateConditionOpen | kStateDataOpen));
    }
    TyDataManager dm;
    CMainTyGraph graph{0, nullptr};
};

// The start is rounded down to a whole division and the window is ten divisions long. At 500 ms
// per division, 1234.5 gives 2 * 500 = 1000, and the end is 1000 + 5000 = 6000.
TEST_F(MainTy, SetTimePositionSnapsToDivisions) {
    graph.SetTimePosition(1234.5);
    EXPECT_EQ(V(graph.settings().viewStart), 1000.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 6000.0);
    graph.settings().msPerDiv = 0.1;
    graph.SetTimePosition(0.35);
    // 0.35 holds three whole divisions of 0.1. The product is not exact in binary, hence the
    // tolerant comparison.
    EXPECT_DOUBLE_EQ(V(graph.settings().viewStart), 0.3);

    // Monitoring does not start without a group, so one is added first.
    dm.AddChannels({Analog(0, 8)});
    dm.AddGroup({{0}});
    Monitor(true);
    graph.BeginMonitor();
    ASSERT_TRUE(graph.IsMonitorStarted());
    // Read after the start, because BeginMonitor places the window itself.
    const double start = graph.settings().viewStart;
    graph.SetTimePosition(4321.0);
    EXPECT_EQ(V(graph.settings().viewStart), start);
    EXPECT_FALSE(graph.IsMonitorStarted());  // only the live display restarts
}

TEST_F(MainTy, GroupSelectionStaysInsideTheList) {
    dm.AddChannels({Analog(0, 8)});
    // Three groups make 0 to 2 the valid indexes.
    for (int i = 0; i < 3; ++i) dm.AddGroup({{0}});
    graph.SelectGroup(7);
    EXPECT_EQ(V(graph.settings().groupIndex), 2);
    graph.SelectGroup(1);
    EXPECT_EQ(V(graph.settings().groupIndex), 1);
    // 1 - 5 would be -4 and is held at 0; further down, 1 + 5 would be 6 and is held at 2.
    graph.StepGroup(-5);
    EXPECT_EQ(V(graph.settings().groupIndex), 0);
    graph.StepGroup(1);
    EXPECT_EQ(V(graph.settings().groupIndex), 1);
    graph.StepGroup(5);
    EXPECT_EQ(V(graph.settings().groupIndex), 2);
    graph.SelectGroup(-1);  // keeps the index
    EXPECT_EQ(V(graph.settings().groupIndex), 2);
}

// The window is 5000 ms long and starts on a multiple of its half, 2500, so that the newest time
// is above start + 2500 and not above the end. 12300 lies between 10000 and 12500, which gives the
// start 7500. 5000 still fits the window from 0, while 5001 moves it on to 2500.
TEST_F(MainTy, MonitorStartPlacesTheNewestTimeInTheSecondHalf) {
    struct Case {
        int samples;  // at 1 kHz: the newest time in ms
        double start, end;
    };
    for (const Case& c :
         {Case{12300, 7500, 12500}, Case{4000, 0, 5000}, Case{5000, 0, 5000}, Case{5001, 2500, 7500}}) {
        SCOPED_TRACE(c.samples);
        // A fresh manager for each case, so that the sample count starts from nothing.
        TyDataManager local;
        local.AddChannels({Analog(0, 64)});
        local.AddGroup({{0}});
        mvxtest::Put(local, 0, std::vector<std::uint16_t>(c.samples, 100));
        local.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        CMainTyGraph g(0, nullptr);
        g.SetRect(RECT{0, 0, 800, 600});
        g.BeginMonitor();
        EXPECT_TRUE(g.IsMonitorStarted());
        EXPECT_EQ(V(g.settings().viewStart), c.start);
        EXPECT_EQ(V(g.settings().viewEnd), c.end);
        const MonitorReadCursor& r = g.traces().reader(0);
        EXPECT_EQ(V(r.channelId), 0);
        // The cursor begins at the data's end: countTime is the number of samples, and sampleTime
        // is the time of the last one, which is one less because the first sample is at 0.
        EXPECT_EQ(V(r.countTime), c.samples);
        EXPECT_EQ(V(r.sampleTime), c.samples - 1);
        // The channel's buffer holds 64 samples and wraps, so after 12300 samples the position is
        // 12300 - 192 * 64 = 12.
        EXPECT_EQ(V(r.index), c.samples % 64);
        // The group has one entry, so the second reader has no channel, which is marked by -1.
        EXPECT_EQ(V(g.traces().reader(1).channelId), -1);
        EXPECT_GT(g.traces().MonitorCapacity(), 0u);
        g.EndMonitor();
        // The buffer exists only between BeginMonitor and EndMonitor, which also puts the window
        // back to its first 5000 ms.
        EXPECT_EQ(g.traces().MonitorCapacity(), 0u);
        EXPECT_EQ(V(g.settings().viewStart), 0.0);
        EXPECT_EQ(V(g.settings().viewEnd), 5000.0);
    }
}

TEST_F(MainTy, FastModeBelowOneHundredMsPerDivision) {
    dm.AddChannels({Analog(0, 8)});
    dm.AddGroup({{0}});
    Monitor(true);
    // The limit behaves as if the value were rounded to whole milliseconds first: 99.4 counts as
    // 99 and is fast, 99.5 counts as 100 and is not.
    for (auto [ms, fast] : {std::pair{99.4, true}, std::pair{99.5, false}, std::pair{500.0, false}}) {
        graph.settings().msPerDiv = ms;
        // The mode is decided anew at each BeginMonitor, with no EndMonitor needed in between.
        graph.BeginMonitor();
        EXPECT_EQ(graph.IsFastMode(), fast) << ms;
    }
}

TEST_F(MainTy, MonitorStartWithoutAGroupDoesNothing) {
    Monitor(true);
    graph.BeginMonitor();
    EXPECT_FALSE(graph.IsMonitorStarted());
}

TEST_F(MainTy, InvalidateBitsMapToTheirRectangles) {
    CRecordingDC dc;
    // Drawn before the layout is read, so that its rectangles belong to the current size.
    graph.Draw(&dc, 0);
    const TyLayout& l = graph.layout();
    // An invalidated rectangle leaves out its right and bottom edge, so one pixel is added on both
    // sides to cover them: 800 by 600 becomes 801 by 601.
    auto grown = [](RECT r) {
        ++r.right;
        ++r.bottom;
        return r;
    };
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The strip begins at the left of the scale area and not at the labels' own left.
    const RECT labels =
        grown(RECT{l.scaleArea.left, l.timeLabels.top, l.timeLabels.right, l.timeLabels.bottom});
    std::vector<RECT> r = graph.InvalidationRects(kTyInvalidateAll);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(same(r[0], RECT{0, 0, 801, 601}));
    r = graph.InvalidationRects(kTyInvalidateAxes);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(same(r[0], labels));
    EXPECT_TRUE(same(r[1], grown(l.scaleArea)));
    r = graph.InvalidationRects(kTyInvalidateTimeLabels);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(same(r[0], labels));
    // The rectangles come in the graph's own order, scales before range bar, however the bits are
    // combined.
    r = graph.InvalidationRects(kTyInvalidateRangeBar | kTyInvalidateScales);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(same(r[0], grown(l.scaleArea)));
    EXPECT_TRUE(same(r[1], grown(l.rangeBar)));
    EXPECT_EQ(graph.InvalidationRects(kTyInvalidatePanel).size(),
              l.cursorCells.size() + l.deltaCells.size() + l.rowCells.size());
    // Bits without a rectangle are ignored and do not fall back to the whole area.
    EXPECT_TRUE(graph.InvalidationRects(0x20 | 0x80 | 0x200).empty());
}

// The plot background fill tells whether the plot was drawn.
bool PlotFilled(const CRecordingDC& dc) {
    for (const auto& call : dc.calls()) {
        // White alone could match another fill, so the left edge is checked too; 61 belongs to the
        // layout with 6 by 12 characters and has to follow if that layout changes.
        if (call.op == "FillSolidRect" && call.color == RGB(255, 255, 255) && call.rect.left == 61)
            return true;
    }
    return false;
}

TEST_F(MainTy, DrawingSkipsAPlotOutsideTheClipOnScreenOnly) {
    dm.AddChannels({Analog(0, 8), Analog(1, 8)});
    dm.AddGroup({{0}, {1}});
    for (int kind : {DC_KIND_SCREEN, DC_KIND_PRINTER, DC_KIND_METAFILE}) {
        SCOPED_TRACE(kind);
        CRecordingDC dc(kind);
        graph.Draw(&dc, 0);
        EXPECT_TRUE(PlotFilled(dc));
        CRecordingDC clipped(kind);
        // A strip at the top right corner that does not touch the plot. Only the screen may leave
        // the plot out; a printer or metafile still gets it.
        clipped.IntersectClipRect(RECT{700, 0, 800, 10});
        graph.Draw(&clipped, 0);
        EXPECT_EQ(PlotFilled(clipped), kind != DC_KIND_SCREEN);
    }
}

TEST_F(MainTy, ScreenDrawingCreatesTheControls) {
    dm.AddChannels({Analog(0, 8), Digital(1, 8), Analog(2, 8)});
    dm.AddGroup({{0}, {1}, {2}});
    dm.GetTYGroup(0)->refIndexA = 2;
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 600}, nullptr));
    // This graph has a real host window, without which there would be no parent for the controls.
    CMainTyGraph g(0, &host);
    g.SetRect(RECT{0, 0, 800, 600});
    g.SetCharSize(SIZE{6, 12});
    g.settings().msPerDiv = 20.0;

    // Printer and metafile come before the screen, so that the null pointers below show that they
    // create no controls.
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    CRecordingDC picture(DC_KIND_METAFILE);
    g.Draw(&picture, 0);
    EXPECT_EQ(g.timeDivCombo(), nullptr);
    EXPECT_EQ(g.channelCombo(), nullptr);
    EXPECT_EQ(g.timeSpin(), nullptr);

    CRecordingDC screen;
    g.Draw(&screen, 0);
    ASSERT_NE(g.timeDivCombo(), nullptr);
    ASSERT_NE(g.channelCombo(), nullptr);
    EXPECT_NE(g.timeSpin(), nullptr);
    EXPECT_NE(g.channelSpin(), nullptr);
    EXPECT_NE(g.rangeSpin(), nullptr);
    EXPECT_EQ(g.timeDivCombo()->GetDlgCtrlID(), static_cast<int>(kMainTyTimeDivCombo));
    EXPECT_EQ(g.timeDivCombo()->GetCount(), 35);
    EXPECT_EQ(g.timeDivCombo()->GetLBText(11), " 20 ms");
    EXPECT_EQ(g.timeDivCombo()->GetCurSel(), 11);
    EXPECT_EQ(g.timeDivCombo()->GetItemData(34), 800000000u);
    // The digital channel is not listed; the group's current entry 2 is the second item.
    ASSERT_EQ(g.channelCombo()->GetCount(), 2);
    EXPECT_EQ(g.channelCombo()->GetLBText(0).substr(0, 4), "ch0 ");
    // The item data holds the index of the group's entry, which differs from the list position
    // once a digital channel is left out: entry 2 is item 1.
    EXPECT_EQ(g.channelCombo()->GetItemData(1), 2u);
    EXPECT_EQ(g.channelCombo()->GetCurSel(), 1);

    // DrawMarkers takes the controls away again, and the next Draw on the screen brings them back.
    g.DrawMarkers(&screen, 0);
    EXPECT_EQ(g.timeDivCombo(), nullptr);
    EXPECT_EQ(g.rangeSpin(), nullptr);

    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen | kStateMonitoring);
    g.Draw(&screen, 1);
    EXPECT_NE(g.timeDivCombo(), nullptr);
    EXPECT_EQ(g.timeSpin(), nullptr);  // no time scroll while monitoring
}

TEST_F(MainTy, PointBufferFollowsThePlotWidth) {
    CRecordingDC dc;
    graph.Draw(&dc, 0);
    // Four points for each pixel of the plot's width plus 100 spare: 596 * 4 + 100 = 2484.
    EXPECT_EQ(graph.traces().StoredCapacity(), (608u - 12u) * 4 + 100);
    graph.SetRect(RECT{0, 0, 100, 100});  // a plot of negative width collapses to none
    graph.Draw(&dc, 0);
    EXPECT_EQ(graph.traces().StoredCapacity(), 100u);
}

}  // namespace
