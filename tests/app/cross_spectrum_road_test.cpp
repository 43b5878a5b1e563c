// The cross-spectrum and FRF panes on the real frame as a new user meets them: a recorded
// trigger, the multi view, a pane switched to ｸﾛｽｽﾍﾟｸﾄﾗﾑ and then FRF by the graph commands, two
// channels picked in ﾊﾟﾗﾒｰﾀ設定 (the FFT pages): each computes, draws its plots in every display
// mode and follows the slider's time.
#include <gtest/gtest.h>

#include "../graph/core/settings_fixture.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/spectrum/fft_analysis_page.h"
#include "manager/view_types.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

using settingstest::Tab;

class CrossSpectrumRoad : public RoadTest {};

// The solid polylines of the pane drawn as a 1000 x 700 multi view would draw it.
int Traces(CGraph2D* pane) {
    pane->SetRect(RECT{0, 0, 1000, 700});
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    int traces = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.penStyle == PS_SOLID && call.points.size() > 2) ++traces;
    return traces;
}

TEST_F(CrossSpectrumRoad, APaneSwitchedToEachKindAndGivenTwoChannelsDrawsItsPlots) {
    ASSERT_TRUE(RecordOneTrigger("CRSS"));
    Command(kCmdViewMulti);
    auto* multi = dynamic_cast<CMultiView*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    multi->SetSelectedIndex(1);

    plat::ScopedMessageBoxResponder boxes;
    const std::pair<UINT, int> steps[] = {{kCmdAnalysisCrossSpectrum, kAnalysisCrossSpectrum},
                                          {kCmdAnalysisTransferFunction, kAnalysisTransferFunction}};
    for (const auto& [command, kind] : steps) {
        Command(command);
        auto* pane = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
        ASSERT_NE(pane, nullptr) << kind;
        ASSERT_EQ(pane->GetAnalysisType(), kind);

        plat::ScopedDialogResponder dialogs;
        int tab = -1;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            auto page = Tab(dlg, 3);
            page.choose(kFftChannelCombo, page.items(kFftChannelCombo)[1]);
            page.choose(kFftInputChannelCombo, page.items(kFftInputChannelCombo)[2]);
            page.choose(kFftResolutionCombo, page.items(kFftResolutionCombo)[0]);  // a short record
            plat::PressDialogButton(dlg, IDOK);
        });
        Command(kCmdParameterSettings);
        EXPECT_EQ(tab, 3) << kind;
        pane = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
        ASSERT_NE(pane, nullptr);
        EXPECT_NE(+pane->settings().analysis.channel, +pane->settings().analysis.inputChannel);

        // The slider's time: the middle of the record, then a quarter.
        for (double part : {0.5, 0.25}) {
            const double t = app.dataManagers[0].GetDataLength() * part;
            DisplayNotice time;
            time.code = kNoticeTimePosition;
            time.wParam = reinterpret_cast<WPARAM>(&t);
            pane->HandleNotice(time);
            EXPECT_DOUBLE_EQ(pane->GetTimePosition(), t);
            EXPECT_GT(pane->Result().count, 1) << kind;
        }
        for (int mode : {0, 1, 2}) {
            pane->settings().graphType = mode;
            EXPECT_EQ(Traces(pane), mode == 2 ? 2 : 1) << kind << " mode " << mode;
        }
        pane->settings().graphType = 2;
    }
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;  // no not-available box
}

}  // namespace
