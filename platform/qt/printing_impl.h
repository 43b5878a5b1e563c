// Page geometry of the printers and the preview DC. Private to platform/qt. One thread.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <string>
#include <vector>

#include "platform/gui/printing.h"
#include "platform/qt/painter_dc.h"

namespace plat::gui_detail {

struct PageGeometry {
    QPageLayout layout;
    QSizeF paperMm;
    QRectF printableMm;
};

PageGeometry GeometryOf(const DEVNAMES& names, const DEVMODE* mode);

// The printer named `device` (one of EnumPrinters()): the PDF printer writing into the
// document's own file, or a printer of the system.
DEVNAMES NamesOfDevice(const std::string& device);

// The papers the print set-up offers for a printer (DMPAPER_ codes, A4 first): every one of
// the program's papers for the PDF printer, those a printer of the system takes otherwise.
std::vector<short> PaperChoicesOf(const DEVNAMES& names);
// A paper's name as the print set-up shows it (CP932): "A4", "B4 (JIS)", ...
std::string PaperName(short code);

// Draws each page into an image of the printable area at `dpi`; the pages stay in `pages`.
class PreviewPrinterDC : public PainterDC<CPrinterDC> {
public:
    PreviewPrinterDC(const DEVNAMES& names, const DEVMODE* mode, int dpi);
    ~PreviewPrinterDC() override;
    int StartDoc(const DOCINFO& info) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int GetPageCount() const override { return static_cast<int>(pages.size()); }

    std::vector<QImage> pages;

private:
    QPainter painter_;
    QSize size_;
    bool open_ = false;
};

}  // namespace plat::gui_detail
