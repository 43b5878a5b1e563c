#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/gui/image_dc.h"
#include "platform/qt/font_map.h"

namespace {

using namespace plat::gui_detail;

// The face the graphs' panels and scales use.
LOGFONT Fixed(int height, int weight = FW_NORMAL, bool italic = false) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lf.lfFaceName = "ＭＳ ゴシック";
    return lf;
}

struct Placed {
    QPoint at;
    unsigned align;
    bool opaque;
};

// A striped image, so that a pixel set or left wrongly shows.
QImage Background() {
    QImage image(240, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 7 < 3 ? qRgb(250, 240, 230) : qRgb(10, 90, 30));
    return image;
}

// The texts as PaintText draws them with a painter clipped to `clip`, and as the masks store them.
void ExpectSamePixels(const DeviceFont& font, const std::string& text, const Placed& placed, const RECT& clip,
                      const std::string& what) {
    const QColor background(220, 230, 0), color(0, 0, 160);
    QImage expected = Background();
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
        PaintText(p, font, placed.at, text, placed.align, placed.opaque, background, color);
    }
    QImage stored = Background();
    ASSERT_TRUE(font.masks);
    ASSERT_TRUE(font.masks->Paint(stored, clip, font, placed.at, text, placed.align, placed.opaque,
                                  background.rgb(), color.rgb()))
        << what;
    EXPECT_TRUE(stored == expected) << what;
}

// Every character a graph writes in the fixed face (digits, signs, letters, half-width kana,
// double-byte texts), at the sizes and weights the graphs use, aligned every way, opaque and
// transparent, whole, cut by the clip and by the image's edges: the pixels are PaintText's.
TEST(CellGlyphMasksTest, StoresThePixelsThatPaintTextDraws) {
    CImageDC app(1, 1);  // the application
    const std::vector<std::string> texts = {
        "-12.345 m/s2", "0123456789 +-.,:;%()[]", "ABCXYZ abcxyz _|~^@#$&*",
        "ﾁｬﾝﾈﾙ 1 ｶｰｿﾙ", "試験条件 振動 ｍ／ｓ２", " "};
    const Placed places[] = {{{10, 12}, TA_LEFT | TA_TOP, false},
                             {{120, 60}, TA_CENTER | TA_BASELINE, true},
                             {{230, 110}, TA_RIGHT | TA_BOTTOM, true},
                             {{-15, -4}, TA_LEFT | TA_TOP, true},
                             {{200, 115}, TA_LEFT | TA_BASELINE, false}};
    const RECT clips[] = {{0, 0, 240, 120}, {14, 9, 61, 20}, {100, 50, 180, 58}};
    struct Style {
        int height, weight, italic;
    };
    // Faces of one size in each weight and slant keep masks of their own.
    const Style styles[] = {{12, FW_NORMAL, 0}, {12, FW_BOLD, 0},   {12, FW_NORMAL, 1},
                            {-16, FW_BOLD, 0},  {20, FW_NORMAL, 1}, {9, FW_NORMAL, 0}};
    for (const Style& s : styles) {
        const DeviceFont font = ResolveFont(Fixed(s.height, s.weight, s.italic != 0), s.height);
        for (int pass = 0; pass < 2; ++pass)  // the masks found, then kept
            for (const std::string& text : texts)
                for (const Placed& placed : places)
                    for (const RECT& clip : clips)
                        ExpectSamePixels(font, text, placed, clip,
                                         "height " + std::to_string(s.height) + " \"" + text + "\" at " +
                                             std::to_string(placed.at.x()) + "," +
                                             std::to_string(placed.at.y()) + " clip " +
                                             std::to_string(clip.left) + "," + std::to_string(clip.top));
    }
}

// What the masks cannot keep is left to the painter, with nothing drawn: turned, underlined and
// proportional fonts, control characters, bytes that are no character.
TEST(CellGlyphMasksTest, LeavesWhatTheyCannotStoreToThePainter) {
    CImageDC app(1, 1);
    LOGFONT turned = Fixed(12);
    turned.lfEscapement = 900;
    LOGFONT underlined = Fixed(12);
    underlined.lfUnderline = 1;
    LOGFONT proportional = Fixed(12);
    proportional.lfFaceName = "ＭＳ Ｐゴシック";
    proportional.lfPitchAndFamily = VARIABLE_PITCH;
    const DeviceFont plain = ResolveFont(Fixed(12), 12);
    const RECT clip{0, 0, 240, 120};
    auto stores = [&](const DeviceFont& font, const DeviceFont& masksOf, const std::string& text) {
        QImage image = Background();
        const QImage before = image;
        const bool stored = masksOf.masks->Paint(image, clip, font, QPoint(20, 20), text, TA_LEFT | TA_TOP,
                                                 true, qRgb(255, 255, 255), qRgb(0, 0, 0));
        EXPECT_TRUE(stored || image == before) << text;
        return stored;
    };
    EXPECT_FALSE(stores(ResolveFont(turned, 12), plain, "12.5"));
    EXPECT_FALSE(stores(ResolveFont(underlined, 12), plain, "12.5"));
    EXPECT_FALSE(stores(ResolveFont(proportional, 12), plain, "12.5"));
    EXPECT_FALSE(stores(plain, plain, "1\t2"));
    EXPECT_FALSE(stores(plain, plain, std::string("1\x81", 2)));
    EXPECT_TRUE(stores(plain, plain, "12.5"));
}

}  // namespace
