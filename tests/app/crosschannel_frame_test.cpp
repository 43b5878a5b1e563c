// The cross-channel panes through the real program window, as a new user takes them from a
// recorded trigger: the multi view's panes switched to 自己相関, 相互相関 and ｺﾋｰﾚﾝｽ, channels
// picked in ﾊﾟﾗﾒｰﾀ設定, then 印刷 on the test printer, ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ and the view saved under a
// name and chosen again, and Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ over a number of frames on a noisy record.
// Pictures go into the folder MVX_SCREENSHOTS names, when it names one.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "crosschannel_frame_fixture.h"
#include "manager/data_file_fixture.h"
#include "res/calibration_dialogs.h"

namespace {

using crossframe::CrossChannelFrameTest;
using crossframe::kPanes;

TEST_F(CrossChannelFrameTest, PanesOfARecordArePrintedCopiedAndRestoredWithTheirViews) {
    ASSERT_TRUE(RecordOneTrigger("CCF", 1500));
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    ASSERT_GE(multi->CountPanes(), 3);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(multi);
    for (int i = 0; i < 3; ++i) {
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        EXPECT_EQ(pane->GetAnalysisType(), kPanes[i].kind);
        EXPECT_GT(pane->Result().count, 0) << i;
    }
    SaveScreenshot("corr-panes.png");

    // A cursor dragged in the auto-correlation pane moves the cross-correlation pane's with
    // "ｶｰｿﾙ　ｼﾝｸﾛ" on, through the view; the coherence and FFT-2D panes keep theirs.
    {
        const auto [autoPane, crossPane, coherence] = Switched(multi);
        ASSERT_TRUE(Switched(multi).Complete());
        autoPane->settings().cursorSyncOff = 0;
        crossPane->settings().cursorSyncOff = 0;
        coherence->settings().cursorSyncOff = 0;
        const double coherenceBefore = coherence->settings().pickup[0].position;
        RECT plot;
        autoPane->GetPlotRect(&plot);
        const int x0 = (plot.left + plot.right) / 2;  // cursor 1 at lag 0
        auto mouse = [&, pane = autoPane](UINT code, int x) {
            DisplayNotice n;
            n.code = code;
            n.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(plot.top + 30) << 16) |
                                           static_cast<std::uint16_t>(x));
            pane->OnMessage(n);
        };
        mouse(kMouseLeftDown, x0);
        mouse(kMouseMove, x0 + (plot.right - plot.left) / 5);
        mouse(kMouseLeftUp, x0 + (plot.right - plot.left) / 5);
        const double moved = autoPane->settings().cursors[0].position;
        EXPECT_GT(moved, 0.0);
        EXPECT_EQ(+crossPane->settings().cursors[0].position, moved);
        EXPECT_EQ(+coherence->settings().pickup[0].position, coherenceBefore);
        PaintNow();
        SaveScreenshot("corr-cursor-synced.png");
    }
    CRecordingDC screen(DC_KIND_SCREEN);
    const int shown = Traces(screen);
    EXPECT_GE(shown, 3);

    // 印刷 on the test printer: a PDF, and the page carries the curves the screen shows.
    PRINTDLG defaults;
    plat::GetPrinterDeviceDefaults(&defaults);
    const DEVNAMES savedNames = *defaults.hDevNames;
    const DEVMODE savedMode = *defaults.hDevMode;
    const std::string pdf = PdfPath("corr.pdf");
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", pdf}, DEVMODE{});
    Command(kCmdDataPrint);
    plat::SelectPrinter(savedNames, savedMode);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    EXPECT_EQ(mvxtest::ReadBytes(pdf).rfind("%PDF", 0), 0u);
    CRecordingDC page(DC_KIND_PRINTER, 2100, 2970, 254);
    EXPECT_EQ(Traces(page), shown);

    // ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ: the picture holds the curves.
    Command(kCmdCopyBoth);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    std::string svg;
    ASSERT_TRUE(plat::GetClipboardSvg(&svg));
    std::size_t polylines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_GE(polylines, static_cast<std::size_t>(shown));

    // The view saved under a name of its own ("ﾋﾞｭｰ追加"), another view shown, then the saved
    // one chosen from the View menu: its panes come back with their channels and curves.
    {
        plat::ScopedDialogResponder names;
        names.On(kIdViewNameDlg, [](CDialog& d) {
            d.SetDlgItemText(kIdViewNameEdit, "相関");
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdAddView);
        ASSERT_EQ(names.asked().size(), 1u);
    }
    Command(kCmdViewMainTy);
    ASSERT_EQ(Multi(), nullptr);
    Command(kCmdFirstUserView);
    multi = Multi();
    ASSERT_NE(multi, nullptr);
    PaintNow();
    for (int i = 0; i < 3; ++i) {
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        EXPECT_EQ(pane->GetAnalysisType(), kPanes[i].kind);
        EXPECT_GT(pane->Result().count, 0) << i;
    }
    CRecordingDC again(DC_KIND_SCREEN);
    EXPECT_EQ(Traces(again), shown);
    SaveScreenshot("corr-panes-restored.png");
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// The recorded trigger rewritten as 20 s at 1 kHz: ch1 white noise, ch2 the same noise plus as
// much again of its own, so the true coherence is 0.5 at every line; opened again.
class CrossChannelAveragingFrame : public CrossChannelFrameTest {
protected:
    static constexpr double kRate = 1000.0;
    static constexpr int kRows = 20000;

    void OpenNoisyRecord() {
        ASSERT_TRUE(RecordOneTrigger("AVG"));
        const DataFileHeader* recorded = app.dataManagers[0].GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        ASSERT_GE(recorded->numOfChannel, 2);
        std::vector<mvxtest::ColumnSpec> columns;
        for (int k = 0; k < recorded->numOfChannel; ++k) {
            const DataChannel& c = recorded->pDataChannel[k];
            columns.push_back({c.chanIndex, c.signal, c.subType, 1e-4, 0.0, c.size});
        }
        DataFileHeader header = mvxtest::MakeDataHeader(0, 0, 0, kRate, 1, columns, kRows);
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 0.3);
        std::vector<std::vector<std::int16_t>> rows(kRows, std::vector<std::int16_t>(columns.size(), 0));
        for (auto& row : rows) {
            const double x = noise(random);
            row[0] = static_cast<std::int16_t>(std::lround(x * 1e4));
            row[1] = static_cast<std::int16_t>(std::lround((x + noise(random)) * 1e4));
        }
        const std::string path = dataDir.File("AVG_0000_M000.MXD");
        ASSERT_NO_FATAL_FAILURE(mvxtest::WriteDataFile(path, header, mvxtest::CountRows(rows)));
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
    }
    // ｱﾍﾞﾚｰｼﾞﾝｸﾞ on the selected pane as a user fills the dialog: overlapping frames, 加算平均.
    void Average(int overlap, int frames) {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdAveragingDlg, [&](CDialog& d) {
            dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgDirection))->Choose(0);
            dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgMode))->Choose(0);
            d.SetDlgItemText(kIdAvgOverlap, std::to_string(overlap));
            d.SetDlgItemText(kIdAvgFrames, std::to_string(frames));
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdAveraging);
        ASSERT_EQ(dialogs.asked().size(), 1u);
    }
    // The texts of the view's drawing that hold `part`.
    int TextsWith(const std::string& part) {
        CRecordingDC dc(DC_KIND_SCREEN);
        View()->OnDraw(&dc);
        int count = 0;
        for (const auto& call : dc.calls())
            if (call.op == "TextOut" && call.text.find(part) != std::string::npos) ++count;
        return count;
    }
};

// Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ with 20 overlapping frames on each pane in turn: the pane's range becomes
// those frames from its start, n + (n - o)(m - 1) + 1 samples, all 20 are averaged and its
// info line says so; the coherence of the noisy pair then shows its true 0.5, where a single
// frame gives 1.0 at every line.
TEST_F(CrossChannelAveragingFrame, TwentyOverlappingFramesAreAveragedInEachPane) {
    ASSERT_NO_FATAL_FAILURE(OpenNoisyRecord());
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(multi);
    const auto [autoPane, crossPane, coherence] = Switched(multi);
    ASSERT_TRUE(Switched(multi).Complete());
    const std::vector<float>& single = coherence->Result().values;
    ASSERT_GT(coherence->Result().count, 10);
    for (int k = 1; k < coherence->Result().count; ++k) EXPECT_NEAR(single[k], 1.0, 1e-3) << k;

    constexpr int kOverlap = 50, kFrames = 20;
    const int frameSamples[] = {autoPane->settings().frameLength, crossPane->settings().frameLength,
                                static_cast<int>(coherence->settings().analysis.lines * 2.56)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kPanes[i].kind);
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        multi->SetSelectedIndex(i);
        auto* range =
            reinterpret_cast<const BYTE*>(pane->HandleNotice(DisplayNotice{nullptr, kNoticeRangeGet}));
        ASSERT_NE(range, nullptr);
        const double start = ReadDoubleAt({range, 20}, 4);
        ASSERT_NO_FATAL_FAILURE(Average(kOverlap, kFrames));
        PaintNow();
        const int n = frameSamples[i];
        const int o = kOverlap * n / 100;
        EXPECT_DOUBLE_EQ(ReadDoubleAt({range, 20}, 4), start);
        EXPECT_DOUBLE_EQ(ReadDoubleAt({range, 20}, 12),
                         start + (n + (n - o) * (kFrames - 1) + 1) * 1000.0 / kRate);
        EXPECT_EQ(pane->Result().averagedFrameCount, kFrames);
        EXPECT_EQ(TextsWith("50%n20"), i + 1);  // this pane's info line, and the earlier ones'
    }
    SaveScreenshot("corr-averaged.png");
    const CrossChannelResult& averaged = coherence->Result();
    ASSERT_GT(averaged.count, 10);
    double mean = 0.0;
    int belowOne = 0;
    for (int k = 1; k < averaged.count; ++k) {
        mean += averaged.values[k];
        belowOne += averaged.values[k] < 0.95f ? 1 : 0;
    }
    mean /= averaged.count - 1;
    EXPECT_GT(mean, 0.35);
    EXPECT_LT(mean, 0.75);
    EXPECT_GT(belowOne, (averaged.count - 1) * 9 / 10);
    // The lag-0 coefficient of the pair: 1 / sqrt(2).
    EXPECT_NEAR(crossPane->Result().values[crossPane->Result().count / 2], 0.707, 0.1);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
