// The views section as a condition file's reader hands it to the view set: the first seven
// input bytes are the file's version field, the rest the section. A section is read whole
// (0) or refused with the default views (-1). Whatever the set then holds saves as a section
// that reads back as the current version, with every view not flagged as unsaved, and (when
// none was left out) saves again byte for byte.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/files/version_text.h"
#include "fuzz/fuzz_support.h"
#include "graph/core/view_set.h"
#include "platform/file.h"

namespace {

std::string Save(CViewSet& set) {
    const std::string path = mvxfuzz::Folder() + "saved.bin";
    plat::File file;
    if (!file.Open(path, "wb") || set.SaveViews(&file) != 0 || !file.Close()) __builtin_trap();
    return mvxfuzz::ReadFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kVersionFieldSize) return 0;
    char version[kVersionFieldSize + 1] = {};
    std::memcpy(version, data, kVersionFieldSize);
    const std::string_view section = mvxfuzz::Bytes(data + kVersionFieldSize, size - kVersionFieldSize);

    CViewSet set;
    plat::File in;
    if (!in.OpenMemory(section, "rb")) __builtin_trap();
    const int loaded = set.LoadViews(&in, version);
    if (loaded != 0 && loaded != -1) __builtin_trap();
    if (loaded == -1 && set.GetViewCount() == 0) __builtin_trap();

    const std::string saved = Save(set);
    CViewSet reread;
    plat::File again;
    if (!again.OpenMemory(saved, "rb")) __builtin_trap();
    if (reread.LoadViews(&again, kCurrentVersion) != 0) __builtin_trap();
    // Views flagged as not saved are left out of the section.
    int kept = 0;
    for (int i = 0; i < set.GetViewCount(); ++i)
        kept += (set.GetView(i)->GetFlags() & kViewFlagNotSaved) == 0;
    if (reread.GetViewCount() != kept) __builtin_trap();
    // Views take their user values from their places, so a section read without its unsaved
    // views numbers the others anew; with none left out it saves as it was read.
    if (kept == set.GetViewCount() && Save(reread) != saved) __builtin_trap();
    return 0;
}
