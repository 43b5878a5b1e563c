// The main T-Y graph's dispatch: the range-shift control, controls of other view types, the
// mouse drag on the host window's picture, the arrow keys, and the display notices for the
// range bar, the time position, the print requests, the zoom state and the time range.
#include <gtest/gtest.h>

#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_graph_services.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

using tytest::Analog;
using tytest::TyDataManager;
using tytest::V;

DisplayNotice Notice(UINT code, WPARAM wParam = 0, LPARAM lParam = 0) {
    DisplayNotice n;
    n.code = code;
    n.wParam = wParam;
    n.lParam = lParam;
    return n;
}

// Packs the point as a mouse message does, x in the low 16 bits and y above them: (100, 20)
// becomes 20 * 65536 + 100. The mask keeps the sign bits of a negative x out of y.
DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(
        code, 0, static_cast<LPARAM>((static_cast<unsigned>(y) << 16) | (static_cast<unsigned>(x) & 0xFFFF)));
}

// One channel of 6000 samples with a 0 to 9 sawtooth, shown in the range 0 to 10, and the two
// cursors at 1000 and 2000 ms. RedrawNow comes last, so that the time axis, the plot rectangle and
// the window's picture match these settings before a test sends a mouse position.
struct MainNotices : ::testing::Test {
    MainNotices() {
        dm.AddChannels({Analog(0, 6000)});
        for (int i = 0; i < 6000; ++i) dm.Values(0)[i] = static_cast<float>(i % 10);
        dm.SetDataLength(6000.0);
        TYGroup& group = dm.AddGroup({{0, 10.0, 0.0}});
        group.refIndexA = 0;
        EXPECT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 600}, nullptr));
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().cursors[0].position = 1000.0;
        graph.settings().cursors[1].position = 2000.0;
        graph.RedrawNow();
    }
    // A reference to the live entry, so the tests see and change what the graph uses.
    TYGroupChan& Row() { return dm.GetTYGroup(0)->yChan[0]; }
    // The result depends on the axis as last drawn, so it is not to be kept across a change of the
    // time window.
    int X(double t) { return graph.timeAxis().TimeToX(t); }
    RECT Plot() {
        RECT r;
        graph.GetPlotRect(&r);
        return r;
    }
    void Picture(CImageDC& image) { ASSERT_TRUE(plat::CopyWindowPicture(host, image)); }

    // The order matters: the graph is destroyed first, then the window it points to, then the
    // data.
    TyDataManager dm;
    CWnd host;
    CMainTyGraph graph{0, &host};
};

// The step is a tenth of max - min, taken in the direction of lParam. 0 to 10 becomes 1 to 11, and
// two steps back give -1 to 9. With min 10 and max 0 the difference is negative, so the same click
// moves max from 0 to -1.
TEST_F(MainNotices, RangeShiftMovesTheDisplayRangeByATenth) {
    graph.OnMessage(Notice(kNoticeMainRangeShift, 0, 1));
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMin), 1.0);
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMax), 11.0);
    graph.OnMessage(Notice(kNoticeMainRangeShift, 0, -1));
    graph.OnMessage(Notice(kNoticeMainRangeShift, 0, -1));
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMin), -1.0);
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMax), 9.0);
    // A reversed range moves the other way for the same click.
    Row().dispRangeMax = 0.0;
    Row().dispRangeMin = 10.0;
    graph.OnMessage(Notice(kNoticeMainRangeShift, 0, 1));
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMax), -1.0);
    // A control of another view type (a pane's, with its type in the low byte) is not ours.
    graph.OnMessage(Notice(kNoticeMainRangeShift, 3, 1));
    // Only the low byte of wParam carries the view type: 0x10003 has type 3 and is passed over,
    // whatever the higher bits hold.
    graph.OnMessage(Notice(kNoticeMainTimeScroll, 0x10003, 0));
    EXPECT_DOUBLE_EQ(V(Row().dispRangeMax), -1.0);
    EXPECT_EQ(V(graph.settings().viewStart), 0.0);
    graph.OnMessage(Notice(kNoticeMainTimeScroll, 0, 0));
    // One scroll step is one division, 500 ms.
    EXPECT_EQ(V(graph.settings().viewStart), 500.0);
}

