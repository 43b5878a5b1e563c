/*
 * Exercises the window layer through real windows: sent and posted messages, paints, timers,
 * lookups, window services and combo boxes. One helper window records the messages it receives and
 * another counts its paints, while the tests themselves drive the message loop. What is queued
 * takes effect when a test pumps, so the checks made before and after pumping show what ran at
 * once and what waited. Pictures copied from a window or from the screen show what was really
 * drawn.
 */
#include "platform/gui/wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/peek_message.h"
#include "platform/gui/win_app.h"
#include "platform/thread.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The filter keeps out the messages that creating and showing a window brings, so tests
        // can rely on exact counts. The base class still handles what is recorded, except for
        // WM_USER + 5.
        if (message >= WM_USER || message == WM_TIMER || message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
            received.push_back({message, wParam, lParam});
            // A fixed result that bypasses the base class lets a test see that SendMessage hands
            // back the window's own answer.
            if (message == WM_USER + 5) return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const {
        int n = 0;
        for (const auto& r : received) n += r.message == message;
        return n;
    }
    std::vector<Received> received;
};

TEST(WndTest, SendIsDirectAndPostIsQueued) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create("test", 0, RECT{0, 0, 100, 80}, nullptr));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 7, -3), 42);
    ASSERT_EQ(wnd.received.size(), 1u);
    EXPECT_EQ(wnd.received[0].lParam, -3);

    // 0x42C lies above WM_USER (0x400), so the recorder keeps it. The count stays 0 until the
    // queue is pumped.
    EXPECT_TRUE(wnd.PostMessage(0x42C, 1, 2));
    EXPECT_EQ(wnd.Count(0x42C), 0);
    plat::PumpMessages();
    EXPECT_EQ(wnd.Count(0x42C), 1);
}

// A drawing window that fills itself with `colour`, counting its paints.
class FillWnd : public CWnd {
public:
    void OnDraw(CDC* dc) override {
        ++paints;
        RECT client{};
        GetClientRect(&client);
        dc->FillSolidRect(client, colour);
    }
    COLORREF colour = RGB(255, 255, 255);
    int paints = 0;
};

TEST(WndTest, APaintThatArrivesDuringAPeekReachesItsWindowAfterwards) {
    FillWnd wnd;
    ASSERT_TRUE(wnd.Create("test", 0, RECT{0, 0, 20, 20}, nullptr));
    // Paints left over from creation are run first, so that the count taken below moves for the
    // new Invalidate alone.
    plat::PumpMessages();
    // A long drawing loop polls twice while the window's paint waits; the poll runs no paint.
    wnd.colour = RGB(200, 0, 0);
    const int before = wnd.paints;
    wnd.Invalidate();
    MSG msg;
    // No key was pressed, so both filtered peeks must come back empty, with the waiting paint
    // neither run nor lost.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(wnd.paints, before);
    plat::PumpMessages();
    EXPECT_EQ(wnd.paints, before + 1);
    CImageDC picture(20, 20);
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, picture));
    EXPECT_EQ(picture.GetPixel(10, 10), RGB(200, 0, 0));
    // And the window is not left waiting on a paint that never comes.
    wnd.colour = RGB(0, 0, 200);
    wnd.Invalidate();
    plat::PumpMessages();
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, picture));
    EXPECT_EQ(picture.GetPixel(10, 10), RGB(0, 0, 200));
}

// What the screen shows at the middle of a window; -1 when it shows nothing of it yet.
long ScreenColour(CWnd& wnd) {
    CImageDC shot(1, 1);
    // A COLORREF made by RGB lies between 0 and 0xFFFFFF, so -1 cannot be mistaken for a colour.
    if (!plat::CopyScreenPicture(wnd, shot)) return -1;
    return static_cast<long>(shot.GetPixel(shot.GetWidth() / 2, shot.GetHeight() / 2));
}

