// The cross-spectrum and FRF panes' computations against FFTW in the same run: one
// cross-spectrum frame of 4096 and 32768 samples against FFTW's two r2c and the conjugate
// product (goal 1.5x); the averaged FRF over 10^7 samples, 1600 lines, 75 % overlap, against
// FFTW's two r2c a frame and the same products summed (goal 1.5x); a live tick of the FRF with
// 999 kept frames at N 8192 against FFTW's two r2c of that frame and the same products
// (goal 3x); combining 200 batch files of N 8192 against a plain strtod loop over the same
// files (goal 1.5x). The *VsFftw and *VsStrtod benchmarks run ours and the reference alternately
// in one loop and report ours/<reference>.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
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

// One cross-spectrum frame of n samples, centred on sample n.
struct CrossFrame {
    explicit CrossFrame(int size)
        : n(size),
          data(2 * size + 16),
          settings(Settings(static_cast<int>(size / 2.56), 10)),
          cross(settings, false) {}
    const float* Run() {
        cross.ComputeFrame(n * 1000.0 / 1024.0);
        return cross.display().values.data();
    }
    int n;
    Pair data;
    SpectrumGraphSettings settings;
    CCrossSpectrumComputation cross;
};

void BM_CrossSpectrumFrame(benchmark::State& state) {
    CrossFrame frame(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(frame.Run());
    state.counters["lines"] = frame.cross.display().count;
}
BENCHMARK(BM_CrossSpectrumFrame)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

// The FRF averaged over 10^7 samples: 1600 lines, 75 % overlap.
struct AveragedFrf {
    AveragedFrf() : data(kLongSamples), settings(Settings(1600, 75)), frf(settings, true) {}
    const float* Run() {
        frf.ComputeAveraged(1, 0.0, (kLongSamples - 1) * 1000.0 / 1024.0);
        return frf.display().values.data();
    }
    Pair data;
    SpectrumGraphSettings settings;
    CCrossSpectrumComputation frf;
};

void BM_AveragedTransferFunction(benchmark::State& state) {
    AveragedFrf f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Run());
    state.counters["frames"] = f.frf.display().averagedFrameCount;
}
BENCHMARK(BM_AveragedTransferFunction)->Unit(benchmark::kMillisecond)->Iterations(2);

// A live redraw of the FRF averaging over redraws with its 999 frames kept, N 8192.
struct LiveTick {
    static constexpr int kN = 8192;
    LiveTick() : data(3 * kN), settings(LiveSettings()), frf(settings, true) {
        data.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        for (int id : {1, 2}) {
            ChanData& d = *data.dm.GetChanData(data.dm.FindChanData(id));
            d.writeIndex = 3 * kN;
            d.sampleCount = 3 * kN;
        }
        frf.BeginMonitor();
        while (frf.liveFrames().Count() < 999) Run();
    }
    static SpectrumGraphSettings LiveSettings() {
        SpectrumGraphSettings settings = Settings(3200, 0);
        settings.liveAveraging.off = 0;
        settings.liveAveraging.direction = 0;
        settings.liveAveraging.mode = 1;
        settings.liveAveraging.count = 999;
        return settings;
    }
    const float* Run() {
        frf.CopyMonitor();
        frf.FinishMonitor();
        return frf.display().values.data();
    }
    Pair data;
    SpectrumGraphSettings settings;
    CCrossSpectrumComputation frf;
};

void BM_LiveOverlapTick(benchmark::State& state) {
    LiveTick tick;
    for (auto _ : state) benchmark::DoNotOptimize(tick.Run());
    state.counters["frames"] = tick.frf.display().averagedFrameCount;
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

// Against the same files read whole and every number taken by strtod, summed.
void BM_CombineBatchFilesVsStrtod(benchmark::State& state) {
    BatchFolder folder(200);
    std::vector<CComplex> a, b;
    std::vector<CComplex>* outputs[] = {&a, &b};
    auto strtodLoop = [&] {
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
        return sum;
    };
    RunAgainstReference(
        state, "strtod",
        [&] { return CombineComplexResultFiles(&folder.dm, BatchFolder::kN, 1, outputs, 3); }, strtodLoop);
}
BENCHMARK(BM_CombineBatchFilesVsStrtod)->Unit(benchmark::kMillisecond);

#ifdef MVX_HAVE_FFTW
// Against two r2c and the conjugate product of the halves.
void BM_CrossSpectrumFrameVsFftw(benchmark::State& state) {
    CrossFrame frame(static_cast<int>(state.range(0)));
    FftwCrossProduct fftw(frame.n, 1);
    RunAgainstReference(
        state, "fftw", [&] { return frame.Run(); },
        [&] {
            fftw.Run();
            return fftw.fx;
        });
    ReportFftwGoal(state, "4c cross-spectrum frame N " + std::to_string(frame.n) + " / FFTW", 1.5);
}
BENCHMARK(BM_CrossSpectrumFrameVsFftw)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

// Against two r2c a frame, conj(X)·Y and |X|² summed, and their ratio.
void BM_AveragedTransferFunctionVsFftw(benchmark::State& state) {
    AveragedFrf f;
    FftwFramePairs fftw(kLongSamples, AutoProducts::kInput);
    RunAgainstReference(
        state, "fftw", [&] { return f.Run(); }, [&] { return fftw.Run(); });
    state.counters["frames"] = f.frf.display().averagedFrameCount;
    ReportFftwGoal(state, "4d averaged FRF / FFTW", 1.5);
}
BENCHMARK(BM_AveragedTransferFunctionVsFftw)->Unit(benchmark::kMillisecond)->Iterations(2);

// Against FFTW's two r2c of the tick's frame, conj(X)·Y and |X|².
void BM_LiveOverlapTickVsFftw(benchmark::State& state) {
    LiveTick tick;
    FftwCrossProduct fftw(LiveTick::kN, 1, AutoProducts::kInput);
    RunAgainstReference(
        state, "fftw", [&] { return tick.Run(); },
        [&] {
            fftw.Run();
            return fftw.fx;
        });
    ReportFftwGoal(state, "4f FRF live tick / FFTW", 3.0);
}
BENCHMARK(BM_LiveOverlapTickVsFftw)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
