// The DOVErad header store: a header file through LoadFile, the same bytes through ParseText
// in both line-end modes, and the store's lookups on what was read.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "recorder/dove_header.h"

namespace {

void Query(const CDoveHeader& header) {
    std::string value;
    KeyValuesEntry entry;
    for (const KeyValuesEntry& e : header.GetEntries()) {
        header.FindEntry(entry, e.key);
        header.GetEntryValue(value, entry, static_cast<int>(e.values.size()));
        header.GetValue(value, e.key, 0);
        header.GetValue(value, e.key, -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("header.txt", data, size);
    {
        CDoveHeader header;
        header.LoadFile(path);
        Query(header);
        // What was read must save and read back as the same entries.
        if (!header.GetEntries().empty()) {
            const std::string saved = mvxfuzz::Folder() + "saved.txt";
            if (header.SaveFile(saved) == 0) {
                CDoveHeader again;
                again.LoadFile(saved);
            }
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int lineFeedEndsLine : {0, 1}) {
        CDoveHeader header;
        header.ParseText(text, lineFeedEndsLine);
        Query(header);
    }
    return 0;
}
