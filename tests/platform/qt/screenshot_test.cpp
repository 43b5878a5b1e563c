/*
 * Draws Japanese text in two faces on a small window, captures the window as an image and compares
 * it with a stored picture. The capture is first saved as PNG and read back, so a failure there is
 * told apart from a change in the drawing.
 */
#include <gtest/gtest.h>

#include "platform/gdi_object.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace {

class JapaneseWnd : public CWnd {
public:
    void OnDraw(CDC* dc) override {
        CFont fixed;
        fixed.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                         "ＭＳ ゴシック");
        CFont proportional;
        proportional.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 2,
                                "ＭＳ Ｐゴシック");
        dc->FillSolidRect(0, 0, 160, 60, RGB(255, 255, 255));
        CFont* old = dc->SelectObject(&fixed);
        dc->TextOut(4, 4, "ﾒｲﾝTY 日付 12:34");
        dc->SelectObject(&proportional);
        dc->SetTextColor(RGB(0, 0, 160));
        dc->TextOut(4, 22, "試験条件を開く");
        // Both fonts are locals that end with this method, so the earlier font goes back first and
        // the DC is not left holding a destroyed one.
        dc->SelectObject(old);
        dc->MoveTo(0, 50);
        dc->LineTo(160, 50);
    }
};

TEST(ScreenshotTest, JapaneseTextInBothFacesMatchesTheReference) {
    JapaneseWnd wnd;
    ASSERT_TRUE(wnd.Create("screenshot", 0, RECT{0, 0, 160, 60}, nullptr));
    wnd.Invalidate();
    wnd.UpdateWindow();
    CImageDC shot(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(wnd, shot));
    mvxtest::TempDir dir;
    ASSERT_TRUE(shot.SavePng(dir.File("shot.png")));
    CImageDC written(1, 1);
    ASSERT_TRUE(written.LoadPng(dir.File("shot.png")));
    // PNG is lossless, so the tolerance here is 0, unlike the reference comparison below.
    EXPECT_EQ(written.CountDifferentPixels(shot, 0), 0);

    CImageDC reference(1, 1);
    ASSERT_TRUE(reference.LoadPng(mvxtest::FixturePath("platform/qt/japanese_text.png")));
    // A little room for a different build of the font rasteriser.
    EXPECT_LE(shot.CountDifferentPixels(reference, 8), 40) << "written to " << dir.File("shot.png");
}

}  // namespace
