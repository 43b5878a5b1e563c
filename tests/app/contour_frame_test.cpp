// The colour-contour pane through the real program window: a record of the sine table, the
// multi view's pane switched to "ｶﾗｰｺﾝﾀｰ" from the graph-switch command, ch1 chosen on the
// parameter page; the map fitted to its band at rate / 360, the frequency spin's up arrow, the
// Ctrl-click zoom with the pointer moved, zoom-back and the auto-scale from the menus.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/mvx_view.h"
#include "fake_wave_audio.h"
#include "file_dialog_answers.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/level_colours.h"
#include "graph/core/multi_view.h"
#include "graph/spectrum/contour_graph.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/ty_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// The index of a colour in the level ramp; -1 for another colour.
int RampIndex(COLORREF c) {
    for (int k = 0; k < kLevelColourCount; ++k)
        if (LevelColourTable(k) == c) return k;
    return -1;
}

class ContourFrameTest : public RoadTest {
protected:
    // The multi view with its third FFT-2D pane switched to the contour and ch1 chosen on its
    // parameter page, as a user would; null when a step fails.
    CFftContourGraph* ContourPane(CMultiView** multiOut, int index) {
        auto* multi = ShowMultiView();
        if (multi == nullptr) return nullptr;
        *multiOut = multi;
        multi->SetSelectedIndex(index);
        Command(kCmdGraphColorContour);
        PaintNow();
        auto* pane = dynamic_cast<CFftContourGraph*>(multi->GetPane(index));
        if (pane == nullptr) return nullptr;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<CGraphSettingsDlg&>(d);
            auto* combo = dynamic_cast<CComboBox*>(dlg.GetPage(3)->GetDlgItem(kFftChannelCombo));
            if (combo != nullptr)
                for (int i = 0; i < combo->GetCount(); ++i)
                    if (combo->GetLBText(i).rfind("ch1 ", 0) == 0) combo->Choose(i);
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdParameterSettings);
        PaintNow();
        return pane;
    }
};

TEST_F(ContourFrameTest, ASwitchedPaneShowsTheSineBandAndAnswersItsControlsAndTheMenus) {
    ASSERT_TRUE(RecordFor("CC", 3000));
    auto* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    multi->SetSelectedIndex(1);
    Command(kCmdGraphColorContour);
    PaintNow();
    auto* pane = dynamic_cast<CFftContourGraph*>(multi->GetPane(1));
    ASSERT_NE(pane, nullptr);

    // ch1 on the parameter page: the first settings notice fits the axes to the spectra.
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetPage(3)->GetDlgItem(kFftChannelCombo));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetLBText(i).rfind("ch1 ", 0) == 0) combo->Choose(i);
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdParameterSettings);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    PaintNow();
    ASSERT_FALSE(pane->spectra().DisplayFrames().empty());
    EXPECT_EQ(std::int32_t{pane->settings().autoScaleOff}, 1);
    const double spacing = pane->spectra().LineSpacing();
    const double fTop = pane->spectra().DisplayFrames().front().count * spacing;
    EXPECT_GE(double{pane->settings().freqAxis.end}, fTop);
    EXPECT_LT(double{pane->settings().freqAxis.end}, 2 * fTop);

    // Channel 1 of the sine table turns one degree a sample: its band lies at rate / 360.
    const ChanData* data =
        CurrentManager()->GetChanData(CurrentManager()->FindChanData(pane->settings().analysis.channel));
    ASSERT_NE(data, nullptr);
    const double band = 1000.0 / data->deltaTime / 360.0;
    const SpectrumFrame& middle = pane->spectra().DisplayFrames()[pane->spectra().DisplayFrames().size() / 2];
    int peak = 1;
    for (int k = 1; k < middle.count; ++k)
        if (middle.values[k] > middle.values[peak]) peak = k;
    EXPECT_NEAR(peak * spacing, band, spacing);
    SaveScreenshot("contour-pane.png");

    // The band lies in the lowest pixel rows: "  1 Hz" a division from the frequency combo
    // shows it over the plot's height, in the upper colours; 8 Hz is in the lowest.
    CComboBox* freqStep = pane->Combo(kContourFreqStep);
    ASSERT_NE(freqStep, nullptr);
    freqStep->Choose(freqStep->FindStringExact(-1, "  1 Hz"));
    EXPECT_DOUBLE_EQ(double{pane->settings().freqAxis.end}, 10.0);
    RECT client{};
    View()->GetClientRect(&client);
    {
        CImageDC image(client.right, client.bottom);
        Picture(image);
        const int x = pane->TimeToPixel(middle.time);
        EXPECT_GT(RampIndex(image.GetPixel(x, pane->FrequencyToPixel(peak * spacing))), 150);
        EXPECT_LT(RampIndex(image.GetPixel(x, pane->FrequencyToPixel(8.0))), 20);
    }
    SaveScreenshot("contour-pane-band.png");

    // The up arrow of the frequency spin: the axis one division up.
    const double position = pane->settings().freqAxis.position, perDiv = pane->settings().freqAxis.perDiv;
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(
        View()->GetDlgItem(kContourSideBaseId + 5 * kContourFreqSpin + pane->GetPanePosition()));
    ASSERT_NE(spin, nullptr);
    spin->Step(1);
    EXPECT_DOUBLE_EQ(double{pane->settings().freqAxis.position}, position + perDiv);
    spin->Step(-1);
    EXPECT_DOUBLE_EQ(double{pane->settings().freqAxis.position}, position);

    // Ctrl-click in the plot: a finer time step around the point, the pointer kept on its time.
    RECT plot;
    pane->GetPlotRect(&plot);
    const POINT at{(plot.left + 2 * plot.right) / 3, (plot.top + plot.bottom) / 2};
    const double t = pane->PixelToTime(at.x);
    const double before = pane->settings().timeAxis.perDiv;
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        plat::DispatchQueuedMessage(View()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                                    MAKELPARAM(at.x, at.y));
        plat::DispatchQueuedMessage(View()->m_hWnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(at.x, at.y));
    }
    EXPECT_LT(double{pane->settings().timeAxis.perDiv}, before);
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT expected{pane->TimeToPixel(t), at.y};
    View()->ClientToScreen(&expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    CComboBox* timeStep = pane->Combo(kContourTimeStep);
    ASSERT_NE(timeStep, nullptr);
    EXPECT_EQ(static_cast<double>(timeStep->GetItemData(timeStep->GetCurSel())) * 0.001,
              double{pane->settings().timeAxis.perDiv});

    // "ｵｰﾄｽｹｰﾙ" fits the axes again.
    Command(kCmdAutoScale);
    EXPECT_DOUBLE_EQ(double{pane->settings().freqAxis.position}, 0.0);
    EXPECT_EQ(double{pane->settings().timeAxis.perDiv}, before);
    PaintNow();
    SaveScreenshot("contour-pane-autoscaled.png");
}

