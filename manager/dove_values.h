// Numbers of DOVErad header values: the leading decimal integer or number of a text, 0 when
// there is none. Integers beyond the 32-bit range saturate. Pure, any thread.
#pragma once

#include <climits>
#include <cstdlib>
#include <string>

inline int DoveInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
}

inline double DoveDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
