// Text conversion runs for every label and file name shown; it must cost little next to a copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/text.h"

namespace {

// Whole units are appended until the size is reached, so the text may run past `bytes` but never
// ends inside a character; zero gives an empty string.
std::string JapaneseText(std::size_t bytes) {
    const std::string unit = "試験条件 ch1 振動ﾃﾞｰﾀ ";
    std::string s;
    while (s.size() < bytes) s += unit;
    return s;
}

void BM_CopyReference(benchmark::State& state) {
    std::string in = JapaneseText(static_cast<std::size_t>(state.range(0)));
    std::string out(in.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    // The rate is taken from in.size(), since the text usually overshoots the size asked for.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_CopyReference)->Arg(64)->Arg(4096);

void BM_Cp932ToUtf8(benchmark::State& state) {
    std::string in = JapaneseText(static_cast<std::size_t>(state.range(0)));
    // Declared outside the loop, so every pass hands over the same string object and storage it
    // already holds can be used again.
    std::string out;
    for (auto _ : state) {
        plat::Cp932ToUtf8(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Cp932ToUtf8)->Arg(64)->Arg(4096);

}  // namespace
