// Power spectra of our transform against FFTW's real transform of the same frames, in single and
// in double precision (goals: N 4096 against double and N 32768 against single precision within
// 1.5x), and the realtime accumulator fed by 16 channels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "dsp/fft_transform.h"
#include "dsp/realtime_spectrum.h"

namespace {

struct Ours {
    explicit Ours(int n) : input(Frame(n)), frame(n) { transform.SetSize(n); }
    double Run() {
        std::copy(input.begin(), input.end(), frame.begin());
        return transform.PowerSpectrum(frame.data());
    }
    CFftTransform transform;
    std::vector<float> input, frame;
};

void BM_OurPowerSpectrum(benchmark::State& state) {
    Ours ours(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ours.Run());
}
BENCHMARK(BM_OurPowerSpectrum)->Arg(1024)->Arg(4096)->Arg(32768);

#ifdef MVX_HAVE_FFTW
void BM_FftwPowerSpectrum(benchmark::State& state) {
    Fftw fftw(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(fftw.Run());
}
BENCHMARK(BM_FftwPowerSpectrum)->Arg(1024)->Arg(4096)->Arg(32768);

// Both in one loop, alternating, so that the ratio sees the same machine state. Our transform
// runs in double: against FFTW's single-precision transform, and its double one; the goal at
// size goalN.
template <typename Reference>
void PowerSpectrumAgainst(benchmark::State& state, int goalN, const std::string& goal) {
    const int n = static_cast<int>(state.range(0));
    Ours ours(n);
    Reference fftw(n);
    RunAgainstReference(
        state, "fftw", [&] { return ours.Run(); }, [&] { return fftw.Run(); });
    if (n == goalN)
        ReportFftwGoal(state, goal, 1.5);
    else
        LabelBuild(state);
}

void BM_PowerSpectrumRatio(benchmark::State& state) {
    PowerSpectrumAgainst<Fftw>(state, 32768, "4b power N 32768 float / FFTW");
}
BENCHMARK(BM_PowerSpectrumRatio)->Arg(1024)->Arg(4096)->Arg(32768);

void BM_PowerSpectrumDoubleRatio(benchmark::State& state) {
    PowerSpectrumAgainst<FftwDouble>(state, 4096, "4a power N 4096 double / FFTW");
}
BENCHMARK(BM_PowerSpectrumDoubleRatio)->Arg(4096)->Arg(32768);
#endif

// One second of 16 channels at 100 kHz into accumulators of 1600 lines (N = 4096), 75 % overlap,
// pushed in the stretches of 1024 samples that the monitor's feed hands over.
void BM_RealtimeSpectrumPush(benchmark::State& state) {
    constexpr int kChannels = 16, kRate = 100000;
    SpectrumAnalysisRecord params = {};
    params.lines = 1600;
    params.window = kFftWindowHanning;
    params.overlap = 75;
    SpectrumAveraging averaging = {};
    averaging.mode = 1;
    averaging.count = 8;
    std::vector<std::unique_ptr<CRealtimeSpectrum>> spectra;
    for (int c = 0; c < kChannels; ++c) {
        spectra.push_back(std::make_unique<CRealtimeSpectrum>());
        spectra.back()->Setup(params, averaging, kRate);
    }
    const std::vector<float> samples = Frame(kRate);
    for (auto _ : state) {
        for (auto& spectrum : spectra)
            for (int at = 0; at < kRate; at += 1024)
                spectrum->PushSamples(samples.data() + at, std::min(1024, kRate - at));
        benchmark::DoNotOptimize(spectra.front()->result.overall);
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kRate);
}
BENCHMARK(BM_RealtimeSpectrumPush)->Unit(benchmark::kMillisecond);

}  // namespace
