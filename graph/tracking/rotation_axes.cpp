// The rotation panes' axes: the record's rotation, vertical and level axes as kit axes, their
// division counts from the settings, the rectangle zoom (the rotation window onto its list, the
// vertical axis by the kit's rule) whose undo the kit axes keep, the scale steps, the zoom at a
// point and the auto scale.
#include <algorithm>
#include <cmath>

#include "graph/core/notice_codes.h"
#include "graph/tracking/rotation_pane.h"
#include "platform/gui/wnd.h"

// For an axis over the height, the plot's height is handed out as a width starting at 0: a plot
// from top 40 to bottom 440 gives left 0 and right 400, which can be mapped like a horizontal one.
RECT CRotationRecordAxis::PlotAxisRect() {
    const RECT plot = pane_.MarkerPlot();
    return overHeight_ ? RECT{0, 0, plot.bottom - plot.top, 0} : plot;
}

CRotationAxes::CRotationAxes(CRotationPane& pane, const RotationPaneKind& kind)
    : pane_(pane),
      kind_(kind),
      rotationHost_(pane, pane.settings_.zAxis, false),
      verticalHost_(pane, pane.VerticalAxis(), !kind.verticalIsAmplitude),
      levelHost_(pane, pane.settings_.yAxis, false),
      rotation_(rotationHost_, false),
      vertical_(verticalHost_, kind.verticalIsAmplitude, kind.verticalList),
      level_(levelHost_, true) {}

// The off-scale flags depend on the shown rotation window, so they are rebuilt after an axis
// change.
void CRotationAxes::AfterChange() {
    pane_.markers_.RefreshFlags();
}

// Recomputes the division count and the maximum from the minimum and the step, so values stored
// for those two are overwritten; xAxis takes part only when the vertical axis is not the
// amplitude.
void CRotationAxes::NormalizeForSettings() {
    TrackGraphSettings& s = pane_.settings_;
    std::vector<TrackAxis*> axes{&s.yAxis};
    if (!kind_.verticalIsAmplitude) axes.insert(axes.begin(), &s.xAxis);
    for (TrackAxis* a : axes) {
        if (a->scale != 0) {
            // On a logarithmic axis perDivision holds the decades shown: minimum 0.01 with 4 gives
            // 4 divisions and a maximum of 100. The minimum must be above 0 for log10.
            a->divisions = static_cast<std::int32_t>(std::clamp(double{a->perDivision}, 0.0, 64.0));
            a->maximum = std::pow(10.0, std::log10(a->minimum) + a->perDivision);
        } else {
            a->divisions = 10;
            a->maximum = a->minimum + 10 * a->perDivision;
        }
    }
}

int CRotationAxes::ZoomToRect(const RECT& rect) {
    // One level of undo: a new zoom forgets the one before.
    rotation_.ClearUndo();
    vertical_.ClearUndo();
    TrackGraphSettings& s = pane_.settings_;
    RECT plot = pane_.MarkerPlot();
    const RECT p{std::min(plot.left, plot.right), std::min(plot.top, plot.bottom),
                 std::max(plot.left, plot.right), std::max(plot.top, plot.bottom)};
    const RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    // The part of the rectangle inside the plot; a drag wholly outside it or without area ends in
    // -1 with both axes' ranges as they were.
    const RECT q{std::max(p.left, r.left), std::max(p.top, r.top), std::min(p.right, r.right),
                 std::min(p.bottom, r.bottom)};
    if (q.left >= q.right || q.top >= q.bottom) return -1;
    TrackAxis& z = s.zAxis;
    const double from = HorizontalPixelToZValue(z, plot, q.left),
                 to = HorizontalPixelToZValue(z, plot, q.right);
    if (z.divisions > 0) {
        // The values may fall from left to right, hence the absolute span. Before
        // rotationZoomRound is added, 2300 over 10 divisions asks for a step of 230; with no item
        // that large, only the vertical axis is zoomed.
        const int item =
            FindRotationItemAtLeast(std::trunc(std::fabs(to - from) / z.divisions + kind_.rotationZoomRound));
        if (item >= 0) {
            // The window worked out on the record, then handed to the kit axis as its zoom.
            const PlotAxisRange before = TrackAxisRange(z);
            z.perDivision = RotationItemData(item);
            const bool ascending = s.rangeStart <= s.rangeEnd;
            const double start = ascending ? std::min(from, to) : std::max(from, to);
            SetZStart(s, std::trunc(start / z.perDivision) * z.perDivision);
            const PlotAxisRange zoomed = TrackAxisRange(z);
            // Puts the range before the zoom back, so ZoomTo starts from it and can keep it for
            // the undo.
            StoreTrackAxisRange(z, before);
            rotation_.ZoomTo(zoomed);
        }
    }
    ZoomVertical(plot, q.top, q.bottom);
    return 0;
}

