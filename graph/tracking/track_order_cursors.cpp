// The order-spectrum panes' cursor part: the eight order cursors' lines, crosses and off-scale
// marks drawn inverted (a second drawing removes them), the opaque range bar over the analysis
// range, the hit tests, the cursor record shared with the other panes, and the mouse and arrow
// keys that move cursors and the selected range.
#include <algorithm>
#include <cmath>

#include "graph/core/cursor_mouse.h"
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

void CTrackOrderCursors::CursorRangeEnds(double* start, double* end) {
    *start = pane_.settings_.xAxis.minimum;
    *end = pane_.settings_.xAxis.maximum;
}

RECT CTrackOrderCursors::CursorPlot() {
    RECT plot;
    pane_.GetPlotRect(&plot);
    return plot;
}

bool CTrackOrderCursors::PixelToCursor(int pixel, double* position) {
    *position = pane_.PixelToOrder(pixel);
    return true;
}

// Fills lines[0] at most and returns how many lines were filled. Without a shown step, a matching
// spectral line or a value that fits the Y axis there is no cross.
int CTrackOrderCursors::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const int step = pane_.ShownStep();
    if (step < 0) return 0;
    const int line = pane_.FindLineByOrder(pane_.settings_.orderCursors[cursor].position, step);
    if (line < 0) return 0;
    float value = 0.0f;
    // Single steps read the step's own spectrum, otherwise the pane's shown_ values. The two can
    // differ in length, so the index is checked against the one being read.
    if (pane_.StepMode()) {
        if (line >= pane_.steps_.steps[step].lineCount) return 0;
        value = pane_.steps_.steps[step].spectrum[line];
    } else {
        if (line >= static_cast<int>(pane_.shown_.size())) return 0;
        value = pane_.shown_[line];
    }
    const RECT plot = CursorPlot();
    int offset = 0;
    if (!AxisValueToOffset(pane_.axes_.y().Range(), value, plot.bottom - plot.top, &offset)) return 0;
    // Pixels grow downward while values grow upward: an offset of 120 over a bottom of 500 gives
    // row 380.
    lines[0] = CursorCrossLine{plot, plot.bottom - offset};
    return 1;
}

void CTrackOrderCursors::DrawMarks(CDC* dc) {
    // The inverted marks of the row go onto a clean row, whatever an earlier draw left there.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        // The fill may change the context's background colour, so it is saved and put back for
        // later drawing.
        const COLORREF back = dc->GetBkColor();
        dc->FillSolidRect(pane_.layout_.markerRow, GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    // Built before drawing, so the marks match the present axis and cursor positions.
    set_.BuildOffscaleTabs();
    set_.DrawAll(dc);
}

// The analysis range may run downward, so "before the start" depends on its direction: with 6000
// to 600, a value of 6500 lies before the start. Values outside go to the ends of the range bar,
// not of the plot.
int CTrackOrderCursors::RotationToPixel(double value) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    const double start = pane_.settings_.rangeStart, end = pane_.settings_.rangeEnd;
    const bool ascending = start <= end;
    if (ascending ? value < start : value > start) return pane_.layout_.rangeBar.left;
    if (ascending ? value > end : value < end) return pane_.layout_.rangeBar.right;
    int offset = 0;
    if (!ValueToOffset(value, start, end, plot.right - plot.left, &offset)) return plot.left;
    return plot.left + offset;
}

double CTrackOrderCursors::PixelToRotation(int x) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    const double start = pane_.settings_.rangeStart, end = pane_.settings_.rangeEnd;
    double value = start;
    if (!OffsetToValue(x - plot.left, plot.right - plot.left, start, end, &value)) return start;
    // std::clamp needs its lower bound first, which a descending range would break without min and
    // max. A pixel beside the plot thus gives the nearer end.
    return std::clamp(value, std::min(start, end), std::max(start, end));
}

bool CTrackOrderCursors::RangeBarTime(int x, double* value) {
    *value = PixelToRotation(x);
    return true;
}

void CTrackOrderCursors::DrawRangeBar(CDC* dc) {
    // Only the exact value 1 hides the bar; the hit test below uses the same condition.
    if (pane_.settings_.zRangeBarOff == 1 || IsGraphMonitoring()) return;
    bar_.Draw(dc, BarRange{pane_.settings_.rangeSelStart, pane_.settings_.rangeSelEnd});
}

