// The data-file name parsers and the channel-name parser, on any path text.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"

namespace {

// The parsers write into the caller's MAX_PATH buffer; the guard bytes behind it catch a
// write past the end even where the sanitizer sees one larger object.
constexpr std::size_t kMaxPath = 260;

void CheckTerminated(const char* buffer) {
    if (std::memchr(buffer, 0, kMaxPath) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    {
        char* out = new char[kMaxPath];
        GetTestCodeOfDataFile(out, path);
        CheckTerminated(out);
        GetTriggerNoTextOfDataFile(out, path);
        CheckTerminated(out);
        GetSubNoTextOfDataFile(out, path);
        CheckTerminated(out);
        delete[] out;
    }
    (void)GetTriggerNoOfDataFile(path);
    (void)GetTriggerNoDigits(path);
    (void)GetKindLetterOfDataFile(path);
    (void)GetSubNoOfDataFile(path);

    // Any parsed channel name must format back into its 8-byte buffer.
    const std::int32_t id = ParseChannelName(path);
    if (id != -1) {
        char* name = new char[8];
        FormatChannelName(name, id);
        delete[] name;
    }

    // The builder with the input as test code.
    if (size >= 2) {
        char* out = new char[kMaxPath];
        BuildDataFileName(out, path.substr(2), data[0], data[1], data[0] & 7, (data[1] & 1) ? 5 : 4);
        CheckTerminated(out);
        delete[] out;
    }
    return 0;
}