void CRotationAxes::ZoomVertical(const RECT& plot, int top, int bottom) {
    double lower = 0.0, upper = 0.0;
    // Both rows must map to values or the vertical axis stays as it is; the bottom row gives the
    // lower end.
    if (plot.bottom - plot.top > 0 && vertical_.PixelToValue(VerticalPixel(plot, bottom), &lower) &&
        vertical_.PixelToValue(VerticalPixel(plot, top), &upper))
        vertical_.Zoom(lower, upper);
}

void CRotationAxes::UndoZoom() {
    UndoAxesZoom(rotation_, vertical_);
}

void CRotationAxes::StepScale(UINT code) {
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn;
    const int step = finer ? -1 : 1;
    // The time codes mean the rotation axis, the value codes the vertical axis and the Z codes the
    // level axis.
    if (code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut) {
        StepRotationScale(pane_.settings_, step);
        return;
    }
    const bool levelAxis = code == kNoticeZAxisIn || code == kNoticeZAxisOut;
    // The rpm-track pane has no third axis.
    if (levelAxis && kind_.verticalIsAmplitude) return;
    CPlotAxis& axis = levelAxis ? level_ : vertical_;
    axis.StepScaleItem(pane_.side_.ScaleSelection(levelAxis || kind_.verticalIsAmplitude), step);
}

void CRotationAxes::ZoomAtPoint(UINT code, POINT point) {
    const RECT plot = pane_.MarkerPlot();
    int x = point.x;
    // Snapping the window to a division shifts the rotation under the pointer, so x receives its
    // new column and the mouse pointer is moved there.
    ZoomRotationAt(pane_.settings_, plot, point.x, code == kNoticeZoomInAt ? -1 : 1, &x);
    POINT screen{x, point.y};
    if (CWnd* host = pane_.GetHostView()) host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CRotationAxes::AutoScale() {
    TrackGraphSettings& s = pane_.settings_;
    const TrackStepList& steps = pane_.steps_;
    const int n = steps.Count();
    TrackAxis& z = s.zAxis;
    if (z.divisions < 1) z.divisions = 10;
    // Without steps the axis starts at 0 and spans 5000, which with 10 divisions asks for a step
    // of at least 500.
    const double first = n > 0 ? steps.steps[0].value : 0.0;
    const double span = n > 0 ? std::fabs(steps.steps[n - 1].value - first) : 5000.0;
    int item = FindRotationItemAtLeast(std::trunc(span / z.divisions + 0.5));
    if (item < 0) item = RotationItemCount() - 1;
    z.perDivision = RotationItemData(item);
    double start = std::trunc(first / z.perDivision) * z.perDivision;
    // A descending window runs down from its start, so the start goes one division up to take in
    // the first step: 6230 with step 1000 gives 6000, then 7000.
    if (s.rangeStart > s.rangeEnd) start += z.perDivision;
    SetZStart(s, start);

    if (!kind_.verticalIsAmplitude && s.xAxis.scale != 0) {
        // Only a frequency axis is logarithmic: the decades from 1e-6 to the top.
        const double top = pane_.VerticalAutoTop();
        vertical_.FitLog(0.000001, top == 0.0 ? 1.0 : top);
    } else if (!kind_.verticalIsAmplitude) {
        const double top = pane_.VerticalAutoTop();
        TrackAxis& x = s.xAxis;
        if (x.divisions < 1) x.divisions = 10;
        // A top of 1280 over 10 divisions asks for a step of at least 128; a top beyond the list
        // takes its last item.
        item = FindScaleItemAtLeast(kind_.verticalList, std::trunc(std::fabs(top) / x.divisions));
        if (item < 0) item = ScaleItemCount(kind_.verticalList) - 1;
        x.perDivision = ScaleItemData(kind_.verticalList, item);
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    double low = 0.0, high = 0.1;
    pane_.AmplitudeExtremes(&low, &high);
    if (s.yAxis.scale != 0) {
        // Zero has no logarithm, so a zero end is replaced before the fit.
        level_.FitLog(low == 0.0 ? 0.000001 : low, high == 0.0 ? 1.0 : high);
    } else {
        if (s.yAxis.divisions < 1) s.yAxis.divisions = 10;
        level_.FitLinear(low, high - low, false);
    }
}
