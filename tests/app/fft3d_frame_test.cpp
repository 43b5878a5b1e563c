// The FFT-3D view through the real program window: a record of the sine table, View > FFT-3D,
// ch1 chosen on the parameter page; the ridge at rate / 360, each spin's up arrow moving its
// axis up, the frame cursor dragged with the mouse and stepped with the keys (its line and
// the read-outs following), a pick-up dragged onto a line, and the matrix CSV through the notice.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/mvx_view.h"
#include "file_dialog_answers.h"
#include "graph/core/data_print_job.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/view_types.h"
#include "pdf_pages.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/printing.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "res/resources.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class Fft3DFrameTest : public RoadTest {
protected:
    void Mouse(UINT message, POINT p, WPARAM keys = 0) {
        Deliver(message, p, keys);
        plat::PumpMessages();
    }
    CSpinButtonCtrl* Spin(int slot) {
        return dynamic_cast<CSpinButtonCtrl*>(View()->GetDlgItem(kFft3DControlBaseId + 5 * slot));
    }
    // A record of `code`, View > FFT-3D and ch1 chosen on the parameter page; null when a step
    // fails.
    CFft3DGraph* ShowCh1(const char* code) {
        if (!RecordFor(code, 3000)) return nullptr;
        Command(kCmdViewFft3D);
        PaintNow();
        auto* g = dynamic_cast<CFft3DGraph*>(Views()->GetCurrentView());
        if (!g) return nullptr;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<CGraphSettingsDlg&>(d);
            CComboBox* combo = nullptr;
            for (int tab = 0; tab < 8 && !combo; ++tab)
                if (CSettingsPage* page = dlg.GetPage(tab))
                    combo = dynamic_cast<CComboBox*>(page->GetDlgItem(kFftChannelCombo));
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->GetCount(); ++i)
                if (combo->GetLBText(i).rfind("ch1 ", 0) == 0) combo->Choose(i);
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdParameterSettings);
        if (dialogs.asked().size() != 1) return nullptr;
        PaintNow();
        return g;
    }
    // Where channel 1 of the sine table has its line: it turns one degree a sample.
    double SineLine(CFft3DGraph& g) {
        const ChanData* data =
            CurrentManager()->GetChanData(CurrentManager()->FindChanData(g.settings().analysis.channel));
        return data ? 1000.0 / data->deltaTime / 360.0 : -1.0;
    }
};

// The recalculation that the parameter dialog's OK starts begins with the window on the screen
// as its windows hold it, the dialog's area included.
TEST_F(Fft3DFrameTest, TheWindowIsRepaintedBeforeTheSpectraAreComputed) {
    ASSERT_TRUE(RecordFor("F3R", 3000));
    Command(kCmdViewFft3D);
    PaintNow();
    auto* g = dynamic_cast<CFft3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(g, nullptr);
    MarkView(*View());
    struct Seen {
        bool shown;
        std::size_t frames;
    };
    std::vector<Seen> seen;
    plat::ScopedRepaintWatch watch([&] {
        seen.push_back({ScreenShowsTheFrame(*frame), g->spectra().DisplayFrames().size()});
    });
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        for (int tab = 0; tab < 8; ++tab)
            if (CSettingsPage* page = dlg.GetPage(tab))
                if (auto* combo = dynamic_cast<CComboBox*>(page->GetDlgItem(kFftChannelCombo)))
                    for (int i = 0; i < combo->GetCount(); ++i)
                        if (combo->GetLBText(i).rfind("ch1 ", 0) == 0) combo->Choose(i);
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdParameterSettings);
    ASSERT_GT(g->spectra().DisplayFrames().size(), 20u);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen[0].shown);
    EXPECT_EQ(seen[0].frames, 0u);
}

