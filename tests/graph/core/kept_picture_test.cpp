// A kept picture: on a screen image the drawing runs once and later paints of the same key put
// its pixels back, leaving the pixels it never touched as they are; another key, a broken-off
// drawing and a recording DC draw again.
#include "graph/core/kept_picture.h"

#include <gtest/gtest.h>

#include "platform/gdi_object.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"

namespace {

constexpr COLORREF kFill = RGB(200, 30, 30);
constexpr COLORREF kLine = RGB(0, 0, 160);

// A filled triangle and a dotted line over it with its gaps open, inside {10, 10, 70, 50}.
bool DrawFigures(CDC* dc) {
    const int saved = dc->SaveDC();
    CBrush brush(kFill);
    CPen none(PS_NULL, 1, 0), dots(PS_DOT, 1, kLine);
    dc->SelectObject(&brush);
    dc->SelectObject(&none);
    const POINT triangle[3] = {{10, 48}, {40, 10}, {69, 48}};
    dc->Polygon(triangle, 3);
    dc->SelectObject(&dots);
    dc->SetBkMode(TRANSPARENT);
    const POINT line[2] = {{12, 30}, {68, 30}};
    dc->Polyline(line, 2);
    dc->RestoreDC(saved);
    return true;
}

// What lies below before each paint: stripes that differ from one paint to the next.
void Underlay(CDC* dc, int paint) {
    for (int x = 0; x < 80; x += 4)
        dc->FillSolidRect(RECT{x, 0, x + 2, 60}, RGB(20 * paint, 90, 40 + 10 * x));
}

TEST(KeptPicture, TheSameKeyPutsTheKeptPixelsBackOverWhatLiesBelow) {
    CImageDC kept(80, 60), direct(80, 60);
    CKeptPicture picture;
    const RECT area{10, 10, 70, 50};
    const std::vector<COLORREF> colours{kFill, kLine};
    PictureKey key;
    key.Add(1);
    for (int paint = 0; paint < 3; ++paint) {
        Underlay(kept.GetDC(), paint);
        Underlay(direct.GetDC(), paint);
        picture.Paint(kept.GetDC(), area, key, colours, DrawFigures);
        DrawFigures(direct.GetDC());
        EXPECT_EQ(kept.CountDifferentPixels(direct, 0), 0) << paint;
    }
    EXPECT_EQ(picture.drawings(), 1);
    EXPECT_EQ(picture.reuses(), 2);

    PictureKey other;
    other.Add(2);
    picture.Paint(kept.GetDC(), area, other, colours, DrawFigures);
    EXPECT_EQ(picture.drawings(), 2);
    // Moved on the device, the same key draws again.
    kept.GetDC()->SetViewportOrg(3, 0);
    picture.Paint(kept.GetDC(), area, other, colours, DrawFigures);
    EXPECT_EQ(picture.drawings(), 3);
}

TEST(KeptPicture, ABrokenOffDrawingAPageOrARecordingIsDrawnEveryTime) {
    CImageDC image(80, 60);
    CKeptPicture picture;
    PictureKey key;
    key.Add(1);
    int drawn = 0;
    auto brokenOff = [&](CDC* dc) {
        ++drawn;
        DrawFigures(dc);
        return false;
    };
    picture.Paint(image.GetDC(), RECT{10, 10, 70, 50}, key, {kFill, kLine}, brokenOff);
    picture.Paint(image.GetDC(), RECT{10, 10, 70, 50}, key, {kFill, kLine}, brokenOff);
    EXPECT_EQ(drawn, 2);
    for (int kind : {DC_KIND_SCREEN, DC_KIND_PRINTER}) {
        CRecordingDC rec(kind);
        for (int paint = 0; paint < 2; ++paint)
            picture.Paint(&rec, RECT{10, 10, 70, 50}, key, {kFill, kLine}, DrawFigures);
        EXPECT_EQ(rec.calls().size(), 4u) << kind;
    }
    EXPECT_EQ(picture.reuses(), 0);
}

}  // namespace
