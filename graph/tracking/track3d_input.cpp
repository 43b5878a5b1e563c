// The tracking 3-D views' input: hit tests of the cursors, flags and range bar, dragging them with
// the mouse, stepping them with the arrow keys, and the scale commands (rectangle zoom with the
// kit's undo of each axis, zoom back, the axis steps, click zoom on the rotation strip) with the
// notices that reach them. Every move erases the XOR figures with the state that drew them
// before anything changes, then draws them again.
#include <algorithm>
#include <cmath>

#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

// The first list item whose data is at least `wanted`; -1 when none is.
int FirstAtLeast(std::span<const DivisionItem> list, double wanted) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= wanted) return static_cast<int>(i);
    return -1;
}

}  // namespace

int CTrack3DGraph::HitTestRotationCursors(POINT p) {
    const TrackGraphSettings& s = *GetSettings();
    const Track3DGeometry g = Geometry();
    const RECT t = g.RotationStrip(), b = layout_.rotationBand;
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

int CTrack3DGraph::HitTestOrderCursors(POINT p) {
    const TrackGraphSettings& s = *GetSettings();
    const Track3DGeometry g = Geometry();
    const RECT t = g.SectionStrip(), b = layout_.orderBand;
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

int CTrack3DGraph::HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high,
                                POINT p) {
    for (const auto* list : {&low, &high})
        for (const OffscaleMark& m : *list)
            if (PointInRect(m.rect, p)) return m.cursor;
    return -1;
}

int CTrack3DGraph::HitTestRangeBar(POINT p) {
    const TrackGraphSettings& s = *GetSettings();
    if (s.zRangeBarOff == 1) return -1;
    const Track3DGeometry g = Geometry();
    const RECT r = layout_.rangeBar;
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

void CTrack3DGraph::CopyCursorsToRange() {
    TrackGraphSettings& s = *GetSettings();
    s.rangeSelStart = s.zCursors[0].position;
    s.rangeSelEnd = s.zCursors[1].position;
}

void CTrack3DGraph::CopyRangeToCursors() {
    TrackGraphSettings& s = *GetSettings();
    s.zCursors[0].position = s.rangeSelStart;
    s.zCursors[1].position = s.rangeSelEnd;
}

// Everything a rotation move touches: the cursors with their steps, the order cursors (the
// section follows the frame cursor) and the flags.
void CTrack3DGraph::ToggleRotationFigures(CDC* dc, bool frame, bool range) {
    const TrackGraphSettings& s = *GetSettings();
    for (int c = 0; c < 2; ++c) {
        if (!(c == 0 ? frame : range)) continue;
        DrawRotationCursor(dc, c);
        // With the cursor curves hidden only the dragged cursor's step shows (the range's for the bar).
        if (s.cursorAlwaysOff == 0 || dragRotation_ == c || (dragBar_ >= 0 && c == 1)) DrawCursorStep(dc, c);
    }
    for (int k = 0; k < 8; ++k) {
        DrawOrderCursor(dc, k);
        DrawOrderLevelMark(dc, k);
    }
    DrawRotationCursorFlags(dc);
}

void CTrack3DGraph::RedrawSectionStrip(CDC* dc) {
    const TrackGraphSettings& s = *GetSettings();
    if (GetSettings()->swapXZOff != 0) {
        DrawFrontStripFrame(dc);
        if (s.gridHidden == 0) DrawFrontStripGrid(dc);
    } else {
        DrawSideStripFrame(dc);
        if (s.gridHidden == 0) DrawSideStripGrid(dc);
    }
    DrawSection(dc);
}

void CTrack3DGraph::RedrawTraceStrip(CDC* dc) {
    const TrackGraphSettings& s = *GetSettings();
    if (GetSettings()->swapXZOff != 0) {
        DrawSideStripFrame(dc);
        if (s.gridHidden == 0) DrawSideStripGrid(dc);
    } else {
        DrawFrontStripFrame(dc);
        if (s.gridHidden == 0) DrawFrontStripGrid(dc);
    }
    DrawTraces(dc);
}

void CTrack3DGraph::MoveRotation(int cursor, int part, double value) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    TrackGraphSettings& s = *GetSettings();
    const bool frame = cursor == 0 || part == 0 || part == 2, range = cursor == 1 || part == 1 || part == 2;
    if (dc) ToggleRotationFigures(dc, frame, range);
    const int i = FindStepByRotation(value);
    if (i >= 0) {
        const double v = steps_.steps[i].value;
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
    LayoutRotationCursorFlags();
    if (!dc) return;
    // The section strip is drawn afresh while its order cursors are off, then all come back.
    if (frame) RedrawSectionStrip(dc);
    ToggleRotationFigures(dc, frame, range);
    DrawRangeBar(dc);
    DrawReadouts(dc);
}

void CTrack3DGraph::MoveOrderCursor(int k, double order) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    TrackGraphSettings& s = *GetSettings();
    auto toggle = [&] {
        for (int c = 0; c < 2; ++c) DrawRotationCursor(dc, c);
        DrawOrderCursor(dc, k);
        DrawOrderLevelMark(dc, k);
        if (s.cursorAlwaysOff == 0 || dragOrder_ == k) DrawCursorOrderTrack(dc, k);
        DrawOrderCursorFlags(dc);
    };
    if (dc) toggle();
    const int line = OrderToLineIndex(order, -1);
    if (line >= 0) s.orderCursors[k].position = line * OrderResolution();
    LayoutOrderCursorFlags();
    if (!dc) return;
    RedrawTraceStrip(dc);
    toggle();
    DrawReadouts(dc);
}

int CTrack3DGraph::OnMouse(const DisplayNotice& notice) {
    const POINT p = NoticePoint(notice);
    const Track3DGeometry g = Geometry();
    switch (notice.code) {
        case kNoticeLeftDown: {
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return 0;
            dragRotation_ = dragBar_ = dragOrder_ = -1;
            if (TimeSync()) {
                dragRotation_ = HitTestRotationCursors(p);
                if (dragRotation_ < 0) dragRotation_ = HitTestFlags(lowRotation_, highRotation_, p);
                if (dragRotation_ < 0) dragBar_ = HitTestRangeBar(p);
                selectedMarker_ = dragRotation_;
            }
            HostDcScope host(GetHostView());
            const bool always = GetSettings()->cursorAlwaysOff != 0;
            if ((dragRotation_ >= 0 || dragBar_ >= 0) && always && host.get())
                DrawCursorStep(host.get(), dragRotation_ == 0 ? 0 : 1);
            dragOrder_ = HitTestOrderCursors(p);
            if (dragOrder_ < 0) dragOrder_ = HitTestFlags(lowOrder_, highOrder_, p);
            if (dragOrder_ >= 0 && always && host.get()) DrawCursorOrderTrack(host.get(), dragOrder_);
            selectedTrace_ = dragOrder_;
            return 0;
        }
        case kNoticeLeftUp: {
            HostDcScope host(GetHostView());
            const bool always = GetSettings()->cursorAlwaysOff != 0;
            if (always && host.get() && (dragRotation_ >= 0 || dragBar_ >= 0))
                DrawCursorStep(host.get(), dragRotation_ == 0 ? 0 : 1);
            if (always && host.get() && dragOrder_ >= 0) DrawCursorOrderTrack(host.get(), dragOrder_);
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

void CTrack3DGraph::OnArrowKey(int key) {
    const bool normal = GetSettings()->swapXZOff != 0;
    const int previous = normal ? VK_DOWN : VK_LEFT, next = normal ? VK_UP : VK_RIGHT;
    if ((key == previous || key == next) && TimeSync() && (selectedMarker_ == 0 || selectedMarker_ == 1)) {
        const int i = FindStepByRotation(GetSettings()->zCursors[selectedMarker_].position);
        if (i < 0) return;
        const int j = std::clamp(i + (key == next ? 1 : -1), 0, steps_.Count() - 1);
        MoveRotation(selectedMarker_, -1, steps_.steps[j].value);
        return;
    }
    const int minus = normal ? VK_LEFT : VK_DOWN, plus = normal ? VK_RIGHT : VK_UP;
    if ((key == minus || key == plus) && selectedTrace_ >= 0 && selectedTrace_ < 8) {
        const double res = OrderResolution();
        MoveOrderCursor(selectedTrace_,
                        GetSettings()->orderCursors[selectedTrace_].position + (key == plus ? res : -res));
    }
}

double CTrack3DGraph::PixelToAmplitude(int y) {
    const TrackAxis& a = GetSettings()->yAxis;
    const RECT f = Geometry().Front();
    const int extent = f.bottom - f.top;
    if (extent == 0) return a.minimum;
    const double share = static_cast<double>(f.bottom - y) / extent;
    if (a.scale != 0 && a.minimum > 0.0 && a.maximum > 0.0) {
        const double l = std::clamp(std::log10(a.minimum) + a.perDivision * share, std::log10(a.minimum),
                                    std::log10(a.maximum));
        return std::pow(10.0, l);
    }
    return std::clamp(a.minimum + (a.maximum - a.minimum) * share, std::min(a.minimum, a.maximum),
                      std::max(a.minimum, a.maximum));
}

void CTrack3DGraph::ZoomToRect(const RECT& rect) {
    for (CPlotAxis& axis : zoomAxes_) axis.ClearUndo();
    const Track3DGeometry g = Geometry();
    TrackGraphSettings& s = *GetSettings();
    const RECT r = Normalized(rect);
    RECT q{};
    auto zoomOrder = [&](const RECT& q) {
        const double a = g.Normal() ? g.PixelToOrder(q.left) : g.PixelToOrder(q.bottom);
        const double b = g.Normal() ? g.PixelToOrder(q.right) : g.PixelToOrder(q.top);
        TrackAxis x = s.xAxis;
        if (x.scale != 0) {
            if (!(a > 0.0) || !(b > 0.0)) return;
            Track3DFitDecades(x, std::min(a, b), std::max(a, b), 0);
            zoomAxes_[0].ZoomTo(TrackAxisRange(x));
            return;
        }
        const auto list = XStepList();
        const int item = FirstAtLeast(list, std::trunc((b - a) / std::max(1, +x.divisions)));
        if (item < 0) return;
        x.perDivision = list[item].data;
        x.minimum = std::trunc(a / x.perDivision) * x.perDivision;
        x.maximum = x.minimum + x.divisions * x.perDivision;
        zoomAxes_[0].ZoomTo(TrackAxisRange(x));
    };
    auto zoomRotation = [&](const RECT& q) {
        const double a = g.Normal() ? g.PixelToRotation(q.bottom) : g.PixelToRotation(q.left);
        const double b = g.Normal() ? g.PixelToRotation(q.top) : g.PixelToRotation(q.right);
        const auto list = RotationDivisionList(s.rotationUnit);
        const int item =
            FirstAtLeast(list, std::trunc(std::fabs(b - a) / std::max(1, +s.zAxis.divisions) + 0.5));
        if (item < 0) return;
        PlotAxisRange z = TrackAxisRange(s.zAxis);
        z.perDiv = list[item].data;
        z.start = std::trunc(a / z.perDiv) * z.perDiv;
        zoomAxes_[2].ZoomTo(z);
    };
    auto zoomAmplitude = [&](const RECT& q) {
        const double lo = PixelToAmplitude(q.bottom), hi = PixelToAmplitude(q.top);
        TrackAxis y = s.yAxis;
        if (y.scale != 0) {
            if (!(lo > 0.0) || !(hi > 0.0)) return;
            Track3DFitDecades(y, lo, hi, 0);
            zoomAxes_[1].ZoomTo(TrackAxisRange(y));
            return;
        }
        const auto list = AmplitudeDivisionList();
        const int item =
            FirstAtLeast(list, std::trunc((hi - lo) / std::max(1, +y.divisions) * 10000.0 + 0.5));
        if (item < 0) return;
        y.perDivision = list[item].data * 0.0001;
        y.minimum = std::trunc(lo / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + y.divisions * y.perDivision;
        zoomAxes_[1].ZoomTo(TrackAxisRange(y));
    };
    if (Intersect(r, Normalized(g.Front()), &q)) {
        if (g.Normal())
            zoomOrder(q);
        else
            zoomRotation(q);
        zoomAmplitude(q);
    }
    if (Intersect(r, Normalized(g.Side()), &q)) {
        if (g.Normal())
            zoomRotation(q);
        else
            zoomOrder(q);
    }
}

void CTrack3DGraph::UndoZoom() {
    for (CPlotAxis& axis : zoomAxes_) axis.Undo();
}

bool CTrack3DGraph::CanUndoZoom() const {
    return std::any_of(zoomAxes_.begin(), zoomAxes_.end(),
                       [](const CPlotAxis& axis) { return axis.CanUndo(); });
}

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
    Axis().perDivision = range.perDiv;
    graph_.SetTimePosition(range.start);
}

void CTrack3DAxisLink::RestorePlotAxis(bool, int, const PlotAxisRange& range) {
    StoreTrackAxisRange(Axis(), range);
}

void CTrack3DGraph::ScaleAxisStep(UINT code) {
    TrackGraphSettings& s = *GetSettings();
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
                      : order           ? XStepList()
                                        : AmplitudeDivisionList();
    const double scale = order || rotation || s.yAxis.scale != 0 ? 1.0 : 10000.0;
    int current = FindDivisionItem(list, DivisionItemData(axis.perDivision, scale));
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[control])) current = combo->GetCurSel();
    const int last = static_cast<int>(list.size()) - 1;
    const int item = finer ? std::max(current - 1, 0) : current < 0 ? last : std::min(current + 1, last);
    const double data = list[item].data;
    if (rotation) {
        s.zAxis.perDivision = data;
        SetTimePosition(s.zAxis.minimum);
    } else {
        Track3DApplyStep(order ? s.xAxis : s.yAxis, data, order ? 1.0 : 0.0001);
    }
}

void CTrack3DGraph::ZoomRotationAtPoint(UINT code, POINT point) {
    TrackGraphSettings& s = *GetSettings();
    const Track3DGeometry g = Geometry();
    const double v = g.PixelToRotation(g.Normal() ? point.y : point.x);
    const auto list = RotationDivisionList(s.rotationUnit);
    int current = FindDivisionItem(list, DivisionItemData(s.zAxis.perDivision, 1.0));
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3RotationStep])) current = combo->GetCurSel();
    const int last = static_cast<int>(list.size()) - 1;
    const int item = code == kNoticeZoomInAt ? std::max(current - 1, 0)
                     : current < 0           ? last
                                             : std::min(current + 1, last);
    const double step = list[item].data;
    s.zAxis.perDivision = step;
    const double half = s.zAxis.divisions * step * 0.5;
    SetTimePosition(s.zAxis.minimum <= s.zAxis.maximum ? std::trunc((v - half) / step) * step
                                                       : std::trunc((v + half) / step) * step);
    // The pointer follows the rotation it was on to its place on the new scale.
    const int moved = Geometry().RotationToPixel(v);
    POINT screen = g.Normal() ? POINT{point.x, moved} : POINT{moved, point.y};
    if (CWnd* host = GetHostView()) host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CTrack3DGraph::PaneToggleRangeBar() {
    TrackGraphSettings& s = *GetSettings();
    s.zRangeBarOff = s.zRangeBarOff == 1 ? 0 : 1;
    dragBar_ = -1;
    HostDcScope host(GetHostView());
    if (host.get()) DrawRangeBar(host.get());
}

