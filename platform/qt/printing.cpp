/*
 * Turns a printer choice, held as DEVNAMES and DEVMODE, into page geometry and into device
 * contexts for a system printer, a PDF file or preview images. One record for the whole process
 * keeps the current printer; CPrintDialog works on a copy and stores it back only on OK. A context
 * expects StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc. A PDF is
 * written to a temporary file, which EndDoc moves to its final name.
 */
#include "platform/gui/printing.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <algorithm>

#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/win_app.h"
#include "platform/qt/painter_dc.h"
#include "platform/qt/print_setup.h"
#include "platform/qt/print_support.h"
#include "platform/qt/printing_impl.h"
#include "platform/qt/program_module.h"
#include "platform/qt/wnd_impl.h"
#include "platform/system_info.h"
#include "platform/text.h"

namespace plat::gui_detail {
namespace {

// Serves as driver name and as device name: IsPdf compares the driver, NamesOfDevice the device,
// and EnumPrinters lists it among the printers.
constexpr char kPdfDriver[] = "PDF";
// The printer's resolution and the pixel rectangles given to SetDevice both use this value; they
// have to agree or drawings come out at the wrong scale.
constexpr int kPrinterDpi = 600;
// The PDF printer's margins: the part of the sheet a printer cannot reach.
constexpr double kPdfMarginMm = 5.0;

// The system's printers, from the print module; null when it is missing, and then nothing
// prints, not even into a PDF file.
PrintSupport* Printers() {
    // The module's entry returns a PrintSupport pointer as void, so it is cast back to that same
    // type. The object belongs to the module.
    return static_cast<PrintSupport*>(LoadProgramModule(kPrintModuleName, kPrintModuleEntry));
}

struct CurrentPrinter {
    bool initialised = false;
    DEVMODE mode;
    DEVNAMES names;
};

// The current printer, filled in on first use from the system's default, or with the PDF printer
// when there is no default or no print module.
CurrentPrinter& Current() {
    static CurrentPrinter printer;
    if (!printer.initialised) {
        // The default is looked up once; if the system's default changes later, this record does
        // not follow.
        printer.initialised = true;
        EnsureGuiApplication();
        QString name;
        if (PrintSupport* printers = Printers(); printers && printers->DefaultPrinter(&name)) {
            printer.names = DEVNAMES{"QPrinter", FromQString(name), ""};
        } else {
            printer.names = DEVNAMES{kPdfDriver, kPdfDriver, ""};
        }
        // The mode names its device too; SelectPrinter keeps the two equal in the same way.
        printer.mode.dmDeviceName = printer.names.device;
    }
    return printer;
}

// The papers the program knows, in the order the print set-up offers them.
struct Paper {
    short code;
    QPageSize::PageSizeId id;
    const char* name;  // CP932
};
// The order counts beyond the display: the first entry is what PaperOf returns for an unknown
// code, and what the set-up window selects when a paper is not found.
constexpr Paper kPapers[] = {
    {DMPAPER_A4, QPageSize::A4, "A4"},          {DMPAPER_A3, QPageSize::A3, "A3"},
    {DMPAPER_A5, QPageSize::A5, "A5"},          {DMPAPER_B4, QPageSize::JisB4, "B4 (JIS)"},
    {DMPAPER_B5, QPageSize::JisB5, "B5 (JIS)"}, {DMPAPER_LETTER, QPageSize::Letter, "レター"},
};

// Any other code is A4.
const Paper& PaperOf(short code) {
    for (const Paper& paper : kPapers)
        if (paper.code == code) return paper;
    return kPapers[0];
}

QPageSize PageSizeOf(const DEVMODE& mode) {
    // An explicit size wins over the paper code, but only when both sides are given. They are in
    // tenths of a millimetre: 2100 by 2970 is 210 x 297 mm. Whoever sets a paper code therefore
    // has to clear both, as DoModal does.
    if (mode.dmPaperWidth > 0 && mode.dmPaperLength > 0) {
        return QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0), QPageSize::Millimeter);
    }
    return QPageSize(PaperOf(mode.dmPaperSize).id);
}

// The way back from a page size to a code; a size outside the table becomes A4.
short PaperCodeOf(const QPageSize& size) {
    for (const Paper& paper : kPapers)
        if (paper.id == size.id()) return paper.code;
    return DMPAPER_A4;
}

bool IsPdf(const DEVNAMES& names) {
    return names.driver == kPdfDriver;
}

