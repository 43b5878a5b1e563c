/*
 * Answers a cursor set's questions about position, shape and movement for either the rotation or
 * the order cursors, with rotation_ picking the branch. Positions live in the graph's settings and
 * are read and written there through Line, while pixels come from a geometry fetched anew in each
 * call, so no copy here can go stale. A move runs from a pixel or key to a wanted position,
 * through snapping, into the settings. The drawing methods then hand over to the graph's marks,
 * drawing and texts.
 */
#include "graph/tracking/track3d_cursors.h"

#include <algorithm>
#include <vector>

#include "graph/core/draw_util.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/messages.h"

// Returns a reference into the live settings, so a write through it moves the cursor. The index is
// not checked and must be below CursorCount: 2 for rotation, 8 for orders.
TrackLineStyle& CTrack3DCursorHost::Line(int cursor) {
    TrackGraphSettings& s = *g_.GetSettings();
    return rotation_ ? s.zCursors[cursor] : s.orderCursors[cursor];
}

bool CTrack3DCursorHost::Upright() const {
    // True for the order cursors while swapXZOff is zero and for the rotation cursors once it is
    // set, so exactly one of the two sets is upright at a time.
    return (g_.GetSettings()->swapXZOff != 0) == rotation_;
}

int CTrack3DCursorHost::CompareWithCursorRange(double position) {
    const Track3DGeometry g = g_.Geometry();
    return rotation_ ? g.CompareRotation(position) : g.CompareOrder(position);
}

void CTrack3DCursorHost::CursorRangeEnds(double* start, double* end) {
    const TrackGraphSettings& s = *g_.GetSettings();
    const TrackAxis& axis = rotation_ ? s.zAxis : s.xAxis;
    *start = axis.minimum;
    *end = axis.maximum;
}

RECT CTrack3DCursorHost::CursorTabRow() {
    const Track3DLayout& cells = g_.panel_.Cells();
    return rotation_ ? cells.rotationBand : cells.orderBand;
}

bool CTrack3DCursorHost::CursorTabsUpright() {
    return Upright();
}

SIZE CTrack3DCursorHost::CursorTabCell() {
    const Track3DGeometry g = g_.Geometry();
    return SIZE{g.cx(), g.cy()};
}

CursorLook CTrack3DCursorHost::CursorLookOf(int cursor) {
    const TrackLineStyle& c = Line(cursor);
    return CursorLook{c.color, c.lineStyle, c.lineWidth, c.crossOff != 0};
}

bool CTrack3DCursorHost::CursorToPixel(double position, int* pixel) {
    const Track3DGeometry g = g_.Geometry();
    *pixel = rotation_ ? g.RotationToPixel(position) : g.OrderToPixel(position);
    return true;
}

RECT CTrack3DCursorHost::CursorPlot() {
    const Track3DGeometry g = g_.Geometry();
    return rotation_ ? g.RotationStrip() : g.SectionStrip();
}

CursorHandle CTrack3DCursorHost::CursorHandleShape() {
    return Upright() ? CursorHandle::kSide : CursorHandle::kUp;
}

int CTrack3DCursorHost::CursorHandleReach() {
    const Track3DGeometry g = g_.Geometry();
    return rotation_ ? g.cy() / 2 : g.cx();
}

void CTrack3DCursorHost::DrawCursorExtra(CDC* dc, int cursor) {
    CTrack3DMarks& marks = g_.marks_;
    if (rotation_) {
        // A rotation cursor's curve depends on StepShown, while an order cursor gets its level
        // mark in any case and just the track is conditional.
        if (marks.StepShown(cursor)) marks.DrawCursorStep(dc, cursor);
        return;
    }
    marks.DrawOrderLevelMark(dc, cursor);
    if (marks.TrackShown(cursor)) marks.DrawCursorOrderTrack(dc, cursor);
}

bool CTrack3DCursorHost::PixelToCursor(int pixel, double* position) {
    // This can fail when no step belongs to the pixel. The order branch returns the unsnapped
    // order and leaves rounding to SnapCursorPosition.
    if (rotation_) return g_.marks_.StepAtPixel(pixel, position);
    *position = g_.Geometry().PixelToOrder(pixel);
    return true;
}

bool CTrack3DCursorHost::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    if (rotation_) {
        // The pixel's and the key's targets are steps already, the bar's band may lie between.
        *snapped = wanted;
        return true;
    }
    const int line = g_.OrderToLineIndex(wanted, -1);
    if (line < 0) return false;
    *snapped = line * g_.OrderResolution();
    return true;
}

void CTrack3DCursorHost::SetCursorPosition(int cursor, double position) {
    Line(cursor).position = position;
    // Follows the assignment, so that the range bar is taken from the cursor's new position.
    if (rotation_) g_.input_.CopyCursorsToRange();
}

bool CTrack3DCursorHost::CursorKeyTarget(int cursor, int key, double* target) {
    // Down and up move along an upright axis, left and right along the other.
    const bool upright = Upright();
    const int back = upright ? VK_DOWN : VK_LEFT, forward = upright ? VK_UP : VK_RIGHT;
    if (key != back && key != forward) return false;
    const double position = Line(cursor).position;
    if (!rotation_) {
        // The order target is not limited here; a step past the last line is left to the snapping.
        const double res = g_.OrderResolution();
        *target = position + (key == forward ? res : -res);
        return true;
    }
    // Without single steps on show there is no neighbour to go to, so -1 is forced and the key is
    // declined.
    const int i = g_.TimeSync() ? g_.FindStepByRotation(position) : -1;
    if (i < 0) return false;
    // At either end the clamp yields the same step again, so the key is still accepted but the
    // cursor stays put.
    const int j = std::clamp(i + (key == forward ? 1 : -1), 0, g_.steps_.Count() - 1);
    *target = g_.steps_.steps[j].value;
    return true;
}

void CTrack3DCursorHost::DrawCursorTabs(CDC* dc, CCursorSet&) {
    if (rotation_)
        g_.marks_.DrawMovingRotationFigures(dc);
    else
        g_.marks_.DrawMovingOrderFigures(dc);
}

// The section follows the "Frame" cursor and the traces the order cursors: their strip is drawn
// afresh while the other row's cursors in it are off.
void CTrack3DCursorHost::RepaintUnderCursors(CDC* dc, const std::vector<int>&) {
    // Any order cursor's move renews the traces, but the section depends on rotation cursor 0
    // alone; moving just the other one repaints no strip.
    if (!rotation_)
        g_.drawing_.RedrawTraceStrip(dc);
    else if (g_.marks_.RotationMoves(0))
        g_.drawing_.RedrawSectionStrip(dc);
}

void CTrack3DCursorHost::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    // SetCursorPosition has already changed the range with the cursor, so the bar is redrawn along
    // with the read-outs.
    if (rotation_) g_.marks_.DrawRangeBar(dc);
    g_.texts_.DrawReadouts(dc);
}

CWnd* CTrack3DCursorHost::CursorView(bool) {
    return g_.GetHostView();
}
