/*
 * Paints the plot pictures of a tracking 3-D view: two strips, the box with its grid, and the step
 * curves inside the box. Axis values become pixel offsets, which are then laid out from the edges
 * of a strip or of the near and far faces. The step curves are painted one over another, each
 * first covering what lies below it with the background colour. Buffers have to be sized before
 * curves are drawn, because their size caps the points. The graph's busy flag, shared by
 * waterfall, section and traces, stops one from starting inside another.
 */
#include "graph/tracking/track3d_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/series_routines.h"
#include "graph/core/column_reduction.h"
#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/escape_poll.h"
#include "graph/core/graph_context.h"
#include "graph/core/level_colours.h"
#include "graph/core/plot_geometry.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Offsets of divisions 1 .. n - 1 of a linear axis over `extent` pixels.
std::vector<int> LinearDivisions(double span, int n, int extent) {
    std::vector<int> out;
    // A single division has no inner line and an axis without pixels has no place for one; the
    // callers' loops simply pass over the empty list.
    if (n <= 1 || extent == 0) return out;
    const double step = span / n;
    for (int i = 1; i < n; ++i) {
        int o = 0;
        // Offsets are distances from the axis origin, so the sign of the extent is dropped and the
        // caller picks the direction. A span of 100 in 5 divisions asks for 20, 40, 60 and 80; a
        // value that gets no offset is left out.
        if (ValueToOffset(i * step, 0.0, span, std::abs(extent), &o)) out.push_back(o);
    }
    return out;
}

// Offsets of the 1 .. 9 x 10^d lines of a logarithmic axis from `minimum` over `decades`.
std::vector<int> LogDivisions(double minimum, double decades, int extent) {
    std::vector<int> out;
    // The negated comparisons also turn away a NaN. The logarithm below needs a minimum above
    // zero, and the division a positive number of decades.
    if (!(minimum > 0.0) || !(decades > 0.0) || extent == 0) return out;
    const double ppd = std::abs(extent) / decades;
    // Capping before the cast keeps the value within an int and the loop short.
    const int m = static_cast<int>(std::min(decades, 64.0));
    for (int d = 0; d < m; ++d)
        for (int k = 1; k <= 9; ++k) {
            const double v = k * std::pow(10.0, d) * minimum;
            // k = 1 in decade 0 is the minimum itself, which lies on the axis edge and needs no
            // grid line.
            if (v == minimum) continue;
            // The same truncated difference is used for logarithmic levels in DrawSectionSpectrum
            // and DrawPickupTrace, so curves and grid lines round alike. With minimum 1, 3 decades
            // and 300 pixels, v = 20 gives trunc(100 * 1.301) = 130.
            out.push_back(static_cast<int>(std::trunc(ppd * std::log10(v) - ppd * std::log10(minimum))));
        }
    return out;
}

// The inner grid lines of an axis, linear or logarithmic.
std::vector<int> AxisDivisions(const TrackAxis& a, int extent) {
    // On a logarithmic axis perDivision serves as the number of decades, and divisions is not
    // used.
    if (a.scale != 0) return LogDivisions(a.minimum, a.perDivision, extent);
    return LinearDivisions(a.maximum - a.minimum, a.divisions, extent);
}

// A y moved `offset` pixels up the picture.
int Above(int y, int offset, bool up) {
    // Pixel y grows downwards, so going up normally subtracts: y 400 and offset 50 give 350. With
    // `up` set the same offset gives 450.
    return up ? y + offset : y - offset;
}

// Where the lines of a step lie in the box, the same for every step of one picture: across a
// normal box each line's x before its slice's left edge, in a swapped one each line's slice.
// Filled in as the steps ask for lines, from the first line shown.
class LinePlaces {
public:
    // Only a reference to the projection is held, so the projection must outlive this object. Line
    // i is stored at i - first; asking for a line before `first` would index outside the list.
    LinePlaces(const Track3DProjection& pr, int first) : pr_(pr), first_(first) {}
    int X(int i) {
        Extend(i);
        return x_[static_cast<std::size_t>(i - first_)];
    }
    // The reference is good only until a later line is asked for, since adding slices may move the
    // vector's elements.
    const RECT& Slice(int i) {
        Extend(i);
        return slices_[static_cast<std::size_t>(i - first_)];
    }

private:
    void Extend(int i) {
        for (int k = first_ + static_cast<int>(pr_.normal ? x_.size() : slices_.size()); k <= i; ++k) {
            if (pr_.normal)
                x_.push_back(pr_.AcrossOffset(k * pr_.spacing));
            else
                slices_.push_back(pr_.Slice(k * pr_.spacing));
        }
    }
    const Track3DProjection& pr_;
    int first_;
    // Only the list that fits the orientation is ever filled, so X() serves a normal box and
    // Slice() a swapped one.
    std::vector<int> x_;
    std::vector<RECT> slices_;
};

