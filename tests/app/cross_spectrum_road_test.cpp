// The cross-spectrum and FRF panes on the real frame as a new user meets them: a recorded
// trigger, the multi view, a pane switched to ｸﾛｽｽﾍﾟｸﾄﾗﾑ and then FRF by the graph commands, two
// channels picked in ﾊﾟﾗﾒｰﾀ設定 (the FFT pages): each computes, draws its plots in every display
// mode and follows the slider's time.
#include <gtest/gtest.h>

#include "../graph/core/settings_fixture.h"
#include "data/util/path.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "manager/view_types.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/recording_dc_query.h"
#include "support/temp_dir.h"

namespace {

using settingstest::Tab;

class CrossSpectrumRoad : public RoadTest {
protected:
    // ﾊﾟﾗﾒｰﾀ設定 on the selected pane: the first two channels (or the first twice) and the
    // shortest resolution (a short record); the tab the dialog opened on.
    int PickTwoChannels(int inputItem = 2) {
        plat::ScopedDialogResponder dialogs;
        int tab = -1;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            tab = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab();
            auto page = Tab(dlg, 3);
            page.choose(kFftChannelCombo, page.items(kFftChannelCombo)[1]);
            page.choose(kFftInputChannelCombo, page.items(kFftInputChannelCombo)[inputItem]);
            page.choose(kFftResolutionCombo, page.items(kFftResolutionCombo)[0]);
            plat::PressDialogButton(dlg, IDOK);
        });
        Command(kCmdParameterSettings);
        return tab;
    }
};

// The solid polylines of the pane drawn on `dc` as a 1000 x 700 multi view would draw it.
int Traces(CGraph2D* pane, CRecordingDC& dc) {
    pane->SetRect(RECT{0, 0, 1000, 700});
    pane->Draw(&dc, 0);
    return static_cast<int>(mvxtest::SolidPolylines(dc).size());  // not the pick-ups' marks
}
int Traces(CGraph2D* pane) {
    CRecordingDC screen;
    return Traces(pane, screen);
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

    // 印刷 on the PDF printer and ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ carry the FRF's gain and phase.
    PaintNow();
    SaveScreenshot("frf-pane.png");
    const std::string pdf = PdfPath("frf.pdf");
    {
        ScopedPdfPrinter printer(pdf);
        Command(kCmdDataPrint);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    EXPECT_EQ(mvxtest::ReadBytes(pdf).rfind("%PDF", 0), 0u);
    auto* frf = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
    ASSERT_NE(frf, nullptr);
    CRecordingDC page(DC_KIND_PRINTER, 2100, 2970, 254);
    EXPECT_EQ(Traces(frf, page), 2);
    Command(kCmdCopyBoth);
    std::string svg;
    ASSERT_TRUE(plat::GetClipboardSvg(&svg));
    std::size_t polylines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_GE(polylines, 2u);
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
    // Its frame is centred on the time position, in the read-out as in the file.
    AnalysisChannel channel;
    ASSERT_TRUE(LookUpAnalysisChannel(pane->settings().analysis.channel, true, &channel));
    const double half =
        static_cast<int>(pane->settings().analysis.lines * 2.56) / 2 * 1000.0 / channel.channel->samplingRate;
    const std::string range = FormatText("%.3f<->%.3fms", t - half, t + half);
    EXPECT_EQ(ReadOutRange(*pane), range);
    EXPECT_EQ(CsvRangeLine(csv), FormatText("時間範囲(ms),%.3f,<->,%.3f", t - half, t + half));
}

// While the simulated recorder runs, a cross-spectrum pane and an FRF pane of ch1 with itself
// show the newest frame live: the spectrum's line at rate/360 with phase 0, the gain 1 there.
TEST_F(CrossSpectrumRoad, MonitoringShowsTheLiveSpectraOfAChannelWithItself) {
    OpenCondition("CRSL");
    Command(kCmdViewMulti);
    auto* multi = dynamic_cast<CMultiView*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    const UINT commands[] = {kCmdAnalysisCrossSpectrum, kCmdAnalysisTransferFunction};
    for (int i = 0; i < 2; ++i) {
        multi->SetSelectedIndex(i);
        Command(commands[i]);
        PickTwoChannels(1);
        auto* pane = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        ASSERT_EQ(+pane->settings().analysis.channel, +pane->settings().analysis.inputChannel);
        pane->settings().liveAveraging.off = 1;
    }
    auto* cross = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(0));
    auto* frf = dynamic_cast<CCrossSpectrumGraph*>(multi->GetPane(1));
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(frf, nullptr);
    EXPECT_EQ(cross->GetAnalysisType(), kAnalysisCrossSpectrum);
    EXPECT_EQ(frf->GetAnalysisType(), kAnalysisTransferFunction);

    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    boxes.Push(IDYES);
    Command(kCmdMonitorStart);
    ASSERT_NE(State() & kStateMonitoring, 0);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;  // no not-available box
    EXPECT_TRUE(cross->MonitorStarted());
    EXPECT_TRUE(frf->MonitorStarted());
    ASSERT_TRUE(PumpUntil([&] { return cross->Result().count > 1 && frf->Result().count > 1; }));
    plat::PumpMessagesFor(300);
    SaveScreenshot("cross-spectrum-live.png");

    const ChanData* ch1 = CurrentManager()->GetChanData(CurrentManager()->FindChanData(1));
    ASSERT_NE(ch1, nullptr);
    const double line = 1000.0 / ch1->deltaTime / 360.0;  // ch1 turns one degree a sample
    const CrossChannelResult& r = cross->Result();
    int peak = 1;
    for (int k = 1; k < r.count; ++k)
        if (r.values[k] > r.values[peak]) peak = k;
    EXPECT_NEAR(peak * r.step, line, r.step);
    EXPECT_NEAR(cross->PhaseValues()[peak], 0.0, 1e-3);
    ASSERT_GT(frf->Result().count, peak);
    EXPECT_NEAR(frf->Result().values[peak], 1.0, 1e-4);
    EXPECT_NEAR(frf->PhaseValues()[peak], 0.0, 1e-3);

    Command(kCmdMonitorStop);
    EXPECT_EQ(State() & kStateMonitoring, 0);
}

}  // namespace
