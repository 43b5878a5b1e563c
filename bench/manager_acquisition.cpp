// A monitor measurement end to end: the simulated recorder, the ring buffer, the measurement
// thread and the monitor rings, 10 s of signal at 96 kHz x 16 channels. Reports the CPU time
// the process spends per second of signal and the ring's peak fill; the goal is under 10 %
// of one core with the ring never above half full.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "bench/acquisition_setup.h"
#include "platform/thread.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_MonitorAcquisition(benchmark::State& state) {
    constexpr int kChannels = 16;
    constexpr int kSeconds = 10;
    benchsetup::ProgramFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        benchsetup::BenchServices services;
        CLxDataManager dm;
        dm.SetAppServices(&services);
        benchsetup::PutCondition(dm, kChannels);
        if (dm.PrepareMonitor(0) != 0) {
            state.SkipWithError("PrepareMonitor failed");
            break;
        }
        const double cpuStart = CpuSeconds();
        dm.StartMonitor();
        int peakUsage = 0;
        for (int ms = 0; ms < kSeconds * 1000; ms += 10) {
            plat::Sleep(10);
            peakUsage = std::max(peakUsage, dm.GetRingBuffer().GetUsagePercent());
        }
        dm.StopMonitor();
        const double cpu = CpuSeconds() - cpuStart;
        const ChanData* first = dm.GetChanData(0);
        const double signalSeconds = first != nullptr ? first->sampleCount / 96000.0 : 0.0;
        dm.ReleaseMonitor();
        // The usage figure counts against the 80 % guard; the fill is of the whole ring.
        state.counters["ring_peak_fill_pct"] = peakUsage * 0.8;
        state.counters["cpu_pct_of_core"] = signalSeconds > 0.0 ? 100.0 * cpu / signalSeconds : 0.0;
        state.counters["signal_s"] = signalSeconds;
    }
}
BENCHMARK(BM_MonitorAcquisition)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