// The points that matter to a fill below the curve: a segment within one column fills nothing,
// so of each run of points in one column only the first and the last are kept.
int ColumnEnds(const POINT* pts, int n, POINT* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        // A point goes only when both neighbours share its column, so the two ends of the curve
        // stay. Columns 3, 3, 3, 4 become 3, 3, 4. `out` needs room for n points, as nothing may
        // be dropped.
        const bool inside = i > 0 && i + 1 < n && pts[i - 1].x == pts[i].x && pts[i + 1].x == pts[i].x;
        if (!inside) out[m++] = pts[i];
    }
    return m;
}

}  // namespace

void CTrack3DDrawing::DrawSideStripFrame(CDC* dc) {
    const RECT s = graph_.Geometry().Side();
    // A filled rectangle leaves out its right and bottom edges, so starting one pixel inside left
    // and top keeps the fill off all four frame lines.
    dc->FillSolidRect(RECT{s.left + 1, s.top + 1, s.right, s.bottom}, GetGraphAppSettings().graphBackColor);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    // Declared after the pen, the scope ends before it, so whatever it puts back on the context
    // happens while the pen still exists.
    DcScope scope(dc);
    dc->SelectObject(&pen);
    // The first corner is repeated because Polyline does not close the figure by itself.
    const POINT pts[5] = {
        {s.left, s.top}, {s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom}, {s.left, s.top}};
    dc->Polyline(pts, 5);
}

// Works as DrawSideStripFrame does, with the same inset that keeps the fill off the frame lines.
void CTrack3DDrawing::DrawFrontStripFrame(CDC* dc) {
    const RECT f = graph_.Geometry().Front();
    dc->FillSolidRect(RECT{f.left + 1, f.top + 1, f.right, f.bottom}, GetGraphAppSettings().graphBackColor);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    DcScope scope(dc);
    dc->SelectObject(&pen);
    const POINT pts[5] = {
        {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}};
    dc->Polyline(pts, 5);
}

// Fills the silhouette of the box in the background colour, then draws its edges. The near face's
// top and right edges are not drawn, which leaves the box open towards the viewer.
void CTrack3DDrawing::DrawBoxOutline(CDC* dc) {
    const Track3DGeometry g = graph_.Geometry();
    const RECT n = g.Near(), f = g.Far();
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen grid(PS_SOLID, 1, GetGraphAppSettings().gridColor);
    CBrush back(GetGraphAppSettings().graphBackColor);
    DcScope scope(dc);
    dc->SelectObject(&black);
    dc->SelectObject(&back);
    dc->SetPolyFillMode(ALTERNATE);
    // The silhouette runs up the near face's left side, over to the far face's top and right
    // sides, and back to the near face's lower right corner.
    const POINT shape[6] = {{n.left, n.bottom}, {n.left, n.top},     {f.left, f.top},
                            {f.right, f.top},   {f.right, f.bottom}, {n.right, n.bottom}};
    dc->Polygon(shape, 6);
    DrawLine(dc, n.left, n.top, n.left, n.bottom);
    // Continues from the end point of the line before it, so the two calls have to stay together.
    dc->LineTo(n.right, n.bottom);
    DrawLine(dc, f.left, f.top, f.right, f.top);
    dc->LineTo(f.right, f.bottom);
    DrawLine(dc, n.left, n.top, f.left, f.top);
    DrawLine(dc, n.left, n.bottom, f.left, f.bottom);
    DrawLine(dc, n.right, n.bottom, f.right, f.bottom);
    // The far face's left and bottom edges get the grid colour. The lower left depth edge was
    // drawn in black above and is now drawn over, so this part has to come last.
    dc->SelectObject(&grid);
    DrawLine(dc, f.right, f.bottom, f.left, f.bottom);
    dc->LineTo(f.left, f.top);
    DrawLine(dc, n.left, n.bottom, f.left, f.bottom);
}

