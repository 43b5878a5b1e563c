// The order-spectrum panes against references in the same run, each reported as a ratio:
// - the step-list conversion of 500 steps of 6401 lines into dB next to a plain 10·log10 loop
//   over the same values (goal within 1.3x);
// - an order spectrum of 12801 lines drawn into a 600-pixel plot next to the column reduction
//   of the same lines alone (goal within 1.2x);
// - one cursor-drag step (marks erased, the cursor moved, marks and read-outs redrawn) next to
//   redrawing the same pane (goal at most a tenth of it);
// - the spectrum CSV of 12801 lines next to a plain fprintf loop writing the same numbers (goal
//   within 1.5x);
// - the frequency pane's mean over 500 steps of 12801 lines next to a plain summing loop over
//   the same rows (goal within 1.2x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/tracking_channels.h"
#include "graph/core/column_reduction.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_order_graph.h"
#include "graph/tracking/track_request.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

constexpr int kSteps = 500;
constexpr int kLines = 6401;

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(code, 0,
                  static_cast<LPARAM>((static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x)));
}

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
    std::vector<float> out(result.spectra.size());
    // Both write into storage they already hold, as a pane converting its result again does.
    ConvertTrackingResult(result.r, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
    RunAgainstReference(
        state, "log10 loop",
        [&] {
            ConvertTrackingResult(result.r, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
            return list.values.data();
        },
        [&] {
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float p = result.spectra[i];
                out[i] = p > 0.0f ? static_cast<float>(10.0 * std::log10(p / 1.0)) : 0.0f;
            }
            return out.data();
        });
}
BENCHMARK(BM_StepListConversionDb)->Unit(benchmark::kMillisecond);

constexpr int kCurveLines = 12801;

// A pane showing one step of 12801 lines over orders 0 .. 3200 in a 600-pixel plot; ch2
// analysed against ch1, both loaded, so that its files can be written.
class CurvePane : public CCbTrack2DGraph {
public:
    CurvePane() : CCbTrack2DGraph(0, 0, nullptr), values(kCurveLines) {
        for (int i = 0; i < kCurveLines; ++i) values[i] = 0.5f + 0.4f * std::sin(i * 0.37f);
        TrackStep step;
        step.value = 1000.0f;
        step.overall = 1.0f;
        step.lineCount = kCurveLines;
        step.spectrum = values.data();
        steps_.steps.push_back(step);
        request_.lineSpacing = 0.25;
        settings_.analysisChannel = 2;
        settings_.rotationSource.channel = 1;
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
    RECT plot;
    pane.GetPlotRect(&plot);
    std::vector<POINT> buffer(static_cast<std::size_t>(4 * (plot.right - plot.left) + 100));
    const AxisScale x = MakeAxisScale(0.0, 3200.0, plot.right - plot.left);
    const AxisScale y = MakeAxisScale(0.0, 1.0, plot.bottom - plot.top);
    RunAgainstReference(
        state, "column reduction",
        [&] {
            dc.ClearCalls();
            pane.Curve(&dc);
            return dc.calls().data();
        },
        [&] {
            CColumnThinner thinner;
            thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
            for (int i = 0; i < kCurveLines && !thinner.IsFull(); ++i) {
                int px = 0, h = 0;
                if (!ScaleToOffset(x, i * 0.25, &px) || !ScaleToOffset(y, pane.values[i], &h)) continue;
                thinner.Add(plot.left + px, plot.bottom - h);
            }
            return thinner.Finish();
        });
}
BENCHMARK(BM_OrderCurveDraw)->Unit(benchmark::kMicrosecond);

class DragPane : public CCbTrack2DGraph {
public:
    explicit DragPane(CWnd* host) : CCbTrack2DGraph(0, 0, host) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(3);
    }
};

