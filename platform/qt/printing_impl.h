// Page geometry of the printers and the preview DC. Private to platform/qt. One thread.
#pragma once

#include <QImage>
#include <QPageLayout>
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
    int dpi_;
    bool open_ = false;
};

}  // namespace plat::gui_detail
