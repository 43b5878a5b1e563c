// The X-Y pane through the real program window while the simulated recorder runs the sine table:
// the multi view's pane switched to X-Y over (ch1, ch2) draws its figure live, as lines and as
// dots; 一時停止 stops it and the second press resumes it; ｸﾞﾗﾌ ｸﾘｱ empties the plot and
// the figure comes back.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/mvx_view.h"
#include "graph/core/multi_view.h"
#include "graph/timeseries/xy_graph.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "res/command_ids.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"

namespace {

constexpr COLORREF kFigure = RGB(255, 0, 255);

class XyLiveFrame : public RoadTest, public ::testing::WithParamInterface<int> {
protected:
    // Condition "XYL" with an X-Y group over its first two channels, shown in pane 0.
    CXyGraph* ShowXyPane() {
        OpenCondition("XYL");
        CLxDataManager& dm = app.dataManagers[0];
        XYGroup group;
        std::strcpy(group.name, "LIVE");
        group.numOfXYChan = 1;
        XYGroupChan& pair = group.xChan[0];
        pair.xCchannel = dm.GetChanData(0)->chanIndex;
        pair.yCchannel = dm.GetChanData(1)->chanIndex;
        // The sine table's channels swing within a few units.
        pair.xDispRangeMax = pair.yDispRangeMax = 5.0;
        pair.xDispRangeMin = pair.yDispRangeMin = -5.0;
        pair.line.color = kFigure;
        dm.AddXYGroup(group);
        Command(kCmdViewMulti);
        auto* multi = dynamic_cast<CMultiView*>(GetMvxApp()->currentViewSet->GetCurrentView());
        if (!multi) return nullptr;
        multi->SetSelectedIndex(0);
        Command(kCmdGraphXy);
        auto* pane = dynamic_cast<CXyGraph*>(multi->GetPane(0));
        if (pane) pane->SelectGroup(dm.GetXYGroupCount() - 1);
        return pane;
    }
    // With MVX_SCREENSHOTS set, the window's picture goes to that folder (looked at by hand).
    void Screenshot(const std::string& name) {
        SaveScreenshot(name + (GetParam() ? "-dots.png" : "-lines.png"));
    }
    // Pixels of the figure's colour in the pane's plot, as the window shows them.
    int FigurePixels(CXyGraph* pane) {
        RECT client{};
        View()->GetClientRect(&client);
        CImageDC image(client.right, client.bottom);
        if (!plat::CopyWindowPicture(*View(), image)) return -1;
        RECT plot;
        pane->GetPlotRect(&plot);
        int count = 0;
        for (int y = plot.top + 1; y < plot.bottom && y < client.bottom; ++y)
            for (int x = plot.left + 1; x < plot.right && x < client.right; ++x)
                count += image.GetPixel(x, y) == kFigure ? 1 : 0;
        return count;
    }
};

TEST_P(XyLiveFrame, TheFigureGrowsPausesResumesAndClears) {
    app.RtXYbufFlag = GetParam();
    app.ShareGraphSettings();
    CXyGraph* pane = ShowXyPane();
    ASSERT_NE(pane, nullptr);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(kCmdMonitorStart);
    ASSERT_NE(State() & kStateMonitoring, 0);

    // The figure of two sines closes within a period: how fast it fills depends on the machine.
    ASSERT_TRUE(PumpUntil([&] { return FigurePixels(pane) > 0; }));
    plat::PumpMessagesFor(1000);
    Screenshot("xy-1-monitoring");

    Command(kCmdPause);
    EXPECT_TRUE(pane->IsPaused());
    plat::PumpMessagesFor(300);
    const int paused = FigurePixels(pane);
    plat::PumpMessagesFor(500);
    EXPECT_EQ(FigurePixels(pane), paused);
    Screenshot("xy-2-paused");
    Command(kCmdPause);
    EXPECT_FALSE(pane->IsPaused());
    EXPECT_TRUE(PumpUntil([&] { return FigurePixels(pane) > 0; }));

    // Cleared, the figure comes back only from live drawing: the display has resumed.
    Command(kCmdGraphClear);
    EXPECT_EQ(FigurePixels(pane), 0);
    Screenshot("xy-3-cleared");
    EXPECT_TRUE(PumpUntil([&] { return FigurePixels(pane) > 0; })) << "the figure comes back";
    plat::PumpMessagesFor(500);
    Screenshot("xy-4-back");
    Command(kCmdMonitorStop);
}

INSTANTIATE_TEST_SUITE_P(LinesAndDots, XyLiveFrame, ::testing::Values(0, 1));

}  // namespace
