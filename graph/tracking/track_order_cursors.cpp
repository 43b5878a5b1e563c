// The order-spectrum panes' eight order cursors: lines, crosses and off-scale marks drawn
// inverted (a second drawing removes them), the opaque range bar over the analysis range, the
// hit tests, the cursor record shared with the other panes, and the mouse and arrow keys that
// move cursors and the selected range.
#include <algorithm>
#include <cmath>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/tracking/track_order_graph.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

int CTrackOrderGraph::CompareWithCursorRange(double position) {
    return CompareWithXRange(position, settings_.xAxis.minimum, settings_.xAxis.maximum);
}

void CTrackOrderGraph::CursorRangeEnds(double* start, double* end) {
    *start = settings_.xAxis.minimum;
    *end = settings_.xAxis.maximum;
}

bool CTrackOrderGraph::CursorColumn(double position, int* x) {
    RECT plot;
    GetPlotRect(&plot);
    int offset = 0;
    if (!AxisValueToOffset(PlotAxisOf(false), position, plot.right - plot.left, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

void CTrackOrderGraph::DrawCursorLine(CDC* dc, int k) {
    const TrackLineStyle& cursor = settings_.orderCursors[k];
    const double position = cursor.position;
    if (cursor.hidden != 0 || CompareWithCursorRange(position) != 0) return;
    // A cursor on an axis end shows as its off-scale mark only.
    if (position == settings_.xAxis.minimum || position == settings_.xAxis.maximum) return;
    int x = 0;
    if (!CursorColumn(position, &x)) return;
    RECT plot;
    GetPlotRect(&plot);
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.lineStyle, cursor.lineWidth, cursor.color);
    dc->SelectObject(&pen);
    {
        DcScope clip(dc);
        dc->IntersectClipRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom});
        dc->MoveTo(x, plot.top);
        dc->LineTo(x, plot.bottom);
    }
    const int w = charSize_.cx;
    const RECT& row = layout_.markerRow;
    DrawCursorMark(dc, {POINT{x - w, row.top}, POINT{x + w, row.top}, POINT{x, row.bottom}}, cursor.color);
}

void CTrackOrderGraph::DrawCursorCross(CDC* dc, int k) {
    const TrackLineStyle& cursor = settings_.orderCursors[k];
    if (cursor.hidden != 0 || cursor.crossOff != 0 || CompareWithCursorRange(cursor.position) != 0) return;
    const int step = ShownStep();
    if (step < 0) return;
    const int line = FindLineByOrder(cursor.position, step);
    if (line < 0) return;
    float value = 0.0f;
    if (StepMode()) {
        if (line >= steps_.steps[step].lineCount) return;
        value = steps_.steps[step].spectrum[line];
    } else {
        if (line >= static_cast<int>(shown_.size())) return;
        value = shown_[line];
    }
    RECT plot;
    GetPlotRect(&plot);
    int offset = 0;
    if (!AxisValueToOffset(PlotAxisOf(true), value, plot.bottom - plot.top, &offset)) return;
    const int y = plot.bottom - offset;
    if (y < plot.top || y > plot.bottom) return;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.lineStyle, cursor.lineWidth, cursor.color);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom});
    dc->MoveTo(plot.left, y);
    dc->LineTo(plot.right, y);
}

void CTrackOrderGraph::DrawOffScaleMarks(CDC* dc) {
    COLORREF colours[8];
    for (int k = 0; k < 8; ++k) colours[k] = settings_.orderCursors[k].color;
    cursors_.DrawTabs(dc, colours);
}

void CTrackOrderGraph::DrawInvertedMarks(CDC* dc) {
    for (int k = 0; k < 8; ++k) {
        DrawCursorLine(dc, k);
        DrawCursorCross(dc, k);
    }
    DrawOffScaleMarks(dc);
}

void CTrackOrderGraph::DrawPlotMarks(CDC* dc) {
    // The inverted marks of the row go onto a clean row, whatever an earlier draw left there.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        const COLORREF back = dc->GetBkColor();
        dc->FillSolidRect(layout_.markerRow, GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    BuildOffScaleMarks();
    DrawInvertedMarks(dc);
}

void CTrackOrderGraph::DrawRowMarks(CDC* dc) {
    DrawRangeBar(dc);
}

void CTrackOrderGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !Monitoring()) DrawInvertedMarks(dc);
    CTrack2DPane::DrawMarkers(dc, flag);
}

int CTrackOrderGraph::RotationToPixel(double value) {
    RECT plot;
    GetPlotRect(&plot);
    const double start = settings_.rangeStart, end = settings_.rangeEnd;
    const bool ascending = start <= end;
    if (ascending ? value < start : value > start) return layout_.rangeBar.left;
    if (ascending ? value > end : value < end) return layout_.rangeBar.right;
    int offset = 0;
    if (!ValueToOffset(value, start, end, plot.right - plot.left, &offset)) return plot.left;
    return plot.left + offset;
}

double CTrackOrderGraph::PixelToRotation(int x) {
    RECT plot;
    GetPlotRect(&plot);
    const double start = settings_.rangeStart, end = settings_.rangeEnd;
    double value = start;
    if (!OffsetToValue(x - plot.left, plot.right - plot.left, start, end, &value)) return start;
    return std::clamp(value, std::min(start, end), std::max(start, end));
}

bool CTrackOrderGraph::RangeBarTime(int x, double* value) {
    *value = PixelToRotation(x);
    return true;
}

