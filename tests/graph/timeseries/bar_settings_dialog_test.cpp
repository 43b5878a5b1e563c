// The bar graph's settings dialog on its template, answered through the platform's dialog
// responder, and the command entry that runs it for the current view.
#include "graph/timeseries/bar_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bar_fixture.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/bar_graph.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

using bartest::BarData;

// The swatch answers by message, so the colour comes back as the result of SendMessage and is
// narrowed to COLORREF. The id has to exist in the dialog, as the GetDlgItem result is used
// unchecked.
COLORREF SwatchColor(CDialog& dlg, int id) {
    return static_cast<COLORREF>(dlg.GetDlgItem(id)->SendMessage(COLORCTRL_GETCOLOR));
}

// RunBarGraphSettings is given the view set and not a graph, so the bar graph has to be the
// current view before a test runs it. The graph pointer comes from the view set and is not deleted
// here. The members are destroyed in reverse order: the views go before the host window they were
// given, and the data goes last.
class BarSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // A dialog can create a control only when its window class is registered, so this comes
        // before any dialog runs.
        ASSERT_TRUE(RegisterColorCtrlClass());
        ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
        views.SetHostView(&host);
        views.CreateDefaultViews();
        views.SetCurrentView(views.FindView(kViewBarGraph, nullptr, 0));
        // The cast gives null when the current view is of another type, and the check below then
        // stops the set-up.
        graph = dynamic_cast<CBarGraph*>(views.GetCurrentView());
        ASSERT_NE(graph, nullptr);
        graph->SetRect(RECT{0, 0, 1000, 700});
        graph->SetCharSize(SIZE{8, 16});
    }
    // Draws live once with peak hold on, so that the bars have started their peaks.
    void StartPeaks() {
        // The flag is inverted: 0 means that peaks are held.
        graph->GetSettings().peakHoldOff = 0;
        CImageDC image(1000, 700);
        graph->Draw(image.GetDC(), 1);
        graph->DrawMonitor(image.GetDC());
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(graph->GetBar(0).peakStarted, 1);
    }

    BarData data;
    CWnd host;
    CViewSet views;
    CBarGraph* graph = nullptr;
};

TEST_F(BarSettingsDialog, OkWritesColoursPeakHoldAndPageAndTheGraphRebuilds) {
    // At 16 channels per page, 20 channels need two pages, the second listed as 17 - 32.
    data.PutDcChannels(20);
    StartPeaks();
    // Hold goes off only after the peaks have started: the dialog then opens unchecked, the click
    // below turns it on, and peakStarted stays 1 until something rebuilds the bars.
    graph->GetSettings().peakHoldOff = 1;
    // The answer below does not touch this value, so finding 12.5 again shows that OK keeps the
    // rest of the block.
    graph->GetSettings().timePosition = 12.5;
    plat::ScopedDialogResponder responder;
    bool opened = false;
    responder.On(kBarGraphDlgId, [&](CDialog& dlg) {
        opened = true;
        // A COLORREF is laid out as 0x00BBGGRR, so these three are a dark blue, red and green.
        EXPECT_EQ(SwatchColor(dlg, kBarDlgBarColor), 0x00800000u);
        EXPECT_EQ(SwatchColor(dlg, kBarDlgAlarmColor), 0x000000FFu);
        EXPECT_EQ(SwatchColor(dlg, kBarDlgZeroColor), 0x0000FF00u);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kBarDlgPeakHold), BST_UNCHECKED);
        EXPECT_FALSE(dlg.GetDlgItem(kBarDlgChannelsCombo)->IsWindowVisible());
        EXPECT_FALSE(dlg.GetDlgItem(kBarDlgChannelsCaption)->IsWindowVisible());
        auto* pages = static_cast<CComboBox*>(dlg.GetDlgItem(kBarDlgPageCombo));
        // A failed ASSERT leaves the lambda before the OK press at its end.
        ASSERT_EQ(pages->GetCount(), 2);
        EXPECT_EQ(pages->GetLBText(1), "17 - 32");
        EXPECT_EQ(pages->GetCurSel(), 0);

        dlg.GetDlgItem(kBarDlgBarColor)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(10, 20, 30));
        dlg.GetDlgItem(kBarDlgAlarmColor)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(40, 50, 60));
        dlg.GetDlgItem(kBarDlgZeroColor)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(70, 80, 90));
        static_cast<CButton*>(dlg.GetDlgItem(kBarDlgPeakHold))->Click();
        pages->Choose(1);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(RunBarGraphSettings(views, &host), IDOK);
    // Without this check the expectations inside the lambda would count as passed even if the
    // dialog had never opened.
    EXPECT_TRUE(opened);
    ASSERT_EQ(responder.asked().size(), 1u);
    EXPECT_EQ(responder.asked()[0].caption, "バーグラフ設定");
    const BarGraphSettings& s = graph->GetSettings();
    // The unary plus makes a temporary value, so that EXPECT_EQ binds its reference to that and
    // not to the field itself.
    EXPECT_EQ(+s.barColor, RGB(10, 20, 30));
    EXPECT_EQ(+s.alarmColor, RGB(40, 50, 60));
    EXPECT_EQ(+s.zeroColor, RGB(70, 80, 90));
    EXPECT_EQ(+s.peakHoldOff, 0);
    EXPECT_EQ(+s.pageIndex, 1);
    EXPECT_DOUBLE_EQ(+s.timePosition, 12.5);
    // With 16 per page, page index 1 begins at channel 1 * 16 + 1 = 17, the number expected for
    // the first bar below.
    EXPECT_EQ(+s.channelsPerPage, 16);
    // Notice 8: the graph shows the new page with its peaks started afresh.
    EXPECT_EQ(graph->GetBar(0).channelId, MakeChannelId(0, 17));
    EXPECT_EQ(graph->GetBar(0).peakStarted, 0);
    EXPECT_EQ(graph->GetPageCombo()->GetCurSel(), 1);
}

