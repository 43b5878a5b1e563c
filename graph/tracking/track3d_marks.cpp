/*
 * Draws the cursor marks of the oblique view and its strips, and links the range bar to the two
 * rotation cursors. A cursor's position from the settings becomes a step or line index, then goes
 * through the projection to pixels. The curves and level marks are drawn with R2_NOTXORPEN, so a
 * second identical draw removes them and each draw must be paired with the same data and settings.
 * The drag state of the cursor sets and the bar, together with barMove_, decides which figures
 * show or move.
 */
#include "graph/tracking/track3d_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

CTrack3DMarks::CTrack3DMarks(CTrack3DGraph& graph)
    : graph_(graph), rotationHost_(graph, true), orderHost_(graph, false) {}

void CTrack3DMarks::DrawCursorStep(CDC* dc, int cursor) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.zCursors[cursor];
    const Track3DGeometry g = graph_.Geometry();
    // A comparison result of 0 means the position lies inside the axis window; a hidden or
    // off-axis cursor gets no curve.
    if (c.hidden != 0 || g.CompareRotation(c.position) != 0) return;
    const int index = graph_.FindStepByRotation(c.position);
    Track3DProjection pr;
    if (index < 0 || !pr.Make(g, graph_.OrderResolution())) return;
    const TrackStep& step = graph_.steps_.steps[index];
    int first = 0, last = -1;
    if (!step.spectrum || !pr.LineRange(step.lineCount, &first, &last)) return;
    std::vector<POINT> pts;
    pts.reserve(static_cast<std::size_t>(last - first + 2));
    DcScope scope(dc);
    if (g.Normal()) {
        const RECT r = pr.Slice(step.value);
        // GDI leaves the right and bottom edges out of a clip rectangle, so right + 1 keeps column
        // r.right. With r.bottom at 200 the last row drawn is 198 when Up() holds, else 200.
        dc->IntersectClipRect(RECT{r.left, r.top, r.right + 1, r.bottom + (g.Up() ? -1 : 1)});
        for (int i = first; i <= last; ++i)
            pts.push_back({pr.AcrossX(i * pr.spacing, r), pr.Height(step.spectrum[i], r)});
    } else {
        // Here the orders run into the depth, so each line has a slice of its own. Going from the
        // last line down to the first lets the curve end at the foot on the near face, at the
        // cursor's own pixel.
        for (int i = last; i >= first; --i) {
            const RECT r = pr.Slice(i * pr.spacing);
            pts.push_back({pr.AcrossX(step.value, r), pr.Height(step.spectrum[i], r)});
        }
        pts.push_back({g.RotationToPixel(c.position), pr.nearFace.bottom});
    }
    CPen pen(c.lineStyle, c.lineWidth, c.color);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectObject(&pen);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
}

void CTrack3DMarks::DrawCursorOrderTrack(CDC* dc, int k) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.orderCursors[k];
    const Track3DGeometry g = graph_.Geometry();
    if (c.hidden != 0 || g.CompareOrder(c.position) != 0) return;
    const int line = graph_.OrderToLineIndex(c.position, -1);
    Track3DProjection pr;
    if (line < 0 || !pr.Make(g, graph_.OrderResolution()) || !pr.XDrawable(line * pr.spacing)) return;
    std::vector<POINT> pts;
    const int count = graph_.steps_.Count();
    if (!g.Normal()) {
        const RECT r = pr.Slice(line * pr.spacing);
        for (int i = 0; i < count; ++i) {
            const TrackStep& st = graph_.steps_.steps[i];
            // Steps can differ in length. One too short for this line, or without a spectrum, is
            // skipped, and the polyline joins its neighbours directly.
            if (pr.StepTakesPart(st.value, i) && st.lineCount > line && st.spectrum)
                pts.push_back({pr.AcrossX(st.value, r), pr.Height(st.spectrum[line], r)});
        }
    } else {
        // Runs from the last step to the first so that the foot point, added after the loop,
        // follows the earliest step drawn. The foot is added only to an existing track, which
        // keeps the empty test below valid.
        for (int i = count - 1; i >= 0; --i) {
            const TrackStep& st = graph_.steps_.steps[i];
            if (!pr.StepTakesPart(st.value, i) || st.lineCount <= line || !st.spectrum) continue;
            const RECT r = pr.Slice(st.value);
            pts.push_back({pr.AcrossX(line * pr.spacing, r), pr.Height(st.spectrum[line], r)});
        }
        if (!pts.empty()) pts.push_back({g.OrderToPixel(c.position), pr.nearFace.bottom});
    }
    if (pts.empty()) return;
    CPen pen(c.lineStyle, c.lineWidth, c.color);
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectObject(&pen);
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
}

