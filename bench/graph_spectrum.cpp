// The FFT-2D pane's computations on recorded data: the spectrum of one frame (4096 and 32768
// samples) against FFTW's power spectrum of a frame of the same size in the same run (goal:
// within 2x), and a time-range average over 10^7 samples in frames of 1024 samples (400
// lines) with 75 % overlap, against FFTW transforming the same frames (frames per second);
// and one monitor tick of three FFT-2D panes (goal: under 10 ms, spectra and drawing on the
// raster DC) against FFTW's power spectra of the same three frames: frames of 4096 samples
// (1600 lines) and, as the nearest resolution above 4096 lines, of 16384 samples (6400 lines);
// and the spectra alone of sixteen panes reading their frames out of wrapped rings, against
// FFTW's power spectra of the same frames copied out of the same rings (goal: within 2x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/data_file_manager.h"
#include "platform/gui/image_dc.h"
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
        GraphAppSettings app;
        app.analysisFramePos = 0;
        SetGraphAppSettings(app);
        graph.settings().analysis.channel = 1;
    }
    ~Recorded() { SetGraphDataManager(nullptr); }
    CLxDataManager dm;
    CFft2DGraph graph{0, 0, nullptr};
};

#ifdef MVX_HAVE_FFTW
// Channels 1 .. count of a monitor, each with a ring of `ring` samples at `rate` Hz that has
// received `pushed` samples of a sine of its own frequency; the manager is left monitoring.
void FillLiveRings(CDataFileManager& dm, int count, int ring, double rate, int pushed) {
    std::vector<mvxtest::MonitorChannel> channels(count);
    for (int c = 0; c < count; ++c) {
        channels[c].id = c + 1;
        channels[c].capacity = ring;
        channels[c].rate = rate;
    }
    mvxtest::BuildMonitorBlock(dm, channels);
    for (int c = 0; c < count; ++c) {
        std::vector<std::uint16_t> words(pushed);
        for (int i = 0; i < pushed; ++i)
            words[i] =
                static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.01 * (c + 1))));
        mvxtest::Put(dm, c + 1, words);
    }
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
}

void BM_Fft2DFrameSpectrumRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Recorded recorded(2 * n);
    recorded.graph.settings().analysis.lines = static_cast<int>(n / 2.56);
    Fftw fftw(n);
    RunAgainstReference(
        state, "fftw",
        [&] {
            recorded.graph.analysis().spectrum().ComputeFrameSpectrum(100.0);
            return recorded.graph.ResultSet().overall;
        },
        [&] { return fftw.Run(); });
}
BENCHMARK(BM_Fft2DFrameSpectrumRatio)->Arg(4096)->Arg(32768);

