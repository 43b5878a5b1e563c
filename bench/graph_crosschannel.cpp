// The cross-channel panes' computations against references in the same run: a cross-
// correlation frame of 4096 and of 32768 samples against FFTW's two r2c, the product and one
// c2r (goal within 2x); the averaged coherence over 10^7 samples, 1600 lines, 75 % overlap,
// against FFTW's two r2c a frame and the same products summed (goal 1.5x); the DC cut of 10^7
// samples against a plain fused loop over the same sections (goal 1.1x). The *VsFftw and *VsPlain
// benchmarks run ours and the reference alternately in one loop and report ours/<reference>.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "bench/plain_cascade.h"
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

// The cross-correlation pane's computation of one frame of n samples, centred on sample n.
struct CorrelationFrame {
    explicit CorrelationFrame(int size)
        : n(size), data(2 * size + 16), settings(Settings(size)), cross(settings, true) {}
    static CorrGraphSettings Settings(int size) {
        CorrGraphSettings settings;
        InitCorrGraphSettings(&settings, nullptr);
        settings.channelA = 1;
        settings.channelB = 2;
        settings.frameLength = size;
        return settings;
    }
    const float* Run() {
        cross.ComputeFrame(n);
        return cross.result().values.data();
    }
    int n;
    Recorded data;
    CorrGraphSettings settings;
    CCorrelationComputation cross;
};

void BM_CrossCorrelationFrame(benchmark::State& state) {
    CorrelationFrame frame(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(frame.Run());
}
BENCHMARK(BM_CrossCorrelationFrame)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

// The coherence pane averaged over 10^7 samples: 1600 lines, 75 % overlap.
struct AveragedCoherence {
    AveragedCoherence() : data(kLongSamples), settings(Settings()), coherence(settings) {}
    static SpectrumGraphSettings Settings() {
        SpectrumGraphSettings settings;
        InitCoherenceSettings(&settings, nullptr);
        settings.analysis.channel = 2;
        settings.analysis.inputChannel = 1;
        settings.analysis.lines = 1600;
        settings.rangeAveraging.overlap = 75;
        return settings;
    }
    const float* Run() {
        coherence.ComputeAveraged(1, 0.0, kLongSamples - 1);
        return coherence.result().values.data();
    }
    Recorded data;
    SpectrumGraphSettings settings;
    CCoherenceComputation coherence;
};

void BM_AveragedCoherence(benchmark::State& state) {
    AveragedCoherence c;
    for (auto _ : state) benchmark::DoNotOptimize(c.Run());
    state.counters["frames"] = c.coherence.result().averagedFrameCount;
}
BENCHMARK(BM_AveragedCoherence)->Unit(benchmark::kMillisecond)->Iterations(2);

// The DC cut against a plain fused loop over the same sections.
void BM_DcCutVsPlainBiquads(benchmark::State& state) {
    const std::vector<float> x = Frame(kLongSamples);
    std::vector<float> y(kLongSamples), plain(kLongSamples);
    CButterworthFilter filter;
    filter.Design(1, 0.0f, 0.5f / 1000.0f, 3);
    RunAgainstReference(
        state, "plain",
        [&] {
            filter.Filter(kLongSamples, x.data(), y.data());
            return y.data();
        },
        [&] {
            PlainCascade(filter, kLongSamples, x.data(), plain.data());
            return plain.data();
        });
}
BENCHMARK(BM_DcCutVsPlainBiquads)->Unit(benchmark::kMillisecond);

#ifdef MVX_HAVE_FFTW
// Against two r2c, the conjugate product and one c2r.
void BM_CrossCorrelationFrameVsFftw(benchmark::State& state) {
    CorrelationFrame frame(static_cast<int>(state.range(0)));
    FftwCrossProduct fftw(frame.n, 37);
    RunAgainstReference(
        state, "fftw", [&] { return frame.Run(); },
        [&] {
            fftw.Run();
            return fftw.Back();
        });
    LabelBuild(state);
}
BENCHMARK(BM_CrossCorrelationFrameVsFftw)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

// Against two r2c a frame, conj(X)·Y, |X|² and |Y|² summed, and the coherence of each bin.
void BM_AveragedCoherenceVsFftw(benchmark::State& state) {
    AveragedCoherence c;
    FftwFramePairs fftw(kLongSamples, AutoProducts::kBoth);
    RunAgainstReference(
        state, "fftw", [&] { return c.Run(); }, [&] { return fftw.Run(); });
    state.counters["frames"] = c.coherence.result().averagedFrameCount;
    ReportFftwGoal(state, "4e averaged coherence / FFTW", 1.5);
}
BENCHMARK(BM_AveragedCoherenceVsFftw)->Unit(benchmark::kMillisecond)->Iterations(2);
#endif

}  // namespace