void CTrack3DMarks::DrawOrderLevelMark(CDC* dc, int k) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.orderCursors[k];
    const Track3DGeometry g = graph_.Geometry();
    if (c.hidden != 0 || c.crossOff != 0 || g.CompareOrder(c.position) != 0) return;
    // The level is read at the step under rotation cursor 0, so moving that cursor moves these
    // marks too.
    const int step = graph_.FindStepByRotation(s.zCursors[0].position);
    if (step < 0) return;
    const int line = graph_.OrderToLineIndex(c.position, step);
    if (line < 0) return;
    double w = 0.0;
    // While single steps are shown the level comes from that step's spectrum, otherwise from the
    // average, which may hold fewer lines.
    if (graph_.TimeSync()) {
        if (!graph_.steps_.steps[step].spectrum) return;
        w = graph_.steps_.steps[step].spectrum[line];
    } else {
        if (line >= static_cast<int>(graph_.average_.Shown().size())) return;
        w = graph_.average_.Shown()[line];
    }
    const RECT t = g.SectionStrip();
    // Keeps its sign, so that subtracting m from the bottom or right edge leads into the strip
    // even when the coordinates run the other way.
    const int e = g.Normal() ? t.bottom - t.top : t.right - t.left;
    int m = 0;
    if (s.yAxis.scale != 0) {
        // Written as negated comparisons so that NaN is refused along with zero and negative
        // values, which have no logarithm.
        if (!(w > 0.0) || !(s.yAxis.minimum > 0.0) || !(s.yAxis.perDivision > 0.0)) return;
        // perDivision acts as the number of decades over the strip: 200 pixels over 4 give 50 per
        // decade, and with a minimum of 0.01 an amplitude of 1 lies 100 pixels in. The clamp keeps
        // the cast within the range of int.
        const double ppd = e / s.yAxis.perDivision;
        m = static_cast<int>(
            std::clamp(std::trunc(std::log10(w) * ppd - std::log10(s.yAxis.minimum) * ppd), -1e6, 1e6));
    } else if (!ValueToOffset(w, s.yAxis.minimum, s.yAxis.maximum, std::abs(e), &m)) {
        return;
    } else if (e < 0) {
        m = -m;
    }
    CPen pen(c.lineStyle, c.lineWidth, c.color);
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectObject(&pen);
    // Keeps the mark off the strip's border: with left 10 and right 60, columns 11 to 59 can be
    // drawn.
    dc->IntersectClipRect(RECT{t.left + 1, t.top + 1, t.right, t.bottom});
    if (g.Normal()) {
        const int y = t.bottom - m;
        if (CompareToRange(t.bottom, t.top, y) == 0) DrawLine(dc, t.left, y, t.right, y);
    } else {
        const int x = t.right - m;
        if (CompareToRange(t.right, t.left, x) == 0) DrawLine(dc, x, t.top, x, t.bottom);
    }
}

std::vector<OffscaleMark> CTrack3DMarks::Flags(const CCursorSet& set, bool high) {
    std::vector<OffscaleMark> flags;
    for (const OffscaleTab& tab : high ? set.rightTabs() : set.leftTabs())
        flags.push_back(OffscaleMark{tab.cursor, tab.atEdge, tab.rect});
    return flags;
}

RECT CTrack3DMarks::RangeBarRect() {
    return graph_.panel_.Cells().rangeBar;
}

// A rotation beyond the axis puts the bar's end at the bar's nearer end.
int CTrack3DMarks::RangeBarColumn(double t) {
    const Track3DGeometry g = graph_.Geometry();
    const RECT r = graph_.panel_.Cells().rangeBar;
    const int c = g.CompareRotation(t);
    if (c < 0) return g.Normal() ? r.bottom : r.left;
    if (c > 0) return g.Normal() ? r.top : r.right;
    return g.RotationToPixel(t);
}

int CTrack3DMarks::RangeBarHandleHalfWidth() {
    return graph_.Geometry().cy() / 2;
}

bool CTrack3DMarks::RangeBarUpright() {
    return graph_.GetSettings()->swapXZOff != 0;
}

// Snaps a pixel to the rotation of an analysed step, so a bar end rests on a step's value and not
// between two. Without steps it returns false and leaves *value untouched.
bool CTrack3DMarks::StepAtPixel(int pixel, double* value) {
    const int i = graph_.FindStepByRotation(graph_.Geometry().PixelToRotation(pixel));
    if (i < 0) return false;
    *value = graph_.steps_.steps[i].value;
    return true;
}

int CTrack3DMarks::HitTestRangeBar(POINT p) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (s.zRangeBarOff == 1) return -1;
    return bar_.HitTest(p, BarRange{s.rangeSelStart, s.rangeSelEnd});
}

