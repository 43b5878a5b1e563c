// The heavy per-step work of tracking analysis: angle-point resampling with a kernel rebuilt for
// every point (against a plain dot product of the same taps), the per-step spectra of a
// constant-bandwidth order analysis and of a frequency analysis (against plain transforms of the
// same blocks), and the smoothing of the angle-point rates of a constant-ratio analysis (against a
// plain running sum over the same windows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/goal.h"
#include "dsp/pulse_edges.h"
#include "dsp/pulse_resampler.h"
#include "dsp/rotation_curve.h"
#include "dsp/tracking_analyzer.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> Signal(std::size_t n, double rate) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] =
            static_cast<float>(std::sin(2 * kPi * 3.0 * i / rate) + 0.3 * std::sin(2 * kPi * 7.1 * i / rate));
    return x;
}

// 10^6 angle points of a run-up from low speed: the point rate rises from 2 % to 2.4 % of the
// sampling rate, so the cut-off stays near 0.01 cycles per sample (about 3600 taps a point).
void BM_AngleResamplingRatio(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const float rate = 1000.0f;
    std::vector<double> times(points);
    std::vector<float> rates;
    double t = 2.0;
    for (int j = 0; j < points; ++j) {
        times[j] = t;
        t += 1.0 / (rate * (0.02 + 0.004 * j / points));
    }
    PointRates(&rates, points, times.data());
    const std::vector<float> x = Signal(static_cast<std::size_t>((t + 2.0) * rate), rate);
    const int n = static_cast<int>(x.size());
    std::vector<float> ours;
    // The reference: one kernel of the same length, dotted at every point.
    SincKernel fixed;
    BuildSincKernel(fixed, 0.0, 0.01f);
    RunAgainstReference(
        state, "dot",
        [&] {
            ResampleAtPoints(&ours, -1, -1, points, times.data(), rates.data(), rate, n, x.data());
            return ours[points / 2];
        },
        [&] {
            double sum = 0.0;
            for (int j = 0; j < points; ++j) {
                const std::int64_t start =
                    static_cast<std::int64_t>(std::ceil(rate * times[j] - fixed.halfWidth));
                sum += ConvolveKernel(fixed, start, n, x.data());
            }
            return sum;
        });
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(points) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AngleResamplingRatio)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rates a constant-ratio analysis smooths on a 240 s run-up of 512 angle points a turn from 400
// to 1250 rpm: 1.69 M points, each a window of one turn on either side (1025 values).
void BM_RateSmoothingRatio(benchmark::State& state) {
    const int pointsPerTurn = 512;
    const double seconds = 240.0;
    std::vector<double> times;
    for (double t = 1.0; t < seconds;) {
        times.push_back(t);
        const double turnsPerSecond = (400.0 + 850.0 * t / seconds) / 60.0;
        t += (1.0 + 0.01 * std::sin(0.37 * static_cast<double>(times.size()))) /
             (turnsPerSecond * pointsPerTurn);
    }
    const int n = static_cast<int>(times.size());
    std::vector<float> rates;
    PulseIntervalsToRates(&rates, static_cast<float>(pointsPerTurn), n, times.data());
    const int half = pointsPerTurn;
    std::vector<float> ours(n), plain(n);
    RunAgainstReference(
        state, "running_sum",
        [&] {
            SmoothCentred(ours.data(), rates.data(), n, 0, n, half);
            return ours[n / 2];
        },
        [&] {
            // The same windows, cut at both ends, with one running sum in double.
            double sum = 0.0;
            for (int k = 0; k <= std::min(half, n - 1); ++k) sum += rates[k];
            for (int i = 0; i < n; ++i) {
                const int lo = std::max(0, i - half), hi = std::min(n - 1, i + half);
                plain[i] = static_cast<float>(sum / (hi - lo + 1));
                if (i + half + 1 < n) sum += rates[i + half + 1];
                if (i - half >= 0) sum -= rates[i - half];
            }
            return plain[n / 2];
        });
    state.counters["points"] = n;
    ReportGoal(state, "9a rate smoothing 1.69M points / running sum", state.counters["ours/running_sum"],
               1.5);
}
BENCHMARK(BM_RateSmoothingRatio)->Unit(benchmark::kMillisecond);

