// The T-Y pane: the FFT-frame window, control notices for other panes, the FFT and cursor
// notices it ignores by its settings and while monitoring, and a cursor drag in one pane that
// the host relays to another, which moves its cursor in place on the host's picture.
#include "graph/timeseries/ty_graph.h"

#include <gtest/gtest.h>

#include <vector>

#include "graph/core/notice_codes.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/image_dc.h"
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

// Packs a point as Windows mouse messages do, y in the high word and x in the low word: x = 300, y
// = 10 gives 10 * 65536 + 300 = 655660. The mask keeps the sign bits of a negative x out of y.
DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(
        code, 0, static_cast<LPARAM>((static_cast<unsigned>(y) << 16) | (static_cast<unsigned>(x) & 0xFFFF)));
}

// A host view that records the panes' messages and relays 0x42B to every pane as notice 76.
class Host : public CWnd {
public:
    // Messages from 0x400 (WM_USER) up are recorded and answered with 0 here, the rest go to CWnd.
    // The relay runs inside the sender's call, so the record behind wParam is still the sender's
    // live one. It goes to each pane in the list, the sender included, and a pane's own
    // cursorSyncOff decides whether it follows.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x400) {
            messages.push_back(message);
            if (message == kMsgCursorSync)
                for (CTyGraph* pane : panes) pane->HandleNotice(Notice(kNoticeCursorSync, wParam, lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // In order of arrival. The drag test compares the whole list, so an additional or reordered
    // message fails it.
    std::vector<UINT> messages;
    // Not owned, and empty until a test fills it. The panes must outlive each message sent to the
    // host.
    std::vector<CTyGraph*> panes;
};

struct Pane : ::testing::Test {
    Pane() {
        // Two sampling rates for the FFT window test: 6000 samples last 6 s on channel 0 at 1000
        // Hz and 12 s on channel 1 at 500 Hz.
        dm.AddChannels({Analog(0, 6000), Analog(1, 6000, 500.0)});
        for (int i = 0; i < 6000; ++i) dm.Values(0)[i] = static_cast<float>(i % 10);
        dm.SetDataLength(6000.0);
        // AddGroup returns the stored group, so the field set here takes effect in the data
        // manager.
        dm.AddGroup({{0, 10.0, 0.0}}).refIndexA = 0;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 600}, nullptr));
    }
    // Gives each graph the same size, character cell and cursor positions. The drag test depends
    // on this when it compares pane b with a freshly drawn one.
    void PrepareGraph(CTyGraph& g) {
        g.SetRect(RECT{0, 0, 800, 600});
        g.SetCharSize(SIZE{6, 12});
        g.settings().cursors[0].position = 1000.0;
        g.settings().cursors[1].position = 2000.0;
    }
    // Declared before the host and so destroyed after it. Graphs local to a test body go before
    // both, while the data manager they read still exists.
    TyDataManager dm;
    Host host;
};

TEST_F(Pane, TheFftFrameSetsTheWindow) {
    CTyGraph g(0, 0, nullptr);
    struct Case {
        int frames;
        int channel;
        double start, end;
    };
    // The widths are 1024 samples per frame: 1024 ms at 1000 Hz, 2048 ms at 500 Hz. Three frames
    // put the given one in the middle: 2000 - 1024 = 976 to 2000 + 2 * 1024 = 4048. Channel 9 is
    // not in the fixture and gets the same window as channel 0.
    for (const Case& c :
         {Case{1, 0, 2000, 3024}, Case{3, 0, 976, 4048}, Case{1, 1, 2000, 4048}, Case{1, 9, 2000, 3024}}) {
        SCOPED_TRACE(c.channel);
        g.settings().fftFrameCount = c.frames;
        const FftFrameRequest request{c.channel, 400};
        g.SetFftFrame(2000.0, &request);
        EXPECT_DOUBLE_EQ(V(g.settings().viewStart), c.start);
        EXPECT_DOUBLE_EQ(V(g.settings().viewEnd), c.end);
    }
}

