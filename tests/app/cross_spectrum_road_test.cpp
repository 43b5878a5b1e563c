// The cross-spectrum and FRF panes on the real frame as a new user meets them: a recorded
// trigger, the multi view, a pane switched to ｸﾛｽｽﾍﾟｸﾄﾗﾑ and then FRF by the graph commands, two
// channels picked in ﾊﾟﾗﾒｰﾀ設定 (the FFT pages): each computes, draws its plots in every display
// mode and follows the slider's time.
#include <gtest/gtest.h>

#include "../graph/core/settings_fixture.h"
#include "data/util/path.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/spectrum/fft_analysis_page.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

using settingstest::Tab;

class CrossSpectrumRoad : public RoadTest {
protected:
    // ﾊﾟﾗﾒｰﾀ設定 on the selected pane: the first two channels and the shortest resolution (a
    // short record); the tab the dialog opened on.
    int PickTwoChannels() {
        plat::ScopedDialogResponder dialogs;
        int tab = -1;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            auto page = Tab(dlg, 3);
            page.choose(kFftChannelCombo, page.items(kFftChannelCombo)[1]);
            page.choose(kFftInputChannelCombo, page.items(kFftInputChannelCombo)[2]);
            page.choose(kFftResolutionCombo, page.items(kFftResolutionCombo)[0]);
            plat::PressDialogButton(dlg, IDOK);
        });
        Command(kCmdParameterSettings);
        return tab;
    }
};

// The solid polylines of the pane drawn as a 1000 x 700 multi view would draw it.
int Traces(CGraph2D* pane) {
    pane->SetRect(RECT{0, 0, 1000, 700});
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    int traces = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.penStyle == PS_SOLID && call.points.size() > 2 &&
            call.rop2 != R2_NOTXORPEN)  // not the pick-ups' marks
            ++traces;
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

        EXPECT_EQ(PickTwoChannels(), 3) << kind;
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

// Data > CSV出力 > 全ﾃﾞｰﾀ on a cross-spectrum pane: the save dialog proposes the pane's name
// (the data file's title, CRS and channel B) and the file holds every displayed line.
TEST_F(CrossSpectrumRoad, TheCsvCommandWritesTheSpectrumListUnderThePanesName) {
    ASSERT_TRUE(RecordOneTrigger("CRSC"));
    Command(kCmdViewMulti);
    auto* multi = dynamic_cast<CMultiView*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    multi->SetSelectedIndex(1);
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdAnalysisCrossSpectrum);
    auto* pane = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
    ASSERT_NE(pane, nullptr);
    PickTwoChannels();
    pane = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
    ASSERT_NE(pane, nullptr);
    const double t = app.dataManagers[0].GetDataLength() * 0.25;
    DisplayNotice time;
    time.code = kNoticeTimePosition;
    time.wParam = reinterpret_cast<WPARAM>(&t);
    pane->HandleNotice(time);
    ASSERT_GT(pane->Result().count, 1);
    pane->settings().timeBarOff = 0;
    pane->settings().pickup[2].hidden = 0;
    pane->settings().pickup[2].position = 1e6;  // beyond the axis: a flag
    PaintNow();
    SaveScreenshot("cross-spectrum-pickups.png");

    const std::string csv = dataDir.File("cross.CSV");
    std::string proposed;
    plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
        if (request.kind != plat::CommonDialogKind::kFileSave) return false;
        proposed = request.initialName;
        request.paths = {csv};
        return true;
    });
    Command(kCmdDataCsvAll);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    char name[MAX_PATH] = {};
    app.dataManagers[0].GetDataFileName(name);
    std::string title = SplitPath(name).name;
    EXPECT_EQ(proposed, title + ".CRS.ch2.CSV");
    const std::string bytes = mvxtest::ReadBytes(csv);
    const std::size_t header = bytes.find("周波数(Hz),振幅,単位,位相,単位\r\n");
    ASSERT_NE(header, std::string::npos);
    int rows = 0;
    for (std::size_t at = bytes.find('\n', header); at != std::string::npos && at + 1 < bytes.size();
         at = bytes.find('\n', at + 1))
        ++rows;
    EXPECT_EQ(rows, pane->Result().count);
}

}  // namespace
