// The frame's graph-settings commands on the view set: which views and panes open the dialog,
// on which tab, with which lock, and the notice that follows OK.
#include "graph/core/graph_settings_cmd.h"

#include <gtest/gtest.h>

#include "graph/core/fft_analysis_page.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/dummy_family.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "manager/data_file_manager.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "settings_fixture.h"

namespace {

using settingstest::Tab;

// Notes the code of each notice and then passes it to the real view set, so the graphs still react
// as usual while the tests can check what was sent and in which order.
class NoticeViewSet : public CViewSet {
public:
    intptr_t SendNotice(const DisplayNotice& notice) override {
        notices.push_back(notice.code);
        return CViewSet::SendNotice(notice);
    }
    std::vector<UINT> notices;
};

// Runs the settings commands on a complete set of default views with a condition open. Tests
// choose a view or pane, call Open with an answer for the dialog, and check the tab, the result
// and the notices.
class GraphSettingsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        dm.SetStateFlags(kStateConditionOpen);
        ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
        // The host window has to exist before the view set gets it, and the default views are
        // created with it in place.
        views.SetHostView(&host);
        views.CreateDefaultViews();
    }
    // Makes the multi view current as a side effect, because the command acts on the current view.
    // Returns null if that view is of another class.
    CMultiView* Multi() {
        views.SetCurrentView(views.FindView(kViewMulti, nullptr, 0));
        return dynamic_cast<CMultiView*>(views.GetCurrentView());
    }
    // Gives the index of the first pane of the type, ready for SetSelectedIndex, or -1 when the
    // view has none.
    int PaneOfType(CMultiView* multi, int type) {
        for (int i = 0; i < multi->CountPanes(); ++i) {
            if (multi->GetPane(i)->GetAnalysisType() == type) return i;
        }
        return -1;
    }
    // Runs a command; the tab the dialog opened on, -1 when none opened.
    int Open(bool parameters, const std::function<void(CDialog&)>& answer, INT_PTR* result = nullptr) {
        // The responder lives for this one call, so each command gets only the answer passed with
        // it.
        plat::ScopedDialogResponder responder;
        int tab = -1;
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            // The tab is read before the answer runs, since the answer may itself switch tabs.
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            answer(dlg);
        });
        const INT_PTR r = RunGraphSettings(views, &dm, &host, parameters);
        if (result) *result = r;
        return tab;
    }

    CDataFileManager dm;
    CWnd host;
    NoticeViewSet views;
};

void PressOk(CDialog& dlg) {
    plat::PressDialogButton(dlg, IDOK);
}

TEST_F(GraphSettingsCommand, MainTyViewOpensOnTheFirstTabForBothCommands) {
    views.SetCurrentView(views.FindView(kViewMainTy, nullptr, 0));
    auto* graph = dynamic_cast<CMainTyGraph*>(views.GetCurrentView());
    ASSERT_NE(graph, nullptr);
    // Starting from 0 gives the single click on the check box a known result: the flag must be 1
    // after OK.
    graph->settings().gridOff = 0;
    // The answer moves to tab 1, yet 0 is expected, because Open reports the tab that was current
    // when the dialog appeared.
    EXPECT_EQ(Open(true,
                   [](CDialog& dlg) {
                       settingstest::ChooseTab(dlg, 1);
                       Tab(dlg, 1).click(kTyGridCheck);
                       PressOk(dlg);
                   }),
              0);
    EXPECT_EQ(graph->settings().gridOff, 1);
    EXPECT_EQ(Open(false, PressOk), 0);
    // OK after the parameters command sends kNoticeParametersChanged, and after the other command
    // kNoticeDisplayChanged, one notice for each dialog.
    EXPECT_EQ(views.notices, (std::vector<UINT>{kNoticeParametersChanged, kNoticeDisplayChanged}));
    // Cancel sends nothing.
    EXPECT_EQ(Open(false, [](CDialog& dlg) { plat::PressDialogButton(dlg, IDCANCEL); }), 0);
    EXPECT_EQ(views.notices.size(), 2u);
}