void CTrack3DMarks::DrawRangeBar(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (s.zRangeBarOff == 1) {
        // On the screen a bar drawn earlier has to be wiped; other devices get nothing.
        if (GetDcKind(dc) == DC_KIND_SCREEN) bar_.Erase(dc);
        return;
    }
    bar_.Draw(dc, BarRange{s.rangeSelStart, s.rangeSelEnd});
}

bool CTrack3DMarks::StepShown(int cursor) const {
    // Cursor 1 also counts as shown while the bar is dragged, the same choice as in
    // CTrack3DInput::DrawDragCurves.
    return graph_.GetSettings()->cursorAlwaysOff == 0 || rotation_.dragCursor() == cursor ||
           (bar_.IsDragging() && cursor == 1);
}

bool CTrack3DMarks::TrackShown(int k) const {
    return graph_.GetSettings()->cursorAlwaysOff == 0 || orders_.dragCursor() == k;
}

bool CTrack3DMarks::RotationMoves(int cursor) const {
    // Bar parts 0 and 1 carry the numbers of the cursors they move, and the band moves both.
    // Without a bar move the key cursor is the one that moves.
    if (barMove_ != CRangeBar::kNone) return barMove_ == CRangeBar::kBand || barMove_ == cursor;
    return rotation_.keyCursor() == cursor;
}

void CTrack3DMarks::DrawMovingRotationFigures(CDC* dc) {
    for (int c = 0; c < 2; ++c)
        if (RotationMoves(c)) rotation_.DrawFigures(dc, c);
    // All order cursors are included because their level marks depend on the step under rotation
    // cursor 0.
    DrawOrderCursors(dc);
    rotation_.DrawTabs(dc);
}

void CTrack3DMarks::DrawMovingOrderFigures(CDC* dc) {
    DrawRotationCursors(dc);
    const int k = orders_.keyCursor();
    if (k >= 0 && k < 8) orders_.DrawFigures(dc, k);
    orders_.DrawTabs(dc);
}

void CTrack3DMarks::MoveRotationsWithBar(int part, const BarRange& range) {
    // Set before the move so that RotationMoves answers for the bar part instead of the key
    // cursor. It is reset at the end, or later key steps would still be taken for a bar move.
    barMove_ = part;
    const std::vector<int> both{0, 1};
    HostDcScope host(graph_.GetHostView());
    rotation_.MoveOnDc(host.get(), both, {range.start, range.end}, false);
    if (CDC* dc = host.get()) rotationHost_.ShowCursorReadouts(dc, both);
    barMove_ = CRangeBar::kNone;
}

void CTrack3DMarks::DrawRotationCursors(CDC* dc) {
    for (int c = 0; c < 2; ++c) DrawRotationCursor(dc, c);
}

void CTrack3DMarks::DrawOrderCursors(CDC* dc) {
    for (int k = 0; k < 8; ++k) {
        DrawOrderCursor(dc, k);
        DrawOrderLevelMark(dc, k);
    }
}

void CTrack3DMarks::DrawCursorCurves(CDC* dc) {
    for (int c = 0; c < 2; ++c) DrawCursorStep(dc, c);
    for (int k = 0; k < 8; ++k) DrawCursorOrderTrack(dc, k);
}

// Every inverted mark once: drawn a second time it is gone. The range bar is opaque and stays.
void CTrack3DMarks::DrawAll(CDC* dc) {
    DrawRotationCursors(dc);
    DrawOrderCursors(dc);
    if (graph_.GetSettings()->cursorAlwaysOff == 0) DrawCursorCurves(dc);
    DrawRotationFlags(dc);
    DrawOrderFlags(dc);
    DrawRangeBar(dc);
}

void CTrack3DMarks::DrawPlayback(CDC* dc, double timeMs) {
    const Track3DGeometry g = graph_.Geometry();
    const TrackStepList& steps = graph_.Steps();
    const int i = FindTrackStepByTime(steps.steps, timeMs);
    // The marker jumps from step to step; a time without a step is placed at rotation 0.
    const int p = g.RotationToPixel(i >= 0 ? steps.steps[i].value : 0.0);
    const RECT t = g.RotationStrip(), b = graph_.panel_.Cells().rotationBand;
    const int cx = g.cx(), cy = g.cy();
    if (g.Normal()) {
        // The triangle points at the strip: with p = 100 and cy = 16 its base runs from 92 to 108
        // and its tip is at 100.
        const POINT mark[3] = {{b.left, p - cy / 2}, {b.right, p}, {b.left, p + cy / 2}};
        DrawPlaybackMarker(dc, {t.left, p}, {t.right, p}, mark, PlaybackMark::kOutlinedCorners);
    } else {
        const POINT mark[3] = {{p, b.top}, {p - cx, b.bottom}, {p + cx, b.bottom}};
        DrawPlaybackMarker(dc, {p, t.top}, {p, t.bottom}, mark, PlaybackMark::kOutlinedCorners);
    }
}
