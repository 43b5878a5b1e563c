/*
 * Tests printing, print preview, metafile pictures and the common dialogs, without a real printer
 * or a user. PdfPrinter points the current printer at a PDF file for the length of a test, and
 * printer DCs created from the current settings write there. PageView takes the view's print
 * commands through both printing and preview, and scoped responders or WhileOpen answer the
 * dialogs and windows that would otherwise wait for someone. Metafile results come back as SVG
 * text, which the tests either render to pixels or parse into points to compare with what was
 * drawn.
 */
#include "platform/gui/printing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/win_app.h"
#include "platform/qt/print_preview.h"
#include "platform/qt/print_setup.h"
#include "platform/qt/printing_impl.h"
#include "platform/system_info.h"
#include "support/temp_dir.h"

namespace {

// Keeps every print of a test in a PDF file of its own, whatever printers the machine has.
class PdfPrinter {
public:
    // The current printer is process-wide state, so names and mode are saved by value before
    // SelectPrinter replaces them.
    explicit PdfPrinter(const std::string& path, DEVMODE mode = DEVMODE{}) {
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        savedNames_ = *pd.hDevNames;
        savedMode_ = *pd.hDevMode;
        plat::SelectPrinter(DEVNAMES{"PDF", "PDF", path}, mode);
    }
    // Tests declare the printer after their TempDir. Objects go in reverse order, so the earlier
    // printer is selected again before the folder object is gone.
    ~PdfPrinter() { plat::SelectPrinter(savedNames_, savedMode_); }

private:
    DEVNAMES savedNames_;
    DEVMODE savedMode_;
};

// Counts the page objects by searching the raw bytes of the file. The page tree's node "/Type
// /Pages" begins with the same text, so the 12 characters at each hit are compared to leave it
// out: one such node and two page objects give 2.
int PdfPageCount(const std::string& path) {
    const std::string text = mvxtest::ReadBytes(path);
    int pages = 0;
    for (std::size_t at = text.find("/Type /Page"); at != std::string::npos;
         at = text.find("/Type /Page", at + 1)) {
        if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
    }
    return pages;
}

TEST(PrintingTest, PdfPageInLometricHasItsOriginAtThePrintableCornerAndItsSizeInMillimetres) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/page.pdf";
    PdfPrinter printer(path);
    PRINTDLG pd;
    ASSERT_TRUE(plat::GetPrinterDeviceDefaults(&pd));
    // The DC is built from the current names and mode, which PdfPrinter has just set; that is how
    // the print ends up in this test's file.
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetKind(), DC_KIND_PRINTER);
    // A4 portrait less the 5 mm the printer cannot reach on every side.
    EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 200);
    EXPECT_EQ(dc->GetDeviceCaps(VERTSIZE), 287);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    // Pixels follow from millimetres by way of 25.4 mm to the inch: at 300 dpi, 200 mm would be
    // about 2362. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(dc->GetDeviceCaps(HORZRES), 200 * dpi / 25.4, 2);
    dc->SetMapMode(MM_LOMETRIC);
    // In this mode a unit is 0.1 mm and y grows upwards, so (100, -100) is 1 cm right of and 1 cm
    // below the origin. In device pixels both become positive, dpi / 2.54 each.
    POINT p{100, -100};
    dc->LPtoDP(&p);
    EXPECT_NEAR(p.x, dpi / 2.54, 1);
    EXPECT_NEAR(p.y, dpi / 2.54, 1);

    DOCINFO doc;
    doc.lpszDocName = "ﾋﾞｭｰ印刷";
    ASSERT_GT(dc->StartDoc(doc), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc->StartPage(), 0);
        dc->Rectangle(100, -100, 200, -200);
        dc->TextOut(100, -300, "日付 ﾒｲﾝTY");
        ASSERT_GT(dc->EndPage(), 0);
    }
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_EQ(dc->GetPageCount(), 2);
    EXPECT_EQ(PdfPageCount(path), 2);
}

TEST(PrintingTest, AbortProcThatRefusesLeavesNoDocument) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/aborted.pdf";
    PdfPrinter printer(path);
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    // An abort procedure that returns FALSE asks for the print to be cancelled. EndPage then
    // reports it with a negative value, and no file may be left behind, not even a partial one.
    dc->SetAbortProc([](CPrinterDC*, int) { return FALSE; });
    ASSERT_GT(dc->StartDoc(DOCINFO{}), 0);
    dc->StartPage();
    EXPECT_LT(dc->EndPage(), 0);
    EXPECT_FALSE(plat::FileExists(path));
}

