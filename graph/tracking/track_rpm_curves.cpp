// The rpm-track pane's plot: the tracked curves of the shown traces and the overall curve over
// rotation, one algorithm for the constant-bandwidth, constant-ratio and frequency kinds. Each
// curve goes through the column thinner (first, highest, lowest, last of a pixel column), so a
// polyline never holds more than four points a column whatever the number of steps.
#include <algorithm>
#include <cmath>

#include "graph/core/column_reduction.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_axis.h"
#include "graph/tracking/rotation_markers.h"
#include "graph/tracking/track_contour_graph.h"
#include "platform/dc.h"

namespace {

// The lowest height a DC is handed: a level the axis cannot show (0 or less on a log axis) goes
// there, so its line leaves the plot at the bottom and the clip cuts it.
const int kBelowThePlot = ClampCoordinate(-40000);

}  // namespace

int ReduceTrackedCurve(const TrackGraphSettings& s, const TrackStep* steps, int count, const float* values,
                       int line, const RECT& plot, CColumnThinner& thinner) {
    const TrackAxis& z = s.zAxis;
    // The window in rotation: a run-down's axis starts at its higher end.
    const bool rising = s.rangeStart <= s.rangeEnd;
    const double lo = rising ? z.minimum : z.maximum, hi = rising ? z.maximum : z.minimum;
    const int rate = s.fast3dOff == 0 && s.thinningRate > 1 ? s.thinningRate : 1;
    const AxisOffsetMap level = MakeAxisOffsetMap(TrackAxisRange(s.yAxis), plot.bottom - plot.top);
    const bool log = s.yAxis.scale != 0;
    if (!level.scale.valid) return 0;
    for (int i = 0; i < count && !thinner.IsFull(); i += rate) {
        const TrackStep& step = steps[i];
        const double rotation = step.value;
        if (!(rotation > 0.0) || rotation < lo || rotation > hi) continue;
        // A trace whose line this step does not reach has no value here.
        if (line >= 0 && line >= step.lineCount) continue;
        int x = 0, h = kBelowThePlot;
        if (!ZToPixel(z, plot, rotation, &x)) return thinner.Finish();
        const float v = values[i];
        if ((!log || v > 0.0f) && !level.Offset(v, &h)) continue;
        thinner.Add(x, plot.bottom - ClampCoordinate(h));
    }
    return thinner.Finish();
}

void CTrackContourRpmGraph::DrawTrackedCurves(CDC* dc) {
    // A trace on line 0 (an order or frequency of 0) is left out; its row still reads line 0.
    for (int k = 0; k < 8; ++k)
        if (settings_.orderCursors[k].hidden != 1 &&
            FindLineInStep(settings_.orderCursors[k].position, -1) > 0)
            DrawTrackedCurve(dc, k);
    DrawTrackedCurve(dc, -1);
}

void CTrackContourRpmGraph::DrawTrackedCurve(CDC* dc, int trace) {
    const bool overall = trace < 0;
    const std::vector<float>& values = overall ? overallCurve_ : trackedCurves_[trace];
    const TrackLineStyle& pen = overall ? settings_.plotLine : settings_.orderCursors[trace];
    const int n = steps_.Count();
    if (n == 0 || values.size() < static_cast<std::size_t>(n) || pointBuffer_.empty()) return;
    if (!overall && pen.hidden == 1) return;
    RECT plot;
    GetPlotRect(&plot);
    CColumnThinner thinner;
    thinner.Begin(pointBuffer_.data(), pointBuffer_.size(), ExtremeOrder::kTopFirst);
    const int points = ReduceTrackedCurve(settings_, steps_.steps.data(), n, values.data(),
                                          overall ? -1 : curveLines_[trace], plot, thinner);
    if (points < 1) return;
    DcScope scope(dc);
    CPen line(pen.lineStyle, pen.lineWidth, pen.color);
    dc->SelectObject(&line);
    dc->SetBkMode(TRANSPARENT);
    dc->Polyline(pointBuffer_.data(), points);
}

void ApplyRatioYScale(TrackAxis& y) {
    const double step = y.perDivision;
    if (!(step > 0.0) || !std::isfinite(y.minimum)) return;
    // Within rounding of what this rule wrote before: left alone.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
    if (y.scale != 0) {
        y.divisions = static_cast<std::int32_t>(std::trunc(std::min(step, 64.0)));
        const double top = std::pow(10.0, std::log10(y.minimum) + step);
        if (std::isfinite(top) && !near(y.maximum, top)) y.maximum = top;
        return;
    }
    y.divisions = 10;
    const double q = y.minimum / step;
    if (!near(q, std::round(q))) y.minimum = std::trunc(q) * step;
    const double top = y.minimum + 10 * step;
    if (!near(y.maximum, top)) y.maximum = top;
}

int CTrackContourRpmGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = CRotationPane::LoadSettings(file, version);
    if (IsRpmTrack() && IsRatio()) ApplyRatioYScale(settings_.yAxis);
    return result;
}

void CTrackContourRpmGraph::ApplyLevelScaleItem(CPlotAxis& level, int data) {
    if (!IsRpmTrack() || !IsRatio()) {
        CRotationPane::ApplyLevelScaleItem(level, data);
        return;
    }
    TrackAxis& y = settings_.yAxis;
    y.perDivision = y.scale != 0 ? data : data * 0.0001;
    ApplyRatioYScale(y);
}
