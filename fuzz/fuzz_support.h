// Helpers of the fuzz targets: a private temporary folder per process, removed at exit, and
// files in it that each run replaces with the input bytes. The folder is made in memory
// (/dev/shm) where the machine has it: readers that only read files then cost no disk work.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace mvxfuzz {

class TempFolder {
public:
    TempFolder() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "mvxfuzz.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The process's temporary folder, ending in "/".
inline const std::string& Folder() {
    static TempFolder folder;
    return folder.path();
}

// The input as bytes.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Replaces the file `path` by the bytes.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size()) std::abort();
    std::fclose(fp);
}

// Replaces the file `name` of the temporary folder by the bytes; its path.
inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + name;
    WriteFile(path, Bytes(data, size));
    return path;
}

// The bytes of a file (empty when it cannot be read).
inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) return bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, fp)) > 0;) bytes.append(buffer, n);
    std::fclose(fp);
    return bytes;
}

// Traps unless the buffer of n bytes holds a terminating zero.
inline void CheckTerminated(const char* buffer, std::size_t n) {
    bool found = false;
    for (std::size_t i = 0; i < n && !found; ++i) found = buffer[i] == '\0';
    if (!found) __builtin_trap();
}

}  // namespace mvxfuzz
