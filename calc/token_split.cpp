/*
 * Cuts a text at any of the given delimiter characters in one forward pass and returns copies of
 * the pieces.
 */
#include "calc/token_split.h"

std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        i = text.find_first_not_of(delimiters, i);
        // Only delimiters are left, so "a,," ends here with one field.
        if (i == std::string_view::npos) break;
        std::size_t end = text.find_first_of(delimiters, i);
        if (end == std::string_view::npos) end = text.size();
        fields.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return fields;
}
