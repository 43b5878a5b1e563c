// The X-Y pane's markers (crosshairs where the selected pair is at their times), the records
// that keep other panes' markers in step, and the mouse that moves them and the range bar.
#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_settings.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// Without a data manager the length is 0.0, so the span the markers may move in is empty.
double DataLength() {
    CDataManager* manager = GetGraphDataManager();
    return manager ? manager->GetDataLength() : 0.0;
}

// GetKeyState sets the high bit of its short result while the key is down, which makes it
// negative; the toggle state in the low bit doesn't count.
bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// The sample nearest a time, inside the channel's samples.
int ClampedIndex(double t, double period, int count) {
    // NaN passes through std::clamp and has no defined conversion to int, so it is answered with
    // sample 0. The clamp as a double comes before the rounding so that a huge time can't overflow
    // int. With t 12.6, period 5 and 3 samples, k is 2.52, is held to 2.0 and gives index 2. The
    // count must be at least 1.
    const double k = t / period;
    if (std::isnan(k)) return 0;
    return std::clamp(RoundToInt(std::clamp(k, 0.0, static_cast<double>(count - 1))), 0, count - 1);
}

}  // namespace

// The sync record starts out naming no marker (-1) until BuildMarkerSync fills it for a move.
CXyMarkers::CXyMarkers(CXyGraph& pane) : pane_(pane), markerSync_(MakeCursorSyncRecord(0, -1, 0.0)) {}

// Each channel is indexed by its own period, so two sampling rates are paired by time and not by
// index: at 10 ms, periods of 1 and 5 ms give samples 10 and 2. The indices are written before the
// scaling, so they can be filled even when -1 is returned; use them only after 0.
int CXyMarkers::MarkerToPlotPoint(int index[2], POINT* point, double timeMs) {
    const XYGroupChan* pair = pane_.SelectedPair();
    TyChannel x, y;
    CDataManager* manager = GetGraphDataManager();
    if (!pair || !FindTyChannel(manager, pair->xCchannel, &x) ||
        !FindTyChannel(manager, pair->yCchannel, &y) || !x.IsAnalog() || !y.IsAnalog())
        return -1;
    // A channel without samples has no point to mark.
    const int xCount = x.data->dtCount;
    const int yCount = y.data->dtCount;
    if (xCount < 1 || yCount < 1 || !x.data->Values() || !y.data->Values()) return -1;
    const double xPeriod = x.Period();
    const double yPeriod = y.Period();
    // Written as negations so that a NaN period is turned away too, before it is divided by.
    if (!(xPeriod > 0.0) || !(yPeriod > 0.0)) return -1;
    index[0] = ClampedIndex(timeMs, xPeriod, xCount);
    index[1] = ClampedIndex(timeMs, yPeriod, yCount);
    RECT plot;
    pane_.GetPlotRect(&plot);
    int px = 0;
    int py = 0;
    if (!ValueToOffset(x.data->Values()[index[0]], pair->xDispRangeMin, pair->xDispRangeMax,
                       plot.right - plot.left, &px) ||
        !ValueToOffset(y.data->Values()[index[1]], pair->yDispRangeMin, pair->yDispRangeMax,
                       plot.bottom - plot.top, &py))
        return -1;
    point->x = px;
    point->y = py;
    return 0;
}

void CXyMarkers::DrawMarker(CDC* dc, int marker) {
    if (!dc || marker < 0 || marker > 1) return;
    const TyCursorSettings& m = pane_.settings().cursors[marker];
    if (m.hidden != 0) return;
    int index[2];
    POINT q;
    if (MarkerToPlotPoint(index, &q, m.position) < 0) return;
    RECT plot;
    pane_.GetPlotRect(&plot);
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(m.lineStyle, m.lineWidth, m.color);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(GrownByOne(plot));
    // The offset counts up from the plot's bottom while device rows count down, hence the
    // subtraction: bottom 300 and offset 40 give row 260.
    const int x = ClampCoordinate(plot.left + q.x);
    const int y = ClampCoordinate(plot.bottom - q.y);
    // The two lines are tested separately: a value outside one axis's range loses only that line,
    // and the other still shows.
    if (CompareToRange(plot.left, plot.right, x) == 0) DrawLine(dc, x, plot.top, x, plot.bottom);
    if (CompareToRange(plot.top, plot.bottom, y) == 0) DrawLine(dc, plot.left, y, plot.right, y);
}

void CXyMarkers::DrawBoth(CDC* dc) {
    if (!dc) return;
    set_.DrawFigures(dc, 0);
    set_.DrawFigures(dc, 1);
}

// Erasing is a second inverted drawing, so it works only while the positions, pens, ranges and
// selected pair are those the crosshairs were drawn with. Call it before changing them; with no
// crosshair on screen it would draw one.
void CXyMarkers::EraseMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(pane_.GetHostView());
    DrawBoth(host.get());
}

// Only a small box round the crossing point can be grabbed, not the long lines. Where both boxes
// overlap marker 0 wins, and a hidden marker can't be hit.
int CXyMarkers::HitTestMarker(POINT point) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    for (int k = 0; k < 2; ++k) {
        const TyCursorSettings& m = pane_.settings().cursors[k];
        int index[2];
        POINT q;
        if (m.hidden != 0 || MarkerToPlotPoint(index, &q, m.position) < 0) continue;
        // A thicker line gets a larger box: width 3 gives 3 / 2 + 4 = 5 pixels to each side of the
        // crossing.
        const int h = m.lineWidth / 2 + 4;
        const int x = plot.left + q.x;
        const int y = plot.bottom - q.y;
        if (PointInRect(RECT{x - h, y - h, x + h, y + h}, point)) return k;
    }
    return -1;
}

