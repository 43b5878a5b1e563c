// The layouts of proportional texts in one font, kept for the next time the same text is drawn
// or measured: laying a text out costs more than drawing its glyphs, and graphs draw the same
// labels on every redraw. Bounded: when the newer half is full, the older half is dropped and
// the newer takes its place, so texts in use stay while the rest ages out. Private to
// platform/qt; one DC's fonts, one thread.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat::gui_detail {

class GlyphRunCache {
public:
    // At most this many texts in each half.
    static constexpr std::size_t kTextsPerHalf = 256;

    // The advance of a text (CP932) as QFontMetrics measures it in `font`.
    int Width(const QFont& font, std::string_view text);
    // Draws a text (CP932) with its baseline starting at `at` as QPainter::drawText does, from
    // the glyph runs laid out the first time; false (nothing drawn) where the cache does not
    // serve: a painter on another device than an image, an underlined or struck-out font, or
    // a text with control characters.
    bool Draw(QPainter& painter, const QFont& font, QPoint at, std::string_view text);
    std::size_t size() const { return recent_.size() + older_.size(); }

private:
    struct Entry {
        QList<QGlyphRun> runs;  // the baseline at y 0, starting at x 0
        bool laidOut = false;
        int width = -1;  // not measured yet
    };
    Entry& Find(std::string_view text);
    // Looked up by the text as it comes, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Texts = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;

    Texts recent_, older_;
    // The runs hold the device's resolution: another resolution starts afresh.
    int dpiX_ = 0, dpiY_ = 0;
};

}  // namespace plat::gui_detail
