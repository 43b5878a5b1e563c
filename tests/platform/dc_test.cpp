/*
 * Checks the state and drawing logic of device contexts through CRecordingDC, which keeps each
 * drawing operation as a Call with the pen, brush, clip and coordinates in force, so that no real
 * screen or printer is needed. Tests set state, draw, and then compare the recorded calls or the
 * values read back. Default sizes and fonts of the recorder enter the expected numbers: an 800 x
 * 600 surface and 16-pixel cells with 8 pixels per byte.
 */
#include "platform/dc.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/recording_dc.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Dc, StartsInTheDefaultState) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetKind(), DC_KIND_SCREEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetCurrentPen().lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(dc.GetCurrentPen().lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentBrush().lbStyle, BS_SOLID);
    EXPECT_EQ(dc.GetCurrentBrush().lbColor, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(dc.GetTextAlign(), TA_TOP | TA_LEFT);
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_TRUE(Same(box, RECT{0, 0, 800, 600}));
    EXPECT_FALSE(CRecordingDC(DC_KIND_SCREEN).IsPrinting());
    EXPECT_TRUE(CRecordingDC(DC_KIND_PRINTER).IsPrinting());
}

TEST(Dc, SelectionReturnsThePreviousObjectAndCopiesTheDescription) {
    CRecordingDC dc;
    // The stock pen is what a new DC has selected, so the first selection has to return this very
    // pointer.
    CPen* stockPen = static_cast<CPen*>(plat::GetStockObject(BLACK_PEN));
    auto red = std::make_unique<CPen>(PS_DASH, 3, RGB(255, 0, 0));
    EXPECT_EQ(dc.SelectObject(red.get()), stockPen);
    CBrush blue(RGB(0, 0, 255));
    CBrush* previousBrush = dc.SelectObject(&blue);
    EXPECT_EQ(previousBrush, plat::GetStockObject(WHITE_BRUSH));
    CPen never;
    EXPECT_EQ(dc.SelectObject(&never), nullptr);  // not created: nothing changes

    // Selecting the same pen again returns it as the previous one, which shows that the failed
    // selection above left it in place.
    CPen* old = dc.SelectObject(red.get());
    EXPECT_EQ(old, red.get());
    red.reset();  // the DC keeps its own copy of the pen
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(1, 2);
    dc.LineTo(10, 2);
    ASSERT_EQ(dc.calls().size(), 1u);
    const CRecordingDC::Call& line = dc.calls()[0];
    EXPECT_EQ(line.op, "Polyline");
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[1].x, 10);
    // The call holds both the pen as described (dashed) and the style and width it is really drawn
    // with.
    EXPECT_EQ(line.pen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(line.penWidth, 3);
    EXPECT_EQ(line.penStyle, PS_SOLID);  // a dashed pen wider than 1 draws solid
    EXPECT_EQ(line.pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(line.brush.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(line.rop2, R2_NOTXORPEN);
    EXPECT_EQ(dc.GetCurrentPosition().x, 10);

    // Of the next two drawings only the polygon is recorded, as its fill needs no pen; the count
    // goes from 1 to 2.
    dc.SelectStockObject(NULL_PEN);
    dc.LineTo(20, 2);  // a null pen draws no line, but the position moves
    dc.Polygon(std::vector<POINT>{{0, 0}, {5, 0}, {5, 5}}.data(), 3);
    ASSERT_EQ(dc.calls().size(), 2u);
    EXPECT_EQ(dc.calls()[1].op, "Polygon");
    EXPECT_EQ(dc.GetCurrentPosition().x, 20);
    dc.SelectObject(previousBrush);
    EXPECT_EQ(dc.GetCurrentBrush().lbColor, RGB(255, 255, 255));
}

TEST(Dc, SaveAndRestoreStates) {
    CRecordingDC dc;
    int first = dc.SaveDC();
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetMapMode(MM_LOMETRIC);
    int second = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(second, first + 1);
    // -1 goes back to the latest save. The metric mode was set before that save and so survives,
    // while the transparent background is undone.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    // Restoring a level also drops it and those above it. After this nothing is saved, so both a
    // relative and an absolute level fail.
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(5));
}

TEST(Dc, MetricAndAnisotropicMapping) {
    CRecordingDC printer(DC_KIND_PRINTER, 2000, 3000, 254);  // 0.1 mm per pixel
    printer.SetMapMode(MM_LOMETRIC);
    POINT p{100, -100};
    printer.LPtoDP(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);  // y grows upwards in logical units

    CRecordingDC screen(DC_KIND_SCREEN, 800, 600, 96);
    screen.SetMapMode(MM_LOMETRIC);
    POINT cm{100, -100};  // 1 cm at 96 dpi is 37.8 pixels
    // MM_LOMETRIC units are 0.1 mm, 254 to the inch: 100 * 96 / 254 = 37.8, rounded to 38 and not
    // cut to 37.
    screen.LPtoDP(&cm);
    EXPECT_EQ(cm.x, 38);
    EXPECT_EQ(cm.y, 38);

    screen.SetMapMode(MM_ANISOTROPIC);
    // A device coordinate is (logical - window origin) * viewport extent / window extent +
    // viewport origin. For {1100, 1000}, x is 1000 * 500 / 1000 + 10 = 510 and y is 1000 * -250 /
    // 1000 + 300 = 50. The negative extent turns the y axis upwards.
    screen.SetWindowExt(1000, 1000);
    screen.SetViewportExt(500, -250);
    screen.SetWindowOrg(100, 0);
    screen.SetViewportOrg(10, 300);
    struct Case {
        POINT logical, device;
    } cases[] = {{{100, 0}, {10, 300}}, {{1100, 1000}, {510, 50}}, {{300, -400}, {110, 400}}};
    for (const Case& c : cases) {
        POINT d = c.logical;
        screen.LPtoDP(&d);
        EXPECT_EQ(d.x, c.device.x);
        EXPECT_EQ(d.y, c.device.y);
        // The way back is exact here because these points fall on whole device pixels; a rounded
        // point need not return to its start.
        screen.DPtoLP(&d);
        EXPECT_EQ(d.x, c.logical.x);
        EXPECT_EQ(d.y, c.logical.y);
    }
    // Text extents come back in logical units.
    CFont font;
    font.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, FIXED_PITCH,
                    "ＭＳ ゴシック");
    screen.SelectObject(&font);
    // -40 logical is 10 device pixels high: 2 bytes x 5 px = 10 px, 20 logical units wide.
    EXPECT_EQ(screen.GetTextExtent("ab").cx, 20);
    // MM_TEXT brings back the scale of one to one only. Without clearing both origins, {7, 9}
    // would still be shifted.
    screen.SetMapMode(MM_TEXT);  // the origins stay as they were set
    screen.SetWindowOrg(0, 0);
    screen.SetViewportOrg(0, 0);
    POINT same{7, 9};
    screen.LPtoDP(&same);
    EXPECT_EQ(same.x, 7);
    EXPECT_EQ(same.y, 9);
}

