// ReadClipboardText: the clipboard's text for the paste commands of dialogs.
// User-interface thread only.
#pragma once

#include <string>

inline constexpr const char* kClipboardUnavailableText = "クリップボードは使用できません";
inline constexpr const char* kClipboardNoTextText = "クリップボードからの取得に失敗しました";

// True with the text (CP932) in `out`; false when the clipboard cannot be used or holds no
// text, with a warning box when `showMessages`. An empty text is a success.
bool ReadClipboardText(std::string& out, bool showMessages);