int CTrackOrderCursors::HitTestRangeBar(POINT point) {
    if (pane_.settings_.zRangeBarOff == 1) return -1;
    return bar_.HitTest(point, BarRange{pane_.settings_.rangeSelStart, pane_.settings_.rangeSelEnd});
}

bool CTrackOrderCursors::SnapCursorPosition(int, double wanted, bool sync, double* snapped) {
    const int step = sync ? pane_.ShownStep() : -1;
    if (sync && step < 0) return false;
    const int line = pane_.FindLineByOrder(wanted, step);
    if (line < 0) return false;
    *snapped = line * pane_.request_.lineSpacing;
    return true;
}

// An arrow key moves by one line spacing, the same grid that SnapCursorPosition snaps to.
bool CTrackOrderCursors::CursorKeyTarget(int cursor, int key, double* target) {
    const double spacing = pane_.request_.lineSpacing;
    return ArrowKeyTarget(key, pane_.settings_.orderCursors[cursor].position, spacing, spacing, target);
}

void CTrackOrderCursors::ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) {
    for (int k : moved) pane_.DrawCursorReadout(dc, k);
}

// A synchronised move gets no view while monitoring; the pane's own moves still get the host view.
CWnd* CTrackOrderCursors::CursorView(bool sync) {
    return sync && IsGraphMonitoring() ? nullptr : pane_.GetHostView();
}

bool CTrackOrderCursors::OnMouse(const DisplayNotice& notice) {
    const auto hitBar = [this](POINT p) { return HitTestRangeBar(p); };
    // The range bar moves only with single steps shown.
    switch (RouteCursorMouse(notice, set_, bar_, IsGraphMonitoring(), pane_.StepMode(), hitBar)) {
        case CursorMouse::kNotMouse:
            return false;
        case CursorMouse::kHandled:
            return true;
        // Leaves the switch for the drag code below; the other outcomes have already returned.
        case CursorMouse::kBarDrag:
            break;
    }
    const POINT point = NoticePoint(notice);
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    BarRange range{pane_.settings_.rangeSelStart, pane_.settings_.rangeSelEnd};
    // A false result means there is no new band to store, but the notice still counts as handled.
    if (!bar_.DragTo(point.x, &range)) return true;
    // Each end stays inside the analysis range on its own: a band pushed against an end narrows.
    const double low = std::min(+pane_.settings_.rangeStart, +pane_.settings_.rangeEnd);
    // The unary plus yields a temporary copy, because std::min and std::max take references and
    // the packed members may be unaligned.
    const double high = std::max(+pane_.settings_.rangeStart, +pane_.settings_.rangeEnd);
    // In a range of 600 to 6000, a band dragged to 5800 to 6200 is stored as 5800 to 6000.
    pane_.settings_.rangeSelStart = std::clamp(range.start, low, high);
    pane_.settings_.rangeSelEnd = std::clamp(range.end, low, high);
    // The new band is already in the record, so a missing device context costs only the redraw.
    if (!dc) return true;
    DrawRangeBar(dc);
    pane_.DrawReadouts(dc, 0);
    return true;
}

// Returns the record's own entry, so a change made through it lands in the settings that are
// saved. The index must be 0 to 7.
TrackLineStyle& CTrackOrderCursors::Line(int cursor) {
    return pane_.settings_.orderCursors[cursor];
}

RECT CTrackOrderCursors::CursorTabRow() {
    return pane_.layout_.markerRow;
}

SIZE CTrackOrderCursors::CursorTabCell() {
    return pane_.charSize_;
}

// The counterpart of PixelToCursor. False means the position has no place on the X axis, and
// *pixel is then unchanged.
bool CTrackOrderCursors::CursorToPixel(double position, int* pixel) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    int offset = 0;
    if (!AxisValueToOffset(pane_.axes_.x().Range(), position, plot.right - plot.left, &offset)) return false;
    *pixel = plot.left + offset;
    return true;
}

// Cursor positions are frequencies on one kind of pane and orders on the other, so they need
// separate kinds to keep the units apart.
int CTrackOrderCursors::CursorSyncKind() {
    return pane_.IsFrequency() ? kCursorSyncFrequency : kCursorSyncOrder;
}

RECT CTrackOrderCursors::RangeBarRect() {
    return pane_.layout_.rangeBar;
}

int CTrackOrderCursors::RangeBarHandleHalfWidth() {
    // Tied to the character width, so the handle scales with the pane's font.
    return pane_.charSize_.cx;
}
