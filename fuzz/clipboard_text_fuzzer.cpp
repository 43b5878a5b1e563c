// Clipboard text as the dialogs' paste commands take it, through the program's clipboard on
// Qt's offscreen platform: the input (a CP932 text) is put on the clipboard as another
// program's Unicode text would be, and read back. The text read ends before its first zero
// and is the CP932 form of what the clipboard holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/clipboard_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/gui/clipboard.h"
#include "platform/text.h"

// Font configuration keeps its caches for the process's life; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(mvxfuzz::Bytes(data, size));
    if (!plat::SetClipboardText(input)) __builtin_trap();
    std::string out = "old";
    if (!ReadClipboardText(out, false)) {
        // Only a clipboard left without text may refuse, and then it keeps the old text.
        if (out != "old") __builtin_trap();
        return 0;
    }
    const std::string held = plat::ToCp932(plat::ToUtf8(input));
    if (out != held.substr(0, held.find('\0'))) __builtin_trap();
    return 0;
}