TEST_F(Pane, NoticesItIgnores) {
    CTyGraph g(1, 1, &host);
    PrepareGraph(g);
    // The time scroll of the pane at position 0, then of this one.
    g.OnMessage(Notice(0x469, 3, 0));
    EXPECT_EQ(V(g.settings().viewStart), 0.0);
    // The high word of wParam names the pane's position. With this pane's 1 the view moves by one
    // division of 500 ms, while the same notice for position 0 left it at 0.
    g.OnMessage(Notice(0x469, 3 | (1 << 16), 0));
    EXPECT_EQ(V(g.settings().viewStart), 500.0);
    g.OnMessage(Notice(0x469, 0 | (1 << 16), 0));  // not from a multi view
    EXPECT_EQ(V(g.settings().viewStart), 500.0);

    // The notices below carry only the addresses of time, request and window, so these locals must
    // live until the last HandleNotice that uses them.
    const double time = 3000.0;
    const FftFrameRequest request{0, 400};
    TimeRangeBar window;
    window.rangeStart = 100.0;
    window.rangeEnd = 900.0;
    const auto frame =
        Notice(kNoticeFftFrame, reinterpret_cast<WPARAM>(&time), reinterpret_cast<LPARAM>(&request));
    const auto span = Notice(kNoticeFftWindow, reinterpret_cast<WPARAM>(&window));
    g.settings().fftSyncOff = 1;
    g.HandleNotice(frame);
    g.HandleNotice(span);
    EXPECT_EQ(V(g.settings().viewStart), 500.0);
    g.settings().fftSyncOff = 0;
    // The setting now allows the notices, so monitoring alone must hold them back. The view has to
    // stay at 500.
    dm.SetStateFlags(dm.GetStateFlags() | kStateMonitoring);
    g.HandleNotice(frame);
    g.HandleNotice(span);
    EXPECT_EQ(V(g.settings().viewStart), 500.0);
    dm.SetStateFlags(dm.GetStateFlags() & ~kStateMonitoring);
    // With both obstacles gone the window notice sets the view to exactly its range, 100 to 900.
    g.HandleNotice(span);
    EXPECT_EQ(V(g.settings().viewStart), 100.0);
    EXPECT_EQ(V(g.settings().viewEnd), 900.0);
    g.HandleNotice(frame);
    EXPECT_EQ(V(g.settings().viewStart), 3000.0);

    CursorSyncRecord record;
    record.count = 1;
    record.index[0] = 0;
    record.position[0] = 3500.0;
    // Holds the address of the record, not a copy: the changes to valid further down reach the
    // pane through this same notice.
    const auto sync = Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&record));
    g.settings().cursorSyncOff = 1;
    g.HandleNotice(sync);
    EXPECT_EQ(V(g.settings().cursors[0].position), 1000.0);
    g.settings().cursorSyncOff = 0;
    record.valid = 1;  // an FFT pane's
    g.HandleNotice(sync);
    EXPECT_EQ(V(g.settings().cursors[0].position), 1000.0);
    record.valid = 0;
    g.HandleNotice(sync);
    EXPECT_EQ(V(g.settings().cursors[0].position), 3500.0);
    // The range bar's start follows cursor 0. Its end follows cursor 1, as the drag test shows.
    EXPECT_EQ(V(g.settings().rangeBar.rangeStart), 3500.0);
}

TEST_F(Pane, ADragInOnePaneMovesTheOthersCursorInPlace) {
    CTyGraph a(1, 0, &host);
    CTyGraph b(1, 1, &host);
    for (CTyGraph* g : {&a, &b}) PrepareGraph(*g);
    // Only b is opened to the relayed notice.
    b.settings().cursorSyncOff = 0;
    host.panes = {&a, &b};
    // Both panes are drawn first, so that the host has a picture in which b's cursor can be moved
    // in place.
    a.engine().RedrawNow();
    b.engine().RedrawNow();

    RECT plot;
    a.GetPlotRect(&plot);
    const int y = plot.top + 10;
    // The press must hit a cursor to start a drag, so x comes from the time axis at cursor 1's
    // position of 2000 ms.
    const int x0 = a.engine().timeAxis().TimeToX(2000.0);
    a.OnMessage(Mouse(0x411, x0, y));
    ASSERT_TRUE(a.IsDragging());
    a.OnMessage(Mouse(0x200, x0 + 120, y));
    a.OnMessage(Mouse(0x41b, x0 + 120, y));
    EXPECT_EQ(host.messages, (std::vector<UINT>{kMsgTyRangeMoved, kMsgCursorSync, kMsgTyDragEnded}));
    EXPECT_EQ(a.cursorSync().count, 1);
    EXPECT_EQ(a.cursorSync().index[0], 1);
    // Read back from the pane, because the time 120 pixels further depends on the plot's width.
    const double moved = a.settings().cursors[1].position;
    EXPECT_GT(moved, 2000.0);
    // Exact equality is right here: b takes over the time itself and does not work it out again
    // from a pixel.
    EXPECT_EQ(V(b.settings().cursors[1].position), moved);
    EXPECT_EQ(V(b.settings().rangeBar.rangeEnd), moved);

    // B's part of the picture is what a fresh drawing of B at the new position shows.
    Host fresh;
    ASSERT_TRUE(fresh.Create("fresh", 0, RECT{0, 0, 800, 600}, nullptr));
    // Same place in the view as b but on a host of its own, with the cursor set directly and no
    // drag, so the picture comes from one full drawing.
    CTyGraph reference(1, 1, &fresh);
    PrepareGraph(reference);
    reference.settings().cursors[1].position = moved;
    reference.engine().RedrawNow();
    CImageDC shown(800, 600), expected(800, 600);
    ASSERT_TRUE(plat::CopyWindowPicture(host, shown));
    ASSERT_TRUE(plat::CopyWindowPicture(fresh, expected));
    RECT pane = PaneRectOf(RECT{0, 0, 800, 600}, 1, 1);
    // Counts the pixels, so that a mismatch gives one failure with its extent and not one for each
    // pixel. A margin of 3 pixels on each side of the pane is left out.
    long differing = 0;
    for (int py = pane.top + 3; py < pane.bottom - 3; ++py)
        for (int px = pane.left + 3; px < pane.right - 3; ++px)
            if (shown.GetPixel(px, py) != expected.GetPixel(px, py)) ++differing;
    EXPECT_EQ(differing, 0);
    // The range bar's drag of both cursors fills the record for both.
    a.BuildCursorSync(2);
    EXPECT_EQ(a.cursorSync().count, 2);
    EXPECT_EQ(a.cursorSync().valid, 0);  // a T-Y record, in ms
    EXPECT_EQ(a.cursorSync().index[1], 1);
    EXPECT_EQ(a.cursorSync().position[1], moved);
    // An index of -1 stands for no cursor and empties the record that the call before had filled.
    a.BuildCursorSync(-1);
    EXPECT_EQ(a.cursorSync().count, 0);
}

}  // namespace
