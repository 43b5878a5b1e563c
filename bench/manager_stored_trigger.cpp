// Triggers found again in recorded data: the splitter's scan of 16 loaded channels of 10^7
// samples each with a start condition on three of them (an "or" of levels the data never
// reach, so every chunk is scanned to its end), next to a plain threshold scan of the same
// three channels' samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/dsp_ratio.h"
#include "manager/lx_data_manager.h"
#include "manager/stored_trigger.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kChannels = 16;
constexpr int kTriggerChannels = 3;
constexpr int kSamples = 10000000;
constexpr int kFrame = 1000;

void BM_StoredTriggerScan(benchmark::State& state) {
    // The manager is large for the stack.
    auto owner = std::make_unique<CLxDataManager>();
    CLxDataManager& dm = *owner;
    // Only the trigger channels are read by the scan: the other channels are kept short so
    // that the run fits in memory on a loaded machine.
    std::vector<mvxtest::MonitorChannel> channels(kChannels);
    for (int c = 0; c < kChannels; ++c) {
        channels[c].id = c;
        channels[c].rate = 10000.0;
        channels[c].capacity = c < kTriggerChannels ? kSamples : kFrame;
    }
    mvxtest::BuildMonitorBlock(dm, channels, kFrame);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    for (int c = 0; c < kChannels; ++c) {
        ChanData* data = dm.GetChanData(c);
        data->slotSize = kFrame;
        for (int i = 0; i < data->dtCount; ++i)
            data->Values()[i] = static_cast<float>(std::sin(i * 1e-3 * (c + 1)));
    }
    AfterInfo& after = *dm.GetAfterInfo();
    after.onnTrigger.validFlag = kTriggerOr;
    for (int c = 0; c < kTriggerChannels; ++c) after.onnTrigger.chan[c] = {c, 2.0, kTriggerRise, 0};
    after.offTrigger.validFlag = kTriggerOff;
    CTriggerSplitter splitter(dm);
    if (splitter.Prepare() != 0) {
        state.SkipWithError("prepare failed");
        return;
    }
    RunAgainstReference(
        state, "threshold",
        [&] {
            splitter.FindTriggers();
            return splitter.GetSegments().size();
        },
        [&] {
            long above = 0;
            for (int c = 0; c < kTriggerChannels; ++c) {
                const float* v = dm.GetChanData(c)->Values();
                for (int i = 0; i < kSamples; ++i) above += v[i] >= 2.0f;
            }
            return above;
        });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTriggerChannels) * kSamples);
}
BENCHMARK(BM_StoredTriggerScan)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
