// An image in memory with a screen DC on it: off-screen pictures and the pixel tests of the
// drawing code. Owns the image and the DC. One thread.
#pragma once

#include <memory>
#include <string>

#include "platform/dc.h"

class CImageDC {
public:
    CImageDC(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~CImageDC();
    CImageDC(const CImageDC&) = delete;
    CImageDC& operator=(const CImageDC&) = delete;

    CDC* GetDC();
    int GetWidth() const;
    int GetHeight() const;
    COLORREF GetPixel(int x, int y) const;
    bool operator==(const CImageDC& other) const;
    // PNG files; the path is a program text (CP932).
    bool SavePng(const std::string& path) const;
    bool LoadPng(const std::string& path);
    // Pixels whose colour differs from `other`'s by more than `tolerance` in some channel;
    // every pixel when the sizes differ.
    long CountDifferentPixels(const CImageDC& other, int tolerance) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

class CWnd;
namespace plat {
// A copy of a window's backing image (the picture its drawing left), for tests and the
// clipboard; for a control without one, what the control shows.
bool CopyWindowPicture(CWnd& wnd, CImageDC& into);
// What the screen shows of a window: its part of its top-level window as the window system
// last got it. False while the window system has got nothing of it yet.
bool CopyScreenPicture(CWnd& wnd, CImageDC& into);
}  // namespace plat
