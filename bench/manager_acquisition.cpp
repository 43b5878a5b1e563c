// A monitor measurement end to end: the simulated recorder, the ring buffer, the measurement
// thread and the monitor rings, 10 s of signal at 96 kHz x 16 channels. Reports the CPU time
// the process spends per second of signal and the ring's peak fill; the goal is under 10 %
// of one core with the ring never above half full.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "recorder/trigger_detector.h"

namespace {

class BenchServices : public CAppServices {
public:
    int GetRtXYbufFlag() const override { return 0; }
    int GetRtXYnotTrigClear() const override { return 0; }
    int GetChannelPHflag() const override { return 0; }
    int GetRMSdetectCount() const override { return 5000; }
    int GetPulseAdditionDisp() const override { return 0; }
    int GetPulseTposZero() const override { return 0; }
    const char* GetMemoTitle(int) const override { return ""; }
    std::atomic<std::int32_t>& TriggerState() override { return state; }
    std::string GetCommentText() const override { return {}; }
    int GetCommentWritten() const override { return 0; }
    void SetCommentWritten(int) override {}
    void PostMainWindowMessage(UINT, WPARAM, LPARAM) override {}
    CTriggerDetector* GetTriggerDetector() override { return &detector; }

    std::atomic<std::int32_t> state{0};
    CTriggerDetector detector;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void PutCondition(CLxDataManager& dm, int channels) {
    dm.SetHardware(1);
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond* cond = dm.GetLxMeasCond();
    cond->DevInfo.sampID = 6;  // 96 kHz in the first clock series
    cond->DevInfo.baseSampID = 0;
    ReplaceLxModules(*cond, nullptr, 1);
    cond->pModInfo[0].validFlag = 0;
    cond->pModInfo[0].useFlag = 0;
    cond->pModInfo[0].AmpID = kLxAmpDcIn;
    cond->pModInfo[0].useChannel = channels;
    ReplaceLxChannels(*cond, nullptr, channels);
    for (int i = 0; i < channels; ++i) {
        cond->pMchanInfo[i].chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(i + 1));
        cond->pMchanInfo[i].SlotNum = 0;
        cond->pMchanInfo[i].validFlag = 0;
        cond->pMchanInfo[i].samplingRate = 96000.0;
    }
}

void BM_MonitorAcquisition(benchmark::State& state) {
    constexpr int kChannels = 16;
    constexpr int kSeconds = 10;
    // A fresh program folder without "dummy.csv": the recorder plays its sine table.
    char folder[] = "/tmp/mvxbench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    plat::SetProgramPathForTesting(std::string(folder) + "/marovex");
    for (auto _ : state) {
        BenchServices services;
        CLxDataManager dm;
        dm.SetAppServices(&services);
        PutCondition(dm, kChannels);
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
    plat::SetProgramPathForTesting("");
    rmdir(folder);
}
BENCHMARK(BM_MonitorAcquisition)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
