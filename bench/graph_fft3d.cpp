// The FFT-3D view's short-time spectrum list over 10^7 samples in frames of 1024 samples (400
// lines) with 90 % overlap, interleaved with a lean FFTW loop in single precision over the same
// frames that keeps the 401 lines (goal 1b: within 1.5x); what the view does after a settings
// change on a record's 19,408 frames of 401 lines (the spectra, their conversion and the waterfall
// in the level colours) beside the spectrum list's computation of the same frames (goal 1a:
// within 2x); the conversion of those frames into each display unit against a plain loop (goal
// 1c: within 1.5x); the waterfall of 500 frames of 401 lines in a 1600 x 1000 image on the raster
// DC against QPainter drawing the same fills and polylines; the spectrum matrix CSV of 10^4
// frames x 401 lines against a plain fprintf loop writing the same numbers in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "bench/goal.h"
#include "dsp/spectrum_level.h"
#include "graph/core/graph_context.h"
#include "graph/core/kept_picture.h"
#include "graph/spectrum/fft3d_settings.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "graph/spectrum/short_time_spectrum_list.h"
#include "graph/spectrum/spectrum_csv.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "tests/manager/monitor_fixture.h"

namespace {

void BM_Fft3DSpectrumList(benchmark::State& state) {
    constexpr int kSamples = 10'000'000;
    const std::vector<float> samples = Frame(kSamples);
    ShortTimeSpectrumParams p;
    p.lines = 400;
    p.overlap = 90;
    p.memoryLimit = std::uint64_t{1} << 34;
    CShortTimeSpectrumList list;
    std::int64_t frames = 0;
#ifdef MVX_HAVE_FFTW
    // The same frame positions through FFTW's real transform in single precision: the Hanning
    // window with its gain, the power of the 401 lines the list keeps and their overall, into a
    // list laid out as ours is (a block kept from run to run, never cleared first).
    constexpr int kN = 1024, kStep = 103, kLines = 401;
    Fftw fftw(kN);
    std::vector<float> window(kN);
    for (int i = 0; i < kN; ++i) window[i] = static_cast<float>(fftw.window[i] * 2.0);
    CSpectrumFrameBlock kept;
    RunAgainstReference(
        state, "fftw",
        [&] {
            list.Compute(samples.data(), kSamples, 1000.0, p);
            frames += static_cast<std::int64_t>(list.PowerFrames().size());
            return list.PowerFrames().size();
        },
        [&] {
            const std::size_t count = (kSamples - kN) / kStep + 1;
            kept.Lay(count, kLines);
            const float scale = 1.0f / (static_cast<float>(kN) * kN);
            const auto correction = static_cast<float>(FftPowerCorrection(kFftWindowHanning));
            for (std::size_t k = 0; k < count; ++k) {
                const float* x = samples.data() + k * kStep;
                for (int i = 0; i < kN; ++i) fftw.in[i] = x[i] * window[i];
                fftwref::Forward(kN, fftw.in, fftw.out);
                SpectrumFrame& f = kept.Frames()[k];
                float* v = f.values;
                auto line = [&](int j) {
                    const float r = fftw.out[j][0], i = fftw.out[j][1];
                    return (r * r + i * i) * scale;
                };
                v[0] = line(0);
                float sum = 2.0f * v[0];
                for (int j = 1; j < kLines; ++j) {
                    v[j] = 4.0f * line(j);
                    sum += v[j];
                }
                f.time = static_cast<float>(k * kStep);
                f.overall = sum * correction;
            }
            return kept.Frames().size();
        });
    ReportGoal(state, "1b FFT-3D spectrum list 97078 frames / lean FFTW float", state.counters["ours/fftw"],
               1.5);
#else
    for (auto _ : state) {
        list.Compute(samples.data(), kSamples, 1000.0, p);
        frames += static_cast<std::int64_t>(list.PowerFrames().size());
    }
#endif
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft3DSpectrumList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Our waterfall drawn on the image; a pixel of it, so that the drawing counts.
COLORREF DrawnWaterfall(CImageDC& image, const WaterfallInput& in, std::vector<POINT>& buffer) {
    DrawFft3DWaterfall(image.GetDC(), in, buffer);
    return image.GetPixel(0, 0);
}

// 500 frames of 401 lines: a ridge moving up in frequency over a noise floor.
struct WaterfallScene {
    static constexpr int kFrames = 500, kLines = 401, kWidth = 1600, kHeight = 1000;
    std::vector<float> store;
    std::vector<SpectrumFrame> frames;
    SpectrumGraphSettings settings;
    WaterfallInput in;

    WaterfallScene() : store(static_cast<std::size_t>(kFrames) * kLines) {
        for (int f = 0; f < kFrames; ++f) {
            float* v = store.data() + static_cast<std::size_t>(f) * kLines;
            for (int j = 0; j < kLines; ++j) {
                const double d = (j - 40 - 0.6 * f) / 3.0;
                v[j] = static_cast<float>(0.002 * ((j * 7 + f * 13) % 17) + 0.08 * std::exp(-d * d));
            }
            frames.push_back(SpectrumFrame{static_cast<float>(f * 10), 0.0f, kLines, v});
        }
        SetFft3DDefaults(settings);
        settings.colour3dOff = 1;  // plain fills and polylines, as the reference draws them
        SetSpectrumAxis(settings.freqAxis, 0.0, 1000.0, 100.0);
        SetSpectrumAxis(settings.timeAxis, 0.0, 5000.0, 500.0);
        in.settings = &settings;
        in.frames = &frames;
        in.lineSpacing = 2.5;
        in.front = RECT{100, 500, 1100, 950};
        in.back = Fft3DBackRect(RECT{100, 50, 1550, 950}, in.front, 63);
    }
};

// The figures of one waterfall as our drawing issues them, for the reference to draw.
struct Figure {
    bool fill;
    RECT clip;
    QPolygon points;
};

std::vector<Figure> RecordFigures(const WaterfallScene& s, std::vector<POINT>& buffer) {
    CRecordingDC rec(DC_KIND_SCREEN, WaterfallScene::kWidth, WaterfallScene::kHeight);
    DrawFft3DWaterfall(&rec, s.in, buffer);
    std::vector<Figure> figures;
    for (const CRecordingDC::Call& c : rec.calls()) {
        if (c.op != "Polygon" && c.op != "Polyline") continue;
        QPolygon p;
        for (const POINT& q : c.points) p << QPoint(q.x, q.y);
        figures.push_back(Figure{c.op == "Polygon", c.clip, p});
    }
    return figures;
}

void BM_Fft3DWaterfallDrawing(benchmark::State& state) {
    // The drawing needs no screen; the images are Qt's whatever the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(WaterfallScene::kWidth, WaterfallScene::kHeight);  // starts the application
    static const WaterfallScene scene;
    std::vector<POINT> buffer(WaterfallScene::kLines + 3);
    const std::vector<Figure> figures = RecordFigures(scene, buffer);
    QImage theirs(WaterfallScene::kWidth, WaterfallScene::kHeight, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    RunAgainstReference(
        state, "qpainter", [&] { return DrawnWaterfall(ours, scene.in, buffer); },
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
                    p.setPen(QPen(Qt::black, 1));
                    p.drawPolyline(f.points);
                }
            }
            return theirs.constBits();
        });
    state.counters["figures"] = static_cast<double>(figures.size());
}
BENCHMARK(BM_Fft3DWaterfallDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

// A record's channel as the FFT-3D view computes it: 2 M samples at 10240 Hz (a run-up tone with
// its second order, a fixed 50 Hz line and noise) in 19,408 frames of 401 lines at 90 % overlap,
// shown with the level colours in the waterfall box of a 1600 x 1000 view: in the view's default
// unit (power, the level axis fitted to the data) or in dB over 120 dB.
struct RecordWaterfall {
    static constexpr int kSamples = 2'000'000, kWidth = 1600, kHeight = 1000;
    static constexpr double kRate = 10240.0;
    std::vector<float> samples;
    ShortTimeSpectrumParams params;
    CShortTimeSpectrumList list;
    SpectrumGraphSettings settings;
    WaterfallInput in;

    explicit RecordWaterfall(int unit) : samples(kSamples) {
        unsigned noise = 1;
        double phase = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            const double t = i / kRate, f = 100.0 + 1400.0 * i / kSamples;
            phase += 2.0 * 3.14159265358979323846 * f / kRate;
            noise = noise * 1103515245u + 12345u;
            samples[i] =
                static_cast<float>(std::sin(phase) + 0.3 * std::sin(2.0 * phase) +
                                   0.5 * std::sin(2.0 * 3.14159265358979323846 * 50.0 * t) +
                                   0.05 * (static_cast<double>((noise >> 8) & 0xFFFF) / 32768.0 - 1.0));
        }
        params.lines = 400;
        params.overlap = 90;
        params.memoryLimit = std::uint64_t{1} << 34;
        list.Compute(samples.data(), kSamples, kRate, params);
        list.Convert(SpectrumUnit{unit, 0, kFftWindowHanning, 1e-10, list.LineSpacing()});
        SetFft3DDefaults(settings);
        settings.colour3dOff = 0;
        settings.analysis.unit = unit;
        const std::vector<SpectrumFrame>& frames = list.DisplayFrames();
        SetSpectrumAxis(settings.freqAxis, 0.0, 4000.0, 400.0);
        double top = 120.0;
        if (unit != 4) {
            top = 0.0;
            for (const SpectrumFrame& f : frames)
                top = std::max<double>(top, *std::max_element(f.values, f.values + f.count));
        }
        SetSpectrumAxis(settings.ampAxis, 0.0, top, top / 10);
        SetSpectrumAxis(settings.timeAxis, 0.0, frames.back().time, frames.back().time / 10);
        in.settings = &settings;
        in.frames = &frames;
        in.lineSpacing = list.LineSpacing();
        // The view's layout at 1600 x 1000 with 8 x 16 character cells.
        const RECT waterfall{358, 24, 1584, 706};
        in.front = RECT{358, 480, 1356, 706};
        in.back = Fft3DBackRect(waterfall, in.front, settings.viewAngle);
    }
};