TEST_F(Fft3DFrameTest, TheViewOfARecordAnswersItsSpinsCursorsKeysAndFiles) {
    CFft3DGraph* g = ShowCh1("F3");
    ASSERT_NE(g, nullptr);
    const auto& frames = g->spectra().DisplayFrames();
    ASSERT_GT(frames.size(), 20u);
    EXPECT_EQ(std::int32_t{g->settings().autoScaleOff}, 1);
    const double spacing = g->spectra().LineSpacing();
    const SpectrumFrame& middle = frames[frames.size() / 2];
    int peak = 1;
    for (int k = 1; k < middle.count; ++k)
        if (middle.values[k] > middle.values[peak]) peak = k;
    EXPECT_NEAR(peak * spacing, SineLine(*g), spacing);
    SaveScreenshot("fft3d-view.png");

    // Each spin's up (or right) arrow moves its axis up by a division, and back.
    struct SpinCase {
        int slot;
        const SpectrumAxis* axis;
    } spins[] = {{kFft3DFreqSpin, &g->settings().freqAxis},
                 {kFft3DAmpSpin, &g->settings().ampAxis},
                 {kFft3DTimeSpin, &g->settings().timeAxis}};
    for (const SpinCase& c : spins) {
        CSpinButtonCtrl* spin = Spin(c.slot);
        ASSERT_NE(spin, nullptr) << c.slot;
        if (c.axis->scale != 0) continue;
        const double position = c.axis->position, perDiv = c.axis->perDiv;
        spin->Step(1);
        EXPECT_DOUBLE_EQ(double{c.axis->position}, position + perDiv) << c.slot;
        spin->Step(-1);
        EXPECT_DOUBLE_EQ(double{c.axis->position}, position) << c.slot;
    }

    // The frame cursor dragged up the time panel: a later frame, the range start with it, the
    // cursor's line moved and the information boxes still there.
    SpectrumGraphSettings& s = g->settings();
    s.frameMarker.position = frames[frames.size() / 4].time;
    g->CopyMarkersToTimeBar();
    PaintNow();
    const RECT t = g->GetLayout().time;
    const POINT at{(t.left + t.right) / 2, g->TimeToPixel(s.frameMarker.position)};
    auto pixels = [&](const RECT& panel) {
        RECT client{};
        View()->GetClientRect(&client);
        CImageDC whole(client.right, client.bottom);
        plat::CopyWindowPicture(*View(), whole);
        std::string bytes;
        for (int y = panel.top; y <= panel.bottom; ++y)
            for (int x = panel.left; x <= panel.right; ++x)
                bytes += std::to_string(whole.GetPixel(x, y)) + ",";
        return bytes;
    };
    const RECT info = g->GetLayout().info[1];
    const std::string timeBefore = pixels(t), infoBefore = pixels(info);
    const double before = s.frameMarker.position;
    Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, POINT{at.x, at.y - 40}, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, POINT{at.x, at.y - 40});
    EXPECT_GT(double{s.frameMarker.position}, before);
    EXPECT_EQ(double{s.rangeStart}, double{s.frameMarker.position});
    EXPECT_NE(pixels(t), timeBefore);
    EXPECT_EQ(pixels(info), infoBefore);
    SaveScreenshot("fft3d-cursor-dragged.png");
    // Up steps one frame on.
    const int k = g->FindFrameIndex(s.frameMarker.position);
    plat::DispatchQueuedMessage(View()->m_hWnd, WM_KEYDOWN, VK_UP, 0);
    plat::PumpMessages();
    EXPECT_EQ(double{s.frameMarker.position}, frames[k + 1].time);

    // A pick-up dragged in the spectrum panel lands on a line at or below the pointer.
    const RECT panel = g->GetLayout().spectrum;
    s.pickup[0].position = 20 * spacing;
    PaintNow();
    const std::string panelBefore = pixels(panel);
    const int px = g->FrequencyToPixel(s.pickup[0].position);
    const POINT inPanel{px, (panel.top + panel.bottom) / 2};
    Mouse(WM_LBUTTONDOWN, inPanel, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, POINT{px + 25, inPanel.y}, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, POINT{px + 25, inPanel.y});
    const double f0 = s.pickup[0].position;
    EXPECT_LE(f0, g->PixelToFrequency(px + 25));
    EXPECT_NEAR(std::fmod(f0, spacing), 0.0, 1e-9);
    EXPECT_GT(f0, 20 * spacing);
    EXPECT_NE(pixels(panel), panelBefore);
    SaveScreenshot("fft3d-pickup-dragged.png");

    // The matrix through the frame's notice.
    mvxtest::TempDir dir;
    const std::string path = dir.File("matrix.CSV");
    DisplayNotice notice;
    notice.code = kNoticeCsvAll;
    notice.wParam = reinterpret_cast<WPARAM>(path.c_str());
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(g->HandleNotice(notice));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    EXPECT_GT(mvxtest::ReadBytes(path).size(), frames.size() * 10);
}

