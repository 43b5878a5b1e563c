// Monitor start on 16 channels x 102.4 kHz with the ring the free memory allows: the time from
// the start command (PrepareMonitor, StartMonitor) until the channel rings hold the first
// samples, which is what the first live tick draws. Interleaved with it, a plain anonymous
// mapping of the size of every buffer the start sets up, touched page by page: what it costs
// the system to hand out all that memory. A start that touches only what it writes stays far
// below it; the goal allows half a second on top of it.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/acquisition_setup.h"
#include "bench/dsp_ratio.h"
#include "bench/goal.h"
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

// The reference: the bytes mapped and every page touched.
bool MapAndTouch(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    auto* bytesOf = static_cast<volatile unsigned char*>(block);
    for (std::size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 1;
    munmap(block, bytes);
    return true;
}

void BM_MonitorStartToFirstSamples(benchmark::State& state) {
    benchsetup::ProgramFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::unique_ptr<benchsetup::BenchServices> services;
    std::unique_ptr<CLxDataManager> dm;
    bool running = false;
    bool failed = false;
    int ringSeconds = 30;  // the reference's size until a start has chosen its ring
    double prepareMs = 0.0;
    double rssBefore = 0.0;
    double rssGrowth = 0.0;
    // Untimed, before each of the two: ends the start that ran and readies a manager for the next.
    const auto endStartAndReady = [&] {
        if (running) {
            rssGrowth = ResidentMiB() - rssBefore;
            ringSeconds = dm->GetRingSeconds();
            dm->StopMonitor();
            dm->ReleaseMonitor();
            running = false;
        }
        dm.reset();
        services = std::make_unique<benchsetup::BenchServices>();
        dm = std::make_unique<CLxDataManager>();
        dm->SetAppServices(services.get());
        benchsetup::PutCondition(*dm, kChannels, 86, 2, kRate);
        rssBefore = ResidentMiB();
    };
    RunAgainstReferenceAfter(
        state, "mmap_touched", endStartAndReady,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            if (failed || dm->PrepareMonitor(0) != 0) {
                failed = true;
                return false;
            }
            prepareMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            dm->StartMonitor();
            running = true;
            while (!FirstSamplesArrived(*dm)) plat::Sleep(1);
            return true;
        },
        [&] { return MapAndTouch(MonitorBufferBytes(ringSeconds)); });
    endStartAndReady();
    dm.reset();
    if (failed) {
        state.SkipWithError("PrepareMonitor failed");
        return;
    }
    const double startMs = state.counters["ours_us"] / 1000.0;
    const double mmapMs = state.counters["mmap_touched_us"] / 1000.0;
    state.counters["ring_s"] = ringSeconds;
    state.counters["prepare_ms"] = prepareMs;
    state.counters["buffers_MiB"] = static_cast<double>(MonitorBufferBytes(ringSeconds)) / (1 << 20);
    state.counters["rss_growth_MiB"] = rssGrowth;
    ReportGoal(state, "3b monitor start ms / 500 + mmap touched ms", startMs, 500.0 + mmapMs);
}
BENCHMARK(BM_MonitorStartToFirstSamples)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
