#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/gui/image_dc.h"
#include "platform/pixel_column.h"
#include "platform/polyline_set.h"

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

// Dots are single-pixel fills: each lands in its colour whatever the raster operation, and the
// clip and the image's edges hold them back.
TEST(RasterDcTest, SinglePixelFillsKeepToTheClip) {
    CImageDC image(6, 4);
    CDC* dc = image.GetDC();
    dc->SetROP2(R2_XORPEN);
    dc->IntersectClipRect(1, 1, 5, 3);
    for (POINT p :
         {POINT{1, 1}, POINT{4, 2}, POINT{4, 2}, POINT{0, 1}, POINT{5, 2}, POINT{2, 3}, POINT{-1, -1}})
        dc->FillSolidRect(p.x, p.y, 1, 1, RGB(10, 20, 30));
    EXPECT_EQ(image.GetPixel(4, 2), RGB(10, 20, 30));
    EXPECT_EQ(Picture(image),
              "......"
              "\n.#...."
              "\n....#."
              "\n......\n");
    dc->SelectClipRgn(nullptr);
    dc->FillSolidRect(6, 0, 1, 1, kBlack);  // beyond the image
    dc->FillSolidRect(5, 3, 1, 1, kBlack);
    EXPECT_EQ(image.GetPixel(5, 3), kBlack);
}

// A trace's column: upright runs both ways, each without its end point, the way LineTo draws them.
TEST(RasterDcTest, PolylineUprightRunsLeaveOutTheirEndPoints) {
    CImageDC image(6, 8);
    CDC* dc = image.GetDC();
    const POINT trace[] = {{1, 6}, {1, 1}, {1, 4}, {2, 4}, {2, 7}, {4, 7}, {4, 7}, {4, 2}};
    dc->Polyline(trace, 8);
    EXPECT_EQ(Picture(image),
              "......"
              "\n.#...."
              "\n.#...."
              "\n.#..#."
              "\n.##.#."
              "\n.##.#."
              "\n.##.#."
              "\n..###.\n");
    dc->SetROP2(R2_NOT);  // drawn twice, a column leaves the image as it was
    const POINT column[] = {{5, 0}, {5, 8}};
    dc->Polyline(column, 2);
    dc->Polyline(column, 2);
    EXPECT_EQ(image.GetPixel(5, 3), kWhite);
}

// Columns that double back (first, high, low, last, as a trace's column reduction gives them),
// under a clip that cuts them: one Polyline leaves the pixels that its segments drawn one by one
// leave, in a copying mode (where a column's runs may be stored once) and in inverting ones
// (where the pixels the runs share are inverted twice).
TEST(RasterDcTest, PolylineColumnsMatchTheirSegmentsDrawnOneByOne) {
    const POINT trace[] = {{1, 5}, {1, 1}, {1, 9}, {1, 3}, {2, 3}, {2, 0}, {2, 10}, {2, 6},
                           {3, 6}, {3, 6}, {3, 2}, {3, 8}, {5, 4}, {5, 9}, {5, 2},  {5, 7}};
    const int n = static_cast<int>(std::size(trace));
    for (const int rop : {R2_COPYPEN, R2_NOT, R2_NOTXORPEN}) {
        SCOPED_TRACE(rop);
        CImageDC joined(8, 12), apart(8, 12);
        for (CImageDC* picture : {&joined, &apart}) {
            CDC* dc = picture->GetDC();
            dc->FillSolidRect(0, 0, 8, 12, RGB(90, 160, 30));
            dc->IntersectClipRect(0, 1, 8, 9);
            dc->SetROP2(rop);
        }
        joined.GetDC()->Polyline(trace, n);
        for (int i = 0; i + 1 < n; ++i) {
            apart.GetDC()->MoveTo(trace[i].x, trace[i].y);
            apart.GetDC()->LineTo(trace[i + 1].x, trace[i + 1].y);
        }
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(joined.GetPixel(x, y), apart.GetPixel(x, y)) << x << "," << y;
        }
    }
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
    ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                                "ＭＳ ゴシック"));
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
    ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                                "ＭＳ ゴシック"));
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
    ASSERT_TRUE(byChar.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                                  "ＭＳ ゴシック"));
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