TEST(PrintingTest, PrintsIntoTheProgramFolderKeepEarlierOnes) {
    mvxtest::TempDir dir;
    // The program path is global to the process; it is kept here and put back at the end, so that
    // later tests see the real one.
    const std::string program = plat::GetProgramPath();
    plat::SetProgramPathForTesting(dir.path() + "/marovex");
    PdfPrinter printer("");
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);
    DOCINFO doc;
    doc.lpszDocName = "ﾋﾞｭｰ印刷";
    for (int i = 0; i < 2; ++i) {
        // Each round has a DC of its own, destroyed before the next begins, so the second print
        // meets a finished file of the same name.
        std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
        ASSERT_GT(dc->StartDoc(doc), 0);
        dc->StartPage();
        dc->EndPage();
        dc->EndDoc();
    }
    EXPECT_EQ(PdfPageCount(dir.path() + "/ﾋﾞｭｰ印刷.pdf"), 1);
    // The second print takes a numbered name. One page in each file shows that the first was
    // neither replaced nor added to.
    EXPECT_EQ(PdfPageCount(dir.path() + "/ﾋﾞｭｰ印刷 (2).pdf"), 1);
    plat::SetProgramPathForTesting(program);
}

// A view of two pages that records what the framework asks of it. Its counters run on through
// printing and preview alike and are not reset, so tests compare running totals.
class PageView : public CView {
public:
    // The page range is set before DoPreparePrinting, so that a print dialog opened from there
    // already knows the last page.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(2);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo* info) override { preview = info->m_bPreview; }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        ++pages;
        kinds.push_back(dc->GetKind());
        dc->SetMapMode(MM_LOMETRIC);
        // A black square 1 cm right of and below the printable corner, on later pages a
        // centimetre further right for each.
        const int right = 100 * static_cast<int>(info->m_nCurPage - 1);
        dc->FillSolidRect(RECT{100 + right, -100, 150 + right, -150}, RGB(0, 0, 0));
        last = info->m_nCurPage;
    }
    // The base class requires this method; the pages are drawn in OnPrint alone.
    void OnDraw(CDC*) override {}
    int pages = 0;
    UINT last = 0;
    BOOL preview = FALSE;
    std::vector<int> kinds;
};

TEST(PrintingTest, ViewPrintsItsPagesDirectlyAndInPreview) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/view.pdf";
    PdfPrinter printer(path);
    PageView view;
    ASSERT_TRUE(view.Create("view", 0, RECT{0, 0, 200, 100}, nullptr));
    view.OnFilePrintDirect();
    EXPECT_EQ(view.pages, 2);
    EXPECT_EQ(view.last, 2u);
    EXPECT_EQ(view.kinds, (std::vector<int>{DC_KIND_PRINTER, DC_KIND_PRINTER}));
    EXPECT_EQ(PdfPageCount(path), 2);

    // Takes the place of the preview window and keeps the drawn pages as images, so the command
    // returns without waiting for a user.
    plat::ScopedPrintPreviewResponder preview;
    view.OnFilePrintPreview();
    EXPECT_TRUE(view.preview);
    ASSERT_EQ(preview.previews, 1);
    ASSERT_EQ(preview.pages.size(), 2u);
    const CImageDC& page = *preview.pages[0];
    // 96 dpi: 1 cm is 37.8 pixels.
    EXPECT_EQ(page.GetPixel(40, 40), RGB(0, 0, 0));
    EXPECT_EQ(page.GetPixel(36, 36), RGB(255, 255, 255));
    EXPECT_EQ(page.GetPixel(40, 36), RGB(255, 255, 255));
}

TEST(PrintingTest, PrintDialogCancelPrintsNothingAndSetupChangesTheCurrentPrinter) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/setup.pdf";
    PdfPrinter printer(path);
    PageView view;
    ASSERT_TRUE(view.Create("view", 0, RECT{0, 0, 200, 100}, nullptr));
    {
        // Refuses whatever dialog is asked for, as a user's cancel would. The enclosing block ends
        // this responder before the next one is set up.
        plat::ScopedCommonDialogResponder cancel([](plat::CommonDialogRequest&) { return false; });
        view.OnFilePrint();
        ASSERT_EQ(cancel.asked().size(), 1u);
        EXPECT_EQ(cancel.asked()[0].kind, plat::CommonDialogKind::kPrint);
    }
    EXPECT_EQ(view.pages, 0);

    plat::ScopedCommonDialogResponder landscape([](plat::CommonDialogRequest& request) {
        request.orientation = DMORIENT_LANDSCAPE;
        return true;
    });
    // With TRUE the dialog is only the printer set-up and prints nothing; what is accepted becomes
    // the current printer setting.
    CPrintDialog setup(TRUE);
    ASSERT_EQ(setup.DoModal(), IDOK);
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);
    EXPECT_EQ(pd.hDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    // Only the orientation may change; the output file chosen before has to survive the set-up.
    EXPECT_EQ(pd.hDevNames->output, path);
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    // Landscape puts the 297 mm side of the paper across, less 5 mm at either edge.
    EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 287);
}