// The Data menu on the view: ｶｰｿﾙ ﾋﾟｰｸ検出 puts the first pick-up on the sine's line, CSV出力
// writes the matrix and 抽出 the pick-up list where the save dialog says; 長尺紙印刷 asks for the
// scales in the FFT-3D mode and writes the strip into a PDF file, while the batch long-paper
// print, not in this build, says so instead of doing nothing.
TEST_F(Fft3DFrameTest, TheDataMenuWritesTheFilesAndTheLongPaperPrint) {
    CFft3DGraph* g = ShowCh1("F3M");
    ASSERT_NE(g, nullptr);
    const double spacing = g->spectra().LineSpacing(), line = SineLine(*g);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdCursorPeakDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdTextTableDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdCursorPeak);
    EXPECT_NEAR(double{g->settings().pickup[0].position}, line, spacing);

    mvxtest::TempDir out;
    std::string target = out.File("matrix.CSV");
    const SaveDialogsTo files(&target);
    Command(kCmdDataCsvAll);
    std::size_t rows = 0;
    for (char c : mvxtest::ReadBytes(target)) rows += c == '\n' ? 1 : 0;
    EXPECT_GT(rows, g->spectra().DisplayFrames().size());

    target = out.File("pickup.CSV");
    Command(kCmdExtractAll);
    // The highest peak comes first: "1,<time>,<frequency>,..." after the header row.
    const std::string list = mvxtest::ReadBytes(target);
    const std::size_t head = list.find("\nNo,");
    ASSERT_NE(head, std::string::npos) << list;
    const std::size_t first = list.find('\n', head + 1) + 1;
    double time = 0.0, frequency = 0.0;
    ASSERT_EQ(std::sscanf(list.c_str() + first, "1,%lf,%lf,", &time, &frequency), 2) << list;
    EXPECT_NEAR(frequency, line, spacing);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;

    const std::string pdf = PdfPath("fft3d-strip.pdf");
    plat::DeleteFile(pdf);
    {
        ScopedPdfPrinter printer(pdf);
        int mode = -1;
        dialogs.On(kLongPrintDlgId, [&](CDialog& d) {
            mode = dynamic_cast<CLongPrintDlg&>(d).GetMode();
            plat::PressDialogButton(d, IDOK);
        });
        plat::ScopedCommonDialogResponder setup([](plat::CommonDialogRequest&) { return true; });
        Command(kCmdDataLongPrint);
        EXPECT_EQ(mode, kLongPrintFft3D);
    }
    Command(kCmdBatchLongPrint);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    EXPECT_EQ(boxes.boxes()[1].text, kCommandNotBuiltText);
    EXPECT_NE(mvxtest::ReadBytes(pdf).find("/Type /Page"), std::string::npos);
    if (!std::getenv("MVX_SCREENSHOTS")) plat::DeleteFile(pdf);
}

// Where a text of the recording DC lies on its device: every byte half a cell wide.
RECT TextRectOf(const CRecordingDC::Call& c) {
    const int h = c.fontHeight != 0 ? std::abs(c.fontHeight) : 16;
    const int w = static_cast<int>(c.text.size()) * std::max(1, h / 2);
    int x = c.points[0].x, y = c.points[0].y;
    if ((c.textAlign & TA_HORZ_MASK) == TA_CENTER)
        x -= w / 2;
    else if ((c.textAlign & TA_HORZ_MASK) == TA_RIGHT)
        x -= w;
    if ((c.textAlign & TA_VERT_MASK) == TA_BASELINE)
        y -= h * 4 / 5;
    else if ((c.textAlign & TA_VERT_MASK) == TA_BOTTOM)
        y -= h;
    return RECT{x, y, x + w, y + h};
}

