// The cross-channel panes' computations against references in the same run: a cross-
// correlation frame of 4096 and of 32768 samples against FFTW's two r2c, the product and one
// c2r (goal within 2x); the averaged coherence over 10^7 samples, 1600 lines, 75 % overlap,
// against FFTW's two r2c a frame (goal 1.5x); the DC cut of 10^7 samples against a plain
// biquad loop of the same order (goal 1.1x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/fftw_power.h"
#include "dsp/butterworth_filter.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "manager/lx_data_manager.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kLongSamples = 10'000'000;

// Two recorded channels (ids 1 and 2) of `samples` samples at 1000 Hz, current while it lives.
struct Recorded {
    explicit Recorded(int samples) {
        std::vector<mvxtest::MonitorChannel> channels(2);
        for (int i = 0; i < 2; ++i) {
            channels[i].id = i + 1;
            channels[i].capacity = samples;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        const std::vector<float> x = Frame(samples);
        float* a = dm.GetChanData(dm.FindChanData(1))->Values();
        float* b = dm.GetChanData(dm.FindChanData(2))->Values();
        for (int i = 0; i < samples; ++i) {
            a[i] = x[i];
            b[i] = i >= 37 ? x[i - 37] : 0.0f;
        }
        previous = SetGraphDataManager(&dm);
    }
    ~Recorded() { SetGraphDataManager(previous); }
    CLxDataManager dm;
    CDataManager* previous = nullptr;
};

void BM_CrossCorrelationFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Recorded data(2 * n + 16);
    CorrGraphSettings settings;
    InitCorrGraphSettings(&settings, nullptr);
    settings.channelA = 1;
    settings.channelB = 2;
    settings.frameLength = n;
    CCorrelationComputation cross(settings, true);
    for (auto _ : state) {
        cross.ComputeFrame(n);  // centred on sample n
        benchmark::DoNotOptimize(cross.result().values.data());
    }
}
BENCHMARK(BM_CrossCorrelationFrame)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

void BM_AveragedCoherence(benchmark::State& state) {
    Recorded data(kLongSamples);
    SpectrumGraphSettings settings;
    InitCoherenceSettings(&settings, nullptr);
    settings.analysis.channel = 2;
    settings.analysis.inputChannel = 1;
    settings.analysis.lines = 1600;
    settings.rangeAveraging.overlap = 75;
    CCoherenceComputation coherence(settings);
    for (auto _ : state) {
        coherence.ComputeAveraged(1, 0.0, kLongSamples - 1);
        benchmark::DoNotOptimize(coherence.result().values.data());
    }
    state.counters["frames"] = coherence.result().averagedFrameCount;
}
BENCHMARK(BM_AveragedCoherence)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DcCut(benchmark::State& state) {
    const std::vector<float> x = Frame(kLongSamples);
    std::vector<float> y(kLongSamples);
    CButterworthFilter filter;
    filter.Design(1, 0.0f, 0.5f / 1000.0f, 3);
    for (auto _ : state) {
        filter.Filter(kLongSamples, x.data(), y.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_DcCut)->Unit(benchmark::kMillisecond);

// The same sections as a plain loop: one direct-form-II-transposed biquad after another over
// the whole signal, double state.
void BM_DcCutPlainBiquads(benchmark::State& state) {
    const std::vector<float> x = Frame(kLongSamples);
    std::vector<double> work(kLongSamples);
    std::vector<float> y(kLongSamples);
    CButterworthFilter filter;
    filter.Design(1, 0.0f, 0.5f / 1000.0f, 3);
    for (auto _ : state) {
        for (int i = 0; i < kLongSamples; ++i) work[i] = x[i];
        for (int k = 0; k < filter.GetSectionCount(); ++k) {
            const double* a = filter.GetDenominator(k);
            const double* b = filter.GetNumerator(k);
            double w1 = 0.0, w2 = 0.0;
            for (int i = 0; i < kLongSamples; ++i) {
                const double w0 = work[i] + a[1] * w1 + a[2] * w2;
                work[i] = b[0] * w0 + b[1] * w1 + b[2] * w2;
                w2 = w1;
                w1 = w0;
            }
        }
        for (int i = 0; i < kLongSamples; ++i) y[i] = static_cast<float>(work[i]);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_DcCutPlainBiquads)->Unit(benchmark::kMillisecond);

#ifdef MVX_HAVE_FFTW
// Two r2c, the conjugate product, one c2r.
void BM_CrossCorrelationFrameFftw(benchmark::State& state) {
    FftwCrossProduct fftw(static_cast<int>(state.range(0)), 37);
    float* out = fftwf_alloc_real(fftw.n);
    fftwf_plan back = fftwf_plan_dft_c2r_1d(fftw.n, fftw.fx, out, FFTW_MEASURE);
    for (auto _ : state) {
        fftw.Run();
        fftwf_execute(back);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(back);
    fftwf_free(out);
}
BENCHMARK(BM_CrossCorrelationFrameFftw)->Arg(4096)->Arg(8192)->Arg(32768)->Unit(benchmark::kMicrosecond);

// Two r2c a frame of 4096 samples at the coherence's step of 1024, over 10^7 samples.
void BM_AveragedCoherenceFftw(benchmark::State& state) {
    constexpr int kN = 4096, kStep = 1024;
    const std::vector<float> x = Frame(kLongSamples);
    float* in = fftwf_alloc_real(kN);
    fftwf_complex* fx = fftwf_alloc_complex(kN / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(kN, in, fx, FFTW_MEASURE);
    std::int64_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (std::int64_t pos = 0; pos + kN <= kLongSamples; pos += kStep, ++frames) {
            for (int channel = 0; channel < 2; ++channel) {
                std::copy(x.begin() + pos, x.begin() + pos + kN, in);
                fftwf_execute(plan);
                benchmark::DoNotOptimize(fx);
            }
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(fx);
}
BENCHMARK(BM_AveragedCoherenceFftw)->Unit(benchmark::kMillisecond)->Iterations(2);
#endif

}  // namespace