TEST_F(GraphSettingsCommand, PanesOpenOnTheTabOfTheirFamily) {
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    const int ty = PaneOfType(multi, kAnalysisTy);
    const int fft = PaneOfType(multi, kAnalysisFft2D);
    // PaneOfType answers -1 for a missing type, which must not go on to SetSelectedIndex.
    ASSERT_GE(ty, 0);
    ASSERT_GE(fft, 0);
    multi->SetSelectedIndex(ty);
    EXPECT_EQ(Open(true, PressOk), 0);
    EXPECT_EQ(Open(false, PressOk), 0);
    multi->SetSelectedIndex(fft);
    // The command makes a difference only for the spectrum pane: parameters opens its analysis tab
    // 3, the other command tab 0. The time-series pane opens on tab 0 both times.
    EXPECT_EQ(Open(true, PressOk), 3);
    EXPECT_EQ(Open(false, PressOk), 0);
    // The codes alternate with the command, 7 for parameters and 8 for the other, whichever pane
    // is selected.
    EXPECT_EQ(views.notices, (std::vector<UINT>{7, 8, 7, 8}));
}

TEST_F(GraphSettingsCommand, AnAveragingFft2dLocksItsAnalysisWhileMonitoringIsPassedOn) {
    CMultiView* multi = Multi();
    const int fft = PaneOfType(multi, kAnalysisFft2D);
    multi->SetSelectedIndex(fft);
    auto* pane = dynamic_cast<CFft2DGraph*>(multi->GetPane(fft));
    ASSERT_NE(pane, nullptr);
    // With singleFrame at 0 the pane averages, and the dialog must then keep the analysis channel
    // locked.
    pane->options().singleFrame = 0;
    // Starts as the opposite of the expected answer, so the check cannot pass if the dialog never
    // opens.
    bool channelEnabled = true;
    Open(true, [&](CDialog& dlg) {
        channelEnabled = Tab(dlg, 3).enabled(kFftChannelCombo);
        PressOk(dlg);
    });
    EXPECT_FALSE(channelEnabled);
    pane->options().singleFrame = 1;
    // Monitoring reaches the dialog through the data manager's state flags. It disables a control
    // on the first page, while the channel is free again because singleFrame is now 1.
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    bool rangeBarEnabled = true;
    Open(true, [&](CDialog& dlg) {
        channelEnabled = Tab(dlg, 3).enabled(kFftChannelCombo);
        rangeBarEnabled = Tab(dlg, 0).enabled(1459);
        PressOk(dlg);
    });
    EXPECT_TRUE(channelEnabled);
    EXPECT_FALSE(rangeBarEnabled);
}

TEST_F(GraphSettingsCommand, TrackingPanesAndViewsOpenTheirPagesOnTheAnalysisTabForParameters) {
    CMultiView* multi = Multi();
    INT_PTR result = 0;
    // The pane is replaced by one of the tracking kind before it is selected, so the command finds
    // the new graph.
    multi->ChangePaneType(kAnalysisCrTrack2D, 0);
    multi->SetSelectedIndex(0);
    EXPECT_EQ(Open(true, PressOk, &result), 3);
    EXPECT_EQ(result, IDOK);
    // Here the current view is itself the graph, with no pane to select, and the command without
    // parameters opens on tab 0.
    views.SetCurrentView(views.FindView(kViewCrTrack3D, nullptr, 0));
    EXPECT_EQ(Open(false, PressOk, &result), 0);
    EXPECT_EQ(result, IDOK);
}

TEST_F(GraphSettingsCommand, GraphsWithoutPagesHereOpenNothing) {
    CMultiView* multi = Multi();
    INT_PTR result = 0;
    // Replaces the creator in the family's descriptor, so panes of this kind are built without
    // settings pages. It must be registered before ChangePaneType asks for the kind.
    dummyfamily::ScopedDummyFamily pageless(
        [](GraphKindDescriptor& d) { d.createPane = dummyfamily::NewPagelessGraph; });
    multi->ChangePaneType(dummyfamily::kKind, 0);
    multi->SetSelectedIndex(0);
    EXPECT_EQ(Open(true, PressOk, &result), -1);
    // The two refusals have different results: this pane belongs to a settings family but has no
    // pages, while the bar graph view below belongs to no family.
    EXPECT_EQ(result, kSettingsPagesNotBuilt);
    views.SetCurrentView(views.FindView(kViewBarGraph, nullptr, 0));
    EXPECT_EQ(Open(true, PressOk, &result), -1);
    EXPECT_EQ(result, kSettingsNoFamily);
    // No dialog opened, so there was no OK and nothing may have been announced to the views.
    EXPECT_TRUE(views.notices.empty());
}

}  // namespace
