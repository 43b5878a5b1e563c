// The memo and comment files beside the data files (".CMT"), read the way the memo dialog and
// the data file list read them: the text holds the file's bytes, each "\r\n" as "\n", up to its
// first zero byte. A memo written back and read again is the same text.
#include <cstdint>
#include <string>

#include "data/files/record_io.h"
#include "fuzz/fuzz_support.h"

namespace {

// The bytes as text mode reads them, cut at the first zero.
std::string Expected(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text.substr(0, text.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("TEST_00001_M000.CMT", data, size);
    std::string text = "old";
    if (ReadTextFile(path.c_str(), text) != 0) __builtin_trap();
    if (text != Expected(mvxfuzz::Bytes(data, size))) __builtin_trap();

    const std::string copy = mvxfuzz::Folder() + "copy.CMT";
    plat::DeleteFile(copy);
    if (WriteTextFile(copy.c_str(), text) != 0) __builtin_trap();
    std::string back = "old";
    // An empty memo leaves no file behind.
    if (text.empty()) return 0;
    if (ReadTextFile(copy.c_str(), back) != 0 || back != text) __builtin_trap();
    return 0;
}