// Lines far outside the image are clipped before they are walked: the part inside is exactly the
// one the same line draws into an image large enough to hold all of it.
TEST(RasterDcTest, ClippedLineCoversWhatTheWholeLineCoversInside) {
    struct Line {
        POINT a, b;
    };
    const Line lines[] = {{{-400, -60}, {590, 100}},  {{590, 100}, {-400, -60}},  {{13, -340}, {25, 440}},
                          {{25, 440}, {13, -340}},    {{-300, 250}, {500, -350}}, {{-300, 17}, {590, 19}},
                          {{-340, -325}, {400, 415}}, {{39, 5}, {-390, 100}},     {{20, -50}, {20, 80}},
                          {{20, 80}, {20, -50}},      {{5, 3}, {5, 25}},          {{32, 25}, {32, 3}}};
    constexpr int kLeft = 400, kTop = 350;  // where the small image lies in the large one
    CPen solid(PS_SOLID, 1, kBlack);
    CPen dotted(PS_DOT, 1, RGB(0, 0, 255));
    for (CPen* pen : {&solid, &dotted}) {
        for (const Line& line : lines) {
            for (bool ownClip : {false, true}) {
                CImageDC small(40, 30);
                CImageDC large(1000, 800);
                CDC* dc = small.GetDC();
                CDC* whole = large.GetDC();
                whole->SetViewportOrg(kLeft, kTop);
                for (CDC* d : {dc, whole}) {
                    d->SelectObject(pen);
                    d->SetBkColor(RGB(255, 0, 0));
                    if (ownClip && d == dc) d->IntersectClipRect(5, 4, 33, 21);
                    d->MoveTo(line.a);
                    d->LineTo(line.b);
                }
                int drawn = 0;
                for (int y = 0; y < 30; ++y) {
                    for (int x = 0; x < 40; ++x) {
                        const bool inside = !ownClip || (x >= 5 && x < 33 && y >= 4 && y < 21);
                        const COLORREF expected = inside ? large.GetPixel(kLeft + x, kTop + y) : kWhite;
                        ASSERT_EQ(small.GetPixel(x, y), expected)
                            << "line " << line.a.x << "," << line.a.y << " - " << line.b.x << "," << line.b.y
                            << " at " << x << "," << y;
                        if (expected != kWhite) ++drawn;
                    }
                }
                EXPECT_GT(drawn, 0);
            }
        }
    }
}

