// The tracking 3-D view's waterfall of 200 steps x 1601 lines in a 1600 x 1000 image on the
// raster DC against QPainter drawing the same fills and polylines in the same run (goal: one
// colour within 1.5x, coloured by height within 2x); and the conversion of a result of
// 500 steps x 1601 lines into dB against a plain 10 log10 loop (goal: within 1.3x), and of a
// constant-ratio result of 500 x 6401 lines into dB(A) against the same loop with the weighting
// table (goal: within 1.3x); and the
// matrix CSV of 500 steps x 1601 lines against a plain fprintf loop of the same numbers (goal:
// within 1.5x). The frequency view: its waterfall of 500 steps x 1601 lines on a logarithmic
// axis against QPainter (goal: within 1.5x) and its step list of 500 steps x 6401 lines in dB(A)
// against a plain loop with the same weighting (goal: within 1.3x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/track_csv_setup.h"
#include "dsp/spectrum_level.h"
#include "graph/core/graph_context.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kLines = 1601;

// A run-up result: order 1 and 2 ridges over a noise floor, rpm 600 upwards.
struct ResultScene {
    std::vector<float> spectra, overalls, rpm;
    std::vector<std::uint32_t> status;
    std::vector<double> times;
    TrackingResult result;

    explicit ResultScene(int steps, int lines = kLines)
        : spectra(static_cast<std::size_t>(steps) * lines),
          overalls(steps),
          rpm(steps),
          status(steps, 0),
          times(steps) {
        for (int k = 0; k < steps; ++k) {
            float* v = spectra.data() + static_cast<std::size_t>(k) * lines;
            for (int j = 0; j < lines; ++j)
                v[j] = static_cast<float>(1e-6 * ((j * 7 + k * 13) % 17) + (j == 100 ? 0.5 : 0.0) +
                                          (j == 200 ? 0.125 : 0.0) + 0.01 * std::exp(-0.001 * j));
            overalls[k] = 1.0f;
            rpm[k] = static_cast<float>(600 + 25 * k);
            times[k] = 0.05 * k;
        }
        result.computed = 1;
        result.lineCount = static_cast<std::uint32_t>(lines);
        result.stepCount = static_cast<std::uint32_t>(steps);
        result.spectra = spectra.data();
        result.stepOveralls = overalls.data();
        result.stepStatus = status.data();
        result.stepTimes = times.data();
        result.stepValues = rpm.data();
    }
};

TrackGraphSettings SceneSettings(int amplitudeType) {
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    s.amplitudeType = amplitudeType;
    s.rangeStart = 600.0;
    s.rangeEnd = 6000.0;
    s.rangeStep = 25.0;
    s.xAxis = {0, 0.0, 16.0, 1.6, 10, 0, {}};
    s.yAxis = {0, 0.0, 1.0, 0.1, 10, 0, {}};
    s.zAxis = {0, 0.0, 6000.0, 600.0, 10, 0, {}};
    return s;
}

template <class View>
class BenchViewOf : public View {
public:
    BenchViewOf(const TrackGraphSettings& s, TrackStepList list, double lineSpacing = 0.01)
        : View("bench", 0, nullptr) {
        *this->GetSettings() = s;
        this->SetRect(RECT{0, 0, 1600, 1000});
        this->SetCharSize(SIZE{8, 16});
        this->SetStepList(std::move(list), lineSpacing);
    }
};
using BenchView = BenchViewOf<CCbTrack3DGraph>;

struct Figure {
    bool fill;
    RECT clip;
    QPolygon points;
    QColor colour;
};

void WaterfallAgainstQPainter(benchmark::State& state, CImageDC& ours, CTrack3DGraph& view) {
    CRecordingDC rec(DC_KIND_SCREEN, 1600, 1000);
    view.DrawWaterfall(&rec);
    std::vector<Figure> figures;
    for (const CRecordingDC::Call& c : rec.calls()) {
        if (c.op != "Polygon" && c.op != "Polyline") continue;
        QPolygon p;
        for (const POINT& q : c.points) p << QPoint(q.x, q.y);
        figures.push_back(Figure{
            c.op == "Polygon", c.clip, p,
            QColor(GetRValue(c.pen.lopnColor), GetGValue(c.pen.lopnColor), GetBValue(c.pen.lopnColor))});
    }
    QImage theirs(1600, 1000, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    RunAgainstReference(
        state, "qpainter",
        [&] {
            view.DrawWaterfall(ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            QPainter p(&theirs);
            for (const Figure& f : figures) {
                p.setClipRect(
                    QRect(f.clip.left, f.clip.top, f.clip.right - f.clip.left, f.clip.bottom - f.clip.top));
                if (f.fill) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(Qt::white);
                    p.drawPolygon(f.points);
                } else {
                    p.setPen(QPen(f.colour, 1));
                    p.drawPolyline(f.points);
                }
            }
            return theirs.constBits();
        });
    state.counters["figures"] = static_cast<double>(figures.size());
}

void WaterfallAgainstQPainter(benchmark::State& state, bool byHeight) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(1600, 1000);  // starts the application
    static const ResultScene scene(200);
    TrackGraphSettings s = SceneSettings(1);
    s.colour3dOff = byHeight ? 0 : 1;
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 0.01, &list);
    BenchView view(s, std::move(list));
    WaterfallAgainstQPainter(state, ours, view);
}

