// The Escape poll of the long drawing loops.
#include "graph/core/escape_poll.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/wnd.h"

namespace {

class KeyWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_USER + 3) received.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> received;
};

TEST(EscapePoll, TakesOneKeyDownAndLeavesTheRestQueued) {
    KeyWnd wnd;
    ASSERT_TRUE(wnd.Create("keys", 0, RECT{0, 0, 50, 50}, nullptr));
    plat::PumpMessages();
    EXPECT_EQ(PollEscapeKey(), 0);  // nothing waiting

    PostMessage(wnd.m_hWnd, WM_KEYDOWN, 'A');
    PostMessage(wnd.m_hWnd, WM_USER + 3);
    PostMessage(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(PollEscapeKey(), 0);      // 'A' is consumed
    EXPECT_TRUE(wnd.received.empty());  // nothing else ran meanwhile
    EXPECT_EQ(PollEscapeKey(), 1);
    plat::PumpMessages();
    ASSERT_EQ(wnd.received.size(), 1u);  // the other message was only held back
    EXPECT_EQ(wnd.received[0], WM_USER + 3);
}

}  // namespace
