// Bytes of RIFF/WAVE files for the tests of the WAVE reader and player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mvxtest {

inline std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

inline std::string Chunk(std::string_view id, std::string_view body) {
    return std::string(id) + Le(static_cast<std::uint32_t>(body.size()), 4) + std::string(body);
}

// The 16 bytes of a "fmt " chunk; `align` -1 takes the right block size.
inline std::string WaveFormat(int tag, int channels, int rate, int bits, int align = -1) {
    if (align < 0) align = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

inline std::string Riff(std::string_view chunks, std::string_view form = "WAVE") {
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + std::string(form) +
           std::string(chunks);
}

// The layout the program writes: "fmt " then "data", 16-bit samples.
inline std::string ProgramWave(int channels, int rate, int frames) {
    std::string samples;
    for (int i = 0; i < frames * channels; ++i) samples += Le(static_cast<std::uint16_t>(i * 37), 2);
    return Riff(Chunk("fmt ", WaveFormat(1, channels, rate, 16)) + Chunk("data", samples));
}

}  // namespace mvxtest
