// The clipboard: texts are CP932 inside the program and UTF-8 for other programs; pictures of
// a view go as PNG (from an image) and SVG (bytes of a picture). User-interface thread only.
#pragma once

#include <string>
#include <string_view>

class CImageDC;

namespace plat {
// False when the program cannot use the clipboard at all.
bool ClipboardAvailable();
bool SetClipboardText(std::string_view textCp932);
// False when the clipboard holds no text.
bool GetClipboardText(std::string* textCp932);
// One call puts every format given (a null image or empty SVG is left out).
bool SetClipboardPicture(const CImageDC* image, std::string_view svgBytes);
// False when the clipboard holds no SVG picture.
bool GetClipboardSvg(std::string* svgBytes);
}  // namespace plat