// Coordinates near the ends of the 32-bit range: the figures return at once and draw their part
// inside the image.
TEST(RasterDcTest, FiguresSpanningTheWholeCoordinateRangeDrawTheirVisiblePart) {
    constexpr int kFar = INT_MAX - 100;
    CImageDC image(50, 30);
    CDC* dc = image.GetDC();
    dc->MoveTo(-kFar, 10);
    dc->LineTo(kFar, 20);  // 15.0000000x in every column of the image
    dc->MoveTo(-kFar, -kFar);
    dc->LineTo(kFar, kFar);  // the diagonal
    const std::string picture = Picture(image);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 50; ++x) {
            EXPECT_EQ(picture[static_cast<std::size_t>(y * 51 + x)], y == 15 || x == y ? '#' : '.')
                << x << "," << y;
        }
    }

    CImageDC wide(50, 30);
    CDC* w = wide.GetDC();
    CPen three(PS_SOLID, 3, kBlack);
    w->SelectObject(&three);
    w->MoveTo(-kFar, 10);
    w->LineTo(kFar, 10);
    const std::string row = std::string(50, '#').append("\n"), empty = std::string(50, '.').append("\n");
    EXPECT_EQ(Picture(wide).substr(8 * 51, 5 * 51), empty + row + row + row + empty);

    // Fills and outlines far larger than the image cover it; figures wholly outside draw nothing.
    CImageDC shapes(20, 10);
    CDC* s = shapes.GetDC();
    CBrush gray(RGB(128, 128, 128));
    s->SelectObject(&gray);
    s->Rectangle(-kFar, -kFar, kFar, kFar);
    EXPECT_EQ(shapes.GetPixel(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(shapes.GetPixel(19, 9), RGB(128, 128, 128));
    s->SelectObject(&three);
    const POINT far[] = {{-kFar, -kFar}, {kFar, -kFar + 5}, {kFar, kFar}, {-kFar, kFar - 3}};
    s->Polygon(far, 4);
    s->Ellipse(-kFar, -kFar, kFar, kFar);
    EXPECT_EQ(shapes.GetPixel(10, 5), RGB(128, 128, 128));
    s->Ellipse(kFar - 10, kFar - 10, kFar, kFar);
    s->MoveTo(kFar, kFar);
    s->LineTo(kFar - 1000, kFar - 7);
    EXPECT_EQ(shapes.GetPixel(10, 5), RGB(128, 128, 128));
}

// GDI's six hatches in an 8-pixel pattern fixed to the device (Qt's phase, as on paper); the
// gaps take the background colour when it is opaque and keep what was there when transparent.
TEST(RasterDcTest, HatchedBrushesDrawTheirPattern) {
    struct Hatch {
        int style;
        const char* tile;  // 8 rows of 8
    };
    const Hatch hatches[] = {
        {HS_HORIZONTAL, "........ ........ ........ ######## ........ ........ ........ ........"},
        {HS_VERTICAL, "....#... ....#... ....#... ....#... ....#... ....#... ....#... ....#..."},
        {HS_FDIAGONAL, "#....... .#...... ..#..... ...#.... ....#... .....#.. ......#. .......#"},
        {HS_BDIAGONAL, ".......# ......#. .....#.. ....#... ...#.... ..#..... .#...... #......."},
        {HS_CROSS, "....#... ....#... ....#... ######## ....#... ....#... ....#... ....#..."},
        {HS_DIAGCROSS, "#......# .#....#. ..#..#.. ...##... ...##... ..#..#.. .#....#. #......#"},
    };
    constexpr COLORREF kRed = RGB(200, 0, 0), kGray = RGB(90, 90, 90);
    for (const Hatch& hatch : hatches) {
        CBrush brush(hatch.style, kRed);
        for (int mode : {OPAQUE, TRANSPARENT}) {
            CImageDC image(20, 18, kGray);
            CDC* dc = image.GetDC();
            dc->SetBkMode(mode);
            dc->SetBkColor(kWhite);
            dc->FillRect(RECT{2, 1, 18, 17}, &brush);
            for (int y = 0; y < 18; ++y) {
                for (int x = 0; x < 20; ++x) {
                    COLORREF expected = kGray;
                    if (x >= 2 && x < 18 && y >= 1 && y < 17) {
                        const bool line = hatch.tile[(y % 8) * 9 + x % 8] == '#';
                        expected = line ? kRed : mode == OPAQUE ? kWhite : kGray;
                    }
                    ASSERT_EQ(image.GetPixel(x, y), expected)
                        << "hatch " << hatch.style << " mode " << mode << " at " << x << "," << y;
                }
            }
        }
    }
    // The inside of a shape takes the same pattern.
    CImageDC ellipse(30, 30);
    CDC* dc = ellipse.GetDC();
    CBrush cross(HS_CROSS, kRed);
    dc->SelectObject(&cross);
    dc->SelectStockObject(NULL_PEN);
    dc->Ellipse(0, 0, 30, 30);
    EXPECT_EQ(ellipse.GetPixel(12, 15), kRed);
    EXPECT_EQ(ellipse.GetPixel(15, 11), kRed);
    EXPECT_EQ(ellipse.GetPixel(13, 13), kWhite);
}

// Every raster operation combines the pen or brush colour with the pixel below the same way,
// whatever draws it: thin and wide lines, solid and hatched insides.
TEST(RasterDcTest, EveryRasterOperationAppliesToLinesAndFills) {
    constexpr COLORREF P = RGB(0x0F, 0x33, 0xA5), D = RGB(0x3C, 0x5A, 0x99);
    const auto expected = [](int rop) -> COLORREF {
        switch (rop) {
            case R2_BLACK:
                return 0;
            case R2_NOTMERGEPEN:
                return ~(P | D) & 0xFFFFFF;
            case R2_MASKNOTPEN:
                return ~P & D;
            case R2_NOTCOPYPEN:
                return ~P & 0xFFFFFF;
            case R2_MASKPENNOT:
                return P & ~D;
            case R2_NOT:
                return ~D & 0xFFFFFF;
            case R2_XORPEN:
                return P ^ D;
            case R2_NOTMASKPEN:
                return ~(P & D) & 0xFFFFFF;
            case R2_MASKPEN:
                return P & D;
            case R2_NOTXORPEN:
                return ~(P ^ D) & 0xFFFFFF;
            case R2_NOP:
                return D;
            case R2_MERGENOTPEN:
                return (~P | D) & 0xFFFFFF;
            case R2_COPYPEN:
                return P;
            case R2_MERGEPENNOT:
                return (P | ~D) & 0xFFFFFF;
            case R2_MERGEPEN:
                return P | D;
            default:
                return 0xFFFFFF;
        }
    };
    CPen thin(PS_SOLID, 1, P);
    CPen wide(PS_SOLID, 4, P);
    CBrush solid(P);
    CBrush hatched(HS_HORIZONTAL, P);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        CImageDC image(40, 20, D);
        CDC* dc = image.GetDC();
        dc->SetROP2(rop);
        dc->SelectObject(&thin);
        dc->MoveTo(0, 1);
        dc->LineTo(10, 1);
        dc->SelectObject(&wide);
        dc->MoveTo(3, 6);
        dc->LineTo(20, 6);
        dc->SelectStockObject(NULL_PEN);
        dc->SelectObject(&solid);
        dc->Rectangle(25, 0, 35, 10);
        dc->SetBkMode(TRANSPARENT);
        dc->SelectObject(&hatched);
        dc->Rectangle(25, 10, 35, 20);  // the hatch line is row 11
        EXPECT_EQ(image.GetPixel(5, 1), expected(rop)) << "thin line, rop " << rop;
        EXPECT_EQ(image.GetPixel(8, 5), expected(rop)) << "wide line, rop " << rop;
        EXPECT_EQ(image.GetPixel(30, 5), expected(rop)) << "solid brush, rop " << rop;
        EXPECT_EQ(image.GetPixel(30, 11), expected(rop)) << "hatched brush, rop " << rop;
        EXPECT_EQ(image.GetPixel(30, 12), D) << "hatch gap, rop " << rop;
        EXPECT_EQ(image.GetPixel(5, 2), D);
    }
}

