#include "platform/qt/font_map.h"

#include "platform/text.h"

namespace plat::gui_detail {

bool IsFixedFace(std::string_view face) {
    // "ＭＳ ゴシック" and "ＭＳ 明朝" are the fixed faces; their "Ｐ" forms are proportional.
    return face == "ＭＳ ゴシック" || face == "ＭＳ 明朝" || face == "IPAGothic" || face == "Courier New" ||
           face == "Terminal" || face == "FixedSys";
}

QFont MapFont(std::string_view face, int pixelHeight, bool fixedPitch) {
    const bool fixed = IsFixedFace(face) || (face.empty() && fixedPitch);
    QFont font(fixed ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif, QFont::NoAntialias);
    font.setFixedPitch(fixed);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace plat::gui_detail
