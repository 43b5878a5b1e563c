/*
 * Prints the host view as a single sheet: BeginPrinting fixes one page and one copy, and PrintPage
 * passes the DC through PrintPageBody to the view's OnDraw.
 */
#include "graph/core/data_print_job.h"

#include "platform/gui/wnd.h"

CDataPrintJob::CDataPrintJob(CWnd* pageView) : pageView_(pageView) {}

CDataPrintJob::~CDataPrintJob() = default;

BOOL CDataPrintJob::BeginPrinting(const char* docName, PRINTDLG* pd, RECT*) {
    progress_.SetText(kPrintProgressDocName, docName);
    pd->nFromPage = 1;
    pd->nToPage = 1;
    pd->nCopies = 1;
    progress_.SetNumber(kPrintProgressPageCount, 1);
    return TRUE;
}

BOOL CDataPrintJob::PrintPage(CDC* dc, int page, PRINTDLG*) {
    progress_.SetNumber(kPrintProgressPage, page);
    PrintPageBody(dc, page - 1, 1);
    return TRUE;
}

BOOL CDataPrintJob::PrepareDC(CDC* dc) {
    dc->SetMapMode(MM_LOMETRIC);
    return TRUE;
}

// Without a page view nothing is drawn, yet PrintPage still reports success.
void CDataPrintJob::PrintPageBody(CDC* dc, int, int) {
    if (pageView_) pageView_->OnDraw(dc);
}
