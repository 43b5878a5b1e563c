/*
 * Converts between rotation values and plot columns, keeps the rotation window on whole divisions,
 * and moves the two cursors and the range bar over it. The free functions work on the records
 * passed in; the class reads settings, plot and steps from its host on each call. A pointer column
 * becomes a rotation, and the host's step lookup turns that into the step value that is stored.
 * Cursor positions and the selected range are separate settings: a range drag copies its ends to
 * the cursors, while the reverse copy needs a call to CopyMarkersToRange.
 */
#include "graph/tracking/rotation_markers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/util/text_fit.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"

namespace {

// The ends as drawn: the left end's value first.
void DrawnEnds(const TrackAxis& z, double* left, double* right) {
    *left = z.reversed ? z.maximum : z.minimum;
    *right = z.reversed ? z.minimum : z.maximum;
}

}  // namespace

// *x is written only on success. Since the ends are passed as drawn, a reversed axis needs no case
// of its own: on 0 to 6000 reversed over columns 100 to 700, 1500 lies 450 columns in, at 550.
bool ZToPixel(const TrackAxis& z, const RECT& plot, double v, int* x) {
    double left = 0.0, right = 0.0;
    DrawnEnds(z, &left, &right);
    int offset = 0;
    if (!ValueToOffset(v, left, right, plot.right - plot.left, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

// A column outside the plot gives the nearer end, and a plot that cannot be mapped gives the left
// end. The ends are ordered before the clamp because the left one can be the greater.
double HorizontalPixelToZValue(const TrackAxis& z, const RECT& plot, int x) {
    double left = 0.0, right = 0.0;
    DrawnEnds(z, &left, &right);
    double v = left;
    if (!OffsetToValue(x - plot.left, plot.right - plot.left, left, right, &v)) return left;
    return std::clamp(v, std::min(left, right), std::max(left, right));
}

int CompareToZRange(const TrackAxis& z, double v) {
    const double a = z.minimum, b = z.maximum;
    const double low = std::min(a, b), high = std::max(a, b);
    const int c = v < low ? -1 : v > high ? 1 : 0;
    // On a reversed axis the low end is drawn at the right.
    return z.reversed ? -c : c;
}

void SetZStart(TrackGraphSettings& s, double start) {
    TrackAxis& z = s.zAxis;
    // Written so that a NaN step is refused along with zero and negative ones; the window then
    // stays as it is.
    if (!(z.perDivision > 0.0)) return;
    z.minimum = std::trunc(start / z.perDivision) * z.perDivision;
    const double span = z.divisions * z.perDivision;
    // On a descending analysis the maximum is the smaller number: start 6200, step 500 and 10
    // divisions give 6000 down to 1000.
    z.maximum = s.rangeStart <= s.rangeEnd ? z.minimum + span : z.minimum - span;
}

int RotationItemCount() {
    return static_cast<int>(RotationDivisionList(0).size());
}

int RotationItemData(int index) {
    const auto list = RotationDivisionList(0);
    // The clamp lets StepRotationScale step past either end of the list and stay on its end item.
    return list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)].data;
}

int FindRotationItemAtLeast(double target) {
    for (int i = 0; i < RotationItemCount(); ++i)
        if (RotationItemData(i) >= target) return i;
    return -1;
}

int RotationItemOf(const TrackAxis& z) {
    return FindDivisionItem(RotationDivisionList(0), DivisionItemData(z.perDivision, 1.0));
}

void StepRotationScale(TrackGraphSettings& s, int step) {
    // A step that is not in the list counts as its first item.
    const int current = std::max(RotationItemOf(s.zAxis), 0);
    s.zAxis.perDivision = RotationItemData(current + step);
    SetZStart(s, s.zAxis.minimum);
}

void ZoomRotationAt(TrackGraphSettings& s, const RECT& plot, int x, int step, int* newX) {
    // Read before the scale changes, since the old window gives the column its meaning.
    const double v = HorizontalPixelToZValue(s.zAxis, plot, x);
    StepRotationScale(s, step);
    TrackAxis& z = s.zAxis;
    // The new window is centred on v and then snapped: v 3050 with step 200 and 10 divisions
    // starts at 2000, so v lies at 1050 of 2000, not in the middle.
    const double half = z.divisions * z.perDivision * 0.5;
    const double start = z.minimum <= z.maximum ? v - half : v + half;
    SetZStart(s, std::trunc(start / z.perDivision) * z.perDivision);
    if (newX && !ZToPixel(z, plot, v, newX)) *newX = x;
}

bool CRotationMarkers::CursorShown(int cursor) {
    return Cursor(cursor).hidden == 0;
}

double CRotationMarkers::CursorPosition(int cursor) {
    return Cursor(cursor).position;
}

int CRotationMarkers::CompareWithCursorRange(double position) {
    return CompareToZRange(host_.MarkerSettings().zAxis, position);
}

void CRotationMarkers::CursorRangeEnds(double* start, double* end) {
    // Flags on an end: the minimum's go left, the maximum's right, on a reversed axis too.
    *start = host_.MarkerSettings().zAxis.minimum;
    *end = host_.MarkerSettings().zAxis.maximum;
}

int CRotationMarkers::RangeBarColumn(double v) {
    const RECT plot = host_.MarkerPlot();
    int x = plot.left;
    if (!ZToPixel(host_.MarkerSettings().zAxis, plot, v, &x)) return plot.left;
    return std::clamp(x, static_cast<int>(plot.left), static_cast<int>(plot.right));
}

bool CRotationMarkers::RangeBarTime(int x, double* t) {
    *t = HorizontalPixelToZValue(host_.MarkerSettings().zAxis, host_.MarkerPlot(), x);
    return true;
}

CursorLook CRotationMarkers::CursorLookOf(int cursor) {
    const TrackLineStyle& c = Cursor(cursor);
    return CursorLook{c.color, c.lineStyle, c.lineWidth, true};
}

bool CRotationMarkers::CursorToPixel(double position, int* pixel) {
    return ZToPixel(host_.MarkerSettings().zAxis, host_.MarkerPlot(), position, pixel);
}

void CRotationMarkers::DrawRangeBar(CDC* dc) {
    const TrackGraphSettings& s = host_.MarkerSettings();
    if (s.zRangeBarOff == 0) bar_.Draw(dc, BarRange{s.rangeSelStart, s.rangeSelEnd});
}

int CRotationMarkers::StepColumnOfTime(double timeMs) {
    // Without a step the line stands at rotation 0; a column outside the plot is held at the
    // plot's edge.
    const int i = host_.MarkerStepByTime(timeMs);
    const double v = i >= 0 ? host_.MarkerStepValue(i) : 0.0;
    const RECT plot = host_.MarkerPlot();
    int x = plot.left;
    if (!ZToPixel(host_.MarkerSettings().zAxis, plot, v, &x)) x = plot.left;
    return std::clamp(x, static_cast<int>(plot.left), static_cast<int>(plot.right));
}

void CRotationMarkers::DrawTimeLine(CDC* dc, double timeMs) {
    const int x = StepColumnOfTime(timeMs);
    const RECT plot = host_.MarkerPlot(), strip = host_.MarkerStrip();
    const int w = host_.MarkerCell().cx;
    DrawPlaybackMarker(dc, POINT{x, plot.top}, POINT{x, plot.bottom},
                       {POINT{x - w, strip.top}, POINT{x + w, strip.top}, POINT{x, strip.bottom}});
}

int CRotationMarkers::HitRangeBar(POINT p) {
    const TrackGraphSettings& s = host_.MarkerSettings();
    // A bar that DrawRangeBar leaves out must not be grabbed.
    if (s.zRangeBarOff != 0) return -1;
    return bar_.HitTest(p, BarRange{s.rangeSelStart, s.rangeSelEnd});
}

bool CRotationMarkers::PixelToCursor(int pixel, double* position) {
    *position = HorizontalPixelToZValue(host_.MarkerSettings().zAxis, host_.MarkerPlot(), pixel);
    return true;
}

bool CRotationMarkers::MoveCursorTo(int cursor, int x) {
    double wanted = 0.0;
    PixelToCursor(x, &wanted);
    return tabs_.Snap(nullptr, cursor, wanted);
}

bool CRotationMarkers::CursorKeyTarget(int cursor, int key, double* target) {
    const int i = host_.MarkerStepByValue(Cursor(cursor).position);
    if ((key != VK_LEFT && key != VK_RIGHT) || i < 0) return false;
    const int direction = key == VK_LEFT ? -1 : 1;
    // Left goes to an earlier step and right to a later one; from step 2, a stride of 5 to the
    // left stops at 0. SnapCursorPosition picks the choice up from keyStep_.
    keyStep_ = std::clamp(i + direction * host_.MarkerKeyStride(), 0, host_.MarkerStepCount() - 1);
    *target = host_.MarkerStepValue(keyStep_);
    return true;
}

int CRotationMarkers::StepAtTime(double t) {
    int step = host_.MarkerStepByTime(t);
    // Another pane's step list times the same rotation on the sample grid where this one
    // interpolates between samples (or the other way round): a step a fraction of a sample
    // after the time is the step at it, not the one a whole step before.
    if (step >= 0 && step + 1 < host_.MarkerStepCount()) {
        // With steps at 0, 100 and 200 ms and a slack of 0.1, time 99.95 moves on to the step at
        // 100, while 60 stays on the one at 0.
        const double after = host_.MarkerStepTime(step + 1) - t;
        if (after <= host_.MarkerTimeSlackMs() && after < t - host_.MarkerStepTime(step)) ++step;
    }
    return step;
}

// The wanted position is a time when sync is set and a rotation otherwise.
bool CRotationMarkers::SnapCursorPosition(int, double wanted, bool sync, double* snapped) {
    // A key's step stays what the stride made it, though a thinned list would snap it elsewhere.
    const int step = sync ? StepAtTime(wanted) : keyStep_ >= 0 ? keyStep_ : host_.MarkerStepByValue(wanted);
    // Cleared on failure too, so a key's choice serves one move only.
    keyStep_ = -1;
    if (step < 0) return false;
    *snapped = host_.MarkerStepValue(step);
    return true;
}

bool CRotationMarkers::DragRangeTo(int part, int x) {
    TrackGraphSettings& s = host_.MarkerSettings();
    const double v = HorizontalPixelToZValue(s.zAxis, host_.MarkerPlot(), x);
    auto snap = [&](double value, double* out) {
        const int i = host_.MarkerStepByValue(value);
        if (i >= 0) *out = host_.MarkerStepValue(i);
        return i >= 0;
    };
    bool moved = false;
    if (part == CRangeBar::kStart) moved = snap(v, &s.rangeSelStart);
    if (part == CRangeBar::kEnd) moved = snap(v, &s.rangeSelEnd);
    if (part == CRangeBar::kBand) {
        // The band's middle follows the pointer: 1000 to 3000 dragged to 2600 asks for 1600 to
        // 3600, and each end snaps to its own step, so the width can change. A descending range
        // has a negative half and keeps its direction.
        const double half = (s.rangeSelEnd - s.rangeSelStart) / 2.0;
        double start = s.rangeSelStart, end = s.rangeSelEnd;
        // Both ends must find a step before either is stored.
        moved = snap(v - half, &start) && snap(v + half, &end);
        if (moved) s.rangeSelStart = start, s.rangeSelEnd = end;
    }
    if (moved) CopyRangeToMarkers();
    return moved;
}

CursorSyncRecord CRotationMarkers::BuildCursorRecord(int which) {
    CursorSyncRecord record = MakeCursorSyncRecord(kCursorSyncTime, -1, 0.0);
    for (int cursor : {kFrame, kRange}) {
        if (which != 2 && which != cursor) continue;
        const int i = host_.MarkerStepByValue(Cursor(cursor).position);
        if (i >= 0) AddCursorSyncEntry(record, cursor, host_.MarkerStepTime(i));
    }
    return record;
}

void CRotationMarkers::CopyMarkersToRange() {
    TrackGraphSettings& s = host_.MarkerSettings();
    s.rangeSelStart = s.zCursors[kFrame].position;
    s.rangeSelEnd = s.zCursors[kRange].position;
}

void CRotationMarkers::CopyRangeToMarkers() {
    TrackGraphSettings& s = host_.MarkerSettings();
    s.zCursors[kFrame].position = s.rangeSelStart;
    s.zCursors[kRange].position = s.rangeSelEnd;
}

void CRotationMarkers::DrawReadouts(CDC* dc, const std::vector<RECT>& boxes,
                                    const std::vector<RECT>& deltaBoxes, int width) {
    const TrackGraphSettings& s = host_.MarkerSettings();
    const std::string unit = RotationUnitText(s.rotationUnit);
    std::size_t entry = 0;
    int written = 0;
    for (int cursor : {kFrame, kRange}) {
        const TrackLineStyle& c = s.zCursors[cursor];
        // Boxes come in pairs, swatch then text. A hidden cursor uses none, so with the first
        // hidden the second takes boxes 0 and 1.
        if (c.hidden != 0 || entry * 2 + 1 >= boxes.size()) continue;
        DrawCursorSample(dc, boxes[entry * 2], CursorLookOf(cursor), std::abs(host_.MarkerCell().cy));
        DrawFittedLabel(dc, boxes[entry * 2 + 1], FormatLabel("%g", c.position) + unit, width);
        ++entry;
        ++written;
    }
    // A distance needs both read-outs on show.
    if (written == 2 && deltaBoxes.size() >= 2) {
        DrawCellLabel(dc, deltaBoxes[0], "⊿Z", TA_LEFT);
        DrawFittedLabel(
            dc, deltaBoxes[1],
            FormatLabel("%g", std::fabs(s.zCursors[kRange].position - s.zCursors[kFrame].position)) + unit,
            width);
    }
}
