// Monitor start on 16 channels x 102.4 kHz with the ring the free memory allows: the time from
// the start command (PrepareMonitor, StartMonitor) until the channel rings hold the first
// samples, which is what the first live tick draws. Next to it, a plain anonymous mapping of
// the size of every buffer the start sets up, touched page by page: what it costs the system to
// hand out all that memory. A start that touches only what it writes stays far below it.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/acquisition_setup.h"
#include "platform/mutex.h"
#include "platform/thread.h"

namespace {

constexpr int kChannels = 16;
constexpr double kRate = 102400.0;

double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0, resident = 0;
    if (f != nullptr) {
        if (std::fscanf(f, "%llu %llu", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1 << 20);
}

// The buffers of a monitor start, from its ring seconds: the ring, and per channel the sample
// ring, the block values, the acquisition block and the rows of a record write.
std::size_t MonitorBufferBytes(int ringSeconds) {
    const std::size_t samples = static_cast<std::size_t>(ringSeconds * kRate);
    return kChannels * samples * (2 + 4 + 4 + 2 + 2);
}

bool FirstSamplesArrived(CLxDataManager& dm) {
    plat::MutexLock data("dtAccessMutext", 1000);
    const ChanData* first = dm.GetChanData(0);
    return data.Owns() && first != nullptr && first->sampleCount > 0;
}

void BM_MonitorStartToFirstSamples(benchmark::State& state) {
    benchsetup::ProgramFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    int ringSeconds = 0;
    double prepareMs = 0.0;
    double rssGrowth = 0.0;
    for (auto _ : state) {
        benchsetup::BenchServices services;
        CLxDataManager dm;
        dm.SetAppServices(&services);
        benchsetup::PutCondition(dm, kChannels, 86, 2, kRate);
        const double rssBefore = ResidentMiB();
        const auto start = std::chrono::steady_clock::now();
        if (dm.PrepareMonitor(0) != 0) {
            state.SkipWithError("PrepareMonitor failed");
            break;
        }
        prepareMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        dm.StartMonitor();
        while (!FirstSamplesArrived(dm)) plat::Sleep(1);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rssGrowth = ResidentMiB() - rssBefore;
        ringSeconds = dm.GetRingSeconds();
        dm.StopMonitor();
        dm.ReleaseMonitor();
    }
    state.counters["ring_s"] = ringSeconds;
    state.counters["prepare_ms"] = prepareMs;
    state.counters["buffers_MiB"] = static_cast<double>(MonitorBufferBytes(ringSeconds)) / (1 << 20);
    state.counters["rss_growth_MiB"] = rssGrowth;
}
BENCHMARK(BM_MonitorStartToFirstSamples)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reference: the same bytes (of a 30-second ring) mapped and every page touched.
void BM_MmapTouchedPageByPage(benchmark::State& state) {
    const std::size_t bytes = MonitorBufferBytes(30);
    for (auto _ : state) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        auto* bytesOf = static_cast<volatile unsigned char*>(block);
        for (std::size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 1;
        munmap(block, bytes);
    }
    state.counters["buffers_MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_MmapTouchedPageByPage)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
