// The program's print module: platform/qt/print_support.h on Qt Print Support. It is loaded
// into the program on first use and uses nothing of the program's own code.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/print_support.h"

namespace plat::gui_detail {
namespace {

// Passes each setting straight on to the one QPrinter it owns. The pointer from Device() is good
// only as long as this object lives, so a painter working on it has to end first.
class QtPrinterDevice : public PrinterDevice {
public:
    // QPrinter is itself a QPagedPaintDevice, so callers can paint and break pages without knowing
    // the QPrinter type.
    QPagedPaintDevice* Device() override { return &printer_; }
    void SetResolution(int dpi) override { printer_.setResolution(dpi); }
    void SetPdfOutput() override { printer_.setOutputFormat(QPrinter::PdfFormat); }
    void SetOutputFileName(const QString& name) override { printer_.setOutputFileName(name); }
    void SetPrinterName(const QString& name) override { printer_.setPrinterName(name); }
    void SetFullPage(bool full) override { printer_.setFullPage(full); }
    void SetDocName(const QString& name) override { printer_.setDocName(name); }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

class QtPrintSupport : public PrintSupport {
public:
    bool DefaultPrinter(QString* name) override {
        // A null info means there is no default printer; `name` is then left as it was.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return false;
        *name = info.printerName();
        return true;
    }
    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }
    bool HasPrinter(const QString& name) override { return !QPrinterInfo::printerInfo(name).isNull(); }
    QList<QPageSize> SupportedPageSizes(const QString& name) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        return info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    }
    bool PrinterLayout(const QString& name, const QPageSize& size, QPageLayout::Orientation orientation,
                       QPageLayout* layout) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) return false;
        // A throwaway printer is set up only to read its layout back. The size goes in first, then
        // the orientation, and the answer holds what the printer made of both, margins included.
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageSize(size);
        printer.setPageOrientation(orientation);
        *layout = printer.pageLayout();
        return true;
    }
    std::unique_ptr<PrinterDevice> NewPrinter() override { return std::make_unique<QtPrinterDevice>(); }

    bool RunPrintDialog(PrintDialogChoice* choice, QWidget* parent) override {
        QPrinter printer(QPrinter::HighResolution);
        if (choice->pdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
        } else {
            // Output format or printer comes before the layout, because QPrinter may change the
            // page size when it is moved to another printer.
            printer.setPrinterName(choice->printer);
        }
        printer.setPageLayout(choice->layout);
        QPrintDialog dialog(&printer, parent);
        // setOptions replaces the whole set, so anything not added here, such as printing a
        // selection, is not offered.
        QPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
        if (choice->offerPageRange) options |= QAbstractPrintDialog::PrintPageRange;
        if (choice->offerPrintToFile) options |= QAbstractPrintDialog::PrintToFile;
        dialog.setOptions(options);
        // Cancelling leaves `choice` untouched; every result is written only after this point.
        if (dialog.exec() != QDialog::Accepted) return false;
        // Read back rather than kept: the user may have switched between a printer and a file in
        // the dialog.
        choice->pdf = printer.outputFormat() == QPrinter::PdfFormat;
        choice->outputFile = printer.outputFileName();
        choice->printer = printer.printerName();
        choice->layout = printer.pageLayout();
        choice->copies = printer.copyCount();
        choice->pageRange = printer.printRange() == QPrinter::PageRange;
        choice->fromPage = printer.fromPage();
        choice->toPage = printer.toPage();
        return true;
    }
};

}  // namespace
}  // namespace plat::gui_detail

// C linkage keeps the name findable as kPrintModuleEntry, and default visibility exports it from
// the module.
extern "C" __attribute__((visibility("default"))) void* MvxPrintSupport() {
    // Made on the first call and kept by the module; the caller must not delete it.
    static plat::gui_detail::QtPrintSupport support;
    // The caller casts the void pointer back to PrintSupport, so it has to be exactly that base
    // pointer which goes in.
    return static_cast<plat::gui_detail::PrintSupport*>(&support);
}