// The swatches are the program's own: they show their colour and a click picks a new one.
TEST_F(BarSettingsDialog, TheSwatchesShowTheirColourAndAClickPicksANewOne) {
    // Answers the colour chooser with a fixed colour; the swatch must hold it when the dialog is
    // read back.
    plat::ScopedCommonDialogResponder chooser([](plat::CommonDialogRequest& request) {
        request.color = RGB(9, 8, 7);
        return true;
    });
    plat::ScopedDialogResponder responder;
    responder.On(kBarGraphDlgId, [](CDialog& dlg) {
        CWnd* bar = dlg.GetDlgItem(kBarDlgBarColor);
        ASSERT_NE(bar, nullptr);
        // Painting waits in the message queue, so the queue is run before the window's picture is
        // read.
        plat::PumpMessages();
        CImageDC picture(1, 1);
        ASSERT_TRUE(plat::CopyWindowPicture(*bar, picture));
        // The centre is taken from the picture's size after the copy, not from the 1 by 1 it was
        // created with.
        EXPECT_EQ(picture.GetPixel(picture.GetWidth() / 2, picture.GetHeight() / 2), COLORREF{0x00800000});
        // SendMessage returns only after the click has been handled, so the picked colour is in
        // place before OK is pressed.
        bar->SendMessage(WM_LBUTTONUP);
        plat::PressDialogButton(dlg, IDOK);
    });
    // Used directly, the dialog takes its values before DoModal and hands them out afterwards into
    // a separate block.
    CBarGraphDlg dlg;
    dlg.SetSettings(graph->GetSettings());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    BarGraphSettings settings;
    dlg.GetSettings(settings);
    EXPECT_EQ(settings.barColor, RGB(9, 8, 7));
    EXPECT_EQ(settings.alarmColor, 0x000000FFu);
}

TEST_F(BarSettingsDialog, CancelLeavesTheBlockAndSendsNothing) {
    data.PutDcChannels(20);
    // Started peaks make a rebuild visible, as it would put peakStarted back to 0.
    StartPeaks();
    BarGraphSettings before = graph->GetSettings();
    plat::ScopedDialogResponder responder;
    responder.On(kBarGraphDlgId, [&](CDialog& dlg) {
        // A colour, the check box and the page are all changed, so that a value written in spite
        // of the cancel would show in the comparison.
        dlg.GetDlgItem(kBarDlgBarColor)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(1, 1, 1));
        static_cast<CButton*>(dlg.GetDlgItem(kBarDlgPeakHold))->Click();
        static_cast<CComboBox*>(dlg.GetDlgItem(kBarDlgPageCombo))->Choose(1);
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunBarGraphSettings(views, &host), IDCANCEL);
    // Comparing the bytes covers the whole block without naming its fields.
    EXPECT_EQ(std::memcmp(&before, &graph->GetSettings(), sizeof before), 0);
    // No notice: the records were not rebuilt.
    EXPECT_EQ(graph->GetBar(0).peakStarted, 1);
    EXPECT_EQ(graph->GetBar(0).channelId, MakeChannelId(0, 1));
}

TEST_F(BarSettingsDialog, APageBeyondTheListOpensOnTheFirstAndIsSavedAsZero) {
    // Highest index 16: the dialog lists one page more than the graph does.
    data.PutDcChannels(16);
    // Index 5 lies beyond both the dialog's two pages and the graph's single one.
    graph->GetSettings().pageIndex = 5;
    plat::ScopedDialogResponder responder;
    responder.On(kBarGraphDlgId, [&](CDialog& dlg) {
        auto* pages = static_cast<CComboBox*>(dlg.GetDlgItem(kBarDlgPageCombo));
        ASSERT_EQ(pages->GetCount(), 2);
        EXPECT_EQ(pages->GetLBText(0), "1 - 16");
        EXPECT_EQ(pages->GetLBText(1), "17 - 32");
        EXPECT_EQ(pages->GetCurSel(), 0);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(RunBarGraphSettings(views, &host), IDOK);
    // OK stores the selection shown in the list, so the stale 5 is replaced by 0 although nothing
    // was chosen.
    EXPECT_EQ(+graph->GetSettings().pageIndex, 0);
    EXPECT_EQ(graph->GetPageCount(), 1);
}

TEST_F(BarSettingsDialog, OnlyABarGraphViewOpensIt) {
    views.SetCurrentView(views.FindView(kViewMainTy, nullptr, 0));
    plat::ScopedDialogResponder responder;
    // -1 differs from both IDOK and IDCANCEL, so a caller can tell that no dialog was run.
    EXPECT_EQ(RunBarGraphSettings(views, &host), -1);
    EXPECT_TRUE(responder.asked().empty());
}

}  // namespace
