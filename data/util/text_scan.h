// Searches in CP932 texts that never mistake the second byte of a double-byte character for
// the byte searched ("表" is 0x95 0x5C and holds no "\"). Pure functions, any thread.
#pragma once

#include <cstddef>
#include <string_view>

// Index of the last character of text that is one of chars (single bytes), or npos.
std::size_t FindLastCharOf(std::string_view text, std::string_view chars);
// Index of the first such character at or after from (from must start a character), or npos.
std::size_t FindFirstCharOf(std::string_view text, std::string_view chars, std::size_t from = 0);
// Index where the last character of text starts (npos for an empty text).
std::size_t LastCharStart(std::string_view text);
// True when the last character of text is "\" or "/".
bool EndsWithSeparator(std::string_view text);
