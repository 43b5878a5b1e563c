#include "platform/qt/raster_dc.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi_object.h"
#include "platform/text.h"

namespace plat::gui_detail {
namespace {

COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF Rop(int rop, COLORREF p, COLORREF d) {
    COLORREF r = p;
    switch (rop) {
        case R2_BLACK: r = 0; break;
        case R2_NOTMERGEPEN: r = ~(p | d); break;
        case R2_MASKNOTPEN: r = ~p & d; break;
        case R2_NOTCOPYPEN: r = ~p; break;
        case R2_MASKPENNOT: r = p & ~d; break;
        case R2_NOT: r = ~d; break;
        case R2_XORPEN: r = p ^ d; break;
        case R2_NOTMASKPEN: r = ~(p & d); break;
        case R2_MASKPEN: r = p & d; break;
        case R2_NOTXORPEN: r = ~(p ^ d); break;
        case R2_NOP: r = d; break;
        case R2_MERGENOTPEN: r = ~p | d; break;
        case R2_MERGEPEN: r = p | d; break;
        case R2_MERGEPENNOT: r = p | ~d; break;
        case R2_WHITE: r = 0xFFFFFF; break;
        default: r = p; break;
    }
    return r & 0xFFFFFF;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The on/off run lengths of the cosmetic pen styles, in pixels.
struct Pattern {
    int count;
    int runs[6];
};
const Pattern* PatternOf(int style) {
    static const Pattern dash{2, {18, 6}};
    static const Pattern dot{2, {3, 3}};
    static const Pattern dashDot{4, {9, 6, 3, 6}};
    static const Pattern dashDotDot{6, {9, 3, 3, 3, 3, 3}};
    switch (style) {
        case PS_DASH: return &dash;
        case PS_DOT: return &dot;
        case PS_DASHDOT: return &dashDot;
        case PS_DASHDOTDOT: return &dashDotDot;
        default: return nullptr;
    }
}

}  // namespace

CRasterDC::CRasterDC(QImage* image, int kind, int dpi) : CDC(kind), image_(image), dpi_(dpi) {}

void CRasterDC::Plot(int x, int y, COLORREF color, const RECT& clip) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
    line[x] = ToQRgb(Rop(GetROP2(), color, FromQRgb(line[x])));
}

void CRasterDC::ThinLine(POINT a, POINT b, const RECT& clip, int& step) {
    const LOGPEN& pen = GetCurrentPen();
    const Pattern* pattern = PatternOf(GetDevicePenStyle());
    const bool opaqueGaps = GetBkMode() == OPAQUE;
    int cycle = 0;
    if (pattern) {
        for (int i = 0; i < pattern->count; ++i) cycle += pattern->runs[i];
    }
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    // The end point itself is not drawn: it is where the next segment starts.
    while (x != b.x || y != b.y) {
        if (!pattern) {
            Plot(x, y, pen.lopnColor, clip);
        } else {
            int at = step % cycle, run = 0;
            while (at >= pattern->runs[run]) at -= pattern->runs[run++];
            if (run % 2 == 0) {
                Plot(x, y, pen.lopnColor, clip);
            } else if (opaqueGaps) {
                Plot(x, y, GetBkColor(), clip);
            }
            ++step;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void CRasterDC::ApplyMask(const QImage& mask, QPoint origin, COLORREF color, const RECT& clip) {
    for (int my = 0; my < mask.height(); ++my) {
        const uchar* row = mask.constScanLine(my);
        for (int mx = 0; mx < mask.width(); ++mx) {
            if (row[mx] >= 128) Plot(origin.x() + mx, origin.y() + my, color, clip);
        }
    }
}

void CRasterDC::FillPath(const QPainterPath& path, const RECT& clip) {
    const LOGBRUSH& brush = GetCurrentBrush();
    if (brush.lbStyle == BS_NULL) return;
    const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const RECT area = Intersect(clip, RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
    if (IsEmpty(area)) return;
    QImage mask(area.right - area.left, area.bottom - area.top, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.left, -area.top);
        p.fillPath(path, Qt::white);
    }
    ApplyMask(mask, QPoint(area.left, area.top), brush.lbColor, clip);
}

void CRasterDC::WidePolyline(const POINT* points, int count, bool closed, const RECT& clip) {
    QPainterPath line;
    // Pixel centres, so that the stroke is centred on the pixels the thin line would cover.
    line.moveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) line.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (closed) line.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(GetDevicePenWidth());
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(line);
    outline.setFillRule(Qt::WindingFill);
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const RECT area = Intersect(clip, RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
    if (IsEmpty(area)) return;
    QImage mask(area.right - area.left, area.bottom - area.top, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.left, -area.top);
        p.fillPath(outline, Qt::white);
    }
    ApplyMask(mask, QPoint(area.left, area.top), GetCurrentPen().lopnColor, clip);
}

void CRasterDC::DevPolyline(const POINT* points, int count) {
    if (count < 2 || GetDevicePenStyle() == PS_NULL) return;
    const RECT clip = GetDeviceClip();
    if (GetDevicePenWidth() > 1) {
        WidePolyline(points, count, false, clip);
        return;
    }
    int step = 0;
    for (int i = 1; i < count; ++i) ThinLine(points[i - 1], points[i], clip, step);
}

void CRasterDC::DevPolygon(const POINT* points, int count) {
    if (count < 2) return;
    const RECT clip = GetDeviceClip();
    QPainterPath path;
    path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    FillPath(path, clip);
    if (GetDevicePenStyle() == PS_NULL) return;
    std::vector<POINT> ring(points, points + count);
    ring.push_back(points[0]);
    if (GetDevicePenWidth() > 1) {
        WidePolyline(ring.data(), count, true, clip);
        return;
    }
    int step = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) ThinLine(ring[i - 1], ring[i], clip, step);
}

void CRasterDC::DevRectangle(const RECT& r) {
    const RECT clip = GetDeviceClip();
    const bool nullPen = GetDevicePenStyle() == PS_NULL;
    const LOGBRUSH& brush = GetCurrentBrush();
    // Without a pen the rectangle is one pixel smaller at the right and the bottom, as in GDI.
    const RECT inside = nullPen ? RECT{r.left, r.top, r.right - 1, r.bottom - 1} : RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (brush.lbStyle != BS_NULL) {
        const RECT area = Intersect(inside, clip);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) Plot(x, y, brush.lbColor, clip);
        }
    }
    if (nullPen || r.right - r.left < 1 || r.bottom - r.top < 1) return;
    const POINT ring[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    if (GetDevicePenWidth() > 1) {
        WidePolyline(ring, 4, true, clip);
        return;
    }
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
        // A rectangle one pixel thin: its outline is the one line of pixels.
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) Plot(x, y, GetCurrentPen().lopnColor, clip);
        }
        return;
    }
    int step = 0;
    for (int i = 1; i < 5; ++i) ThinLine(ring[i - 1], ring[i], clip, step);
}