// Work that holds the loop starts with the window on the screen as it holds it: a window just
// shown, and one drawn on since the loop last ran; a queued paint and what was posted wait
// their turn.
TEST(WndTest, RepaintNowShowsWhatTheWindowsHoldAndLeavesTheQueueAsItWas) {
    FillWnd wnd;
    ASSERT_TRUE(wnd.Create("test", WS_VISIBLE, RECT{0, 0, 40, 30}, nullptr));
    wnd.colour = RGB(0, 120, 0);
    // UpdateWindow draws into the window's own picture at once, but the screen shows nothing of it
    // until the loop runs or RepaintNow is called.
    wnd.UpdateWindow();
    EXPECT_EQ(ScreenColour(wnd), -1);
    std::vector<long> seen;
    plat::ScopedRepaintWatch watch([&] { seen.push_back(ScreenColour(wnd)); });
    plat::RepaintNow(&wnd);
    // Comparing the whole vector also proves that the watch ran exactly once and that the picture
    // was already on the screen by then.
    EXPECT_EQ(seen, std::vector<long>{long{RGB(0, 120, 0)}});

    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    // Drawing through GetDC goes past OnDraw, so the window now holds red while its paint count
    // stays the same.
    dc->FillSolidRect(RECT{0, 0, 40, 30}, RGB(200, 0, 0));
    wnd.ReleaseDC(dc);
    RecordingWnd other;
    ASSERT_TRUE(other.Create("other", 0, RECT{0, 0, 10, 10}, nullptr));
    // The queued paint would fill with blue, so the colour on the screen tells whether RepaintNow
    // showed the held red or ran that paint too early.
    wnd.colour = RGB(0, 0, 150);
    wnd.Invalidate();
    ASSERT_TRUE(other.PostMessage(WM_USER + 1));
    ASSERT_TRUE(other.PostMessage(WM_USER + 2));
    const int paints = wnd.paints;
    plat::RepaintNow(&wnd);
    EXPECT_EQ(ScreenColour(wnd), long{RGB(200, 0, 0)});
    EXPECT_EQ(wnd.paints, paints);
    EXPECT_TRUE(other.received.empty());
    plat::PumpMessages();
    ASSERT_EQ(other.received.size(), 2u);
    EXPECT_EQ(other.received[0].message, WM_USER + 1u);
    EXPECT_EQ(other.received[1].message, WM_USER + 2u);
    EXPECT_EQ(wnd.paints, paints + 1);
    EXPECT_EQ(ScreenColour(wnd), long{RGB(0, 0, 150)});
}

// From inside a paint, as a graph that analyses while it is drawn, nothing happens: its
// picture is half drawn.
TEST(WndTest, RepaintNowInsideAPaintDoesNothing) {
    class AnalysingWnd : public FillWnd {
    public:
        void OnDraw(CDC* dc) override {
            // The base fill comes first and counts the paint, so a nested paint set off by
            // RepaintNow would raise the count above 1.
            FillWnd::OnDraw(dc);
            plat::RepaintNow(this);
        }
    };
    AnalysingWnd wnd;
    ASSERT_TRUE(wnd.Create("test", WS_VISIBLE, RECT{0, 0, 40, 30}, nullptr));
    int seen = 0;
    plat::ScopedRepaintWatch watch([&] { ++seen; });
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, 1);
    EXPECT_EQ(seen, 0);
}

TEST(WndTest, PostToDestroyedWindowFailsAndQueuedMessagesAreDropped) {
    auto wnd = std::make_unique<RecordingWnd>();
    ASSERT_TRUE(wnd->Create("test", 0, RECT{0, 0, 10, 10}, nullptr));
    // The handle is copied because the object that holds it is deleted below, while the message
    // just posted is still queued.
    HWND hwnd = wnd->m_hWnd;
    EXPECT_TRUE(PostMessage(hwnd, WM_USER + 1));
    wnd.reset();
    plat::PumpMessages();  // must not reach the deleted object
    EXPECT_FALSE(PostMessage(hwnd, WM_USER + 1));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WndTest, WorkerThreadPostReachesUserInterfaceThread) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create("test", 0, RECT{0, 0, 10, 10}, nullptr));
    struct Context {
        HWND hwnd;
        std::atomic<bool> posted{false};
    } context{wnd.m_hWnd};
    plat::WorkerThread worker;
    worker.Create(
        [](void* p) -> std::uint32_t {
            auto* c = static_cast<Context*>(p);
            for (int i = 0; i < 100; ++i) PostMessage(c->hwnd, WM_USER + 2, static_cast<WPARAM>(i), 0);
            c->posted = true;
            return 0;
        },
        &context, false);
    // The worker uses the context on this stack, so it must have finished before the test goes on.
    // After the join, the 100 posts have been made and wait in this thread's queue.
    ASSERT_TRUE(worker.Join(5000));
    plat::PumpMessagesFor(
        2000, [](void* p) { return static_cast<RecordingWnd*>(p)->Count(WM_USER + 2) == 100; }, &wnd);
    ASSERT_EQ(wnd.Count(WM_USER + 2), 100);
    // Order is kept.
    int expected = 0;
    for (const auto& r : wnd.received) {
        if (r.message == WM_USER + 2) {
            // Each post carries its loop index in wParam, so the values must come out as 0, 1, 2
            // and so on up to 99.
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(expected++));
        }
    }
}

