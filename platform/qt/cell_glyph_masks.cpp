/*
 * Paints fixed-pitch CP932 text straight into the pixels of a 32-bit image. Qt draws each
 * character once into a scratch image, which is reduced to horizontal spans of solid pixels around
 * the pen position and kept for later paints. Paint looks up the masks of the whole text before it
 * writes a pixel, so a refusal leaves the image untouched. Fonts of equal face on one thread share
 * one set of masks, which fills as characters are first needed.
 */
#include "platform/qt/cell_glyph_masks.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <string>

#include "platform/qt/font_map.h"
#include "platform/text.h"

namespace plat::gui_detail {

// Underline, strike-out and overline are not part of the comparison because Paint refuses such
// fonts. The face must be sized in pixels: pixelSize() is -1 for any font sized in points.
std::shared_ptr<CellGlyphMasks> CellGlyphMasks::ForFace(const QFont& face) {
    // What makes a glyph's pixels: a font's key would say it too, at a third of resolving it.
    struct Face {
        QString family;
        int pixelSize, weight, stretch;
        bool italic;
        QFont::StyleHint hint;
        QFont::StyleStrategy strategy;
        QFont::HintingPreference hinting;
        std::shared_ptr<CellGlyphMasks> masks;
    };
    // Plain data and implicitly shared strings only: they may outlive the application object.
    thread_local std::vector<Face> faces;
    const QString family = face.family();
    const int pixelSize = face.pixelSize(), weight = face.weight(), stretch = face.stretch();
    for (const Face& f : faces) {
        if (f.pixelSize == pixelSize && f.weight == weight && f.stretch == stretch &&
            f.italic == face.italic() && f.hint == face.styleHint() && f.strategy == face.styleStrategy() &&
            f.hinting == face.hintingPreference() && f.family == family)
            return f.masks;
    }
    faces.push_back(Face{family, pixelSize, weight, stretch, face.italic(), face.styleHint(),
                         face.styleStrategy(), face.hintingPreference(), std::make_shared<CellGlyphMasks>()});
    return faces.back().masks;
}

// Each refusal returns a mask without `served`, which is set only at the very end. `character`
// must not be empty.
CellGlyphMasks::Mask CellGlyphMasks::Render(const DeviceFont& font, std::string_view character) {
    Mask mask;
    const auto first = static_cast<unsigned char>(character[0]);
    if (first < 0x20 || first == 0x7F) return mask;
    std::string utf8;
    std::size_t bad = 0;
    if (!plat::Cp932ToUtf8(character, utf8, &bad) || bad != 0) return mask;
    const QString unicode = QString::fromStdString(utf8);
    // The size counts UTF-16 units, so a surrogate pair is refused along with longer sequences.
    if (unicode.size() != 1) return mask;
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(unicode);
    // Glyph 0 means that the font lacks the character.
    if (glyphs.size() != 1 || glyphs[0] == 0) return mask;
    // The glyph alone, as PaintText draws a run, at a whole pixel well inside a black image.
    const int margin = font.height + 2 * font.cellWidth + 4;
    // With height 16 and cell width 8 the margin is 36 and the image 88 by 88, with the cell's top
    // left at (36, 36).
    const int width = 2 * font.cellWidth + 2 * margin, height = font.height + 2 * margin;
    QImage scratch(width, height, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.translate(margin, margin);
        p.setPen(QColor(Qt::white));
        p.setFont(font.font);
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions({QPointF(0, font.ascent)});
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const int penX = margin, penY = margin + font.ascent;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        // The loop has no step of its own: a black pixel advances by one, a white run is consumed
        // whole.
        for (int x = 0; x < width;) {
            if (row[x] == black) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width && row[x] == white) ++x;
            // A blended pixel, or a glyph that reaches the border, is not what the masks can keep.
            if (x == x0 || x0 == 0 || x == width || y == 0 || y == height - 1) return Mask{};
            // Spans are relative to the pen, with the end exclusive and rows above the baseline
            // negative. With penX 36, white pixels 38 to 41 three rows above the baseline give
            // {-3, 2, 6}.
            const Span span{y - penY, x0 - penX, x - penX};
            if (mask.spans.empty()) {
                mask.top = span.dy;
                mask.left = span.x0;
                mask.right = span.x1;
            }
            mask.left = std::min(mask.left, span.x0);
            mask.right = std::max(mask.right, span.x1);
            mask.bottom = span.dy + 1;
            mask.spans.push_back(span);
        }
    }
    // A blank character gets here without spans and is served too: it simply draws nothing.
    mask.served = true;
    return mask;
}

