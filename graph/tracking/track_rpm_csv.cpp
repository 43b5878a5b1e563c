// The rpm-track pane's CSV tables in the rotation panes' frame: the statistics of each shown
// trace and of the overall value over the steps of a range (swing, maximum, minimum, mean) and
// the matrix of the traces and the overall value over the steps. The contour writes the
// rotation panes' pick-up list and line matrix.
#include <string>
#include <vector>

#include "dsp/peak_search.h"
#include "dsp/series_routines.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/number_format.h"
#include "graph/tracking/rotation_csv.h"
#include "graph/tracking/track_contour_graph.h"

namespace {

// A statistics row's values after its first cell; empty cells when no step contributed.
void AppendStatistics(std::string& t, const std::vector<float>& values, int halfWidth, int digits,
                      const std::string& unit) {
    // With no values there is no maximum or minimum to index, so four empty cells stand in for the
    // figures and the unit still lands in its column.
    if (values.empty()) {
        t += ",,,," + ("," + unit) + "\n";
        return;
    }
    const int n = static_cast<int>(values.size());
    int maxIndex = -1, minIndex = -1, first = -1, second = -1;
    float mean = 0.0f, swing = 0.0f;
    FindMaxMinMean(&maxIndex, &minIndex, &mean, values.data(), n);
    FindPeakToPeak(&swing, halfWidth, values.data(), n, &first, &second);
    // The order is that of the heading in WritePickupCsv: swing, maximum, minimum, mean. The
    // maximum and minimum come back as indices and are read from the list here.
    for (double v : {double{swing}, double{values[maxIndex]}, double{values[minIndex]}, double{mean}})
        AppendCsvValue(t, v, digits);
    t += "," + unit + "\n";
}

// The tracked lines are orders, or frequencies in the frequency family.
const char* TracedLineWord(bool hz) {
    return hz ? "周波数(Hz)" : "次数";
}

}  // namespace

// Chooses the steps first, then reduces each shown trace and the overall value to one row over
// those same steps. Other graph kinds go to the base pane. Returns -1 when the job cannot begin,
// else the result of FinishRotationCsv.
int CTrackContourRpmGraph::WritePickupCsv(const char* path, double from, double to) {
    if (!IsRpmTrack()) return CRotationPane::WritePickupCsv(path, from, to);
    RotationCsvJob job;
    std::string unit;
    const bool hz = Family() == TrackFamily::kFrequency;
    // The false is passed to FinishRotationCsv below as well; WriteMatrixCsv passes true to both,
    // so the two calls of one table agree.
    if (!BeginRotationCsv(job, path, from, to, settings_, IsRatio(), false, GetError(), &unit, hz)) return -1;
    const GraphAppSettings& app = GetGraphAppSettings();
    std::string& t = job.text;
    t += FormatText("%s,ﾋﾟｰｸ,最大,最小,平均,単位\n", TracedLineWord(hz));
    std::vector<int> chosen;
    for (int i = 0; i < steps_.Count(); ++i)
        if (job.InRange(steps_.steps[i].value) && !RotationCsvThinned(settings_, app.thinOutAnalysis, i))
            chosen.push_back(i);
    std::vector<float> values;
    for (int k = 0; k < 8; ++k) {
        const TrackLineStyle& trace = settings_.orderCursors[k];
        const int line = FindLineInStep(trace.position, -1);
        if (trace.hidden == 1 || line < 0) continue;
        // A step at which the trace has no value is left out, so traces can rest on different
        // numbers of steps; if no step has one, the row gets empty cells.
        values.clear();
        float v = 0.0f;
        for (int i : chosen)
            if (TraceValueAt(k, line, i, &v)) values.push_back(v);
        t += FormatText("%g", trace.position);
        AppendStatistics(t, values, app.peakDetectCoef, app.csvDecimalPoint, unit);
    }
    // With csvSmoothingData set, the figures come from overallCurve_, the curve the plot draws; a
    // step beyond its end, or the option off, takes the step's own overall value.
    values.clear();
    for (int i : chosen)
        values.push_back(app.csvSmoothingData != 0 && std::size_t(i) < overallCurve_.size()
                             ? overallCurve_[i]
                             : steps_.steps[i].overall);
    t += "OA";
    AppendStatistics(t, values, app.peakDetectCoef, app.csvDecimalPoint, unit);
    return FinishRotationCsv(job, path, false, GetError());
}

// Uses the same choice of steps and traces as WritePickupCsv, but writes the values themselves,
// either way round.
int CTrackContourRpmGraph::WriteMatrixCsv(const char* path, double from, double to) {
    if (!IsRpmTrack()) return CRotationPane::WriteMatrixCsv(path, from, to);
    RotationCsvJob job;
    std::string unit;
    const bool hz = Family() == TrackFamily::kFrequency;
    if (!BeginRotationCsv(job, path, from, to, settings_, IsRatio(), true, GetError(), &unit, hz)) return -1;
    const GraphAppSettings& app = GetGraphAppSettings();
    const int digits = app.csvDecimalPoint;
    const std::string word = RotationUnitText(settings_.rotationUnit);
    // traces holds the cursor numbers and lines the matching line indices; both grow together, so
    // one index serves both.
    std::vector<int> chosen, traces, lines;
    for (int i = 0; i < steps_.Count(); ++i)
        if (job.InRange(steps_.steps[i].value) && !RotationCsvThinned(settings_, app.thinOutAnalysis, i))
            chosen.push_back(i);
    for (int k = 0; k < 8; ++k) {
        const int line = FindLineInStep(settings_.orderCursors[k].position, -1);
        if (settings_.orderCursors[k].hidden == 1 || line < 0) continue;
        traces.push_back(k);
        lines.push_back(line);
    }
    std::string& t = job.text;
    // A missing value still writes its comma; without it the later cells of the row would slide
    // one column to the left.
    auto cell = [&](std::size_t trace, int step) {
        float v = 0.0f;
        if (TraceValueAt(traces[trace], lines[trace], step, &v))
            AppendCsvValue(t, v, digits);
        else
            t += ',';
    };
    auto overall = [&](int step) {
        const bool curve = app.csvSmoothingData != 0 && std::size_t(step) < overallCurve_.size();
        AppendCsvValue(t, curve ? overallCurve_[step] : steps_.steps[step].overall, digits);
    };
    // Steps go down and traces across when csvAxis3D is 0. Traces at 1 and 2.5 give a second
    // heading line of the unit text followed by ",1,2.5,OA".
    if (app.csvAxis3D == 0) {
        t += FormatText(",%s\n", TracedLineWord(hz));
        t += word;
        for (int k : traces) t += FormatText(",%g", settings_.orderCursors[k].position);
        t += ",OA\n";
        for (int i : chosen) {
            t += FormatText("%.3f", steps_.steps[i].value);
            for (std::size_t j = 0; j < traces.size(); ++j) cell(j, i);
            overall(i);
            t += '\n';
        }
    } else {
        t += FormatText(",%s\n", word.c_str());
        t += TracedLineWord(hz);
        for (int i : chosen) t += FormatText(",%.3f", steps_.steps[i].value);
        t += '\n';
        for (std::size_t j = 0; j < traces.size(); ++j) {
            t += FormatText("%g", settings_.orderCursors[traces[j]].position);
            for (int i : chosen) cell(j, i);
            t += '\n';
        }
        t += "OA";
        for (int i : chosen) overall(i);
        t += '\n';
    }
    return FinishRotationCsv(job, path, true, GetError());
}
