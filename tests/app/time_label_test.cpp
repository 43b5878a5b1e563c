// The time bar's label: its font and colours as the frame asks for them.
#include <gtest/gtest.h>

#include "app/toolbars.h"
#include "app_fixture.h"

namespace {

class TimeLabelTest : public AppTest {
protected:
    TimeLabelTest() { parent.Create("parent", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, nullptr); }
    CWnd parent;
};

TEST_F(TimeLabelTest, TheTimeLabelKeepsItsFontWhenAskedForTheSystemColours) {
    CTimeToolBar bar;
    ASSERT_TRUE(bar.timeText.Create("0:00:00", RECT{0, 0, 70, 20}, &parent, 32845));
    CFont normal, bold;
    normal.CreatePointFont(100, "ＭＳ Ｐゴシック");
    bold.CreatePointFont(100, "ＭＳ Ｐゴシック");
    bar.timeText.SetFont(&normal);
    bar.SetTimeLabelStyle(true, &bold, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(bar.timeText.GetFont(), &normal);
    EXPECT_EQ(bar.timeText.systemBkColor, 1);
    bar.SetTimeLabelStyle(true, &bold, RGB(0, 0, 255), RGB(255, 255, 255));
    EXPECT_EQ(bar.timeText.GetFont(), &bold);
    EXPECT_EQ(bar.timeText.bkColor, RGB(0, 0, 255));
    // Back to normal: the system colours, held as colours of its own.
    bar.SetTimeLabelStyle(false, &normal, RGB(0, 0, 255), RGB(255, 255, 255));
    EXPECT_EQ(bar.timeText.bkColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(bar.timeText.systemBkColor, 0);
}

}  // namespace
