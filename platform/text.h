// CP932 (Shift-JIS) text: the lead-byte test and conversion to and from UTF-8.
// Every narrow string of the program is CP932; UTF-8 is used only towards the operating
// system and the GUI toolkit. Thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// True for a byte that starts a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
// 0xA1-0xDF are single-byte half-width katakana. Every byte-walking routine uses this test.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsLeadByte(char c) {
    return IsLeadByte(static_cast<unsigned char>(c));
}

// Length in bytes of the character that starts at s[i] (1, or 2 for a complete double-byte one).
inline std::size_t CharLength(std::string_view s, std::size_t i) {
    return (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
}

// Equality that ignores the case of ASCII letters; the second byte of a double-byte character
// is compared exactly.
bool EqualNoCase(std::string_view a, std::string_view b);
// Upper-case form of an ASCII letter, any other byte unchanged.
constexpr char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Converts CP932 to UTF-8. Bytes that cannot be converted become U+FFFD; their number goes
// to *badBytes when given. Returns true when every byte converted.
bool Cp932ToUtf8(std::string_view cp932, std::string& utf8, std::size_t* badBytes = nullptr);

// Converts UTF-8 to CP932. Characters that CP932 lacks, and invalid UTF-8 bytes, become "?";
// their number (in input bytes) goes to *badBytes. Returns true when everything converted.
bool Utf8ToCp932(std::string_view utf8, std::string& cp932, std::size_t* badBytes = nullptr);

// Convenience forms that accept losses.
std::string ToUtf8(std::string_view cp932);
std::string ToCp932(std::string_view utf8);

}  // namespace plat
