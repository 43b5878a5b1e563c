// The printer frame, the print-job base, the page print and the long-paper settings dialog,
// on a fake printer backend and the dialogs' templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/core/data_print_job.h"
#include "graph/core/graph_printer.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/print_job.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_print_job.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/recording_dc.h"
#include "print_fakes.h"
#include "res/print_dialogs.h"

namespace {

using printtest::FakePrinter;

// Keeps the application's current printer as it was before the test.
class PrintTest : public ::testing::Test {
protected:
    // Copies the current printer's names and mode by value out of the record before a test can
    // change them. The base constructor runs before the members of a derived fixture exist, so the
    // snapshot predates any fake printer.
    PrintTest() {
        std::size_t count = 0;
        const DlgTemplate* templates = GetPrintDlgTemplates(&count);
        plat::RegisterDialogTemplates(templates, count);
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        names_ = *pd.hDevNames;
        mode_ = *pd.hDevMode;
    }
    // Runs after the test body's locals and a derived fixture's members are gone, so the earlier
    // selection is put back once no fake printer is left.
    ~PrintTest() override { plat::SelectPrinter(names_, mode_); }

private:
    DEVNAMES names_;
    DEVMODE mode_;
};

// A job that writes every hook it is asked into the spool log, and can refuse one.
class LoggingJob : public CPrintJob {
public:
    // The log is borrowed, not owned, so it has to outlive the job. The tests declare the printer
    // that holds it before the job.
    explicit LoggingJob(printtest::SpoolLog* log) : log_(log) {}
    // Like most hooks here, it logs first and then calls the base. A hook or spooler call made
    // from inside the base version therefore appears after its caller in the log.
    BOOL OnPreparePrinting(PRINTDLG* pd, BOOL forSetup) override {
        Log(forSetup ? "OnPreparePrinting setup" : "OnPreparePrinting");
        return CPrintJob::OnPreparePrinting(pd, forSetup);
    }
    // Does not call the base version. It samples the windows at this moment, then writes the
    // test's range and copies into the record as they are, so any correction seen afterwards was
    // made by the job after this hook returned.
    BOOL BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) override {
        Log(std::string("BeginPrinting ") + docName);
        // Gives -1 without a main window, so FALSE can only mean that a window exists and is
        // disabled.
        mainEnabledAtBegin = AfxGetMainWnd() ? AfxGetMainWnd()->IsWindowEnabled() : -1;
        progressShown = progress_.m_hWnd != nullptr;
        CWnd* cancel = progress_.GetDlgItem(IDCANCEL);
        cancelEnabled = cancel && cancel->IsWindowEnabled();
        rect = *pageRect;
        pd->nFromPage = fromPage;
        pd->nToPage = toPage;
        pd->nCopies = copies;
        return refuseBegin ? FALSE : TRUE;
    }
    void EndPrinting(PRINTDLG* pd) override {
        Log("EndPrinting");
        CPrintJob::EndPrinting(pd);
    }
    void PrintDocument(CDC* dc, PRINTDLG* pd) override {
        Log("PrintDocument");
        CPrintJob::PrintDocument(dc, pd);
    }
    // Sets the cancel flag before calling the base, so the page on which the cancel comes is still
    // logged and the effect shows from the following page on.
    BOOL PrintPage(CDC* dc, int page, PRINTDLG* pd) override {
        Log("PrintPage " + std::to_string(page));
        if (page == cancelAtPage) g_bPrintCancel = 1;
        return CPrintJob::PrintPage(dc, page, pd);
    }
    BOOL SetupDevMode(PRINTDLG* pd) override {
        Log("SetupDevMode");
        return CPrintJob::SetupDevMode(pd);
    }
    BOOL PrepareDC(CDC* dc) override {
        Log("PrepareDC");
        return CPrintJob::PrepareDC(dc);
    }
    void ShowProgress(PRINTDLG* pd, CWnd* main) override {
        Log("ShowProgress");
        CPrintJob::ShowProgress(pd, main);
    }
    void HideProgress() override {
        Log("HideProgress");
        CPrintJob::HideProgress();
    }

