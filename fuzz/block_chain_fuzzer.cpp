// The tagged-block chain that record files carry behind their fixed parts, read from a file
// and written back.
#include <cstdint>
#include <string>

#include "data/files/block_chain.h"
#include "fuzz/fuzz_support.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("blocks.bin", data, size);
    CBlockChain chain;
    plat::File in;
    if (!in.Open(path, "rb")) __builtin_trap();
    const bool read = chain.ReadBlocks(in);
    in.Close();
    if (!read) {
        if (!chain.empty()) __builtin_trap();
        return 0;
    }
    for (const BlockEntry& entry : chain.entries()) (void)chain.FindBlock(entry.key);
    plat::File out;
    if (!out.Open(mvxfuzz::Folder() + "copy.bin", "wb")) __builtin_trap();
    if (!chain.WriteBlocks(out)) __builtin_trap();
    out.Close();
    return 0;
}
