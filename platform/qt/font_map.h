// The faces the program names, mapped to the installed Japanese faces: "ＭＳ ゴシック" to the
// fixed-pitch IPAGothic, in which a double-byte character is exactly two cells wide, and the
// proportional "ＭＳ Ｐゴシック" (and the dialog face "MS UI Gothic") to IPAPGothic.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/qt/cell_glyph_masks.h"
#include "platform/qt/glyph_run_cache.h"
#include "platform/win_types.h"

namespace plat::gui_detail {

// `pixelHeight` is the character height in pixels (the em size); `fixedPitch` asks for the
// fixed face when the name does not decide it.
QFont MapFont(std::string_view faceCp932, int pixelHeight, bool fixedPitch = false);
bool IsFixedFace(std::string_view faceCp932);
QString ToQStringCp932(std::string_view text);

}  // namespace plat::gui_detail

struct TEXTMETRIC;

namespace plat::gui_detail {

// A LOGFONT made concrete for one device: the Qt font and the metrics GDI would report.
// In the fixed face every CP932 byte is one cell of `cellWidth`.
struct DeviceFont {
    QFont font;
    bool fixed = false;
    int height = 0;  // cell height: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int cellWidth = 0;  // half-width character in the fixed face
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    double escapementDegrees = 0;           // counter-clockwise
    QRawFont raw;                           // the fixed face's glyphs, placed cell by cell
    std::shared_ptr<CellGlyphMasks> masks;  // and their pixels, for drawing onto images
    // The proportional face's texts laid out so far, shared by the copies of this font.
    std::shared_ptr<GlyphRunCache> runs;
};

// `deviceHeight` is the LOGFONT height mapped to device pixels (sign kept; 0 the default).
DeviceFont ResolveFont(const LOGFONT& font, int deviceHeight);
SIZE TextExtent(const DeviceFont& font, std::string_view textCp932);

// The last fonts a DC resolved: resolving costs more than drawing a short text. One DC's.
class FontCache {
public:
    // The font stays valid until the next call.
    const DeviceFont& Resolve(const LOGFONT& font, int deviceHeight);

private:
    struct Entry {
        LOGFONT font;
        int deviceHeight = 0;
        DeviceFont resolved;
    };
    std::vector<Entry> entries_;  // the most recently used first
};
void FillTextMetrics(const DeviceFont& font, const LOGFONT& logFont, TEXTMETRIC* metrics);

// Where the top-left corner of a text's cell box lies from its reference point, before the
// escapement turns it: `align` (TA_*) says which point the reference point is.
QPoint TextBoxOffset(const DeviceFont& font, SIZE extent, unsigned align);

// Draws a text at its reference point as GDI does: `align` (TA_*) says which point it is,
// an opaque background fills the text's cell box first, the escapement turns it.
void PaintText(QPainter& painter, const DeviceFont& font, QPoint at, std::string_view textCp932,
               unsigned align, bool opaque, const QColor& background, const QColor& color);

}  // namespace plat::gui_detail
