// The faces the program names, mapped to the installed Japanese faces: "ＭＳ ゴシック" to the
// fixed-pitch IPAGothic, in which a double-byte character is exactly two cells wide, and the
// proportional "ＭＳ Ｐゴシック" (and the dialog face "MS UI Gothic") to IPAPGothic.
#pragma once

#include <QFont>
#include <string_view>

namespace plat::gui_detail {

// `pixelHeight` is the character height in pixels (the em size); `fixedPitch` asks for the
// fixed face when the name does not decide it.
QFont MapFont(std::string_view faceCp932, int pixelHeight, bool fixedPitch = false);
bool IsFixedFace(std::string_view faceCp932);

}  // namespace plat::gui_detail
