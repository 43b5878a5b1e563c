// Image lists: rows of equally sized small pictures that list and tree views show by index.
// User-interface thread only.
#pragma once

#include <memory>

#include "platform/dc.h"

// ILC flags and Draw styles.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND50 = 0x0004;

// A row of equally sized small pictures, drawn by index.
class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // From a registered bitmap cut into images `cx` wide; `mask` pixels are transparent.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    int GetImageCount() const;
    SIZE GetImageSize() const;
    // Appends the images of a registered bitmap; returns the first new index or -1.
    int Add(UINT bitmapId, COLORREF mask);
    // Draws image `index` with its top-left at the point (raster DCs; others draw nothing).
    BOOL Draw(CDC* dc, int index, POINT at, UINT style) const;
    COLORREF GetPixel(int index, int x, int y) const;  // 0xFFFFFFFF where transparent

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};