// A wide outline inverts each pixel it covers once, however often the figure passes over it,
// so that XOR drawn twice erases wide lines, brushed and hatched shapes bit for bit.
TEST(RasterDcTest, WideOutlinesAndBrushedShapesCoverEachPixelOnceAndXorTwiceRestores) {
    const POINT zigzag[] = {{5, 30}, {100, 30}, {10, 31}, {90, 60}, {20, 5}, {20, 70}, {5, 30}};
    for (int width : {2, 3, 6}) {
        CPen pen(PS_SOLID, width, kBlack);
        CImageDC copied(110, 80);
        CImageDC inverted(110, 80);
        for (CImageDC* image : {&copied, &inverted}) {
            CDC* dc = image->GetDC();
            dc->SelectObject(&pen);
            if (image == &inverted) dc->SetROP2(R2_NOT);
            dc->Polyline(zigzag, 7);
        }
        EXPECT_EQ(Picture(inverted), Picture(copied)) << "width " << width;
    }

    CImageDC image(120, 90);
    CImageDC before(120, 90);
    for (CImageDC* picture : {&image, &before}) {
        CDC* dc = picture->GetDC();
        dc->FillSolidRect(10, 10, 70, 50, RGB(30, 120, 200));
        dc->FillSolidRect(60, 40, 50, 40, RGB(220, 200, 10));
    }
    CPen wide(PS_SOLID, 5, RGB(255, 0, 0));
    CPen thin(PS_SOLID, 1, RGB(0, 90, 0));
    CBrush solid(RGB(40, 200, 120));
    CBrush hatched(HS_DIAGCROSS, RGB(0, 0, 255));
    const POINT star[] = {{60, 5}, {85, 80}, {20, 30}, {100, 30}, {35, 80}};
    CDC* dc = image.GetDC();
    for (int rop : {R2_NOTXORPEN, R2_XORPEN}) {
        dc->SetROP2(rop);
        for (CPen* pen : {&wide, &thin}) {
            for (CBrush* brush : {&solid, &hatched}) {
                dc->SelectObject(pen);
                dc->SelectObject(brush);
                for (int pass = 0; pass < 2; ++pass) {
                    dc->Rectangle(15, 12, 95, 70);
                    dc->Ellipse(30, 20, 110, 85);
                    dc->SetPolyFillMode(ALTERNATE);
                    dc->Polygon(star, 5);
                    dc->SetPolyFillMode(WINDING);
                    dc->Polygon(star, 5);
                    dc->Polyline(zigzag, 7);
                }
                EXPECT_TRUE(image == before) << "rop " << rop;
            }
        }
    }
    dc->Rectangle(15, 12, 95, 70);
    EXPECT_FALSE(image == before);
}