    // The defaults describe a document of two pages in one copy. Tests overwrite them before
    // calling Print, because BeginPrinting reads them.
    int fromPage = 1;
    int toPage = 2;
    int copies = 1;
    bool refuseBegin = false;
    // Zero means no cancel, as printing starts at page 1 or later.
    int cancelAtPage = 0;
    // Stays at -2 if BeginPrinting is never reached, which keeps that case apart from a missing
    // main window (-1) and a disabled one (0).
    int mainEnabledAtBegin = -2;
    bool progressShown = false;
    bool cancelEnabled = false;
    RECT rect{};

private:
    void Log(std::string event) { log_->events.push_back(std::move(event)); }
    printtest::SpoolLog* log_;
};

// An application object for the tests that need AfxGetMainWnd to return a window. Its m_pMainWnd
// is set by the test itself.
class MainWindowApp : public CWinApp {};

// The job's hooks and the fake DC write into the same log, so a single comparison checks their
// order relative to each other, not just within each group.
TEST_F(PrintTest, PrintRunsTheHooksInTheFramesOrderWithTheMainWindowDisabled) {
    MainWindowApp app;
    CWnd main;
    ASSERT_TRUE(main.Create("main", 0, RECT{0, 0, 300, 200}, nullptr));
    app.m_pMainWnd = &main;
    FakePrinter printer;
    LoggingJob job(&printer.log);
    ASSERT_TRUE(job.Print("ﾋﾞｭｰ印刷", TRUE));
    EXPECT_EQ(job.GetOutcome(), PrintOutcome::kSent);
    // Two pages in one copy give sixteen events. PrintDocument comes between StartDoc and EndDoc
    // and holds the page loop, while the progress window spans everything from before
    // BeginPrinting until after EndPrinting.
    const std::vector<std::string> expected = {
        "SetupDevMode",      "OnPreparePrinting", "PrepareDC", "ShowProgress", "BeginPrinting ﾋﾞｭｰ印刷",
        "StartDoc ﾋﾞｭｰ印刷", "PrintDocument",     "StartPage", "PrintPage 1",  "EndPage",
        "StartPage",         "PrintPage 2",       "EndPage",   "EndDoc",       "EndPrinting",
        "HideProgress"};
    EXPECT_EQ(printer.log.events, expected);
    EXPECT_EQ(job.mainEnabledAtBegin, FALSE);
    EXPECT_TRUE(job.progressShown);
    // The progress window's button works while the main window is disabled.
    EXPECT_TRUE(job.cancelEnabled);
    EXPECT_TRUE(main.IsWindowEnabled());
    // The page rectangle in the job's 0.1 mm, y-down units: the printable area.
    EXPECT_EQ(job.rect.right, 2000);
    // The fake sheet is 287 mm high, and 254 dpi is 10 pixels per mm, hence 2870. The positive
    // sign shows that y grows downwards.
    EXPECT_EQ(job.rect.bottom, 2870);
    EXPECT_EQ(job.GetProgress().m_hWnd, nullptr);
    // Locals are destroyed in reverse order, so the window goes before the application. Clearing
    // the pointer keeps the application from holding a dead window.
    app.m_pMainWnd = nullptr;
}

TEST_F(PrintTest, RefusingBeginPrintingHidesTheProgressAndEnablesTheMainWindowBeforeFailing) {
    MainWindowApp app;
    CWnd main;
    ASSERT_TRUE(main.Create("main", 0, RECT{0, 0, 300, 200}, nullptr));
    app.m_pMainWnd = &main;
    FakePrinter printer;
    LoggingJob job(&printer.log);
    job.refuseBegin = true;
    plat::ScopedMessageBoxResponder boxes;
    EXPECT_FALSE(job.Print("doc", TRUE));
    EXPECT_EQ(job.GetOutcome(), PrintOutcome::kFailed);
    // Guards the two index accesses below, which would be out of bounds on a shorter log.
    ASSERT_GE(printer.log.events.size(), 2u);
    EXPECT_EQ(printer.log.events.back(), "HideProgress");
    // HideProgress directly after BeginPrinting shows that a refusal starts no document and also
    // skips EndPrinting.
    EXPECT_EQ(printer.log.events[printer.log.events.size() - 2], "BeginPrinting doc");
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(job.GetProgress().m_hWnd, nullptr);
    // A refusal by the hook fails silently, whereas a document that the spooler fails brings up a
    // message box.
    EXPECT_TRUE(boxes.boxes().empty());
    app.m_pMainWnd = nullptr;
}

