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

CursorLook CTrackOrderGraph::CursorLookOf(int cursor) {
    const TrackLineStyle& line = settings_.orderCursors[cursor];
    return CursorLook{line.color, line.lineStyle, line.lineWidth, line.crossOff != 0};
}

RECT CTrackOrderGraph::CursorPlot() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

bool CTrackOrderGraph::PixelToCursor(int pixel, double* position) {
    *position = PixelToOrder(pixel);
    return true;
}

int CTrackOrderGraph::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const int step = ShownStep();
    if (step < 0) return 0;
    const int line = FindLineByOrder(settings_.orderCursors[cursor].position, step);
    if (line < 0) return 0;
    float value = 0.0f;
    if (StepMode()) {
        if (line >= steps_.steps[step].lineCount) return 0;
        value = steps_.steps[step].spectrum[line];
    } else {
        if (line >= static_cast<int>(shown_.size())) return 0;
        value = shown_[line];
    }
    const RECT plot = CursorPlot();
    int offset = 0;
    if (!AxisValueToOffset(PlotAxisOf(true), value, plot.bottom - plot.top, &offset)) return 0;
    lines[0] = CursorCrossLine{plot, plot.bottom - offset};
    return 1;
}

void CTrackOrderGraph::DrawPlotMarks(CDC* dc) {
    // The inverted marks of the row go onto a clean row, whatever an earlier draw left there.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        const COLORREF back = dc->GetBkColor();
        dc->FillSolidRect(layout_.markerRow, GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    BuildOffScaleMarks();
    cursors_.DrawAll(dc);
}

void CTrackOrderGraph::DrawRowMarks(CDC* dc) {
    DrawRangeBar(dc);
}

void CTrackOrderGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !Monitoring()) cursors_.DrawAll(dc);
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

bool CTrackOrderGraph::SnapCursorPosition(int, double wanted, bool sync, double* snapped) {
    const int step = sync ? ShownStep() : -1;
    if (sync && step < 0) return false;
    const int line = FindLineByOrder(wanted, step);
    if (line < 0) return false;
    *snapped = line * request_.lineSpacing;
    return true;
}

bool CTrackOrderGraph::CursorKeyTarget(int cursor, int key, double* target) {
    const double spacing = request_.lineSpacing;
    return ArrowKeyTarget(key, settings_.orderCursors[cursor].position, spacing, spacing, target);
}

void CTrackOrderGraph::ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) {
    for (int k : moved) DrawCursorReadout(dc, k);
}

CWnd* CTrackOrderGraph::CursorView(bool sync) {
    return sync && Monitoring() ? nullptr : GetHostView();
}

bool CTrackOrderGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kMouseLeftDown: {
            if (Monitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return true;
            const int cursor = cursors_.HitTestCursor(point);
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
    if (cursors_.DragTo(point)) return true;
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
