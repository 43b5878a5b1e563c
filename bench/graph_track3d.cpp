// The tracking 3-D view's waterfall of 200 steps x 1601 lines in a 1600 x 1000 image on the
// raster DC against QPainter drawing the same fills and polylines in the same run (goal: one
// colour within 1.5x, coloured by height within 2x); and the conversion of a result of
// 500 steps x 1601 lines into dB against a plain 10 log10 loop (goal: within 1.3x), and of a
// constant-ratio result of 500 x 6401 lines into dB(A) against the same loop with the weighting
// table (goal: within 1.3x); one cursor-drag step against RedrawNow of the same view (goal:
// within 1/10); and the matrix CSV of 500 steps x 1601 lines against a plain fprintf loop of the
// same numbers (goal: within 1.5x). The frequency view: its waterfall of 500 steps x 1601 lines
// on a logarithmic axis against QPainter (goal: within 1.5x), its step list of 500 steps x 6401
// lines in dB(A) against a plain loop with the same weighting (goal: within 1.3x), and on a
// logarithmic axis with 6401 lines the drag step (within 1/10 of RedrawNow) and the matrix CSV
// (within 1.5x of fprintf).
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
#include "graph/core/notice_codes.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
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
    BenchViewOf(const TrackGraphSettings& s, TrackStepList list, double lineSpacing = 0.01,
                CWnd* host = nullptr)
        : View("bench", 0, host) {
        *this->GetSettings() = s;
        this->SetRect(RECT{0, 0, 1600, 1000});
        this->SetCharSize(SIZE{8, 16});
        this->SetStepList(std::move(list), lineSpacing);
    }
};
using BenchView = BenchViewOf<CCbTrack3DGraph>;

struct Figure {
    enum Kind { kPolygon, kPolyline, kRect } kind;
    RECT clip;
    QPolygon points;
    QRect rect;
    QColor colour;
};