// The painter keeps the clip between figures and sets it only when the DC's changes: each
// figure is still cut to its own clip, and so on a later page, whose painter starts afresh.
TEST(PrintingTest, PrinterPageCutsEachFigureToItsClipOnEveryPage) {
    plat::gui_detail::PreviewPrinterDC dc(DEVNAMES{"PDF", "PDF", ""}, nullptr, 96);
    ASSERT_EQ(dc.StartDoc(DOCINFO{}), 1);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(dc.StartPage(), 1);
        // IntersectClipRect can only narrow a clip, so the old one is removed first; otherwise the
        // second figure's clip would be the empty overlap of the two.
        dc.SelectClipRgn(nullptr);
        dc.IntersectClipRect(10, 10, 20, 20);
        dc.FillSolidRect(RECT{0, 0, 40, 40}, RGB(0, 0, 0));
        // Drawn with the clip unchanged since the fill before. It starts at 12, so (11, 11) stays
        // black while (15, 15) turns blue.
        dc.FillSolidRect(RECT{12, 12, 40, 40}, RGB(0, 0, 255));
        dc.SelectClipRgn(nullptr);
        dc.IntersectClipRect(30, 10, 40, 20);
        dc.FillSolidRect(RECT{0, 0, 40, 40}, RGB(255, 0, 0));
        // The page ends with the clip the next one starts with.
        dc.SelectClipRgn(nullptr);
        // If the remembered clip outlived the page, page 2 would find its first clip equal to this
        // one, leave the new painter without any, and fill (5, 5) black.
        dc.IntersectClipRect(10, 10, 20, 20);
        dc.FillSolidRect(RECT{0, 0, 12, 12}, RGB(0, 0, 0));
        ASSERT_EQ(dc.EndPage(), 1);
    }
    dc.EndDoc();
    ASSERT_EQ(dc.pages.size(), 2u);
    for (const QImage& image : dc.pages) {
        EXPECT_EQ(image.pixelColor(11, 11), QColor(0, 0, 0));
        EXPECT_EQ(image.pixelColor(15, 15), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(35, 15), QColor(255, 0, 0));
        // One point before the first clip, one in the gap between the two, and one below each.
        for (const QPoint outside : {QPoint(5, 5), QPoint(25, 15), QPoint(15, 25), QPoint(35, 25)})
            EXPECT_EQ(image.pixelColor(outside), QColor(255, 255, 255)) << outside.x() << "," << outside.y();
    }
}

TEST(PrintingTest, MetafileDrawsRasterOperationsAsCopyAndRecordsSvg) {
    CImageDC screen(120, 80);
    // The screen DC serves as the reference device, so the metafile reports that DC's width of
    // 120.
    std::unique_ptr<CMetaFileDC> dc = CMetaFileDC::CreateEnhanced(screen.GetDC(), nullptr, "Marovex LX Pelo");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetKind(), DC_KIND_METAFILE);
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 120);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dc->SelectObject(&red);
    // On a screen this operation mixes the pen with what is already there. A recorded picture has
    // no pixels to mix with, so the line has to come out in the plain pen colour.
    dc->SetROP2(R2_NOTXORPEN);
    dc->MoveTo(0, 10);
    dc->LineTo(100, 10);
    RECT scroll{0, 0, 120, 80};
    // Scrolling means nothing in a recorded picture, yet the call must report success so that
    // drawing code shared with the screen carries on.
    EXPECT_TRUE(dc->ScrollDC(5, 0, &scroll, &scroll, nullptr, nullptr));
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(4, 30, "ｸﾞﾗﾌ");
    // Ends the recording and returns the SVG text, so drawing has to be complete by here.
    const std::string svg = dc->CloseEnhanced();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Drawn as a copy in the pen's colour, not inverted.
    EXPECT_NE(svg.find("#ff0000"), std::string::npos);
    EXPECT_NE(svg.find("Marovex LX Pelo"), std::string::npos);
}

// Works a window of the printing (the preview, the print set-up) as a user would, once it is
// open.
template <class Window>
void WhileOpen(std::function<void(Window&)> act) {
    // A window closed by an earlier test may have ended the application's event loop, and no
    // modal loop runs after that until the application's loop has run again.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // The timer set just before ends this loop again at once; running it at all is what clears the
    // earlier quit.
    QCoreApplication::exec();
    // The step waits in the event queue until the window's own modal loop runs it. WhileOpen
    // therefore has to be called before the call that opens the window, and that call returns only
    // once the window has closed.
    QTimer::singleShot(0, [act = std::move(act)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Type and visibility pick the window out from the other top-level widgets, such as
            // the test's own views.
            if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible()) {
                act(*window);
                // Whatever the steps did, the window closes.
                if (window->isVisible()) window->reject();
                return;
            }
        }
        ADD_FAILURE() << "the window is not open";
        // Another window in its place would keep the test waiting.
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
}

// The window type cannot be deduced from a lambda. Taking a std::function here turns the lambda
// into one first, so callers need not name the type.
void WhilePreviewIsOpen(std::function<void(plat::gui_detail::PrintPreviewWindow&)> act) {
    WhileOpen(std::move(act));
}

