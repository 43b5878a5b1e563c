// The cross-channel panes through the real program window, as a new user takes them from a
// recorded trigger: the multi view's panes switched to 自己相関, 相互相関 and ｺﾋｰﾚﾝｽ, channels
// picked in ﾊﾟﾗﾒｰﾀ設定, then 印刷 on the test printer, ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ and the view saved under a
// name and chosen again. Pictures go into the folder MVX_SCREENSHOTS names, when it names
// one.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "crosschannel_frame_fixture.h"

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
        auto mouse = [&](UINT code, int x) {
            DisplayNotice n;
            n.code = code;
            n.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(plot.top + 30) << 16) |
                                           static_cast<std::uint16_t>(x));
            autoPane->OnMessage(n);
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

// Each pane's side spins, clicked in the real window: the up (or right) arrow shows higher values
// on that pane's own axis, a division (a decade on a logarithmic axis), the other arrow brings it
// back; no other pane's axes move.
TEST_F(CrossChannelFrameTest, EachPanesSpinsMoveItsOwnAxisTheWayTheirArrowsPoint) {
    ASSERT_TRUE(RecordOneTrigger("CSP", 1500));
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(multi);
    const auto [autoPane, crossPane, coherence] = Switched(multi);
    ASSERT_TRUE(Switched(multi).Complete());

    // An axis as the spins see it: its start, its step up, and every pane's starts.
    struct Axis {
        double start;
        double up;
    };
    auto corr = [](const CorrAxis& a) { return Axis{a.start, a.start + a.perDivision}; };
    auto spectrum = [](const SpectrumAxis& a) {
        return Axis{a.position, a.scale == 0 ? a.position + a.perDiv : a.position * 10.0};
    };
    auto starts = [&] {
        return std::vector<double>{
            autoPane->settings().timeAxis.start,     autoPane->settings().corrAxis.start,
            crossPane->settings().timeAxis.start,    crossPane->settings().corrAxis.start,
            coherence->settings().freqAxis.position, coherence->settings().ampAxis.position};
    };
    struct SpinCase {
        int id;
        int moved;  // index into starts()
        std::function<Axis()> axis;
    } cases[] = {
        {5500 + 0, 0, [&] { return corr(autoPane->settings().timeAxis); }},
        {5125 + 0, 1, [&] { return corr(autoPane->settings().corrAxis); }},
        {5500 + 1, 2, [&] { return corr(crossPane->settings().timeAxis); }},
        {5125 + 1, 3, [&] { return corr(crossPane->settings().corrAxis); }},
        {5110 + 2, 4, [&] { return spectrum(coherence->settings().freqAxis); }},
        {5125 + 2, 5, [&] { return spectrum(coherence->settings().ampAxis); }},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(View()->GetDlgItem(c.id));
        ASSERT_NE(spin, nullptr);
        const Axis before = c.axis();
        std::vector<double> expected = starts();
        expected[c.moved] = before.up;
        spin->Step(1);
        EXPECT_NEAR(c.axis().start, before.up, 1e-9 * std::max(1.0, std::abs(before.up)));
        std::vector<double> after = starts();
        after[c.moved] = before.up;  // checked above; every other axis stays
        EXPECT_EQ(after, expected);
        spin->Step(-1);
        EXPECT_NEAR(c.axis().start, before.start, 1e-9 * std::max(1.0, std::abs(before.start)));
    }
    PaintNow();
    for (int i = 0; i < 3; ++i) {
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        EXPECT_GT(pane->Result().count, 0) << i;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
