// The rpm-track pane's plot: nine curves (eight traces and the overall value) of 20 000 steps
// into a 1000-pixel plot on the raster DC, against the column thinner over the same values and
// QPainter drawing a polyline of its points into an image, in the same run (goal: within 1.3x);
// its level table of eight traces over 5000 steps against a plain fprintf loop writing the same
// numbers (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/track_csv_setup.h"
#include "graph/core/column_reduction.h"
#include "graph/tracking/track_contour_graph.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"

namespace {

// Times the drawing and the CSV export of a pane that holds a synthetic run-up, each against a
// hand-written equivalent. The pane fills its own step list, extracts its curves from it once, and
// then serves both benchmarks: the drawing one with 20 000 steps, the table one with 5000. The
// references read the pane's extracted curves rather than the raw spectra, so extraction is in
// neither reference's time.
constexpr int kSteps = 20000, kLines = 16, kWidth = 1212, kHeight = 642;

class BenchPane : public CCbTrackRpmGraph {
public:
    explicit BenchPane(int count = kSteps) : CCbTrackRpmGraph(0, 0, nullptr) {
        // A 1000 x 600 plot.
        SetRect(RECT{0, 0, kWidth, kHeight});
        TrackGraphSettings* s = GetSettings();
        s->zRangeBarOff = 1;
        s->rangeStart = 100.0;
        s->rangeEnd = 6000.0;
        s->zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
        s->yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
        for (int k = 0; k < 8; ++k) {
            s->orderCursors[k].hidden = 0;
            // Cursor positions run from 1 to 8. At a line spacing of 1.0 they fall on line indices
            // 1 to 8, inside the 16 lines of a step.
            s->orderCursors[k].position = k + 1;
        }
        steps_.rowLength = kLines;
        s->analysisChannel = 2;
        s->rotationSource.channel = 1;
        // The full size is set before any step is added, since the steps point into this storage.
        steps_.values.resize(static_cast<std::size_t>(count) * kLines);
        for (int i = 0; i < count; ++i) {
            float* v = steps_.values.data() + static_cast<std::size_t>(i) * kLines;
            // The values stay between 0.05 and 0.95, within the 0 to 1 amplitude axis.
            for (int k = 0; k < kLines; ++k)
                v[k] = static_cast<float>(0.5 + 0.45 * std::sin(0.01 * i * (k + 1)));
            TrackStep step;
            // The step size follows the count so that the run always covers 100 to just under
            // 6000. With 20 000 steps it is 0.295, and a 1000-pixel plot over 6000 has 6 per
            // pixel, so about 20 steps share a column and thinning has real work to do.
            step.value = static_cast<float>(100.0 + i * 5900.0 / count);
            step.timeMs = i;
            step.overall = 0.9f;
            step.lineCount = kLines;
            step.spectrum = v;
            steps_.steps.push_back(step);
        }
        request_.lineSpacing = 1.0;
        // Comes after the cursors, the steps and the line spacing are set, as the curves are taken
        // from them.
        ExtractTrackedCurves();
        upToDate_ = 1;
    }
    void Curves(CDC* dc) { DrawCurve(dc); }
    RECT Plot() {
        RECT r;
        GetPlotRect(&r);
        return r;
    }
    // Entries 0 to 7 are the traces and entry 8 is the overall value; the table loop relies on
    // this order. The pointers refer to curves owned by the pane, so they must not outlive it.
    std::vector<const std::vector<float>*> Values() {
        std::vector<const std::vector<float>*> out;
        for (int k = 0; k < 8; ++k) out.push_back(&TrackedCurve(k));
        out.push_back(&OverallCurve());
        return out;
    }
    const TrackStepList& List() const { return steps_; }
};

void BM_TrackRpmNineCurves(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(kWidth, kHeight);  // starts the application
    BenchPane pane;
    {
        // The pane's buffers and controls as a first draw leaves them.
        CRecordingDC first(DC_KIND_PRINTER, kWidth, kHeight);
        pane.Draw(&first, 0);
    }
    const RECT plot = pane.Plot();
    const auto values = pane.Values();
    const TrackGraphSettings& s = *pane.GetSettings();
    const AxisOffsetMap x = MakeAxisOffsetMap(TrackAxisRange(s.zAxis), plot.right - plot.left);
    const AxisOffsetMap y = MakeAxisOffsetMap(TrackAxisRange(s.yAxis), plot.bottom - plot.top);
    // Room for four points per pixel column plus a margin, 4100 for a 1000-pixel plot. All nine
    // curves reuse it, so each one is copied into its polygon before the next begins.
    std::vector<POINT> buffer(static_cast<std::size_t>(4 * (plot.right - plot.left) + 100));
    QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    long points = 0;
    RunAgainstReference(
        state, "thinner+qpainter",
        [&] {
            pane.Curves(ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            QPainter p(&theirs);
            // QRect takes a width and a height, so the added 1 keeps the pixels at plot.right and
            // plot.bottom inside the clip.
            p.setClipRect(QRect(plot.left, plot.top, plot.right - plot.left + 1, plot.bottom - plot.top + 1));
            p.setPen(QPen(Qt::red, 1));
            // Reset on each pass, so the counter reports the points of one drawing and not a sum
            // over the iterations.
            points = 0;
            for (const std::vector<float>* curve : values) {
                CColumnThinner thinner;
                thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
                // Indexes the pane's list up to kSteps, so the pane here must be built with the
                // default count.
                for (int i = 0; i < kSteps; ++i) {
                    int px = 0, h = 0;
                    if (!x.Offset(pane.List().steps[i].value, &px) || !y.Offset((*curve)[i], &h)) continue;
                    // The y offset is measured up from the bottom edge, while pixel rows count
                    // downwards, hence the subtraction.
                    thinner.Add(plot.left + px, plot.bottom - h);
                }
                const int n = thinner.Finish();
                QPolygon polygon(n);
                for (int k = 0; k < n; ++k) polygon.setPoint(k, buffer[k].x, buffer[k].y);
                p.drawPolyline(polygon);
                points += n;
            }
            return theirs.constBits();
        });
    state.counters["points"] = static_cast<double>(points);
    // What the pane drew: the same number of points, so both sides did the same work.
    CRecordingDC check(DC_KIND_SCREEN, kWidth, kHeight);
    // Recorded after the timed run, so that the recording adds nothing to the measured time.
    pane.Curves(&check);
    double drawn = 0;
    for (const CRecordingDC::Call& call : check.calls())
        if (call.op == "Polyline") drawn += static_cast<double>(call.points.size());
    state.counters["our_points"] = drawn;
}
BENCHMARK(BM_TrackRpmNineCurves)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TrackRpmLevelTableCsv(benchmark::State& state) {
    TrackCsvBench files("rpm");
    BenchPane pane(5000);
    const auto values = pane.Values();
    const TrackStepList& list = pane.List();
    RunAgainstReference(
        state, "fprintf loop", [&] { return pane.WriteMatrixCsv(files.ours.c_str(), 0.0, 0.0); },
        [&] {
            std::FILE* f = std::fopen(files.plain.c_str(), "w");
            if (!f) return -1;
            for (std::size_t i = 0; i < list.steps.size(); ++i) {
                // The second row starts with 101.180, since 5000 steps over 5900 are 1.18 apart.
                std::fprintf(f, "%.3f", static_cast<double>(list.steps[i].value));
                for (int k = 0; k < 8; ++k) std::fprintf(f, ",%g", static_cast<double>((*values[k])[i]));
                std::fprintf(f, ",%g\r\n", static_cast<double>((*values[8])[i]));
            }
            // Closing flushes the buffered rows, so that cost belongs to the reference's time as
            // well.
            return std::fclose(f);
        });
}
BENCHMARK(BM_TrackRpmLevelTableCsv)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