TEST_F(ContourFrameTest, TheOtherPanesFollowTheContoursMarkersAndItFollowsTheirs) {
    ASSERT_TRUE(RecordFor("CS", 3000));
    CMultiView* multi = nullptr;
    CFftContourGraph* pane = ContourPane(&multi, 3);
    ASSERT_NE(pane, nullptr);
    ASSERT_FALSE(pane->spectra().DisplayFrames().empty());
    auto* ty = dynamic_cast<CTyGraph*>(multi->GetPane(0));
    auto* fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(1));
    ASSERT_NE(ty, nullptr);
    ASSERT_NE(fft, nullptr);
    ty->settings().fftSyncOff = 0;
    fft->settings().contourSyncOff = 0;
    pane->settings().timeBarOff = 0;
    PaintNow();

    // The frame marker lies on the axis start: a label at the marker row's left end. Dragged
    // into the map it lands on a frame; the T-Y window moves there, the FFT-2D range follows.
    ASSERT_EQ(pane->markerLabelsBefore().size(), 2u);
    const RECT label = pane->markerLabelsBefore()[0].rect;
    RECT plot;
    pane->GetPlotRect(&plot);
    const POINT to{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    Drag(POINT{label.left + 3, (label.top + label.bottom) / 2}, to);
    const double t = pane->settings().frameMarker.position;
    EXPECT_GT(t, 0.0);
    const int k = pane->FindFrameIndex(t);
    ASSERT_GE(k, 0);
    EXPECT_EQ(double{pane->spectra().DisplayFrames()[k].time}, t);
    EXPECT_NEAR(double{ty->settings().viewStart}, t, 1.0);
    EXPECT_GT(double{ty->settings().viewEnd}, t);
    EXPECT_EQ(double{fft->settings().rangeStart}, t);
    EXPECT_EQ(double{fft->settings().rangeEnd}, double{pane->settings().rangeMarker.position});
    SaveScreenshot("contour-markers-dragged.png");

    // Selecting the contour pane again announces its markers once more.
    ty->settings().viewStart = 0.0;
    ty->settings().viewEnd = 10.0;
    multi->SelectPane(0);
    multi->SelectPane(3);
    EXPECT_NEAR(double{ty->settings().viewStart}, t, 1.0);

    // A T-Y cursor dragged: the contour's frame marker follows, snapped to a frame, only with
    // its synchronisation on.
    RECT tyPlot;
    ty->GetPlotRect(&tyPlot);
    ASSERT_FALSE(ty->engine().cursors().leftIndicators().empty());
    const int x1 = tyPlot.left + (tyPlot.right - tyPlot.left) / 3,
              x2 = tyPlot.left + (tyPlot.right - tyPlot.left) / 2;
    pane->settings().cursorSyncOff = 1;
    Drag(POINT{(ty->engine().cursors().leftIndicators()[0].rect.left +
                ty->engine().cursors().leftIndicators()[0].rect.right) /
                   2,
               (ty->engine().cursors().leftIndicators()[0].rect.top +
                ty->engine().cursors().leftIndicators()[0].rect.bottom) /
                   2},
         POINT{x1, tyPlot.bottom - 5});
    const double first = ty->settings().cursors[0].position;
    ASSERT_GT(first, 0.0);
    EXPECT_EQ(double{pane->settings().frameMarker.position}, t);
    pane->settings().cursorSyncOff = 0;
    Drag(POINT{x1, tyPlot.bottom - 5}, POINT{x2, tyPlot.bottom - 5});
    const double second = ty->settings().cursors[0].position;
    ASSERT_GT(second, first);
    const int f = pane->FindFrameIndex(second);
    ASSERT_GE(f, 0);
    EXPECT_EQ(double{pane->settings().frameMarker.position}, double{pane->spectra().DisplayFrames()[f].time});
    EXPECT_GE(double{pane->settings().frameMarker.position}, second);
    SaveScreenshot("contour-markers-followed.png");
}

