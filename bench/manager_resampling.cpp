// Resampling at rotation pulses: the whole run of the data manager's resampling settings (eight
// channels of 10^7 samples at 10 kHz, each with the DC cut, set up, computed and written as
// resampled-data files) next to the analysis manager's calculation alone on the same prepared
// inputs (the channels already filtered), in the same process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "data/condition/after_info.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/butterworth_filter.h"
#include "manager/lx_data_manager.h"
#include "manager/pulse_resampling.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kChannels = 8;
constexpr int kSamples = 10000000;
constexpr double kRate = 10000.0;
constexpr float kMaxOrder = 25.0f;  // 64 points a revolution

// Revolutions of a shaft running up from 20 to 40 turns a second over the record.
double Turns(double t) {
    const double seconds = kSamples / kRate;
    return 20.0 * t + 10.0 * t * t / seconds;
}

void BM_PulseResamplingRun(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mvx_bench_resampling_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto owner = std::make_unique<CLxDataManager>();
    CLxDataManager& dm = *owner;
    dm.SetDataFolder(folder.string().c_str());
    std::vector<mvxtest::MonitorChannel> channels(kChannels + 1);
    for (int c = 0; c <= kChannels; ++c) {
        channels[c].id = c + 1;
        channels[c].rate = kRate;
        channels[c].capacity = kSamples;
    }
    mvxtest::BuildMonitorBlock(dm, channels, 1000);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    // Channel 1 is the tacho (a pulse a turn), the others orders 1 to 8 on an offset.
    for (int c = 0; c <= kChannels; ++c) {
        ChanData* data = dm.GetChanData(c);
        float* v = data->Values();
        for (int i = 0; i < kSamples; ++i) {
            const double turns = Turns(i / kRate);
            v[i] = c == 0 ? (turns - std::floor(turns) < 0.1 ? 1.0f : 0.0f)
                          : static_cast<float>(0.5 + std::sin(2 * std::numbers::pi * c * turns));
        }
    }
    AfterInfo& after = *dm.GetAfterInfo();
    RotationPulseInfo pulse{};
    pulse.pulseChannel = 1;
    pulse.pulseLevel = 0.5;
    pulse.pulsePerRev = 1.0;
    ReplaceRotationPulses(after, &pulse, 1);
    std::vector<ResampledChanInfo> entries(kChannels);
    for (int c = 0; c < kChannels; ++c) {
        entries[c] = ResampledChanInfo{};
        entries[c].resampChannel = MakeChannelId(2, static_cast<unsigned>(c + 2));
        entries[c].srcChanIndex = c + 2;
        entries[c].acFlag = 0;
        entries[c].maxOrder = kMaxOrder;
    }
    ReplaceResampledChans(after, entries.data(), kChannels);

    // The reference's inputs: the same filtered channels and the same pulse source, set up once.
    PulseResamplingOptions options;
    std::vector<std::vector<float>> filtered(kChannels, std::vector<float>(kSamples + 1));
    CButterworthFilter filter;
    filter.Design(1, 0.0f, static_cast<float>(options.dcCutFc / kRate), options.dcCutOrder);
    for (int c = 0; c < kChannels; ++c)
        filter.Filter(kSamples, dm.GetChanData(c + 1)->Values(), filtered[c].data());
    CAnalysisManager reference;
    std::vector<std::int32_t> ids;
    for (const ResampledChanInfo& e : entries) ids.push_back(e.resampChannel);
    // The calculation alone, set up as the run sets it up and taken down again afterwards, so
    // that every pass computes its pulse times and values afresh as the run does.
    auto calculate = [&] {
        for (int c = 0; c < kChannels; ++c) {
            const std::int32_t id = ids[c];
            reference.NewSecondCondition(id);
            reference.SetSecondPulseChannel(
                id, ChannelSource{1, 1, static_cast<float>(kRate), kSamples, dm.GetChanData(0)->Values()},
                EdgeParams{1, 0.5f, 0, 0});
            reference.SetSecondPulseParams(id, 1, kMaxOrder * 2.56f, 1.0f);
            reference.SetSecondChannel(id, ChannelSource{1, DcCutChannelId(c + 2), static_cast<float>(kRate),
                                                         kSamples, filtered[c].data()});
        }
        const bool ok = reference.CalculateSecond(static_cast<std::int32_t>(ids.size()), ids.data());
        for (const std::int32_t id : ids) reference.RemoveSecondKind(id);
        return ok;
    };

    CAnalysisManager analysis;
    ErrorInfo error;
    bool failed = false;
    RunAgainstReference(
        state, "calculate",
        [&] {
            failed = failed || RunPulseResampling(dm, analysis, options, error) != 0;
            return error.code;
        },
        calculate);
    if (failed) state.SkipWithError(("resampling failed: " + error.detail).c_str());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kChannels) * kSamples);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PulseResamplingRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
