/*
 * Keeps a picture in memory as a QImage and lets callers draw on it through a raster DC, read and
 * compare its pixels, and store it as PNG. The DC paints straight into the image, so what is drawn
 * shows at once in the pixel functions. Loading a PNG or copying a window's picture replaces the
 * image and then builds a new DC on it, which ends the old one: a pointer from GetDC must be
 * fetched again afterwards.
 */
#include "platform/gui/image_dc.h"

#include <QImage>
#include <cstdlib>

#include "platform/gui/win_app.h"
#include "platform/qt/raster_dc.h"
#include "platform/text.h"

// The DC works on a pointer to `image`. Members go in reverse order, so the DC is destroyed while
// its image still exists; keep `dc` last.
struct CImageDC::Impl {
    QImage image;
    std::unique_ptr<plat::gui_detail::CRasterDC> dc;
};

CImageDC::CImageDC(int width, int height, COLORREF background) : impl_(std::make_unique<Impl>()) {
    plat::EnsureGuiApplication();
    // A QImage without pixels cannot be painted on, so sizes below 1 are raised: 0 x 50 becomes 1
    // x 50.
    impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    impl_->image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    impl_->dc = std::make_unique<plat::gui_detail::CRasterDC>(&impl_->image);
}

CImageDC::~CImageDC() = default;

CDC* CImageDC::GetDC() {
    return impl_->dc.get();
}
int CImageDC::GetWidth() const {
    return impl_->image.width();
}
int CImageDC::GetHeight() const {
    return impl_->image.height();
}

// Outside the image the result is 0xFFFFFFFF, which no RGB() value equals because its top byte is
// 0. The channels are repacked since QRgb has red high and COLORREF red low: 0xFF102030 is
// returned as 0x00302010.
COLORREF CImageDC::GetPixel(int x, int y) const {
    if (!impl_->image.valid(x, y)) return 0xFFFFFFFF;
    const QRgb c = impl_->image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool CImageDC::operator==(const CImageDC& other) const {
    return impl_->image == other.impl_->image;
}

bool CImageDC::SavePng(const std::string& path) const {
    return impl_->image.save(QString::fromStdString(plat::ToUtf8(path)), "PNG");
}

// Loads into a local image first, so a failure leaves picture and DC as they were. On success the
// size becomes that of the PNG.
bool CImageDC::LoadPng(const std::string& path) {
    QImage loaded;
    if (!loaded.load(QString::fromStdString(plat::ToUtf8(path)), "PNG")) return false;
    impl_->image = loaded.convertToFormat(QImage::Format_RGB32);
    impl_->dc = std::make_unique<plat::gui_detail::CRasterDC>(&impl_->image);
    return true;
}

// The tolerance is inclusive and applies to each channel: with 2, values 100 and 102 match while
// 100 and 103 differ. A pixel counts once however many channels differ. Images of different size
// count as wholly different, by the size of this one: 10 x 10 against 10 x 20 gives 100, the other
// way round 200.
long CImageDC::CountDifferentPixels(const CImageDC& other, int tolerance) const {
    const QImage& a = impl_->image;
    const QImage& b = other.impl_->image;
    if (a.size() != b.size()) return static_cast<long>(a.width()) * a.height();
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading a line as QRgb needs a format of 32 bits per pixel, such as the RGB32 used here.
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(ra[x]) - qRed(rb[x])) > tolerance ||
                std::abs(qGreen(ra[x]) - qGreen(rb[x])) > tolerance ||
                std::abs(qBlue(ra[x]) - qBlue(rb[x])) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/gui/as_user.h"
#include "platform/qt/wnd_impl.h"

namespace plat {
// Grabs the widget's rectangle from the screen by way of its top-level window, so the widget's
// origin is first mapped into that window. A hidden window or a failed grab returns false with
// `into` unchanged.
bool CopyShownPicture(CWnd& wnd, CImageDC& into) {
    QWidget* widget = wnd.impl() ? wnd.impl()->widget.data() : nullptr;
    QWidget* top = widget ? widget->window() : nullptr;
    QScreen* screen = top ? top->screen() : nullptr;
    if (!screen || !top->isVisible()) return false;
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    const QPixmap shown = screen->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height());
    if (shown.isNull()) return false;
    into.impl()->image = shown.toImage().convertToFormat(QImage::Format_RGB32);
    into.impl()->dc = std::make_unique<gui_detail::CRasterDC>(&into.impl()->image);
    return true;
}

// Prefers the window's own backing image; without one, grab() has the widget paint itself into a
// pixmap, so nothing is read from the screen.
bool CopyWindowPicture(CWnd& wnd, CImageDC& into) {
    auto* impl = wnd.impl();
    if (!impl) return false;
    if (impl->hasBacking) {
        into.impl()->image = impl->backing.copy();
    } else if (impl->widget) {
        // A control: what it shows on the screen.
        into.impl()->image = impl->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    } else {
        return false;
    }
    into.impl()->dc = std::make_unique<gui_detail::CRasterDC>(&into.impl()->image);
    return true;
}

bool CopyScreenPicture(CWnd& wnd, CImageDC& into) {
    auto* impl = wnd.impl();
    if (!impl || !impl->widget) return false;
    QWidget* widget = impl->widget;
    QWidget* top = widget->window();
    // winId() would create a native window where none exists yet; testing windowHandle() first
    // avoids that.
    if (!top->windowHandle() || !top->screen()) return false;
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    const QPixmap shot =
        top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height());
    if (shot.isNull()) return false;
    into.impl()->image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    into.impl()->dc = std::make_unique<gui_detail::CRasterDC>(&into.impl()->image);
    return true;
}
}  // namespace plat

namespace plat::gui_detail {
// The reference stays valid as long as the CImageDC lives, but its contents change when a picture
// is loaded or copied in.
const QImage& ImageOf(const CImageDC& image) {
    return image.impl()->image;
}
}  // namespace plat::gui_detail
