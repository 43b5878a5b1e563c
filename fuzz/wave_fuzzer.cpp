// The WAVE reader on the input's bytes, and the sample feed over what it read: whole frames
// only, every byte handed out once.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/wave_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    plat::WavePcm pcm;
    if (plat::ParseWave(input, &pcm) != plat::WaveError::kNone) {
        if (!pcm.data.empty() || pcm.blockAlign != 0) __builtin_trap();  // untouched on failure
        return 0;
    }
    if (pcm.blockAlign == 0 || pcm.data.size() % pcm.blockAlign != 0 || pcm.data.size() > size)
        __builtin_trap();
    if (pcm.blockAlign != pcm.channels * pcm.bitsPerSample / 8) __builtin_trap();
    (void)pcm.DurationMs();

    // The output asks for pieces of a size the input chooses (its first byte), at least one.
    const std::size_t piece = size > 0 ? data[0] + 1u : 1u;
    std::vector<char> out(piece);
    plat::WavePcmFeed feed(&pcm);
    std::size_t handed = 0;
    while (!feed.AtEnd()) {
        const std::size_t n = feed.Read(out.data(), out.size());
        if (n % pcm.blockAlign != 0 || n > piece) __builtin_trap();
        if (n == 0) break;  // a piece smaller than a frame takes nothing
        if (std::string_view(out.data(), n) != std::string_view(pcm.data).substr(handed, n)) __builtin_trap();
        handed += n;
    }
    if (piece >= pcm.blockAlign && handed != pcm.data.size()) __builtin_trap();
    if (feed.Offset() != handed) __builtin_trap();
    return 0;
}