// A wide trace covers exactly the pixels whose position (nudged a little left and up) lies
// within half the pen width of the polyline, however its points crowd into pixel columns, and
// as many as its segments drawn one by one cover: a dense trace as the column reduction gives
// it (first, top, bottom, last per column) and a sparse one of slanted segments.
TEST(RasterDcTest, WideTracesCoverThePixelsWithinHalfThePenWidthDenseOrSparse) {
    std::vector<POINT> dense, sparse;
    std::uint32_t seed = 99;
    auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int x = 10; x < 70; ++x) {
        const int a = 8 + next(44), b = 8 + next(44);
        dense.insert(dense.end(),
                     {{x, 8 + next(44)}, {x, std::min(a, b)}, {x, std::max(a, b)}, {x, 8 + next(44)}});
    }
    for (int x = 5; x < 115; x += 1 + next(12)) sparse.push_back(POINT{x, 5 + next(50)});
    auto within = [](const std::vector<POINT>& trace, double r, int x, int y) {
        const double px = x - 1.0 / 4096, py = y - 1.0 / 4096;
        for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
            const double ax = trace[i].x, ay = trace[i].y, dx = trace[i + 1].x - ax, dy = trace[i + 1].y - ay;
            const double length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
            const double qx = ax + t * dx - px, qy = ay + t * dy - py;
            if (qx * qx + qy * qy < r * r) return true;
        }
        return false;
    };
    for (const std::vector<POINT>* trace : {&dense, &sparse}) {
        for (int width : {2, 3, 5}) {
            CPen pen(PS_SOLID, width, kBlack);
            CImageDC whole(120, 60), bySegment(120, 60), inverted(120, 60);
            for (CImageDC* image : {&whole, &bySegment, &inverted}) image->GetDC()->SelectObject(&pen);
            whole.GetDC()->Polyline(trace->data(), static_cast<int>(trace->size()));
            for (std::size_t i = 0; i + 1 < trace->size(); ++i) bySegment.GetDC()->Polyline(&(*trace)[i], 2);
            std::string expected;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 120; ++x) expected += within(*trace, width / 2.0, x, y) ? '#' : '.';
                expected += '\n';
            }
            const char* kind = trace == &dense ? "dense" : "sparse";
            EXPECT_EQ(Picture(whole), expected) << kind << ", width " << width;
            EXPECT_EQ(Picture(bySegment), expected) << kind << ", width " << width;
            // Inverting covers each pixel once: twice leaves the image as it was.
            CDC* dc = inverted.GetDC();
            dc->SetROP2(R2_NOT);
            dc->Polyline(trace->data(), static_cast<int>(trace->size()));
            EXPECT_EQ(Picture(inverted), expected) << kind << ", width " << width;
            dc->Polyline(trace->data(), static_cast<int>(trace->size()));
            std::string blank;
            for (int y = 0; y < 60; ++y) blank += std::string(120, '.') + '\n';
            EXPECT_EQ(Picture(inverted), blank) << kind << ", width " << width;
        }
    }
}

