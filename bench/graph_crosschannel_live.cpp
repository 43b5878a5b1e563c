// The cross-channel panes while monitoring and their CSV output, against references in the same
// run: one monitor tick of the overlap average with 999 kept frames at N 8192 (correlation and
// coherence) next to FFTW transforming that tick's frames (BM_CrossCorrelationFrameFftw/8192 of
// graph_crosschannel.cpp; goal within 3x, whatever the kept count); the full CSV list of 32768 rows against a
// plain fprintf loop (goal 1.5x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

void BM_MonitorTickCorrelation(benchmark::State& state) {
    Monitored m;
    CorrGraphSettings settings{};
    CorrDisplayOptions options{};
    InitCorrGraphSettings(&settings, &options);
    settings.channelA = 1;
    settings.channelB = 2;
    settings.frameLength = kTickN;
    settings.realtimeAveraging.mode = 1;
    CCorrelationComputation c(settings, true);
    c.BeginMonitor(kKept);
    for (int i = 0; i < kKept; ++i) c.ComputeMonitorOverlapAverage();
    for (auto _ : state) benchmark::DoNotOptimize(c.ComputeMonitorOverlapAverage());
    state.counters["kept"] = c.liveFrames().Count();
}
BENCHMARK(BM_MonitorTickCorrelation)->Unit(benchmark::kMicrosecond);

void BM_MonitorTickCoherence(benchmark::State& state) {
    Monitored m;
    SpectrumGraphSettings settings{};
    settings.analysis.channel = 1;
    settings.analysis.inputChannel = 2;
    settings.analysis.lines = 3200;  // N 8192
    settings.analysis.window = 1;
    settings.liveAveraging.mode = 1;
    CCoherenceComputation c(settings);
    c.BeginMonitor(kKept);
    for (int i = 0; i < kKept; ++i) c.ComputeMonitorOverlapAverage();
    for (auto _ : state) benchmark::DoNotOptimize(c.ComputeMonitorOverlapAverage());
    state.counters["kept"] = c.liveFrames().Count();
}
BENCHMARK(BM_MonitorTickCoherence)->Unit(benchmark::kMicrosecond);

std::vector<float> CsvValues() {
    std::vector<float> v(32768);
    for (int i = 0; i < 32768; ++i) v[i] = static_cast<float>(std::cos(i * 0.01) * 0.98712);
    return v;
}

void BM_FullCsv32768(benchmark::State& state) {
    const std::vector<float> values = CsvValues();
    CrossChannelCsvList list;
    list.values = values.data();
    list.count = 32768;
    list.origin = -16384 * 0.125;
    list.step = 0.125;
    list.fullHeader = "時間(ms),相関度";
    const std::string path = BenchFile("full.CSV");
    GraphErrorRecord error;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCrossChannelCsv(path.c_str(), false, "", list, &error));
    std::filesystem::remove(path);
}
BENCHMARK(BM_FullCsv32768)->Unit(benchmark::kMillisecond);

void BM_FullCsvPlainFprintf(benchmark::State& state) {
    const std::vector<float> values = CsvValues();
    const std::string path = BenchFile("plain.CSV");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "%s\n", "時間(ms),相関度");
        for (int i = 0; i < 32768; ++i)
            std::fprintf(f, "%g,%g\n", -16384 * 0.125 + i * 0.125, static_cast<double>(values[i]));
        std::fclose(f);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_FullCsvPlainFprintf)->Unit(benchmark::kMillisecond);

}  // namespace
