#include "graph/tracking/track3d_marks.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

void FilledTriangle(CDC* dc, COLORREF colour, POINT a, POINT b, POINT c) {
    DcScope scope(dc);
    const POINT corners[3] = {a, b, c};
    DrawCursorMark(dc, corners, colour, CursorMarkFill::kClosed);
}

// A cursor's line across its strip at pixel p (a row when `row`, else a column) and its handle in
// the band, pointing at the strip.
void DrawCursorAt(CDC* dc, const TrackLineStyle& c, const RECT& t, const RECT& b, int p, bool row, int cx,
                  int cy) {
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    {
        CPen pen(c.lineStyle, c.lineWidth, c.color);
        DcScope clip(dc);
        dc->SelectObject(&pen);
        dc->IntersectClipRect(RECT{t.left + 1, t.top + 1, t.right, t.bottom});
        if (row)
            DrawLine(dc, t.left, p, t.right, p);
        else
            DrawLine(dc, p, t.top, p, t.bottom);
    }
    if (row)
        FilledTriangle(dc, c.color, {b.left, p - cy / 2}, {b.left, p + cy / 2}, {b.right, p});
    else
        FilledTriangle(dc, c.color, {p - cx, b.bottom}, {p + cx, b.bottom}, {p, b.top});
}

}  // namespace

// A cursor on an axis end shows as a flag only.
void CTrack3DMarks::DrawRotationCursor(CDC* dc, int cursor) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.zCursors[cursor];
    const Track3DGeometry g = graph_.Geometry();
    if (c.hidden != 0 || g.CompareRotation(c.position) != 0 || c.position == s.zAxis.minimum ||
        c.position == s.zAxis.maximum)
        return;
    DrawCursorAt(dc, c, g.RotationStrip(), graph_.panel_.Cells().rotationBand, g.RotationToPixel(c.position),
                 g.Normal(), g.cx(), g.cy());
}

void CTrack3DMarks::DrawOrderCursor(CDC* dc, int k) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.orderCursors[k];
    const Track3DGeometry g = graph_.Geometry();
    if (c.hidden != 0 || g.CompareOrder(c.position) != 0 || c.position == s.xAxis.minimum ||
        c.position == s.xAxis.maximum)
        return;
    DrawCursorAt(dc, c, g.SectionStrip(), graph_.panel_.Cells().orderBand, g.OrderToPixel(c.position),
                 !g.Normal(), g.cx(), g.cy());
}