// A set of traces drawn at once leaves what its lines drawn one by one with their pens leave:
// dense columns over one another, slanted and level segments, lines leaving the clip and the
// image, with and without a shifted origin; with wide pens among thin ones, with pens the set
// cannot take (dashed, null, never created) and raster operations that read the pixels below.
// The pen in force stays.
TEST(RasterDcTest, PolylineSetsLeaveWhatTheirLinesDrawnInOrderLeave) {
    std::uint32_t seed = 7;
    auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<std::vector<POINT>> traces(5);
    for (std::size_t t = 0; t < traces.size(); ++t) {
        for (int x = -3; x < 92; ++x) {
            const int a = next(150) - 20, b = next(150) - 20;
            traces[t].insert(
                traces[t].end(),
                {{x, next(150) - 20}, {x, std::min(a, b)}, {x, std::max(a, b)}, {x, next(150) - 20}});
        }
    }
    for (int x = 0; x < 95; x += 1 + next(15)) traces[2].push_back(POINT{x, next(130)});  // slanted, back
    traces[3].insert(traces[3].end(), {{95, 40}, {10, 41}, {10, 200}, {-50, 60}});        // level, out
    struct Case {
        const char* name;
        int rop;
        int style2;  // of the third line's pen
        int width2;
        bool created2;
        bool shifted;            // the viewport origin moved
        bool everyLine = false;  // every line takes the third line's pen width
    };
    const Case cases[] = {
        {"solid", R2_COPYPEN, PS_SOLID, 1, true, false},
        {"solid, shifted", R2_COPYPEN, PS_SOLID, 1, true, true},
        {"black", R2_BLACK, PS_SOLID, 0, true, true},
        {"inverted pen", R2_NOTCOPYPEN, PS_SOLID, 1, true, false},
        {"never created", R2_COPYPEN, PS_SOLID, 1, false, true},
        {"null pen", R2_COPYPEN, PS_NULL, 1, true, false},
        {"dashed", R2_COPYPEN, PS_DOT, 1, true, true},
        {"wide", R2_COPYPEN, PS_SOLID, 3, true, false},
        {"two pixels, shifted", R2_COPYPEN, PS_SOLID, 2, true, true, true},
        {"three pixels", R2_COPYPEN, PS_SOLID, 3, true, false, true},
        {"wide dashed", R2_COPYPEN, PS_DASH, 4, true, false},
        {"wide black", R2_BLACK, PS_SOLID, 2, true, false, true},
        {"not-xor", R2_NOTXORPEN, PS_SOLID, 1, true, true},
        {"xor", R2_XORPEN, PS_SOLID, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CPen> pens;
        for (std::size_t t = 0; t < traces.size(); ++t)
            pens.emplace_back(PS_SOLID, c.everyLine ? c.width2 : 1, RGB(40 * t, 250 - 50 * t, 90 + 30 * t));
        if (c.created2) {
            pens[2].CreatePen(c.style2, c.width2, RGB(200, 20, 200));
        } else {
            pens[2].DeleteObject();
        }
        CPen inForce(PS_SOLID, 1, RGB(5, 6, 7));
        CImageDC set(100, 110), inOrder(100, 110), background(100, 110);
        for (CImageDC* picture : {&set, &inOrder, &background}) {
            CDC* dc = picture->GetDC();
            dc->FillSolidRect(0, 0, 100, 110, RGB(90, 160, 30));
            dc->FillSolidRect(20, 30, 40, 20, RGB(250, 250, 250));
            if (c.shifted) dc->SetViewportOrg(3, -2);
            dc->IntersectClipRect(2, 5, 95, 100);
            dc->SetROP2(c.rop);
            dc->SelectObject(&inForce);
        }
        std::vector<PenPolyline> lines;
        for (std::size_t t = 0; t < traces.size(); ++t)
            lines.push_back({traces[t].data(), static_cast<int>(traces[t].size()), &pens[t]});
        lines.push_back({traces[0].data(), 1, &pens[0]});  // a single point draws nothing
        EXPECT_TRUE(DrawPolylineSet(*set.GetDC(), lines.data(), static_cast<int>(lines.size())));
        for (const PenPolyline& line : lines) {
            CDC* dc = inOrder.GetDC();
            CPen* old = dc->SelectObject(line.pen);
            dc->Polyline(line.points, line.count);
            if (old) dc->SelectObject(old);
        }
        EXPECT_GT(inOrder.CountDifferentPixels(background, 0), 2000);
        EXPECT_EQ(set.CountDifferentPixels(inOrder, 0), 0);
        EXPECT_EQ(set.GetDC()->GetCurrentPen().lopnColor, RGB(5, 6, 7));
    }
}

// A column of pixels set in one call lands where the same colours set run by run do, with the
// left pixels kept, the clip and the image's edges holding it back, and the origin shifted;
// the image's DC takes the call, and a mapping of more than one pixel per unit refuses it.
TEST(RasterDcTest, PixelColumnPaintsWhatItsRunsPaint) {
    const COLORREF a = RGB(200, 10, 10), b = RGB(10, 200, 10);
    const std::vector<COLORREF> colours{a, a, kPixelLeft, b, b, b, a, kPixelLeft, kPixelLeft, b};
    struct Case {
        int x, top;
        RECT clip;
        POINT origin;
    } cases[] = {
        {2, 1, {0, 0, 8, 14}, {0, 0}},   // whole column inside
        {3, -4, {0, 0, 8, 14}, {0, 0}},  // above the image
        {5, 8, {0, 0, 8, 14}, {0, 0}},   // below it
        {1, 2, {0, 4, 8, 9}, {0, 0}},    // clipped at both ends
        {4, 0, {5, 0, 8, 14}, {0, 0}},   // left of the clip
        {8, 0, {0, 0, 9, 14}, {0, 0}},   // right of the image
        {1, 1, {0, 0, 8, 14}, {2, 3}},   // a shifted origin
    };
    for (const Case& c : cases) {
        CImageDC column(8, 14), runs(8, 14);
        for (CImageDC* image : {&column, &runs}) {
            image->GetDC()->SetViewportOrg(c.origin.x, c.origin.y);
            image->GetDC()->IntersectClipRect(c.clip);
        }
        auto* target = dynamic_cast<CPixelColumnTarget*>(column.GetDC());
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->SetPixelColumn(c.x, c.top, colours.data(), static_cast<int>(colours.size())));
        for (std::size_t k = 0; k < colours.size();) {
            std::size_t end = k + 1;
            while (end < colours.size() && colours[end] == colours[k]) ++end;
            const int y = c.top + static_cast<int>(k), length = static_cast<int>(end - k);
            if (colours[k] != kPixelLeft) {
                if (length == 1)
                    runs.GetDC()->SetPixel(c.x, y, colours[k]);
                else
                    runs.GetDC()->FillSolidRect(c.x, y, 1, length, colours[k]);
            }
            k = end;
        }
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(column.GetPixel(x, y), runs.GetPixel(x, y))
                    << "column " << c.x << ", " << c.top << " at " << x << ", " << y;
    }
    CImageDC scaled(8, 8);
    scaled.GetDC()->SetMapMode(MM_LOMETRIC);
    EXPECT_FALSE(dynamic_cast<CPixelColumnTarget*>(scaled.GetDC())->SetPixelColumn(1, 1, colours.data(), 3));
    EXPECT_EQ(Picture(scaled), Picture(CImageDC(8, 8)));
}

}  // namespace

