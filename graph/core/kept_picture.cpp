/*
 * Draws a picture once into an off-screen image, keeps its pixels, and puts them back on later
 * paints while the key stays the same. Paint decides between drawing directly, reusing and
 * keeping; Keep makes the pixels and Put copies them to the screen column by column.
 */
#include "graph/core/kept_picture.h"

#include <algorithm>

#include "platform/gui/image_dc.h"
#include "platform/pixel_column.h"

namespace {

bool g_keeping = true;

// A colour the drawing does not paint with: the off-screen image starts in it, so that a pixel
// still in it afterwards is one the drawing left alone.
COLORREF UnusedColour(const std::vector<COLORREF>& colours) {
    // If RGB(1, 2, 3) is among the colours, the next one tried is RGB(3, 5, 8).
    COLORREF c = RGB(1, 2, 3);
    while (std::find(colours.begin(), colours.end(), c) != colours.end()) c += RGB(2, 3, 5);
    return c;
}

// Put steps through logical coordinates one per pixel, which is right only when a logical unit is
// one device pixel.
bool PlainMapping(const CDC& dc) {
    const SIZE window = dc.GetWindowExt(), viewport = dc.GetViewportExt();
    return dc.GetMapMode() == MM_TEXT && window.cx == 1 && window.cy == 1 && viewport.cx == 1 &&
           viewport.cy == 1;
}

}  // namespace

// The switch is shared by all pictures. Turning it off drops none of them, so a picture kept
// before can be reused once it is on again.
void CKeptPicture::EnableKeeping(bool on) {
    g_keeping = on;
}

void CKeptPicture::Forget() {
    kept_ = false;
    key_.clear();
    pixels_.clear();
}

void CKeptPicture::Paint(CDC* dc, const RECT& area, const PictureKey& key,
                         const std::vector<COLORREF>& colours, const Drawing& draw) {
    if (!dc) return;
    RECT device = area;
    dc->LPtoDP(&device);
    // Only what the device shows is kept.
    device.left = std::max(device.left, 0);
    device.top = std::max(device.top, 0);
    device.right = std::min(device.right, dc->GetDeviceCaps(HORZRES));
    device.bottom = std::min(device.bottom, dc->GetDeviceCaps(VERTRES));
    const bool keepable = g_keeping && dc->GetKind() == DC_KIND_SCREEN && PlainMapping(*dc) &&
                          dynamic_cast<CPixelColumnTarget*>(dc) != nullptr && device.left < device.right &&
                          device.top < device.bottom;
    if (!keepable) {
        ++drawings_;
        draw(dc);
        return;
    }
    PictureKey full = key;
    // The device rectangle and both origins join the caller's key, so a moved or scrolled area is
    // drawn anew. They also make the stored logical corner origin_ valid for a reuse.
    full.Add(device).Add(dc->GetWindowOrg()).Add(dc->GetViewportOrg());
    if (kept_ && full.bytes() == key_) {
        ++reuses_;
        Put(dc);
        return;
    }
    Forget();
    ++drawings_;
    // Keep has already put the pixels on the screen when it returns false; they are dropped so
    // that the next Paint draws again.
    if (Keep(dc, device, colours, draw)) {
        kept_ = true;
        key_ = full.bytes();
    } else {
        pixels_.clear();
    }
}

bool CKeptPicture::Keep(CDC* dc, const RECT& device, const std::vector<COLORREF>& colours,
                        const Drawing& draw) {
    const int w = device.right - device.left, h = device.bottom - device.top;
    const COLORREF unused = UnusedColour(colours);
    CImageDC image(w, h, unused);
    CDC* off = image.GetDC();
    // The same logical coordinates land on the image, moved by the kept area's corner.
    const POINT viewport = dc->GetViewportOrg(), window = dc->GetWindowOrg();
    off->SetWindowOrg(window.x, window.y);
    // With both origins at 0 and device.left at 100, the viewport origin becomes -100, and logical
    // x 120 lands on image column 20.
    off->SetViewportOrg(viewport.x - device.left, viewport.y - device.top);
    const bool whole = draw(off);
    device_ = device;
    origin_ = POINT{device.left, device.top};
    dc->DPtoLP(&origin_);
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::size_t k = 0;
    // Pixels are stored by columns, as Put hands them over: with h = 50, the pixel at x = 2, y = 5
    // has index 105.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y, ++k) {
            const COLORREF c = image.GetPixel(x, y);
            pixels_[k] = c == unused ? kPixelLeft : c;
        }
    Put(dc);
    return whole;
}

void CKeptPicture::Put(CDC* dc) const {
    // The cast is not tested here: Paint calls Keep and Put only after checking that the device
    // context is a CPixelColumnTarget.
    auto* target = dynamic_cast<CPixelColumnTarget*>(dc);
    const int w = device_.right - device_.left, h = device_.bottom - device_.top;
    for (int x = 0; x < w; ++x)
        target->SetPixelColumn(origin_.x + x, origin_.y, pixels_.data() + static_cast<std::size_t>(x) * h, h);
}
