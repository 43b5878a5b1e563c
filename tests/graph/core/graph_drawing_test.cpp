// What the graph bases draw: frames, the selection frame and the demo mark on the recording
// DC, with every DC setting restored; immediate redraws into a window's backing image.
#include <gtest/gtest.h>

#include "graph/core/graph_context.h"
#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

// Copies the DC's settings by value when constructed, so a snapshot taken before drawing can be
// compared with one taken from the same DC afterwards.
struct DcState {
    explicit DcState(const CDC& dc)
        : pen(dc.GetCurrentPen()),
          brush(dc.GetCurrentBrush()),
          font(dc.GetCurrentFont()),
          bkColor(dc.GetBkColor()),
          bkMode(dc.GetBkMode()),
          textColor(dc.GetTextColor()),
          rop2(dc.GetROP2()) {}
    // Compares the pen width by x alone, since GDI ignores y in a LOGPEN. The brush counts by its
    // colour and the font by height and face, so other differences in them go unnoticed here.
    bool operator==(const DcState& o) const {
        return pen.lopnStyle == o.pen.lopnStyle && pen.lopnColor == o.pen.lopnColor &&
               pen.lopnWidth.x == o.pen.lopnWidth.x && brush.lbColor == o.brush.lbColor &&
               font.lfHeight == o.font.lfHeight && font.lfFaceName == o.font.lfFaceName &&
               bkColor == o.bkColor && bkMode == o.bkMode && textColor == o.textColor && rop2 == o.rop2;
    }
    LOGPEN pen;
    LOGBRUSH brush;
    LOGFONT font;
    COLORREF bkColor;
    int bkMode;
    COLORREF textColor;
    int rop2;
};

using mvxtest::FindText;

TEST(GraphDrawing, DemoMarkAndFramesRestoreTheDc) {
    for (int kind : {DC_KIND_SCREEN, DC_KIND_PRINTER}) {
        SCOPED_TRACE(kind);
        CRecordingDC dc(kind, 800, 600, kind == DC_KIND_PRINTER ? 600 : 96);
        // Colours other than the usual black and white make a setting that was changed and not put
        // back show up in the comparison.
        dc.SetBkColor(RGB(1, 2, 3));
        dc.SetTextColor(RGB(4, 5, 6));
        const DcState before(dc);

        auto pane = NewFft2DGraph(0, 0, nullptr);
        pane->SetRect(RECT{0, 0, 600, 300});
        pane->Draw(&dc, 0);
        pane->DrawSelectionFrame(&dc);
        pane->EraseSelectionFrame(&dc);
        auto view = NewMainTyGraph(0, nullptr);
        view->SetRect(RECT{0, 0, 800, 600});
        view->SetCharSize(SIZE{6, 12});
        view->Draw(&dc, 0);
        // One comparison covers the pane, its selection frame and the whole view, because the
        // snapshot was taken before the first of them drew.
        EXPECT_TRUE(DcState(dc) == before);

        const CRecordingDC::Call* demo = FindText(dc, "DEMO");
        ASSERT_NE(demo, nullptr);
        // In a LOGFONT a negative height means character height and a positive one cell height, so
        // the two kinds of DC differ in sign as well as in size.
        EXPECT_EQ(demo->font.lfHeight, kind == DC_KIND_PRINTER ? -140 : 72);
        EXPECT_EQ(demo->font.lfFaceName, "ＭＳ ゴシック");
        EXPECT_EQ(demo->textColor, RGB(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(demo->bkMode, TRANSPARENT);
        // On the printer the background colour is still the one set by the test, while on the
        // screen the mark is drawn with white set. The mode is transparent in both cases.
        EXPECT_EQ(demo->bkColor, kind == DC_KIND_PRINTER ? RGB(1, 2, 3) : RGB(255, 255, 255));
    }
}

TEST(GraphDrawing, SelectionFrameIsRedAndErasedOnce) {
    CRecordingDC dc;
    auto pane = NewTyGraph(0, 0, nullptr);
    pane->SetRect(RECT{0, 0, 600, 300});
    pane->EraseSelectionFrame(&dc);  // none shown: nothing drawn
    EXPECT_TRUE(dc.calls().empty());
    pane->DrawSelectionFrame(&dc);
    ASSERT_FALSE(dc.calls().empty());
    // Plot (132, 18, 420, 276): one unit outside its top left, two outside its bottom right.
    std::vector<POINT> path;
    // Each recorded call is read as one line of the frame. The path is the start of the first line
    // followed by the end of each line, so four sides give five points and the last one closes the
    // figure.
    for (const auto& call : dc.calls()) {
        EXPECT_EQ(call.pen.lopnColor, RGB(255, 0, 0));
        EXPECT_EQ(call.penWidth, 2);
        if (path.empty()) path.push_back(call.points.front());
        path.push_back(call.points.back());
    }
    // From the plot (132, 18, 420, 276) this gives 132 - 1 = 131, 18 - 1 = 17, 420 + 2 = 422 and
    // 276 + 2 = 278.
    const POINT expected[] = {{131, 17}, {422, 17}, {422, 278}, {131, 278}, {131, 17}};
    // The loop below indexes five points, so a shorter path has to stop the test here.
    ASSERT_EQ(path.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(path[i].x, expected[i].x);
        EXPECT_EQ(path[i].y, expected[i].y);
    }
    dc.ClearCalls();
    // Erasing paints over the shown frame in the window colour and forgets it, so the second erase
    // below finds nothing to draw.
    pane->EraseSelectionFrame(&dc);
    ASSERT_FALSE(dc.calls().empty());
    EXPECT_EQ(dc.calls().back().pen.lopnColor, GetSysColor(COLOR_WINDOW));
    dc.ClearCalls();
    pane->EraseSelectionFrame(&dc);
    EXPECT_TRUE(dc.calls().empty());
}

// Counts the pixels that are not pure white; each comparison adds 0 or 1.
long CountNonWhite(CImageDC& image) {
    long n = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) n += image.GetPixel(x, y) != RGB(255, 255, 255);
    }
    return n;
}

