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

void CCrossChannelGraph::DrawCursor(CDC* dc, int k) {
    const SettingsLine& cursor = CursorLine(k);
    const PlotAxisRange axis = PlotAxisOf(false);
    if (cursor.hidden != 0 || CompareWithXRange(cursor.position, axis.start, axis.end) != 0) return;
    // A cursor on an end of the range shows as its edge tag only.
    if (cursor.position == axis.start || cursor.position == axis.end) return;
    RECT r;
    GetPlotRect(&r);
    int x = 0;
    if (!XColumn(axis, r, cursor.position, &x)) return;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    {
        DcScope clip(dc);
        dc->IntersectClipRect(RECT{r.left + 1, r.top + 1, r.right, r.bottom});
        dc->MoveTo(x, r.top);
        dc->LineTo(x, r.bottom);
    }
    const int w = charSize_.cx;
    const RECT& row = layout_.cursorRow;
    DrawCursorMark(dc, {POINT{x - w, row.top}, POINT{x + w, row.top}, POINT{x, row.bottom}}, cursor.colour);
}

void CCrossChannelGraph::DrawCursorCross(CDC* dc, int k) {
    const SettingsLine& cursor = CursorLine(k);
    const PlotAxisRange axis = PlotAxisOf(false);
    if (cursor.hidden != 0 || cursor.crossOff != 0 ||
        CompareWithXRange(cursor.position, axis.start, axis.end) != 0)
        return;
    const int i = PositionToIndex(cursor.position);
    if (i < 0) return;
    RECT r;
    GetPlotRect(&r);
    const PlotAxisRange y = PlotAxisOf(true);
    int offset = 0;
    // The Y axis of all three panes is linear.
    if (!ValueToOffset(Result().values[i] - y.start, 0.0, y.end - y.start, r.bottom - r.top, &offset)) return;
    const int row = r.bottom - offset;
    if (row < r.top || row > r.bottom) return;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(RECT{r.left + 1, r.top + 1, r.right, r.bottom});
    dc->MoveTo(r.left, row);
    dc->LineTo(r.right, row);
}

void CCrossChannelGraph::DrawEdgeTags(CDC* dc) {
    COLORREF colours[8];
    for (int k = 0; k < 8; ++k) colours[k] = CursorLine(k).colour;
    cursors_.DrawTabs(dc, colours);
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

int CCrossChannelGraph::HitTestCursor(POINT point) {
    RECT r;
    GetPlotRect(&r);
    const PlotAxisRange axis = PlotAxisOf(false);
    for (int k = 0; k < 8; ++k) {
        const SettingsLine& cursor = CursorLine(k);
        int x = 0;
        if (cursor.hidden != 0 || CompareWithXRange(cursor.position, axis.start, axis.end) != 0 ||
            !XColumn(axis, r, cursor.position, &x))
            continue;
        if (HitsCursor(point, x, cursor.width, r, layout_.cursorRow, charSize_.cx)) return k;
    }
    return -1;
}

int CCrossChannelGraph::HitTestRangeBar(POINT point) {
    if (Field(fields_.timeRange) == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{RangeStart(), RangeEnd()});
}

void CCrossChannelGraph::BuildCursorSyncRecord(int k) {
    const int kind = IsCoherence() ? kCursorSyncFrequency : kCursorSyncLag;
    cursorSync_ = MakeCursorSyncRecord(kind, k, k >= 0 && k < 8 ? CursorLine(k).position : 0.0);
}

void CCrossChannelGraph::SnapCursor(CDC* dc, int k, double position) {
    if (dc) {
        DrawCursor(dc, k);
        DrawCursorCross(dc, k);
    }
    const int i = PositionToIndex(position);
    if (i >= 0) MutableCursorLine(k).position = PointPosition(i);
    if (dc) {
        DrawCursor(dc, k);
        DrawCursorCross(dc, k);
    }
}

void CCrossChannelGraph::ShowMovedCursors(CDC* dc) {
    BuildEdgeCursorLists();
    if (!dc) return;
    DrawEdgeTags(dc);
    DrawReadouts(dc, 0);
}

void CCrossChannelGraph::ApplyCursorSyncRecord(const CursorSyncRecord& record) {
    const int count = UsableSyncEntries(record, IsCoherence() ? kCursorSyncFrequency : kCursorSyncLag, 8);
    if (count == 0) return;
    HostDcScope host(Monitoring() ? nullptr : GetHostView());
    CDC* dc = host.get();
    if (dc) DrawEdgeTags(dc);
    for (int i = 0; i < count; ++i)
        if (record.index[i] >= 0 && record.index[i] < 8) SnapCursor(dc, record.index[i], record.position[i]);
    ShowMovedCursors(dc);
}

void CCrossChannelGraph::MoveCursorTo(int k, double position) {
    {
        HostDcScope host(GetHostView());
        CDC* dc = host.get();
        if (dc) DrawEdgeTags(dc);
        SnapCursor(dc, k, position);
        ShowMovedCursors(dc);
    }
    BuildCursorSyncRecord(k);
    if (CWnd* host = GetHostView())
        host->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorSync_), 0);
}

void CCrossChannelGraph::OnArrowKey(int key) {
    const int k = cursors_.keyCursor();
    if (k < 0 || k >= 8 || (key != VK_LEFT && key != VK_RIGHT)) return;
    const double step = Result().step;
    const double position = CursorLine(k).position;
    // A lag target half a point past the next one, so that the step survives the rounding
    // down onto the grid.
    double target = 0.0;
    if (IsCoherence())
        target = key == VK_LEFT ? position - step : position + step;
    else
        target = key == VK_LEFT ? position - step : position + 1.5 * step;
    MoveCursorTo(k, target);
}

void CCrossChannelGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kMouseLeftDown: {
            if (Monitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
            int cursor = HitTestCursor(point);
            if (cursor == -1) cursor = HitTestEdgeTag(point);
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
    if (const int k = cursors_.dragCursor(); k >= 0 && k < 8) {
        RECT r;
        GetPlotRect(&r);
        double v = 0.0;
        if (AxisOffsetToValue(PlotAxisOf(false), point.x - r.left, r.right - r.left, &v)) MoveCursorTo(k, v);
        return;
    }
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
    for (int k = 0; k < 8; ++k) {
        DrawCursor(dc, k);
        DrawCursorCross(dc, k);
    }
    DrawEdgeTags(dc);
}

void CCrossChannelGraph::EraseOverlays() {
    if (Monitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawOverlays(dc);
}
