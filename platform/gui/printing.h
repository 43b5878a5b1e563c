// Printing: the application's current printer (a printer of the system, or a PDF file when
// the system has none), the print and print set-up dialogs, printer DCs with documents and
// pages, and the metafile DC that records a picture as SVG. A printer DC draws with the same
// GDI semantics as the screen DC where a printer can (raster operations other than copy draw
// as copy; ScrollDC does nothing). Its device origin is the top-left corner of the printable
// area; HORZSIZE and VERTSIZE give the printable size in millimetres.
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

// DEVMODE fields and values.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_B4 = 12;
constexpr short DMPAPER_B5 = 13;

// The settings of a printer. Paper length and width are in tenths of a millimetre and, when
// not 0, replace the size of the paper-size code.
struct DEVMODE {
    std::string dmDeviceName;  // CP932
    DWORD dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
    short dmCopies = 1;
};

// Which printer: the driver ("PDF" for the PDF file printer), the device (the printer's name)
// and the output (the PDF file; empty takes the document's name in the program folder). A
// print never replaces an existing file there unless the file was chosen in the print dialog
// that made its DC: it takes the next free name beside it, "name (2).pdf", "name (3).pdf", ...
struct DEVNAMES {
    std::string driver;
    std::string device;
    std::string output;
};

class CPrinterDC;

// PRINTDLG flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The record the print dialogs and print jobs pass around. hDevMode and hDevNames point at
// the application's current printer when they come from GetPrinterDeviceDefaults, so a
// change made through them stays for later prints. hDC, when set, belongs to the record's
// user (delete it, or hand it on).
struct PRINTDLG {
    DWORD Flags = 0;
    HWND hwndOwner = nullptr;
    DEVMODE* hDevMode = nullptr;
    DEVNAMES* hDevNames = nullptr;
    CPrinterDC* hDC = nullptr;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
};

struct DOCINFO {
    int cbSize = 20;
    std::string lpszDocName;  // CP932
    std::string lpszOutput;   // a file to print into, empty for the printer's own output
    DWORD fwType = 0;
};

using ABORTPROC = BOOL (*)(CPrinterDC* dc, int error);

// A DC on a printer (kind 1): documents of pages.
class CPrinterDC : public CDC {
public:
    // > 0 on success, as the spooler's calls do.
    virtual int StartDoc(const DOCINFO& info) = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    virtual int EndDoc() = 0;
    virtual int AbortDoc() = 0;
    // Called between pages; FALSE from it abandons the document.
    int SetAbortProc(ABORTPROC proc) {
        abortProc_ = proc;
        return 1;
    }
    // The pages finished so far in the current or last document.
    virtual int GetPageCount() const = 0;
    // The file the current or last document goes to (a PDF), empty for a printer's own output.
    virtual std::string GetOutputPath() const { return {}; }

protected:
    CPrinterDC() : CDC(DC_KIND_PRINTER) {}
    ABORTPROC abortProc_ = nullptr;
};

// A DC that records a picture (kind 2), as SVG: R2_NOTXORPEN and the other raster
// operations draw as copy, ScrollDC does nothing.
class CMetaFileDC : public CDC {
public:
    // `reference` gives the size in pixels (its HORZRES x VERTRES) unless `bounds` (device
    // pixels) is given; `description` names the picture.
    static std::unique_ptr<CMetaFileDC> CreateEnhanced(CDC* reference, const RECT* bounds,
                                                       std::string_view description);
    // Ends the picture and returns its SVG bytes; the DC draws nothing afterwards.
    virtual std::string CloseEnhanced() = 0;

protected:
    CMetaFileDC() : CDC(DC_KIND_METAFILE) {}
};

namespace plat {

// The application's current printer; TRUE always (the PDF printer stands in when the system
// has none) unless a test's backend has no printer. Sets hDevMode and hDevNames.
BOOL GetPrinterDeviceDefaults(PRINTDLG* pd);
// Makes a printer the current one (the print set-up dialog does).
void SelectPrinter(const DEVNAMES& names, const DEVMODE& mode);
// A DC on the named printer with the settings; null when the printer cannot be opened.
std::unique_ptr<CPrinterDC> CreatePrinterDC(const DEVNAMES& names, const DEVMODE* mode);
// The printers of the system (device names), the PDF printer last.
std::vector<std::string> EnumPrinters();

}  // namespace plat

namespace plat {
// For tests: while it lives it stands in for the system's printing. Without a printer the
// application has no current printer (GetPrinterDeviceDefaults fails); otherwise every printer
// DC comes from `factory`.
class ScopedPrinterBackend {
public:
    using Factory = std::function<std::unique_ptr<CPrinterDC>(const DEVNAMES&, const DEVMODE*)>;
    ScopedPrinterBackend(bool hasPrinter, Factory factory);
    ~ScopedPrinterBackend();
    ScopedPrinterBackend(const ScopedPrinterBackend&) = delete;
    ScopedPrinterBackend& operator=(const ScopedPrinterBackend&) = delete;
    static ScopedPrinterBackend* Current();

    bool hasPrinter;
    Factory factory;

private:
    ScopedPrinterBackend* previous_;
};
}  // namespace plat

// The print dialog (or the print set-up dialog): DoModal returns IDOK or IDCANCEL; on OK the
// chosen printer is the application's current printer and, with PD_RETURNDC, m_pd.hDC a DC
// on it, which replaces the PDF file chosen in the dialog (the caller asks first, unless the
// dialog asked: ReplaceConfirmed). Tests answer it with plat::ScopedCommonDialogResponder.
class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                        PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    INT_PTR DoModal();
    // The DC the dialog made (PD_RETURNDC); the caller owns it.
    CPrinterDC* GetPrinterDC() const { return m_pd.hDC; }
    std::string GetDeviceName() const;
    DEVMODE* GetDevMode() const { return m_pd.hDevMode; }
    int GetCopies() const { return m_pd.nCopies; }
    // True when the dialog itself asked whether the existing file it chose may be replaced
    // (the toolkit's dialog does so before it closes), so the caller does not ask again.
    bool ReplaceConfirmed() const { return m_bReplaceConfirmed; }

    PRINTDLG m_pd;
    BOOL m_bPrintSetupOnly;

private:
    bool m_bReplaceConfirmed = false;
};

class CImageDC;
namespace plat {
// For tests: while it lives a print preview shows no window; its pages (images of the
// printable area at 96 dpi) are kept here instead.
class ScopedPrintPreviewResponder {
public:
    ScopedPrintPreviewResponder();
    ~ScopedPrintPreviewResponder();
    ScopedPrintPreviewResponder(const ScopedPrintPreviewResponder&) = delete;
    ScopedPrintPreviewResponder& operator=(const ScopedPrintPreviewResponder&) = delete;
    static ScopedPrintPreviewResponder* Current();

    std::vector<std::unique_ptr<CImageDC>> pages;
    int previews = 0;

private:
    ScopedPrintPreviewResponder* previous_;
};
}  // namespace plat

// What a print command knows while it runs (the framework's print information).
struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    std::unique_ptr<CPrintDialog> m_pPD;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    // Set by the framework's print before OnEndPrinting: every copy's document was finished
    // (FALSE when a page or the document's end failed, or the document never started).
    BOOL m_bDocumentsEnded = FALSE;
    UINT m_nCurPage = 1;
    RECT m_rectDraw{};  // logical, the printable page
    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
};
