// The vector backend of the printer DCs: GDI's primitives drawn with a QPainter in device
// units. The metafile DC (svg_metafile_dc.cpp) takes its device, font and colour rules from it
// and writes its SVG itself. Raster operations other than copy draw as copy (R2_NOP draws
// nothing, R2_BLACK and R2_WHITE their colour); ScrollDC does nothing. Styled pens keep the
// screen's dash lengths at the device's resolution. The painter's clip is set only when the
// DC's changes: a PDF page writes every change of state into its content, and a strip's
// hidden-line fill is millions of small figures under one clip. One thread.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QSizeF>
#include <cmath>
#include <vector>

#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/qt/font_map.h"
#include "platform/qt/gdi_patterns.h"

namespace plat::gui_detail {

inline QColor ColorOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// `Base` is CPrinterDC or CMetaFileDC; the derived class owns the painter's device.
template <class Base>
class PainterDC : public Base {
protected:
    // Device size in pixels of the drawing area and its size in millimetres.
    void SetDevice(QPainter* painter, int dpi, QSize pixels, QSizeF millimetres, QSize paper = QSize(),
                   QPoint offset = QPoint()) {
        painter_ = painter;
        dpi_ = dpi;
        pixels_ = pixels;
        mm_ = millimetres;
        paper_ = paper.isEmpty() ? pixels : paper;
        offset_ = offset;
    }
    bool Active() const { return painter_ && painter_->isActive(); }
    // Begins the painter on a page; the derived class begins it only so.
    bool BeginPainter(QPaintDevice* device) {
        clipSet_ = false;
        if (!painter_->begin(device)) return false;
        painter_->setRenderHint(QPainter::Antialiasing, false);
        return true;
    }

    void DevPolyline(const POINT* points, int count) override {
        if (count < 2 || !Begin(true, false)) return;
        QPainterPath path;
        path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i) path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
        StrokePath(path);
    }
    void DevPolygon(const POINT* points, int count) override {
        if (count < 2 || !Begin(false, false)) return;
        QPainterPath path;
        path.setFillRule(this->GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i) path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
        path.closeSubpath();
        FillPath(path);
        StrokePath(path);
    }
    void DevRectangle(const RECT& r) override {
        if (!Begin(false, false)) return;
        const bool nullPen = this->GetDevicePenStyle() == PS_NULL;
        // Right and bottom are outside; without a pen the inside is one pixel smaller there.
        QPainterPath inside;
        inside.addRect(QRectF(r.left, r.top, std::max(0, r.right - r.left - (nullPen ? 1 : 0)),
                              std::max(0, r.bottom - r.top - (nullPen ? 1 : 0))));
        FillPath(inside);
        if (!nullPen) {
            QPainterPath outline;
            outline.addRect(QRectF(r.left + 0.5, r.top + 0.5, std::max(0, r.right - r.left - 1),
                                   std::max(0, r.bottom - r.top - 1)));
            StrokePath(outline);
        }
    }
    void DevEllipse(const RECT& r) override {
        if (!Begin(false, false)) return;
        QPainterPath path;
        path.addEllipse(QRectF(r.left + 0.5, r.top + 0.5, std::max(0, r.right - r.left - 1),
                               std::max(0, r.bottom - r.top - 1)));
        FillPath(path);
        StrokePath(path);
    }
    void DevFillSolidRect(const RECT& r, COLORREF color) override {
        if (!Begin(false, true)) return;
        painter_->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ColorOf(color));
    }
    void DevSetPixel(int x, int y, COLORREF color) override {
        if (!Begin(false, true)) return;
        painter_->fillRect(QRect(x, y, 1, 1), ColorOf(color));
    }
    void DevTextOut(int x, int y, std::string_view text) override {
        if (!Begin(false, true)) return;
        PaintText(*painter_, CurrentFont(), QPoint(x, y), text, this->GetTextAlign(),
                  this->GetBkMode() == OPAQUE, ColorOf(this->GetBkColor()), ColorOf(this->GetTextColor()));
    }
    SIZE DevGetTextExtent(std::string_view text) const override { return TextExtent(CurrentFont(), text); }
    void DevGetTextMetrics(TEXTMETRIC* metrics) const override {
        FillTextMetrics(CurrentFont(), this->GetCurrentFont(), metrics);
    }
    // A picture or a page has no bits to move.
    void DevScroll(int, int, const RECT&, const RECT&) override {}
    int DevGetDeviceCaps(int index) const override {
        switch (index) {
            case HORZRES:
                return pixels_.width();
            case VERTRES:
                return pixels_.height();
            case HORZSIZE:
                return static_cast<int>(std::lround(mm_.width()));
            case VERTSIZE:
                return static_cast<int>(std::lround(mm_.height()));
            case LOGPIXELSX:
            case LOGPIXELSY:
                return dpi_;
            case BITSPIXEL:
                return 24;
            case PHYSICALWIDTH:
                return paper_.width();
            case PHYSICALHEIGHT:
                return paper_.height();
            case PHYSICALOFFSETX:
                return offset_.x();
            case PHYSICALOFFSETY:
                return offset_.y();
            default:
                return 0;
        }
    }

    const DeviceFont& CurrentFont() const {
        return fonts_.Resolve(this->GetCurrentFont(), this->GetDeviceFontHeight());
    }
    // The colour a raster operation leaves: only the constant ones differ from copy here.
    QColor RopColor(COLORREF c) const {
        switch (this->GetROP2()) {
            case R2_BLACK:
                return QColor(0, 0, 0);
            case R2_WHITE:
                return QColor(255, 255, 255);
            default:
                return ColorOf(c);
        }
    }
    // GDI's on/off lengths of the screen, scaled to this device and given in pen widths.
    std::vector<qreal> DashesOf(int style, double width) const {
        std::vector<qreal> runs;
        for (const int run : DashRuns(style)) runs.push_back(run * (dpi_ / 96.0) / width);
        return runs;
    }

