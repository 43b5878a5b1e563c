// The Campbell diagram in all-data mode: 500 steps of 1601 lines, a hollow circle for every line,
// painted on the raster DC against QPainter drawing the same ellipses in the same run (goal:
// within 2x). The constant-ratio pane draws with the same painter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/dsp_ratio.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/tracking/campbell_painter.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"

namespace {

// Owns everything the scene draws from: `scene` holds pointers to `s`, `c` and `steps`, and each
// step points into `values`. A copied object would still point into its source, so use it in
// place.
struct CampbellBenchScene {
    static constexpr int kWidth = 1600, kHeight = 1000, kSteps = 500, kLines = 1601;
    CampbellBenchScene() {
        InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
        s.zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
        s.xAxis = TrackAxis{0, 0.0, 2000.0, 200.0, 10, 0, {}};
        s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
        s.rangeStart = 100.0;
        s.rangeEnd = 6000.0;
        s.maxOrder = 20.0f;
        // The defaults are written into a byte buffer of the struct's size and then copied over
        // `c`, so the buffer must still hold at least sizeof c bytes after the call.
        std::vector<BYTE> bytes(sizeof c);
        InitCampbellSettings(bytes);
        std::memcpy(&c, bytes.data(), sizeof c);
        c.orderLinesOnly = 0;
        // Sized in full before the loop because each step keeps a pointer into it; growing it
        // later would leave those pointers dangling.
        values.resize(static_cast<std::size_t>(kSteps) * kLines);
        for (int i = 0; i < kSteps; ++i) {
            for (int k = 0; k < kLines; ++k)
                values[static_cast<std::size_t>(i) * kLines + k] =
                    static_cast<float>(0.05 + 0.9 * std::fabs(std::sin(0.37 * k + 0.11 * i)));
            TrackStep step;
            // Runs from 100 to 100 + 499 * 11.8 = 5988.2, inside the range end of 6000.
            step.value = static_cast<float>(100.0 + i * 11.8);
            step.lineCount = kLines;
            step.spectrum = &values[static_cast<std::size_t>(i) * kLines];
            steps.push_back(step);
        }
        scene.settings = &s;
        scene.campbell = &c;
        // Taken only after the last push_back, which may move the array.
        scene.steps = steps.data();
        scene.stepCount = kSteps;
        // The last line, 1600 * 0.0125 = 20, falls exactly on maxOrder.
        scene.lineSpacing = 0.0125;
        scene.maxOrder = s.maxOrder;
        scene.plot = {40, 20, kWidth - 80, kHeight - 40};
        scene.clip = {41, 21, kWidth - 80, kHeight - 40};
        scene.orderStrip = {kWidth - 74, 20, kWidth - 50, kHeight - 40};
    }
    TrackGraphSettings s;
    CampbellSettings c{};
    std::vector<float> values;
    std::vector<TrackStep> steps;
    CampbellScene scene;
};

void BM_CampbellAllDataCircles(benchmark::State& state) {
    // The drawing needs no screen; the images are Qt's whatever the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(CampbellBenchScene::kWidth, CampbellBenchScene::kHeight);  // starts the application
    // Static, so repeated calls of the benchmark share one scene and its inner pointers stay
    // valid.
    static const CampbellBenchScene bench;
    // An untimed pass into a recorder yields the ellipses the painter really emits, so QPainter
    // gets the same figures without computing any layout.
    CRecordingDC rec(DC_KIND_SCREEN, CampbellBenchScene::kWidth, CampbellBenchScene::kHeight);
    DrawCampbell(&rec, bench.scene);
    std::vector<QRect> ellipses;
    // Only ellipses with a null brush count as hollow circles. QRect takes width and height, hence
    // the differences of the edges.
    for (const CRecordingDC::Call& call : rec.calls())
        if (call.op == "Ellipse" && call.brush.lbStyle == BS_NULL)
            ellipses.emplace_back(call.rect.left, call.rect.top, call.rect.right - call.rect.left,
                                  call.rect.bottom - call.rect.top);
    QImage theirs(CampbellBenchScene::kWidth, CampbellBenchScene::kHeight, QImage::Format_RGB32);
    // Filled once, outside the timing; each iteration paints over the previous one's circles.
    theirs.fill(Qt::white);
    const RECT& clip = bench.scene.clip;
    RunAgainstReference(
        state, "qpainter",
        [&] {
            DrawCampbell(ours.GetDC(), bench.scene);
            return ours.GetPixel(0, 0);
        },
        [&] {
            // Constructed and destroyed inside the lambda, so beginning and ending the painting is
            // part of the reference time.
            QPainter p(&theirs);
            p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            for (const QRect& r : ellipses) p.drawEllipse(r);
            return theirs.constBits();
        });
    // One circle for every line would make 500 * 1601 = 800500.
    state.counters["circles"] = static_cast<double>(ellipses.size());
}
// The fixed count keeps the library from choosing its own number of iterations; the reported times
// are means over five passes.
BENCHMARK(BM_CampbellAllDataCircles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
