// The DOVErad header store: the input's bytes as a text-mode stream through ReadStream (what
// LoadFile reads), the same bytes through ParseText in both line-end modes, and the store's
// lookups on what was read; what was read is saved and loaded again.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/file.h"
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
    const std::string_view text = mvxfuzz::Bytes(data, size);
    {
        CDoveHeader header;
        plat::File stream;
        if (!stream.OpenMemory(text, "rt")) __builtin_trap();
        header.ReadStream(stream);
        Query(header);
        if (!header.GetEntries().empty()) {
            const std::string saved = mvxfuzz::Folder() + "saved.txt";
            if (header.SaveFile(saved) == 0) {
                CDoveHeader again;
                if (again.LoadFile(saved) != 0) __builtin_trap();
            }
        }
    }
    for (int lineFeedEndsLine : {0, 1}) {
        CDoveHeader header;
        header.ParseText(text, lineFeedEndsLine);
        Query(header);
    }
    return 0;
}
