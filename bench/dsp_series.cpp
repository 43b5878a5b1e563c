// The moving average's running sum against the plain re-sum of every window, on a second of a
// 100 kHz channel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/dsp_ratio.h"
#include "dsp/series_routines.h"

namespace {

std::vector<float> Signal(int n) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(0.001 * i) + 0.25 * std::sin(0.37 * i));
    return x;
}

// The reference: every output sums its whole window again.
void ReSumAverage(float* out, const float* in, int n, int width) {
    const int half = std::max(width / 2, 0);
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - half), hi = std::min(n - 1, i + half);
        double sum = 0.0;
        for (int k = lo; k <= hi; ++k) sum += in[k];
        out[i] = static_cast<float>(sum / (hi - lo + 1));
    }
}

void BM_MovingAverageRatio(benchmark::State& state) {
    constexpr int kSamples = 100000;
    const int width = static_cast<int>(state.range(0));
    const std::vector<float> in = Signal(kSamples);
    std::vector<float> ours(kSamples), reference(kSamples);
    RunAgainstReference(
        state, "resum",
        [&] {
            MovingAverage(ours.data(), in.data(), kSamples, width);
            return ours[kSamples / 2];
        },
        [&] {
            ReSumAverage(reference.data(), in.data(), kSamples, width);
            return reference[kSamples / 2];
        });
}
BENCHMARK(BM_MovingAverageRatio)->Arg(5)->Arg(51)->Arg(1001)->Unit(benchmark::kMillisecond);

}  // namespace