// What the view does after a settings change (the spectra, their conversion and the drawing)
// beside the spectrum list's computation of the same frames, in one run; argument: the unit.
void BM_Fft3DWaterfallRecord(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(RecordWaterfall::kWidth, RecordWaterfall::kHeight);
    const int unit = static_cast<int>(state.range(0));
    static RecordWaterfall power(0), db(4);
    RecordWaterfall& scene = unit == 4 ? db : power;
    std::vector<POINT> buffer(static_cast<std::size_t>(scene.list.Lines()) + 3);
    CShortTimeSpectrumList reference;
    RunAgainstReference(
        state, "spectrum_list",
        [&] {
            scene.list.Compute(scene.samples.data(), RecordWaterfall::kSamples, RecordWaterfall::kRate,
                               scene.params);
            scene.list.Convert(SpectrumUnit{unit, 0, kFftWindowHanning, 1e-10, scene.list.LineSpacing()});
            scene.in.frames = &scene.list.DisplayFrames();
            return DrawnWaterfall(ours, scene.in, buffer);
        },
        [&] {
            return reference.Compute(scene.samples.data(), RecordWaterfall::kSamples, RecordWaterfall::kRate,
                                     scene.params);
        });
    state.counters["frames"] = static_cast<double>(scene.list.DisplayFrames().size());
    // The goal holds for the view's default unit; dB, whose fills cover most of every frame, is
    // shown beside it.
    if (unit != 4)
        ReportGoal(state, "1a FFT-3D spectra, conversion and waterfall 19408 frames / spectrum list",
                   state.counters["ours/spectrum_list"], 2.0);
}
BENCHMARK(BM_Fft3DWaterfallRecord)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

