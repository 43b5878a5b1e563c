// Calculation lines over long channels: a formula of ten operators run by the calculation
// runner next to the same expression compiled as C++, and a FILTER line next to the filter
// library called directly. Each reports its ratio to the reference (goal: within 3x for the
// formula).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "calc/calc_executor.h"
#include "data/util/channel_id.h"
#include "dsp/butterworth_filter.h"

namespace {

constexpr int kSamples = 10000000;

std::vector<float> Signal(int n, double step, double offset) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(step * i) * 3.0 + offset);
    return x;
}

ArithmeticInfo Line(const char* op, const char* formula) {
    ArithmeticInfo line;
    std::strcpy(line.result, "vc1");
    std::strcpy(line.assignOp, op);
    std::strcpy(line.formula, formula);
    return line;
}

// A runner over ch1 .. ch3 with the line checked and bound, ready to execute.
struct PreparedRun {
    std::vector<float> ch1 = Signal(kSamples, 0.001, 0.5), ch2 = Signal(kSamples, 0.37, 1.0),
                       ch3 = Signal(kSamples, 0.013, 4.0);
    ArithmeticInfo line;
    std::unique_ptr<CCalcExecutor> runner = std::make_unique<CCalcExecutor>();

    explicit PreparedRun(const ArithmeticInfo& l) : line(l) {
        runner->SetConstantsFile("");
        runner->Reset();
        runner->AddMeasuredChannel(MakeChannelId(0, 1), kSamples, 1000.0, 1, ch1.data());
        runner->AddMeasuredChannel(MakeChannelId(0, 2), kSamples, 1000.0, 1, ch2.data());
        runner->AddMeasuredChannel(MakeChannelId(0, 3), kSamples, 1000.0, 1, ch3.data());
        ErrorInfo error;
        runner->CheckLine(error, 0, line.result, line.assignOp, line.formula, "", "");
        runner->BindSymbols();
    }
    ~PreparedRun() { runner->ReleaseResults(); }
    int Execute() { return runner->ExecuteLine(line, 0); }
};

void BM_FormulaTenOperators(benchmark::State& state) {
    PreparedRun run(Line("=", "ch1 * 2 + ch2 / 3 - ch3 * ch1 + ch2 * 0.5 - ch3 / 7 + ch1"));
    std::vector<float> out(kSamples);
    const float *a = run.ch1.data(), *b = run.ch2.data(), *c = run.ch3.data();
    RunAgainstReference(
        state, "cpp", [&] { return run.Execute(); },
        [&] {
            for (int i = 0; i < kSamples; ++i) {
                const double x = a[i], y = b[i], z = c[i];
                out[i] = static_cast<float>(x * 2 + y / 3 - z * x + y * 0.5 - z / 7 + x);
            }
            return out.data();
        });
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_FormulaTenOperators)->Unit(benchmark::kMillisecond);

void BM_FilterLine(benchmark::State& state) {
    PreparedRun run(Line("FILTER", "Butterworth Lowpass,ch1,0,10,100,4,0"));
    std::vector<float> out(kSamples);
    CButterworthFilter filter;
    RunAgainstReference(
        state, "filter", [&] { return run.Execute(); },
        [&] {
            filter.Design(kFilterLowPass, 100.0f / 1000.0f, 0.0f, 4);
            filter.Filter(kSamples, run.ch1.data(), out.data());
            return out.data();
        });
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_FilterLine)->Unit(benchmark::kMillisecond);

}  // namespace
