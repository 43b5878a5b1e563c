// The ini ("private profile") file: "[Section]" lines and "key=value" lines, CP932 texts.
// Sections and keys match without regard to ASCII case; values are trimmed of surrounding
// blanks and of one pair of enclosing quotes. A missing file or key reads as the default.
// Thread-safe; each call reads the file afresh.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string GetProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
// The value's leading decimal number (with sign) or "0x" hexadecimal; 0 when the value is
// not a number, the default when the key is missing.
int GetProfileInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue);
// Sets key=value in the section, creating the file and the section when missing. The file is
// replaced whole, so a failed write leaves the previous file; a file that exists but cannot be
// read fails the write and stays as it was.
bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace plat