bool CTrack3DGraph::PaneCanUndoZoom() {
    return CanUndoZoom();
}

void CTrack3DGraph::PaneToggleCursorAlways() {
    TrackGraphSettings& s = *GetSettings();
    s.cursorAlwaysOff = s.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) {
        for (int c = 0; c < 2; ++c) DrawCursorStep(dc, c);
        for (int k = 0; k < 8; ++k) DrawCursorOrderTrack(dc, k);
    }
}

void CTrack3DGraph::PaneZoomAt(UINT code, POINT point) {
    if (!PointInRect(Normalized(Geometry().RotationStrip()), point)) return;
    RedrawMarkers();
    EraseReadoutAreas();
    ZoomRotationAtPoint(code, point);
    SelectPanel();
    RedrawNow();
}

// A scale change: cursors and read-outs off, the change, the panel and the cursor flags, an
// immediate redraw.
template <class Change>
void CTrack3DGraph::ChangeScale(Change change) {
    RedrawMarkers();
    EraseReadoutAreas();
    change();
    SelectPanel();
    LayoutRotationCursorFlags();
    LayoutOrderCursorFlags();
    RedrawNow();
}

void CTrack3DGraph::PaneZoomToRect(const RECT* rect) {
    ChangeScale([&] {
        if (rect) ZoomToRect(*rect);
    });
}

void CTrack3DGraph::PaneUndoZoom() {
    ChangeScale([&] {
        UndoZoom();
        FillOrderStepCombo();
        FillAmplitudeStepCombo();
    });
}

void CTrack3DGraph::PaneAutoscale() {
    ChangeScale([&] { AutoScale(); });
}

void CTrack3DGraph::PaneStepScale(UINT code) {
    ChangeScale([&] { ScaleAxisStep(code); });
}

void CTrack3DGraph::PaneStepZScale(UINT code) {
    PaneStepScale(code);
}
