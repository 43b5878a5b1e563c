#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/file.h"

namespace mvxtest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mvxtest-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;  // ASCII, so the same in CP932
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

bool WriteBytes(std::string_view path, std::string_view bytes) {
    plat::File f;
    return f.Open(path, "wb") && f.Write(bytes.data(), bytes.size()) && f.Close();
}

std::string ReadBytes(std::string_view path) {
    plat::File f;
    if (!f.Open(path, "rb")) return std::string();
    std::string out(static_cast<std::size_t>(f.Size()), '\0');
    if (!out.empty() && !f.Read(out.data(), out.size())) return std::string();
    return out;
}

}  // namespace mvxtest
