// The ini reader: the input is the file; the first line of the input that names a section
// and a key is asked for as well, so the fuzzer can reach matching entries.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("marovex.ini", data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Section and key to look up: the first "[...]" and the first "...=" of the input.
    std::string section = "Setting";
    std::string key = "Path";
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos)
        section = std::string(text.substr(open + 1, close - open - 1));
    const std::size_t equals = text.find('=', close == std::string_view::npos ? 0 : close);
    if (equals != std::string_view::npos) {
        std::size_t start = text.rfind('\n', equals);
        start = start == std::string_view::npos ? 0 : start + 1;
        key = std::string(text.substr(start, equals - start));
    }
    (void)plat::GetProfileString(path, section, key, "default");
    (void)plat::GetProfileInt(path, section, key, 7);
    // The writer reads the same file before it replaces it.
    (void)plat::WriteProfileString(path, section, key, "v");
    (void)plat::GetProfileString(path, section, key, "");
    return 0;
}
