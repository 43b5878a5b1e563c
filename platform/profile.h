// The ini ("private profile") file: "[Section]" lines and "key=value" lines, CP932 texts.
// Sections and keys match without regard to ASCII case; values are trimmed of surrounding
// blanks and of one pair of enclosing quotes. A missing file or key reads as the default.
// Thread-safe. Each file is read once into a copy that answers the reads; the copy is read again
// when the file on disk changes (its size, time or identity), so another writer's change is seen.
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

// Holds back the calling thread's writes to one file while it lives, so that a save of many keys
// writes the file once: each write changes the copy that the reads see at once, and Commit (or
// the end of the scope) replaces the file whole. Scopes of one file nest; the outermost writes.
// Writes of other threads go to the file at once.
class ProfileWriteScope {
public:
    explicit ProfileWriteScope(std::string_view file);
    ~ProfileWriteScope();
    ProfileWriteScope(const ProfileWriteScope&) = delete;
    ProfileWriteScope& operator=(const ProfileWriteScope&) = delete;
    // Writes what was held back; false when that write failed: the file then stays as it was and
    // the reads see it again. Writes after Commit go to the file at once.
    bool Commit();

private:
    std::string file_;
    bool open_ = true;
};

}  // namespace plat
