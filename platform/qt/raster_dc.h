// A DC that draws into a Qt image, pixel for pixel as GDI would: no antialiasing, lines by
// Bresenham without their last pixel, the raster operations applied to the pixels, styled
// 1-pixel pens with GDI's dash lengths and their gaps in the background colour when opaque,
// hatched brushes in their pattern (gaps in the background colour when opaque). Every figure is
// clipped before it is rasterised and drawn as spans (raster_spans.h); a wide outline covers
// each of its pixels once, so that XOR drawn twice erases it.
// The image (32 bits per pixel) belongs to the caller and must outlive the DC. One thread.
#pragma once

#include <QImage>

#include "platform/dc.h"
#include "platform/gui/image_dc.h"
#include "platform/pixel_column.h"
#include "platform/polyline_set.h"
#include "platform/qt/font_map.h"
#include "platform/qt/raster_spans.h"
#include "platform/under_drawing.h"

namespace plat::gui_detail {

class CRasterDC : public CDC,
                  public CPolylineSetDevice,
                  public CPixelColumnTarget,
                  public CUnderDrawingDevice {
public:
    explicit CRasterDC(QImage* image, int kind = DC_KIND_SCREEN, int dpi = 96);
    QImage* image() const { return image_; }
    // Solid 1-pixel pens and wide pens under an operation whose pixels ignore what lies below;
    // others answer false.
    bool DrawDeviceLines(const DeviceLine* lines, int count) override;
    bool SetPixelColumn(int x, int top, const COLORREF* colours, int count) override;
    // Nearest first through the covered columns the line sets use (the thread's buffer).
    bool BeginUnderDrawing(const RECT& area) override;
    void SegmentsShowUnder(const POINT* points, int count, int base, const RECT& clip, char* shows,
                           int* from = nullptr) const override;
    void DrawLinesUnder(const UnderLine* lines, int count, const RECT& clip) override;
    void FillTraceUnder(const POINT* points, int count, int base, COLORREF colour, const RECT& clip) override;
    void EndUnderDrawing() override;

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
    // The clip in force within the image.
    RECT Clip() const;
    // A 1-pixel outline through the points (closed: back to the first), the pen's style running on.
    void ThinLines(const POINT* points, int count, bool closed, const RECT& clip);
    void WideLines(const POINT* points, int count, bool closed, const RECT& clip);
    void Outline(const POINT* points, int count, bool closed, const RECT& clip);
    const DeviceFont& CurrentFont() const;
    // The part of clip that figures drawn under may store: within the area and the DC's clip at
    // BeginUnderDrawing.
    RECT UnderClip(const RECT& clip) const;

    QImage* image_;
    int dpi_;
    SpanUnion union_;
    bool under_ = false;  // between BeginUnderDrawing and EndUnderDrawing
    RECT underArea_{};
    mutable FontCache fonts_;
};

// The picture of an off-screen image.
const QImage& ImageOf(const CImageDC& image);

}  // namespace plat::gui_detail
