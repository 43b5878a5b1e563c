// The cross-spectrum and FRF panes' computations against FFTW in the same run: one
// cross-spectrum frame of 4096 and 32768 samples against FFTW's two r2c and the conjugate
// product (goal 1.5x); the averaged FRF over 10^7 samples, 1600 lines, 75 % overlap, against
// FFTW's two r2c a frame (BM_AveragedCoherenceFftw of graph_crosschannel.cpp, goal 1.5x).
#include <benchmark/benchmark.h>

#include <complex>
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
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> x = Frame(2 * n);
    float* in = fftwf_alloc_real(n);
    fftwf_complex* fx = fftwf_alloc_complex(n / 2 + 1);
    fftwf_complex* fy = fftwf_alloc_complex(n / 2 + 1);
    fftwf_plan forwardX = fftwf_plan_dft_r2c_1d(n, in, fx, FFTW_MEASURE);
    fftwf_plan forwardY = fftwf_plan_dft_r2c_1d(n, in, fy, FFTW_MEASURE);
    for (auto _ : state) {
        std::copy(x.begin(), x.begin() + n, in);
        fftwf_execute(forwardX);
        std::copy(x.begin() + 1, x.begin() + 1 + n, in);
        fftwf_execute(forwardY);
        for (int k = 0; k <= n / 2; ++k) {
            const std::complex<float> p =
                std::conj(std::complex<float>(fx[k][0], fx[k][1])) * std::complex<float>(fy[k][0], fy[k][1]);
            fx[k][0] = p.real();
            fx[k][1] = p.imag();
        }
        benchmark::DoNotOptimize(fx);
    }
    fftwf_destroy_plan(forwardX);
    fftwf_destroy_plan(forwardY);
    fftwf_free(in);
    fftwf_free(fx);
    fftwf_free(fy);
}
BENCHMARK(BM_CrossSpectrumFrameFftw)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