void CTrack3DMarks::DrawCursorStep(CDC* dc, int cursor) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const TrackLineStyle& c = s.zCursors[cursor];
    const Track3DGeometry g = graph_.Geometry();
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
        dc->IntersectClipRect(RECT{r.left, r.top, r.right + 1, r.bottom + (g.Up() ? -1 : 1)});
        for (int i = first; i <= last; ++i)
            pts.push_back({pr.AcrossX(i * pr.spacing, r), pr.Height(step.spectrum[i], r)});
    } else {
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
            if (pr.StepTakesPart(st.value, i) && st.lineCount > line && st.spectrum)
                pts.push_back({pr.AcrossX(st.value, r), pr.Height(st.spectrum[line], r)});
        }
    } else {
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
    const int step = graph_.FindStepByRotation(s.zCursors[0].position);
    if (step < 0) return;
    const int line = graph_.OrderToLineIndex(c.position, step);
    if (line < 0) return;
    double w = 0.0;
    if (graph_.TimeSync()) {
        if (!graph_.steps_.steps[step].spectrum) return;
        w = graph_.steps_.steps[step].spectrum[line];
    } else {
        if (line >= static_cast<int>(graph_.average_.Shown().size())) return;
        w = graph_.average_.Shown()[line];
    }
    const RECT t = g.SectionStrip();
    const int e = g.Normal() ? t.bottom - t.top : t.right - t.left;
    int m = 0;
    if (s.yAxis.scale != 0) {
        if (!(w > 0.0) || !(s.yAxis.minimum > 0.0) || !(s.yAxis.perDivision > 0.0)) return;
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
    dc->IntersectClipRect(RECT{t.left + 1, t.top + 1, t.right, t.bottom});
    if (g.Normal()) {
        const int y = t.bottom - m;
        if (CompareToRange(t.bottom, t.top, y) == 0) DrawLine(dc, t.left, y, t.right, y);
    } else {
        const int x = t.right - m;
        if (CompareToRange(t.right, t.left, x) == 0) DrawLine(dc, x, t.top, x, t.bottom);
    }
}

namespace {

// The flags of the shown cursors before or on the start of the axis (low) and after or on its
// end (high), each list stacked from its end of the band: up and down it when `upright`, else
// along it, two cells wide.
template <class Compare>
void StackFlags(std::span<const TrackLineStyle> cursors, Compare compare, const TrackAxis& axis,
                const RECT& b, bool upright, SIZE cell, std::vector<OffscaleMark>& lows,
                std::vector<OffscaleMark>& highs) {
    lows.clear();
    highs.clear();
    const int cx = cell.cx, cy = cell.cy;
    for (int i = 0; i < static_cast<int>(cursors.size()); ++i) {
        const TrackLineStyle& c = cursors[i];
        if (c.hidden != 0) continue;
        const int cmp = compare(c.position);
        const bool low = cmp < 0 || (cmp == 0 && c.position == axis.minimum);
        const bool high = cmp > 0 || (cmp == 0 && c.position == axis.maximum);
        if (!low && !high) continue;
        std::vector<OffscaleMark>& list = low ? lows : highs;
        const int n = static_cast<int>(list.size());
        OffscaleMark m{i, cmp == 0 ? 1 : 0, {}};
        if (upright)
            m.rect = low ? RECT{b.left, b.bottom - (n + 1) * cy, b.left + 2 * cx, b.bottom - n * cy}
                         : RECT{b.left, b.top + n * cy, b.left + 2 * cx, b.top + (n + 1) * cy};
        else
            m.rect = low ? RECT{b.left + 2 * n * cx, b.top, b.left + 2 * (n + 1) * cx, b.top + cy}
                         : RECT{b.right - 2 * (n + 1) * cx, b.top, b.right - 2 * n * cx, b.top + cy};
        list.push_back(m);
    }
}

// The triangle of a flag in its rectangle: 0 down, 1 up, 2 left, 3 right.
void DrawFlag(CDC* dc, COLORREF colour, const RECT& r, int pointing) {
    const int mx = r.left + (r.right - r.left) / 2, my = r.top + (r.bottom - r.top) / 2;
    switch (pointing) {
        case 0:
            FilledTriangle(dc, colour, {r.left, r.top}, {r.right, r.top}, {mx, r.bottom});
            break;
        case 1:
            FilledTriangle(dc, colour, {r.left, r.bottom}, {r.right, r.bottom}, {mx, r.top});
            break;
        case 2:
            FilledTriangle(dc, colour, {r.left, my}, {r.right, r.top}, {r.right, r.bottom});
            break;
        default:
            FilledTriangle(dc, colour, {r.right, my}, {r.left, r.bottom}, {r.left, r.top});
            break;
    }
}

// Each flag in its cursor's colour, inverted.
void DrawFlags(CDC* dc, std::span<const TrackLineStyle> cursors, const std::vector<OffscaleMark>& lows,
               const std::vector<OffscaleMark>& highs, int lowPointing, int highPointing) {
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SetPolyFillMode(ALTERNATE);
    for (const OffscaleMark& m : lows) DrawFlag(dc, cursors[m.cursor].color, m.rect, lowPointing);
    for (const OffscaleMark& m : highs) DrawFlag(dc, cursors[m.cursor].color, m.rect, highPointing);
}

}  // namespace

void CTrack3DMarks::LayoutRotationFlags() {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    StackFlags(
        s.zCursors, [&](double v) { return g.CompareRotation(v); }, s.zAxis,
        graph_.panel_.Cells().rotationBand, g.Normal(), SIZE{g.cx(), g.cy()}, lowRotation_, highRotation_);
}

void CTrack3DMarks::LayoutOrderFlags() {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    StackFlags(
        s.orderCursors, [&](double v) { return g.CompareOrder(v); }, s.xAxis, graph_.panel_.Cells().orderBand,
        !g.Normal(), SIZE{g.cx(), g.cy()}, lowOrder_, highOrder_);
}

void CTrack3DMarks::DrawRotationFlags(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const bool normal = s.swapXZOff != 0;
    DrawFlags(dc, s.zCursors, lowRotation_, highRotation_, normal ? 0 : 2, normal ? 1 : 3);
}

void CTrack3DMarks::DrawOrderFlags(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const bool normal = s.swapXZOff != 0;
    DrawFlags(dc, s.orderCursors, lowOrder_, highOrder_, normal ? 2 : 0, normal ? 3 : 1);
}

void CTrack3DMarks::DrawRangeBar(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const RECT r = graph_.panel_.Cells().rangeBar;
    const COLORREF bk = dc->GetBkColor();
    if (s.zRangeBarOff == 1) {
        if (GetDcKind(dc) == DC_KIND_SCREEN) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(bk);
        return;
    }
    const Track3DGeometry g = graph_.Geometry();
    auto pixel = [&](double v) {
        const int c = g.CompareRotation(v);
        if (c < 0) return g.Normal() ? +r.bottom : +r.left;
        if (c > 0) return g.Normal() ? +r.top : +r.right;
        return g.RotationToPixel(v);
    };
    int p1 = pixel(s.rangeSelStart), p2 = pixel(s.rangeSelEnd);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(192, 192, 192));
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    dc->Rectangle(r);
    if (p1 > p2) std::swap(p1, p2);
    if (g.Normal()) {
        if (p1 == p2)
            DrawLine(dc, r.left, p1, r.right, p1);
        else
            dc->FillSolidRect(RECT{r.left, p1, r.right, p2}, RGB(0, 0, 0));
    } else if (p1 == p2) {
        DrawLine(dc, p1, r.top, p1, r.bottom);
    } else {
        dc->FillSolidRect(RECT{p1, r.top, p2, r.bottom}, RGB(0, 0, 0));
    }
    dc->SetBkColor(bk);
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
    const int p = g.RotationToPixel(i >= 0 ? steps.steps[i].value : 0.0);
    const RECT t = g.RotationStrip(), b = graph_.panel_.Cells().rotationBand;
    const int cx = g.cx(), cy = g.cy();
    if (g.Normal()) {
        const POINT mark[3] = {{b.left, p - cy / 2}, {b.right, p}, {b.left, p + cy / 2}};
        DrawPlaybackMarker(dc, {t.left, p}, {t.right, p}, mark, PlaybackMark::kOutlinedCorners);
    } else {
        const POINT mark[3] = {{p, b.top}, {p - cx, b.bottom}, {p + cx, b.bottom}};
        DrawPlaybackMarker(dc, {p, t.top}, {p, t.bottom}, mark, PlaybackMark::kOutlinedCorners);
    }
}