TEST(Dc, ClippingNarrowsAndCanBeRemoved) {
    CRecordingDC dc(DC_KIND_SCREEN, 200, 100);
    EXPECT_TRUE(dc.RectVisible(RECT{150, 50, 160, 60}));
    EXPECT_EQ(dc.IntersectClipRect(10, 10, 100, 90), SIMPLEREGION);
    // Clips add up: {10, 10, 100, 90} and {50, 0, 300, 50} share {50, 10, 100, 50}.
    EXPECT_EQ(dc.IntersectClipRect(50, 0, 300, 50), SIMPLEREGION);
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_TRUE(Same(box, RECT{50, 10, 100, 50}));
    EXPECT_FALSE(dc.RectVisible(RECT{150, 50, 160, 60}));
    // A partial overlap is enough to be visible; here it is x 90 to 100 and y 40 to 50.
    EXPECT_TRUE(dc.RectVisible(RECT{90, 40, 160, 60}));
    dc.FillSolidRect(0, 0, 5, 5, RGB(1, 1, 1));
    EXPECT_TRUE(Same(dc.calls().back().clip, RECT{50, 10, 100, 50}));
    EXPECT_EQ(dc.IntersectClipRect(0, 0, 5, 5), NULLREGION);
    // A null region removes the whole clip, including the empty one just made, and not merely the
    // last narrowing.
    dc.SelectClipRgn(nullptr);
    dc.GetClipBox(&box);
    EXPECT_TRUE(Same(box, RECT{0, 0, 200, 100}));
    CRgn region;
    region.CreateRectRgn(150, 20, 400, 40);  // bounded by the device
    dc.SelectClipRgn(&region);
    dc.GetClipBox(&box);
    EXPECT_TRUE(Same(box, RECT{150, 20, 200, 40}));
}

TEST(Dc, FillSolidRectSetsTheBackgroundColour) {
    CRecordingDC dc;
    // The last two numbers are width and height, so the right edge is 10 + 30 = 40 and the bottom
    // 20 + 40 = 60.
    dc.FillSolidRect(10, 20, 30, 40, RGB(9, 8, 7));
    EXPECT_EQ(dc.GetBkColor(), RGB(9, 8, 7));
    ASSERT_EQ(dc.calls().size(), 1u);
    EXPECT_TRUE(Same(dc.calls()[0].rect, RECT{10, 20, 40, 60}));
    EXPECT_EQ(dc.calls()[0].color, RGB(9, 8, 7));
}