// A plain loop over the record's power list into a list laid out as ours: each line and the
// overall through the unit's arithmetic (Unit: 0 PWR, a copy; 1 0-P, 2 0-P rms, 3 P-P, 4 dB,
// 5 PWR rms), the weighting's value of each line worked out once.
template <int Unit>
void PlainConversion(const std::vector<SpectrumFrame>& from, double reference, int window,
                     const std::vector<double>& weights, CSpectrumFrameBlock& block) {
    const int count = from.front().count;
    block.Lay(from.size(), count);
    std::vector<SpectrumFrame>& to = block.Frames();
    auto convert = [reference](double p) {
        if constexpr (Unit == 1) return p > 0.0 ? std::sqrt(p) : 0.0;
        if constexpr (Unit == 2) return (p > 0.0 ? std::sqrt(p) : 0.0) / std::sqrt(2.0);
        if constexpr (Unit == 3) return 2.0 * (p > 0.0 ? std::sqrt(p) : 0.0);
        if constexpr (Unit == 4) return p > 0.0 ? 10.0 * std::log10(p / reference) : 0.0;
        if constexpr (Unit == 5) return p * 0.5;
        return p;
    };
    for (std::size_t k = 0; k < from.size(); ++k) {
        const float* p = from[k].values;
        float* v = to[k].values;
        to[k].time = from[k].time;
        if constexpr (Unit == 0) {
            std::copy(p, p + count, v);
            to[k].overall = from[k].overall;
        } else if (Unit == 4 && !weights.empty()) {
            for (int j = 0; j < count; ++j) v[j] = static_cast<float>(convert(p[j]) + weights[j]);
            to[k].overall = static_cast<float>(CalcOverallLevel(v, count, reference, window));
        } else {
            for (int j = 0; j < count; ++j) v[j] = static_cast<float>(convert(p[j]));
            to[k].overall = static_cast<float>(convert(from[k].overall));
        }
    }
}

