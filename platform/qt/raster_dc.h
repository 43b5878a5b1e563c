// A DC that draws into a Qt image, pixel for pixel as GDI would: no antialiasing, lines by
// Bresenham without their last pixel, the raster operations applied to the pixels, styled
// 1-pixel pens with GDI's dash lengths and their gaps in the background colour when opaque.
// The image belongs to the caller and must outlive the DC. One thread.
#pragma once

#include <QImage>

#include "platform/dc.h"
#include "platform/gui/image_dc.h"
#include "platform/qt/font_map.h"

namespace plat::gui_detail {

class CRasterDC : public CDC {
public:
    explicit CRasterDC(QImage* image, int kind = DC_KIND_SCREEN, int dpi = 96);
    QImage* image() const { return image_; }

protected:
    void DevPolyline(const POINT* points, int count) override;
    void DevPolygon(const POINT* points, int count) override;
    void DevRectangle(const RECT& rect) override;
    void DevEllipse(const RECT& rect) override;
    void DevFillSolidRect(const RECT& rect, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevTextOut(int x, int y, std::string_view text) override;
    SIZE DevGetTextExtent(std::string_view text) const override;
    void DevGetTextMetrics(TEXTMETRIC* metrics) const override;
    void DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) override;
    int DevGetDeviceCaps(int index) const override;

private:
    // Combines a colour into one pixel with the raster operation in force (inside the clip).
    void Plot(int x, int y, COLORREF color, const RECT& clip);
    void ThinLine(POINT a, POINT b, const RECT& clip, int& styleStep);
    // Draws a coverage mask (white where covered) at `origin` with the raster operation.
    void ApplyMask(const QImage& mask, QPoint origin, COLORREF color, const RECT& clip);
    void WidePolyline(const POINT* points, int count, bool closed, const RECT& clip);
    void FillPath(const class QPainterPath& path, const RECT& clip);
    DeviceFont CurrentFont() const;

    QImage* image_;
    int dpi_;
};

// The picture of an off-screen image.
const QImage& ImageOf(const CImageDC& image);

}  // namespace plat::gui_detail
