/*
 * Sends messages, key presses and direct handler calls to a CMvxView and checks where they end up.
 * The fixture puts a FakeViewGraph in view set 0, which logs what it hears into seen, and makes a
 * logging frame the main window. A test acts on the view and then compares those two logs. Both
 * grow throughout a test, so a test with several stages either clears them or counts the earlier
 * entries in. The constructor opens a condition in data manager 0, and tests that need nothing
 * open clear its flags again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mvx_view.h"
#include "app_fixture.h"
#include "fake_view_graph.h"
#include "graph/core/graph_context.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"
#include "platform/gui/menu.h"
#include "platform/gui/rect_tracker.h"

namespace {

// Stands in for the main window: records the messages the view sends it.
class RecordingFrame : public CWnd {
public:
    // WM_USER is 0x400, so window system messages such as WM_SIZE stay out of the log and tests
    // can compare it for equality. The base class still handles the message after it is logged.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER) messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> messages;
};

class ViewRoutingTest : public AppTest {
protected:
    ViewRoutingTest() {
        app.viewSets[0].AddView(std::make_unique<FakeViewGraph>(&seen));
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
        frame.Create("frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr);
        app.m_pMainWnd = &frame;
        view.Create("view", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr);
    }
    // This body runs before the members are destroyed, so app lets go of frame while frame still
    // exists; app, declared first, is destroyed last.
    ~ViewRoutingTest() override { app.m_pMainWnd = nullptr; }

    // What the view set saw, without the messages forwarded to the graph on the way.
    std::vector<SeenNotice> Notices(const char* way) const {
        std::vector<SeenNotice> out;
        for (const SeenNotice& n : seen)
            if (n.way == way) out.push_back(n);
        return out;
    }

    CExtApp app;
    RecordingFrame frame;
    CMvxView view;
    std::vector<SeenNotice> seen;
};

// x is the low word and y the high word: 40 * 65536 + 30 = 2621470, the packed form of the
// POINT{30, 40} passed to the handlers directly.
const LPARAM kPoint = MAKELPARAM(30, 40);

// A left press is forwarded as 0x411 in both modes, with wParam 1 outside zoom mode and 0 inside
// it, where the dragged rectangle is broadcast as well.
TEST_F(ViewRoutingTest, ClicksForwardTheirMouseCodesInAndOutOfZoomMode) {
    view.SendMessage(WM_LBUTTONDOWN, 0, kPoint);
    view.SendMessage(WM_RBUTTONDOWN, 0, kPoint);
    view.SendMessage(WM_LBUTTONUP, 0, kPoint);
    // (A sent message skips PreTranslateMessage; the mouse codes pass through it.)
    EXPECT_EQ(Notices("forward"), (std::vector<SeenNotice>{{"forward", 0x411, 1, kPoint},
                                                           {"forward", 0x412, 1, kPoint},
                                                           {"forward", 0x41B, 0, kPoint}}));
    seen.clear();
    app.zoomMode = 1;
    // The user drags a rubber band to (80, 90).
    plat::ScopedTrackerResponder band([](POINT, POINT* release) {
        *release = POINT{80, 90};
        return true;
    });
    view.OnLButtonDown(0, POINT{30, 40});
    ASSERT_EQ(Notices("forward").size(), 1u);
    EXPECT_EQ(Notices("forward")[0], (SeenNotice{"forward", 0x411, 0, kPoint}));
    ASSERT_EQ(Notices("broadcast").size(), 1u);
    EXPECT_EQ(Notices("broadcast")[0].code, 55u);
    // The notice carries the address of the view's own m_zoomRect, so a receiver reads the
    // rectangle in place. Start (30, 40) and release (80, 90) give left 30 and bottom 90.
    EXPECT_EQ(Notices("broadcast")[0].wParam, reinterpret_cast<WPARAM>(&view.m_zoomRect));
    EXPECT_EQ(view.m_zoomRect.left, 30);
    EXPECT_EQ(view.m_zoomRect.bottom, 90);
    // seen was cleared above but this log was not, so a single 0x402 has to account for the whole
    // test.
    EXPECT_EQ(frame.messages, std::vector<UINT>{0x402});
}

TEST_F(ViewRoutingTest, TheMessageLoopHandsEveryMouseMessageToTheGraphBeforeTheViewsOwnCodes) {
    // As the window system delivers them: the graph sees the window message itself through
    // PreTranslateMessage, then the view's own code for a press or a release.
    auto deliver = [this](UINT message, WPARAM keys) {
        plat::DispatchQueuedMessage(view.m_hWnd, message, keys, kPoint);
    };
    deliver(WM_LBUTTONDOWN, MK_LBUTTON);
    deliver(WM_MOUSEMOVE, MK_LBUTTON);
    deliver(WM_LBUTTONUP, 0);
    deliver(WM_LBUTTONDBLCLK, MK_LBUTTON);
    deliver(WM_RBUTTONDOWN, MK_RBUTTON);
    deliver(WM_MOUSEMOVE, 0);
    // Six messages give nine codes: the left press, left release and right press are followed by
    // 0x411, 0x41B and 0x412, while the moves and the double click add none.
    std::vector<UINT> codes;
    for (const SeenNotice& n : Notices("forward")) {
        codes.push_back(n.code);
        EXPECT_EQ(n.lParam, kPoint) << n.code;
    }
    EXPECT_EQ(codes, (std::vector<UINT>{WM_LBUTTONDOWN, 0x411, WM_MOUSEMOVE, WM_LBUTTONUP, 0x41B,
                                        WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, 0x412, WM_MOUSEMOVE}));
}

TEST_F(ViewRoutingTest, TheGraphsFollowTheMagnifyModeBeforeAPressReachesThem) {
    // In magnify mode a press draws the zoom rectangle: neither the T-Y cursors nor the
    // spectrum cursors may take it.
    app.zoomMode = 1;
    plat::ScopedTrackerResponder band([](POINT, POINT*) { return false; });
    plat::DispatchQueuedMessage(view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, kPoint);
    // inputLock sits in settings reached through a global accessor, apart from app.zoomMode, so
    // the view has to carry the mode across while it handles a message. A mere move is enough to
    // release the lock below.
    EXPECT_EQ(GetGraphAppSettings().inputLock, 1);
    app.zoomMode = 0;
    plat::DispatchQueuedMessage(view.m_hWnd, WM_MOUSEMOVE, 0, kPoint);
    EXPECT_EQ(GetGraphAppSettings().inputLock, 0);
}

TEST_F(ViewRoutingTest, CtrlClicksNeedAnOpenConditionAndShowNoContextMenu) {
    // Ctrl counts as held until this object goes out of scope, so it also covers the context menu
    // and the last click with nothing open.
    plat::ScopedKeyState ctrl(VK_CONTROL);
    view.OnLButtonDown(0, POINT{30, 40});
    view.OnRButtonDown(0, POINT{30, 40});
    EXPECT_EQ(Notices("broadcast"),
              (std::vector<SeenNotice>{{"broadcast", 64, 0, kPoint}, {"broadcast", 65, 0, kPoint}}));
    EXPECT_EQ(frame.messages, (std::vector<UINT>{0x402, 0x402}));
    plat::ScopedMenuResponder menus([](CMenu&) { return 0u; });
    view.OnContextMenu(POINT{10, 10});
    EXPECT_TRUE(menus.shown().empty());

    // Nothing open: a plain click, and the view set hears nothing at all.
    seen.clear();
    app.dataManagers[0].SetStateFlags(0);
    view.OnLButtonDown(0, POINT{30, 40});
    EXPECT_TRUE(seen.empty());
}

TEST_F(ViewRoutingTest, TheContextMenuReadsItsNineteenLines) {
    plat::ScopedMenuResponder menus([](CMenu&) { return 0u; });
    view.OnContextMenu(POINT{10, 10});
    ASSERT_EQ(menus.shown().size(), 1u);
    // shown() holds one list of lines per opened menu. The indexes below count from 0, so 13 and
    // 16 are the fourteenth and seventeenth lines.
    EXPECT_EQ(menus.shown()[0].size(), 19u);
    EXPECT_EQ(menus.shown()[0][13], "ｶｰｿﾙ ﾋﾟｰｸ検出");
    EXPECT_EQ(menus.shown()[0][16], "ﾄﾘｶﾞﾒﾓ");
    // Shift+F10 opens it too; Shift+F9 asks the frame to toggle its bars.
    plat::ScopedKeyState shift(VK_SHIFT);
    MSG key;
    key.hwnd = view.m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = VK_F10;
    view.PreTranslateMessage(&key);
    EXPECT_EQ(menus.shown().size(), 2u);
    key.wParam = VK_F9;
    view.PreTranslateMessage(&key);
    EXPECT_EQ(frame.messages, std::vector<UINT>{0x41A});
}

TEST_F(ViewRoutingTest, ArrowKeysGoToTheSelectedPaneWhileAConditionIsOpen) {
    MSG key;
    key.hwnd = view.m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = VK_LEFT;
    view.PreTranslateMessage(&key);
    EXPECT_EQ(Notices("send"), (std::vector<SeenNotice>{{"send", WM_KEYDOWN, VK_LEFT, 0}}));
}

TEST_F(ViewRoutingTest, GraphMessagesBecomeNoticesAndPaneMessagesGoToTheFrame) {
    struct Case {
        UINT message;
        UINT code;
        LPARAM lParam;
    };
    // wParam 3 passes through in every case, but lParam 7 is replaced by 0 for some codes: 0x409
    // gives {11, 3, 7} and 0x408 gives {10, 3, 0}.
    for (const Case& c :
         {Case{0x408, 10, 0}, Case{0x409, 11, 7}, Case{0x40A, 12, 7}, Case{0x40B, 13, 0}, Case{0x40E, 26, 0},
          Case{0x40F, 27, 0}, Case{0x420, 70, 7}, Case{0x421, 71, 7}, Case{0x42B, 76, 7}}) {
        SCOPED_TRACE(c.message);
        seen.clear();
        view.SendMessage(c.message, 3, 7);
        // The whole log is compared, not one way of it, so an extra notice of another kind would
        // fail here.
        EXPECT_EQ(seen, (std::vector<SeenNotice>{{"broadcast", c.code, 3, c.lParam}}));
    }
    seen.clear();
    view.SendMessage(0x434, 3, 7);
    EXPECT_EQ(seen, (std::vector<SeenNotice>{{"broadcast", 88, 3, 7}, {"post", 88, 3, 7}}));
    for (UINT message : {0x407u, 0x40Cu, 0x41Du}) view.SendMessage(message, 1, 2);
    EXPECT_EQ(frame.messages, (std::vector<UINT>{0x407, 0x40C, 0x41D}));
}

TEST_F(ViewRoutingTest, SidePanelControlsForwardTheirGroupMessage) {
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 16, 20}, &view, 5107));
    spin.SetRange(-100, 100);
    // The high word of wParam is the spin's place in its group counted from 0, so the third spin
    // gives 2 * 65536 = 131072; lParam is -1.
    spin.Step(-1);
    // The third spin of its group on a main T-Y view, then the frame redraws.
    EXPECT_EQ(Notices("forward"), (std::vector<SeenNotice>{{"forward", 1129, 2 * 65536 + 0, -1}}));
    EXPECT_EQ(frame.messages, std::vector<UINT>{0x402});

    seen.clear();
    frame.messages.clear();
    CComboBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 60, 100}, &view, 5505));
    list.AddString("a");
    list.AddString("b");
    // 5505 - 4026 = 1479. The chosen index 1 appears in neither parameter, and unlike the spin the
    // list sends the frame nothing.
    list.Choose(1);
    // The second group of the tracking panels counts from 4026 below its first id.
    EXPECT_EQ(Notices("forward"), (std::vector<SeenNotice>{{"forward", 1479, 0, 0}}));
    EXPECT_TRUE(frame.messages.empty());
}

TEST_F(ViewRoutingTest, ClipboardCopiesNothingWhileNothingIsOpen) {
    app.dataManagers[0].SetStateFlags(0);
    plat::ScopedMessageBoxResponder boxes;
    view.OnCopyBoth();
    view.OnCopyBitmap();
    view.OnCopyPicture();
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
