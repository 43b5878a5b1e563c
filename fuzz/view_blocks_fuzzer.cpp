// The block readers a views section is read with (the section's own reader comes with the view
// set): the input's bytes as a stream of a 132-byte section header and then blocks, each
// chosen by a kind byte: a 222-byte graph block, or an older graph settings record of one of
// the sizes the converters take, converted into the current record. Whole blocks are read or
// none; the header and graph blocks written back give the bytes read.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/condition/settings_converters.h"
#include "data/files/record_io.h"
#include "fuzz/fuzz_support.h"
#include "platform/file.h"

namespace {

// Reads n bytes into a buffer of exactly n; null when fewer remain.
std::unique_ptr<unsigned char[]> Take(plat::File& in, std::int64_t n, int (*read)(void*, plat::File*)) {
    const std::int64_t remaining = RemainingBytes(in);
    std::unique_ptr<unsigned char[]> block(new unsigned char[static_cast<std::size_t>(n)]);
    const int result = read ? read(block.get(), &in) : ReadBlock(block.get(), n, &in);
    if ((result == 0) != (remaining >= n)) __builtin_trap();
    if (result != 0) return nullptr;
    return block;
}

// Converts an old record into a current one whose bytes start as a known pattern.
void Convert(const unsigned char* old, std::size_t newSize, void (*upgrade)(void*, const void*),
             bool keepsTail) {
    std::unique_ptr<unsigned char[]> current(new unsigned char[newSize]);
    std::memset(current.get(), 0xA5, newSize);
    upgrade(current.get(), old);
    // Every layout keeps its first 40 bytes (the record's name) in place.
    if (!keepsTail && std::memcmp(current.get(), old, 40) != 0) __builtin_trap();
    if (keepsTail)
        for (std::size_t i = 2108; i < newSize; ++i)
            if (current[i] != 0xA5) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    plat::File in;
    if (!in.OpenMemory(input, "rb")) __builtin_trap();
    const std::string copyPath = mvxfuzz::Folder() + "views.bin";
    plat::File copy;
    if (!copy.Open(copyPath, "wb")) __builtin_trap();
    std::string expected;

    if (auto header = Take(in, 132, ReadBlock132)) {
        if (WriteBlock132(header.get(), &copy) != 0) __builtin_trap();
        expected.append(reinterpret_cast<const char*>(header.get()), 132);
        for (int blocks = 0; blocks < 64; ++blocks) {
            const auto kind = Take(in, 1, nullptr);
            if (!kind) break;
            switch (kind[0] % 5) {
                case 0:
                    if (auto graph = Take(in, 222, ReadBlock222)) {
                        if (WriteGraphBaseBlock(graph.get(), &copy) != 0) __builtin_trap();
                        expected.append(reinterpret_cast<const char*>(graph.get()), 222);
                    }
                    break;
                case 1:
                    if (auto old = Take(in, kOldTySettingsSize, nullptr))
                        Convert(old.get(), kTySettingsSize, UpgradeTYSettingsFrom298, false);
                    break;
                case 2:
                    if (auto old = Take(in, kFftSettings870Size, nullptr))
                        Convert(old.get(), kFftSettingsSize, UpgradeFftSettingsFrom870, false);
                    break;
                case 3:
                    if (auto old = Take(in, kFftSettings1525Size, nullptr))
                        Convert(old.get(), kFftSettingsSize, UpgradeFftSettingsFrom1525, false);
                    break;
                default:
                    if (auto old = Take(in, kCampbellSettingsSize, nullptr))
                        Convert(old.get(), kCampbellSettingsSize, UpgradeCampbellSettings, true);
                    break;
            }
        }
    }
    if (!copy.Close()) __builtin_trap();
    if (mvxfuzz::ReadFile(copyPath) != expected) __builtin_trap();
    return 0;
}
