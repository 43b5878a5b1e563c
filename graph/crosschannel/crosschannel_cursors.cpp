// The eight cursors of the cross-channel panes as the kit's cursor set sees them (lines, tags
// and cross lines drawn inverted, so a second drawing removes them), the range bar, and the
// mouse that moves cursors and the range; the result point under a position.
#include <algorithm>
#include <cmath>

#include "graph/core/cursor_mouse.h"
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

SettingsLine& CCrossChannelCursors::Line(int cursor) {
    return pane_.MutableCursorLine(cursor);
}

RECT CCrossChannelCursors::CursorTabRow() {
    return pane_.layout_.cursorRow;
}

SIZE CCrossChannelCursors::CursorTabCell() {
    return pane_.charSize_;
}

void CCrossChannelCursors::CursorRangeEnds(double* start, double* end) {
    const PlotAxisRange x = pane_.PlotAxisOf(false);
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

RECT CCrossChannelCursors::CursorPlot() {
    RECT r;
    pane_.GetPlotRect(&r);
    return r;
}

bool CCrossChannelCursors::CursorToPixel(double position, int* pixel) {
    return XColumn(pane_.PlotAxisOf(false), CursorPlot(), position, pixel);
}

bool CCrossChannelCursors::PixelToCursor(int pixel, double* position) {
    const RECT r = CursorPlot();
    return AxisOffsetToValue(pane_.PlotAxisOf(false), pixel - r.left, r.right - r.left, position);
}

int CCrossChannelCursors::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    return pane_.CursorLevelLines(cursor, lines);
}

int CCrossChannelGraph::CursorLevelLines(int cursor, CursorCrossLine lines[2]) {
    const int i = PositionToIndex(CursorLine(cursor).position);
    if (i < 0) return 0;
    const RECT r = overlays_.CursorPlot();
    const PlotAxisRange y = PlotAxisOf(true);
    int offset = 0;
    // The Y axis of all three panes is linear.
    if (!ValueToOffset(Result().values[i] - y.start, 0.0, y.end - y.start, r.bottom - r.top, &offset))
        return 0;
    lines[0] = CursorCrossLine{r, r.bottom - offset};
    return 1;
}

RECT CCrossChannelCursors::RangeBarRect() {
    return pane_.layout_.rangeBar;
}

int CCrossChannelCursors::RangeBarHandleHalfWidth() {
    return pane_.charSize_.cx;
}

int CCrossChannelCursors::RangeBarColumn(double t) {
    return MeasuredTimeColumn(pane_.layout_.rangeBar, DataLength(), t);
}

bool CCrossChannelCursors::RangeBarTime(int x, double* t) {
    return XToMeasuredTime(pane_.layout_.rangeBar, DataLength(), x, t);
}

void CCrossChannelCursors::DrawRangeBar(CDC* dc) {
    if (pane_.Field(pane_.fields_.timeRange) != 1)
        bar_.Draw(dc, BarRange{pane_.RangeStart(), pane_.RangeEnd()});
}

int CCrossChannelCursors::HitTestRangeBar(POINT point) {
    if (pane_.Field(pane_.fields_.timeRange) == 1) return -1;
    return bar_.HitTest(point, BarRange{pane_.RangeStart(), pane_.RangeEnd()});
}

int CCrossChannelCursors::CursorSyncKind() {
    return pane_.IsCoherence() ? kCursorSyncFrequency : kCursorSyncLag;
}

bool CCrossChannelCursors::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    const int i = pane_.PositionToIndex(wanted);
    if (i < 0) return false;
    *snapped = pane_.PointPosition(i);
    return true;
}

void CCrossChannelCursors::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    pane_.readouts_.DrawReadouts(dc, 0);
}

CWnd* CCrossChannelCursors::CursorView(bool sync) {
    return sync && pane_.Monitoring() ? nullptr : pane_.GetHostView();
}

bool CCrossChannelCursors::CursorKeyTarget(int cursor, int key, double* target) {
    const double step = pane_.Result().step;
    // A lag target half a point past the next one, so that the step survives the rounding
    // down onto the grid.
    return ArrowKeyTarget(key, pane_.CursorLine(cursor).position, step,
                          pane_.IsCoherence() ? step : 1.5 * step, target);
}

void CCrossChannelCursors::OnMouse(const DisplayNotice& notice) {
    const auto hitBar = [this](POINT p) { return HitTestRangeBar(p); };
    if (RouteCursorMouse(notice, set_, bar_, pane_.Monitoring(), pane_.SingleFrameMode(), hitBar) !=
        CursorMouse::kBarDrag)
        return;
    const POINT point = NoticePoint(notice);
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    BarRange range{pane_.RangeStart(), pane_.RangeEnd()};
    if (bar_.DragTo(point.x, &range)) pane_.SetChosenRange(range.start, range.end);
    if (dc) {
        DrawRangeBar(dc);
        pane_.readouts_.DrawReadouts(dc, 0);
    }
}

void CCrossChannelCursors::EraseOverlays() {
    if (pane_.Monitoring()) return;
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get()) DrawOverlays(dc);
}
