#include "graph/tracking/track3d_input.h"

#include <algorithm>
#include <cmath>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/wnd.h"

int CTrack3DInput::HitTestRotationCursors(POINT p) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    const RECT t = g.RotationStrip(), b = graph_.panel_.Cells().rotationBand;
    const int cy = g.cy();
    for (int i = 0; i < 2; ++i) {
        const TrackLineStyle& c = s.zCursors[i];
        if (g.CompareRotation(c.position) != 0) continue;
        const int x = g.RotationToPixel(c.position), w = c.lineWidth / 2 + 4;
        const RECT line =
            g.Normal() ? RECT{t.left, x - w, t.right, x + w} : RECT{x - w, t.top, x + w, t.bottom};
        const RECT handle = g.Normal() ? RECT{b.left, x - cy / 2, b.right, x + cy / 2}
                                       : RECT{x - cy / 2, b.top, x + cy / 2, b.bottom};
        if (PointInRect(line, p) || PointInRect(handle, p)) return i;
    }
    return -1;
}

int CTrack3DInput::HitTestOrderCursors(POINT p) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    const RECT t = g.SectionStrip(), b = graph_.panel_.Cells().orderBand;
    const int cx = g.cx();
    for (int k = 0; k < 8; ++k) {
        const TrackLineStyle& c = s.orderCursors[k];
        if (c.hidden == 1 || g.CompareOrder(c.position) != 0) continue;
        const int x = g.OrderToPixel(c.position), w = c.lineWidth / 2 + 4;
        const RECT line =
            g.Normal() ? RECT{x - w, t.top, x + w, t.bottom} : RECT{t.left, x - w, t.right, x + w};
        const RECT handle =
            g.Normal() ? RECT{x - cx, b.top, x + cx, b.bottom} : RECT{b.left, x - cx, b.right, x + cx};
        if (PointInRect(line, p) || PointInRect(handle, p)) return k;
    }
    return -1;
}

int CTrack3DInput::HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high,
                                POINT p) {
    for (const auto* list : {&low, &high})
        for (const OffscaleMark& m : *list)
            if (PointInRect(m.rect, p)) return m.cursor;
    return -1;
}

int CTrack3DInput::HitTestRangeBar(POINT p) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (s.zRangeBarOff == 1) return -1;
    const Track3DGeometry g = graph_.Geometry();
    const RECT r = graph_.panel_.Cells().rangeBar;
    auto pixel = [&](double v) {
        const int c = g.CompareRotation(v);
        if (c < 0) return g.Normal() ? +r.bottom : +r.left;
        if (c > 0) return g.Normal() ? +r.top : +r.right;
        return g.RotationToPixel(v);
    };
    const int p1 = pixel(s.rangeSelStart), p2 = pixel(s.rangeSelEnd), h = g.cy() / 2;
    const int lo = std::min(p1, p2), hi = std::max(p1, p2);
    const RECT parts[3] = {
        g.Normal() ? RECT{r.left, p1 - h, r.right, p1 + h} : RECT{p1 - h, r.top, p1 + h, r.bottom},
        g.Normal() ? RECT{r.left, p2 - h, r.right, p2 + h} : RECT{p2 - h, r.top, p2 + h, r.bottom},
        g.Normal() ? RECT{r.left, lo, r.right, hi} : RECT{lo, r.top, hi, r.bottom},
    };
    for (int i = 0; i < 3; ++i)
        if (PointInRect(parts[i], p)) return i;
    return -1;
}

void CTrack3DInput::CopyCursorsToRange() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.rangeSelStart = s.zCursors[0].position;
    s.rangeSelEnd = s.zCursors[1].position;
}

void CTrack3DInput::CopyRangeToCursors() {
    TrackGraphSettings& s = *graph_.GetSettings();
    s.zCursors[0].position = s.rangeSelStart;
    s.zCursors[1].position = s.rangeSelEnd;
}

// Everything a rotation move touches: the cursors with their steps, the order cursors (the
// section follows the frame cursor) and the flags.
void CTrack3DInput::ToggleRotationFigures(CDC* dc, bool frame, bool range) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    for (int c = 0; c < 2; ++c) {
        if (!(c == 0 ? frame : range)) continue;
        graph_.marks_.DrawRotationCursor(dc, c);
        // With the cursor curves hidden only the dragged cursor's step shows (the range's for the bar).
        if (s.cursorAlwaysOff == 0 || dragRotation_ == c || (dragBar_ >= 0 && c == 1))
            graph_.marks_.DrawCursorStep(dc, c);
    }
    graph_.marks_.DrawOrderCursors(dc);
    graph_.marks_.DrawRotationFlags(dc);
}

void CTrack3DInput::MoveRotation(int cursor, int part, double value) {
    HostDcScope host(graph_.GetHostView());
    CDC* dc = host.get();
    TrackGraphSettings& s = *graph_.GetSettings();
    const bool frame = cursor == 0 || part == 0 || part == 2, range = cursor == 1 || part == 1 || part == 2;
    if (dc) ToggleRotationFigures(dc, frame, range);
    const int i = graph_.FindStepByRotation(value);
    if (i >= 0) {
        const double v = graph_.steps_.steps[i].value;
        if (cursor >= 0) {
            s.zCursors[cursor].position = v;
            CopyCursorsToRange();
        } else {
            if (part == 0) s.rangeSelStart = v;
            if (part == 1) s.rangeSelEnd = v;
            if (part == 2) {
                const double half = (s.rangeSelEnd - s.rangeSelStart) * 0.5;
                s.rangeSelStart = v - half;
                s.rangeSelEnd = v + half;
            }
            CopyRangeToCursors();
        }
    }
    graph_.marks_.LayoutRotationFlags();
    if (!dc) return;
    // The section strip is drawn afresh while its order cursors are off, then all come back.
    if (frame) graph_.drawing_.RedrawSectionStrip(dc);
    ToggleRotationFigures(dc, frame, range);
    graph_.marks_.DrawRangeBar(dc);
    graph_.texts_.DrawReadouts(dc);
}

