/*
 * Runs a print job from the printer's defaults to the closing message, leaving the page content to
 * virtual hooks whose base versions accept and draw nothing. Print obtains a DC directly or
 * through the dialog, lets the hooks prepare it, disables the main window, and sends one document
 * per copy. The job's state is shared through outcome_, printerDc_ and the global cancel flag,
 * which the abort procedure also reads while a document is running. PrintSetup works on the same
 * PRINTDLG as Print, so its choices carry over to later prints.
 */
#include "graph/core/graph_printer.h"

#include <memory>
#include <string>

#include "data/util/error_info.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

// Print tests this after each document but does not clear it, so it has to be back at 0 before a
// job's pages begin.
int g_bPrintCancel = 0;

namespace {

// The box of a document the printer could not take.
constexpr const char* kPrintFailedText = "印刷できませんでした。";
// The status text and the box of a document printed into a file.
constexpr const char* kPrintedToFileText = "PDFファイルに印刷しました。";

HWND MainWindowHandle() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

}  // namespace

CGraphPrinter::CGraphPrinter() = default;

CGraphPrinter::~CGraphPrinter() = default;

// The second argument is FALSE from Print and TRUE from PrintSetup.
BOOL CGraphPrinter::OnPreparePrinting(PRINTDLG*, BOOL) {
    return TRUE;
}

BOOL CGraphPrinter::BeginPrinting(const char*, PRINTDLG*, RECT*) {
    return TRUE;
}

void CGraphPrinter::EndPrinting(PRINTDLG*) {}

void CGraphPrinter::PrintDocument(CDC*, PRINTDLG*) {}

BOOL CGraphPrinter::PrintPage(CDC*, int, PRINTDLG*) {
    return TRUE;
}

// Callers compare the result with 1, so an override that reports success by another nonzero value
// stops the job.
BOOL CGraphPrinter::SetupDevMode(PRINTDLG*) {
    return TRUE;
}

BOOL CGraphPrinter::PrepareDC(CDC*) {
    return TRUE;
}

void CGraphPrinter::ShowProgress(PRINTDLG*, CWnd*) {}

void CGraphPrinter::HideProgress() {}

// The DC is set just while Print sends its documents; at other times the page calls answer 0,
// which a caller has to take as failure.
int CGraphPrinter::StartPrinterPage() {
    return printerDc_ ? printerDc_->StartPage() : 0;
}

int CGraphPrinter::EndPrinterPage() {
    return printerDc_ ? printerDc_->EndPage() : 0;
}

BOOL CGraphPrinter::Fail() {
    outcome_ = PrintOutcome::kFailed;
    return FALSE;
}

void CGraphPrinter::ReportFailedDocument(const CPrinterDC& dc) {
    std::string text = kPrintFailedText;
    const std::string path = dc.GetOutputPath();
    if (!path.empty()) text += "\n[ " + path + " ]";
    plat::MessageBox(MainWindowHandle(), text, kErrorCaption, MB_OK | MB_ICONSTOP);
}

void CGraphPrinter::ReportFileDocuments(const std::vector<PrintedFile>& files) {
    if (files.empty()) return;
    std::string status = kPrintedToFileText;
    std::string text = kPrintedToFileText;
    for (const PrintedFile& file : files) {
        status += " " + file.path;
        text += '\n';
        // A file out.pdf labelled A adds the line "A [ out.pdf ]"; without a label the line starts
        // at the bracket.
        if (!file.label.empty()) {
            text += file.label;
            text += ' ';
        }
        text += "[ ";
        text += file.path;
        text += " ]";
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) frame->SetMessageText(status);
    plat::MessageBox(MainWindowHandle(), text, kErrorCaption, MB_OK | MB_ICONINFORMATION);
}

