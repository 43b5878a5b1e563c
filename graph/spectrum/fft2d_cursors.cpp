/*
 * Answers what the cursor set and the range bar ask of their host, and draws or routes what they
 * leave to the pane. Positions pass through the pane's axes, values come from its result set, and
 * the cursors and the chosen range live in its settings, so little state is kept here. In recorded
 * display the figures are inverted and a second drawing with unchanged settings takes them away,
 * which is why erasing must precede a change. While monitoring, plain circles on the spectrum are
 * drawn instead.
 */
#include "graph/spectrum/fft2d_cursors.h"

#include <algorithm>

#include "graph/core/cursor_mouse.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/peak_cursors.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// Without a data manager the measured time is 0.0, and both range bar conversions below receive
// that zero.
double DataLength() {
    CDataManager* dm = GetGraphDataManager();
    return dm ? dm->GetDataLength() : 0.0;
}

}  // namespace

bool CFft2DCursors::CursorToPixel(double position, int* pixel) {
    return pane_.axes().XValueToPixel(position, pixel);
}

bool CFft2DCursors::PixelToCursor(int pixel, double* position) {
    return pane_.axes().PixelToXValue(pixel, position);
}

RECT CFft2DCursors::CursorPlot() {
    RECT r;
    pane_.GetPlotRect(&r);
    return r;
}

// Gives one horizontal line at the height of the spectrum value under the cursor, so lines[1]
// stays unfilled. The result is 0 when the position has no spectrum line or its value has no pixel
// row.
int CFft2DCursors::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const Fft2DResult& r = pane_.ResultSet();
    const int line = pane_.analysis().spectrum().FrequencyToLine(pane_.settings().pickup[cursor].position);
    int row = 0;
    // The bounds are tested first, because the last condition already indexes display with line.
    if (line < 0 || line >= static_cast<int>(r.display.size()) ||
        !pane_.axes().YValueToPixel(r.display[line], &row))
        return 0;
    lines[0] = CursorCrossLine{CursorPlot(), row};
    return 1;
}

bool CFft2DCursors::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    const int line = pane_.analysis().spectrum().FrequencyToLine(wanted);
    if (line < 0) return false;
    *snapped = line * pane_.ResultSet().lineSpacing;
    return true;
}

bool CFft2DCursors::CursorKeyTarget(int cursor, int key, double* target) {
    const double spacing = pane_.ResultSet().lineSpacing;
    return ArrowKeyTarget(key, pane_.settings().pickup[cursor].position, spacing, spacing, target);
}

void CFft2DCursors::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    pane_.panel().DrawCursorReadout(dc, 0);
}

// Null is returned just for a sync during monitoring; a cursor moved in this pane still gets the
// host view then.
CWnd* CFft2DCursors::CursorView(bool sync) {
    return sync && IsGraphMonitoring() ? nullptr : pane_.GetHostView();
}

void CFft2DCursors::DrawMonitorCursors(CDC* dc) {
    for (const SettingsLine& cursor : pane_.settings().pickup) DrawMonitorCursor(dc, cursor);
}

void CFft2DCursors::DrawMonitorCursor(CDC* dc, const SettingsLine& cursor) {
    const Fft2DResult& res = pane_.ResultSet();
    CFft2DAxes& axes = pane_.axes();
    if (res.busy != 0 || cursor.hidden != 0 || axes.CompareWithXRange(cursor.position) != 0) return;
    const int line = pane_.analysis().spectrum().FrequencyToLine(cursor.position);
    int x = 0, y = 0;
    if (line < 0 || line >= static_cast<int>(res.display.size())) return;
    if (!axes.XValueToPixel(cursor.position, &x) || !axes.YValueToPixel(res.display[line], &y)) return;
    RECT r;
    pane_.GetPlotRect(&r);
    // The mapped point may lie beyond the plot, for instance above the value axis, so a circle is
    // drawn only when its centre is inside.
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return;
    // The box runs from minus to plus radius, so the circle is 6 units wide on the screen and 10
    // on other devices.
    const int radius = GetDcKind(dc) == DC_KIND_SCREEN ? 3 : 5;
    const int saved = dc->SaveDC();
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(x - radius, y - radius, x + radius, y + radius);
    // Restoring puts the earlier pen back before the local pen is destroyed at the end of the
    // scope; a pen must not be deleted while still selected.
    dc->RestoreDC(saved);
}