void CTrack3DInput::ToggleOrderFigures(CDC* dc, int k) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    graph_.marks_.DrawRotationCursors(dc);
    graph_.marks_.DrawOrderCursor(dc, k);
    graph_.marks_.DrawOrderLevelMark(dc, k);
    if (s.cursorAlwaysOff == 0 || dragOrder_ == k) graph_.marks_.DrawCursorOrderTrack(dc, k);
    graph_.marks_.DrawOrderFlags(dc);
}

void CTrack3DInput::MoveOrderCursor(int k, double order) {
    HostDcScope host(graph_.GetHostView());
    CDC* dc = host.get();
    TrackGraphSettings& s = *graph_.GetSettings();
    if (dc) ToggleOrderFigures(dc, k);
    const int line = graph_.OrderToLineIndex(order, -1);
    if (line >= 0) s.orderCursors[k].position = line * graph_.OrderResolution();
    graph_.marks_.LayoutOrderFlags();
    if (!dc) return;
    graph_.drawing_.RedrawTraceStrip(dc);
    ToggleOrderFigures(dc, k);
    graph_.texts_.DrawReadouts(dc);
}

int CTrack3DInput::OnMouse(const DisplayNotice& notice) {
    const POINT p = NoticePoint(notice);
    const Track3DGeometry g = graph_.Geometry();
    switch (notice.code) {
        case kNoticeLeftDown: {
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return 0;
            dragRotation_ = dragBar_ = dragOrder_ = -1;
            if (graph_.TimeSync()) {
                dragRotation_ = HitTestRotationCursors(p);
                if (dragRotation_ < 0)
                    dragRotation_ = HitTestFlags(graph_.marks_.RotationFlags(false),
                                                 graph_.marks_.RotationFlags(true), p);
                if (dragRotation_ < 0) dragBar_ = HitTestRangeBar(p);
                selectedMarker_ = dragRotation_;
            }
            HostDcScope host(graph_.GetHostView());
            const bool always = graph_.GetSettings()->cursorAlwaysOff != 0;
            if ((dragRotation_ >= 0 || dragBar_ >= 0) && always && host.get())
                graph_.marks_.DrawCursorStep(host.get(), dragRotation_ == 0 ? 0 : 1);
            dragOrder_ = HitTestOrderCursors(p);
            if (dragOrder_ < 0)
                dragOrder_ = HitTestFlags(graph_.marks_.OrderFlags(false), graph_.marks_.OrderFlags(true), p);
            if (dragOrder_ >= 0 && always && host.get())
                graph_.marks_.DrawCursorOrderTrack(host.get(), dragOrder_);
            selectedTrace_ = dragOrder_;
            return 0;
        }
        case kNoticeLeftUp: {
            HostDcScope host(graph_.GetHostView());
            const bool always = graph_.GetSettings()->cursorAlwaysOff != 0;
            if (always && host.get() && (dragRotation_ >= 0 || dragBar_ >= 0))
                graph_.marks_.DrawCursorStep(host.get(), dragRotation_ == 0 ? 0 : 1);
            if (always && host.get() && dragOrder_ >= 0)
                graph_.marks_.DrawCursorOrderTrack(host.get(), dragOrder_);
            dragRotation_ = dragBar_ = dragOrder_ = -1;
            return 0;
        }
        case kMouseMove:
            break;
        default:
            return 0;
    }
    const int rotationPixel = g.Normal() ? p.y : p.x, orderPixel = g.Normal() ? p.x : p.y;
    if (dragRotation_ >= 0) MoveRotation(dragRotation_, -1, g.PixelToRotation(rotationPixel));
    if (dragBar_ >= 0) MoveRotation(-1, dragBar_, g.PixelToRotation(rotationPixel));
    if (dragOrder_ >= 0) MoveOrderCursor(dragOrder_, g.PixelToOrder(orderPixel));
    return 0;
}

void CTrack3DInput::OnArrowKey(int key) {
    const bool normal = graph_.GetSettings()->swapXZOff != 0;
    const int previous = normal ? VK_DOWN : VK_LEFT, next = normal ? VK_UP : VK_RIGHT;
    if ((key == previous || key == next) && graph_.TimeSync() &&
        (selectedMarker_ == 0 || selectedMarker_ == 1)) {
        const int i = graph_.FindStepByRotation(graph_.GetSettings()->zCursors[selectedMarker_].position);
        if (i < 0) return;
        const int j = std::clamp(i + (key == next ? 1 : -1), 0, graph_.steps_.Count() - 1);
        MoveRotation(selectedMarker_, -1, graph_.steps_.steps[j].value);
        return;
    }
    const int minus = normal ? VK_LEFT : VK_DOWN, plus = normal ? VK_RIGHT : VK_UP;
    if ((key == minus || key == plus) && selectedTrace_ >= 0 && selectedTrace_ < 8) {
        const double res = graph_.OrderResolution();
        MoveOrderCursor(selectedTrace_, graph_.GetSettings()->orderCursors[selectedTrace_].position +
                                            (key == plus ? res : -res));
    }
}