namespace {

// A small deterministic generator for the random figures below.
struct Draws {
    std::uint32_t seed;
    int operator()(int low, int high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }
};

}  // namespace

// Solid 1-pixel lines in every direction, inside the clip and across its edges, with the pen's
// pixel stored and inverted: k = 0 .. n-1 steps along the longer axis (n its extent, the end
// point left out) and round-half-up(k * shorter / longer) along the other, inside the clip.
TEST(RasterDcTest, ThinLinesCoverTheirBresenhamPixelsInsideTheClip) {
    constexpr int kW = 40, kH = 32;
    const RECT clip{5, 4, 35, 27};
    CPen pen(PS_SOLID, 1, kBlack);
    Draws draw{7};
    for (int trial = 0; trial < 400; ++trial) {
        POINT a{draw(-6, kW + 5), draw(-6, kH + 5)}, b{draw(-6, kW + 5), draw(-6, kH + 5)};
        if (trial % 10 == 0) b.x = a.x;  // upright
        if (trial % 10 == 1) b.y = a.y;  // level
        std::vector<char> expected(kW * kH, 0);
        const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y), n = std::max(dx, dy);
        const int sx = b.x < a.x ? -1 : 1, sy = b.y < a.y ? -1 : 1;
        for (int k = 0; k < n; ++k) {
            const int minor = (2 * std::min(dx, dy) * k + n) / (2 * n);
            const int x = a.x + sx * (dx >= dy ? k : minor), y = a.y + sy * (dx >= dy ? minor : k);
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
                expected[y * kW + x] = 1;
        }
        for (int rop : {R2_COPYPEN, R2_NOT}) {
            CImageDC image(kW, kH);
            CDC* dc = image.GetDC();
            dc->SelectObject(&pen);
            dc->SetROP2(rop);
            dc->IntersectClipRect(clip);
            dc->MoveTo(a);
            dc->LineTo(b);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    ASSERT_EQ(image.GetPixel(x, y), expected[y * kW + x] ? kBlack : kWhite)
                        << a.x << "," << a.y << " - " << b.x << "," << b.y << " rop " << rop << " at " << x
                        << "," << y;
                }
            }
            dc->SelectStockObject(BLACK_PEN);
        }
    }
}

