// The system's printers and the toolkit's print dialog as the program's print module offers
// them. Qt Print Support costs memory in every process that links it, from its start, while most
// runs never print: it is linked only into a module of our own (kPrintModuleName, beside the
// executable, platform/qt/program_module.h), which printing loads on first use. A printer is
// handed over as the paged device of Qt Gui, which a QPainter draws on.
// User-interface thread only.
#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace plat::gui_detail {

// One printer at high resolution, as QPrinter takes its settings.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // What a painter begins on; its page layout and new pages go through it too.
    virtual QPagedPaintDevice* Device() = 0;
    virtual void SetResolution(int dpi) = 0;
    virtual void SetPdfOutput() = 0;
    virtual void SetOutputFileName(const QString& name) = 0;
    virtual void SetPrinterName(const QString& name) = 0;
    virtual void SetFullPage(bool full) = 0;
    virtual void SetDocName(const QString& name) = 0;
};

// What the toolkit's print dialog starts from (in) and what the user chose there (out).
struct PrintDialogChoice {
    bool pdf = false;  // the PDF printer, or printing into a file
    QString printer;   // a printer of the system, when not PDF
    QString outputFile;
    QPageLayout layout;
    bool offerPageRange = true;
    bool offerPrintToFile = true;
    int copies = 1;
    bool pageRange = false;  // then fromPage to toPage
    int fromPage = 0;
    int toPage = 0;
};

class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    // False when the system has no default printer.
    virtual bool DefaultPrinter(QString* name) = 0;
    virtual QStringList PrinterNames() = 0;
    virtual bool HasPrinter(const QString& name) = 0;
    // The page sizes the printer takes; none for a printer the system does not know.
    virtual QList<QPageSize> SupportedPageSizes(const QString& name) = 0;
    // The layout the printer gives a page of the size and orientation; false for a printer the
    // system does not know.
    virtual bool PrinterLayout(const QString& name, const QPageSize& size,
                               QPageLayout::Orientation orientation, QPageLayout* layout) = 0;
    virtual std::unique_ptr<PrinterDevice> NewPrinter() = 0;
    // Shows the dialog over `parent`; false when it was cancelled.
    virtual bool RunPrintDialog(PrintDialogChoice* choice, QWidget* parent) = 0;
};

inline constexpr char kPrintModuleName[] = "marovex_print.so";
inline constexpr char kPrintModuleEntry[] = "MvxPrintSupport";

}  // namespace plat::gui_detail