void BM_Fft2DRangeAveraging(benchmark::State& state) {
    constexpr int kSamples = 10000000, kFrame = 1024;
    Recorded recorded(kSamples);
    CFft2DGraph& graph = recorded.graph;
    graph.settings().analysis.lines = 400;
    graph.settings().rangeAveraging.overlap = 75;
    Fftw fftw(kFrame);
    const float* samples = recorded.dm.GetChanData(0)->Values();
    const int step = kFrame / 4;
    std::size_t frames = 0;
    RunAgainstReference(
        state, "fftw",
        [&] {
            // The computation of a range recalculation, without its wait cursor.
            graph.analysis().spectrum().ComputeRangeFrames(0.0, kSamples - 1.0);
            graph.analysis().spectrum().AverageFrames(1);
            frames += graph.ResultSet().frames.size();
            return graph.ResultSet().overall;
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

// Three panes of a multi view (three rows of 1280 x 300 pixels) while monitoring: each tick
// every pane takes the newest frame of its channel's ring (40960 Hz), computes, converts and
// draws its spectrum, grid, labels and read-outs. The frames are powers of two, so a
// resolution is 25 x 2^k lines.
void BM_Fft2DMonitorTick(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC image(1280, 900);  // starts the application
    const int kLines = static_cast<int>(state.range(0));
    constexpr int kPanes = 3, kRing = 32768;
    CDataFileManager dm;
    FillLiveRings(dm, kPanes, kRing, 40960.0, kRing);
    CDataManager* previous = SetGraphDataManager(&dm);
    std::vector<std::unique_ptr<CFft2DGraph>> panes;
    for (int p = 0; p < kPanes; ++p) {
        auto pane = std::make_unique<CFft2DGraph>(2, p, nullptr);
        pane->SetRect(RECT{0, 0, 1280, 900});
        pane->settings().analysis.channel = p + 1;
        pane->settings().analysis.lines = kLines;
        pane->settings().ampAxis.end = 1e7;
        pane->settings().ampAxis.perDiv = 1e6;
        pane->settings().freqAxis.end = 16000.0;
        pane->settings().freqAxis.perDiv = 1600.0;
        panes.push_back(std::move(pane));
    }
    const int n = static_cast<int>(kLines * 2.56);
    std::vector<std::unique_ptr<Fftw>> fftw;
    for (int p = 0; p < kPanes; ++p) fftw.push_back(std::make_unique<Fftw>(n));
    RunAgainstReference(
        state, "fftw",
        [&] {
            for (auto& pane : panes) pane->DrawMonitor(image.GetDC());
            return panes[0]->ResultSet().displayOverall;
        },
        [&] {
            double sum = 0.0;
            for (auto& f : fftw) sum += f->Run();
            return sum;
        });
    state.counters["lines"] = panes[0]->ResultSet().displayCount;  // 0 would mean no spectrum was drawn
    SetGraphDataManager(previous);
}
BENCHMARK(BM_Fft2DMonitorTick)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

// Sixteen FFT-2D panes while monitoring 16 channels at 102.4 kHz (rings of one second, wrapped,
// so that every newest frame runs across a ring's end): each pane takes the newest frame of 4096
// samples (1600 lines) out of its channel's ring and computes its power spectrum. The reference
// copies the same 16 frames out of the same rings (two copies each) and gives them to FFTW's
// real transform and the same power loop. Goal: at most 2x.
void BM_Fft2DMonitorSpectra16(benchmark::State& state) {
    constexpr int kChannels = 16, kLines = 1600, kRing = 102400, kSkipped = 2;
    const int n = static_cast<int>(kLines * 2.56);
    CDataFileManager dm;
    FillLiveRings(dm, kChannels, kRing, 102400.0, kRing + n / 2);
    CDataManager* previous = SetGraphDataManager(&dm);
    std::vector<std::unique_ptr<CFft2DGraph>> panes;
    std::vector<std::unique_ptr<Fftw>> fftw;
    for (int p = 0; p < kChannels; ++p) {
        auto pane = std::make_unique<CFft2DGraph>(2, p, nullptr);
        pane->settings().analysis.channel = p + 1;
        pane->settings().analysis.lines = kLines;
        pane->settings().analysis.window = kFftWindowHanning;
        pane->settings().analysis.density = 0;
        panes.push_back(std::move(pane));
        fftw.push_back(std::make_unique<Fftw>(n));
    }
    // The newest frame of a ring by plain index arithmetic: the part up to the ring's end, then
    // the part from its start.
    auto copyFrame = [&](int c, float* out) {
        const ChanData& data = *dm.GetChanData(c);
        int start = data.writeIndex - kSkipped - n;
        if (start < 0) start += data.dtCount;
        const int first = std::min(n, data.dtCount - start);
        std::copy_n(data.Values() + start, first, out);
        std::copy_n(data.Values(), n - first, out + first);
    };
    RunAgainstReference(
        state, "fftw",
        [&] {
            double sum = 0.0;
            for (auto& pane : panes) {
                pane->analysis().spectrum().ComputeMonitorSpectrum();
                sum += pane->ResultSet().overall;
            }
            return sum;
        },
        [&] {
            double sum = 0.0;
            for (int c = 0; c < kChannels; ++c) {
                copyFrame(c, fftw[c]->input.data());
                sum += fftw[c]->Run();
            }
            return sum;
        });
    // Both sides must have seen the same frame: their overalls agree to float precision.
    copyFrame(0, fftw[0]->input.data());
    state.counters["overall_diff"] =
        std::abs(panes[0]->ResultSet().overall - fftw[0]->Run()) / std::max(1e-30, fftw[0]->Run());
    SetGraphDataManager(previous);
}
BENCHMARK(BM_Fft2DMonitorSpectra16)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
