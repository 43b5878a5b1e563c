#include <gtest/gtest.h>

#include "platform/gdi_object.h"
#include "platform/gui/image_dc.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The set pixels of a small image, as rows of '#' and '.'.
std::string Picture(const CImageDC& image, COLORREF background = kWhite) {
    std::string out;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) out += image.GetPixel(x, y) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

TEST(RasterDcTest, FillSolidRectAndLineToCoverExactlyTheGdiPixels) {
    CImageDC image(10, 8);
    CDC* dc = image.GetDC();
    dc->FillSolidRect(1, 1, 3, 2, kBlack);
    EXPECT_EQ(dc->GetBkColor(), kBlack);  // GDI's FillSolidRect leaves its colour as background
    dc->MoveTo(5, 4);
    dc->LineTo(9, 4);  // end pixel (9, 4) excluded
    dc->MoveTo(5, 5);
    dc->LineTo(5, 8);
    dc->MoveTo(0, 4);
    dc->LineTo(3, 7);  // diagonal, (3, 7) excluded
    EXPECT_EQ(Picture(image),
              ".........."
              "\n.###......"
              "\n.###......"
              "\n.........."
              "\n#....####."
              "\n.#...#...."
              "\n..#..#...."
              "\n.....#....\n");
}

TEST(RasterDcTest, NotXorLineDrawnTwiceLeavesTheImageBitIdentical) {
    CImageDC image(120, 80);
    CImageDC before(120, 80);
    for (CImageDC* picture : {&image, &before}) {
        CDC* dc = picture->GetDC();
        dc->FillSolidRect(10, 10, 60, 40, RGB(30, 120, 200));
        dc->SetTextColor(RGB(200, 0, 0));
        dc->TextOut(5, 50, "ABC 日本");
    }
    CDC* dc = image.GetDC();
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    CPen dashed;
    ASSERT_TRUE(dashed.CreatePen(PS_DOT, 1, RGB(0, 128, 0)));
    CPen wide;
    ASSERT_TRUE(wide.CreatePen(PS_SOLID, 3, RGB(0, 0, 255)));
    dc->SetROP2(R2_NOTXORPEN);
    for (CPen* p : {&pen, &dashed, &wide}) {
        dc->SelectObject(p);
        for (int pass = 0; pass < 2; ++pass) {
            const POINT cross[] = {{3, 70}, {110, 5}, {60, 75}, {20, 20}};
            dc->Polyline(cross, 4);
            dc->MoveTo(0, 30);
            dc->LineTo(119, 31);
        }
        EXPECT_TRUE(image == before);
    }
    // One pass alone does change the picture.
    dc->SelectObject(&pen);
    dc->MoveTo(0, 30);
    dc->LineTo(119, 31);
    EXPECT_FALSE(image == before);
}

TEST(RasterDcTest, PaddedOpaqueTextLeavesNoPixelOfTheOldText) {
    CFont font;
    ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック"));
    CImageDC overwritten(120, 20);
    CImageDC fresh(120, 20);
    CDC* dc = overwritten.GetDC();
    dc->SelectObject(&font);
    dc->TextOut(2, 2, "8888日付88");  // ten bytes
    dc->TextOut(2, 2, "12        ");
    CDC* clean = fresh.GetDC();
    clean->SelectObject(&font);
    clean->TextOut(2, 2, "12        ");
    EXPECT_EQ(overwritten.CountDifferentPixels(fresh, 0), 0) << Picture(overwritten) << Picture(fresh);
    EXPECT_NE(Picture(fresh), Picture(CImageDC(120, 20)));  // something was drawn
}

TEST(RasterDcTest, FixedFaceHasOneCellPerByte) {
    CImageDC image(50, 50);
    CDC* dc = image.GetDC();
    CFont font;
    ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック"));
    dc->SelectObject(&font);
    const int cell = dc->GetTextExtent("A").cx;
    EXPECT_GT(cell, 0);
    EXPECT_EQ(dc->GetTextExtent("ﾒｲﾝTY").cx, 5 * cell);  // five bytes, five cells
    EXPECT_EQ(dc->GetTextExtent("日付").cx, 4 * cell);
    EXPECT_EQ(dc->GetTextExtent("日付").cy, 12);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAveCharWidth, cell);
    // A negative height is the character height: the cell is taller.
    CFont byChar;
    ASSERT_TRUE(byChar.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック"));
    dc->SelectObject(&byChar);
    EXPECT_GE(dc->GetTextExtent("A").cy, 12);
    EXPECT_EQ(dc->GetTextExtent("AB").cx, 12);
}

TEST(RasterDcTest, StyledPensClipAndScroll) {
    CImageDC image(40, 6);
    CDC* dc = image.GetDC();
    CPen dot;
    ASSERT_TRUE(dot.CreatePen(PS_DOT, 1, kBlack));
    dc->SelectObject(&dot);
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(0, 0);
    dc->LineTo(12, 0);
    CPen wideDash;
    ASSERT_TRUE(wideDash.CreatePen(PS_DASH, 2, kBlack));
    dc->SelectObject(&wideDash);
    dc->MoveTo(0, 3);
    dc->LineTo(39, 3);
    const std::string picture = Picture(image);
    EXPECT_EQ(picture.substr(0, 12), "###...###...");
    // A styled pen wider than one pixel draws solid.
    EXPECT_EQ(picture.substr(3 * 41 + 2, 30), std::string(30, '#'));

    CImageDC clipped(10, 4);
    CDC* c = clipped.GetDC();
    c->IntersectClipRect(2, 1, 5, 3);
    c->FillSolidRect(0, 0, 10, 4, kBlack);
    EXPECT_FALSE(c->RectVisible(RECT{6, 0, 9, 4}));
    c->SelectClipRgn(nullptr);
    c->SetPixel(9, 0, kBlack);
    EXPECT_EQ(Picture(clipped), ".........#\n..###.....\n..###.....\n..........\n");

    CImageDC scrolled(8, 2);
    CDC* s = scrolled.GetDC();
    s->SetPixel(1, 0, kBlack);
    s->SetPixel(2, 1, kBlack);
    RECT area{0, 0, 8, 2};
    RECT update{};
    s->ScrollDC(3, 0, &area, &area, nullptr, &update);
    EXPECT_EQ(Picture(scrolled), ".#..#...\n..#..#..\n");
}

TEST(RasterDcTest, NotXorOverFillAndRectangleOutline) {
    CImageDC image(6, 5);
    CDC* dc = image.GetDC();
    CBrush gray;
    ASSERT_TRUE(gray.CreateSolidBrush(RGB(128, 128, 128)));
    dc->SelectObject(&gray);
    dc->Rectangle(0, 0, 5, 4);
    EXPECT_EQ(image.GetPixel(0, 0), kBlack);
    EXPECT_EQ(image.GetPixel(4, 3), kBlack);
    EXPECT_EQ(image.GetPixel(5, 4), kWhite);
    EXPECT_EQ(image.GetPixel(2, 2), RGB(128, 128, 128));
    dc->SetROP2(R2_NOTXORPEN);
    CPen white;
    ASSERT_TRUE(white.CreatePen(PS_SOLID, 1, kWhite));
    dc->SelectObject(&white);
    dc->MoveTo(0, 2);
    dc->LineTo(6, 2);
    // White NOTXOR keeps each pixel.
    EXPECT_EQ(image.GetPixel(2, 2), RGB(128, 128, 128));
    EXPECT_EQ(image.GetPixel(0, 2), kBlack);
}

}  // namespace
