// The FFT-2D pane's computations on recorded data: the spectrum of one frame (4096 and 32768
// samples) against FFTW's power spectrum of a frame of the same size in the same run (goal:
// within 2x), and a time-range average over 10^7 samples in frames of 1024 samples (400
// lines) with 75 % overlap, against FFTW transforming the same frames (frames per second).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_app_settings.h"
#include "tests/manager/monitor_fixture.h"

namespace {

// A data manager with one analog channel of the given samples at 1000 Hz, current for the graphs.
struct Recorded {
    explicit Recorded(int samples) {
        mvxtest::MonitorChannel channel;
        channel.id = 1;
        channel.capacity = samples;
        mvxtest::BuildMonitorBlock(dm, {channel});
        const std::vector<float> values = Frame(samples);
        std::copy(values.begin(), values.end(), dm.GetChanData(0)->Values());
        SetGraphDataManager(&dm);
        SpectrumAppSettings app;
        app.analysisFramePos = 0;
        SetSpectrumAppSettings(app);
        graph.settings.analysis.channel = 1;
    }
    ~Recorded() { SetGraphDataManager(nullptr); }
    CLxDataManager dm;
    CFft2DGraph graph{0, 0, nullptr};
};

#ifdef MVX_HAVE_FFTW
void BM_Fft2DFrameSpectrumRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Recorded recorded(2 * n);
    recorded.graph.settings.analysis.lines = static_cast<int>(n / 2.56);
    Fftw fftw(n);
    RunAgainstReference(
        state, "fftw",
        [&] {
            recorded.graph.ComputeFrameSpectrum(100.0);
            return recorded.graph.overall;
        },
        [&] { return fftw.Run(); });
}
BENCHMARK(BM_Fft2DFrameSpectrumRatio)->Arg(4096)->Arg(32768);

void BM_Fft2DRangeAveraging(benchmark::State& state) {
    constexpr int kSamples = 10000000, kFrame = 1024;
    Recorded recorded(kSamples);
    CFft2DGraph& graph = recorded.graph;
    graph.settings.analysis.lines = 400;
    graph.settings.rangeAveraging.overlap = 75;
    Fftw fftw(kFrame);
    const float* samples = recorded.dm.GetChanData(0)->Values();
    const int step = kFrame / 4;
    std::size_t frames = 0;
    RunAgainstReference(
        state, "fftw",
        [&] {
            // The computation of a range recalculation, without its wait cursor.
            graph.ComputeRangeFrames(0.0, kSamples - 1.0);
            graph.AverageFrames(1);
            frames += graph.frames.size();
            return graph.overall;
        },
        [&] {
            double sum = 0.0;
            for (int start = 0; start + kFrame <= kSamples; start += step) {
                std::copy(samples + start, samples + start + kFrame, fftw.input.begin());
                sum += fftw.Run();
            }
            return sum;
        });
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft2DRangeAveraging)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
