/*
 * Holds a list of equally sized images cut from bitmap resources and draws them on raster DCs.
 * Create sets the cell size and starts an empty list, Add cuts a bitmap into cells, and Draw and
 * GetPixel take the index of a cell. Before Create and after DeleteImageList there is no state:
 * the count is 0, and adding or drawing fails.
 */
#include "platform/gui/image_list.h"

#include <QPainter>
#include <algorithm>

#include "platform/gui/resources.h"
#include "platform/qt/image_list_impl.h"
#include "platform/qt/raster_dc.h"

using namespace plat::gui_detail;

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0) return FALSE;
    impl_ = std::make_unique<Impl>();
    impl_->cx = cx;
    impl_->cy = cy;
    return TRUE;
}

// The bitmap gives the cell height. Images held before are dropped once the new list is created,
// and a bitmap narrower than `cx` leaves an empty list and returns FALSE.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    const BitmapTemplate* bitmap = plat::FindBitmapTemplate(bitmapId);
    if (!bitmap || cx <= 0 || !Create(cx, bitmap->height, ILC_MASK, 0, grow)) return FALSE;
    return Add(bitmapId, mask) >= 0;
}

BOOL CImageList::DeleteImageList() {
    impl_.reset();
    return TRUE;
}

int CImageList::GetImageCount() const {
    return impl_ ? static_cast<int>(impl_->images.size()) : 0;
}

SIZE CImageList::GetImageSize() const {
    return impl_ ? SIZE{impl_->cx, impl_->cy} : SIZE{};
}

// Returns the index of the first new image, or -1 if none was added. Only whole cells are taken: a
// bitmap 70 wide with cells of 16 gives 4 images, and the last 6 columns are left out.
int CImageList::Add(UINT bitmapId, COLORREF mask) {
    const BitmapTemplate* bitmap = plat::FindBitmapTemplate(bitmapId);
    if (!impl_ || !bitmap) return -1;
    const int first = GetImageCount();
    for (int left = 0; left + impl_->cx <= bitmap->width; left += impl_->cx) {
        QImage image(impl_->cx, impl_->cy, QImage::Format_ARGB32);
        // Pixels of the mask colour are skipped below and so stay transparent, as do the rows
        // under a bitmap lower than the cell.
        image.fill(Qt::transparent);
        for (int y = 0; y < std::min(impl_->cy, bitmap->height); ++y) {
            for (int x = 0; x < impl_->cx; ++x) {
                const COLORREF c = plat::BitmapPixel(*bitmap, left + x, y);
                if (c != mask) image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        }
        impl_->images.push_back(std::move(image));
    }
    return GetImageCount() > first ? first : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) const {
    auto* raster = dynamic_cast<CRasterDC*>(dc);
    if (!impl_ || !raster || index < 0 || index >= GetImageCount()) return FALSE;
    POINT device = at;
    // Only the position goes through the DC's mapping; the image keeps its size in device pixels.
    dc->LPtoDP(&device);
    QPainter p(raster->image());
    if (style & ILD_BLEND50) p.setOpacity(0.5);
    p.drawImage(device.x, device.y, impl_->images[static_cast<std::size_t>(index)]);
    return TRUE;
}

COLORREF CImageList::GetPixel(int index, int x, int y) const {
    if (!impl_ || index < 0 || index >= GetImageCount()) return 0xFFFFFFFF;
    const QImage& image = impl_->images[static_cast<std::size_t>(index)];
    if (!image.valid(x, y)) return 0xFFFFFFFF;
    const QRgb c = image.pixel(x, y);
    // A masked pixel gives the same value as a bad index or position, so callers cannot tell them
    // apart.
    return qAlpha(c) == 0 ? 0xFFFFFFFF : RGB(qRed(c), qGreen(c), qBlue(c));
}