// The first row is what BeginPrinting writes into the record, the second what the record has to
// hold after Print.
struct RangeCase {
    int from, to, copies;
    int expectFrom, expectTo, expectCopies;
};

// Reads the corrected values back from the job's own record and counts the documents in the log.
// For 3..2 the range becomes 1..0xFFFF, and for 0 copies the count becomes 1.
TEST_F(PrintTest, PageRangeAndCopiesAreCorrectedBeforeTheDocument) {
    const RangeCase cases[] = {
        {0, 2, 1, 1, 2, 1},       // from below the minimum
        {3, 2, 1, 1, 0xFFFF, 1},  // from above to: the whole range
        {1, 1, 0, 1, 1, 1},       // no copies prints once
        {1, 1, 2, 1, 1, 2},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " x" << c.copies);
        FakePrinter printer;
        LoggingJob job(&printer.log);
        job.fromPage = c.from;
        job.toPage = c.to;
        job.copies = c.copies;
        // The whole range would be 65535 pages: stop after the first.
        job.cancelAtPage = c.expectTo == 0xFFFF ? 1 : 0;
        job.Print("doc", TRUE);
        const PRINTDLG& pd = job.GetPrintDlg();
        EXPECT_EQ(pd.nFromPage, c.expectFrom);
        EXPECT_EQ(pd.nToPage, c.expectTo);
        EXPECT_EQ(pd.nCopies, c.expectCopies);
        int docs = 0;
        // rfind with position 0 matches only at the start of the string, so it is a prefix test.
        // Copies are printed as separate documents: two copies of page 1 give two StartDoc events.
        for (const std::string& e : printer.log.events) docs += e.rfind("StartDoc", 0) == 0 ? 1 : 0;
        EXPECT_EQ(docs, job.cancelAtPage ? 1 : c.expectCopies);
    }
}

// Without the cancel, five pages in two copies would log ten PrintPage events. Exactly two show
// that both the remaining pages and the second copy are dropped.
TEST_F(PrintTest, CancelStopsThePageLoopAtTheNextPageAndAbandonsTheDocument) {
    FakePrinter printer;
    LoggingJob job(&printer.log);
    job.toPage = 5;
    job.copies = 2;
    // The progress window's cancel button as the user presses it.
    job.cancelAtPage = 2;
    // A cancelled job still returns TRUE. Callers that need to tell it from a sent one have to
    // look at GetOutcome.
    EXPECT_TRUE(job.Print("doc", TRUE));
    EXPECT_EQ(job.GetOutcome(), PrintOutcome::kCancelled);
    int pages = 0;
    for (const std::string& e : printer.log.events) pages += e.rfind("PrintPage", 0) == 0 ? 1 : 0;
    EXPECT_EQ(pages, 2);
    const auto& e = printer.log.events;
    EXPECT_NE(std::find(e.begin(), e.end(), "AbortDoc"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "EndDoc"), e.end());

    // The button itself: it sets the flag and the window stays.
    CPrintJob other;
    // The flag is global, and the cancelled job above set it to 1. It has to be back at 0 here, or
    // a later job would start out cancelled.
    EXPECT_EQ(g_bPrintCancel, 0);
    // The progress window is created directly, without Print, so that its buttons can be tried
    // with no page loop running.
    ASSERT_TRUE(other.GetProgress().Create(kPrintProgressDlgId));
    plat::PressDialogButton(other.GetProgress(), IDCANCEL);
    EXPECT_EQ(g_bPrintCancel, 1);
    EXPECT_NE(other.GetProgress().m_hWnd, nullptr);
    // Enter (the dialog's OK) does nothing.
    g_bPrintCancel = 0;
    other.GetProgress().OnOK();
    EXPECT_EQ(g_bPrintCancel, 0);
    EXPECT_NE(other.GetProgress().m_hWnd, nullptr);
}

