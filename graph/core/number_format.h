// The one printf-style formatting of the graphs' labels, read-outs and exports, and the clamp
// of a channel's decimals before they reach a "%.*f". Pure.
#pragma once

#include <cstdio>
#include <string>

// The whole text of the format, however long.
template <class... Args>
std::string FormatText(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// A channel's decimals as a precision: 0 .. 20.
int ClampDecimals(int decimals);