// Finds a button by its object name and not by its label, so the labels can be checked on their
// own.
QPushButton& Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

// Reads the page picture at its current zoom, so its width and pixels show both the page and the
// zoom level.
QImage Shown(QWidget& window) {
    return window.findChild<QLabel*>(QStringLiteral("page"))->pixmap().toImage();
}

TEST(PrintingTest, PreviewWindowTurnsItsPagesZoomsAndPrintsOrCloses) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/preview.pdf";
    PdfPrinter printer(path);
    PageView view;
    ASSERT_TRUE(view.Create("view", 0, RECT{0, 0, 200, 100}, nullptr));
    // Accepts every dialog. It lives to the end of the test and so also counts the dialogs asked
    // for by the second preview.
    plat::ScopedCommonDialogResponder printDialog([](plat::CommonDialogRequest&) { return true; });

    // Set in the last step of the callback. If the window never opened, the checks inside would
    // not run, and this is what makes the test fail.
    bool worked = false;
    WhilePreviewIsOpen([&](plat::gui_detail::PrintPreviewWindow& window) {
        const QStringList labels = {QString::fromUtf8(u8"印刷..."),  QString::fromUtf8(u8"次ページ"),
                                    QString::fromUtf8(u8"前ページ"), QString::fromUtf8(u8"拡大"),
                                    QString::fromUtf8(u8"縮小"),     QString::fromUtf8(u8"閉じる")};
        const char* names[] = {"print", "next", "previous", "zoomIn", "zoomOut", "close"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Button(window, names[i]).text(), labels[i]);
        // The first of two pages, whole in the window.
        EXPECT_EQ(window.CurrentPage(), 0);
        EXPECT_FALSE(Button(window, "previous").isEnabled());
        EXPECT_TRUE(Button(window, "next").isEnabled());
        EXPECT_FALSE(Button(window, "zoomOut").isEnabled());
        EXPECT_TRUE(Button(window, "zoomIn").isEnabled());
        // Kept to compare with the picture after all the zooming and page turning has been undone.
        const QImage whole = Shown(window);
        // At the page's own size (96 dpi) the square lies 1 cm in.
        Button(window, "zoomIn").click();
        QImage page = Shown(window);
        EXPECT_GT(page.width(), 0);
        // On page 1 the square covers 37.8 to 56.7 pixels across, on page 2 about 75.6 to 94.5. So
        // x = 40 and x = 80 swap colours when the page is turned.
        EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(80, 40), QColor(Qt::white));
        // The last page: next is off, the picture is the second page's.
        Button(window, "next").click();
        EXPECT_EQ(window.CurrentPage(), 1);
        EXPECT_FALSE(Button(window, "next").isEnabled());
        EXPECT_TRUE(Button(window, "previous").isEnabled());
        page = Shown(window);
        EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::white));
        EXPECT_EQ(page.pixelColor(80, 40), QColor(Qt::black));
        Button(window, "zoomIn").click();
        // Two steps lead from the whole page to the largest zoom: the page's own size, then double
        // that.
        EXPECT_EQ(window.ZoomLevel(), plat::gui_detail::PrintPreviewWindow::kLargest);
        EXPECT_FALSE(Button(window, "zoomIn").isEnabled());
        EXPECT_EQ(Shown(window).width(), 2 * page.width());
        Button(window, "zoomOut").click();
        // The second click returns from the page's own size to the whole page; together with the
        // step back to page 1 this restores the first picture.
        Button(window, "zoomOut").click();
        Button(window, "previous").click();
        EXPECT_EQ(window.CurrentPage(), 0);
        EXPECT_EQ(Shown(window), whole);
        // Print closes the preview and prints as the print command does.
        Button(window, "print").click();
        EXPECT_FALSE(window.isVisible());
        worked = true;
    });
    // Blocks in the preview's modal loop, where the callback above does its work, and goes on to
    // the print the callback asked for.
    view.OnFilePrintPreview();
    EXPECT_TRUE(worked);
    ASSERT_EQ(printDialog.asked().size(), 1u);
    EXPECT_EQ(printDialog.asked()[0].kind, plat::CommonDialogKind::kPrint);
    EXPECT_EQ(view.pages, 4);  // two in the preview, two printed
    EXPECT_EQ(PdfPageCount(path), 2);

    // Close ends the preview and prints nothing.
    WhilePreviewIsOpen([](plat::gui_detail::PrintPreviewWindow& window) {
        Button(window, "close").click();
        EXPECT_FALSE(window.isVisible());
    });
    view.OnFilePrintPreview();
    // The total was 4; the second preview draws its two pages again and nothing is printed.
    EXPECT_EQ(view.pages, 6);
    EXPECT_EQ(printDialog.asked().size(), 1u);
}