private:
    // Starts a primitive: the clip in force, no antialiasing for shapes. FALSE when the
    // device draws nothing now (no page open, or R2_NOP for pen and brush work).
    bool Begin(bool lineOnly, bool ignoreRop) {
        if (!Active()) return false;
        if (!ignoreRop && this->GetROP2() == R2_NOP) return false;
        (void)lineOnly;
        const RECT c = this->GetDeviceClip();
        const QRect clip(c.left, c.top, c.right - c.left, c.bottom - c.top);
        if (!clipSet_ || clip != clip_) {
            painter_->setClipRect(clip);
            clip_ = clip;
            clipSet_ = true;
        }
        return true;
    }
    void FillPath(const QPainterPath& path) {
        const LOGBRUSH& brush = this->GetCurrentBrush();
        if (brush.lbStyle == BS_NULL) return;
        if (brush.lbStyle == BS_HATCHED) {
            // HS_FDIAGONAL runs down to the right, as Qt's forward diagonal does.
            static const Qt::BrushStyle hatches[6] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
            if (this->GetBkMode() == OPAQUE) painter_->fillPath(path, ColorOf(this->GetBkColor()));
            painter_->fillPath(path,
                               QBrush(RopColor(brush.lbColor), hatches[std::clamp(brush.lbHatch, 0, 5)]));
            return;
        }
        painter_->fillPath(path, RopColor(brush.lbColor));
    }
    void StrokePath(const QPainterPath& path) {
        const int style = this->GetDevicePenStyle();
        if (style == PS_NULL) return;
        const double width = std::max(1, this->GetDevicePenWidth());
        QPen pen(RopColor(this->GetCurrentPen().lopnColor), width);
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        const std::vector<qreal> dashes = DashesOf(style, width);
        if (!dashes.empty()) {
            if (this->GetBkMode() == OPAQUE) {
                // The gaps of a styled pen show the background colour.
                QPen gap(ColorOf(this->GetBkColor()), width);
                gap.setCapStyle(Qt::FlatCap);
                painter_->strokePath(path, gap);
            }
            pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        }
        painter_->strokePath(path, pen);
    }
    QPainter* painter_ = nullptr;
    // The clip the painter has, once set since it began.
    QRect clip_;
    bool clipSet_ = false;
    mutable FontCache fonts_;
    int dpi_ = 96;
    QSize pixels_;
    QSizeF mm_;
    QSize paper_;
    QPoint offset_;
};

}  // namespace plat::gui_detail
