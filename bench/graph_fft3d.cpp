// The FFT-3D view's short-time spectrum list over 10^7 samples in frames of 1024 samples (400
// lines) with 90 % overlap, against FFTW transforming the same frames in the same run (goal:
// within 1.5x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/fftw_power.h"
#include "graph/spectrum/short_time_spectrum_list.h"

namespace {

void BM_Fft3DSpectrumList(benchmark::State& state) {
    constexpr int kSamples = 10'000'000;
    const std::vector<float> samples = Frame(kSamples);
    ShortTimeSpectrumParams p;
    p.lines = 400;
    p.overlap = 90;
    p.memoryLimit = std::uint64_t{1} << 34;
    CShortTimeSpectrumList list;
    std::int64_t frames = 0;
    for (auto _ : state) {
        list.Compute(samples.data(), kSamples, 1000.0, p);
        frames += static_cast<std::int64_t>(list.PowerFrames().size());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft3DSpectrumList)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef MVX_HAVE_FFTW
// The same frame positions through FFTW's real transform and the same power loop.
void BM_Fft3DSpectrumListFftw(benchmark::State& state) {
    constexpr int kSamples = 10'000'000, kN = 1024, kStep = 103;
    const std::vector<float> samples = Frame(kSamples);
    Fftw fftw(kN);
    std::vector<float> kept(401);
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::int64_t pos = 0; pos <= kSamples - kN; pos += kStep, ++frames) {
            std::copy(samples.begin() + pos, samples.begin() + pos + kN, fftw.input.begin());
            benchmark::DoNotOptimize(fftw.Run());
            std::copy(fftw.frame.begin(), fftw.frame.begin() + 401, kept.begin());
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft3DSpectrumListFftw)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
