/*
 * Google Test cases that check how a window's answer to WM_SETCURSOR reaches Qt, how the wait
 * cursor comes back after another override, and how a child window changes parent. Each case
 * drives the CWnd-style calls and then compares their result with the Qt widget or application
 * state underneath. The cursor cases change the window's fields first and then call RefreshCursor,
 * since the new choice is read when the message is handled.
 */
#include "platform/gui/cursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "platform/gui/win_app.h"
#include "platform/qt/wnd_impl.h"

namespace {

// Answers WM_SETCURSOR with its own cursor while `keep` is set.
class CursorWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returning TRUE without the base call keeps the chosen cursor. With `keep` false the base
        // answers, and the first test then expects a null GetCursor and Qt's arrow.
        if (message == WM_SETCURSOR && keep) {
            SetCursor(cursor);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool keep = false;
    HCURSOR cursor = nullptr;
};

// LoadCursor hands back this very address, so the entry has static lifetime. Its hot spot is the
// middle of the 3 by 3 pattern.
const CursorTemplate kCross{9001, 1, 1, {".X.", "XXX", ".X."}};

TEST(CursorTest, AWindowKeepsTheCursorItChoseAndShowsTheArrowOtherwise) {
    plat::RegisterCursorTemplates(&kCross, 1);
    EXPECT_EQ(LoadCursor(9001), &kCross);
    EXPECT_EQ(LoadCursor(9002), nullptr);
    CursorWnd wnd;
    ASSERT_TRUE(wnd.Create("cursor", 0, RECT{0, 0, 100, 80}, nullptr));
    QWidget* widget = wnd.impl()->widget;
    wnd.keep = true;
    wnd.cursor = LoadCursor(9001);
    plat::RefreshCursor(wnd);
    EXPECT_EQ(GetCursor(), &kCross);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(1, 1));
    wnd.keep = false;
    plat::RefreshCursor(wnd);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

TEST(CursorTest, RestoringAfterTheWindowsOwnCursorBringsBackTheWaitCursor) {
    plat::RegisterCursorTemplates(&kCross, 1);
    CursorWnd wnd;
    ASSERT_TRUE(wnd.Create("cursor", 0, RECT{0, 0, 100, 80}, nullptr));
    // Lives to the end of the test, so waiting is still in force when RestoreWaitCursor runs.
    CWaitCursor wait;
    wnd.keep = true;
    wnd.cursor = LoadCursor(9001);
    plat::RefreshCursor(wnd);
    QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));  // as a dialog would leave it
    RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(wnd.impl()->widget->cursor().shape(), Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(CursorTest, AChildMovesToAnotherParentAtTheSameCoordinates) {
    CWnd first, second, child, loose;
    ASSERT_TRUE(first.Create("first", 0, RECT{0, 0, 300, 200}, nullptr));
    ASSERT_TRUE(second.Create("second", 0, RECT{400, 0, 700, 200}, nullptr));
    second.ShowWindow(SW_SHOW);
    ASSERT_TRUE(child.Create("child", WS_CHILD | WS_VISIBLE, RECT{20, 30, 120, 90}, &first));
    EXPECT_EQ(child.SetParent(&second), &first);
    EXPECT_EQ(child.GetParent(), &second);
    EXPECT_EQ(child.impl()->widget->parentWidget(), second.impl()->ChildHost());
    // RECT holds edges and QRect holds sizes: 120 - 20 = 100 wide, 90 - 30 = 60 high.
    EXPECT_EQ(child.impl()->widget->geometry(), QRect(20, 30, 100, 60));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_EQ(child.SetParent(nullptr), nullptr);  // no parent window: nothing changes
    EXPECT_EQ(child.GetParent(), &second);
    EXPECT_EQ(loose.SetParent(&first), nullptr);  // no window of its own
}

}  // namespace
