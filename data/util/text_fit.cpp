/*
 * Cuts and pads byte strings to a column width. Cuts at the end go through one forward walk over
 * whole characters; the cut at the front walks the same way but drops characters until the rest
 * fits. Two small helpers for C strings strip leading blanks and line ends.
 */
#include "data/util/text_fit.h"

#include <cstring>

#include "platform/text.h"

namespace {

// The longest prefix of at most n bytes that ends on a character boundary.
std::size_t BoundaryAtOrBelow(std::string_view text, std::size_t n) {
    std::size_t keep = 0;
    while (keep < text.size()) {
        std::size_t len = plat::CharLength(text, keep);
        // With a double-byte character at bytes 3 and 4 and n = 4, keep stays 3, since 3 + 2
        // exceeds 4.
        if (keep + len > n) break;
        keep += len;
    }
    return keep;
}

}  // namespace

void TruncateDbcs(std::string& text, int n) {
    if (n <= 0 || text.size() <= static_cast<std::size_t>(n)) return;
    text.resize(BoundaryAtOrBelow(text, static_cast<std::size_t>(n)));
}

void PadWithBlanks(std::string& text, int n) {
    if (n > 0 && text.size() < static_cast<std::size_t>(n))
        text.append(static_cast<std::size_t>(n) - text.size(), ' ');
}

void FitToWidth(std::string& text, int n) {
    if (n <= 0) return;
    if (text.size() <= static_cast<std::size_t>(n))
        PadWithBlanks(text, n);
    else
        TruncateDbcs(text, n);
}

void FitToWidthWithSuffix(std::string& text, int n, std::string_view suffix) {
    if (n <= 0 || static_cast<std::size_t>(n) <= suffix.size()) return;
    // Noted before the cut changes the length. With n = 10 and a 3-byte suffix, 9 single-byte
    // characters are cut to 7 and end at 10 bytes; 4 become 7 with the suffix and are padded to
    // 10.
    const bool wasLonger = text.size() > static_cast<std::size_t>(n);
    const std::size_t room = static_cast<std::size_t>(n) - suffix.size();
    if (text.size() > room) text.resize(BoundaryAtOrBelow(text, room));
    text += suffix;
    if (!wasLonger) PadWithBlanks(text, n);
}

void CutFrontToWidth(std::string& text, int n, std::string_view mark) {
    if (n <= 0 || static_cast<std::size_t>(n) <= mark.size() || text.size() <= static_cast<std::size_t>(n))
        return;
    // Characters are only told apart from the front: the first boundary from which the rest fits.
    const std::size_t room = static_cast<std::size_t>(n) - mark.size();
    // With n = 10 and a 3-byte mark, room is 7: a 12-byte text loses 5 bytes, or 6 when the fifth
    // starts a double-byte character.
    std::size_t start = 0;
    while (text.size() - start > room) start += plat::CharLength(text, start);
    text = std::string(mark) + text.substr(start);
}

char* CopyWithoutLeadingBlanks(char* out, const char* text) {
    while (*text == ' ') ++text;
    std::memcpy(out, text, std::strlen(text));
    return out;
}

char* TrimLineEnd(char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = '\0';
    return text;
}
