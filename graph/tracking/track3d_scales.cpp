/*
 * Computes new axis ranges for a view with an order, an amplitude and a rotation axis, from the
 * steps' data, a dragged rectangle, a step command or a click. The linear routes pick a step from
 * a list of permitted divisions and set the start to a multiple of it; logarithmic axes are fitted
 * to decades instead. The rectangle zoom passes its ranges through a CPlotAxis, whose host link
 * writes them to the graph's settings, while the other commands write the settings themselves.
 * When a command changes the rotation step, it stores the step and then has the graph's
 * SetTimePosition set the window.
 */
#include "graph/tracking/track3d_scales.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The first item whose data is at least `wanted`, else the last.
int ItemAtLeast(std::span<const DivisionItem> list, double wanted) {
    // The first match is the finest step that is still sufficient, provided the list rises.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= wanted) return static_cast<int>(i);
    // Callers index the list with this result at once, so the list must hold at least one item; an
    // empty one would give -1.
    return static_cast<int>(list.size()) - 1;
}

// A stored count below 1 is taken as unset and becomes 10, which also keeps it usable as a
// divisor.
int Divisions(std::int32_t divisions) {
    return divisions >= 1 ? divisions : 10;
}

// A logarithmic axis over the decades around lo .. hi, at most as many as its list offers.
void FitDecades(TrackAxis& a, double lo, double hi) {
    Track3DFitDecades(a, lo, hi, static_cast<int>(DecadeDivisionList().size()));
}

// The first list item whose data is at least `wanted`; -1 when none is.
int FirstAtLeast(std::span<const DivisionItem> list, double wanted) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= wanted) return static_cast<int>(i);
    // Unlike ItemAtLeast this reports a need beyond the coarsest step, so that the zoom can leave
    // the axis as it is.
    return -1;
}

// Both rectangles must be normalised. Ones that merely touch share no area and count as apart; out
// is written in either case.
bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

}  // namespace

// Each axis is built on the link of the same index, so links_ has to stay declared before axes_:
// members are initialised in the order of declaration.
CTrack3DScales::CTrack3DScales(CTrack3DGraph& graph)
    : graph_(graph),
      links_{CTrack3DAxisLink{graph, 0}, CTrack3DAxisLink{graph, 1}, CTrack3DAxisLink{graph, 2}},
      axes_{CPlotAxis{links_[0], false}, CPlotAxis{links_[1], true}, CPlotAxis{links_[2], false}} {}

