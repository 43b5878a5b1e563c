// CDataPrintJob: the current view on one sheet. The page is drawn by the host view, which
// lays every view out in 0.1 mm inside the page margins when it draws on a printer, so the
// print is the screen's drawing code with the printer's geometry; the next screen drawing
// lays the views out for the window again. User-interface thread only.
#pragma once

#include "graph/core/print_job.h"

class CWnd;

// The document name of every page print.
inline constexpr const char* kViewPrintDocName = "ﾋﾞｭｰ印刷";

class CDataPrintJob : public CPrintJob {
public:
    // `pageView` draws the page (its OnDraw); not owned.
    explicit CDataPrintJob(CWnd* pageView);
    ~CDataPrintJob() override;

    // One page, one copy.
    BOOL BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) override;
    BOOL PrintPage(CDC* dc, int page, PRINTDLG* pd) override;
    // The plain 0.1 mm mapping, y upward.
    BOOL PrepareDC(CDC* dc) override;
    void PrintPageBody(CDC* dc, int pageIndex, int pageCount) override;

private:
    CWnd* pageView_;
};