double CXyMarkers::GetMarkerKeyStep() {
    XYGroup* group = pane_.Group();
    if (!group) return 0.0;
    const XYGroupChan* pair = pane_.SelectedPair();
    if (!pair) return -1.0;
    TyChannel x, y;
    CDataManager* manager = GetGraphDataManager();
    if (!FindTyChannel(manager, pair->xCchannel, &x) || !FindTyChannel(manager, pair->yCchannel, &y) ||
        !x.IsAnalog() || !y.IsAnalog())
        return 0.0;
    // The larger period makes a press reach a new sample in the slower channel as well: periods of
    // 1 and 5 ms step by 5 ms.
    return std::max(x.Period(), y.Period());
}

// Positions are read from the settings, so a move has to be stored there before its record is
// built. For 2 or more the record itself names no marker, and both are added as entries.
void CXyMarkers::BuildMarkerSync(int marker) {
    const TyCursorSettings* markers = pane_.settings().cursors;
    markerSync_ = MakeCursorSyncRecord(0, marker >= 0 && marker < 2 ? marker : -1,
                                       marker >= 0 && marker < 2 ? markers[marker].position : 0.0);
    if (marker >= 2) {
        AddCursorSyncEntry(markerSync_, 0, markers[0].position);
        AddCursorSyncEntry(markerSync_, 1, markers[1].position);
    }
}

// False tells OnMouse that no marker is being dragged, and it then offers the move to the range
// bar.
bool CXyMarkers::DragTo(double t) {
    const int k = set_.dragCursor();
    if (k != 0 && k != 1) return false;
    set_.MoveCursorTo(k, t);
    return true;
}

bool CXyMarkers::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    // Without a step (no pair selected, or one without samples) the keys do nothing.
    const double step = GetMarkerKeyStep();
    if (!(step > 0.0)) return false;
    const double move = KeyDown(VK_SHIFT) ? XyBigMarkerStep(pane_.settings(), step) : step;
    double t = pane_.settings().cursors[cursor].position + (key == VK_LEFT ? -move : move);
    const double length = DataLength();
    if (t < 0.0) t = 0.0;
    // The data's length itself is not a valid time, so the marker stops one step short of it: with
    // length 1000 and step 5, a press to the right at 995 reaches 1000 and is put back to 995.
    if (!(t < length)) t = length - step;
    *target = t;
    return true;
}

// The list of moved markers is not needed: the whole panel is drawn again, since the differences
// depend on both markers. The rows are not cleared first, as the fitted texts cover the old ones.
void CXyMarkers::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    pane_.panel().DrawReadouts(dc, 0, 0);
}

// The message carries a pointer to the member record, which the next move overwrites; a receiver
// that keeps it must copy it.
void CXyMarkers::AnnounceCursorMove(int cursor, CCursorSet&) {
    BuildMarkerSync(cursor);
    pane_.SendHostMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&markerSync_), 0);
}

CWnd* CXyMarkers::CursorView(bool) {
    return pane_.GetHostView();
}

SIZE CXyMarkers::CursorTabCell() {
    return pane_.cell();
}

// The settings hold the only copy of the position, which drawing, hit test and sync record read.
// An inverted crosshair has to be taken off before this write, while its old place is still known.
void CXyMarkers::SetCursorPosition(int cursor, double position) {
    pane_.settings().cursors[cursor].position = position;
}

bool CXyMarkers::CursorShown(int cursor) {
    return cursor >= 0 && cursor < 2 && pane_.settings().cursors[cursor].hidden == 0;
}

double CXyMarkers::CursorPosition(int cursor) {
    return cursor >= 0 && cursor < 2 ? pane_.settings().cursors[cursor].position : 0.0;
}

void CXyMarkers::CursorRangeEnds(double* start, double* end) {
    *start = 0.0;
    *end = DataLength();
}

// --- The mouse ---

void CXyGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kMouseLeftDown:
        case kNoticeLeftDown: {
            // The magnify mode's press draws the zoom rectangle; Ctrl zooms at the point.
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || KeyDown(VK_CONTROL)) return;
            // A marker takes precedence over the range bar, which gets the press only when no
            // marker box was hit.
            const int marker = markers_.HitTestMarker(point);
            if (marker < 0) rangeBar_.BeginDrag(point);
            markers_.BeginDrag(marker);  // a press away from the markers deselects
            return;
        }
        // A release ends both drags whichever was running, and without the press's checks, so a
        // drag can't outlive the button when monitoring or the input lock starts meanwhile.
        case kMouseLeftUp:
        case kNoticeLeftUp:
            markers_.EndDrag();
            rangeBar_.EndDrag();
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    RECT plot;
    GetPlotRect(&plot);
    double t = 0.0;
    // The plot's horizontal axis shows values, but a drag reads it as time over the whole data
    // length, so the crosshair need not lie under the pointer. A point that gives no time leaves
    // the drag where it was.
    if (!XToMeasuredTime(plot, DataLength(), point.x, &t)) return;
    if (!markers_.DragTo(t)) rangeBar_.DragTo(t);
}