// The recorded run-up's pane, 1000 .. 3000 rpm, orders 0 .. 10, in a window: cursor 1 dragged
// back and forth between orders 2 and 3, one mouse move an iteration.
void BM_OrderCursorDragStep(benchmark::State& state) {
    CImageDC application(8, 8);  // starts the application
    tracktest::RunUpFixture f;
    CWnd host;
    host.Create("bench", 0, RECT{0, 0, 1000, 600}, nullptr);
    DragPane pane(&host);
    TrackGraphSettings s = tracktest::RunUpFixture::OrderSettings();
    for (int k = 0; k < 8; ++k) s.orderCursors[k].hidden = k == 0 ? 0 : 1;
    s.orderCursors[0].position = 2.0;
    s.zRangeBarOff = 0;
    pane.SetSettings(&s);
    pane.HandleNotice(Notice(kNoticeParametersChanged));
    pane.GetSettings()->xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
    pane.SetTimePosition(2000.0);
    pane.RedrawNow();
    RECT plot;
    pane.GetPlotRect(&plot);
    const auto column = [&](double order) {
        return plot.left + static_cast<int>(std::trunc(order / (10.0 / (plot.right - plot.left))));
    };
    const int y = (plot.top + plot.bottom) / 2;
    pane.OnMessage(Mouse(kMouseLeftDown, column(2.0), y));
    bool forth = true;
    RunAgainstReference(
        state, "redraw",
        [&] {
            pane.OnMessage(Mouse(kMouseMove, column(forth ? 3.0 : 2.0), y));
            forth = !forth;
            return pane.GetSettings()->orderCursors[0].position;
        },
        [&] {
            pane.RedrawNow();
            return 0;
        });
    pane.OnMessage(Mouse(kMouseLeftUp, column(2.0), y));
}
BENCHMARK(BM_OrderCursorDragStep)->Unit(benchmark::kMicrosecond);

void BM_OrderSpectrumCsv(benchmark::State& state) {
    const TrackingChannelsScope channels;
    const std::string ours = "/tmp/mvx-bench-order-" + std::to_string(getpid()) + ".CSV";
    const std::string plain = ours + ".plain";
    {
        CurvePane pane;
        RunAgainstReference(
            state, "fprintf loop", [&] { return pane.WriteSpectrumCsv(ours.c_str()); },
            [&] {
                std::FILE* file = std::fopen(plain.c_str(), "w");
                if (!file) return -1;
                for (int k = 0; k < kCurveLines; ++k)
                    std::fprintf(file, "%g,%g,%s\n", k * 0.25, static_cast<double>(pane.values[k]), "V");
                std::fprintf(file, "OA,%g,%s\n", 1.0, "V");
                return std::fclose(file);
            });
    }
    std::remove(ours.c_str());
    std::remove(plain.c_str());
}
BENCHMARK(BM_OrderSpectrumCsv)->Unit(benchmark::kMillisecond)->Iterations(20);

class MeanPane : public CFreqTrack2DGraph {
public:
    MeanPane() : CFreqTrack2DGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(5);
    }
    using CTrackOrderGraph::ComputeDisplaySpectrum;
};

// A run-up at 32768 samples a second, 1000 .. 5990 rpm by 10: 500 steps of 12801 lines, all
// of them averaged.
void BM_FreqTrack2DRangeMean(benchmark::State& state) {
    tracktest::RunUpFixture f(RunUp{32768.0, 40.0, 600.0, 6400.0});
    MeanPane pane;
    TrackGraphSettings s = tracktest::RunUpFixture::FrequencySettings(1000.0, 5990.0, 10.0);
    s.fftLines = 12800;
    s.amplitudeType = 0;
    pane.SetSettings(&s);
    pane.HandleNotice(Notice(kNoticeParametersChanged));
    const int index = f.analysis.FindResult(5);
    if (index < 0) {
        state.SkipWithError("no analysis result");
        return;
    }
    const TrackingResult& r = f.analysis.GetResult(index);
    state.counters["steps"] = r.stepCount;
    state.counters["lines"] = r.lineCount;
    pane.GetSettings()->rangeSelStart = 1000.0;
    pane.GetSettings()->rangeSelEnd = 5990.0;
    TrackAveraging averaging = pane.GetSettings()->averaging;
    averaging.source = 0;
    averaging.type = 1;
    averaging.count = 0;
    pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    pane.GetSettings()->rangeSelStart = 1000.0;
    pane.GetSettings()->rangeSelEnd = 5990.0;
    const std::size_t lines = std::min<std::size_t>(r.lineCount, 12801);
    std::vector<double> sum(lines);
    std::vector<float> mean(lines);
    RunAgainstReference(
        state, "summing loop",
        [&] {
            pane.ComputeDisplaySpectrum();
            return pane.ShownSpectrum().data();
        },
        [&] {
            std::fill(sum.begin(), sum.end(), 0.0);
            for (std::uint32_t i = 0; i < r.stepCount; ++i) {
                const float* row = r.spectra + static_cast<std::size_t>(i) * r.lineCount;
                for (std::size_t k = 0; k < lines; ++k) sum[k] += row[k];
            }
            for (std::size_t k = 0; k < lines; ++k) mean[k] = static_cast<float>(sum[k] / r.stepCount);
            return mean.data();
        });
    state.counters["averaged"] = pane.AveragedCount();
}
BENCHMARK(BM_FreqTrack2DRangeMean)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
