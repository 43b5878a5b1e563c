// Filter and moving-RMS costs: the high-pass that AC-couples a channel on every recalculation,
// and the moving-RMS push that runs for every acquired block of every monitor channel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/plain_cascade.h"
#include "dsp/butterworth_filter.h"
#include "dsp/moving_rms.h"

namespace {

std::vector<float> TestSignal(int n) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::sin(0.001 * i) + 0.25 * std::sin(0.37 * i) + 0.5);
    return x;
}

// The high-pass that AC-couples a channel on every recalculation, against a plain fused loop over
// the same sections in the same run. Goal: at most 1.2x.
void BM_ButterworthHighPassOrder3(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> in = TestSignal(n);
    std::vector<float> out(n), plain(n);
    auto filter = std::make_unique<CButterworthFilter>();
    filter->Design(kFilterHighPass, 0.0f, 1.0f / 10000.0f, 3);
    RunAgainstReference(
        state, "plain",
        [&] {
            filter->Filter(n, in.data(), out.data());
            benchmark::ClobberMemory();
            return out[n - 1];
        },
        [&] {
            PlainCascade(*filter, n, in.data(), plain.data());
            benchmark::ClobberMemory();
            return plain[n - 1];
        });
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ButterworthHighPassOrder3)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_MovingRmsPush(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const std::vector<float> in = TestSignal(block);
    CMovingRms rms;
    rms.Init(5000);  // the default monitor window
    for (auto _ : state) {
        rms.Push(in.data(), block);
        benchmark::DoNotOptimize(rms.GetRms());
    }
    state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(BM_MovingRmsPush)->Arg(100)->Arg(1000);

}  // namespace