BOOL CGraphPrinter::Print(const char* docName, BOOL direct) {
    // Failure is assumed from the start, and the old path is dropped so that an early return
    // cannot show the previous job's file.
    outcome_ = PrintOutcome::kFailed;
    outputPath_.clear();
    PRINTDLG& pd = GetPrintDlg();
    // The handles are the application's own, so a change a hook makes stays for later prints.
    if (!plat::GetPrinterDeviceDefaults(&pd)) return Fail();
    if (SetupDevMode(&pd) != 1) return Fail();
    if (!OnPreparePrinting(&pd, FALSE)) return Fail();
    CWnd* main = AfxGetMainWnd();
    pd.hwndOwner = main ? main->m_hWnd : nullptr;
    // PrintSetup leaves PD_PRINTSETUP set in this structure; unless it is cleared, the dialog
    // would open as the setup dialog.
    pd.Flags = (pd.Flags | PD_RETURNDC | PD_HIDEPRINTTOFILE) & ~PD_PRINTSETUP;

    std::unique_ptr<CPrinterDC> dc;
    if (direct) {
        if (!pd.hDevNames) return Fail();
        dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    } else {
        if (printInfo_.m_pPD->DoModal() != IDOK) return Fail();
        dc.reset(pd.hDC);
    }
    // The unique_ptr owns the DC from here on; a pointer left behind would be deleted a second
    // time by PrintSetup.
    pd.hDC = nullptr;
    if (!dc) return Fail();
    if (!PrepareDC(dc.get())) return Fail();

    // The size in device pixels is converted to logical units under the mapping in force, so this
    // has to follow PrepareDC.
    pageRect_ = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    dc->DPtoLP(&pageRect_);

    // A main window that was disabled already (a batch run's) stays so afterwards.
    const bool enableMain = main && main->IsWindowEnabled();
    if (main) main->EnableWindow(FALSE);
    ShowProgress(&pd, main);
    // When this hook refuses, the progress display and the main window are put back here, and
    // EndPrinting is not called.
    if (!BeginPrinting(docName, &pd, &pageRect_)) {
        HideProgress();
        if (enableMain) main->EnableWindow(TRUE);
        // A job that asked the user and was told not to print ends cancelled.
        if (g_bPrintCancel) {
            outcome_ = PrintOutcome::kCancelled;
            return FALSE;
        }
        return Fail();
    }
    // With pages 1 to 5, a request for 0 to 9 becomes 1 to 5. A request for 7 to 9 becomes 7 to 5,
    // which is reversed, so the whole range is printed.
    if (pd.nFromPage < pd.nMinPage) pd.nFromPage = pd.nMinPage;
    if (pd.nToPage > pd.nMaxPage) pd.nToPage = pd.nMaxPage;
    if (pd.nFromPage > pd.nToPage) {
        pd.nFromPage = pd.nMinPage;
        pd.nToPage = pd.nMaxPage;
    }
    if (pd.nCopies == 0) pd.nCopies = 1;

    dc->SetAbortProc(&CGraphPrinter::PrintAbortProc);
    DOCINFO info;
    info.lpszDocName = docName ? docName : "";
    printerDc_ = dc.get();
    outcome_ = PrintOutcome::kSent;
    // Each copy is a document of its own: three copies run PrintDocument three times, and a
    // failure or cancel drops the rest.
    for (int copy = 0; copy < pd.nCopies; ++copy) {
        if (dc->StartDoc(info) <= 0) {
            outcome_ = PrintOutcome::kFailed;
            break;
        }
        PrintDocument(dc.get(), &pd);
        if (g_bPrintCancel) {
            // An abandoned document leaves nothing behind; the other copies are not printed.
            dc->AbortDoc();
            outcome_ = PrintOutcome::kCancelled;
            break;
        }
        if (dc->EndDoc() <= 0) {
            outcome_ = PrintOutcome::kFailed;
            break;
        }
    }
    // The DC is destroyed when this function returns, so the member must not keep pointing at it.
    printerDc_ = nullptr;
    outputPath_ = dc->GetOutputPath();
    EndPrinting(&pd);
    HideProgress();
    if (enableMain) main->EnableWindow(TRUE);
    if (outcome_ == PrintOutcome::kFailed) {
        if (reportDocuments_) ReportFailedDocument(*dc);
        return FALSE;
    }
    // Without a printer of the system the page goes into a file: the user is told where.
    if (outcome_ == PrintOutcome::kSent && reportDocuments_ && !outputPath_.empty())
        ReportFileDocuments({PrintedFile{"", outputPath_}});
    // TRUE also covers a job cancelled during a document; outcome_ tells it from one that was
    // sent.
    return TRUE;
}

BOOL CGraphPrinter::PrintSetup() {
    PRINTDLG& pd = GetPrintDlg();
    pd.hDevMode = nullptr;
    pd.hDevNames = nullptr;
    if (!plat::GetPrinterDeviceDefaults(&pd)) return FALSE;
    if (SetupDevMode(&pd) != 1 || !OnPreparePrinting(&pd, TRUE)) return FALSE;
    pd.hwndOwner = MainWindowHandle();
    pd.Flags = (pd.Flags & ~PD_RETURNIC) | PD_HIDEPRINTTOFILE | PD_RETURNDC | PD_PRINTSETUP | PD_NOWARNING |
               PD_NOPAGENUMS | PD_NOSELECTION;
    const INT_PTR result = printInfo_.m_pPD->DoModal();
    // The dialog's DC is not used: the print opens its own.
    delete pd.hDC;
    pd.hDC = nullptr;
    if (result != IDOK) return FALSE;
    setupDone_ = 1;
    if (!plat::GetPrinterDeviceDefaults(&pd)) return FALSE;
    if (pd.hDevMode && pd.hDevMode->dmPaperSize != 0) {
        // The driver takes the standard size of the chosen paper.
        pd.hDevMode->dmPaperWidth = 0;
        pd.hDevMode->dmPaperLength = 0;
    }
    return TRUE;
}

int CGraphPrinter::QueryPaperSize() {
    // A local structure keeps the query from disturbing the settings shared by Print and
    // PrintSetup.
    PRINTDLG pd;
    if (!plat::GetPrinterDeviceDefaults(&pd) || !pd.hDevNames) return 0;
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    if (!dc || dc->GetDeviceCaps(HORZSIZE) <= 0 || dc->GetDeviceCaps(VERTSIZE) <= 0) return 0;
    return 1;
}

// Pumping messages lets the user's cancel get through while the job holds the thread. The flag is
// read again afterwards because a message handled in between may have set it; FALSE tells the
// printing system to stop.
BOOL CGraphPrinter::PrintAbortProc(CPrinterDC*, int) {
    if (!g_bPrintCancel) plat::PumpMessages();
    return g_bPrintCancel ? FALSE : TRUE;
}