void CTrack3DDrawing::DrawSideStripGrid(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (s.viewAngle == 0) return;
    const Track3DGeometry g = graph_.Geometry();
    const RECT r = g.Side();
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    // The strip's height follows the depth axis of the box: z in a normal view, x in a swapped
    // one. Amplitude runs from the right edge to the left.
    const TrackAxis& along = g.Normal() ? s.zAxis : s.xAxis;
    for (int o : AxisDivisions(along, r.bottom - r.top)) {
        const int y = Above(r.bottom, o, g.Up());
        DrawLine(dc, r.left, y, r.right, y);
    }
    const int width = r.right - r.left;
    if (s.yAxis.scale != 0) {
        for (int o : LogDivisions(s.yAxis.minimum, s.yAxis.perDivision, width))
            DrawLine(dc, r.right - o, r.bottom, r.right - o, r.top);
    } else if (width > 0) {
        for (int p = 10; p <= 90; p += 10) {
            // A linear amplitude gets nine lines at tenths of the width, whatever the axis
            // divisions say. At a width of 200, p = 10 gives 10 / 0.5 = 20 pixels from the right
            // edge.
            const int x = r.right - static_cast<int>(std::trunc(p / (100.0 / width)));
            DrawLine(dc, x, r.bottom, x, r.top);
        }
    }
}

// Draws the across axis from the left edge and the amplitude from the bottom. Unlike the side
// strip, it follows the y axis divisions on a linear scale too and does not depend on the view
// angle.
void CTrack3DDrawing::DrawFrontStripGrid(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    const RECT r = g.Front();
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    const TrackAxis& across = g.Normal() ? s.xAxis : s.zAxis;
    for (int o : AxisDivisions(across, r.right - r.left))
        DrawLine(dc, r.left + o, r.top, r.left + o, r.bottom);
    for (int o : AxisDivisions(s.yAxis, r.bottom - r.top)) {
        const int y = Above(r.bottom, o, g.Up());
        DrawLine(dc, r.left, y, r.right, y);
    }
}

// Draws three sets of lines: the across axis on floor and back wall, the amplitude on left and
// back wall, the depth on left wall and floor. The view angles 0 and 90 leave out sets that lie on
// a face seen edge-on.
void CTrack3DDrawing::DrawBoxGrid(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const Track3DGeometry g = graph_.Geometry();
    const RECT n = g.Near(), f = g.Far();
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    const TrackAxis& across = g.Normal() ? s.xAxis : s.zAxis;
    const TrackAxis& depth = g.Normal() ? s.zAxis : s.xAxis;
    const std::vector<int> xs = AxisDivisions(across, n.right - n.left);
    // One offset serves both faces, so each floor line meets its continuation on the back wall.
    for (int o : xs) DrawLine(dc, n.left + o, n.bottom, f.left + o, f.bottom);
    for (int o : xs) DrawLine(dc, f.left + o, f.top, f.left + o, f.bottom);
    const std::vector<int> ys = AxisDivisions(s.yAxis, n.bottom - n.top);
    if (s.viewAngle != 90)
        for (int o : ys) DrawLine(dc, n.left, Above(n.bottom, o, g.Up()), f.left, Above(f.bottom, o, g.Up()));
    for (int o : ys) DrawLine(dc, f.left, Above(f.bottom, o, g.Up()), f.right, Above(f.bottom, o, g.Up()));
    // The shift between near and far face, sideways and vertically; it is the pixel length over
    // which the depth axis is spread.
    const int ex = std::abs(f.right - n.right), ey = std::abs(n.top - f.top);
    if (depth.scale != 0) {
        // A logarithmic depth (Hz) is measured from the near face.
        const std::vector<int> dxs = LogDivisions(depth.minimum, depth.perDivision, ex);
        const std::vector<int> dys = LogDivisions(depth.minimum, depth.perDivision, ey);
        for (std::size_t i = 0; i < dxs.size() && i < dys.size(); ++i) {
            const int dx = ex > 0 ? dxs[i] : 0, dy = ey > 0 ? dys[i] : 0;
            const int x1 = n.left + dx, x2 = n.right + dx;
            const int top = Above(n.top, dy, g.Up()), bottom = Above(n.bottom, dy, g.Up());
            if (s.viewAngle != 90) DrawLine(dc, x1, top, x1, bottom);
            if (s.viewAngle != 0) DrawLine(dc, x1, bottom, x2, bottom);
        }
        return;
    }
    // The depth axis may run from a larger to a smaller value, so only the size of its span counts
    // here.
    const double span = std::fabs(depth.maximum - depth.minimum);
    if (depth.divisions <= 1 || !(span > 0.0)) return;
    const double step = span / depth.divisions;
    // A linear depth is measured back from the far face, beginning with the line closest to the
    // near one. With 4 divisions and ex = 100, i = 3 lies 75 pixels left of the far face.
    for (int i = depth.divisions - 1; i >= 1; --i) {
        int dx = 0, dy = 0;
        if (ex > 0) ValueToOffset(i * step, 0.0, span, ex, &dx);
        if (ey > 0) ValueToOffset(i * step, 0.0, span, ey, &dy);
        // The far face's y has to move towards the near face, and that direction turns round when
        // the picture is upside down.
        if (g.Up()) dy = -dy;
        const int x1 = f.left - dx, x2 = f.right - dx, top = f.top + dy, bottom = f.bottom + dy;
        if (s.viewAngle != 90) DrawLine(dc, x1, top, x1, bottom);
        if (s.viewAngle != 0) DrawLine(dc, x1, bottom, x2, bottom);
    }
}

