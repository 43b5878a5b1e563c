// The constant-bandwidth contour pane's matrix CSV, one row per step, of 500 steps x 1601 lines
// against a plain fprintf loop writing the same numbers in the same run (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/track_csv_setup.h"
#include "graph/tracking/track_contour_graph.h"

namespace {

// Measures how fast a pane writes its step list to a CSV file. The pane's list is filled by hand
// with an invented run-up, so no tracking result or conversion takes part. The pane's writer and a
// plain loop then write that one list, each to its own path.
constexpr int kSteps = 500, kLines = 1601;

class BenchPane : public CCbTrackContourGraph {
public:
    BenchPane() : CCbTrackContourGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 1600, 1000});
        TrackGraphSettings* s = GetSettings();
        s->analysisChannel = 2;
        s->rotationSource.channel = 1;
        s->rangeStart = 600.0;
        // The end lies one step past the last value: step 499 is at 600 + 25 x 499 = 13075, so all
        // 500 fall inside the range.
        s->rangeEnd = 13100.0;
        s->rangeStep = 25.0;
        steps_.rowLength = kLines;
        // Sized once before the loop, because each step keeps a pointer into this buffer and a
        // later resize could leave them dangling.
        steps_.values.resize(static_cast<std::size_t>(kSteps) * kLines);
        for (int k = 0; k < kSteps; ++k) {
            float* v = steps_.values.data() + static_cast<std::size_t>(k) * kLines;
            for (int j = 0; j < kLines; ++j)
                v[j] = static_cast<float>(1e-6 * ((j * 7 + k * 13) % 17) + (j == 100 ? 0.5 : 0.0) +
                                          0.01 / (1 + j));
            TrackStep step;
            step.value = static_cast<float>(600 + 25 * k);
            step.timeMs = 50.0 * k;
            step.overall = 1.0f;
            step.lineCount = kLines;
            step.spectrum = v;
            steps_.steps.push_back(step);
        }
        request_.lineSpacing = 0.01;
    }
    const TrackStepList& List() const { return steps_; }
};

void BM_TrackContourMatrixCsv(benchmark::State& state) {
    const TrackCsvBench files("contour");
    {
        BenchPane pane;
        const TrackStepList& list = pane.List();
        RunAgainstReference(
            state, "fprintf loop", [&] { return pane.WriteMatrixCsv(files.ours.c_str(), 0.0, 0.0); },
            [&] { return WritePlainMatrix(files.plain, list); });
    }
}
BENCHMARK(BM_TrackContourMatrixCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
