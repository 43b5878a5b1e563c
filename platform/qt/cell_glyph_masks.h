// The fixed face's texts stored straight into an image: the pixels an aliased glyph covers when
// the raster engine draws it at a whole pixel are found once per character and face, by drawing
// the character alone, and every later text sets them itself. A live display draws some eighty
// short texts a tick, and a painter begun for each cost more than their pixels. Private to
// platform/qt; one thread's fonts (the masks of a face are kept per thread).
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win_types.h"

namespace plat::gui_detail {

struct DeviceFont;

class CellGlyphMasks {
public:
    // The masks of a face on this thread, shared by every font resolved to it.
    static std::shared_ptr<CellGlyphMasks> ForFace(const QFont& face);

    // Draws a text of the fixed face as PaintText does onto a 32-bit image: `align` (TA_*)
    // places the reference point `at`, an opaque background fills the cell box first, and only
    // pixels within `clip` (inside the image) change. False, with nothing drawn, where the masks
    // do not serve: a turned, underlined or struck-out font, a proportional one, or a text
    // with a character that is not a plain displayable one.
    bool Paint(QImage& image, const RECT& clip, const DeviceFont& font, QPoint at, std::string_view text,
               unsigned align, bool opaque, QRgb background, QRgb color);

private:
    // A row piece of a glyph's pixels, from its pen position: row dy, columns x0 .. x1 - 1.
    struct Span {
        int dy, x0, x1;
    };
    struct Mask {
        bool served = false;
        std::vector<Span> spans;
        // The box of the spans, from the pen position (rows top .. bottom - 1).
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // The mask of the character at the start of `text` (its bytes, one or two).
    const Mask& Find(const DeviceFont& font, std::string_view character);
    static Mask Render(const DeviceFont& font, std::string_view character);

    std::unordered_map<unsigned, Mask> masks_;    // double-byte characters, by their CP932 code
    std::vector<std::unique_ptr<Mask>> singles_;  // single-byte characters, by their byte
    std::vector<const Mask*> text_;               // the masks of the text being drawn
};

}  // namespace plat::gui_detail
