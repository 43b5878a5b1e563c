// The cross-channel panes while monitoring and their CSV output, against references in the same
// run: one monitor tick of the overlap average with 999 kept frames at N 8192 (correlation and
// coherence) next to FFTW transforming that tick's frames and forming the same products (goal
// within 3x, whatever the kept count); the full CSV list of 32768 rows against a
// plain fprintf loop (goal 1.5x). The *VsFftw and *VsFprintf benchmarks run ours and the
// reference alternately in one loop and report ours/<reference>.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "manager/lx_data_manager.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "tests/manager/monitor_fixture.h"

namespace {

std::string BenchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("mvx_bench_corr_") + name)).string();
}

constexpr int kTickN = 8192;
constexpr int kKept = 999;

// Two monitored channels (ids 1 and 2) whose rings of 65536 samples are full, current while it
// lives.
struct Monitored {
    Monitored() {
        std::vector<mvxtest::MonitorChannel> channels(2);
        for (int i = 0; i < 2; ++i) {
            channels[i].id = i + 1;
            channels[i].capacity = 65536;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        const std::vector<float> x = Frame(65536 + 37);
        for (int id : {1, 2}) {
            ChanData& d = *dm.GetChanData(dm.FindChanData(id));
            for (int i = 0; i < d.dtCount; ++i) d.Values()[i] = x[i + (id == 2 ? 37 : 0)];
            d.sampleCount = d.dtCount;
            d.writeIndex = 0;
            d.wrapped = 1;
        }
        dm.SetStateFlags(kStateMonitoring);
        previous = SetGraphDataManager(&dm);
    }
    ~Monitored() { SetGraphDataManager(previous); }
    CLxDataManager dm;
    CDataManager* previous = nullptr;
};

// A monitor tick of the overlap average with 999 frames kept: the correlation's or the
// coherence's computation.
template <typename Computation, typename Settings>
struct Tick {
    template <typename... Extra>
    explicit Tick(const Settings& made, Extra... extra) : settings(made), c(settings, extra...) {
        c.BeginMonitor(kKept);
        for (int i = 0; i < kKept; ++i) c.ComputeMonitorOverlapAverage();
    }
    auto Run() { return c.ComputeMonitorOverlapAverage(); }
    Monitored m;
    Settings settings;
    Computation c;
};

struct CorrelationTick : Tick<CCorrelationComputation, CorrGraphSettings> {
    CorrelationTick() : Tick(Settings(), true) {}
    static CorrGraphSettings Settings() {
        CorrGraphSettings settings{};
        CorrDisplayOptions options{};
        InitCorrGraphSettings(&settings, &options);
        settings.channelA = 1;
        settings.channelB = 2;
        settings.frameLength = kTickN;
        settings.realtimeAveraging.mode = 1;
        return settings;
    }
};

struct CoherenceTick : Tick<CCoherenceComputation, SpectrumGraphSettings> {
    CoherenceTick() : Tick(Settings()) {}
    static SpectrumGraphSettings Settings() {
        SpectrumGraphSettings settings{};
        settings.analysis.channel = 1;
        settings.analysis.inputChannel = 2;
        settings.analysis.lines = 3200;  // N 8192
        settings.analysis.window = 1;
        settings.liveAveraging.mode = 1;
        return settings;
    }
};

template <typename T>
void BM_MonitorTick(benchmark::State& state) {
    T tick;
    for (auto _ : state) benchmark::DoNotOptimize(tick.Run());
    state.counters["kept"] = tick.c.liveFrames().Count();
}
BENCHMARK(BM_MonitorTick<CorrelationTick>)->Name("BM_MonitorTickCorrelation")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonitorTick<CoherenceTick>)->Name("BM_MonitorTickCoherence")->Unit(benchmark::kMicrosecond);

#ifdef MVX_HAVE_FFTW
// Against FFTW transforming the tick's frames and forming what the pane's average takes of them:
// two r2c, then the product and one c2r (correlation) or conj(X)·Y, |X|² and |Y|² (coherence).
void BM_MonitorTickCorrelationVsFftw(benchmark::State& state) {
    CorrelationTick tick;
    FftwCrossProduct fftw(kTickN, 37);
    RunAgainstReference(
        state, "fftw", [&] { return tick.Run(); },
        [&] {
            fftw.Run();
            return fftw.Back();
        });
    state.counters["kept"] = tick.c.liveFrames().Count();
    LabelBuild(state);
}
BENCHMARK(BM_MonitorTickCorrelationVsFftw)->Unit(benchmark::kMicrosecond);

void BM_MonitorTickCoherenceVsFftw(benchmark::State& state) {
    CoherenceTick tick;
    FftwCrossProduct fftw(kTickN, 37, AutoProducts::kBoth);
    RunAgainstReference(
        state, "fftw", [&] { return tick.Run(); },
        [&] {
            fftw.Run();
            return fftw.fx;
        });
    state.counters["kept"] = tick.c.liveFrames().Count();
    ReportFftwGoal(state, "4g coherence live tick / FFTW", 3.0);
}
BENCHMARK(BM_MonitorTickCoherenceVsFftw)->Unit(benchmark::kMicrosecond);
#endif

std::vector<float> CsvValues() {
    std::vector<float> v(32768);
    for (int i = 0; i < 32768; ++i) v[i] = static_cast<float>(std::cos(i * 0.01) * 0.98712);
    return v;
}

// The full list of 32768 rows against a plain fprintf loop writing the same values.
void BM_FullCsv32768VsFprintf(benchmark::State& state) {
    const std::vector<float> values = CsvValues();
    CrossChannelCsvList list;
    list.values = values.data();
    list.count = 32768;
    list.origin = -16384 * 0.125;
    list.step = 0.125;
    list.fullHeader = "時間(ms),相関度";
    const std::string path = BenchFile("full.CSV");
    const std::string plainPath = BenchFile("plain.CSV");
    GraphErrorRecord error;
    auto plain = [&] {
        std::FILE* f = std::fopen(plainPath.c_str(), "w");
        std::fprintf(f, "%s\n", "時間(ms),相関度");
        for (int i = 0; i < 32768; ++i)
            std::fprintf(f, "%g,%g\n", -16384 * 0.125 + i * 0.125, static_cast<double>(values[i]));
        return std::fclose(f);
    };
    RunAgainstReference(
        state, "fprintf", [&] { return WriteCrossChannelCsv(path.c_str(), false, "", list, &error); }, plain);
    std::filesystem::remove(path);
    std::filesystem::remove(plainPath);
}
BENCHMARK(BM_FullCsv32768VsFprintf)->Unit(benchmark::kMillisecond);

}  // namespace