// Fails the document once at StartDoc and once at EndDoc. With two copies requested, the single
// box shows that the failure is not reported again for the second copy.
TEST_F(PrintTest, AFailedDocumentIsReportedOnceAndTheOutcomeSaysFailed) {
    for (bool failAtStart : {true, false}) {
        FakePrinter printer;
        printer.log.outputPath = "/out/print.pdf";
        if (failAtStart) {
            printer.log.startDocResult = -1;
        } else {
            printer.log.endDocResult = -1;
        }
        LoggingJob job(&printer.log);
        job.copies = 2;
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_FALSE(job.Print("doc", TRUE));
        EXPECT_EQ(job.GetOutcome(), PrintOutcome::kFailed);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // The path in brackets is the one the printer DC gives from GetOutputPath, here taken from
        // the log's outputPath.
        EXPECT_EQ(boxes.boxes()[0].text, "印刷できませんでした。\n[ /out/print.pdf ]");
        EXPECT_EQ(boxes.boxes()[0].style, MB_OK | MB_ICONSTOP);
        // The progress window is taken down on the failure path as well, whichever call failed.
        EXPECT_EQ(printer.log.events.back(), "HideProgress");
    }
}

// The output path alone decides: with a path a successful print ends in an information box, and
// with an empty one it ends without a box.
TEST_F(PrintTest, ADocumentPrintedIntoAFileIsReportedWithItsPathAndOneOnAPrinterIsNot) {
    for (const std::string path : {"/out/print.pdf", ""}) {
        FakePrinter printer;
        printer.log.outputPath = path;
        LoggingJob job(&printer.log);
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_TRUE(job.Print("doc", TRUE));
        EXPECT_EQ(job.GetOutcome(), PrintOutcome::kSent);
        if (path.empty()) {
            EXPECT_TRUE(boxes.boxes().empty());
            // No box exists in this case, so the checks below would have nothing to index.
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ /out/print.pdf ]");
        EXPECT_EQ(boxes.boxes()[0].style, MB_OK | MB_ICONINFORMATION);
    }
}

TEST_F(PrintTest, WithoutAPrinterSetupAndPrintFailBeforeAnyDialog) {
    FakePrinter printer(false);
    // This responder would accept any common dialog, so an empty list of requests means that none
    // was opened, not that one was turned down.
    plat::ScopedCommonDialogResponder dialogs([](plat::CommonDialogRequest&) { return true; });
    LoggingJob job(&printer.log);
    EXPECT_FALSE(job.PrintSetup());
    EXPECT_FALSE(job.Print("doc", TRUE));
    EXPECT_EQ(job.QueryPaperSize(), 0);
    EXPECT_TRUE(dialogs.asked().empty());
    // Even SetupDevMode and OnPreparePrinting are missing, so the lack of a printer is noticed
    // before the first hook runs.
    EXPECT_TRUE(printer.log.events.empty());
    EXPECT_EQ(job.IsSetupDone(), 0);
}

// The set-up object is destroyed before the printing job is created, so the orientation has to
// travel through the platform's current printer rather than through a member of the job.
TEST_F(PrintTest, SetupPersistsIntoALaterPrintWhichKeepsTheOrientation) {
    FakePrinter printer;
    plat::ScopedCommonDialogResponder dialogs([](plat::CommonDialogRequest& request) {
        request.orientation = DMORIENT_LANDSCAPE;
        request.paperSize = DMPAPER_A4;
        return true;
    });
    {
        CGraphPrinter setup;
        ASSERT_TRUE(setup.PrintSetup());
        EXPECT_EQ(setup.IsSetupDone(), 1);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].kind, plat::CommonDialogKind::kPrintSetup);
    }
    LoggingJob job(&printer.log);
    EXPECT_TRUE(job.Print("doc", TRUE));
    // lastMode is the mode handed over when the fake DC was opened, so this checks what the
    // printer received and not just what the record held.
    EXPECT_EQ(printer.lastMode.dmOrientation, DMORIENT_LANDSCAPE);
    // Still the one request from the set-up, so this print opened no dialog of its own.
    EXPECT_EQ(dialogs.asked().size(), 1u);
    // A job that forces landscape does so only when set-up did not run on it.
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);
    // The set-up above left landscape as the current orientation. Without a reset to portrait, the
    // check after SetupLandscape would pass even if it did nothing.
    pd.hDevMode->dmOrientation = DMORIENT_PORTRAIT;
    CPrintJob strip;
    strip.SetupLandscape(&pd);
    EXPECT_EQ(pd.hDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    pd.hDevMode->dmOrientation = DMORIENT_PORTRAIT;
    // From here on set-up has run on this very job, so SetupLandscape has to respect the user's
    // choice and leave the fresh portrait record unchanged.
    ASSERT_TRUE(strip.PrintSetup());
    PRINTDLG again;
    plat::GetPrinterDeviceDefaults(&again);
    again.hDevMode->dmOrientation = DMORIENT_PORTRAIT;
    strip.SetupLandscape(&again);
    EXPECT_EQ(again.hDevMode->dmOrientation, DMORIENT_PORTRAIT);
    // A record without settings is left alone.
    PRINTDLG none;
    EXPECT_TRUE(strip.SetupLandscape(&none));
    EXPECT_TRUE(strip.SetupDevMode(&none));
}