QColor ColourOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void WaterfallAgainstQPainter(benchmark::State& state, CImageDC& ours, CTrack3DGraph& view) {
    CRecordingDC rec(DC_KIND_SCREEN, 1600, 1000);
    view.Drawing().DrawWaterfall(&rec);
    std::vector<Figure> figures;
    for (const CRecordingDC::Call& c : rec.calls()) {
        if (c.op == "FillSolidRect") {
            figures.push_back(
                Figure{Figure::kRect,
                       c.clip,
                       {},
                       QRect(c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top),
                       ColourOf(c.color)});
            continue;
        }
        if (c.op != "Polygon" && c.op != "Polyline") continue;
        QPolygon p;
        for (const POINT& q : c.points) p << QPoint(q.x, q.y);
        figures.push_back(Figure{c.op == "Polygon" ? Figure::kPolygon : Figure::kPolyline,
                                 c.clip,
                                 p,
                                 {},
                                 ColourOf(c.pen.lopnColor)});
    }
    QImage theirs(1600, 1000, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    RunAgainstReference(
        state, "qpainter",
        [&] {
            view.Drawing().DrawWaterfall(ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            QPainter p(&theirs);
            // The clip changes where ours changes it: once a step.
            RECT clip{1, 1, 0, 0};
            for (const Figure& f : figures) {
                if (f.clip.left != clip.left || f.clip.top != clip.top || f.clip.right != clip.right ||
                    f.clip.bottom != clip.bottom) {
                    clip = f.clip;
                    p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
                }
                if (f.kind == Figure::kRect) {
                    p.fillRect(f.rect, f.colour);
                } else if (f.kind == Figure::kPolygon) {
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
    // Once untimed, as the reference's output is allocated and touched before the timing.
    ConvertTrackingResult(scene.result, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 0.01, &list);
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
    // Once untimed, as the reference's output is allocated and touched before the timing.
    ConvertTrackingResult(scene.result, s, TrackFamily::kConstantRatio, 1.0, 0.3, spacing, &list);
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

// The matrix CSV of 500 steps of a view against a plain fprintf loop of the same numbers.
template <class View>
void MatrixCsvAgainstFprintf(benchmark::State& state, int lines, TrackGraphSettings s, TrackFamily family,
                             double lineSpacing) {
    TrackCsvBench files("track3d");
    const ResultScene scene(500, lines);
    s.analysisChannel = 2;
    s.rotationSource.channel = 1;
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, family, 1.0, 0.3, lineSpacing, &list);
    const std::string& ours = files.ours;
    const std::string& plain = files.plain;
    {
        BenchViewOf<View> view(s, list, lineSpacing);
        RunAgainstReference(
            state, "fprintf loop", [&] { return view.Files().WriteMatrixCsv(ours.c_str(), 0.0, 0.0); },
            [&] { return WritePlainMatrix(plain, list); });
    }
}

void BM_Track3DMatrixCsv(benchmark::State& state) {
    MatrixCsvAgainstFprintf<CCbTrack3DGraph>(state, kLines, SceneSettings(1), TrackFamily::kConstantBandwidth,
                                             0.01);
}
BENCHMARK(BM_Track3DMatrixCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

// One drag step of a cursor against RedrawNow of the same view in the same window (goal: within
// 1/10). `order` 0 drags the "Frame" cursor along the rotation strip from step to step (its XOR
// figures erased and drawn again, the section strip and the read-outs redrawn), 1 drags order
// cursor 1 across the section strip (the trace strip redrawn).
void DragStepAgainstRedraw(benchmark::State& state, CTrack3DGraph& view, bool order) {
    TrackGraphSettings& s = *view.GetSettings();
    const TrackStepList& list = view.Steps();
    const int count = list.Count();
    s.zCursors[0].position = list.steps[count / 2].value;
    s.zCursors[1].position = list.steps[count / 2 + 10].value;
    s.orderCursors[0].hidden = 0;
    s.orderCursors[0].position = 0.25 * (s.xAxis.minimum + s.xAxis.maximum);
    view.RedrawNow();
    const Track3DGeometry g = view.Geometry();
    const RECT rotation = g.RotationStrip(), section = g.SectionStrip();
    // A point on a strip at pixel `p` along it.
    auto along = [&](const RECT& t, int p, bool rotationStrip) {
        const bool vertical = rotationStrip == g.Normal();
        return vertical ? POINT{(t.left + t.right) / 2, p} : POINT{p, (t.top + t.bottom) / 2};
    };
    auto rotationPoint = [&](int k) {
        return along(rotation, g.RotationToPixel(list.steps[k % count].value), true);
    };
    auto orderPoint = [&](int k) {
        const double share = 0.1 + 0.8 * (k % 97) / 96.0;
        const double x = s.xAxis.scale != 0 ? s.xAxis.minimum * std::pow(10.0, share * s.xAxis.perDivision)
                                            : s.xAxis.minimum + share * (s.xAxis.maximum - s.xAxis.minimum);
        return along(section, g.OrderToPixel(x), false);
    };
    auto send = [&](UINT code, POINT p) {
        view.OnMessage(DisplayNotice{nullptr, code, 1, static_cast<LPARAM>(MAKELPARAM(p.x, p.y))});
    };
    send(kNoticeLeftDown, order ? along(section, g.OrderToPixel(s.orderCursors[0].position), false)
                                : rotationPoint(count / 2));
    if (!view.IsDragging()) {
        state.SkipWithError("no cursor was taken");
        return;
    }
    auto position = [&] { return order ? +s.orderCursors[0].position : +s.zCursors[0].position; };
    int k = 0, moves = 0;
    RunAgainstReference(
        state, "redraw_now",
        [&] {
            ++k;
            const double before = position();
            send(kMouseMove, order ? orderPoint(k) : rotationPoint(k));
            moves += position() != before;
            return k;
        },
        [&] {
            view.RedrawNow();
            return 0;
        });
    send(kNoticeLeftUp, order ? orderPoint(k) : rotationPoint(k));
    state.counters["moves"] = moves;
    if (moves == 0) state.SkipWithError("the cursor never moved");
}

// The constant-bandwidth view of 200 steps x 1601 lines in a 1600 x 1000 window.
void BM_Track3DCursorDrag(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC application(1, 1);  // starts the application
    static const ResultScene scene(200);
    const TrackGraphSettings s = SceneSettings(1);
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 0.01, &list);
    CWnd host;
    host.Create("bench", 0, RECT{0, 0, 1600, 1000}, nullptr);
    BenchView view(s, std::move(list), 0.01, &host);
    DragStepAgainstRedraw(state, view, state.range(0) != 0);
}
BENCHMARK(BM_Track3DCursorDrag)
    ->ArgName("order")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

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
    // Once untimed, as the reference's output is allocated and touched before the timing.
    ConvertTrackingResult(scene.result, s, TrackFamily::kFrequency, 1.0, 0.3, kSpacing, &list);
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

namespace {

// The frequency view on a logarithmic axis, 1 Hz .. 10 kHz, with lines of 1 Hz.
TrackGraphSettings FrequencyLogSettings(int lines) {
    TrackGraphSettings s = SceneSettings(1);
    s.xAxis = {1, 1.0, 10000.0, 4.0, 4, 0, {}};
    s.zAxis = {0, 0.0, 15000.0, 1500.0, 10, 0, {}};
    s.fftLines = lines - 1;
    return s;
}

// The drag of the frequency view: 200 steps x 6401 lines on the logarithmic axis.
void BM_FreqTrack3DCursorDragLog(benchmark::State& state) {
    constexpr int kWide = 6401;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC application(1, 1);
    static const ResultScene scene(200, kWide);
    const TrackGraphSettings s = FrequencyLogSettings(kWide);
    TrackStepList list;
    ConvertTrackingResult(scene.result, s, TrackFamily::kFrequency, 1.0, 0.3, 1.0, &list);
    CWnd host;
    host.Create("bench", 0, RECT{0, 0, 1600, 1000}, nullptr);
    BenchViewOf<CFreqTrack3DGraph> view(s, std::move(list), 1.0, &host);
    DragStepAgainstRedraw(state, view, state.range(0) != 0);
}
BENCHMARK(BM_FreqTrack3DCursorDragLog)
    ->ArgName("order")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The frequency view's matrix CSV of 500 steps x 6401 lines against a plain fprintf loop.
void BM_FreqTrack3DMatrixCsv(benchmark::State& state) {
    constexpr int kWide = 6401;
    MatrixCsvAgainstFprintf<CFreqTrack3DGraph>(state, kWide, FrequencyLogSettings(kWide),
                                               TrackFamily::kFrequency, 1.0);
}
BENCHMARK(BM_FreqTrack3DMatrixCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
