// The tagged-block chain that record files carry behind their fixed parts, read from the
// input's bytes; a chain read is written back and must give the bytes it was read from.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/files/block_chain.h"
#include "fuzz/fuzz_support.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    CBlockChain chain;
    plat::File in;
    if (!in.OpenMemory(input, "rb")) __builtin_trap();
    const bool read = chain.ReadBlocks(in);
    const std::int64_t consumed = in.Tell();
    in.Close();
    if (!read) {
        if (!chain.empty()) __builtin_trap();
        return 0;
    }
    for (const BlockEntry& entry : chain.entries()) (void)chain.FindBlock(entry.key);
    if (chain.empty()) return 0;
    const std::string copy = mvxfuzz::Folder() + "copy.bin";
    plat::File out;
    if (!out.Open(copy, "wb")) __builtin_trap();
    if (!chain.WriteBlocks(out)) __builtin_trap();
    out.Close();
    if (mvxfuzz::ReadFile(copy) != input.substr(0, static_cast<std::size_t>(consumed))) __builtin_trap();
    return 0;
}