// At 254 dpi one pixel is 0.1 mm, so logical and device coordinates coincide and (100, 200) stays
// (100, 200). With y pointing up, the y value would change sign.
TEST_F(PrintTest, JobMappingIsTenthsOfAMillimetreWithYDown) {
    CRecordingDC dc(DC_KIND_PRINTER, 2000, 2870, 254);
    CPrintJob job;
    ASSERT_TRUE(job.PrepareDC(&dc));
    POINT p{100, 200};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
}

// A host view that records the page it was asked to draw, as the program's view lays it out.
class PageView : public CWnd {
public:
    // Keeps the DC's state during the call, because the printer DC belongs to the job and is not
    // there to ask after Print.
    void OnDraw(CDC* dc) override {
        ++draws;
        mapMode = dc->GetMapMode();
        kind = dc->GetKind();
    }
    int draws = 0;
    int mapMode = 0;
    int kind = -1;
};

// The host view draws in MM_LOMETRIC, where y grows upwards, unlike the y-down mapping of the base
// job. The range and copy count come from the job itself, as the test sets none.
TEST_F(PrintTest, PagePrintIsOnePageOfOneCopyDrawnByTheHostView) {
    FakePrinter printer;
    PageView view;
    CDataPrintJob job(&view);
    ASSERT_TRUE(job.Print(kViewPrintDocName, TRUE));
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(view.mapMode, MM_LOMETRIC);
    EXPECT_EQ(view.kind, DC_KIND_PRINTER);
    const PRINTDLG& pd = job.GetPrintDlg();
    EXPECT_EQ(pd.nFromPage, 1);
    EXPECT_EQ(pd.nToPage, 1);
    EXPECT_EQ(pd.nCopies, 1);
    EXPECT_EQ(printer.log.pagesEnded, 1);

    // The progress window shows the name and 1 / 1.
    CDataPrintJob shown(&view);
    // Created by hand because Print hides the window before it returns. Calling BeginPrinting and
    // PrintPage directly leaves the texts in place to be read.
    ASSERT_TRUE(shown.GetProgress().Create(kPrintProgressDlgId));
    PRINTDLG record;
    // The bottom is negative because y points up in this job's mapping.
    RECT page{0, 0, 2000, -2870};
    ASSERT_TRUE(shown.BeginPrinting(kViewPrintDocName, &record, &page));
    CRecordingDC dc(DC_KIND_PRINTER);
    shown.PrintPage(&dc, 1, &record);
    EXPECT_EQ(shown.GetProgress().GetDlgItemText(kPrintProgressDocName), kViewPrintDocName);
    EXPECT_EQ(shown.GetProgress().GetDlgItemText(kPrintProgressPageCount), "1");
    EXPECT_EQ(shown.GetProgress().GetDlgItemText(kPrintProgressPage), "1");
}

