// The line of "TrigDelete.txt" as the frame's follower reads it, with the open data folder
// "data" of test code TEST holding the record TEST_00001_M000.MXD, a folder "datax" beside it
// and a folder "data/sub" holding records of the same code. The first input byte puts a folder
// in front of the rest: the data folder, "datax", "data/sub", or none. The follower acts only
// on a gone record of the open folder itself, never on a path outside it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/util/data_file_name.h"
#include "data/util/text_scan.h"
#include "fuzz/fuzz_support.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

struct Folders {
    std::string data = mvxfuzz::Folder() + "data";
    std::string beside = mvxfuzz::Folder() + "datax";
    std::string sub = data + "/sub";
    Folders() {
        if (!plat::CreateFolder(data) || !plat::CreateFolder(beside) || !plat::CreateFolder(sub))
            __builtin_trap();
        for (const std::string& folder : {data, beside, sub})
            mvxfuzz::WriteFile(folder + "/TEST_00001_M000.MXD", "record");
        mvxfuzz::WriteFile(beside + "/TEST_00002_M000.MXD", "outside");
        mvxfuzz::WriteFile(sub + "/TEST_00003_M000.MXD", "inside a sub-folder");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const Folders folders;
    const std::string prefixes[] = {folders.data + "/", folders.beside + "/", folders.sub + "/", ""};
    const std::string line = prefixes[data[0] % 4] + std::string(mvxfuzz::Bytes(data + 1, size - 1));

    // The follower acts on the name only once that record of the open folder is gone. The line
    // may have been cut to a path's length, so the name is joined here without the path
    // buffer's limit.
    const std::string name = TrigDeleteRecordName(line, folders.data, "TEST");
    if (name.empty()) return 0;
    const std::string joined = folders.data + "/" + name;
    if (plat::FileExists(joined)) return 0;
    // A name of a record of the open folder (no separator of its own) and of the open test code.
    char code[MAX_PATH] = {};
    GetTestCodeOfDataFile(code, name);
    if (FindFirstCharOf(name, "/\\") != std::string_view::npos || std::string(code) != "TEST")
        __builtin_trap();
    // What the system makes of the path (a "/" that the program reads as the second byte of a
    // character is a separator there) still lies below the data folder.
    const std::filesystem::path os = std::filesystem::path(plat::ToOsPath(joined)).lexically_normal();
    const std::string inside = plat::ToOsPath(folders.data) + "/";
    if (os.string().compare(0, inside.size(), inside) != 0 || os.string().size() == inside.size())
        __builtin_trap();
    return 0;
}