TEST(Dc, DrawTextPlacesSingleLines) {
    CRecordingDC dc;  // default font: 16-pixel cells, 8 pixels per byte
    RECT r{0, 0, 100, 40};
    struct Case {
        UINT format;
        POINT at;
    } cases[] = {{DT_LEFT | DT_SINGLELINE, {0, 0}},
                 {DT_CENTER | DT_SINGLELINE | DT_VCENTER, {34, 12}},
                 {DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, {68, 24}}};
    for (const Case& c : cases) {
        // Without this, calls()[0] would still be the drawing of the case before.
        dc.ClearCalls();
        // Centred, the text starts at (100 - 32) / 2 = 34 and (40 - 16) / 2 = 12; right and bottom
        // aligned, at 100 - 32 = 68 and 40 - 16 = 24.
        dc.DrawText("日付", &r, c.format);  // 4 bytes = 32 pixels
        ASSERT_EQ(dc.calls().size(), 1u);
        EXPECT_EQ(dc.calls()[0].points[0].x, c.at.x) << c.format;
        EXPECT_EQ(dc.calls()[0].points[0].y, c.at.y) << c.format;
        EXPECT_TRUE(Same(dc.calls()[0].clip, r));
    }
    RECT calc{5, 5, 0, 0};
    // Measuring returns the height, two lines of 16 pixels, and sizes the rectangle from its top
    // left corner. The longer line has 4 bytes, 32 pixels, so right and bottom both become 5 + 32
    // = 37.
    EXPECT_EQ(dc.DrawText("ab\ncdef", &calc, DT_CALCRECT), 32);
    EXPECT_TRUE(Same(calc, RECT{5, 5, 37, 37}));
    RECT box;
    dc.GetClipBox(&box);  // the text's clip is gone again
    EXPECT_TRUE(Same(box, RECT{0, 0, 800, 600}));
}

TEST(Dc, ScrollGivesTheUncoveredStrip) {
    CRecordingDC dc(DC_KIND_SCREEN, 200, 100);
    RECT area{10, 10, 110, 60};
    RECT update;
    // Moving the content 20 pixels to the left uncovers the right end of the area, from 110 - 20 =
    // 90.
    dc.ScrollDC(-20, 0, &area, &area, nullptr, &update);
    EXPECT_TRUE(Same(update, RECT{90, 10, 110, 60}));
    ASSERT_EQ(dc.calls().size(), 1u);
    EXPECT_EQ(dc.calls()[0].op, "Scroll");
    EXPECT_EQ(dc.calls()[0].dx, -20);
    CRgn region;
    // A positive dy moves the content down and uncovers the top, 10 to 10 + 15 = 25. The strip can
    // be had as a region or as a rectangle.
    dc.ScrollDC(0, 15, &area, nullptr, &region, nullptr);
    EXPECT_TRUE(Same(region.GetRect(), RECT{10, 10, 110, 25}));
}

TEST(Dc, DrawEdgeAdjustsTheRectangle) {
    CRecordingDC dc;
    RECT r{0, 0, 20, 10};
    // BF_ADJUST shrinks the rectangle to what the edge leaves free: two one-pixel borders on each
    // side.
    dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_TRUE(Same(r, RECT{2, 2, 18, 8}));
    EXPECT_EQ(dc.calls().size(), 8u);  // four sides, two borders
}

}  // namespace

TEST(Dc, PointFontsBecomeCharacterHeightsInTheDcsUnits) {
    CFont screen;
    // Sizes are given in tenths of a point: 10 * 96 / 72 = 13.3 pixels. The negative sign marks a
    // character height instead of a cell height.
    ASSERT_TRUE(screen.CreatePointFont(100, "ＭＳ Ｐゴシック"));
    EXPECT_EQ(screen.GetLogFont().lfHeight, -13);  // 10 points at 96 dpi
    EXPECT_EQ(screen.GetLogFont().lfFaceName, "ＭＳ Ｐゴシック");

    // On a 600-dpi printer in 0.1 mm units: 10 points are 3.5 mm.
    CRecordingDC printer(DC_KIND_PRINTER, 4800, 6800, 600);
    printer.SetMapMode(MM_LOMETRIC);
    LOGFONT bold;
    bold.lfHeight = 100;
    bold.lfWeight = FW_BOLD;
    bold.lfFaceName = "ＭＳ Ｐゴシック";
    CFont font;
    ASSERT_TRUE(font.CreatePointFontIndirect(bold, &printer));
    // 10 / 72 inch times 254 units per inch is 35.3. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(font.GetLogFont().lfHeight, -35, 1);
    EXPECT_EQ(font.GetLogFont().lfWeight, FW_BOLD);
}

TEST(Dc, DrawTextEndsTooLongTextInAnEllipsis) {
    CRecordingDC dc;  // 8 pixels per byte
    // The dots take 3 bytes, or 24 pixels, which leaves 24 of 48 for text: three single bytes, or
    // one double-byte character, since two would need 32. The dots are drawn whole even where only
    // 16 pixels are free.
    struct Case {
        const char* text;
        int width;
        const char* drawn;
    } cases[] = {{"abcdef", 48, "abcdef"},   // fits: unchanged
                 {"abcdefg", 48, "abc..."},  // 7 bytes in 6 cells
                 {"日付日付", 48, "日..."},  // never half a double-byte character
                 {"abcdef", 16, "..."}};     // not even one character fits
    for (const Case& c : cases) {
        dc.ClearCalls();
        RECT r{0, 0, c.width, 20};
        dc.DrawText(c.text, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
        ASSERT_EQ(dc.calls().size(), 1u);
        EXPECT_EQ(dc.calls()[0].text, c.drawn) << c.text;
    }
}
