// CGraphPrinter: the frame every print of the graphs goes through. It runs the print set-up
// of the application's current printer, opens that printer and drives a print job through its
// hooks in a fixed order, and keeps the user interface alive between pages. It draws nothing
// itself: the print jobs derived from it do. A print ends sent, cancelled or failed; a
// document that the printer could not take (a PDF file that cannot be written) is reported
// once with a stop box and leaves no half-written file; one written into a file is reported
// with its path.
// A frame object lives for one command, on its caller's stack. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/printing.h"

// Set by the progress window's cancel button, cleared by every print job when it is made.
extern int g_bPrintCancel;

enum class PrintOutcome {
    kSent,
    kCancelled,
    kFailed,
};

class CGraphPrinter {
public:
    CGraphPrinter();
    virtual ~CGraphPrinter();
    CGraphPrinter(const CGraphPrinter&) = delete;
    CGraphPrinter& operator=(const CGraphPrinter&) = delete;

    // The hooks, in the order of their slots; the frame's own forms do nothing and agree.
    virtual BOOL OnPreparePrinting(PRINTDLG* pd, BOOL forSetup);
    // Lays the pages out and sets the page range of `pd`.
    virtual BOOL BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect);
    virtual void EndPrinting(PRINTDLG* pd);
    virtual void PrintDocument(CDC* dc, PRINTDLG* pd);
    virtual BOOL PrintPage(CDC* dc, int page, PRINTDLG* pd);
    // May change the current printer's settings before the printer is opened; 1 goes on.
    virtual BOOL SetupDevMode(PRINTDLG* pd);
    virtual BOOL PrepareDC(CDC* dc);
    virtual void ShowProgress(PRINTDLG* pd, CWnd* mainWindow);
    virtual void HideProgress();

    // Prints the job once per copy on the current printer (direct TRUE) or on the one the
    // print dialog chooses. TRUE when the document was sent or the user cancelled it; FALSE
    // when a step before the document refused (nothing is shown; the outcome is cancelled when
    // the job's BeginPrinting set g_bPrintCancel) or the document failed.
    BOOL Print(const char* docName, BOOL direct);
    // The print set-up dialog for the current printer; TRUE on OK. Without a printer FALSE
    // before any dialog is shown.
    BOOL PrintSetup();
    // 1 when the current printer answers with its page size.
    int QueryPaperSize();
    // Between pages: lets waiting messages run (the progress window's cancel button) until the
    // cancel flag is set; FALSE then, which abandons the document.
    static BOOL PrintAbortProc(CPrinterDC* dc, int error);

    // How the last Print ended.
    PrintOutcome GetOutcome() const { return outcome_; }
    // The file the last document went into or was to go into; empty for a printer's own output.
    const std::string& GetOutputPath() const { return outputPath_; }
    // Off, a Print shows no box of its own, neither for a document written into a file nor for
    // a failed one: a run of many prints reports them together at its end.
    void SetReportDocuments(bool report) { reportDocuments_ = report; }
    // Tells the user where documents printed into files went: the paths in the status bar, and
    // one box with a line "[ path ]" each, after its label when there is one.
    struct PrintedFile {
        std::string label;
        std::string path;
    };
    static void ReportFileDocuments(const std::vector<PrintedFile>& files);
    // Tells the user that the document could not be printed, with its file when it had one.
    static void ReportFailedDocument(const CPrinterDC& dc);
    int IsSetupDone() const { return setupDone_; }
    PRINTDLG& GetPrintDlg() { return printInfo_.m_pPD->m_pd; }
    const RECT& GetPageRect() const { return pageRect_; }

protected:
    // The page calls of the printer being printed on; they do nothing outside a Print.
    int StartPrinterPage();
    int EndPrinterPage();

private:
    BOOL Fail();

    int setupDone_ = 0;
    bool reportDocuments_ = true;
    std::string outputPath_;
    CPrintInfo printInfo_;
    RECT pageRect_{};
    CPrinterDC* printerDc_ = nullptr;
    PrintOutcome outcome_ = PrintOutcome::kFailed;
};