// File > ﾌﾟﾘﾝﾀ設定 on the PDF printer: a set-up window with the paper and the orientation, closed
// with OK; what it chose is the page of the next print, and キャンセル keeps it.
TEST(PrintingTest, SetupOfThePdfPrinterChoosesPaperAndOrientation) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/setup.pdf";
    PdfPrinter printer(path);
    bool worked = false;
    WhileOpen<plat::gui_detail::PrintSetupWindow>([&](plat::gui_detail::PrintSetupWindow& window) {
        EXPECT_EQ(Button(window, "ok").text(), QStringLiteral("OK"));
        EXPECT_EQ(Button(window, "cancel").text(), QString::fromUtf8(u8"キャンセル"));
        // A set-up window must not offer to print, so none of its buttons may carry that word.
        for (const QPushButton* button : window.findChildren<QPushButton*>())
            EXPECT_FALSE(button->text().contains(QString::fromUtf8(u8"印刷")))
                << button->text().toStdString();
        auto* device = window.findChild<QComboBox*>(QStringLiteral("printer"));
        auto* paper = window.findChild<QComboBox*>(QStringLiteral("paper"));
        auto* portrait = window.findChild<QRadioButton*>(QStringLiteral("portrait"));
        auto* landscape = window.findChild<QRadioButton*>(QStringLiteral("landscape"));
        // A failed ASSERT leaves only this lambda, not the test. WhileOpen then still closes the
        // window, and worked stays false.
        ASSERT_TRUE(device && paper && portrait && landscape);
        EXPECT_EQ(device->currentText(), QStringLiteral("PDF"));
        QStringList papers;
        for (int i = 0; i < paper->count(); ++i) papers << paper->itemText(i);
        EXPECT_EQ(papers, QString::fromUtf8(u8"A4|A3|A5|B4 (JIS)|B5 (JIS)|レター").split(QLatin1Char('|')));
        EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
        EXPECT_TRUE(portrait->isChecked());
        landscape->click();
        // Chosen by its text, so this step does not depend on the place of A3 in the list.
        paper->setCurrentIndex(paper->findText(QStringLiteral("A3")));
        Button(window, "ok").click();
        worked = true;
    });
    CPrintDialog setup(TRUE);
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_TRUE(worked);
    // Copies names and mode out of the pointers, so a result stays as it was even when a later
    // dialog changes the current printer.
    auto current = [] {
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        return std::make_pair(*pd.hDevNames, *pd.hDevMode);
    };
    auto [names, mode] = current();
    EXPECT_EQ(names.output, path);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A3);
    // A3 across, less the 5 mm the printer cannot reach on every side.
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(names, &mode);
    // A3 is 297 x 420 mm. Turned sideways that is 420 - 10 = 410 across and 297 - 10 = 287 down.
    EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 410);
    EXPECT_EQ(dc->GetDeviceCaps(VERTSIZE), 287);

    WhileOpen<plat::gui_detail::PrintSetupWindow>([](plat::gui_detail::PrintSetupWindow& window) {
        // A newly opened window has to start from the setting accepted last, not from the
        // defaults.
        EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked());
        window.findChild<QRadioButton*>(QStringLiteral("portrait"))->click();
        Button(window, "cancel").click();
    });
    // Portrait was clicked before the cancel, so this also shows that the window keeps its choices
    // to itself until OK.
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    EXPECT_EQ(current().second.dmOrientation, DMORIENT_LANDSCAPE);
}

// A picture rendered by Qt's SVG reader, which knows no clip paths: what it shows outside a clip
// was drawn outside it.
QImage RenderSvg(const std::string& svg, QSize size) {
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the tests take white to mean that nothing was
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The picture is scaled to the whole image, so the size passed in must be that of the
    // metafile's bounds for pixels to match device coordinates.
    renderer.render(&painter);
    return image;
}