TEST(WndTest, TimersFireByIdAndStopWhenKilled) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create("test", 0, RECT{0, 0, 10, 10}, nullptr));
    wnd.SetTimer(1001, 10);
    plat::PumpMessagesFor(
        3000, [](void* p) { return static_cast<RecordingWnd*>(p)->Count(WM_TIMER) >= 3; }, &wnd);
    ASSERT_GE(wnd.Count(WM_TIMER), 3);
    EXPECT_EQ(wnd.received.back().wParam, 1001u);
    EXPECT_TRUE(wnd.KillTimer(1001));
    // The first call removed the timer, so a second one finds no such id and reports false.
    EXPECT_FALSE(wnd.KillTimer(1001));
    const int fired = wnd.Count(WM_TIMER);
    // 60 ms is six periods of the 10 ms timer, long enough for one that still ran to show itself.
    plat::PumpMessagesFor(60);
    EXPECT_EQ(wnd.Count(WM_TIMER), fired);
}

TEST(WndTest, TimerCallbackGetsHandleAndId) {
    // The callback is a plain function pointer, so its lambda can capture nothing and reports
    // through statics. They are reset below because statics keep their values if the test is
    // repeated in one process.
    static HWND seenHwnd;
    static UINT_PTR seenId;
    seenHwnd = nullptr;
    seenId = 0;
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create("test", 0, RECT{0, 0, 10, 10}, nullptr));
    wnd.SetTimer(7, 5, [](HWND h, UINT, UINT_PTR id, DWORD) {
        seenHwnd = h;
        seenId = id;
    });
    plat::PumpMessagesFor(
        3000, [](void*) { return seenId != 0; }, nullptr);
    EXPECT_EQ(seenHwnd, wnd.m_hWnd);
    EXPECT_EQ(seenId, 7u);
    // A timer with a callback goes to that callback instead of reaching the window procedure as
    // WM_TIMER.
    EXPECT_EQ(wnd.Count(WM_TIMER), 0);
}

TEST(WndTest, MessageParameterEncodings) {
    // The low word holds -5 as 0xFFFB and the high word holds 300 as 0x012C. The readers below
    // must sign-extend each half, or -5 would come back as 65531.
    EXPECT_EQ(MAKELPARAM(-5, 300), static_cast<LPARAM>(static_cast<std::int32_t>(0x012CFFFB)));
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 300)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, 300)), 300);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(MK_SHIFT, -120)), -120);
    EXPECT_EQ(LOWORD(MAKEWPARAM(MK_SHIFT, -120)), MK_SHIFT);
}

TEST(WndTest, ChildrenByIdAndFindWindowByTitle) {
    CWnd frame;
    ASSERT_TRUE(frame.Create("Marovex LX Pelo - 試験", 0, RECT{0, 0, 200, 100}, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, &frame, 5100));
    EXPECT_EQ(frame.GetDlgItem(5100), &child);
    EXPECT_EQ(frame.GetDlgItem(5101), nullptr);
    EXPECT_EQ(CWnd::FindWindow("Marovex LX Pelo - 試験"), &frame);
    // The title must match as a whole; a leading part of it finds nothing.
    EXPECT_EQ(CWnd::FindWindow("Marovex"), nullptr);
    RECT rc;
    child.GetClientRect(&rc);
    // The child spans 10 to 50 both ways, and its client rectangle starts at 0, so right and
    // bottom are 40.
    EXPECT_EQ(rc.right, 40);
    EXPECT_EQ(rc.bottom, 40);
    frame.DestroyWindow();
    EXPECT_EQ(CWnd::FindWindow("Marovex LX Pelo - 試験"), nullptr);
}

}  // namespace