void CTrackOrderGraph::DrawRangeBar(CDC* dc) {
    if (settings_.zRangeBarOff == 1 || Monitoring()) return;
    rangeBar_.Draw(dc, BarRange{settings_.rangeSelStart, settings_.rangeSelEnd});
}

int CTrackOrderGraph::HitTestRangeBar(POINT point) {
    if (settings_.zRangeBarOff == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{settings_.rangeSelStart, settings_.rangeSelEnd});
}

int CTrackOrderGraph::HitTestCursor(POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    for (int k = 0; k < 8; ++k) {
        const TrackLineStyle& cursor = settings_.orderCursors[k];
        int x = 0;
        if (cursor.hidden != 0 || CompareWithCursorRange(cursor.position) != 0 ||
            !CursorColumn(cursor.position, &x))
            continue;
        if (HitsCursor(point, x, cursor.lineWidth, plot, layout_.markerRow, charSize_.cx)) return k;
    }
    return -1;
}

void CTrackOrderGraph::PrepareCursorNotice(int k) {
    cursorNotice_ = MakeCursorSyncRecord(CursorSyncKind(), k,
                                         k >= 0 && k < 8 ? +settings_.orderCursors[k].position : 0.0);
}

void CTrackOrderGraph::SnapCursor(CDC* dc, int k, double order, int step) {
    const int line = FindLineByOrder(order, step);
    if (line < 0) return;
    if (dc) {
        DrawCursorLine(dc, k);
        DrawCursorCross(dc, k);
    }
    settings_.orderCursors[k].position = line * request_.lineSpacing;
    if (dc) {
        DrawCursorLine(dc, k);
        DrawCursorCross(dc, k);
    }
}

void CTrackOrderGraph::ApplyCursorNotice(const CursorSyncRecord& notice) {
    const int count = UsableSyncEntries(notice, CursorSyncKind(), 8);
    const int step = ShownStep();
    if (count == 0 || step < 0) return;
    // Our own announcement comes back too: a cursor already there is left alone, so nothing
    // flickers and nothing is announced again.
    std::vector<int> moved;
    for (int i = 0; i < count; ++i) {
        const int k = notice.index[i];
        if (k < 0 || k >= 8) continue;
        const int line = FindLineByOrder(notice.position[i], step);
        if (line >= 0 && line * request_.lineSpacing != settings_.orderCursors[k].position)
            moved.push_back(i);
    }
    if (moved.empty()) return;
    HostDcScope host(Monitoring() ? nullptr : GetHostView());
    CDC* dc = host.get();
    if (dc) DrawOffScaleMarks(dc);
    for (int i : moved) SnapCursor(dc, notice.index[i], notice.position[i], step);
    BuildOffScaleMarks();
    if (!dc) return;
    DrawOffScaleMarks(dc);
    for (int i : moved) DrawCursorReadout(dc, notice.index[i]);
}

void CTrackOrderGraph::MoveCursor(int k, double order) {
    {
        HostDcScope host(GetHostView());
        CDC* dc = host.get();
        if (dc) DrawOffScaleMarks(dc);
        SnapCursor(dc, k, order, -1);
        BuildOffScaleMarks();
        if (dc) {
            DrawOffScaleMarks(dc);
            DrawCursorReadout(dc, k);
        }
    }
    PrepareCursorNotice(k);
    if (CWnd* host = GetHostView())
        host->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorNotice_), 0);
}

void CTrackOrderGraph::OnArrowKey(int key) {
    const int k = cursors_.keyCursor();
    if (k < 0 || k >= 8 || (key != VK_LEFT && key != VK_RIGHT)) return;
    const double spacing = request_.lineSpacing;
    const double position = settings_.orderCursors[k].position;
    MoveCursor(k, key == VK_LEFT ? position - spacing : position + spacing);
}

bool CTrackOrderGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kMouseLeftDown: {
            if (Monitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return true;
            int cursor = HitTestCursor(point);
            if (cursor == -1) cursor = HitTestOffScaleMark(point);
            // The range bar moves only with single steps shown.
            if (cursor == -1 && StepMode()) rangeBar_.BeginDrag(HitTestRangeBar(point));
            cursors_.BeginDrag(cursor);
            return true;
        }
        case kNoticeLeftUp:
        case kMouseLeftUp:
            cursors_.EndDrag();
            rangeBar_.EndDrag();
            return true;
        case kMouseMove:
            break;
        default:
            return false;
    }
    if (const int k = cursors_.dragCursor(); k >= 0 && k < 8) {
        MoveCursor(k, PixelToOrder(point.x));
        return true;
    }
    if (!rangeBar_.IsDragging()) return true;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    BarRange range{settings_.rangeSelStart, settings_.rangeSelEnd};
    if (!rangeBar_.DragTo(point.x, &range)) return true;
    // Each end stays inside the analysis range on its own: a band pushed against an end narrows.
    const double low = std::min(+settings_.rangeStart, +settings_.rangeEnd);
    const double high = std::max(+settings_.rangeStart, +settings_.rangeEnd);
    settings_.rangeSelStart = std::clamp(range.start, low, high);
    settings_.rangeSelEnd = std::clamp(range.end, low, high);
    if (!dc) return true;
    DrawRangeBar(dc);
    DrawReadouts(dc, 0);
    return true;
}

int CTrackOrderGraph::OnMessage(const DisplayNotice& notice) {
    if (!OnSideControl(notice)) OnMouse(notice);
    return 0;
}
