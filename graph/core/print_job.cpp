/*
 * Supplies the behaviour that print jobs inherit: dialog flags, page loop, paper settings,
 * mapping, fonts and progress window. PrintDocument runs the pages, and each goes through
 * PrintPage to PrintPageBody, which draws nothing until a job overrides it. A cancel reaches the
 * loop through the global g_bPrintCancel, which constructing a job clears.
 */
#include "graph/core/print_job.h"

#include <cmath>
#include <cstdlib>

CPrintJob::CPrintJob() {
    g_bPrintCancel = 0;
}

CPrintJob::~CPrintJob() = default;

BOOL CPrintJob::OnPreparePrinting(PRINTDLG* pd, BOOL) {
    pd->Flags |= PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE;
    return TRUE;
}

void CPrintJob::EndPrinting(PRINTDLG*) {}

void CPrintJob::PrintDocument(CDC* dc, PRINTDLG* pd) {
    for (int page = pd->nFromPage; page <= pd->nToPage; ++page) {
        // Read before a page is started, so a cancel lets the page under way be finished and
        // ended.
        if (g_bPrintCancel) break;
        StartPrinterPage();
        // Kept in a variable because the test below calls EndPrinterPage first: a started page is
        // ended even when its drawing refused.
        const BOOL drawn = PrintPage(dc, page, pd);
        // A page the printer refused (the document abandoned) ends the loop too.
        if (EndPrinterPage() < 0 || !drawn) break;
    }
}

BOOL CPrintJob::PrintPage(CDC* dc, int page, PRINTDLG* pd) {
    progress_.SetNumber(kPrintProgressPage, page);
    PrintPageBody(dc, page - 1, pd->nToPage);
    return TRUE;
}

void CPrintJob::PrintPageBody(CDC*, int, int) {}

BOOL CPrintJob::SetupDevMode(PRINTDLG* pd) {
    if (pd->hDevMode) {
        pd->hDevMode->dmPaperLength = 0;
        pd->hDevMode->dmPaperWidth = 0;
    }
    return TRUE;
}

BOOL CPrintJob::SetupLandscape(PRINTDLG* pd) {
    if (pd->hDevMode) {
        if (!IsSetupDone()) pd->hDevMode->dmOrientation = DMORIENT_LANDSCAPE;
        pd->hDevMode->dmPaperLength = 0;
        pd->hDevMode->dmPaperWidth = 0;
    }
    return TRUE;
}

int SetTenthMillimetreMapping(CDC* dc) {
    // MM_LOMETRIC is set just to read the device's extents for 0.1 mm units. MM_ANISOTROPIC then
    // accepts them as free values, and the negated viewport height turns y from upward to
    // downward.
    const int previous = dc->SetMapMode(MM_LOMETRIC);
    const SIZE window = dc->GetWindowExt();
    const SIZE viewport = dc->GetViewportExt();
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(window.cx, window.cy);
    dc->SetViewportExt(viewport.cx, -viewport.cy);
    return previous;
}

BOOL CPrintJob::PrepareDC(CDC* dc) {
    SetTenthMillimetreMapping(dc);
    return TRUE;
}

void CPrintJob::ShowProgress(PRINTDLG*, CWnd* mainWindow) {
    if (progress_.Create(kPrintProgressDlgId, mainWindow)) progress_.ShowWindow(SW_SHOW);
}

void CPrintJob::HideProgress() {
    if (progress_.m_hWnd) progress_.DestroyWindow();
}

void CPrintJob::SetPageArea(const RECT& pageRect) {
    const int width = std::abs(pageRect.right - pageRect.left);
    const int height = std::abs(pageRect.bottom - pageRect.top);
    // A page rectangle of 0, 0, 2000, -2900 gives 0, 0, 1999, 2899: the absolute values drop the
    // sign of an upward y axis.
    pageArea_ = RECT{pageRect.left, pageRect.top, width - 1, height - 1};
    plotBand_ = pageArea_;
}

int LongPrintPageCount(double pages) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. The cast
    // drops the fraction: 3.7 gives 3.
    if (!(pages >= 1.0) || pages > kMaxLongPrintPages) return 0;
    return static_cast<int>(pages);
}

CPrintFontScope::CPrintFontScope(CDC* dc, int height, int escapement) : dc_(dc) {
    font_.CreateFont(height, 0, escapement, escapement, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                     "ＭＳ ゴシック");
    old_ = dc_->SelectObject(&font_);
}

CPrintFontScope::~CPrintFontScope() {
    // Runs before font_ is destroyed, so the font is no longer selected by then; the DC must
    // outlive the scope.
    dc_->SelectObject(old_);
}