// The long-paper settings dialog, answered as a user would.
class LongPrintDialog : public PrintTest {
protected:
    // 10000 ms at 500 ms per division makes 20 divisions. Of the five traces only the first three
    // count for scale columns, which gives the lengths the tests expect.
    LongPrintDialog() {
        data.AddChannels(
            {tytest::Analog(0, 100), tytest::Analog(1, 100), tytest::Analog(2, 100), tytest::Analog(3, 100)});
        data.SetDataLength(10000.0);
        // Three channels with a scale column, one without, one without data.
        data.AddGroup({{0}, {1}, {2}, {3, 10.0, -10.0, 1}, {77}});
        settings.groupIndex = 0;
        settings.msPerDiv = 500.0;
    }
    // Runs the dialog with the edits given, pressing the print button; the boxes shown.
    INT_PTR Run(CLongPrintDlg& dialog, const char* x, const char* y, const char* z,
                std::string* shownLength = nullptr) {
        // A null edit leaves the dialog's own text in place. The shown length is read before any
        // edit, so it belongs to the initial scales. If the values are refused, the dialog is
        // still open when the answer ends, and DoModal then returns IDCANCEL.
        plat::ScopedDialogResponder responder;
        responder.On(kLongPrintDlgId, [&](CDialog& dlg) {
            if (shownLength) *shownLength = dlg.GetDlgItemText(kLongPrintMaxLength);
            if (x) dlg.SetDlgItemText(kLongPrintXEdit, x);
            if (y) dlg.SetDlgItemText(kLongPrintYEdit, y);
            if (z) dlg.SetDlgItemText(kLongPrintZEdit, z);
            plat::PressDialogButton(dlg, IDOK);
        });
        return dialog.DoModal();
    }

    tytest::TyDataManager data;
    TyGraphSettings settings;
    FakePrinter printer;
    // The print button opens the printer set-up, and this accepts it. Without that, the dialog
    // would end as cancelled before looking at the scales.
    plat::ScopedCommonDialogResponder setupOk{[](plat::CommonDialogRequest&) { return true; }};
};

// The length is 21 x 1 + 1.44 + 6.5 = 28.94. The Y text "1.5cm" also shows that a unit after the
// number is ignored.
TEST_F(LongPrintDialog, TyModeShowsTheMaximumLengthAndAcceptsThePrintedScales) {
    CGraphPrinter job;
    CLongPrintDlg dialog;
    dialog.SetTyScales(&job, TyStripSourceOf(settings));
    std::string length;
    EXPECT_EQ(Run(dialog, nullptr, "1.5cm", nullptr, &length), IDOK);
    // (10000 / 500 + 1) x 1 cm + 3 x 0.48 cm + 6.5 cm
    EXPECT_EQ(length, "28.94");
    EXPECT_DOUBLE_EQ(dialog.GetXScale(), 1.0);
    EXPECT_DOUBLE_EQ(dialog.GetYScale(), 1.5);
    EXPECT_EQ(job.IsSetupDone(), 1);
    ASSERT_EQ(setupOk.asked().size(), 1u);
    EXPECT_EQ(setupOk.asked()[0].kind, plat::CommonDialogKind::kPrintSetup);
}

