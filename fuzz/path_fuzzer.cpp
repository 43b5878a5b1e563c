// Path splitting and joining on any texts: a split path is made again from its parts, a join
// keeps the folder and the whole file name, and every result goes into a caller's buffer of
// exactly MAX_PATH bytes and ends in a zero within it.
// The first input byte is the width to abbreviate to; the rest holds up to four texts split at
// zero bytes (a path or folder, a file name, an extension, a drive).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/path.h"
#include "data/util/text_scan.h"
#include "fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kMaxPath = MAX_PATH;

// A fresh buffer of MAX_PATH bytes, filled with a byte that is no terminator.
std::unique_ptr<char[]> PathBuffer() {
    std::unique_ptr<char[]> buffer(new char[kMaxPath]);
    std::memset(buffer.get(), 'x', kMaxPath);
    return buffer;
}

// The buffer ends within MAX_PATH and holds `expected` when that fits, else nothing.
void CheckResult(const char* buffer, const std::string& expected) {
    mvxfuzz::CheckTerminated(buffer, kMaxPath);
    const bool fits = expected.size() < kMaxPath;
    if (fits ? std::memcmp(buffer, expected.data(), expected.size() + 1) != 0 : buffer[0] != '\0')
        __builtin_trap();
}

void CheckSplit(std::string_view path) {
    const PathParts parts = SplitPath(path);
    if (MakePath(parts.drive, parts.folder, parts.name, parts.ext) != path) __builtin_trap();

    auto out = PathBuffer();
    GetFileNameOfPath(out.get(), path);
    CheckResult(out.get(), parts.name + parts.ext);
    GetFileTitleOfPath(out.get(), path);
    CheckResult(out.get(), parts.name);
    GetFolderOfPath(out.get(), path);
    mvxfuzz::CheckTerminated(out.get(), kMaxPath);
    if (std::string_view(parts.drive + parts.folder).substr(0, std::strlen(out.get())) != out.get())
        __builtin_trap();
    CopyToPathBuffer(out.get(), path);
    CheckResult(out.get(), std::string(path));
}

// A join keeps the folder as it stands (with "/" behind it) and the whole name and extension of
// the file: only the file's own drive and folder go.
void CheckJoins(std::string_view folder, std::string_view name, std::string_view ext,
                std::string_view drive) {
    auto out = PathBuffer();
    JoinPath(out.get(), folder, name);
    mvxfuzz::CheckTerminated(out.get(), kMaxPath);
    const PathParts file = SplitPath(name);
    std::string withExt = file.name + file.ext;
    if (!ext.empty() && ext[0] != '.') withExt += '.';
    withExt += ext;
    // A folder that ends in half a double-byte character has no separator to join at.
    const bool wellEnded =
        folder.empty() || !plat::IsLeadByte(folder.back()) || LastCharStart(folder) + 2 == folder.size();
    std::string base(folder);
    if (!EndsWithSeparator(base)) base += '/';
    if (!folder.empty() && wellEnded) CheckResult(out.get(), base + file.name + file.ext);
    JoinPathExt(out.get(), folder, name, ext);
    mvxfuzz::CheckTerminated(out.get(), kMaxPath);
    if (!folder.empty() && wellEnded) CheckResult(out.get(), base + withExt);
    JoinSplitPathExt(out.get(), drive, folder, name, ext);
    mvxfuzz::CheckTerminated(out.get(), kMaxPath);
}

// A path the program holds (below MAX_PATH, no zero inside) shortened in place to n bytes.
void CheckAbbreviate(std::string_view path, int n) {
    if (path.size() >= kMaxPath || path.find('\0') != std::string_view::npos) return;
    auto buffer = PathBuffer();
    std::memcpy(buffer.get(), path.data(), path.size());
    buffer[path.size()] = '\0';
    if (AbbreviatePath(buffer.get(), n) != buffer.get()) __builtin_trap();
    mvxfuzz::CheckTerminated(buffer.get(), kMaxPath);
    const std::size_t length = std::strlen(buffer.get());
    if (path.size() <= static_cast<std::size_t>(n) ? std::string_view(buffer.get()) != path
                                                   : length > static_cast<std::size_t>(n))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int width = data[0];
    std::string_view rest = mvxfuzz::Bytes(data + 1, size - 1);
    std::vector<std::string_view> texts;
    while (texts.size() < 3) {
        const std::size_t zero = rest.find('\0');
        if (zero == std::string_view::npos) break;
        texts.push_back(rest.substr(0, zero));
        rest.remove_prefix(zero + 1);
    }
    texts.push_back(rest);
    texts.resize(4);

    for (std::string_view text : texts) CheckSplit(text);
    CheckJoins(texts[0], texts[1], texts[2], texts[3]);
    CheckAbbreviate(texts[0], width);
    return 0;
}
