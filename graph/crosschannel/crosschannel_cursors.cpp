// The eight cursors of the cross-channel panes: lines, tags and cross lines drawn inverted (so a
// second drawing removes them), the edge tags of cursors off the X range, the range bar, the
// hit tests, the cursor record shared with other panes, and the mouse and arrow keys that
// move cursors and the range.
#include <algorithm>
#include <cmath>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

double DataLength() {
    CDataManager* dm = GetGraphDataManager();
    return dm ? dm->GetDataLength() : 0.0;
}

}  // namespace

int CCrossChannelGraph::PositionToIndex(double position) const {
    const CrossChannelResult& r = Result();
    const int count = std::min(r.count, static_cast<int>(r.values.size()));
    if (count <= 0 || !(r.step > 0.0)) return -1;
    // The lag grid has zero at index count / 2, the frequency grid at index 0.
    const double u = IsCoherence() ? position : position + (r.count / 2) * r.step;
    if (!(u >= 0.0)) return 0;
    const double q = std::floor(u / r.step);
    if (q >= count - 1) return count - 1;
    int i = static_cast<int>(q);
    // The largest point not above u, whatever the division rounded.
    while (i + 1 < count && (i + 1) * r.step <= u) ++i;
    while (i > 0 && i * r.step > u) --i;
    return i;
}

int CCrossChannelGraph::CompareWithCursorRange(double position) {
    const PlotAxisRange x = PlotAxisOf(false);
    return CompareWithXRange(position, x.start, x.end);
}

void CCrossChannelGraph::CursorRangeEnds(double* start, double* end) {
    const PlotAxisRange x = PlotAxisOf(false);
    *start = x.start;
    *end = x.end;
}

namespace {

// The column of an X value in the plot (linear or logarithmic axis).
bool XColumn(const PlotAxisRange& axis, const RECT& plot, double v, int* x) {
    int offset = 0;
    if (!AxisValueToOffset(axis, v, plot.right - plot.left, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

}  // namespace

CursorLook CCrossChannelGraph::CursorLookOf(int cursor) {
    const SettingsLine& line = CursorLine(cursor);
    return CursorLook{line.colour, line.style, line.width, line.crossOff != 0};
}

RECT CCrossChannelGraph::CursorPlot() {
    RECT r;
    GetPlotRect(&r);
    return r;
}

bool CCrossChannelGraph::CursorToPixel(double position, int* pixel) {
    return XColumn(PlotAxisOf(false), CursorPlot(), position, pixel);
}

bool CCrossChannelGraph::PixelToCursor(int pixel, double* position) {
    const RECT r = CursorPlot();
    return AxisOffsetToValue(PlotAxisOf(false), pixel - r.left, r.right - r.left, position);
}

int CCrossChannelGraph::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const int i = PositionToIndex(CursorLine(cursor).position);
    if (i < 0) return 0;
    const RECT r = CursorPlot();
    const PlotAxisRange y = PlotAxisOf(true);
    int offset = 0;
    // The Y axis of all three panes is linear.
    if (!ValueToOffset(Result().values[i] - y.start, 0.0, y.end - y.start, r.bottom - r.top, &offset))
        return 0;
    lines[0] = CursorCrossLine{r, r.bottom - offset};
    return 1;
}

int CCrossChannelGraph::RangeBarColumn(double t) {
    return MeasuredTimeColumn(layout_.rangeBar, DataLength(), t);
}

bool CCrossChannelGraph::RangeBarTime(int x, double* t) {
    return XToMeasuredTime(layout_.rangeBar, DataLength(), x, t);
}

void CCrossChannelGraph::DrawRangeBar(CDC* dc) {
    if (Field(fields_.timeRange) != 1) rangeBar_.Draw(dc, BarRange{RangeStart(), RangeEnd()});
}

int CCrossChannelGraph::HitTestRangeBar(POINT point) {
    if (Field(fields_.timeRange) == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{RangeStart(), RangeEnd()});
}

int CCrossChannelGraph::CursorSyncKind() {
    return IsCoherence() ? kCursorSyncFrequency : kCursorSyncLag;
}

bool CCrossChannelGraph::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    const int i = PositionToIndex(wanted);
    if (i < 0) return false;
    *snapped = PointPosition(i);
    return true;
}

void CCrossChannelGraph::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    DrawReadouts(dc, 0);
}

CWnd* CCrossChannelGraph::CursorView(bool sync) {
    return sync && Monitoring() ? nullptr : GetHostView();
}

bool CCrossChannelGraph::CursorKeyTarget(int cursor, int key, double* target) {
    const double step = Result().step;
    // A lag target half a point past the next one, so that the step survives the rounding
    // down onto the grid.
    return ArrowKeyTarget(key, CursorLine(cursor).position, step, IsCoherence() ? step : 1.5 * step, target);
}

void CCrossChannelGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kMouseLeftDown: {
            if (Monitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
            const int cursor = cursors_.HitTestCursor(point);
            if (cursor == -1 && SingleFrameMode()) rangeBar_.BeginDrag(HitTestRangeBar(point));
            cursors_.BeginDrag(cursor);
            return;
        }
        case kNoticeLeftUp:
        case kMouseLeftUp:
            cursors_.EndDrag();
            rangeBar_.EndDrag();
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    if (cursors_.DragTo(point)) return;
    if (!rangeBar_.IsDragging()) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    BarRange range{RangeStart(), RangeEnd()};
    if (rangeBar_.DragTo(point.x, &range)) {
        WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, range.start);
        WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12, range.end);
    }
    if (dc) {
        DrawRangeBar(dc);
        DrawReadouts(dc, 0);
    }
}

void CCrossChannelGraph::DrawOverlays(CDC* dc) {
    cursors_.DrawAll(dc);
}

void CCrossChannelGraph::EraseOverlays() {
    if (Monitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawOverlays(dc);
}
