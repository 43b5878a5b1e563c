// The FFT-3D view's short-time spectrum list over 10^7 samples in frames of 1024 samples (400
// lines) with 90 % overlap, against FFTW transforming the same frames in the same run (goal:
// within 1.5x); and the waterfall of 500 frames of 401 lines in a 1600 x 1000 image on the
// raster DC against QPainter drawing the same fills and polylines (goal: within 2x); the
// spectrum matrix CSV of 10^4 frames x 401 lines against a plain fprintf loop writing the same
// numbers in the same run (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/fftw_power.h"
#include "graph/core/graph_context.h"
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
    for (auto _ : state) {
        list.Compute(samples.data(), kSamples, 1000.0, p);
        frames += static_cast<std::int64_t>(list.PowerFrames().size());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft3DSpectrumList)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef MVX_HAVE_FFTW
// The same frame positions through FFTW's real transform and the same power loop.
void BM_Fft3DSpectrumListFftw(benchmark::State& state) {
    constexpr int kSamples = 10'000'000, kN = 1024, kStep = 103;
    const std::vector<float> samples = Frame(kSamples);
    Fftw fftw(kN);
    std::vector<float> kept(401);
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::int64_t pos = 0; pos <= kSamples - kN; pos += kStep, ++frames) {
            std::copy(samples.begin() + pos, samples.begin() + pos + kN, fftw.input.begin());
            benchmark::DoNotOptimize(fftw.Run());
            std::copy(fftw.frame.begin(), fftw.frame.begin() + 401, kept.begin());
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fft3DSpectrumListFftw)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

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
        state, "qpainter",
        [&] {
            DrawFft3DWaterfall(ours.GetDC(), scene.in, buffer);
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
                    p.setPen(QPen(Qt::black, 1));
                    p.drawPolyline(f.points);
                }
            }
            return theirs.constBits();
        });
    state.counters["figures"] = static_cast<double>(figures.size());
}
BENCHMARK(BM_Fft3DWaterfallDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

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
