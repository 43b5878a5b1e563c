/*
 * Turns a LOGFONT into a DeviceFont and measures and paints the program's byte strings with it.
 * ResolveFont lets MapFont choose between a fixed and a proportional face, then stores the metrics
 * that TextExtent, FillTextMetrics and PaintText all read, so that measuring and drawing agree.
 * Fixed text is counted in cells, one per byte, while proportional text goes through the font's
 * GlyphRunCache. FontCache keeps the latest results, since resolving probes font metrics each
 * time.
 */
#include "platform/qt/font_map.h"

#include "platform/dc.h"
#include "platform/text.h"

namespace plat::gui_detail {

// The comparison is exact, so a name that differs in case or spacing counts as proportional.
bool IsFixedFace(std::string_view face) {
    // "ＭＳ ゴシック" and "ＭＳ 明朝" are the fixed faces; their "Ｐ" forms are proportional.
    return face == "ＭＳ ゴシック" || face == "ＭＳ 明朝" || face == "IPAGothic" || face == "Courier New" ||
           face == "Terminal" || face == "FixedSys";
}

QFont MapFont(std::string_view face, int pixelHeight, bool fixedPitch) {
    // The pitch flag decides only when no face is named: "Arial" with fixedPitch set still becomes
    // the proportional face.
    const bool fixed = IsFixedFace(face) || (face.empty() && fixedPitch);
    QFont font(fixed ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"));
    // Qt refuses a pixel size of zero or less, so the smallest size is 1.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif, QFont::NoAntialias);
    font.setFixedPitch(fixed);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace plat::gui_detail

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "platform/dc.h"
#include "platform/gdi_object.h"

namespace plat::gui_detail {

namespace {
// Cell height (ascent + descent) of a face at 1000 pixels, to turn a cell height into an em.
double CellPerEm(const QFont& face) {
    // Measuring at 1000 pixels keeps the rounding of the metrics small in the ratio. An ascent of
    // 900 and a descent of 350 give 1.25. The fallback of 1.0 keeps ResolveFont from dividing by
    // zero.
    QFont probe = face;
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    return cell > 0 ? cell / 1000.0 : 1.0;
}
}  // namespace

DeviceFont ResolveFont(const LOGFONT& lf, int deviceHeight) {
    DeviceFont out;
    const bool fixedPitch = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH;
    // The size of 100 is provisional: only the choice of face matters here, and the real size is
    // set once the em is known.
    QFont face = MapFont(lf.lfFaceName, 100, fixedPitch);
    out.fixed = face.fixedPitch();
    // GDI's default font is about 16 pixels high on a screen.
    int cell = deviceHeight == 0 ? 16 : deviceHeight;
    int em = 0;
    if (cell > 0) {
        // A positive height is the whole cell and a negative one the em itself, as in GDI. With a
        // ratio of 1.25, a height of 20 gives an em of 16, and so does a height of -16.
        em = std::max(1, static_cast<int>(std::lround(cell / CellPerEm(face))));
    } else {
        em = -cell;
    }
    face.setPixelSize(em);
    face.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    face.setItalic(lf.lfItalic != 0);
    face.setUnderline(lf.lfUnderline != 0);
    face.setStrikeOut(lf.lfStrikeOut != 0);
    out.font = face;
    // The metrics are taken only after size, weight and slant are set, as each of these can change
    // them.
    const QFontMetrics fm(face);
    out.ascent = fm.ascent();
    out.descent = fm.descent();
    out.height = out.ascent + out.descent;
    out.internalLeading = std::max(0, out.height - em);
    if (out.fixed) {
        // The fixed face is drawn on a grid of half-em cells, whatever the glyphs' advances.
        out.cellWidth = std::max(1, (em + 1) / 2);
        // The default cell is half the em rounded up, so an em of 15 gives 8 pixels. A positive
        // lfWidth replaces it, and the two lines below must follow so that they use the final
        // width.
        if (lf.lfWidth > 0) out.cellWidth = lf.lfWidth;
        out.aveCharWidth = out.cellWidth;
        out.maxCharWidth = out.cellWidth * 2;
        out.raw = QRawFont::fromFont(face);
        out.masks = CellGlyphMasks::ForFace(face);
    } else {
        out.cellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
        out.aveCharWidth = std::max(1, fm.averageCharWidth());
        out.maxCharWidth = std::max(out.aveCharWidth, fm.maxWidth());
        // Each resolved font starts with an empty cache, because the layouts in it hold for this
        // face and size only. A fixed font leaves `runs` null.
        out.runs = std::make_shared<GlyphRunCache>();
    }
    // lfEscapement counts tenths of a degree: 900 is 90 degrees.
    out.escapementDegrees = lf.lfEscapement / 10.0;
    return out;
}

SIZE TextExtent(const DeviceFont& font, std::string_view text) {
    SIZE size;
    size.cy = font.height;
    if (font.fixed) {
        // Bytes, not characters, are counted: two single-byte characters and one double-byte
        // character are 4 bytes, 32 pixels at a cell width of 8.
        size.cx = static_cast<std::int32_t>(text.size()) * font.cellWidth;
    } else if (font.runs) {
        size.cx = font.runs->Width(font.font, text);
    } else {
        size.cx = QFontMetrics(font.font).horizontalAdvance(ToQStringCp932(text));
    }
    return size;
}

void FillTextMetrics(const DeviceFont& font, const LOGFONT& lf, TEXTMETRIC* tm) {
    *tm = TEXTMETRIC{};
    tm->tmHeight = font.height;
    tm->tmAscent = font.ascent;
    tm->tmDescent = font.descent;
    tm->tmInternalLeading = font.internalLeading;
    tm->tmAveCharWidth = font.aveCharWidth;
    tm->tmMaxCharWidth = font.maxCharWidth;
    tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    // As GDI reports it: the low bit set means variable pitch.
    tm->tmPitchAndFamily = font.fixed ? 0 : 1;
    tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : lf.lfCharSet;
}

namespace {

// The fixed face on its grid: every character starts where its bytes' cells start. On an image
// one glyph run places them all; a text with a character the face lacks, and the vector devices
// (which keep the text as text), go character by character.
void PaintCells(QPainter& p, const DeviceFont& font, QPoint baseline, std::string_view text) {
    const QString unicode = ToQStringCp932(text);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    // Glyph positions are worked out for raster painting only; otherwise both lists stay empty and
    // `whole` below is false.
    if (font.raw.isValid() && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
        glyphs = font.raw.glyphIndexesForString(unicode);
        std::size_t at = 0;
        for (qsizetype i = 0; i < unicode.size() && at < text.size(); ++i) {
            // `at` is a byte offset while `i` walks the UTF-16 text. With cells of 8 pixels, a
            // single-byte, a double-byte and a single-byte character start at 0, 8 and 24.
            positions.append(QPointF(baseline.x() + static_cast<double>(at) * font.cellWidth, baseline.y()));
            at += plat::CharLength(text, at);
        }
    }
    // The run is used only if glyphs, positions and UTF-16 units pair up one to one and no glyph
    // is 0, the index for a missing glyph. A surrogate pair breaks the pairing and so takes the
    // slower loop.
    const bool whole = glyphs.size() == unicode.size() && positions.size() == unicode.size() &&
                       std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
    if (whole) {
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // The run is built from the raw font, which has no underline or strikeout, so both are
        // carried over from the QFont.
        run.setUnderline(font.font.underline());
        run.setStrikeOut(font.font.strikeOut());
        p.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = plat::CharLength(text, i);
        p.drawText(QPoint(baseline.x() + static_cast<int>(i) * font.cellWidth, baseline.y()),
                   ToQStringCp932(text.substr(i, n)));
        i += n;
    }
}

}  // namespace

// The offsets are zero or negative, as the box starts at or before the reference point. A box 40
// wide gives -20 when centred and -40 when right-aligned; baseline alignment needs only the
// ascent, not the extent.
QPoint TextBoxOffset(const DeviceFont& font, SIZE extent, unsigned align) {
    int ox = 0, oy = 0;
    if ((align & TA_HORZ_MASK) == TA_CENTER) {
        ox = -extent.cx / 2;
    } else if ((align & TA_HORZ_MASK) == TA_RIGHT) {
        ox = -extent.cx;
    }
    if ((align & TA_VERT_MASK) == TA_BASELINE) {
        oy = -font.ascent;
    } else if ((align & TA_VERT_MASK) == TA_BOTTOM) {
        oy = -extent.cy;
    }
    return QPoint(ox, oy);
}

void PaintText(QPainter& p, const DeviceFont& font, QPoint at, std::string_view text, unsigned align,
               bool opaque, const QColor& background, const QColor& color) {
    if (text.empty()) return;
    // Measuring a proportional text costs as much as drawing it: only when it is needed.
    const bool measure = opaque || (align & TA_HORZ_MASK) != TA_LEFT || (align & TA_VERT_MASK) == TA_BOTTOM;
    const SIZE extent = measure ? TextExtent(font, text) : SIZE{};
    const QPoint box = TextBoxOffset(font, extent, align);
    const int ox = box.x(), oy = box.y();
    p.save();
    // Moving the origin to the reference point before rotating makes the text turn about that
    // point. Qt turns clockwise for positive angles, hence the minus sign.
    p.translate(at);
    if (font.escapementDegrees != 0) p.rotate(-font.escapementDegrees);
    if (opaque) p.fillRect(QRect(ox, oy, extent.cx, extent.cy), background);
    p.setPen(color);
    p.setFont(font.font);
    if (font.fixed) {
        PaintCells(p, font, QPoint(ox, oy + font.ascent), text);
    } else if (!font.runs || !font.runs->Draw(p, font.font, QPoint(ox, oy + font.ascent), text)) {
        // The plain path, for a font without a run cache or a text that the cache's Draw reports
        // as not drawn.
        p.drawText(QPoint(ox, oy + font.ascent), ToQStringCp932(text));
    }
    p.restore();
}

QString ToQStringCp932(std::string_view text) {
    return QString::fromStdString(plat::ToUtf8(text));
}

}  // namespace plat::gui_detail

namespace plat::gui_detail {

namespace {
// Compares the fields one by one. One left out would let the cache hand back a font resolved for
// another LOGFONT.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           a.lfFaceName == b.lfFaceName;
}
// A graph switches among a handful of fonts (labels, scales, titles).
constexpr std::size_t kCachedFonts = 8;
}  // namespace

// The list is kept in order of use: a hit moves to the front, so with A, B, C a request for C
// leaves C, A, B. A miss drops the last entry first when the list is full, so it never grows past
// kCachedFonts. Both shift entries, which is why the returned reference does not outlast the next
// call.
const DeviceFont& FontCache::Resolve(const LOGFONT& font, int deviceHeight) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.deviceHeight == deviceHeight && SameFont(e.font, font);
    });
    if (found == entries_.end()) {
        if (entries_.size() >= kCachedFonts) entries_.pop_back();
        entries_.insert(entries_.begin(), Entry{font, deviceHeight, ResolveFont(font, deviceHeight)});
    } else if (found != entries_.begin()) {
        std::rotate(entries_.begin(), found, found + 1);
    }
    return entries_.front().resolved;
}

}  // namespace plat::gui_detail