// File > ﾌﾟﾘﾝﾀ設定 with the PDF printer offers paper and orientation; Data > 印刷 then puts the
// view on the sheet chosen, across or upright, and on either no two texts of the page (axis
// labels, units, information boxes, read-outs) run into each other.
TEST_F(Fft3DFrameTest, ThePagePrintTakesTheSetUpSheetAndKeepsItsTextsApart) {
    CFft3DGraph* g = ShowCh1("F3P");
    ASSERT_NE(g, nullptr);
    struct Case {
        short orientation;
        const char* file;
        double width, height;  // points
    } cases[] = {{DMORIENT_LANDSCAPE, "fft3d-page-landscape.pdf", 841.9, 595.3},
                 {DMORIENT_PORTRAIT, "fft3d-page-portrait.pdf", 595.3, 841.9}};
    for (const Case& c : cases) {
        const std::string pdf = PdfPath(c.file);
        plat::DeleteFile(pdf);
        ScopedPdfPrinter printer(pdf);
        plat::ScopedCommonDialogResponder setup([&](plat::CommonDialogRequest& request) {
            EXPECT_EQ(request.kind, plat::CommonDialogKind::kPrintSetup);
            EXPECT_EQ(request.printer, "PDF");
            EXPECT_EQ(request.orientations, (std::vector<short>{DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}));
            const std::vector<short>& papers = request.paperSizes;
            EXPECT_NE(std::find(papers.begin(), papers.end(), DMPAPER_A4), papers.end());
            EXPECT_NE(std::find(papers.begin(), papers.end(), DMPAPER_A3), papers.end());
            request.orientation = c.orientation;
            request.paperSize = DMPAPER_A4;
            return true;
        });
        Command(ID_FILE_PRINT_SETUP);
        EXPECT_EQ(setup.asked().size(), 1u);
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdDataPrint);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
        const std::string bytes = mvxtest::ReadBytes(pdf);
        EXPECT_EQ(mvxtest::PdfPageCount(bytes), 1) << c.file;
        const auto [width, height] = mvxtest::PdfPageSize(bytes);
        EXPECT_NEAR(width, c.width, 1.0) << c.file;
        EXPECT_NEAR(height, c.height, 1.0) << c.file;

        // The same page as the print draws it, into a recording DC of the sheet's printable
        // area at 0.1 mm a pixel.
        PRINTDLG pd;
        ASSERT_TRUE(plat::GetPrinterDeviceDefaults(&pd));
        const std::unique_ptr<CPrinterDC> sheet = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
        ASSERT_NE(sheet, nullptr);
        CRecordingDC page(DC_KIND_PRINTER, sheet->GetDeviceCaps(HORZSIZE) * 10,
                          sheet->GetDeviceCaps(VERTSIZE) * 10, 254);
        CDataPrintJob job(View());
        ASSERT_TRUE(job.PrepareDC(&page));
        job.PrintPageBody(&page, 0, 1);
        std::vector<std::pair<RECT, std::string>> texts;
        for (const CRecordingDC::Call& call : page.calls())
            if (call.op == "TextOut" && !call.text.empty()) texts.emplace_back(TextRectOf(call), call.text);
        EXPECT_GT(texts.size(), 30u) << c.file;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const RECT& a = texts[i].first;
                const RECT& b = texts[j].first;
                if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    ADD_FAILURE() << c.file << ": \"" << texts[i].second << "\" over \"" << texts[j].second
                                  << "\"";
            }
        }
        if (!std::getenv("MVX_SCREENSHOTS")) plat::DeleteFile(pdf);
    }
}

}  // namespace
