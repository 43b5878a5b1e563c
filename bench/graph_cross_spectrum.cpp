// The cross-spectrum and FRF panes' computations against FFTW in the same run: one
// cross-spectrum frame of 4096 and 32768 samples against FFTW's two r2c and the conjugate
// product (goal 1.5x); the averaged FRF over 10^7 samples, 1600 lines, 75 % overlap, against
// FFTW's two r2c a frame (BM_AveragedCoherenceFftw of graph_crosschannel.cpp, goal 1.5x).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/cross_spectrum_compute.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "manager/lx_data_manager.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kLongSamples = 10'000'000;

// Channels 1 (response) and 2 (input) of `samples` samples at 1024 Hz, current while it lives.
struct Pair {
    explicit Pair(int samples) {
        std::vector<mvxtest::MonitorChannel> channels(2);
        for (int i = 0; i < 2; ++i) {
            channels[i].id = i + 1;
            channels[i].capacity = samples;
            channels[i].rate = 1024.0;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        const std::vector<float> x = Frame(samples);
        float* response = dm.GetChanData(dm.FindChanData(1))->Values();
        float* input = dm.GetChanData(dm.FindChanData(2))->Values();
        for (int i = 0; i < samples; ++i) {
            input[i] = x[i];
            response[i] = i > 0 ? 0.5f * (x[i] + x[i - 1]) : x[i];
        }
        previous = SetGraphDataManager(&dm);
    }
    ~Pair() { SetGraphDataManager(previous); }
    CLxDataManager dm;
    CDataManager* previous = nullptr;
};

SpectrumGraphSettings Settings(int lines, int overlap) {
    SpectrumGraphSettings settings;
    InitCrossSpectrumSettings(&settings, nullptr);
    settings.analysis.channel = 1;
    settings.analysis.inputChannel = 2;
    settings.analysis.lines = lines;
    settings.rangeAveraging.overlap = overlap;
    return settings;
}

void BM_CrossSpectrumFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Pair data(2 * n + 16);
    SpectrumGraphSettings settings = Settings(static_cast<int>(n / 2.56), 10);
    CCrossSpectrumComputation cross(settings, false);
    const double t = n * 1000.0 / 1024.0;  // centred on sample n
    for (auto _ : state) {
        cross.ComputeFrame(t);
        benchmark::DoNotOptimize(cross.display().values.data());
    }
    state.counters["lines"] = cross.display().count;
}
BENCHMARK(BM_CrossSpectrumFrame)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

void BM_AveragedTransferFunction(benchmark::State& state) {
    Pair data(kLongSamples);
    SpectrumGraphSettings settings = Settings(1600, 75);
    CCrossSpectrumComputation frf(settings, true);
    for (auto _ : state) {
        frf.ComputeAveraged(1, 0.0, (kLongSamples - 1) * 1000.0 / 1024.0);
        benchmark::DoNotOptimize(frf.display().values.data());
    }
    state.counters["frames"] = frf.display().averagedFrameCount;
}
BENCHMARK(BM_AveragedTransferFunction)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef MVX_HAVE_FFTW
// Two r2c and the conjugate product of the halves.
void BM_CrossSpectrumFrameFftw(benchmark::State& state) {
    FftwCrossProduct fftw(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        fftw.Run();
        benchmark::DoNotOptimize(fftw.fx);
    }
}
BENCHMARK(BM_CrossSpectrumFrameFftw)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
