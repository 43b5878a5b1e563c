// The cross-spectrum and FRF panes' computations against FFTW in the same run: one
// cross-spectrum frame of 4096 and 32768 samples against FFTW's two r2c and the conjugate
// product (goal 1.5x); the averaged FRF over 10^7 samples, 1600 lines, 75 % overlap, against
// FFTW's two r2c a frame (BM_AveragedCoherenceFftw of graph_crosschannel.cpp, goal 1.5x); a
// live tick of the FRF with 999 kept frames at N 8192 against FFTW's two r2c of that frame
// (goal 3x); combining 200 batch files of N 8192 against a plain strtod loop over the same
// files (goal 1.5x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/cross_spectrum_compute.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "manager/chan_data.h"
#include "manager/lx_data_manager.h"
#include "manager/state_flags.h"
#include "platform/file.h"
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

// A live redraw of the FRF averaging over redraws with its 999 frames kept, N 8192.
void BM_LiveOverlapTick(benchmark::State& state) {
    constexpr int kN = 8192;
    Pair data(3 * kN);
    data.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    for (int id : {1, 2}) {
        ChanData& d = *data.dm.GetChanData(data.dm.FindChanData(id));
        d.writeIndex = 3 * kN;
        d.sampleCount = 3 * kN;
    }
    SpectrumGraphSettings settings = Settings(3200, 0);
    settings.liveAveraging.off = 0;
    settings.liveAveraging.direction = 0;
    settings.liveAveraging.mode = 1;
    settings.liveAveraging.count = 999;
    CCrossSpectrumComputation frf(settings, true);
    frf.BeginMonitor();
    while (frf.liveFrames().Count() < 999) {
        frf.CopyMonitor();
        frf.FinishMonitor();
    }
    for (auto _ : state) {
        frf.CopyMonitor();
        frf.FinishMonitor();
        benchmark::DoNotOptimize(frf.display().values.data());
    }
    state.counters["frames"] = frf.display().averagedFrameCount;
}
BENCHMARK(BM_LiveOverlapTick)->Unit(benchmark::kMicrosecond);

// A data manager whose data folder holds `files` FRF batch files of N 8192.
struct BatchFolder {
    static constexpr int kN = 8192;
    class Manager : public CLxDataManager {
    public:
        char* GetDataFolder(char* buffer) override {
            std::strcpy(buffer, folder.c_str());
            return buffer;
        }
        std::string folder;
    };
    explicit BatchFolder(int files) {
        root = std::filesystem::temp_directory_path() / ("mvx-bench-batch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Analysis");
        dm.folder = root.string();
        const std::vector<float> x = Frame(4 * kN);
        std::vector<CComplex> a(kN), b(kN);
        for (int k = 0; k < kN; ++k) {
            a[k] = CComplex{x[4 * k], x[4 * k + 1]};
            b[k] = CComplex{x[4 * k + 2] + 2.0, x[4 * k + 3]};
        }
        for (int i = 0; i < files; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "R%03d_Analysis.CSV", i);
            paths.push_back((root / "Analysis" / name).string());
            const CComplex* columns[] = {a.data(), b.data()};
            WriteComplexResultFile(paths.back(), columns, kN);
        }
    }
    ~BatchFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    Manager dm;
    std::vector<std::string> paths;
};

void BM_CombineBatchFiles(benchmark::State& state) {
    BatchFolder folder(200);
    std::vector<CComplex> a, b;
    std::vector<CComplex>* outputs[] = {&a, &b};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CombineComplexResultFiles(&folder.dm, BatchFolder::kN, 1, outputs, 3));
    }
}
BENCHMARK(BM_CombineBatchFiles)->Unit(benchmark::kMillisecond);

// The same files read whole and every number taken by strtod, summed.
void BM_CombineBatchFilesStrtod(benchmark::State& state) {
    BatchFolder folder(200);
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& path : folder.paths) {
            plat::File file;
            if (!file.Open(path, "rt")) continue;
            std::string line;
            while (file.ReadLine(line)) {
                const char* at = line.c_str();
                char* end = nullptr;
                for (double v = std::strtod(at, &end); end != at; v = std::strtod(at, &end)) {
                    sum += v;
                    at = *end == ',' ? end + 1 : end;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CombineBatchFilesStrtod)->Unit(benchmark::kMillisecond);

#ifdef MVX_HAVE_FFTW
// Two r2c and the conjugate product of the halves.
void BM_CrossSpectrumFrameFftw(benchmark::State& state) {
    FftwCrossProduct fftw(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        fftw.Run();
        benchmark::DoNotOptimize(fftw.fx);
    }
}
BENCHMARK(BM_CrossSpectrumFrameFftw)->Arg(4096)->Arg(32768)->Arg(8192)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
