/*
 * Copies the clipboard's text into the caller's string; when the clipboard is unavailable or gives
 * no text, it returns false, leaves that string unchanged and shows a warning only if asked to.
 */
#include "app/clipboard_reader.h"

#include "platform/gui/clipboard.h"
#include "platform/message_box.h"
#include "res/resources.h"

namespace {
void Warn(const char* text) {
    plat::MessageBox(nullptr, text, kProductName, MB_OK | MB_ICONEXCLAMATION);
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