// The Data menu on the pane: CSV出力 writes the matrix and 抽出 the pick-up list where the save
// dialog says; 音再生 plays the marker range with the playback cursor crossing the map, gone again
// when the sound stops.
TEST_F(ContourFrameTest, TheDataMenuWritesTheFilesAndPlaysTheRangeBackWithItsCursor) {
    ASSERT_TRUE(RecordFor("CD", 3000));
    CMultiView* multi = nullptr;
    CFftContourGraph* pane = ContourPane(&multi, 1);
    ASSERT_NE(pane, nullptr);
    const auto& frames = pane->spectra().DisplayFrames();
    ASSERT_GE(frames.size(), 4u);
    const ChanData* data =
        CurrentManager()->GetChanData(CurrentManager()->FindChanData(pane->settings().analysis.channel));
    ASSERT_NE(data, nullptr);
    const double band = 1000.0 / data->deltaTime / 360.0, spacing = pane->spectra().LineSpacing();

    mvxtest::TempDir out;
    std::string target = out.File("matrix.CSV");
    const SaveDialogsTo files(&target);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTextTableDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataCsvAll);
    const std::string matrix = mvxtest::ReadBytes(target);
    std::size_t rows = 0;
    for (char c : matrix) rows += c == '\n' ? 1 : 0;
    EXPECT_GT(rows, frames.size());

    target = out.File("pickup.CSV");
    Command(kCmdExtractAll);
    const std::string list = mvxtest::ReadBytes(target);
    const std::size_t head = list.find("\nNo,");
    ASSERT_NE(head, std::string::npos) << list;
    double time = 0.0, frequency = 0.0;
    ASSERT_EQ(std::sscanf(list.c_str() + list.find('\n', head + 1) + 1, "1,%lf,%lf,", &time, &frequency), 2);
    EXPECT_NEAR(frequency, band, spacing);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;

    // A range over the middle frames, played: the cursor sits at start + the device's position.
    SpectrumGraphSettings& s = pane->settings();
    s.frameMarker.position = s.rangeStart = frames[frames.size() / 4].time;
    s.rangeMarker.position = s.rangeEnd = frames[3 * frames.size() / 4].time;
    PaintNow();
    RECT plot;
    pane->GetPlotRect(&plot);
    auto column = [&](int x) {
        RECT client{};
        View()->GetClientRect(&client);
        CImageDC image(client.right, client.bottom);
        Picture(image);
        std::string pixels;
        for (int y = plot.top + 1; y < plot.bottom; ++y) pixels += std::to_string(image.GetPixel(x, y)) + ",";
        return pixels;
    };
    const DWORD played = 200;
    const int x = pane->TimeToPixel(s.rangeStart + played);
    const std::string before = column(x);
    FakeAudio audio;
    plat::WaveAudioService* previous = plat::SetWaveAudioService(&audio);
    bool crossed = false;
    dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
        audio.position = played;
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundPlay))->Click();
        crossed = PumpUntil([&] { return column(x) != before; }, 5);
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundStop))->Click();
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdSoundPlayback);
    plat::SetWaveAudioService(previous);
    EXPECT_EQ(audio.plays, 1);
    EXPECT_TRUE(crossed);
    EXPECT_EQ(column(x), before);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
}

}  // namespace
