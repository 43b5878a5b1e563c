/*
 * Converts between comma-separated text and integers or colours; both parsers build on
 * SplitSettingList, and FormatColorText on FormatIntList.
 */
#include "app/settings_text.h"

#include <cstdlib>

std::vector<std::string> SplitSettingList(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With `<=`, text ending in a comma gets one last pass that finds an empty part and leaves the
    // loop.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        // Dropping empty parts moves later ones forward: "1,,3" makes ParseIntList set values[0]
        // to 1 and values[1] to 3.
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

void ParseIntList(std::string_view text, int* values, int count) {
    const std::vector<std::string> parts = SplitSettingList(text);
    for (int i = 0; i < count && i < static_cast<int>(parts.size()); ++i)
        values[i] = static_cast<int>(std::strtol(parts[static_cast<std::size_t>(i)].c_str(), nullptr, 10));
}

COLORREF ParseColorText(std::string_view text) {
    int parts[3] = {0, 0, 0};
    ParseIntList(text, parts, 3);
    // RGB keeps the low byte of each part, so 300 becomes 44.
    return RGB(parts[0], parts[1], parts[2]);
}

std::string FormatColorText(COLORREF color) {
    const int parts[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    return FormatIntList(parts, 3);
}

std::string FormatIntList(const int* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}