TEST(GraphDrawing, RedrawNowDrawsIntoTheBackingImage) {
    CWnd wnd;
    ASSERT_TRUE(wnd.Create("graph", 0, RECT{0, 0, 400, 300}, nullptr));
    // The window's picture before any drawing is the baseline for the pixel count.
    CImageDC blank(400, 300);
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, blank));

    CDataManager dm;
    dm.SetStateFlags(kStateMonitoring);
    // The graphs reach their data manager through one shared setting. The call returns the manager
    // it replaces, which is put back once the drawing has been checked.
    CDataManager* previous = SetGraphDataManager(&dm);
    EXPECT_TRUE(IsGraphMonitoring());
    auto multi = NewMultiView("m", 0, 0, &wnd);
    std::unique_ptr<CGraph2D> pane = NewTyGraph(0, 0, &wnd);
    multi->AddPane(pane);
    multi->SetRect(RECT{0, 0, 400, 300});
    multi->RedrawNow();
    CImageDC drawn(400, 300);
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, drawn));
    EXPECT_GT(CountNonWhite(drawn), CountNonWhite(blank) + 100);
    SetGraphDataManager(previous);

    // An inverting figure drawn twice leaves the image as it was.
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    // This mode stores NOT (pen XOR pixel), which undoes itself when repeated. For the green
    // channel, a pen of 0x80 over white 0xFF gives 0x80, and the second pass gives 0xFF again.
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0, 128, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    for (int pass = 0; pass < 2; ++pass) {
        dc->MoveTo(10, 10);
        dc->LineTo(390, 290);
        // After one pass the picture has to differ, otherwise a line that never reached the image
        // would also satisfy the final comparison.
        if (pass == 0) {
            CImageDC once(400, 300);
            ASSERT_TRUE(plat::CopyWindowPicture(wnd, once));
            EXPECT_FALSE(once == drawn);
        }
    }
    // The old pen goes back before the local one is destroyed, since a GDI object must not be
    // deleted while it is selected into a DC.
    dc->SelectObject(oldPen);
    dc->SetROP2(oldRop);
    wnd.ReleaseDC(dc);
    CImageDC twice(400, 300);
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, twice));
    EXPECT_TRUE(twice == drawn);
}

}  // namespace