void BM_Track3DWaterfallOneColour(benchmark::State& state) {
    WaterfallAgainstQPainter(state, false);
}
BENCHMARK(BM_Track3DWaterfallOneColour)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Track3DWaterfallByHeight(benchmark::State& state) {
    WaterfallAgainstQPainter(state, true);
}
BENCHMARK(BM_Track3DWaterfallByHeight)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Track3DConvertDb(benchmark::State& state) {
    static const ResultScene scene(500);
    const TrackGraphSettings s = SceneSettings(4);
    TrackStepList list;
    std::vector<float> plain(scene.spectra.size());
    RunAgainstReference(
        state, "log10 loop",
        [&] {
            ConvertTrackingResult(scene.result, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 0.01, &list);
            return list.values.data();
        },
        [&] {
            for (std::size_t i = 0; i < plain.size(); ++i)
                plain[i] = scene.spectra[i] > 0.0f
                               ? static_cast<float>(10.0 * std::log10(scene.spectra[i] / 1.0))
                               : 0.0f;
            return plain.data();
        });
}
BENCHMARK(BM_Track3DConvertDb)->Unit(benchmark::kMillisecond)->Iterations(10);

// Constant ratio in dB(A): 500 steps x 6401 lines (order 200 at 1/32), each line weighted at its
// own frequency k / 32 x rpm / 60, against a plain loop of the same logarithm and table lookup.
void BM_CrTrack3DConvertDbA(benchmark::State& state) {
    constexpr int kCrLines = 6401;
    static const ResultScene scene(500, kCrLines);
    TrackGraphSettings s = SceneSettings(4);
    s.weighting = 1;
    s.orderResolution = 32;
    const double spacing = 1.0 / 32.0;
    TrackStepList list;
    std::vector<float> plain(scene.spectra.size());
    RunAgainstReference(
        state, "log10 and table loop",
        [&] {
            ConvertTrackingResult(scene.result, s, TrackFamily::kConstantRatio, 1.0, 0.3, spacing, &list);
            return list.values.data();
        },
        [&] {
            for (std::size_t k = 0; k < scene.rpm.size(); ++k) {
                const float* p = scene.spectra.data() + k * kCrLines;
                float* out = plain.data() + k * kCrLines;
                for (int j = 0; j < kCrLines; ++j)
                    out[j] = static_cast<float>(
                        (p[j] > 0.0f ? 10.0 * std::log10(p[j] / 1.0) : 0.0) +
                        InterpolateTable(AWeightingTable, j * spacing * scene.rpm[k] / 60.0));
            }
            return plain.data();
        });
}
BENCHMARK(BM_CrTrack3DConvertDbA)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Track3DMatrixCsv(benchmark::State& state) {
    TrackCsvBench files("track3d");
    static const ResultScene scene(500);
    TrackGraphSettings s = SceneSettings(1);
    s.analysisChannel = 2;
    s.rotationSource.channel = 1;
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 0.01, &list);
    const std::string& ours = files.ours;
    const std::string& plain = files.plain;
    {
        BenchView view(s, list);
        RunAgainstReference(
            state, "fprintf loop", [&] { return view.WriteMatrixCsv(ours.c_str(), 0.0, 0.0); },
            [&] {
                std::FILE* f = std::fopen(plain.c_str(), "w");
                if (!f) return -1;
                for (const TrackStep& step : list.steps) {
                    std::fprintf(f, "%.3f", static_cast<double>(step.value));
                    for (int k = 0; k < step.lineCount; ++k)
                        std::fprintf(f, ",%g", static_cast<double>(step.spectrum[k]));
                    std::fprintf(f, ",%g\r\n", static_cast<double>(step.overall));
                }
                return std::fclose(f);
            });
    }
}
BENCHMARK(BM_Track3DMatrixCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

// The frequency view: 500 steps of 1601 lines of 1 Hz on 1 Hz .. 10 kHz, four decades, one colour.
void BM_FreqTrack3DWaterfallLog(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(1600, 1000);
    static const ResultScene scene(500);
    TrackGraphSettings s = SceneSettings(1);
    s.colour3dOff = 1;
    s.xAxis = {1, 1.0, 10000.0, 4.0, 4, 0, {}};
    s.zAxis = {0, 0.0, 15000.0, 1500.0, 10, 0, {}};
    s.fftLines = kLines - 1;
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, TrackFamily::kFrequency, 1.0, 0.3, 1.0, &list);
    BenchViewOf<CFreqTrack3DGraph> view(s, std::move(list), 1.0);
    WaterfallAgainstQPainter(state, ours, view);
}
BENCHMARK(BM_FreqTrack3DWaterfallLog)->Unit(benchmark::kMillisecond)->Iterations(10);

// The frequency view's step list of 500 steps x 6401 lines in dB(A) against a plain loop of
// 10 log10 plus the same weighting of each line's frequency.
void BM_FreqTrack3DStepListDbA(benchmark::State& state) {
    constexpr int kWide = 6401;
    constexpr double kSpacing = 0.5;
    static const ResultScene scene(500, kWide);
    TrackGraphSettings s = SceneSettings(4);
    s.weighting = 1;
    s.fftLines = kWide - 1;
    TrackStepList list;
    std::vector<float> plain(scene.spectra.size());
    std::vector<double> weights(kWide);
    RunAgainstReference(
        state, "log10 loop",
        [&] {
            ConvertTrackingResult(scene.result, s, TrackFamily::kFrequency, 1.0, 0.3, kSpacing, &list);
            return list.values.data();
        },
        [&] {
            for (int j = 0; j < kWide; ++j) weights[j] = TrackWeighting(1, j * kSpacing);
            for (std::size_t i = 0; i < plain.size(); i += kWide)
                for (int j = 0; j < kWide; ++j) {
                    const double p = scene.spectra[i + j];
                    plain[i + j] =
                        static_cast<float>((p > 0.0 ? 10.0 * std::log10(p / 1.0) : 0.0) + weights[j]);
                }
            return plain.data();
        });
}
BENCHMARK(BM_FreqTrack3DStepListDbA)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