// Paints the steps one by one: clip to the slice, project the lines into points, fill below the
// curve, then draw the curve. Having nothing to draw counts as a whole picture and gives true.
bool CTrack3DDrawing::DrawWaterfall(CDC* dc) {
    if (graph_.busy_) return false;
    if (graph_.steps_.Count() == 0) return true;
    const Track3DGeometry g = graph_.Geometry();
    Track3DProjection pr;
    if (!pr.Make(g, graph_.OrderResolution())) return true;
    // Set only after the early returns. From here on the single way out is the end of the method,
    // where it is cleared; a return added in between would block all later drawing.
    graph_.busy_ = 1;
    const TrackGraphSettings& s = *graph_.GetSettings();
    const COLORREF background = GetGraphAppSettings().graphBackColor;
    CPen nullPen(PS_NULL, s.plotLine.lineWidth, 0);
    CPen linePen(s.plotLine.lineStyle, s.plotLine.lineWidth, s.plotLine.color);
    CBrush brush(background);
    DcScope scope(dc);
    dc->SelectObject(&brush);
    dc->SelectObject(&linePen);
    dc->SetPolyFillMode(ALTERNATE);
    dc->SetBkMode(TRANSPARENT);
    const RECT n = pr.nearFace, f = pr.farFace;
    // The colour step grows with the box height, so the colours spread alike at any size: 208
    // pixels give a step of 1 and 416 a step of 2.
    const double colourStep = std::abs(pr.yTop - pr.yBase) * 0.004807692307692308;
    // With the depth running straight up there is no slanted base to fill down to.
    const bool slantable = f.left != n.left;
    // Vertical pixels per horizontal pixel along the depth edge. A far face 100 to the right and
    // 50 higher gives -50 / 100 = -0.5.
    const double slope = slantable ? static_cast<double>(f.top - n.top) / (f.left - n.left) : 0.0;
    const int count = graph_.steps_.Count();
    bool whole = true;
    std::vector<POINT>& pts = waterfallPoints_;
    // The fill gets its own copy because the curve drawn after it still needs all the points. A
    // swapped box fills from the points themselves.
    std::vector<POINT> fill(g.Normal() ? pts.size() : 0);
    int shownFirst = 0, shownLast = -1;
    // Asked only for the first line shown, where LinePlaces begins; a later call for a step must
    // not give a smaller first line.
    pr.LineRange(1, &shownFirst, &shownLast);
    LinePlaces places(pr, shownFirst);
    for (int v = 0; v < count; ++v) {
        // Later steps cover earlier ones, so the order decides what stays visible. Three steps are
        // painted 2, 1, 0 in a normal box and 0, 1, 2 in a swapped one.
        const int index = g.Normal() ? count - 1 - v : v;
        const TrackStep& step = graph_.steps_.steps[index];
        if (!pr.StepTakesPart(step.value, index) || !step.spectrum) continue;
        int first = 0, last = -1;
        if (!pr.LineRange(step.lineCount, &first, &last)) continue;
        int np = 0;
        // SizeStepBuffer sets this limit; lines beyond it are not drawn.
        const int room = static_cast<int>(pts.size());
        RECT slice{};
        // Intersecting can only shrink a clip, so each step saves the context and restores it;
        // otherwise the next slice would be cut by this one.
        const int saved = dc->SaveDC();
        if (g.Normal()) {
            slice = pr.Slice(step.value);
            RECT clip = slice;
            // The clip excludes its right and bottom edges, so both move out by one pixel to keep
            // the last column and the base line. With Up() set the base has the smaller y, hence
            // the -1.
            clip.right += 1;
            clip.bottom += g.Up() ? -1 : 1;
            dc->IntersectClipRect(clip);
            for (int i = first; i <= last && np < room; ++i)
                pts[np++] = {ClampCoordinate(places.X(i) + slice.left), pr.Height(step.spectrum[i], slice)};
        } else {
            // In a swapped box the step fixes the sideways shift and each line brings its own
            // slice, the reverse of the normal case.
            const int across = pr.AcrossOffset(step.value);
            for (int i = first; i <= last && np < room; ++i) {
                const RECT& r = places.Slice(i);
                pts[np++] = {ClampCoordinate(across + r.left), pr.Height(step.spectrum[i], r)};
            }
        }
        if (np > 0) {
            // The fill comes first and without an outline: it hides the steps behind, and the
            // curve drawn afterwards stays on top of it.
            dc->SelectObject(&nullPen);
            const COLORREF bk = dc->GetBkColor();
            if (g.Normal())
                FillUnderCurve(dc, fill.data(), ColumnEnds(pts.data(), np, fill.data()), slice, &brush);
            else if (slantable)
                FillCurveToSlantedBase(dc, pts.data(), np, slope, g.RotationToPixel(step.value), n.bottom);
            dc->SetBkColor(bk);
            dc->SelectObject(&linePen);
            if (s.colour3dOff == 1) {
                dc->Polyline(pts.data(), np);
            } else if (g.Normal()) {
                DrawHeightColouredLine(dc, pts.data(), np, slice.bottom,
                                       0.05 * std::abs(slice.bottom - slice.top), colourStep,
                                       s.plotLine.lineStyle, s.plotLine.lineWidth);
            } else {
                // Heights in a swapped box are counted from a base that slants with the depth, so
                // the slope and the step's pixel position go along.
                DrawHeightColouredLine(dc, pts.data(), np, n.bottom, slope, g.RotationToPixel(step.value),
                                       0.05 * std::abs(n.bottom - n.top), colourStep, s.plotLine.lineStyle,
                                       s.plotLine.lineWidth);
            }
        }
        dc->RestoreDC(saved);
        // Polled after a step is finished, so an Escape during the last one still leaves a whole
        // picture: with 10 steps, v = 9 gives true and v = 4 false.
        if (PollEscapeKey()) {
            whole = v + 1 == count;
            break;
        }
    }
    graph_.busy_ = 0;
    return whole;
}