// Without steps the fallbacks decide: 10 orders, amplitudes 0 to 0.1 and rotations 0 to 5000. The
// rotation axis gets only its step here; its window comes from SetTimePosition at the end.
void CTrack3DScales::AutoScale() {
    TrackGraphSettings& s = *graph_.GetSettings();
    const TrackStepList& steps = graph_.Steps();
    const int n = steps.Count();
    // Orders: the whole spectrum of the step with more lines, from order 0.
    double span = 10.0;
    // Only the first and the last step are compared, and the first wins a tie. The span is the
    // line count times the order resolution: 400 lines of 0.25 give 100 orders.
    if (n > 0) {
        const TrackStep& ref =
            steps.steps[n - 1].lineCount > steps.steps[0].lineCount ? steps.steps[n - 1] : steps.steps[0];
        span = ref.lineCount * graph_.OrderResolution();
    }
    TrackAxis& x = s.xAxis;
    x.divisions = Divisions(x.divisions);
    // A logarithmic axis cannot begin at order 0, so a small positive order takes its place.
    if (x.scale != 0) {
        FitDecades(x, 0.000001, span > 0.0 ? span : 1.0);
    } else {
        // A span of 100 over 10 divisions needs 10 per division. If the list has 10 the axis runs
        // from 0 to 100; if its next item is 20, from 0 to 200.
        const auto list = graph_.XStepList();
        double wanted = std::fabs(span) / x.divisions;
        // Families with this trait look up the whole part alone: a need of 12.8 is searched as 12.
        if (graph_.Traits().wholeXStepNeed) wanted = std::trunc(wanted);
        x.perDivision = list[ItemAtLeast(list, wanted)].data;
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    // The extremes start from a real line where there is one. If 0 and 0.1 took part, a spectrum
    // peaking at 0.02 would still be scaled for 0.1.
    double lo = 0.0, hi = 0.1;
    if (n > 0 && steps.steps[0].lineCount > 0 && steps.steps[0].spectrum)
        lo = hi = steps.steps[0].spectrum[0];
    for (const TrackStep& step : steps.steps)
        for (int i = 0; i < step.lineCount && step.spectrum; ++i) {
            lo = std::min(lo, static_cast<double>(step.spectrum[i]));
            hi = std::max(hi, static_cast<double>(step.spectrum[i]));
        }
    TrackAxis& y = s.yAxis;
    y.divisions = Divisions(y.divisions);
    if (y.scale != 0) {
        FitDecades(y, lo <= 0.0 ? 0.000001 : lo, hi <= 0.0 ? 1.0 : hi);
    } else {
        // The items of this list are in ten-thousandths. A range of 0 to 0.1 over 10 divisions
        // gives 0.01, searched as 100; the item 100 then becomes a step of 0.01 again.
        const auto amplitudes = AmplitudeDivisionList();
        const double wanted = std::trunc(std::fabs(hi - lo) / y.divisions * 10000.0 + 0.5);
        y.perDivision = amplitudes[ItemAtLeast(amplitudes, wanted)].data * 0.0001;
        y.minimum = std::trunc(lo / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + y.divisions * y.perDivision;
    }

    const double first = n > 0 ? steps.steps[0].value : 0.0, last = n > 0 ? steps.steps[n - 1].value : 5000.0;
    TrackAxis& z = s.zAxis;
    z.divisions = Divisions(z.divisions);
    const auto rotations = RotationDivisionList(s.rotationUnit);
    z.perDivision =
        rotations[ItemAtLeast(rotations, std::trunc(std::fabs(last - first) / z.divisions + 0.5))].data;
    // Truncation puts the start at or below the first step. In a falling run the window must start
    // above it: from 4950 with a step of 500 it gives 4500, and the added step makes that 5000.
    double minimum = std::trunc(first / z.perDivision) * z.perDivision;
    if (s.rangeStart > s.rangeEnd) minimum += z.perDivision;
    graph_.SetTimePosition(minimum);
}

// The share is 0 at the front plane's bottom edge and 1 at its top. Both differences keep their
// sign, so it holds whether y grows downward or upward. Pixels outside the plane give the nearer
// end of the axis.
double CTrack3DScales::PixelToAmplitude(int y) {
    const TrackAxis& a = graph_.GetSettings()->yAxis;
    const RECT f = graph_.Geometry().Front();
    const int extent = f.bottom - f.top;
    if (extent == 0) return a.minimum;
    const double share = static_cast<double>(f.bottom - y) / extent;
    if (a.scale != 0 && a.minimum > 0.0 && a.maximum > 0.0) {
        // On a logarithmic axis perDivision is the number of decades. From 0.01 over 4 decades,
        // the middle of the plane is -2 + 4 * 0.5 = 0, which is an amplitude of 1.
        const double l = std::clamp(std::log10(a.minimum) + a.perDivision * share, std::log10(a.minimum),
                                    std::log10(a.maximum));
        return std::pow(10.0, l);
    }
    // std::clamp needs its lower bound first, hence the min and max for an axis stored with its
    // ends reversed.
    return std::clamp(a.minimum + (a.maximum - a.minimum) * share, std::min(a.minimum, a.maximum),
                      std::max(a.minimum, a.maximum));
}

// Earlier undos are dropped first, so UndoZoom takes back this rectangle alone. A rectangle over
// both planes reaches all three axes, each once: amplitude is read from the front plane only, and
// order and rotation lie on different planes.
void CTrack3DScales::ZoomToRect(const RECT& rect) {
    for (CPlotAxis& axis : axes_) axis.ClearUndo();
    const Track3DGeometry g = graph_.Geometry();
    TrackGraphSettings& s = *graph_.GetSettings();
    const RECT r = Track3DNormalized(rect);
    RECT q{};
    auto zoomOrder = [&](const RECT& q) {
        // Orders run along the front plane in the normal view and up the side plane in the swapped
        // one, so the swapped view reads them from the vertical edges.
        const double a = g.Normal() ? g.PixelToOrder(q.left) : g.PixelToOrder(q.bottom);
        const double b = g.Normal() ? g.PixelToOrder(q.right) : g.PixelToOrder(q.top);
        TrackAxis x = s.xAxis;
        if (x.scale != 0) {
            // The negated comparison also refuses a NaN, and the axis stays as it was.
            if (!(a > 0.0) || !(b > 0.0)) return;
            Track3DFitDecades(x, std::min(a, b), std::max(a, b), 0);
            axes_[0].ZoomTo(TrackAxisRange(x));
            return;
        }
        const auto list = graph_.XStepList();
        // The unary plus gives std::max a temporary int instead of a reference to the settings
        // field. The lower bound of 1 guards the division, as the count is not defaulted in the
        // zoom.
        const int item = FirstAtLeast(list, std::trunc((b - a) / std::max(1, +x.divisions)));
        if (item < 0) return;
        x.perDivision = list[item].data;
        x.minimum = std::trunc(a / x.perDivision) * x.perDivision;
        x.maximum = x.minimum + x.divisions * x.perDivision;
        axes_[0].ZoomTo(TrackAxisRange(x));
    };
    auto zoomRotation = [&](const RECT& q) {
        const double a = g.Normal() ? g.PixelToRotation(q.bottom) : g.PixelToRotation(q.left);
        const double b = g.Normal() ? g.PixelToRotation(q.top) : g.PixelToRotation(q.right);
        const auto list = RotationDivisionList(s.rotationUnit);
        const int item =
            FirstAtLeast(list, std::trunc(std::fabs(b - a) / std::max(1, +s.zAxis.divisions) + 0.5));
        if (item < 0) return;
        // The old end may stay in this range, since the link's SetPlotAxis uses only the step and
        // the start for the rotation axis.
        PlotAxisRange z = TrackAxisRange(s.zAxis);
        z.perDiv = list[item].data;
        z.start = std::trunc(a / z.perDiv) * z.perDiv;
        axes_[2].ZoomTo(z);
    };
    auto zoomAmplitude = [&](const RECT& q) {
        const double lo = PixelToAmplitude(q.bottom), hi = PixelToAmplitude(q.top);
        TrackAxis y = s.yAxis;
        if (y.scale != 0) {
            if (!(lo > 0.0) || !(hi > 0.0)) return;
            Track3DFitDecades(y, lo, hi, 0);
            axes_[1].ZoomTo(TrackAxisRange(y));
            return;
        }
        // The need is searched in ten-thousandths, as in AutoScale: 0.02 to 0.07 over 10 divisions
        // is 0.005 a division, looked up as 50.
        const auto list = AmplitudeDivisionList();
        const int item =
            FirstAtLeast(list, std::trunc((hi - lo) / std::max(1, +y.divisions) * 10000.0 + 0.5));
        if (item < 0) return;
        y.perDivision = list[item].data * 0.0001;
        y.minimum = std::trunc(lo / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + y.divisions * y.perDivision;
        axes_[1].ZoomTo(TrackAxisRange(y));
    };
    // The planes are normalised as well, because Intersect takes left below right and top below
    // bottom for granted.
    if (Intersect(r, Track3DNormalized(g.Front()), &q)) {
        if (g.Normal())
            zoomOrder(q);
        else
            zoomRotation(q);
        zoomAmplitude(q);
    }
    if (Intersect(r, Track3DNormalized(g.Side()), &q)) {
        if (g.Normal())
            zoomRotation(q);
        else
            zoomOrder(q);
    }
}

void CTrack3DScales::UndoZoom() {
    for (CPlotAxis& axis : axes_) axis.Undo();
}

bool CTrack3DScales::CanUndoZoom() const {
    return std::any_of(axes_.begin(), axes_.end(), [](const CPlotAxis& axis) { return axis.CanUndo(); });
}

// The axis is looked up in the settings at every call; the link keeps no pointer into them.
TrackAxis& CTrack3DAxisLink::Axis() {
    TrackGraphSettings& s = *graph_.GetSettings();
    return axis_ == 0 ? s.xAxis : axis_ == 1 ? s.yAxis : s.zAxis;
}

PlotAxisRange CTrack3DAxisLink::PlotAxisOf(bool) {
    return TrackAxisRange(Axis());
}

void CTrack3DAxisLink::SetPlotAxis(bool, const PlotAxisRange& range) {
    if (axis_ != 2) {
        StoreTrackAxisRange(Axis(), range);
        return;
    }
    // The step is stored before the window is set, the order StepAxis and ZoomRotationAtPoint keep
    // too. The end of the range is not used.
    Axis().perDivision = range.perDiv;
    graph_.SetTimePosition(range.start);
}

void CTrack3DAxisLink::RestorePlotAxis(bool, int, const PlotAxisRange& range) {
    StoreTrackAxisRange(Axis(), range);
}

// The codes name a direction on the screen, not a quantity. The horizontal axis is order in the
// normal view and rotation in the swapped one, the depth axis is the other of the two, and
// remaining codes mean amplitude.
void CTrack3DScales::StepAxis(UINT code) {
    TrackGraphSettings& s = *graph_.GetSettings();
    const bool normal = s.swapXZOff != 0;
    const bool horizontal = code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut;
    const bool depth = code == kNoticeZAxisIn || code == kNoticeZAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn;
    const bool order = (horizontal && normal) || (depth && !normal);
    const bool rotation = (horizontal && !normal) || (depth && normal);
    const int control = order ? kT3OrderStep : rotation ? kT3RotationStep : kT3AmplitudeStep;
    const TrackAxis& axis = order ? s.xAxis : rotation ? s.zAxis : s.yAxis;
    const auto list = rotation          ? RotationDivisionList(s.rotationUnit)
                      : axis.scale != 0 ? DecadeDivisionList()
                      : order           ? graph_.XStepList()
                                        : AmplitudeDivisionList();
    // Only the linear amplitude list is in ten-thousandths; the other lists hold their steps
    // directly.
    const double scale = order || rotation || s.yAxis.scale != 0 ? 1.0 : 10000.0;
    int current = FindDivisionItem(list, DivisionItemData(axis.perDivision, scale));
    // Where the side panel has its combo box, the selection there decides; the lookup by stored
    // step serves when there is none.
    if (CComboBox* combo = graph_.panel_.Controls().Combo(kT3ControlSlot[control]))
        current = combo->GetCurSel();
    const int last = static_cast<int>(list.size()) - 1;
    // With no current item (-1), finer goes to the first item and coarser to the last. At either
    // end the step stays put instead of wrapping round.
    const int item = finer ? std::max(current - 1, 0) : current < 0 ? last : std::min(current + 1, last);
    const double data = list[item].data;
    if (rotation) {
        s.zAxis.perDivision = data;
        graph_.SetTimePosition(s.zAxis.minimum);
    } else {
        Track3DApplyStep(order ? s.xAxis : s.yAxis, data, order ? 1.0 : 0.0001);
    }
}

void CTrack3DScales::ZoomRotationAtPoint(UINT code, POINT point) {
    TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    // The rotation is read before the step changes, as the same pixel stands for another rotation
    // afterwards.
    const double v = g.PixelToRotation(g.Normal() ? point.y : point.x);
    const auto list = RotationDivisionList(s.rotationUnit);
    int current = FindDivisionItem(list, DivisionItemData(s.zAxis.perDivision, 1.0));
    if (CComboBox* combo = graph_.panel_.Controls().Combo(kT3ControlSlot[kT3RotationStep]))
        current = combo->GetCurSel();
    const int last = static_cast<int>(list.size()) - 1;
    const int item = code == kNoticeZoomInAt ? std::max(current - 1, 0)
                     : current < 0           ? last
                                             : std::min(current + 1, last);
    const double step = list[item].data;
    s.zAxis.perDivision = step;
    // The window is centred on the rotation and its start cut to a multiple of the step. For 2600
    // with a new step of 200 and 10 divisions, half is 1000, so a rising axis starts at 1600 and a
    // falling one at 3600.
    const double half = s.zAxis.divisions * step * 0.5;
    graph_.SetTimePosition(s.zAxis.minimum <= s.zAxis.maximum ? std::trunc((v - half) / step) * step
                                                              : std::trunc((v + half) / step) * step);
    // The pointer follows the rotation it was on to its place on the new scale.
    const int moved = graph_.Geometry().RotationToPixel(v);
    // Only the coordinate along the rotation axis moves. The old geometry still serves for the
    // orientation, which this zoom does not change.
    POINT screen = g.Normal() ? POINT{point.x, moved} : POINT{moved, point.y};
    if (CWnd* host = graph_.GetHostView()) host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}
