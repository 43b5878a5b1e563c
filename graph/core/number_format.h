// The one printf-style formatting of the graphs' labels, read-outs and exports, and the clamp
// of a channel's decimals before they reach a "%.*f". Pure.
#pragma once

#include <cstddef>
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

// The most bytes of a drawn label: its text cell is 64 bytes with the terminator.
inline constexpr std::size_t kLabelTextMost = 63;

// The text as a label cell holds it: a huge value through "%f" keeps its first 63 bytes.
template <class... Args>
std::string FormatLabel(const char* format, Args... args) {
    std::string text = FormatText(format, args...);
    if (text.size() > kLabelTextMost) text.resize(kLabelTextMost);
    return text;
}

inline constexpr int kMostDecimals = 20;

// A channel's decimals as a precision: 0 .. most (0 .. 20 unless a read-out holds fewer).
int ClampDecimals(int decimals, int most = kMostDecimals);