void CRasterDC::DevEllipse(const RECT& r) {
    const RECT clip = GetDeviceClip();
    QPainterPath path;
    const QRectF box(r.left + 0.5, r.top + 0.5, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
    path.addEllipse(box);
    FillPath(path, clip);
    if (GetDevicePenStyle() == PS_NULL) return;
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(1, GetDevicePenWidth()));
    QPainterPath outline = stroker.createStroke(path);
    outline.setFillRule(Qt::WindingFill);
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const RECT area = Intersect(clip, RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
    if (IsEmpty(area)) return;
    QImage mask(area.right - area.left, area.bottom - area.top, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.left, -area.top);
        p.fillPath(outline, Qt::white);
    }
    ApplyMask(mask, QPoint(area.left, area.top), GetCurrentPen().lopnColor, clip);
}

void CRasterDC::DevFillSolidRect(const RECT& rect, COLORREF color) {
    const RECT area = Intersect(rect, GetDeviceClip());
    const QRgb value = ToQRgb(color);
    for (int y = area.top; y < area.bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
        std::fill(line + area.left, line + area.right, value);
    }
}

void CRasterDC::DevSetPixel(int x, int y, COLORREF color) {
    const RECT clip = GetDeviceClip();
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = ToQRgb(color);
}

DeviceFont CRasterDC::CurrentFont() const { return ResolveFont(GetCurrentFont(), GetDeviceFontHeight()); }

void CRasterDC::DevTextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const RECT clip = GetDeviceClip();
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    PaintText(p, CurrentFont(), QPoint(x, y), text, GetTextAlign(), GetBkMode() == OPAQUE, ToQColor(GetBkColor()), ToQColor(GetTextColor()));
}

SIZE CRasterDC::DevGetTextExtent(std::string_view text) const { return TextExtent(CurrentFont(), text); }

void CRasterDC::DevGetTextMetrics(TEXTMETRIC* metrics) const { FillTextMetrics(CurrentFont(), GetCurrentFont(), metrics); }

void CRasterDC::DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) {
    const RECT bounds{0, 0, image_->width(), image_->height()};
    const RECT source = Intersect(scroll, bounds);
    RECT target = Intersect(RECT{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy}, Intersect(clip, bounds));
    if (IsEmpty(target)) return;
    const QImage copy = image_->copy(target.left - dx, target.top - dy, target.right - target.left, target.bottom - target.top);
    QPainter p(image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.left, target.top, copy);
}

int CRasterDC::DevGetDeviceCaps(int index) const {
    switch (index) {
        case HORZRES: return image_->width();
        case VERTRES: return image_->height();
        case HORZSIZE: return static_cast<int>(std::lround(image_->width() * 25.4 / dpi_));
        case VERTSIZE: return static_cast<int>(std::lround(image_->height() * 25.4 / dpi_));
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi_;
        case BITSPIXEL: return 32;
        case PHYSICALWIDTH: return image_->width();
        case PHYSICALHEIGHT: return image_->height();
        default: return 0;
    }
}

}  // namespace plat::gui_detail
