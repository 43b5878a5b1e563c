// The correlation panes' settings pages: the auto pane's single channel, the averaging count's
// limits, the locks of averaging and monitoring, the frame lengths; and the parameter command on
// a correlation pane opening them.
#include "graph/crosschannel/corr_settings_pages.h"

#include <gtest/gtest.h>

#include "../core/settings_fixture.h"
#include "../timeseries/ty_fixture.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_settings_cmd.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"

namespace {

using settingstest::Tab;
using tytest::V;

// Tab positions in the settings dialog, used both to choose the tab it opens with and to reach a
// page's controls.
constexpr int kDisplay = 0;
constexpr int kAnalysis = 3;

int Ch(int index) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(index));
}

// Runs the real dialog on one record. A test calls Run with a function that plays the user, then
// looks at the record, which the dialog edits through a pointer.
class CorrSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        // Two analog channels and a digital one, so that a test can see which kinds a channel list
        // offers.
        dm.AddChannels({tytest::Analog(Ch(1), 16), tytest::Analog(Ch(2), 16), tytest::Digital(Ch(3), 16)});
        for (int i = 0; i < dm.GetChanInfoCount(); ++i)
            std::snprintf(dm.GetChanInfo(i)->name, 61, "n%d", i + 1);
        dm.GetChanInfo(2)->signal = 1;
        InitCorrGraphSettings(&record, nullptr);
        // Channels A and B differ, so a value stored in the wrong one is noticed.
        record.channelA = Ch(1);
        record.channelB = Ch(2);
    }
    // Opens the dialog modally and returns the button's code. The responder catches the dialog by
    // its id and hands it to the answer, which ends by pressing OK or Cancel. It lives only for
    // this call, so each Run answers its own dialog.
    INT_PTR Run(int graphKind, int tab, const std::function<void(CDialog&)>& answer, int monitoring = 0,
                int lock = 0) {
        plat::ScopedDialogResponder responder;
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            dlg.ShowWindow(SW_SHOW);
            answer(dlg);
        });
        CGraphSettingsDlg dialog;
        SetCorrelationSettings(dialog, &record, graphKind, tab, monitoring, lock);
        return dialog.DoModal();
    }

    tytest::TyDataManager dm;
    // Kept between the Run calls of one test: a second dialog starts from what the first one
    // stored.
    CorrGraphSettings record{};
};

TEST_F(CorrSettingsDialog, AutoPaneShowsOneChannelAndKeepsChannelB) {
    std::vector<std::string> channels;
    Run(kAnalysisAutoCorrelation, kAnalysis, [&](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        EXPECT_EQ(page.text(kCorrChannelALabel), "チャネル");
        EXPECT_FALSE(page.visible(kCorrChannelBCombo));
        EXPECT_FALSE(page.visible(kCorrChannelBLabel));
        // Copied out while the dialog is open, because the page is gone once DoModal returns.
        channels = page.items(kCorrChannelACombo);
        // Item 0 is "Non" and item 1 the first channel, so item 2 is the second analog channel,
        // Ch(2).
        page.choose(kCorrChannelACombo, channels[2]);
        plat::PressDialogButton(dlg, IDOK);
    });
    // "Non", then the analog channels only.
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0], "Non");
    EXPECT_EQ(V(record.channelA), Ch(2));
    EXPECT_EQ(V(record.channelB), Ch(2));  // as it was

    Run(kAnalysisCrossCorrelation, kAnalysis, [&](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        EXPECT_EQ(page.text(kCorrChannelALabel), "チャネルA");
        EXPECT_EQ(page.text(kCorrChannelBLabel), "チャネルB");
        page.choose(kCorrChannelBCombo, "Non");
        plat::PressDialogButton(dlg, IDOK);
    });
    // "Non" is stored as -1, not as a channel id.
    EXPECT_EQ(V(record.channelB), -1);
}