void CTrack3DDrawing::DrawBoxPicture(CDC* dc, int live) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    auto draw = [&](CDC* d) {
        DrawBoxOutline(d);
        // The grid goes under the steps, since it is painted before their fills.
        if (s.gridHidden == 0 && s.gridBehind == 1) DrawBoxGrid(d);
        return live != 0 || DrawWaterfall(d);
    };
    if (live != 0) {
        draw(dc);
        return;
    }
    const Track3DGeometry g = graph_.Geometry();
    const GraphAppSettings& app = GetGraphAppSettings();
    // Everything of the record but the cursors, the bar and the links to other views.
    TrackGraphSettings shown = s;
    // Cursors are blanked in the copy that forms the key, so moving one does not force the
    // waterfall to be painted again.
    for (CursorRecord& c : shown.orderCursors) c = CursorRecord{};
    for (CursorRecord& c : shown.zCursors) c = CursorRecord{};
    shown.cursorAlwaysOff = shown.zRangeBarOff = shown.tySyncOff = shown.contourSyncOff = shown.trackSyncOff =
        0;
    shown.cursorSyncOff = 0;
    shown.rangeSelStart = shown.rangeSelEnd = 0.0;
    PictureKey key;
    // Whatever changes the look of the box must be part of this key, or an outdated picture would
    // be put back. The step generation stands for the step data, which the key does not hold
    // itself.
    key.Add(shown)
        .Add(g.Near())
        .Add(g.Far())
        .Add(g.Depth())
        .Add(graph_.OrderResolution())
        .Add(stepGeneration_);
    key.Add(app.graphBackColor).Add(app.gridColor);
    const RECT n = g.Near(), f = g.Far();
    // The box's corners, and the steps' clips one pixel past them.
    const RECT area{
        std::min({n.left, f.left, n.right, f.right}) - 1, std::min({n.top, f.top, n.bottom, f.bottom}) - 1,
        std::max({n.left, f.left, n.right, f.right}) + 2, std::max({n.top, f.top, n.bottom, f.bottom}) + 2};
    boxPicture_.Paint(dc, area, key, {app.graphBackColor, app.gridColor, RGB(0, 0, 0), s.plotLine.color},
                      draw);
}