// Text that is blank or not a number is treated like zero. Y has a second limit: 0.005 is positive
// but under 0.01, so it gets a message of its own.
TEST_F(LongPrintDialog, RefusedValuesKeepTheDialogOpenWithTheAxissMessage) {
    struct Case {
        const char* x;
        const char* y;
        const char* message;
    };
    const Case cases[] = {
        {"0", "1", "X軸エラー [ 0 < 設定値 ]"},   {"-1", "1", "X軸エラー [ 0 < 設定値 ]"},
        {"abc", "1", "X軸エラー [ 0 < 設定値 ]"}, {"  ", "1", "X軸エラー [ 0 < 設定値 ]"},
        {"1", "", "Y軸エラー [ 0 < 設定値 ]"},    {"1", "0.005", "Y軸エラー [ 0.01 <= 設定値 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        CGraphPrinter job;
        CLongPrintDlg dialog;
        dialog.SetTyScales(&job, TyStripSourceOf(settings));
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_EQ(Run(dialog, c.x, c.y, nullptr), IDCANCEL);  // still open
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        EXPECT_EQ(boxes.boxes()[0].style, MB_OK);
    }
}

TEST_F(LongPrintDialog, ZIsIgnoredInTyModeAndCheckedIn3DModes) {
    plat::ScopedDialogResponder responder;
    // Both variables start with values that the first run must change, so the checks cannot pass
    // if the answer never ran.
    bool zEnabled = true;
    std::string zText = "x";
    responder.On(kLongPrintDlgId, [&](CDialog& dlg) {
        zEnabled = dlg.GetDlgItem(kLongPrintZEdit)->IsWindowEnabled();
        zText = dlg.GetDlgItemText(kLongPrintZEdit);
        plat::PressDialogButton(dlg, IDOK);
    });
    CGraphPrinter job;
    CLongPrintDlg ty;
    ty.SetTyScales(&job, TyStripSourceOf(settings));
    EXPECT_EQ(ty.DoModal(), IDOK);
    EXPECT_FALSE(zEnabled);
    EXPECT_EQ(zText, "");

    CLongPrintDlg fft;
    // A 3D source with non-zero divisions and a non-empty Y range. Only the state and value of Z
    // are checked here, not the length that follows from it.
    StripLengthSource source;
    source.yDivision = 10.0;
    source.yMinimum = 0.0;
    source.yMaximum = 100.0;
    source.zDivision = 1000.0;
    source.lastTraceValue = 5000.0;
    fft.SetFft3DScales(&job, source);
    EXPECT_EQ(fft.DoModal(), IDOK);
    EXPECT_TRUE(zEnabled);
    EXPECT_EQ(zText, "1.0");
    EXPECT_DOUBLE_EQ(fft.GetZScale(), 1.0);
}

// An X scale of 2 gives 21 x 2 + 1.44 + 6.5 = 49.94, and the invalid text after it must leave that
// figure standing.
TEST_F(LongPrintDialog, AnInvalidEditKeepsTheShownLengthAndBatchUseShowsNone) {
    CGraphPrinter job;
    CLongPrintDlg dialog;
    dialog.SetTyScales(&job, TyStripSourceOf(settings));
    std::string after;
    {
        plat::ScopedDialogResponder responder;
        responder.On(kLongPrintDlgId, [&](CDialog& dlg) {
            auto leave = [&dlg] {
                // Setting the text does not move the focus, so the notification that triggers the
                // recalculation is sent by hand.
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kLongPrintXEdit, EN_KILLFOCUS),
                                reinterpret_cast<LPARAM>(dlg.GetDlgItem(kLongPrintXEdit)->m_hWnd));
            };
            dlg.SetDlgItemText(kLongPrintXEdit, "2");
            leave();
            EXPECT_EQ(dlg.GetDlgItemText(kLongPrintMaxLength), "49.94");
            dlg.SetDlgItemText(kLongPrintXEdit, "abc");
            leave();
            after = dlg.GetDlgItemText(kLongPrintMaxLength);
        });
        // The answer presses no button, so the result says nothing about the scales and is not
        // checked.
        dialog.DoModal();
    }
    EXPECT_EQ(after, "49.94");

    plat::ScopedDialogResponder responder;
    CLongPrintDlg batch;
    batch.SetBatchMode(kLongPrintTy);
    std::string shown = "x";
    responder.On(kLongPrintDlgId, [&](CDialog& dlg) {
        // Joining the two texts lets one comparison show that both the length and its label are
        // empty.
        shown = dlg.GetDlgItemText(kLongPrintMaxLength) + dlg.GetDlgItemText(kLongPrintMaxLabel);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(batch.DoModal(), IDOK);
    EXPECT_EQ(shown, "");
}

// The X value of "0" would bring up an error box if it were checked first. No box together with
// IDCANCEL shows that the printer set-up comes before the check and that cancelling it ends the
// dialog.
TEST_F(LongPrintDialog, CancelledSetupEndsTheDialogAsCancelled) {
    plat::ScopedCommonDialogResponder cancel([](plat::CommonDialogRequest&) { return false; });
    CGraphPrinter job;
    CLongPrintDlg dialog;
    dialog.SetTyScales(&job, TyStripSourceOf(settings));
    plat::ScopedMessageBoxResponder boxes;
    EXPECT_EQ(Run(dialog, "0", nullptr, nullptr), IDCANCEL);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
