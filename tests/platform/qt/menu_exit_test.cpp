// A menu owned by a global object is freed while the process exits, after every other test
// object is gone: the menu registry must still be there then.
#include <gtest/gtest.h>

#include "platform/gui/menu.h"

namespace {

CMenu g_menuFreedAtExit;

TEST(MenuExit, AMenuOfAGlobalObjectIsFreedWhenTheProcessEnds) {
    ASSERT_TRUE(g_menuFreedAtExit.CreatePopupMenu());
    EXPECT_EQ(CMenu::FromHandle(g_menuFreedAtExit.GetSafeHmenu()) != nullptr, true);
}

}  // namespace