void CTrack3DDrawing::DrawSection(CDC* dc) {
    if (graph_.TimeSync()) {
        // With time sync the first z cursor picks the step; when no step is found there, nothing
        // is drawn.
        const int i = graph_.FindStepByRotation(graph_.GetSettings()->zCursors[0].position);
        if (i >= 0)
            DrawSectionSpectrum(dc, graph_.steps_.steps[i].spectrum, graph_.steps_.steps[i].lineCount);
    } else {
        DrawSectionSpectrum(dc, graph_.average_.Shown().data(),
                            static_cast<int>(graph_.average_.Shown().size()));
    }
}

// Turns the shown lines into pairs of order offset and amplitude offset, thins them per pixel
// column, and only then places them in the strip. Draws nothing until SizeSectionBuffer has given
// points_ a size.
void CTrack3DDrawing::DrawSectionSpectrum(CDC* dc, const float* values, int count) {
    if (graph_.busy_ || !values || count < 1 || points_.empty()) return;
    const TrackGraphSettings& s = *graph_.GetSettings();
    const double res = graph_.OrderResolution();
    if (!(res > 0.0)) return;
    const Track3DGeometry g = graph_.Geometry();
    const RECT t = g.SectionStrip();
    // A logarithmic axis has no place for the line at 0 Hz.
    const bool xLog = s.xAxis.scale != 0;
    if (xLog && !(s.xAxis.minimum > 0.0 && s.xAxis.perDivision > 0.0)) return;
    // Begins one line before the axis minimum so that the curve enters from the edge: minimum 10
    // at resolution 0.5 gives 20 - 1 = 19. The clamp keeps the cast within an int.
    const int first = std::max(
        xLog ? 1 : 0, static_cast<int>(std::clamp(std::trunc(s.xAxis.minimum / res), -1e9, 1e9)) - 1);
    // One line past the maximum, for the same reason, but not beyond the last value held.
    const int last =
        std::min(static_cast<int>(std::min(std::trunc(s.xAxis.maximum / res) + 1, 1e9)), count - 1);
    if (last - first <= 0) return;
    // Extents along the order and across the amplitude, signed as the strip lies.
    const int orderExtent = g.Normal() ? t.right - t.left : std::abs(t.bottom - t.top);
    const int ampExtent = g.Normal() ? std::abs(t.bottom - t.top) : t.right - t.left;
    const bool log = s.yAxis.scale != 0;
    if (log && !(s.yAxis.minimum > 0.0 && s.yAxis.perDivision > 0.0)) return;
    const double ppd = log ? ampExtent / s.yAxis.perDivision : 0.0;
    const AxisOffsetMap across = MakeAxisOffsetMap(Track3DXRange(s.xAxis), orderExtent);
    graph_.busy_ = 1;
    CColumnThinner thinner;
    thinner.Begin(points_.data(), points_.size(), ExtremeOrder::kBottomFirst);
    for (int i = first; i <= last && !thinner.IsFull(); ++i) {
        int a = 0, b = 0;
        // A line that gets no offset ends the curve; the points gathered so far are still drawn
        // and the busy flag is still cleared.
        if (!across.Offset(i * res, &a)) break;
        if (log) {
            const double v = values[i];
            // Zero and negative levels have no logarithm and lie on the base. With minimum 0.01, 4
            // decades and 200 pixels, a level of 1 gives 50 * 0 - 50 * (-2) = 100.
            b = v > 0.0
                    ? ClampCoordinate(static_cast<int>(std::clamp(
                          std::trunc(ppd * std::log10(v) - ppd * std::log10(s.yAxis.minimum)), -1e6, 1e6)))
                    : 0;
        } else if (!ValueToOffset(values[i], s.yAxis.minimum, s.yAxis.maximum, ampExtent, &b)) {
            break;
        }
        // Columns run along the order; the thinner keeps first, largest, smallest and last.
        thinner.Add(a, ClampCoordinate(b));
    }
    const int np = thinner.Finish();
    for (int k = 0; k < np; ++k) {
        // Points are converted in place, so both offsets are read before the entry is overwritten.
        // Amplitude goes up in a normal view and to the left in a swapped one.
        const int a = points_[k].x, b = points_[k].y;
        points_[k] = g.Normal() ? POINT{t.left + a, Above(t.bottom, b, g.Up())}
                                : POINT{t.right - b, Above(t.bottom, a, g.Up())};
    }
    CPen pen(s.plotLine.lineStyle, s.plotLine.lineWidth, s.plotLine.color);
    DcScope scope(dc);
    // Left and right or top and bottom may be reversed, so the clip is put in order first; the
    // added pixel keeps the last row and column inside.
    dc->IntersectClipRect(RECT{std::min(t.left, t.right), std::min(t.top, t.bottom),
                               std::max(t.left, t.right) + 1, std::max(t.top, t.bottom) + 1});
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&pen);
    if (np > 0) dc->Polyline(points_.data(), np);
    graph_.busy_ = 0;
}

