// The constants file as the calculations take it: the input is "MvxConstVal.txt", read into a
// list and merged by name over the built-in constants. Every entry comes from one piece of a
// line (at most 1022 bytes); a merged list written back and read again keeps its names, in
// order, wherever a name survives its own line (no comma, no line break).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/constant_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("MvxConstVal.txt", data, size);
    ConstantList read;
    if (ReadConstantsFile(path, read) != 0) __builtin_trap();
    if (read.size() > size) __builtin_trap();
    for (const ConstantEntry& entry : read)
        if (entry.name.size() > 1022) __builtin_trap();

    ConstantList merged = BuiltinConstants();
    for (const ConstantEntry& entry : read) SetConstant(merged, entry);
    for (const ConstantEntry& entry : merged) {
        const int at = FindConstant(merged, entry.name);
        if (at < 0 || merged[static_cast<std::size_t>(at)].name != entry.name) __builtin_trap();
    }

    ConstantList plain;
    for (const ConstantEntry& entry : merged)
        if (!entry.name.empty() && entry.name.find_first_of(",\r\n") == std::string::npos &&
            entry.name.size() < 900)
            plain.push_back(entry);
    const std::string copy = mvxfuzz::Folder() + "copy.txt";
    if (WriteConstantsFile(copy, plain) != 0) __builtin_trap();
    ConstantList back;
    if (ReadConstantsFile(copy, back) != 0 || back.size() != plain.size()) __builtin_trap();
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (back[i].name != plain[i].name) __builtin_trap();
    return 0;
}