#include "platform/gui/qt_window_services.h"
#include "platform/window_services.h"

namespace {
TEST(WndTest, WindowServicesSeeTheProgramsTopLevelWindows) {
    plat::InstallQtWindowServices();
    plat::WindowServices* services = plat::GetWindowServices();
    ASSERT_NE(services, nullptr);
    CWnd frame;
    ASSERT_TRUE(frame.Create("ﾄﾘｶﾞ表示", 0, RECT{10, 20, 110, 80}, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create("", WS_CHILD, RECT{0, 0, 5, 5}, &frame));
    const std::vector<HWND> windows = services->EnumTopLevelWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), frame.m_hWnd), windows.end());
    // The child has a handle too, but the list holds top-level windows, so it must be absent.
    EXPECT_EQ(std::find(windows.begin(), windows.end(), child.m_hWnd), windows.end());
    EXPECT_EQ(services->GetWindowTitle(frame.m_hWnd), "ﾄﾘｶﾞ表示");
    ASSERT_TRUE(services->MoveWindow(frame.m_hWnd, 30, 40, 200, 100, false));
    RECT r;
    ASSERT_TRUE(services->GetNormalRect(frame.m_hWnd, &r));
    // MoveWindow takes a position and a size, not two corners: 200 and 100 are the new width and
    // height.
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    // The services are global to the process, so they are taken out again before other tests run.
    plat::SetWindowServices(nullptr);
}
}  // namespace

// As on the system, a combo's given height is its dropped list's: a bar's combo made 200 high
// must show as one line inside its bar, not as a tall box cut off at the bar's edge.
TEST(WndTest, ComboMadeDirectlyIsOneLineHighAndKeepsTheRestForItsList) {
    CWnd parent;
    ASSERT_TRUE(parent.Create("parent", 0, RECT{0, 0, 300, 300}, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{2, 0, 117, 200}, &parent, 7));
    RECT box{};
    combo.GetWindowRect(&box);
    EXPECT_LT(box.bottom - box.top, 40);
    // The width is taken as given, 117 - 2 = 115; it is the height of 200 that gets split. A
    // closed box of 24, for example, would leave 176 for the list.
    EXPECT_EQ(box.right - box.left, 115);
    EXPECT_EQ(combo.GetDroppedHeight(), 200 - (box.bottom - box.top));
}

// The graphs give a combo ten character cells for items such as " 1 ord": the text must not run
// under the arrow or be cut by the style's margins, so the narrow combo shows it as a wide one does.
TEST(WndTest, ANarrowComboShowsItsItemAsAWideOneDoes) {
    CWnd parent;
    ASSERT_TRUE(parent.Create("parent", 0, RECT{0, 0, 400, 100}, nullptr));
    // A graph pane's small fixed-pitch font.
    CFont font;
    ASSERT_TRUE(font.CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, FIXED_PITCH,
                                "ＭＳ ゴシック"));
    CImageDC measure(10, 10);
    // The font stays selected while both texts are measured. It is declared before the image, so
    // it is destroyed after it.
    measure.GetDC()->SelectObject(&font);
    const SIZE cell = measure.GetDC()->GetTextExtent("0");
    const SIZE text = measure.GetDC()->GetTextExtent(" 1 ord");
    ASSERT_GT(cell.cx, 0);
    auto picture = [&](int width, int id) {
        CComboBox combo;
        // EXPECT is used here because gtest's ASSERT macros return without a value, which a lambda
        // returning pixels cannot do.
        EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, width, cell.cy * 10},
                                 &parent, id));
        combo.SetFont(&font);
        combo.AddString(" 1 ord");
        combo.SetCurSel(0);
        CImageDC image(1, 1);
        EXPECT_TRUE(plat::CopyWindowPicture(combo, image));
        std::vector<COLORREF> pixels;
        // The comparison stops 4 pixels past the text, since the arrow sits at a different x in
        // each width and whole pictures would never match.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < text.cx + 4; ++x) pixels.push_back(image.GetPixel(x, y));
        return pixels;
    };
    // Ten cells against forty: the text is six characters long, so the compared strip fits within
    // the narrow combo while the wide one has room to spare.
    EXPECT_EQ(picture(10 * cell.cx, 8), picture(40 * cell.cx, 9));
}