// Paint holds pointers to earlier results while it finds further ones, so a stored mask must not
// move; the single-byte ones sit behind unique_ptr for that. Refused masks are kept as well, so
// such a character is not rendered again.
const CellGlyphMasks::Mask& CellGlyphMasks::Find(const DeviceFont& font, std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        if (singles_.empty()) singles_.resize(256);
        std::unique_ptr<Mask>& single = singles_[first];
        if (!single) single = std::make_unique<Mask>(Render(font, character));
        return *single;
    }
    // Lead byte high, second byte low: 0x82 and 0xA0 give 0x82A0.
    const unsigned code = first << 8 | static_cast<unsigned char>(character[1]);
    auto found = masks_.find(code);
    if (found == masks_.end()) found = masks_.emplace(code, Render(font, character)).first;
    return found->second;
}

bool CellGlyphMasks::Paint(QImage& image, const RECT& clip, const DeviceFont& font, QPoint at,
                           std::string_view text, unsigned align, bool opaque, QRgb background, QRgb color) {
    const QImage::Format format = image.format();
    // The masks hold neither decoration lines nor rotation, and pixels are stored as whole QRgb
    // values without blending or conversion, hence the limit to these formats.
    if (!font.fixed || !font.raw.isValid() || font.escapementDegrees != 0 || font.font.underline() ||
        font.font.strikeOut() || font.font.overline() ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
         format != QImage::Format_ARGB32)) {
        return false;
    }
    text_.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = plat::CharLength(text, i);
        const Mask& mask = Find(font, text.substr(i, n));
        if (!mask.served) return false;
        text_.push_back(&mask);
        i += n;
    }
    // Cut to the image as well as to the clip, because the writes below check against these bounds
    // alone.
    const RECT bounds{std::max(clip.left, 0), std::max(clip.top, 0), std::min<int>(clip.right, image.width()),
                      std::min<int>(clip.bottom, image.height())};
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) return true;
    const SIZE extent = TextExtent(font, text);
    const QPoint box = at + TextBoxOffset(font, extent, align);
    // bits() detaches an image that shares its data, so it is called only once there is something
    // to draw.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto fill = [&](int y, int x0, int x1, QRgb pixel) {
        if (y < bounds.top || y >= bounds.bottom) return;
        x0 = std::max<int>(x0, bounds.left);
        x1 = std::min<int>(x1, bounds.right);
        if (x0 < x1)
            std::fill(reinterpret_cast<QRgb*>(bits + stride * y) + x0,
                      reinterpret_cast<QRgb*>(bits + stride * y) + x1, pixel);
    };
    // The whole background goes first, so a glyph that overhangs its cell is not cut by its
    // neighbour's background.
    if (opaque)
        for (int y = box.y(); y < box.y() + extent.cy; ++y) fill(y, box.x(), box.x() + extent.cx, background);
    // Each character on its own cells: where its bytes' cells start, on the baseline.
    const int penX = box.x();
    const int penY = box.y() + font.ascent;
    std::size_t i = 0;
    for (const Mask* mask : text_) {
        // `i` counts bytes, so a two-byte character takes two cells. With cell width 8 and the box
        // at 100, characters of 1, 2 and 1 bytes start at 100, 108 and 124.
        const int x = penX + static_cast<int>(i) * font.cellWidth;
        i += plat::CharLength(text, i);
        if (x + mask->left < bounds.left || x + mask->right > bounds.right || penY + mask->top < bounds.top ||
            penY + mask->bottom > bounds.bottom) {
            for (const Span& span : mask->spans) fill(penY + span.dy, x + span.x0, x + span.x1, color);
            continue;
        }
        // Wholly inside: stored without a test per span.
        uchar* pen = bits + stride * penY + qsizetype{x} * 4;
        for (const Span& span : mask->spans) {
            // `dy` is negative above the baseline; the signed stride lets the row lie before
            // `pen`.
            auto* row = reinterpret_cast<QRgb*>(pen + stride * span.dy);
            for (int k = span.x0; k < span.x1; ++k) row[k] = color;
        }
    }
    return true;
}

}  // namespace plat::gui_detail