// Polygons with a brush and no pen, even-odd and winding, crossing themselves and reaching out
// of the clip and the image, and a spectrum trace filled down to its baseline: a pixel is filled
// exactly where its centre, nudged 1/4096 left and up, lies inside, decided here in integers
// (with small coordinates no centre lies on an edge but where the slope is 1 and the sums are
// exact), and only once: inverting leaves each filled pixel inverted.
TEST(RasterDcTest, PolygonsFillThePixelsWhoseCentresLieInside) {
    constexpr int kW = 40, kH = 32;
    Draws draw{11};
    CBrush brush(kBlack);
    CPen none(PS_NULL, 1, 0);
    for (int trial = 0; trial < 240; ++trial) {
        std::vector<POINT> points;
        if (trial % 4 == 3) {
            for (int x = -3; x < kW + 3; x += draw(1, 3)) points.push_back(POINT{x, draw(4, 24)});
            points.push_back(POINT{points.back().x, 28});
            points.push_back(POINT{points.front().x, 28});
        } else {
            const int count = draw(3, 12);
            for (int i = 0; i < count; ++i) points.push_back(POINT{draw(-10, kW + 10), draw(-10, kH + 10)});
        }
        const bool clipped = trial % 3 != 0;
        const RECT clip = clipped ? RECT{3, 2, 37, 29} : RECT{0, 0, kW, kH};
        for (int mode : {ALTERNATE, WINDING}) {
            std::vector<char> expected(kW * kH, 0);
            for (int y = clip.top; y < clip.bottom; ++y) {
                for (int x = clip.left; x < clip.right; ++x) {
                    // The centre, 4096 times over.
                    const std::int64_t cx = 4096 * std::int64_t{x} + 2047, cy = 4096 * std::int64_t{y} + 2047;
                    int crossed = 0, winding = 0;
                    for (std::size_t i = 0; i < points.size(); ++i) {
                        POINT u = points[i], l = points[(i + 1) % points.size()];
                        if (u.y == l.y) continue;
                        const int direction = u.y < l.y ? 1 : -1;
                        if (u.y > l.y) std::swap(u, l);
                        if (y < u.y || y >= l.y) continue;
                        // Right of the edge, or on it.
                        if ((cx - 4096 * std::int64_t{u.x}) * (l.y - u.y) >=
                            (cy - 4096 * std::int64_t{u.y}) * (l.x - u.x)) {
                            ++crossed;
                            winding += direction;
                        }
                    }
                    expected[y * kW + x] = mode == WINDING ? winding != 0 : crossed % 2;
                }
            }
            for (int rop : {R2_COPYPEN, R2_NOT}) {
                CImageDC image(kW, kH);
                CDC* dc = image.GetDC();
                dc->SelectObject(&none);
                dc->SelectObject(&brush);
                dc->SetROP2(rop);
                dc->SetPolyFillMode(mode);
                if (clipped) dc->IntersectClipRect(clip);
                dc->Polygon(points.data(), static_cast<int>(points.size()));
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        ASSERT_EQ(image.GetPixel(x, y), expected[y * kW + x] ? kBlack : kWhite)
                            << "trial " << trial << " mode " << mode << " rop " << rop << " at " << x << ","
                            << y;
                    }
                }
                dc->SelectStockObject(BLACK_PEN);
                dc->SelectStockObject(WHITE_BRUSH);
            }
        }
    }
}

// Solid fills of every width from one pixel on, at every offset from the pixels' alignment,
// cover exactly their rectangle within the image.
TEST(RasterDcTest, SolidFillsCoverExactlyTheirRectangleAtAnyWidthAndOffset) {
    constexpr int kW = 96, kH = 5;
    CImageDC image(kW, kH);
    CDC* dc = image.GetDC();
    for (int left = 0; left < 12; ++left) {
        for (int width = 1; width <= 90; ++width) {
            dc->FillSolidRect(RECT{0, 0, kW, kH}, kWhite);
            dc->FillSolidRect(RECT{left, 1, left + width, 4}, kBlack);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const bool inside = x >= left && x < left + width && y >= 1 && y < 4;
                    ASSERT_EQ(image.GetPixel(x, y), inside ? kBlack : kWhite)
                        << left << " + " << width << " at " << x << "," << y;
                }
            }
        }
    }
}