TEST(PrintingTest, MetafileKeepsEveryClipOfItsFigures) {
    const RECT bounds{0, 0, 200, 150};
    std::unique_ptr<CMetaFileDC> dc = CMetaFileDC::CreateEnhanced(nullptr, &bounds, "clip");
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen wide(PS_SOLID, 3, RGB(0, 128, 0));
    CBrush blue(RGB(0, 0, 255));
    CBrush hatched(HS_DIAGCROSS, RGB(255, 0, 0));
    dc->SelectObject(&pen);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(50, 40, 150, 110);
    // A trace far taller than its plot.
    std::vector<POINT> trace;
    // The curve runs between about -75 and 225, while the clip is only 40 to 110 high, so it
    // leaves and re-enters the clip many times.
    for (int x = 0; x < 200; ++x)
        trace.push_back(POINT{x, static_cast<int>(std::lround(75 + 150 * std::sin(x / 6.0)))});
    dc->Polyline(trace.data(), static_cast<int>(trace.size()));
    dc->SelectObject(&blue);
    // Overlaps the clip's upper left corner only, so both its outline and its fill have to be cut.
    dc->Rectangle(20, 20, 100, 60);
    dc->SelectObject(&hatched);
    const POINT triangle[] = {{100, 0}, {199, 149}, {0, 120}};
    dc->Polygon(triangle, 3);
    dc->Ellipse(0, 0, 45, 35);    // wholly outside
    dc->TextOut(160, 120, "外");  // wholly outside
    dc->SaveDC();
    dc->SelectObject(&wide);
    CRgn region;
    region.CreateRectRgn(10, 120, 40, 140);
    // Replaces the clip instead of narrowing it. The region lies wholly below the first clip, so
    // an intersection would be empty and the line checked at (25, 130) would be missing.
    dc->SelectClipRgn(&region);
    dc->MoveTo(0, 130);
    dc->LineTo(200, 130);
    dc->MoveTo(0, 149);
    dc->LineTo(60, 100);
    // -1 undoes the latest SaveDC: the clip is again the rectangle from before, and the wide pen
    // is dropped.
    dc->RestoreDC(-1);
    dc->FillSolidRect(0, 0, 200, 10, RGB(0, 0, 0));  // back in the first clip
    // Goes back by number to the first SaveDC, made before any clip was set but after the thin pen
    // was selected, so the last line is thin and uncut.
    ASSERT_TRUE(dc->RestoreDC(saved));
    dc->MoveTo(0, 145);  // no clip of its own again
    dc->LineTo(200, 145);
    const std::string svg = dc->CloseEnhanced();

    const QImage image = RenderSvg(svg, QSize(200, 150));
    // Widens the rectangle by the margin on all sides. Right and bottom edges are exclusive, as in
    // a RECT.
    auto within = [](int x, int y, const RECT& r, int margin) {
        return x >= r.left - margin && x < r.right + margin && y >= r.top - margin && y < r.bottom + margin;
    };
    int inside = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
            // Pixels fall into three groups: inside a clip they are counted if drawn, clearly
            // outside they must be white, and the narrow border between is not judged. The rows
            // around y = 145 are excepted because the last line is drawn there without a clip.
            if (within(x, y, RECT{50, 40, 150, 110}, 0) || within(x, y, RECT{10, 120, 40, 140}, 0)) {
                inside += white ? 0 : 1;
            } else if (!within(x, y, RECT{50, 40, 150, 110}, 1) && !within(x, y, RECT{10, 120, 40, 140}, 3) &&
                       std::abs(y - 145) > 1) {
                // (Where a wide line leaves the clip its cut end may reach a little over.)
                ASSERT_TRUE(white) << "drawn outside the clip at " << x << "," << y;
            }
        }
    }
    // The clips cover 7000 + 600 pixels. Without this lower bound an empty picture would pass the
    // check above.
    EXPECT_GT(inside, 2000);
    EXPECT_NE(image.pixel(25, 130), qRgb(255, 255, 255));  // the region's line
    EXPECT_NE(image.pixel(5, 145), qRgb(255, 255, 255));   // the line after the clip was restored
    EXPECT_NE(image.pixel(195, 145), qRgb(255, 255, 255));
    // Readers with clip paths cut every figure exactly as well.
    EXPECT_NE(svg.find("<clipPath"), std::string::npos);
    // Figures wholly outside the clip are left out of the file altogether, not just hidden by a
    // clip path.
    EXPECT_EQ(svg.find("<ellipse"), std::string::npos);
    EXPECT_EQ(svg.find("<text"), std::string::npos);
}

