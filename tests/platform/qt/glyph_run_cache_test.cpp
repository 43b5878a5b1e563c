/*
 * Compares text drawn through a font's cache of laid-out glyph runs with text laid out on each
 * call. ResolveFont supplies a DeviceFont that carries its cache in runs; a copy with runs reset
 * draws without it and gives the reference. Draw paints a list of texts with either font into an
 * image, and the images must be equal pixel for pixel. The last test calls the cache directly to
 * see which texts and devices it turns down.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/gui/image_dc.h"
#include "platform/qt/font_map.h"

namespace {

using plat::gui_detail::DeviceFont;
using plat::gui_detail::PaintText;
using plat::gui_detail::ResolveFont;
using plat::gui_detail::TextExtent;

// The sign of the height follows LOGFONT: a positive value is the height of the cell, a negative
// one the height of the characters. The styles below use both.
LOGFONT Proportional(int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    lf.lfFaceName = "ＭＳ Ｐゴシック";
    return lf;
}

// Every text at its own place, as a graph draws its labels: left, centred and right aligned,
// transparent and opaque.
QImage Draw(const DeviceFont& font, const std::vector<std::string>& texts) {
    QImage image(420, 60 + 26 * static_cast<int>(texts.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
    // Alignment repeats every three texts and the background mode every two, so six texts cover
    // each combination once.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int y = 40 + 26 * static_cast<int>(i);
        PaintText(p, font, QPoint(210, y), texts[i], aligns[i % 3], i % 2 == 1, QColor(220, 230, 0),
                  QColor(0, 0, 160));
    }
    return image;
}

// The laid-out runs drawn again put every pixel where drawing the text afresh puts it, in
// every style, size and direction a graph uses, the first time and from the cache.
TEST(GlyphRunCacheTest, CachedTextsDrawAndMeasureAsTextsLaidOutAfresh) {
    // Has to exist before a font is resolved, since Qt needs its application object for fonts.
    CImageDC app(1, 1);  // the application
    const std::vector<std::string> texts = {"0.000  1.000  2.000", "ﾁｬﾝﾈﾙ 1  振動 -12.345 m/s2",
                                            "12:34:56.789 ﾄﾘｶﾞ",   "試験条件 LX-120 ch16",
                                            "W.i.j,Tyg",           " ",
                                            "Hz  dB(A)  ｍ／ｓ２"};
    struct Style {
        int height, weight, italic, underline, strikeOut, escapement;
    };
    // The last number is the escapement in tenths of a degree: 900 draws upward at 90 degrees and
    // 450 at 45.
    const Style styles[] = {{12, FW_NORMAL, 0, 0, 0, 0},   {-16, FW_BOLD, 0, 0, 0, 0},
                            {20, FW_NORMAL, 1, 0, 0, 0},   {12, FW_NORMAL, 0, 1, 0, 0},
                            {14, FW_NORMAL, 0, 0, 1, 0},   {12, FW_NORMAL, 0, 0, 0, 900},
                            {-13, FW_NORMAL, 0, 0, 0, 450}};
    for (const Style& s : styles) {
        LOGFONT lf = Proportional(s.height);
        lf.lfWeight = s.weight;
        lf.lfItalic = static_cast<BYTE>(s.italic);
        lf.lfUnderline = static_cast<BYTE>(s.underline);
        lf.lfStrikeOut = static_cast<BYTE>(s.strikeOut);
        lf.lfEscapement = s.escapement;
        const DeviceFont cached = ResolveFont(lf, s.height);
        ASSERT_TRUE(cached.runs);
        DeviceFont afresh = cached;
        // Drops the cache from the copy; cached keeps its own.
        afresh.runs.reset();
        const QImage expected = Draw(afresh, texts);
        const int style = static_cast<int>(&s - styles);
        // The first drawing fills the cache and the second is served from it, so a fault in
        // storing a run can be told from one in replaying it.
        EXPECT_TRUE(Draw(cached, texts) == expected) << "style " << style << ", first drawing";
        EXPECT_TRUE(Draw(cached, texts) == expected) << "style " << style << ", from the cache";
        for (const std::string& text : texts)
            EXPECT_EQ(TextExtent(cached, text).cx, TextExtent(afresh, text).cx) << text;
    }
}

TEST(GlyphRunCacheTest, KeepsABoundedNumberOfTextsAndDrawsTheOlderOnesAgain) {
    CImageDC app(1, 1);
    const DeviceFont font = ResolveFont(Proportional(12), 12);
    DeviceFont afresh = font;
    afresh.runs.reset();
    // Half as many again as the two halves can hold, so the first pass must already discard texts
    // and the second must lay some out again.
    constexpr int kTexts = 3 * static_cast<int>(plat::gui_detail::GlyphRunCache::kTextsPerHalf);
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) texts.push_back(std::to_string(i * 7) + " ms");
    const QImage expected = Draw(afresh, texts);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(Draw(font, texts) == expected) << "pass " << pass;
        EXPECT_LE(font.runs->size(), 2 * plat::gui_detail::GlyphRunCache::kTextsPerHalf);
    }
}

// Vector devices keep their texts as texts: the cache leaves them to drawText.
TEST(GlyphRunCacheTest, LeavesPaintersOnOtherDevicesAndControlCharactersToDrawText) {
    CImageDC app(1, 1);
    plat::gui_detail::GlyphRunCache cache;
    const DeviceFont font = ResolveFont(Proportional(12), 12);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The tab makes Draw return false without painting or storing anything, which leaves the
    // caller to draw the text in another way.
    EXPECT_FALSE(cache.Draw(p, font.font, QPoint(5, 20), "A\tB"));
    EXPECT_TRUE(image.pixel(10, 15) == qRgb(255, 255, 255) && cache.size() == 0);
    EXPECT_TRUE(cache.Draw(p, font.font, QPoint(5, 20), "AB"));
    EXPECT_EQ(cache.size(), 1u);
    QPicture picture;
    QPainter recorder(&picture);
    // The same text was accepted and stored for the image a moment ago, so this refusal is due to
    // the recording device alone.
    EXPECT_FALSE(cache.Draw(recorder, font.font, QPoint(5, 20), "AB"));
}

}  // namespace