void CFft2DCursors::DrawCursors(CDC* dc) {
    for (int k = 0; k < 8; ++k) set_.DrawFigures(dc, k);
}

// Limits the search to values that are both reported and stored, then turns each found index into
// a frequency: index 40 at 2.5 Hz is 100 Hz. The overlays must be erased before this call, as
// HandleNotice does, since the cursors move.
void CFft2DCursors::PlacePeakCursors(int code) {
    const Fft2DResult& res = pane_.ResultSet();
    const int count = std::min(res.displayCount, static_cast<int>(res.display.size()));
    const double spacing = res.lineSpacing;
    MovePeakCursors(pane_.settings().pickup, res.display.data(), count, code,
                    [spacing](int i) { return i * spacing; });
}

// A reference into the pane's settings, so what the cursor set writes through it is kept with the
// pane's record.
SettingsLine& CFft2DCursors::Line(int cursor) {
    return pane_.settings().pickup[cursor];
}

void CFft2DCursors::CursorRangeEnds(double* start, double* end) {
    *start = pane_.settings().freqAxis.position;
    *end = pane_.settings().freqAxis.end;
}

RECT CFft2DCursors::CursorTabRow() {
    return pane_.panel().layout().markerRow;
}

SIZE CFft2DCursors::CursorTabCell() {
    SIZE cell;
    pane_.GetCharSize(&cell);
    return cell;
}

RECT CFft2DCursors::RangeBarRect() {
    return pane_.panel().layout().rangeBar;
}

// Uses the same rectangle and data length as RangeBarTime. The two must stay matched, or a dragged
// handle would not land under the mouse.
int CFft2DCursors::RangeBarColumn(double t) {
    return MeasuredTimeColumn(pane_.panel().layout().rangeBar, DataLength(), t);
}

bool CFft2DCursors::RangeBarTime(int x, double* t) {
    return XToMeasuredTime(pane_.panel().layout().rangeBar, DataLength(), x, t);
}

int CFft2DCursors::RangeBarHandleHalfWidth() {
    return CursorTabCell().cx;
}

void CFft2DCursors::DrawTimeBar(CDC* dc) {
    const SpectrumGraphSettings& s = pane_.settings();
    if (s.timeBarOff != 1) rangeBar_.Draw(dc, BarRange{s.rangeStart, s.rangeEnd});
}

// Tests the same switch as DrawTimeBar, so a bar that is not drawn cannot be picked.
int CFft2DCursors::HitTestTimeBar(POINT point) {
    const SpectrumGraphSettings& s = pane_.settings();
    if (s.timeBarOff == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{s.rangeStart, s.rangeEnd});
}

void CFft2DCursors::EraseOverlays() {
    // The inverted overlays are not part of the monitoring picture, so drawing them now would add
    // them instead of removing them.
    if (IsGraphMonitoring()) return;
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get()) DrawOverlays(dc);
}

void CFft2DCursors::DrawOverlays(CDC* dc) {
    DrawCursors(dc);
    DrawOffscaleTabs(dc);
    DrawTimeBar(dc);
}

void CFft2DCursors::OnMouse(const DisplayNotice& notice) {
    const auto hitBar = [this](POINT p) { return HitTestTimeBar(p); };
    // The router deals with cursor events itself; only a drag of the range bar is left for the
    // code below.
    if (RouteCursorMouse(notice, set_, rangeBar_, IsGraphMonitoring(), pane_.options().singleFrame == 1,
                         hitBar) != CursorMouse::kBarDrag)
        return;
    const POINT point = NoticePoint(notice);
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    // Takes the bar away at its old ends, before the range changes.
    if (dc) DrawTimeBar(dc);
    SpectrumGraphSettings& s = pane_.settings();
    BarRange range{s.rangeStart, s.rangeEnd};
    // The drag works on a copy of the range, and the analysis gets the new ends only when DragTo
    // returns true. This also happens without a device context; then just the drawing is left out.
    if (rangeBar_.DragTo(point.x, &range)) pane_.analysis().SetChosenRange(range.start, range.end);
    if (dc) {
        DrawTimeBar(dc);
        pane_.panel().DrawCursorReadout(dc, 0);
    }
}