TEST_F(CorrSettingsDialog, AveragingCountFrameLengthAndOverlap) {
    struct Case {
        const char* count;
        int stored;
    };
    // The count is held within 2 to 999: 1 is raised to 2, 1500 is lowered to 999, and text that
    // is no number ends at the lower limit. 40 is stored as typed.
    for (const Case& c : {Case{"1", 2}, Case{"1500", 999}, Case{"abc", 2}, Case{"40", 40}}) {
        record.frameLength = 1000;  // no item: the first is shown
        std::string frameShown;
        Run(kAnalysisCrossCorrelation, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            frameShown = page.selectedText(kCorrFrameLengthCombo);
            EXPECT_EQ(page.items(kCorrFrameLengthCombo).back(), "32768");
            EXPECT_FALSE(page.enabled(kCorrAveragingCountEdit));  // realtime averaging is off
            // The tick has to come before the count is typed, since the edit field is disabled
            // until then.
            page.click(kCorrAveragingCheck);
            EXPECT_TRUE(page.enabled(kCorrAveragingCountEdit));
            page.setText(kCorrAveragingCountEdit, c.count);
            page.setText(kCorrOverlapEdit, "756");
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(frameShown, "64");
        // The shown item is what OK stores: the 1000 becomes 64 although nobody touched the combo.
        EXPECT_EQ(V(record.frameLength), 64);
        EXPECT_EQ(V(record.overlapPercent), 75);
        EXPECT_EQ(V(record.realtimeAveraging.count), c.stored) << c.count;
        // The record keeps the switch inverted, so a ticked box is stored as 0.
        EXPECT_EQ(V(record.realtimeAveraging.off), 0);
        EXPECT_EQ(V(record.realtimeAveraging.direction), 1);
        EXPECT_EQ(V(record.realtimeAveraging.mode), 1);
        // Switches averaging off again for the next pass, which expects the count field disabled
        // at first and uses its click to switch averaging on.
        record.realtimeAveraging.off = 1;
    }
}

TEST_F(CorrSettingsDialog, LocksOfAveragingAndMonitoring) {
    // The three numbers are the dialog's input, the four flags the expected enabled state of the
    // controls.
    struct Case {
        int monitoring, lock, averagingOff;
        bool channels, overlap, averagingSwitch, count;
    };
    // The count field is disabled in all three rows: in the first and last because averaging is
    // off, in the second because monitoring locks it although averaging is on. In the last row the
    // channels and the frame length can still be chosen, but not the overlap or the averaging
    // switch.
    const Case cases[] = {
        {0, 1, 1, false, false, true, false},   // an averaging pane: its analysis stays
        {1, 0, 0, false, false, false, false},  // monitoring with realtime averaging: nothing
        {1, 0, 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        record.realtimeAveraging.off = c.averagingOff;
        Run(
            kAnalysisCrossCorrelation, kAnalysis,
            [&](CDialog& dlg) {
                auto page = Tab(dlg, kAnalysis);
                EXPECT_EQ(page.enabled(kCorrChannelACombo), c.channels);
                EXPECT_EQ(page.enabled(kCorrChannelBCombo), c.channels);
                // The frame length is locked and freed together with the channels.
                EXPECT_EQ(page.enabled(kCorrFrameLengthCombo), c.channels);
                EXPECT_EQ(page.enabled(kCorrOverlapEdit), c.overlap);
                EXPECT_EQ(page.enabled(kCorrAveragingCheck), c.averagingSwitch);
                EXPECT_EQ(page.enabled(kCorrAveragingCountEdit), c.count);
                // Cancel keeps the page's values out of the record, so one case cannot change the
                // next.
                plat::PressDialogButton(dlg, IDCANCEL);
            },
            c.monitoring, c.lock);
    }
}

TEST_F(CorrSettingsDialog, DisplayPageStoresDivisionsPositionsAndSwitches) {
    Run(kAnalysisAutoCorrelation, kDisplay, [&](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_EQ(page.selectedText(kCorrTimeDivCombo), "100 ms");
        // The trailing blanks belong to the item's text and must match.
        EXPECT_EQ(page.selectedText(kCorrCorrDivCombo), "0.2   ");
        EXPECT_EQ(page.text(kCorrCorrPosEdit), "-1");
        page.choose(kCorrTimeDivCombo, "500 us");
        page.setText(kCorrTimePosEdit, "-2.5");
        page.setText(kCorrAnalysisPosEdit, "1234.5");
        page.click(kCorrAutoScaleCheck);  // ticked: autoscale at the next settings notice
        page.click(kCorrRangeBarCheck);
        plat::PressDialogButton(dlg, IDOK);
    });
    // The axis is kept in milliseconds, so 500 us is stored as 0.5.
    EXPECT_DOUBLE_EQ(V(record.timeAxis.perDivision), 0.5);
    EXPECT_DOUBLE_EQ(V(record.timeAxis.start), -2.5);
    EXPECT_DOUBLE_EQ(V(record.analysisTimeAxis.start), 1234.5);
    EXPECT_EQ(V(record.autoscaleDone), 1);  // it was 0 (ticked); clicked: not ticked
    // This switch is inverted too: the click ticks the box and clears the off word.
    EXPECT_EQ(V(record.timeRange.rangeBarOff), 0);
}

// The parameter command on a correlation pane opens the analysis page; OK writes the record.
TEST(CorrSettingsCommand, ParameterCommandOnACorrelationPaneOpensItsPages) {
    settingstest::RegisterSettingsResources();
    tytest::TyDataManager dm;
    dm.SetStateFlags(kStateConditionOpen);
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
    CViewSet views;
    // Set before the default views are built, so that the host window is already known when they
    // are created.
    views.SetHostView(&host);
    views.CreateDefaultViews();
    // The command works on the selected pane of the current view, so the multi view is made
    // current here and its pane 0 is selected in the loop.
    views.SetCurrentView(views.FindView(kViewMulti, nullptr, 0));
    auto* multi = dynamic_cast<CMultiView*>(views.GetCurrentView());
    ASSERT_NE(multi, nullptr);
    for (int kind : {kAnalysisAutoCorrelation, kAnalysisCrossCorrelation}) {
        multi->ChangePaneType(kind, 0);
        multi->SetSelectedIndex(0);
        // Fetched after the change of type, in every pass, because the pane found before may not
        // be the one there now.
        auto* pane = dynamic_cast<CCorrelationGraph*>(multi->GetPane(0));
        ASSERT_NE(pane, nullptr);
        // Stays -1 if no dialog opens, so the check of the tab also proves that one did.
        int tab = -1;
        plat::ScopedDialogResponder responder;
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            // The cast holds because the responder answers only the dialog with the graph settings
            // id.
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            Tab(dlg, kAnalysis).setText(kCorrOverlapEdit, "33");
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(RunGraphSettings(views, &dm, &host, true), IDOK) << kind;
        EXPECT_EQ(tab, kAnalysis);
        EXPECT_EQ(V(pane->settings().overlapPercent), 33);
    }
}

}  // namespace
