// Reference results of the FFT tests (tests/fixtures/dsp/fft_*.txt, made by
// make_fft_fixtures.py with numpy/scipy) and the input generator both sides share.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/build_paths.h"

namespace fftref {

using Blocks = std::map<std::string, std::vector<double>>;

// Blocks of "name count" followed by count values; empty when the file cannot be read.
inline Blocks Load(const std::string& name) {
    Blocks blocks;
    std::ifstream in(mvxtest::FixturePath("dsp/" + name));
    std::string key;
    std::size_t count = 0;
    while (in >> key >> count) {
        std::vector<double>& values = blocks[key];
        values.resize(count);
        for (double& v : values) in >> v;
    }
    return blocks;
}

// Uniform noise in [-0.5, 0.5), the generator of make_fft_fixtures.py.
inline std::vector<float> Noise(int n, std::uint64_t seed) {
    std::vector<float> out(n);
    std::uint64_t state = seed;
    for (int i = 0; i < n; ++i) {
        state = (state * 1103515245u + 12345u) % 2147483648u;
        out[i] = static_cast<float>(static_cast<double>(state) / 2147483648.0 - 0.5);
    }
    return out;
}

}  // namespace fftref
