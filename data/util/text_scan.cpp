/*
 * Walks text from the front in whole characters, because a byte seen alone does not tell whether
 * it is a character or the second half of one. The searches and the separator test all rest on
 * this walk.
 */
#include "data/util/text_scan.h"

#include "platform/text.h"

std::size_t FindLastCharOf(std::string_view text, std::string_view chars) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += plat::CharLength(text, i)) {
        // Each later hit replaces the earlier one; searching backward could take a second byte for
        // a match.
        if (plat::CharLength(text, i) == 1 && chars.find(text[i]) != std::string_view::npos) found = i;
    }
    return found;
}

std::size_t FindFirstCharOf(std::string_view text, std::string_view chars, std::size_t from) {
    for (std::size_t i = from; i < text.size(); i += plat::CharLength(text, i)) {
        if (plat::CharLength(text, i) == 1 && chars.find(text[i]) != std::string_view::npos) return i;
    }
    return std::string_view::npos;
}

std::size_t LastCharStart(std::string_view text) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += plat::CharLength(text, i)) last = i;
    return last;
}

bool EndsWithSeparator(std::string_view text) {
    std::size_t last = LastCharStart(text);
    return last != std::string_view::npos && last + 1 == text.size() &&
           (text[last] == '\\' || text[last] == '/');
}