TEST_F(MainNotices, ADragAndItsWayBackLeaveThePicture) {
    graph.settings().rangeBar.rangeBarOff = 0;
    graph.HandleNotice(Notice(kNoticeRangeBarToggle));
    EXPECT_EQ(V(graph.settings().rangeBar.rangeBarOff), 1);
    graph.HandleNotice(Notice(kNoticeRangeBarToggle));
    EXPECT_EQ(V(graph.settings().rangeBar.rangeBarOff), 0);  // twice: as it was
    // A time on a pixel, so that the way back ends on the same time.
    const double start = graph.timeAxis().XToTime(X(1000.0));
    graph.settings().cursors[0].position = start;
    graph.RedrawNow();
    CImageDC before(800, 600);
    Picture(before);

    const int y = Plot().top + 20;
    graph.OnMessage(Mouse(kNoticeLeftDown, X(1000.0), y));
    ASSERT_TRUE(graph.IsDragging());
    graph.OnMessage(Mouse(kMouseMove, X(3000.0), y));
    // The mouse gives whole pixels, and 5000 ms over a plot of about 600 pixels is some 8 ms per
    // pixel, hence the tolerance of 10.
    EXPECT_NEAR(V(graph.settings().cursors[0].position), 3000.0, 10.0);
    // The range bar's start follows the first cursor during the drag, not only at its end.
    EXPECT_EQ(V(graph.settings().rangeBar.rangeStart), V(graph.settings().cursors[0].position));
    CImageDC moved(800, 600);
    Picture(moved);
    // Makes sure that the drag changed the picture; otherwise the equality at the end would prove
    // nothing.
    EXPECT_GT(moved.CountDifferentPixels(before, 0), 0);
    // The way back ends on the pixel the drag started from, before the button is released.
    graph.OnMessage(Mouse(kMouseMove, X(1000.0), y));
    graph.OnMessage(Mouse(kNoticeLeftUp, X(1000.0), y));
    EXPECT_FALSE(graph.IsDragging());
    ASSERT_DOUBLE_EQ(V(graph.settings().cursors[0].position), start);
    CImageDC after(800, 600);
    Picture(after);
    // Not one pixel may differ, so the marks drawn during the drag have to be removed without a
    // trace.
    EXPECT_EQ(after.CountDifferentPixels(before, 0), 0);
}

// The presses are aimed at the first cursor's line, where a drag would otherwise begin, so only
// the condition under test can prevent it.
TEST_F(MainNotices, PressesThatTakeNoCursor) {
    const int y = Plot().top + 20;
    {
        // The key counts as held down only inside this block, so it does not affect the presses
        // after it.
        plat::ScopedKeyState control(VK_CONTROL);
        graph.OnMessage(Mouse(kMouseLeftDown, X(1000.0), y));
        EXPECT_FALSE(graph.IsDragging());
    }
    GraphAppSettings locked = GetGraphAppSettings();
    locked.inputLock = 1;  // the frame's magnify mode
    SetGraphAppSettings(locked);
    graph.OnMessage(Mouse(kMouseLeftDown, X(1000.0), y));
    EXPECT_FALSE(graph.IsDragging());
    // The settings are shared by the program. Left locked, they would also hide the result of the
    // monitoring case below and reach later tests.
    locked.inputLock = 0;
    SetGraphAppSettings(locked);
    dm.SetStateFlags(dm.GetStateFlags() | kStateMonitoring);
    graph.OnMessage(Mouse(kMouseLeftDown, X(1000.0), y));
    EXPECT_FALSE(graph.IsDragging());
}

TEST_F(MainNotices, ArrowKeysMoveTheSelectedCursor) {
    graph.HandleNotice(Notice(kKeyDown, VK_RIGHT));  // no cursor selected yet
    EXPECT_EQ(V(graph.settings().cursors[0].position), 1000.0);
    const int y = Plot().top + 20;
    // A press and release on the second cursor's line selects it without moving it, so the steps
    // below count from exactly 2000.
    graph.OnMessage(Mouse(kMouseLeftDown, X(2000.0), y));
    graph.OnMessage(Mouse(kMouseLeftUp, X(2000.0), y));
    graph.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    // One key press moves the cursor by one sample, which is 1 ms here, and the range bar's end
    // goes with it.
    EXPECT_DOUBLE_EQ(V(graph.settings().cursors[1].position), 2001.0);
    EXPECT_DOUBLE_EQ(V(graph.settings().rangeBar.rangeEnd), 2001.0);
    graph.HandleNotice(Notice(kKeyDown, VK_LEFT));
    graph.HandleNotice(Notice(kKeyDown, VK_LEFT));
    // Two steps back from 2001.
    EXPECT_DOUBLE_EQ(V(graph.settings().cursors[1].position), 1999.0);
    // Cursor 2 steps by the row the group keeps after its entries: one without data stops it.
    dm.GetTYGroup(0)->refIndexB = 5;
    graph.HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_DOUBLE_EQ(V(graph.settings().cursors[1].position), 1999.0);
}