void CTrack3DDrawing::DrawTraces(CDC* dc) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    for (int t = 0; t < 8; ++t) {
        // A cursor without a matching line gives -1 and is skipped. That value must not reach
        // DrawPickupTrace from here, where the overall trace is drawn with it.
        const int k = graph_.OrderToLineIndex(s.orderCursors[t].position, -1);
        if (k >= 0) DrawPickupTrace(dc, k, t);
    }
    DrawPickupTrace(dc, -1, -1);
}

// Draws the level of one line, or for a negative cursor the overall level, over rotation. It
// gathers the values of the steps, smooths them, and then filters and places the points.
void CTrack3DDrawing::DrawPickupTrace(CDC* dc, int line, int cursor) {
    if (graph_.busy_ || graph_.steps_.Count() == 0 || line == 0) return;
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (cursor >= 0 && s.orderCursors[cursor].hidden == 1) return;
    const Track3DGeometry g = graph_.Geometry();
    const RECT t = g.RotationStrip();
    const int rotExtent = g.Normal() ? std::abs(t.bottom - t.top) : std::abs(t.right - t.left);
    const int ampExtent = g.Normal() ? std::abs(t.right - t.left) : std::abs(t.bottom - t.top);
    const bool log = s.yAxis.scale != 0;
    if (log && !(s.yAxis.minimum > 0.0 && s.yAxis.perDivision > 0.0)) return;
    graph_.busy_ = 1;
    std::vector<float> rotation, level;
    for (const TrackStep& step : graph_.steps_.steps) {
        if (cursor < 0) {
            rotation.push_back(step.value);
            // Steps too short for the line are left out altogether, so the trace joins their
            // neighbours directly.
            level.push_back(step.overall);
        } else if (step.lineCount > line && step.spectrum) {
            rotation.push_back(step.value);
            level.push_back(step.spectrum[line]);
        }
    }
    const int n = static_cast<int>(level.size());
    if (n > 0 && s.smoothingCount > 0 && (s.smoothingType == 1 || s.smoothingType == 2)) {
        std::vector<float> smoothed(level.size());
        // Smoothing runs over all gathered steps before any are dropped, so the values do not
        // depend on the axis range shown. A negative result keeps the unsmoothed levels.
        const int done = s.smoothingType == 1
                             ? SmoothThreePoint(smoothed.data(), level.data(), n, s.smoothingCount)
                             : FillDips(smoothed.data(), level.data(), n, s.smoothingCount);
        if (done >= 0) level.swap(smoothed);
    }
    const bool rising = s.rangeStart <= s.rangeEnd;
    // For a falling run the axis minimum is the larger speed, so the bounds change places: an axis
    // from 6000 to 1000 gives lo = 1000 and hi = 6000.
    const double lo = rising ? s.zAxis.minimum : s.zAxis.maximum,
                 hi = rising ? s.zAxis.maximum : s.zAxis.minimum;
    const double zSpan = std::fabs(s.zAxis.maximum - s.zAxis.minimum);
    const double ySpan = s.yAxis.maximum - s.yAxis.minimum;
    const double ppd = log ? ampExtent / s.yAxis.perDivision : 0.0;
    int yLow = 0, yHigh = 0;
    // Offsets of the axis limits counted from level 0. An axis from -20 to 80 over 100 pixels puts
    // yLow at -20, so a level of 30 ends up 30 + 20 = 50 above the base.
    ValueToOffset(s.yAxis.minimum, 0.0, ySpan, ampExtent, &yLow);
    ValueToOffset(s.yAxis.maximum, 0.0, ySpan, ampExtent, &yHigh);
    std::vector<POINT> pts;
    pts.reserve(level.size());
    for (int e = 0; e < n; ++e) {
        const double r = rotation[e];
        if (!(r > 0.0) || r < lo || r > hi) continue;
        // Thinning counts in the gathered list: a rate of 3 keeps entries 0, 3, 6 and so on.
        if (s.fast3dOff == 0 && s.thinningRate > 1 && e % s.thinningRate != 0) continue;
        int z = 0, y = 0;
        // The distance from the axis start, taken without sign, suits rising and falling axes
        // alike.
        if (!ValueToOffset(std::fabs(r - s.zAxis.minimum), 0.0, zSpan, rotExtent, &z)) continue;
        if (log) {
            y = level[e] > 0.0f
                    ? static_cast<int>(std::clamp(
                          std::trunc(ppd * std::log10(level[e]) - ppd * std::log10(s.yAxis.minimum)),
                          -30000.0, 30000.0))
                    : 0;
        } else {
            if (!ValueToOffset(level[e], 0.0, ySpan, ampExtent, &y)) continue;
            y = std::clamp(y, std::min(yLow, yHigh), std::max(yLow, yHigh)) - yLow;
        }
        pts.push_back(g.Normal()
                          ? POINT{ClampCoordinate(t.right - y), ClampCoordinate(Above(t.bottom, z, g.Up()))}
                          : POINT{ClampCoordinate(t.left + z), ClampCoordinate(Above(t.bottom, y, g.Up()))});
    }
    const TrackLineStyle& pen = cursor < 0 ? s.plotLine : s.orderCursors[cursor];
    CPen p(pen.lineStyle, pen.lineWidth, pen.color);
    DcScope scope(dc);
    dc->IntersectClipRect(RECT{std::min(t.left, t.right), std::min(t.top, t.bottom),
                               std::max(t.left, t.right) + 1, std::max(t.top, t.bottom) + 1});
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&p);
    if (!pts.empty()) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    graph_.busy_ = 0;
}

