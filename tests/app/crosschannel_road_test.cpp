// The cross-channel panes on the real frame as a new user meets them: a recorded trigger, the
// multi view, its panes switched to 自己相関, 相互相関 and ｺﾋｰﾚﾝｽ by the graph commands, their
// channels picked in ﾊﾟﾗﾒｰﾀ設定: curves are computed and drawn, and follow the slider's time.
#include <gtest/gtest.h>

#include "../graph/core/settings_fixture.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/corr_settings_page_ids.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "support/recording_dc_query.h"

namespace {

using settingstest::Tab;

class CrossChannelRoad : public RoadTest {};

// The pane drawn as the multi view of a 1000 x 700 window would draw it.
int TracePoints(CGraph2D* pane) {
    pane->SetRect(RECT{0, 0, 1000, 700});
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    std::size_t points = 0;
    for (const auto* call : mvxtest::SolidPolylines(dc)) points += call->points.size();
    return static_cast<int>(points);
}

TEST_F(CrossChannelRoad, PanesSwitchedAndGivenChannelsDrawTheirCurves) {
    ASSERT_TRUE(RecordOneTrigger("CORR"));
    ASSERT_NE(State() & kStateDataOpen, 0);
    Command(kCmdViewMulti);
    auto* multi = dynamic_cast<CMultiView*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    ASSERT_GE(multi->CountPanes(), 3);

    plat::ScopedMessageBoxResponder boxes;
    struct Step {
        UINT command;
        int kind;
        int channelCombo;
    };
    const Step steps[] = {{kCmdAnalysisAutoCorrelation, kAnalysisAutoCorrelation, kCorrChannelACombo},
                          {kCmdAnalysisCrossCorrelation, kAnalysisCrossCorrelation, kCorrChannelBCombo},
                          {kCmdAnalysisCoherence, kAnalysisCoherence, kFftInputChannelCombo}};
    for (int i = 0; i < 3; ++i) {
        const Step& s = steps[i];
        multi->SetSelectedIndex(i);
        Command(s.command);
        CGraph2D* pane = multi->GetPane(i);
        ASSERT_EQ(pane->GetAnalysisType(), s.kind);
        // With no channels yet: an empty plot.
        EXPECT_EQ(TracePoints(pane), 0) << s.kind;

        plat::ScopedDialogResponder dialogs;
        int tab = -1;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            auto page = Tab(dlg, 3);
            const int first = s.kind == kAnalysisCoherence ? kFftChannelCombo : kCorrChannelACombo;
            page.choose(first, page.items(first)[1]);
            if (s.channelCombo != first) page.choose(s.channelCombo, page.items(s.channelCombo)[2]);
            // The record is short: the shortest frame.
            const int frame = s.kind == kAnalysisCoherence ? kFftResolutionCombo : kCorrFrameLengthCombo;
            page.choose(frame, page.items(frame)[0]);
            plat::PressDialogButton(dlg, IDOK);
        });
        Command(kCmdParameterSettings);
        EXPECT_EQ(tab, 3) << s.kind;
        pane = multi->GetPane(i);
        auto* cross = dynamic_cast<CCrossChannelGraph*>(pane);
        ASSERT_NE(cross, nullptr);
        // The slider's time: the middle of the record.
        const double t = app.dataManagers[0].GetDataLength() / 2;
        DisplayNotice time;
        time.code = kNoticeTimePosition;
        time.wParam = reinterpret_cast<WPARAM>(&t);
        pane->HandleNotice(time);
        EXPECT_GT(cross->Result().count, 0) << s.kind;
        EXPECT_GT(TracePoints(pane), 2) << s.kind;
    }
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;  // no not-available box
}

}  // namespace