struct RunUpData {
    float rate;
    std::vector<float> signal, speed, rpm;
};

// rpm rising linearly from 800 to 6200 with orders 1 to 4 of the rotation.
RunUpData RunUp(float rate, double seconds) {
    RunUpData d{rate, {}, {}, {}};
    const int n = static_cast<int>(rate * seconds);
    double turns = 0.0;
    for (int i = 0; i < n; ++i) {
        const double rpm = 800.0 + 5400.0 * i / n;
        d.rpm.push_back(static_cast<float>(rpm));
        d.speed.push_back(static_cast<float>(rpm / 60.0));
        double v = 0.0;
        for (int k = 1; k <= 4; ++k) v += std::sin(2 * kPi * k * turns) / k;
        d.signal.push_back(static_cast<float>(v));
        turns += rpm / 60.0 / rate;
    }
    return d;
}

std::unique_ptr<CTrackingAnalyzer> Analyzer(const RunUpData& d, int frame, float step, int steps) {
    auto a = std::make_unique<CTrackingAnalyzer>();
    const int n = static_cast<int>(d.signal.size());
    a->SetFrame(frame, 0.0f);
    a->SetRotationSpeed(d.rate, n, d.speed.data());
    a->SetStepCurve(d.rate, n, d.rpm.data());
    a->SetAnalysisSignal(d.rate, n, d.signal.data());
    a->SetStepSource(1);
    a->SetStepAxis(2);
    a->SetStepRange(1000.0f, 1000.0f + step * (steps - 1), step, 0);
    a->BuildStepTable();
    return a;
}

// The reference: the power spectrum of each step's block, nothing else.
double PlainBlocks(CFftTransform& transform, CTrackingAnalyzer& a, std::vector<float>& lines) {
    double sum = 0.0;
    for (int i = 0; i < a.GetStepCount(); ++i) {
        const int start = a.LocateTimeBlock(a.stepTimes[i]);
        if (start < 0) continue;
        transform.PowerSpectrumFull(lines.data(), a.analysis.samples + start);
        sum += lines[1];
    }
    return sum;
}

void BM_ConstantBandwidthStepsRatio(benchmark::State& state) {
    const RunUpData d = RunUp(25600.0f, 30.0);
    auto a = Analyzer(d, 1024, 50.0f, 101);
    const int orders = a->SetOrderAnalysis(1, 50.0f, 3);
    const int steps = a->GetStepCount();
    std::vector<float> out(static_cast<std::size_t>(orders) * steps), overall(steps);
    std::vector<std::uint32_t> status(steps), valid(steps);
    auto transform = std::make_unique<CFftTransform>();
    transform->SetSize(1024);
    std::vector<float> lines(513);
    RunAgainstReference(
        state, "transforms",
        [&] {
            a->ComputeStepOrders(out.data(), overall.data(), status.data(), valid.data());
            return overall[steps / 2];
        },
        [&] { return PlainBlocks(*transform, *a, lines); });
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ConstantBandwidthStepsRatio)->Unit(benchmark::kMillisecond);

void BM_FrequencyStepsRatio(benchmark::State& state) {
    // 12800 lines: frames of 32768 samples.
    const RunUpData d = RunUp(25600.0f, 40.0);
    auto a = Analyzer(d, 32768, 10.0f, 500);
    const int lines = a->outputCount;
    const int steps = a->GetStepCount();
    std::vector<float> out(static_cast<std::size_t>(lines) * steps), overall(steps);
    std::vector<std::uint32_t> status(steps);
    auto transform = std::make_unique<CFftTransform>();
    transform->SetSize(32768);
    std::vector<float> power(16385);
    RunAgainstReference(
        state, "transforms",
        [&] {
            a->ComputeStepSpectra(out.data(), overall.data(), status.data());
            return overall[steps / 2];
        },
        [&] { return PlainBlocks(*transform, *a, power); });
    state.counters["steps"] = steps;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_FrequencyStepsRatio)->Unit(benchmark::kMillisecond);

}  // namespace
