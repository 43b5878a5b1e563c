// The tracking panes against references in the same run: the step-list conversion of 500 steps
// of 6401 lines into dB next to a plain 10·log10 loop over the same values (goal within 1.3x);
// an order spectrum of 12801 lines drawn into a 600-pixel plot next to the column reduction of
// the same lines alone (goal within 1.2x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graph/core/column_reduction.h"
#include "graph/tracking/track_order_graph.h"
#include "graph/tracking/track_request.h"
#include "platform/recording_dc.h"

namespace {

constexpr int kSteps = 500;
constexpr int kLines = 6401;

struct Result {
    Result()
        : spectra(static_cast<std::size_t>(kSteps) * kLines),
          overall(kSteps, 1.0f),
          status(kSteps, 0),
          valid(kSteps, kLines),
          times(kSteps),
          rpm(kSteps) {
        for (std::size_t i = 0; i < spectra.size(); ++i)
            spectra[i] = 1e-6f + static_cast<float>(i % 997) * 1e-4f;
        for (int s = 0; s < kSteps; ++s) {
            times[s] = s * 0.01;
            rpm[s] = 1000.0f + s;
        }
        r.computed = 1;
        r.lineCount = kLines;
        r.stepCount = kSteps;
        r.spectra = spectra.data();
        r.stepOveralls = overall.data();
        r.stepStatus = status.data();
        r.stepValidLines = valid.data();
        r.stepTimes = times.data();
        r.stepValues = rpm.data();
    }
    std::vector<float> spectra, overall;
    std::vector<std::uint32_t> status, valid;
    std::vector<double> times;
    std::vector<float> rpm;
    TrackingResult r;
};

void BM_StepListConversionDb(benchmark::State& state) {
    static const Result result;
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    s.amplitudeType = 4;
    TrackStepList list;
    for (auto _ : state) {
        ConvertTrackingResult(result.r, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
        benchmark::DoNotOptimize(list.values.data());
    }
}
BENCHMARK(BM_StepListConversionDb)->Unit(benchmark::kMillisecond);

void BM_PlainLog10Loop(benchmark::State& state) {
    static const Result result;
    std::vector<float> out(result.spectra.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float p = result.spectra[i];
            out[i] = p > 0.0f ? static_cast<float>(10.0 * std::log10(p / 1.0)) : 0.0f;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainLog10Loop)->Unit(benchmark::kMillisecond);

constexpr int kCurveLines = 12801;

// A pane showing one step of 12801 lines over orders 0 .. 3200 in a 600-pixel plot.
class CurvePane : public CCbTrack2DGraph {
public:
    CurvePane() : CCbTrack2DGraph(0, 0, nullptr), values(kCurveLines) {
        for (int i = 0; i < kCurveLines; ++i) values[i] = 0.5f + 0.4f * std::sin(i * 0.37f);
        TrackStep step;
        step.value = 1000.0f;
        step.lineCount = kCurveLines;
        step.spectrum = values.data();
        steps_.steps.push_back(step);
        request_.lineSpacing = 0.25;
        settings_.zAxis.minimum = 1000.0;
        settings_.xAxis = TrackAxis{0, 0.0, 3200.0, 320.0, 10, 0, {}};
        settings_.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
        RECT plot;
        GetPlotRect(&plot);
        SetRect(RECT{0, 0, 600 + (1000 - (plot.right - plot.left)), 600});
        GetPlotRect(&plot);
        pointBuffer_.assign(static_cast<std::size_t>(4 * (plot.right - plot.left) + 100), POINT{});
    }
    void Curve(CDC* dc) { DrawCurve(dc); }
    std::vector<float> values;
};

void BM_OrderCurveDraw(benchmark::State& state) {
    CurvePane pane;
    CRecordingDC dc;
    for (auto _ : state) {
        dc.ClearCalls();
        pane.Curve(&dc);
        benchmark::DoNotOptimize(dc.calls().data());
    }
}
BENCHMARK(BM_OrderCurveDraw)->Unit(benchmark::kMicrosecond);

void BM_ColumnReductionAlone(benchmark::State& state) {
    CurvePane pane;
    RECT plot;
    pane.GetPlotRect(&plot);
    std::vector<POINT> buffer(static_cast<std::size_t>(4 * (plot.right - plot.left) + 100));
    const AxisScale x = MakeAxisScale(0.0, 3200.0, plot.right - plot.left);
    const AxisScale y = MakeAxisScale(0.0, 1.0, plot.bottom - plot.top);
    for (auto _ : state) {
        CColumnThinner thinner;
        thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
        for (int i = 0; i < kCurveLines && !thinner.IsFull(); ++i) {
            int px = 0, h = 0;
            if (!ScaleToOffset(x, i * 0.25, &px) || !ScaleToOffset(y, pane.values[i], &h)) continue;
            thinner.Add(plot.left + px, plot.bottom - h);
        }
        benchmark::DoNotOptimize(thinner.Finish());
    }
}
BENCHMARK(BM_ColumnReductionAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