// Does nothing while the plot stays the same. Four points per column match what the thinner can
// keep there, plus a reserve of 100: a width of 300 gives 1300.
void CTrack3DDrawing::SizeSectionBuffer(const RECT& plot, const Track3DGeometry& g) {
    if (IsSameRect(plot, lastPlot_)) return;
    lastPlot_ = plot;
    const int width = std::max(0, static_cast<int>(g.Front().right - g.Front().left));
    points_.assign(static_cast<std::size_t>(width) * 4 + 100, POINT{});
}

// Has to be called for each new step list, even at an unchanged row length, because the raised
// generation is what makes DrawBoxPicture drop the picture it kept.
void CTrack3DDrawing::SizeStepBuffer(int rowLength) {
    ++stepGeneration_;
    waterfallPoints_.assign(static_cast<std::size_t>(std::max(0, rowLength)) + 1, POINT{});
}

void CTrack3DDrawing::DrawSideStrip(CDC* dc) {
    // The frame also clears the strip, so the grid has to follow it.
    DrawSideStripFrame(dc);
    if (graph_.GetSettings()->gridHidden == 0) DrawSideStripGrid(dc);
}

void CTrack3DDrawing::DrawFrontStrip(CDC* dc) {
    DrawFrontStripFrame(dc);
    if (graph_.GetSettings()->gridHidden == 0) DrawFrontStripGrid(dc);
}

// The section lies in the front strip of a normal view and the traces in the side strip.
void CTrack3DDrawing::RedrawSectionStrip(CDC* dc) {
    // Painting the strip wipes the old curve, so the new one is drawn last.
    graph_.GetSettings()->swapXZOff != 0 ? DrawFrontStrip(dc) : DrawSideStrip(dc);
    DrawSection(dc);
}

// Picks the strip that RedrawSectionStrip does not use, so the two can be refreshed separately.
void CTrack3DDrawing::RedrawTraceStrip(CDC* dc) {
    graph_.GetSettings()->swapXZOff != 0 ? DrawSideStrip(dc) : DrawFrontStrip(dc);
    DrawTraces(dc);
}