// A print that nobody agreed should replace a file never replaces one: "name.pdf",
// "name (2).pdf", ... beside it.
std::string FreeFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder. For "/a.b/report" the slash is at 4 and the
    // dot at 2, so the extension is empty and the next name tried is "/a.b/report (2)".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    const std::string stem = path.substr(0, dot);
    const std::string ext = path.substr(dot);
    std::string name = path;
    for (int n = 2; plat::FileExists(name) && n < 10000; ++n)
        name = stem + " (" + std::to_string(n) + ")" + ext;
    return name;
}

}  // namespace

// Starts with a layout that has the PDF margins and replaces it when a system printer supplies its
// own. If the printer is unknown or the module is missing, the first layout stays. A null `mode`
// stands for default settings.
PageGeometry GeometryOf(const DEVNAMES& names, const DEVMODE* mode) {
    DEVMODE m = mode ? *mode : DEVMODE{};
    PageGeometry g;
    QPageLayout layout(
        PageSizeOf(m), m.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
    if (PrintSupport* printers = IsPdf(names) ? nullptr : Printers()) {
        QPageLayout printerLayout;
        if (printers->PrinterLayout(ToQString(names.device), PageSizeOf(m), layout.orientation(),
                                    &printerLayout))
            layout = printerLayout;
    }
    g.layout = layout;
    // Both are in millimetres. For a PDF on upright A4 the paper is 210 x 297, and the printable
    // part is 200 x 287, starting at 5, 5.
    g.paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    g.printableMm = layout.paintRect(QPageLayout::Millimeter);
    return g;
}

// The names carry no output file, so a PDF printer made here has its file name worked out in
// StartDoc.
DEVNAMES NamesOfDevice(const std::string& device) {
    return device == kPdfDriver ? DEVNAMES{kPdfDriver, kPdfDriver, ""} : DEVNAMES{"QPrinter", device, ""};
}

std::vector<short> PaperChoicesOf(const DEVNAMES& names) {
    std::vector<short> all;
    for (const Paper& paper : kPapers) all.push_back(paper.code);
    if (IsPdf(names)) return all;
    PrintSupport* printers = Printers();
    std::vector<short> taken;
    if (printers) {
        // Sizes are matched by their id and collected in the order of kPapers, not in the
        // printer's. An unknown printer returns no sizes and ends up with the full list.
        const QList<QPageSize> sizes = printers->SupportedPageSizes(ToQString(names.device));
        for (const Paper& paper : kPapers) {
            if (std::any_of(sizes.begin(), sizes.end(),
                            [&](const QPageSize& s) { return s.id() == paper.id; }))
                taken.push_back(paper.code);
        }
    }
    // A printer that names none of them is offered them all, as the PDF printer is.
    return taken.empty() ? all : taken;
}

std::string PaperName(short code) {
    return PaperOf(code).name;
}

namespace {

// A printer page device: a QPrinter for a printer of the system or a PDF file.
class QtPrinterDC : public PainterDC<CPrinterDC> {
public:
    // `replacesOutput`: the user agreed that the documents replace the printer's named file.
    QtPrinterDC(const DEVNAMES& names, const DEVMODE* mode, std::unique_ptr<PrinterDevice> printer,
                bool replacesOutput)
        : names_(names), printer_(std::move(printer)), replacesOutput_(replacesOutput) {
        printer_->SetResolution(kPrinterDpi);
        // The same geometry that callers can ask for beforehand, so their page division and this
        // context start from one layout.
        geometry_ = GeometryOf(names, mode);
        if (IsPdf(names)) {
            printer_->SetPdfOutput();
        } else {
            printer_->SetPrinterName(ToQString(names.device));
        }
        // Set after the printer or PDF output has been chosen, since that choice can change the
        // layout.
        printer_->Device()->setPageLayout(geometry_.layout);
        // The painter's origin is then the corner of the printable area, not of the sheet.
        printer_->SetFullPage(false);
        copies_ = mode ? std::max<short>(1, mode->dmCopies) : 1;
        // Read back from the device instead of geometry_, so the pixels follow the layout the
        // device really took. A 5 mm margin puts the corner about 118 pixels in at 600 dpi.
        const QRect paint = printer_->Device()->pageLayout().paintRectPixels(kPrinterDpi);
        const QRect full = printer_->Device()->pageLayout().fullRectPixels(kPrinterDpi);
        SetDevice(&painter_, kPrinterDpi, paint.size(), geometry_.printableMm.size(), full.size(),
                  paint.topLeft());
    }
    ~QtPrinterDC() override {
        if (painter_.isActive()) painter_.end();
    }

    // Returns 1 when the document is open and -1 when it is not. The painter being active is what
    // marks an open document, and a second start is refused.
    int StartDoc(const DOCINFO& info) override {
        if (painter_.isActive()) return -1;
        printer_->SetDocName(ToQString(info.lpszDocName));
        output_.clear();
        temporary_.clear();
        // Naming an output file turns the job into a PDF, even on a system printer.
        if (IsPdf(names_) || !info.lpszOutput.empty()) {
            // The document's own file comes before the one remembered with the printer. A file
            // named in DOCINFO is used exactly as given, with no search for a free name.
            std::string output = !info.lpszOutput.empty() ? info.lpszOutput : names_.output;
            // Without a file named the document goes beside the program, under its own name.
            if (output.empty()) {
                // A document called "Plan" becomes "Plan.pdf", or "Plan (2).pdf" when that is
                // taken.
                output = FreeFileName(plat::GetProgramFolder() +
                                      (info.lpszDocName.empty() ? std::string("print") : info.lpszDocName) +
                                      ".pdf");
            } else if (info.lpszOutput.empty() && !replacesOutput_) {
                // A file remembered from an earlier choice is not asked about again, so the
                // document printed there before stays.
                output = FreeFileName(output);
            }
            // The document is written under a name of its own beside the file and takes the
            // file's name only when it is complete, so a failed print leaves no half document.
            output_ = output;
            plat::File reserved;
            // Opening the file creates it and settles its name; it is closed again at once so that
            // the printer can write to that path.
            if (!reserved.OpenTemporaryBeside(output, "wb", temporary_)) return -1;
            reserved.Close();
            // The constructor has set this only for the PDF printer; a system printer sent to a
            // file needs it here.
            printer_->SetPdfOutput();
            printer_->SetOutputFileName(QString::fromStdString(plat::ToUtf8(temporary_)));
        }
        pages_ = 0;
        pageOpen_ = false;
        aborted_ = false;
        if (BeginPainter(printer_->Device())) return 1;
        // The reserved file exists already, so a painter that fails to begin must not leave it
        // behind.
        DiscardTemporary();
        return -1;
    }
    int StartPage() override {
        if (!painter_.isActive() || pageOpen_) return -1;
        // Beginning the painter has already opened the first page, so a new one is asked for only
        // from the second on. Otherwise the print would start with a blank sheet.
        if (pages_ > 0 && !printer_->Device()->newPage()) return -1;
        pageOpen_ = true;
        return 1;
    }
    int EndPage() override {
        if (!pageOpen_) return -1;
        pageOpen_ = false;
        // Counted before the abort procedure runs, so GetPageCount already includes this page
        // there.
        ++pages_;
        // The abort procedure lets the user interface run between pages.
        if (abortProc_ && !abortProc_(this, 0)) {
            // Ends the painter, so further StartPage and EndDoc calls return -1.
            AbortDoc();
            return -1;
        }
        return 1;
    }
    int EndDoc() override {
        if (!painter_.isActive()) return -1;
        // Ending the painter finishes the file, so it has to come before the checks below. A print
        // without a temporary file is judged by this result alone.
        const bool ended = painter_.end();
        if (temporary_.empty()) return ended ? 1 : -1;
        // A PDF the writer could not finish (the disk full) is empty or has no end marker.
        bool complete = ended && plat::GetFileSize(temporary_) > 0;
        if (complete) {
            plat::File file;
            std::string tail(64, '\0');
            // Only the last 64 bytes are searched for the end marker: in a file of 1000 bytes
            // reading starts at 936, in one of 40 bytes at 0. If fewer bytes arrive, the rest of
            // the buffer stays zero and does not disturb the search.
            const std::int64_t size = plat::GetFileSize(temporary_);
            complete = file.Open(temporary_, "rb") && file.Seek(std::max<std::int64_t>(0, size - 64)) &&
                       file.ReadSome(tail.data(), tail.size()) > 0 && tail.find("%%EOF") != std::string::npos;
        }
        // A complete document that cannot take its final name counts as failed too, and its
        // temporary file is removed.
        if (!complete || !plat::ReplaceFile(temporary_, output_)) {
            DiscardTemporary();
            return -1;
        }
        // The file now has its final name; forgetting the temporary one keeps a later AbortDoc
        // from deleting anything.
        temporary_.clear();
        return 1;
    }
    int AbortDoc() override {
        // Can be called without an open document, and returns 1 then as well.
        aborted_ = true;
        if (painter_.isActive()) painter_.end();
        // An abandoned PDF leaves no half document behind.
        DiscardTemporary();
        return 1;
    }
    int GetPageCount() const override { return pages_; }
    std::string GetOutputPath() const override { return output_; }

private:
    void DiscardTemporary() {
        if (!temporary_.empty()) plat::DeleteFile(temporary_);
        temporary_.clear();
    }

    DEVNAMES names_;
    // Declared before painter_, so it is destroyed after it; a painter must not outlive the device
    // it draws on.
    std::unique_ptr<PrinterDevice> printer_;
    QPainter painter_;
    PageGeometry geometry_;
    // The final name, as GetOutputPath reports it; empty when the document goes to a system
    // printer.
    std::string output_;
    // Not empty means there is a file on disk that still has to be moved to output_ or deleted.
    std::string temporary_;
    // Pages ended so far in this document; zero tells StartPage that the first page is already
    // there.
    int pages_ = 0;
    int copies_ = 1;
    bool replacesOutput_ = false;
    bool pageOpen_ = false;
    bool aborted_ = false;
};

}  // namespace

// The preview of a printer: each page drawn into an image of the printable area.
PreviewPrinterDC::PreviewPrinterDC(const DEVNAMES& names, const DEVMODE* mode, int dpi) {
    const PageGeometry g = GeometryOf(names, mode);
    // Millimetres become pixels through 25.4 mm to the inch: 200 x 287 mm at 96 dpi gives 756 x
    // 1085. The margins are not part of the picture.
    size_ = QSize(static_cast<int>(std::lround(g.printableMm.width() * dpi / 25.4)),
                  static_cast<int>(std::lround(g.printableMm.height() * dpi / 25.4)));
    SetDevice(&painter_, dpi, size_, g.printableMm.size());
}

PreviewPrinterDC::~PreviewPrinterDC() {
    // The painter draws into an image held in `pages`, so it has to let go before that image is
    // destroyed.
    if (painter_.isActive()) painter_.end();
}

int PreviewPrinterDC::StartDoc(const DOCINFO&) {
    // Drops the pictures of an earlier document, so `pages` holds one document at a time.
    pages.clear();
    open_ = true;
    return 1;
}

int PreviewPrinterDC::StartPage() {
    // Also refuses while a page is being drawn: its painter has to end before another image is
    // added to `pages`.
    if (!open_ || painter_.isActive()) return -1;
    pages.emplace_back(size_, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without this anything not drawn over would show as
    // rubbish.
    pages.back().fill(Qt::white);
    return BeginPainter(&pages.back()) ? 1 : -1;
}

int PreviewPrinterDC::EndPage() {
    if (!painter_.isActive()) return -1;
    // Ended before the abort procedure runs, so the picture is complete by then. It stays in
    // `pages` even when the procedure stops the print.
    painter_.end();
    if (abortProc_ && !abortProc_(this, 0)) return -1;
    return 1;
}

int PreviewPrinterDC::EndDoc() {
    // Closes a page that was started and not ended; its picture is kept.
    if (painter_.isActive()) painter_.end();
    open_ = false;
    return 1;
}

int PreviewPrinterDC::AbortDoc() {
    // Stopping keeps the pages drawn so far, unlike a printed PDF, whose file is deleted.
    return EndDoc();
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

namespace plat {

namespace {
// Returns a reference to the pointer, so the same function serves for reading and for setting the
// backend in force.
ScopedPrinterBackend*& BackendSlot() {
    static ScopedPrinterBackend* current = nullptr;
    return current;
}
}  // namespace

// Takes over until it is destroyed and remembers the one before. Nested backends therefore have to
// go in the reverse order of their creation.
ScopedPrinterBackend::ScopedPrinterBackend(bool hasPrinter, Factory factory)
    : hasPrinter(hasPrinter), factory(std::move(factory)), previous_(BackendSlot()) {
    BackendSlot() = this;
}

ScopedPrinterBackend::~ScopedPrinterBackend() {
    BackendSlot() = previous_;
}

ScopedPrinterBackend* ScopedPrinterBackend::Current() {
    return BackendSlot();
}

BOOL GetPrinterDeviceDefaults(PRINTDLG* pd) {
    if (!pd) return FALSE;
    // A backend without a printer makes the program see none at all: both pointers become null and
    // the system is not asked.
    if (ScopedPrinterBackend* backend = ScopedPrinterBackend::Current(); backend && !backend->hasPrinter) {
        pd->hDevMode = nullptr;
        pd->hDevNames = nullptr;
        return FALSE;
    }
    CurrentPrinter& printer = Current();
    // These point into the process-wide record and are not copies: the caller must not delete
    // them, and the next SelectPrinter changes what they show.
    pd->hDevMode = &printer.mode;
    pd->hDevNames = &printer.names;
    return TRUE;
}

void SelectPrinter(const DEVNAMES& names, const DEVMODE& mode) {
    // Going through Current() marks the record as initialised first, so a later first use cannot
    // overwrite this choice with the default printer.
    CurrentPrinter& printer = Current();
    printer.names = names;
    printer.mode = mode;
    printer.mode.dmDeviceName = names.device;
}

namespace {
std::unique_ptr<CPrinterDC> OpenPrinter(const DEVNAMES& names, const DEVMODE* mode, bool replacesOutput) {
    // With a backend in place nothing falls through to the real printers: without a printer or a
    // factory the result is null.
    if (ScopedPrinterBackend* backend = ScopedPrinterBackend::Current())
        return backend->hasPrinter && backend->factory ? backend->factory(names, mode) : nullptr;
    EnsureGuiApplication();
    PrintSupport* printers = Printers();
    // The PDF printer is not among the system's printers, so only other names are checked against
    // them.
    if (!printers || (!IsPdf(names) && !printers->HasPrinter(ToQString(names.device)))) return nullptr;
    return std::make_unique<QtPrinterDC>(names, mode, printers->NewPrinter(), replacesOutput);
}
}  // namespace

std::unique_ptr<CPrinterDC> CreatePrinterDC(const DEVNAMES& names, const DEVMODE* mode) {
    // Nobody has agreed to replace a file here, so a PDF file remembered with the printer gets a
    // free name beside it.
    return OpenPrinter(names, mode, false);
}

std::vector<std::string> EnumPrinters() {
    EnsureGuiApplication();
    std::vector<std::string> out;
    if (PrintSupport* printers = Printers()) {
        for (const QString& name : printers->PrinterNames()) out.push_back(FromQString(name));
    }
    // Added whether or not the module loaded, so the result is never empty and the PDF printer
    // comes last.
    out.push_back(kPdfDriver);
    return out;
}

}  // namespace plat

// ---- print dialog

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : m_bPrintSetupOnly(printSetupOnly) {
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_pd.nMinPage = 1;
    // The largest value a WORD holds, so the range is open upwards until a caller or the dialog
    // narrows it.
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog() {
    // The dialog owns its device context. A caller that wants to keep it has to take the pointer
    // and set hDC to null first.
    delete m_pd.hDC;
    m_pd.hDC = nullptr;
}

std::string CPrintDialog::GetDeviceName() const {
    return m_pd.hDevNames ? m_pd.hDevNames->device : std::string();
}

// Asks a responder if one is set, otherwise shows the set-up window or the toolkit's print dialog.
// All three ways change only the local `names` and `mode`, which are stored together at the end.
INT_PTR CPrintDialog::DoModal() {
    plat::EnsureGuiApplication();
    if ((!m_pd.hDevMode || !m_pd.hDevNames) && !plat::GetPrinterDeviceDefaults(&m_pd)) return IDCANCEL;
    // Copies, because the pointers may lead into the current printer's record; cancelling must not
    // change it.
    DEVNAMES names = *m_pd.hDevNames;
    DEVMODE mode = *m_pd.hDevMode;
    const bool setup = (m_pd.Flags & PD_PRINTSETUP) || m_bPrintSetupOnly;
    if (plat::ScopedCommonDialogResponder* responder = plat::ScopedCommonDialogResponder::Current()) {
        plat::CommonDialogRequest request;
        request.kind = setup ? plat::CommonDialogKind::kPrintSetup : plat::CommonDialogKind::kPrint;
        request.flags = m_pd.Flags;
        request.printer = names.device;
        request.copies = m_pd.nCopies;
        if (setup) {
            request.paperSizes = PaperChoicesOf(names);
            request.orientations = {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE};
        }
        if (!responder->Ask(request)) return IDCANCEL;
        // An empty or unchanged name keeps `names` as it is, with the output file it may carry.
        if (!request.printer.empty() && request.printer != names.device)
            names = NamesOfDevice(request.printer);
        // A path given for a print overrides the printer: the document becomes a PDF in that file.
        if (!setup && !request.paths.empty()) names = DEVNAMES{kPdfDriver, kPdfDriver, request.paths.front()};
        // Zero means no answer, so the present orientation stays; the paper size below works
        // alike.
        if (request.orientation) mode.dmOrientation = request.orientation;
        if (request.paperSize) {
            mode.dmPaperSize = request.paperSize;
            // Cleared because PageSizeOf prefers an explicit size and would ignore the paper just
            // chosen.
            mode.dmPaperWidth = 0;
            mode.dmPaperLength = 0;
        }
        m_pd.nCopies = static_cast<WORD>(std::max(1, request.copies));
    } else if (setup) {
        // The set-up chooses the printer, its paper and the orientation, for the PDF printer
        // as for any other; the print dialog of the toolkit would offer to print.
        PrintSetupWindow dialog(names, mode, ParentWidget(CWnd::FromHandle(m_pd.hwndOwner)));
        if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
        names = dialog.ChosenPrinter();
        mode.dmOrientation = dialog.ChosenOrientation();
        mode.dmPaperSize = dialog.ChosenPaper();
        mode.dmPaperWidth = 0;
        mode.dmPaperLength = 0;
    } else {
        PrintSupport* printers = Printers();
        if (!printers) return IDCANCEL;
        PrintDialogChoice choice;
        choice.pdf = IsPdf(names);
        choice.printer = ToQString(names.device);
        // The dialog opens with the paper, orientation and margins that printing would use now.
        choice.layout = GeometryOf(names, &mode).layout;
        choice.offerPageRange = !(m_pd.Flags & PD_NOPAGENUMS);
        choice.offerPrintToFile = !(m_pd.Flags & PD_HIDEPRINTTOFILE);
        if (!printers->RunPrintDialog(&choice, ParentWidget(CWnd::FromHandle(m_pd.hwndOwner))))
            return IDCANCEL;
        if (choice.pdf) {
            names = DEVNAMES{kPdfDriver, kPdfDriver, FromQString(choice.outputFile)};
            // The toolkit's dialog accepts an existing output file only after its own question.
            m_bReplaceConfirmed = plat::FileExists(names.output);
        } else {
            names = DEVNAMES{"QPrinter", FromQString(choice.printer), ""};
        }
        mode.dmOrientation =
            choice.layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // Only a code from the table is carried over, so a size it does not have is stored as A4.
        mode.dmPaperSize = PaperCodeOf(choice.layout.pageSize());
        mode.dmPaperWidth = 0;
        mode.dmPaperLength = 0;
        m_pd.nCopies = static_cast<WORD>(std::max(1, choice.copies));
        // Without a page range the from and to pages keep the values they had before the dialog.
        if (choice.pageRange) {
            m_pd.nFromPage = static_cast<WORD>(choice.fromPage);
            m_pd.nToPage = static_cast<WORD>(choice.toPage);
        }
    }
    // Every way through the dialog meets here; the set-up window does not ask for copies, so the
    // earlier number is kept then.
    mode.dmCopies = static_cast<short>(m_pd.nCopies);
    // OK makes the choice the application's current printer.
    plat::SelectPrinter(names, mode);
    // Points the dialog at the stored record, so callers see the new choice and not the structures
    // it started from.
    plat::GetPrinterDeviceDefaults(&m_pd);
    if (m_pd.Flags & PD_RETURNDC) {
        // A context from an earlier run is deleted before its pointer is overwritten. The new one
        // is released into hDC and belongs to the dialog from then on.
        delete m_pd.hDC;
        // The file chosen here is the one the user means to print into; whether an existing
        // one may be replaced is the program's question, before the DC prints.
        m_pd.hDC = plat::OpenPrinter(*m_pd.hDevNames, m_pd.hDevMode, !setup).release();
    }
    return IDOK;
}

CPrintInfo::CPrintInfo()
    : m_pPD(std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

// Destroys the print dialog it owns, and with it a device context still held there.
CPrintInfo::~CPrintInfo() = default;