// The record's 19,408 frames of 401 lines converted into the display unit, as the view converts
// them after computing them, against the plain loop (goal 1c: within 1.5x; PWR against a copy);
// arguments: the unit and the weighting (1 A, with dB).
void BM_Fft3DConversion(benchmark::State& state) {
    const int unit = static_cast<int>(state.range(0)), weighting = static_cast<int>(state.range(1));
    static RecordWaterfall scene(0);
    const double reference = 1e-10;
    const SpectrumUnit u{unit, weighting, kFftWindowHanning, reference, scene.list.LineSpacing()};
    const std::vector<SpectrumFrame>& power = scene.list.PowerFrames();
    std::vector<double> weights;
    if (unit == 4 && weighting == 1) {
        int pair = 0;
        for (int j = 0; j < power.front().count; ++j)
            weights.push_back(InterpolateTableFrom(AWeightingTable, j * u.lineSpacing, &pair));
    }
    CSpectrumFrameBlock plain;
    static constexpr void (*kPlain[])(const std::vector<SpectrumFrame>&, double, int,
                                      const std::vector<double>&, CSpectrumFrameBlock&) = {
        PlainConversion<0>, PlainConversion<1>, PlainConversion<2>,
        PlainConversion<3>, PlainConversion<4>, PlainConversion<5>};
    RunAgainstReference(
        state, "plain",
        [&] {
            scene.list.Convert(u);
            return scene.list.DisplayFrames().back().overall;
        },
        [&] {
            kPlain[unit](power, reference, kFftWindowHanning, weights, plain);
            return plain.Frames().back().overall;
        });
    static const char* const kNames[] = {"PWR / copy",       "0-P / plain loop", "0-P rms / plain loop",
                                         "P-P / plain loop", "dB / plain loop",  "PWR rms / plain loop"};
    ReportGoal(state,
               std::string("1c FFT-3D conversion 19408 frames ") +
                   (weighting == 1 ? "dB(A) / plain loop" : kNames[unit]),
               state.counters["ours/plain"], 1.5);
}
BENCHMARK(BM_Fft3DConversion)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The kept waterfall of the record in the default unit: its first paint (drawn off the screen,
// kept and put on the image) beside the same drawing made on the image directly; the paint that
// puts it back (a cursor moved) in reuse_us.
void BM_Fft3DKeptWaterfall(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(RecordWaterfall::kWidth, RecordWaterfall::kHeight),
        direct(ours.GetWidth(), ours.GetHeight());
    static RecordWaterfall scene(0);
    std::vector<POINT> buffer(static_cast<std::size_t>(scene.list.Lines()) + 3);
    CKeptPicture picture;
    const RECT area{scene.in.front.left - 1, scene.in.back.top - 1, scene.in.back.right + 2,
                    scene.in.front.bottom + 2};
    auto paint = [&] {
        picture.Paint(ours.GetDC(), area, PictureKey{}, {RGB(255, 255, 255), RGB(0, 0, 0)}, [&](CDC* dc) {
            DrawFft3DWaterfall(dc, scene.in, buffer);
            return true;
        });
        return ours.GetPixel(0, 0);
    };
    RunAgainstReference(
        state, "direct",
        [&] {
            picture.Forget();
            return paint();
        },
        [&] { return DrawnWaterfall(direct, scene.in, buffer); });
    const auto t0 = std::chrono::steady_clock::now();
    paint();
    state.counters["reuse_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}
BENCHMARK(BM_Fft3DKeptWaterfall)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^4 frames of 401 lines of channel 1 at 1000 Hz, every frame inside the range: the matrix a
// row per frame, "%g" values, against the same rows from fprintf.
void BM_Fft3DMatrixCsv(benchmark::State& state) {
    constexpr int kFrames = 10000, kLines = 401;
    CDataManager dm;
    std::vector<mvxtest::MonitorChannel> channels(1);
    channels[0].id = 1;
    mvxtest::BuildMonitorBlock(dm, channels);
    SetGraphDataManager(&dm);
    std::vector<float> store(static_cast<std::size_t>(kFrames) * kLines);
    std::vector<SpectrumFrame> frames;
    frames.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        float* v = store.data() + static_cast<std::size_t>(f) * kLines;
        for (int j = 0; j < kLines; ++j) v[j] = static_cast<float>(1e-3 * ((j * 7 + f * 13) % 97) + 1e-5 * j);
        frames.push_back(SpectrumFrame{static_cast<float>(f * 10.24), 0.5f, kLines, v});
    }
    SpectrumGraphSettings settings;
    SetFft3DDefaults(settings);
    settings.analysis.channel = 1;
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = folder + "/bench_fft3d_matrix.CSV";
    const std::string plain = folder + "/bench_fft3d_plain.CSV";
    const double spacing = 2.5;
    GraphErrorRecord error;
    RunAgainstReference(
        state, "fprintf",
        [&] {
            return WriteShortTimeMatrixCsv(path.c_str(), settings, ShortTimeCsvFrames{&frames, spacing},
                                           ShortTimeCsvRange{0.0, 1e9}, &error);
        },
        [&] {
            std::FILE* f = std::fopen(plain.c_str(), "w");
            std::fprintf(f, "時間(ms)");
            for (int i = 0; i < kLines; ++i) std::fprintf(f, ",%g", i * spacing);
            std::fprintf(f, ",OA\n");
            for (const SpectrumFrame& frame : frames) {
                std::fprintf(f, "%.3f", double{frame.time});
                for (int i = 0; i < kLines; ++i) std::fprintf(f, ",%g", double{frame.values[i]});
                std::fprintf(f, ",%g\n", double{frame.overall});
            }
            std::fclose(f);
            return 0;
        });
    state.counters["error"] = error.code;
    SetGraphDataManager(nullptr);
    std::remove(path.c_str());
    std::remove(plain.c_str());
}
BENCHMARK(BM_Fft3DMatrixCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