// An ellipse over a clip's edges: the picture, as Qt's reader shows it, holds the same pixels
// as the raster DC just inside and just outside the clip, whichever way the clip was set, and
// the figure drawn after RestoreDC is no longer cut.
TEST(PrintingTest, MetafileCutsAnEllipseToEachClipAsTheRasterDcDoes) {
    // A way to set a clip, paired with the rectangle it should leave in force. The function is run
    // on both the raster DC and the metafile.
    struct Case {
        const char* name;
        std::function<void(CDC&)> clip;
        RECT device;  // the clip in force, device pixels
    };
    const Case cases[] = {
        {"IntersectClipRect", [](CDC& dc) { dc.IntersectClipRect(30, 25, 90, 70); }, {30, 25, 90, 70}},
        {"two IntersectClipRect",
         [](CDC& dc) {
             dc.IntersectClipRect(20, 20, 100, 80);
             // The overlap of 20..100 with 40..120 is 40..100 across, and that of 20..80 with
             // 10..60 is 20..60 down.
             dc.IntersectClipRect(40, 10, 120, 60);
         },
         {40, 20, 100, 60}},
        {"SelectClipRgn",
         [](CDC& dc) {
             CRgn region;
             region.CreateRectRgn(25, 30, 95, 75);
             dc.SelectClipRgn(&region);
         },
         {25, 30, 95, 75}},
        {"SelectClipRgn, then IntersectClipRect",
         [](CDC& dc) {
             CRgn region;
             region.CreateRectRgn(25, 30, 95, 75);
             dc.SelectClipRgn(&region);
             // The region runs from 25 to 95 and this rectangle from 10 to 70, so 25 to 70
             // remains; unlike SelectClipRgn, this call keeps the earlier clip.
             dc.IntersectClipRect(10, 10, 70, 60);
         },
         {25, 30, 70, 60}},
        {"IntersectClipRect with a viewport origin",
         [](CDC& dc) {
             dc.SetViewportOrg(10, 5);
             dc.IntersectClipRect(20, 20, 70, 60);
             // The clip is held in device pixels, shifted by (10, 5) when it was set. Moving the
             // origin back must leave it at 30..80 and 25..65.
             dc.SetViewportOrg(0, 0);
         },
         {30, 25, 80, 65}},
        {"the outer clip after RestoreDC",
         [](CDC& dc) {
             dc.IntersectClipRect(30, 25, 90, 70);
             dc.SaveDC();
             dc.IntersectClipRect(50, 40, 60, 50);
             dc.RestoreDC(-1);
         },
         {30, 25, 90, 70}},
    };
    const RECT bounds{0, 0, 120, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageDC raster(120, 100);
        std::unique_ptr<CMetaFileDC> picture = CMetaFileDC::CreateEnhanced(nullptr, &bounds, "clip");
        // Both DCs go through the same calls by way of the CDC interface, so a difference in the
        // pictures comes from how each of them clips.
        for (CDC* dc : {raster.GetDC(), static_cast<CDC*>(picture.get())}) {
            CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
            CBrush blue(RGB(0, 0, 255));
            dc->SelectObject(&pen);
            dc->SelectObject(&blue);
            const int saved = dc->SaveDC();
            c.clip(*dc);
            dc->Ellipse(5, 5, 115, 95);
            ASSERT_TRUE(dc->RestoreDC(saved));
            dc->Ellipse(2, 2, 12, 12);  // outside every clip, drawn whole
        }
        const QImage svg = RenderSvg(picture->CloseEnhanced(), QSize(120, 100));
        int differing = 0;
        std::string first;
        // Compares only whether a pixel was drawn, not its colour. The count goes up only for a
        // pixel that differs, and the first such place is kept for the message.
        auto same = [&](int x, int y) {
            const bool drawn = svg.pixel(x, y) != qRgb(255, 255, 255);
            if (drawn != (raster.GetPixel(x, y) != RGB(255, 255, 255)) && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        };
        const RECT& r = c.device;
        // Right and bottom are exclusive, so for 30..90 by 25..70 the rows 25 and 69 are the last
        // ones inside, 24 and 70 the first outside. The walk from left - 1 to right takes in the
        // corners.
        for (int x = r.left - 1; x <= r.right; ++x) {
            for (const int y : {r.top - 1, r.top, r.bottom - 1, r.bottom}) same(x, y);
        }
        for (int y = r.top; y < r.bottom; ++y) {
            for (const int x : {r.left - 1, r.left, r.right - 1, r.right}) same(x, y);
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
        EXPECT_EQ(raster.GetPixel(r.left, r.top), RGB(0, 0, 255));  // the clip lies inside the ellipse
        // The small ellipse lies above and to the left of every clip in the table, so its centre
        // is blue only if RestoreDC has really ended the clip.
        EXPECT_EQ(svg.pixel(7, 7), qRgb(0, 0, 255));
    }
}

// The points of every polyline of a picture, in order.
std::vector<std::vector<QPointF>> SvgPolylines(const std::string& svg) {
    std::vector<std::vector<QPointF>> lines;
    QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    while (!xml.atEnd()) {
        // Each pass reads one token inside the condition, so continue moves on through the
        // document and cannot stall.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("polyline"))
            continue;
        std::vector<QPointF> points;
        for (const QString& pair :
             xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            // A point is written as "x,y", with spaces between the points.
            const QStringList xy = pair.split(',');
            points.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
        }
        lines.push_back(std::move(points));
    }
    // Broken XML also ends the loop, and would otherwise look like a picture with fewer lines.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return lines;
}

TEST(PrintingTest, MetafileKeepsALongPolylineWholeInPiecesThatShareTheirJoins) {
    const RECT bounds{0, 0, 1000, 400};
    std::unique_ptr<CMetaFileDC> dc = CMetaFileDC::CreateEnhanced(nullptr, &bounds, "trace");
    CPen dotted(PS_DOT, 1, RGB(0, 0, 255));
    dc->SelectObject(&dotted);
    dc->SetBkMode(TRANSPARENT);
    constexpr int kPoints = 10001;
    std::vector<POINT> trace;
    // x rises by one every 11 points up to 909, and y alternates between 50..56 and 350..356, so
    // the whole trace stays within the bounds and no point is lost to clipping. Point 15, for
    // example, is (1, 351).
    for (int i = 0; i < kPoints; ++i) trace.push_back(POINT{i / 11, 200 + (i % 2 ? 150 : -150) + i % 7});
    dc->Polyline(trace.data(), kPoints);
    const std::vector<std::vector<QPointF>> pieces = SvgPolylines(dc->CloseEnhanced());
    ASSERT_GT(pieces.size(), 1u);
    std::vector<QPointF> joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // With at most 2000 points to a piece, and so 1999 segments, the 10000 segments need at
        // least six pieces.
        EXPECT_LE(pieces[i].size(), 2000u);
        if (i > 0) {
            ASSERT_EQ(pieces[i].front(), joined.back()) << "piece " << i;
            // The join is in both pieces, so one copy is taken out before the next piece is added;
            // the total then has to match the number of points exactly.
            joined.pop_back();
        }
        joined.insert(joined.end(), pieces[i].begin(), pieces[i].end());
    }
    ASSERT_EQ(joined.size(), static_cast<std::size_t>(kPoints));
    for (int i = 0; i < kPoints; ++i) {
        // The picture puts a point at the centre of its pixel, half a unit further both ways: (1,
        // 351) becomes (1.5, 351.5).
        ASSERT_EQ(joined[static_cast<std::size_t>(i)], QPointF(trace[static_cast<std::size_t>(i)].x + 0.5,
                                                               trace[static_cast<std::size_t>(i)].y + 0.5))
            << i;
    }
}

TEST(CommonDialogTest, FileDialogsKeepTheProgramsFilterAndAddTheDefaultExtension) {
    plat::ScopedCommonDialogResponder responder([](plat::CommonDialogRequest& request) {
        if (request.kind == plat::CommonDialogKind::kFileSave) {
            // Answers with a name that has no extension, so the ".mxc" expected below can only
            // have been added by the dialog class.
            request.paths = {request.initialFolder + "/新しい条件"};
        } else {
            // Gives three paths to every open dialog, including the one that allows a single file.
            request.paths = {"/d/a.hdr", "/d/b.hdr", "/d/c.hdr"};
        }
        return true;
    });
    CFileDialog save(FALSE, "*.mxc", nullptr, 0, "試験条件 (*.mxc)|*.mxc|");
    save.m_title = "試験条件の選択／新規作成";
    save.m_initialFolder = "/data";
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/data/新しい条件.mxc");
    EXPECT_EQ(save.GetFileTitle(), "新しい条件");
    EXPECT_EQ(save.GetFileExt(), "mxc");

    CFileDialog several(TRUE, "*.hdr", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                        "DOVErad (*.hdr)|*.hdr|");
    ASSERT_EQ(several.DoModal(), IDOK);
    EXPECT_EQ(several.GetPathNames().size(), 3u);
    CFileDialog single(TRUE, "*.hdr", nullptr, OFN_FILEMUSTEXIST, "DOVErad (*.hdr)|*.hdr|");
    ASSERT_EQ(single.DoModal(), IDOK);
    // Without OFN_ALLOWMULTISELECT only the first of the three answered paths is kept.
    EXPECT_EQ(single.GetPathNames(), std::vector<std::string>{"/d/a.hdr"});

    ASSERT_EQ(responder.asked().size(), 3u);
    // The program passes "*.mxc"; the request carries the bare extension.
    EXPECT_EQ(responder.asked()[0].defaultExtension, "mxc");
    EXPECT_EQ(responder.asked()[0].title, "試験条件の選択／新規作成");
    EXPECT_EQ(responder.asked()[1].filter, "DOVErad (*.hdr)|*.hdr|");
}

TEST(CommonDialogTest, FolderAndColourChoicesAndTheirCancel) {
    {
        plat::ScopedCommonDialogResponder responder([](plat::CommonDialogRequest& request) {
            if (request.kind == plat::CommonDialogKind::kFolder)
                request.paths = {request.initialFolder + "/下/"};
            if (request.kind == plat::CommonDialogKind::kColor) request.color = RGB(1, 2, 3);
            return true;
        });
        std::string folder;
        ASSERT_TRUE(plat::BrowseForFolder(nullptr, "ﾌｫﾙﾀﾞ", "/data", &folder));
        // The answer ended in a slash, which BrowseForFolder takes off, so callers can append
        // "/name" to the result.
        EXPECT_EQ(folder, "/data/下");
        CColorDialog colour(RGB(9, 9, 9));
        ASSERT_EQ(colour.DoModal(), IDOK);
        EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
        // Request 0 was the folder, so 1 is the colour dialog; it has to open with the colour
        // given to its constructor.
        EXPECT_EQ(responder.asked()[1].initialColor, RGB(9, 9, 9));
    }
    plat::ScopedCommonDialogResponder cancel([](plat::CommonDialogRequest&) { return false; });
    std::string folder = "unchanged";
    EXPECT_FALSE(plat::BrowseForFolder(nullptr, "", "/", &folder));
    // After a cancel the output string still holds the caller's value, so callers may fill in a
    // default beforehand.
    EXPECT_EQ(folder, "unchanged");
    CColorDialog colour(RGB(9, 9, 9));
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
}

}  // namespace
