// A fresh temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>

namespace mvxtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Folder as a program text (CP932), without a trailing separator.
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string File(std::string_view name) const;

private:
    std::string path_;
};

// Writes bytes to a file (program path); false on failure.
bool WriteBytes(std::string_view path, std::string_view bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadBytes(std::string_view path);

}  // namespace mvxtest
