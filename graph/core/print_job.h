// CPrintJob: what every print job shares on top of the printer frame: the progress window,
// the page area and plot band of the long-paper jobs, the page loop, the device mapping in
// 0.1 mm with y running down the page, and the settings hooks that keep or force the
// orientation. The jobs derive from it and fill in BeginPrinting and the page body.
// A job lives for one command, on its caller's stack. User-interface thread only.
#pragma once

#include "graph/core/graph_printer.h"
#include "graph/core/print_progress_dlg.h"
#include "platform/gdi_object.h"

// 0.1 mm per unit, x to the right and y down: the mapping of every print job, and of the host
// view's page drawing, since the graphs lay out their plots from top to bottom. Returns the
// previous mapping mode.
int SetTenthMillimetreMapping(CDC* dc);

// The most pages a long print may have: the page numbers of the print dialog's record.
inline constexpr int kMaxLongPrintPages = 0xFFFF;
// A strip's computed page count as an int; 0 (refused) for one below 1, beyond
// kMaxLongPrintPages or not a number.
int LongPrintPageCount(double pages);

// The font of the long prints, "ＭＳ ゴシック" with fixed pitch at `height` (0.1 mm), turned by
// `escapement` tenths of a degree, selected while the scope lives.
class CPrintFontScope {
public:
    CPrintFontScope(CDC* dc, int height, int escapement = 0);
    ~CPrintFontScope();
    CPrintFontScope(const CPrintFontScope&) = delete;
    CPrintFontScope& operator=(const CPrintFontScope&) = delete;

private:
    CDC* dc_;
    CFont font_;
    CFont* old_ = nullptr;
};

class CPrintJob : public CGraphPrinter {
public:
    // Clears g_bPrintCancel.
    CPrintJob();
    ~CPrintJob() override;

    // Adds PD_NOSELECTION, PD_NOPAGENUMS and PD_HIDEPRINTTOFILE.
    BOOL OnPreparePrinting(PRINTDLG* pd, BOOL forSetup) override;
    void EndPrinting(PRINTDLG* pd) override;
    // The pages from-page to to-page, each started, drawn by PrintPage and ended; a page that
    // refuses ends the loop, and so does a cancel before the next page.
    void PrintDocument(CDC* dc, PRINTDLG* pd) override;
    // The strip form: the page number to the progress window, then the page body.
    BOOL PrintPage(CDC* dc, int page, PRINTDLG* pd) override;
    // Keeps the orientation and paper chosen in print set-up: only the paper length and width
    // are cleared, so the paper's standard size holds.
    BOOL SetupDevMode(PRINTDLG* pd) override;
    // 0.1 mm per unit, x to the right and y down from the printable area's top-left corner.
    BOOL PrepareDC(CDC* dc) override;
    void ShowProgress(PRINTDLG* pd, CWnd* mainWindow) override;
    void HideProgress() override;
    // One page of a strip, page index from 0.
    virtual void PrintPageBody(CDC* dc, int pageIndex, int pageCount);

    // The form of SetupDevMode that turns the paper to landscape unless print set-up ran on
    // this job.
    BOOL SetupLandscape(PRINTDLG* pd);

    const RECT& GetPageArea() const { return pageArea_; }
    const RECT& GetPlotBand() const { return plotBand_; }
    CPrintProgressDlg& GetProgress() { return progress_; }

protected:
    // The page area from the page rectangle Print hands to BeginPrinting, and the plot band
    // as a copy of it.
    void SetPageArea(const RECT& pageRect);

    RECT pageArea_{};
    RECT plotBand_{};
    CPrintProgressDlg progress_;
};