TEST_F(MainNotices, TimePositionOnlyOutsideMonitoring) {
    const double t = 2345.0;
    // wParam carries the address of the time, so the variable has to live until the call returns.
    // 2345 is rounded down to the division at 2000.
    graph.HandleNotice(Notice(kNoticeTimePosition, reinterpret_cast<WPARAM>(&t)));
    EXPECT_EQ(V(graph.settings().viewStart), 2000.0);
    dm.SetStateFlags(dm.GetStateFlags() | kStateMonitoring);
    const double later = 4321.0;
    graph.HandleNotice(Notice(kNoticeTimePosition, reinterpret_cast<WPARAM>(&later)));
    // Taken while monitoring, 4321 would have moved the start to 4000.
    EXPECT_EQ(V(graph.settings().viewStart), 2000.0);
}

// Stands in for the long paper printer: it keeps the titles and scales it was given and reports
// failWith through the caller's error record, where 0 means no error.
struct FakePrinter : CTyLongPaperPrinter {
    void PrintWithDialog(const TyGraphSettings&, const char* title) override { titles.push_back(title); }
    void PrintWithScales(const TyGraphSettings&, double x, double y, const char* title,
                         GraphErrorRecord* error) override {
        titles.push_back(title);
        scales = {x, y};
        error->code = failWith;
    }
    std::vector<std::string> titles;
    std::pair<double, double> scales;
    int failWith = 0;
};

TEST_F(MainNotices, PrintRequestsGoToTheLongPaperPrinter) {
    // The printer is a pointer shared by the program. It is put back at the end, because the fake
    // one is a local object and would leave the pointer dangling.
    CTyLongPaperPrinter* const programPrinter = GetTyLongPaperPrinter();
    SetTyLongPaperPrinter(nullptr);
    EXPECT_EQ(graph.HandleNotice(Notice(kNoticeLongPaperPrint)), 0);  // no printer: nothing
    FakePrinter printer;
    SetTyLongPaperPrinter(&printer);
    EXPECT_EQ(graph.HandleNotice(Notice(kNoticeLongPaperPrint)), 0);
    TyPrintScales scales{2.5, 1.0};
    printer.failWith = 0x200;
    const intptr_t reply =
        graph.HandleNotice(Notice(kNoticeBatchLongPaperPrint, reinterpret_cast<WPARAM>(&scales)));
    // The batch request replies with the address of the graph's error record, not with a code; the
    // printer's 0x200 is found inside it.
    EXPECT_EQ(reply, reinterpret_cast<intptr_t>(graph.GetError()));
    EXPECT_EQ(graph.GetError()->code, 0x200);
    // Two titles for three requests: the one sent without a printer left nothing.
    EXPECT_EQ(printer.titles, (std::vector<std::string>{"ﾒｲﾝTY 長尺紙印刷", "ﾒｲﾝTY 長尺紙印刷"}));
    EXPECT_EQ(printer.scales, (std::pair<double, double>{2.5, 1.0}));
    SetTyLongPaperPrinter(programPrinter);
}

TEST_F(MainNotices, ZoomStateAndTimeRange) {
    EXPECT_EQ(graph.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    const RECT plot = Plot();
    // A rectangle narrower than the plot, so the time per division has to fall below 500.
    RECT zoom{plot.left + 10, plot.top + 10, plot.left + 200, plot.top + 100};
    graph.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&zoom)));
    EXPECT_EQ(graph.HandleNotice(Notice(kNoticeZoomQuery)), 1);
    EXPECT_LT(V(graph.settings().msPerDiv), 500.0);
    graph.HandleNotice(Notice(kNoticeZoomBack));
    EXPECT_EQ(graph.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    // Going back restores the old value exactly, and the query answers 0 again.
    EXPECT_EQ(V(graph.settings().msPerDiv), 500.0);

    auto* bar = reinterpret_cast<TimeRangeBar*>(graph.HandleNotice(Notice(kNoticeRangeGet)));
    // The reply is the address of the graph's own range bar and not of a copy.
    ASSERT_EQ(bar, &graph.settings().rangeBar);
    TimeRangeBar set;
    set.rangeBarOff = 0;
    set.rangeStart = 300.0;
    set.rangeEnd = 700.0;
    // Setting the range moves both cursors to its ends, just as dragging a cursor moves the range.
    graph.HandleNotice(Notice(kNoticeRangeSet, reinterpret_cast<WPARAM>(&set)));
    EXPECT_EQ(V(graph.settings().cursors[0].position), 300.0);
    EXPECT_EQ(V(graph.settings().cursors[1].position), 700.0);
    char kind[8] = {};
    // The notice passes only the buffer's address and no size, so the caller provides the room;
    // "TY" takes three bytes with its end mark.
    graph.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "TY");
}

}  // namespace
