/*
 * Fetches the clipboard's text in two steps, availability first, and writes the caller's string
 * only on success.
 */
#include "controls/clipboard_reader.h"

#include "data/util/error_info.h"
#include "platform/gui/clipboard.h"
#include "platform/message_box.h"

namespace {
void Warn(const char* text) {
    plat::MessageBox(nullptr, text, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

bool ReadClipboardText(std::string& out, bool showMessages) {
    if (!plat::ClipboardAvailable()) {
        if (showMessages) Warn(kClipboardUnavailableText);
        return false;
    }
    std::string text;
    if (!plat::GetClipboardText(&text)) {
        if (showMessages) Warn(kClipboardNoTextText);
        return false;
    }
    // The text ends at its first terminating zero.
    out = text.substr(0, text.find('\0'));
    return true;
}
