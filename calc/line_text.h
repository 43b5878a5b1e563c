// The texts of fixed record fields (calculation lines, channel records) as the calculation code
// reads and writes them. Pure, any thread.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// The field's text up to its terminator; a field read from a file may lack one.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The text cut to fit the field before its terminator; the rest of the field is zeroed.
template <std::size_t N>
void SetFieldText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, N - 1));
}
