// The X-Y pane's markers (crosshairs where the selected pair is at their times), the records
// that keep other panes' markers in step, the range bar, and the mouse and arrow keys that move
// them.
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

double DataLength() {
    CDataManager* manager = GetGraphDataManager();
    return manager ? manager->GetDataLength() : 0.0;
}

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// The sample nearest a time, inside the channel's samples.
int ClampedIndex(double t, double period, int count) {
    const double k = t / period;
    if (std::isnan(k)) return 0;
    return std::clamp(RoundToInt(std::clamp(k, 0.0, static_cast<double>(count - 1))), 0, count - 1);
}

}  // namespace

int CXyGraph::MarkerToPlotPoint(int index[2], POINT* point, double timeMs) {
    const XYGroupChan* pair = SelectedPair();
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
    if (!(xPeriod > 0.0) || !(yPeriod > 0.0)) return -1;
    index[0] = ClampedIndex(timeMs, xPeriod, xCount);
    index[1] = ClampedIndex(timeMs, yPeriod, yCount);
    RECT plot;
    GetPlotRect(&plot);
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

void CXyGraph::DrawMarker(CDC* dc, int marker) {
    if (!dc || marker < 0 || marker > 1) return;
    const TyCursorSettings& m = settings_.cursors[marker];
    if (m.hidden != 0) return;
    int index[2];
    POINT q;
    if (MarkerToPlotPoint(index, &q, m.position) < 0) return;
    RECT plot;
    GetPlotRect(&plot);
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(m.lineStyle, m.lineWidth, m.color);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(GrownByOne(plot));
    const int x = ClampCoordinate(plot.left + q.x);
    const int y = ClampCoordinate(plot.bottom - q.y);
    if (CompareToRange(plot.left, plot.right, x) == 0) DrawLine(dc, x, plot.top, x, plot.bottom);
    if (CompareToRange(plot.top, plot.bottom, y) == 0) DrawLine(dc, plot.left, y, plot.right, y);
}

void CXyGraph::EraseMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    DrawMarker(host.get(), 0);
    DrawMarker(host.get(), 1);
}

int CXyGraph::HitTestMarker(POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    for (int k = 0; k < 2; ++k) {
        const TyCursorSettings& m = settings_.cursors[k];
        int index[2];
        POINT q;
        if (m.hidden != 0 || MarkerToPlotPoint(index, &q, m.position) < 0) continue;
        const int h = m.lineWidth / 2 + 4;
        const int x = plot.left + q.x;
        const int y = plot.bottom - q.y;
        if (PointInRect(RECT{x - h, y - h, x + h, y + h}, point)) return k;
    }
    return -1;
}

double CXyGraph::GetMarkerKeyStep() {
    XYGroup* group = Group();
    if (!group) return 0.0;
    const XYGroupChan* pair = SelectedPair();
    if (!pair) return -1.0;
    TyChannel x, y;
    CDataManager* manager = GetGraphDataManager();
    if (!FindTyChannel(manager, pair->xCchannel, &x) || !FindTyChannel(manager, pair->yCchannel, &y) ||
        !x.IsAnalog() || !y.IsAnalog())
        return 0.0;
    return std::max(x.Period(), y.Period());
}

void CXyGraph::BuildMarkerSync(int marker) {
    markerSync_ = MakeCursorSyncRecord(0, marker >= 0 && marker < 2 ? marker : -1,
                                       marker >= 0 && marker < 2 ? settings_.cursors[marker].position : 0.0);
    if (marker >= 2) {
        AddCursorSyncEntry(markerSync_, 0, settings_.cursors[0].position);
        AddCursorSyncEntry(markerSync_, 1, settings_.cursors[1].position);
    }
}

bool CXyGraph::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    // Without a step (no pair selected, or one without samples) the keys do nothing.
    const double step = GetMarkerKeyStep();
    if (!(step > 0.0)) return false;
    const double move = KeyDown(VK_SHIFT) ? XyBigMarkerStep(settings_, step) : step;
    double t = settings_.cursors[cursor].position + (key == VK_LEFT ? -move : move);
    const double length = DataLength();
    if (t < 0.0) t = 0.0;
    if (!(t < length)) t = length - step;
    *target = t;
    return true;
}

void CXyGraph::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    DrawReadouts(dc, 0, 0);
}

void CXyGraph::AnnounceCursorMove(int cursor, CCursorSet&) {
    BuildMarkerSync(cursor);
    SendHostMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&markerSync_), 0);
}

// --- The range bar ---

RECT CXyGraph::RangeBarRect() {
    return layout_.rangeBar;
}

int CXyGraph::RangeBarColumn(double t) {
    return MeasuredTimeColumn(layout_.rangeBar, DataLength(), t);
}

int CXyGraph::RangeBarHitColumn(double t) {
    RECT plot;
    GetPlotRect(&plot);
    return MeasuredTimeColumn(plot, DataLength(), t);
}

bool CXyGraph::RangeBarTime(int x, double* t) {
    RECT plot;
    GetPlotRect(&plot);
    return XToMeasuredTime(plot, DataLength(), x, t);
}

int CXyGraph::RangeBarHandleHalfWidth() {
    return charSize_.cx;
}

void CXyGraph::DrawRangeBar(CDC* dc) {
    if (!dc || xy::rangeBarHidden(settings_) == 1) return;
    rangeBar_.Draw(dc, BarRange{xy::timeRangeStart(settings_), xy::timeRangeEnd(settings_)});
}

int CXyGraph::HitTestRangeBar(POINT point) {
    if (xy::rangeBarHidden(settings_) == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{xy::timeRangeStart(settings_), xy::timeRangeEnd(settings_)});
}

bool CXyGraph::CursorShown(int cursor) {
    return cursor >= 0 && cursor < 2 && settings_.cursors[cursor].hidden == 0;
}

double CXyGraph::CursorPosition(int cursor) {
    return cursor >= 0 && cursor < 2 ? settings_.cursors[cursor].position : 0.0;
}

void CXyGraph::CursorRangeEnds(double* start, double* end) {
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
            const int marker = HitTestMarker(point);
            if (marker < 0) rangeBar_.BeginDrag(HitTestRangeBar(point));
            markerSet_.BeginDrag(marker);  // a press away from the markers deselects
            return;
        }
        case kMouseLeftUp:
        case kNoticeLeftUp:
            markerSet_.EndDrag();
            if (rangeBar_.IsDragging()) {
                RedrawNow();
                rangeBar_.EndDrag();
            }
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    RECT plot;
    GetPlotRect(&plot);
    double t = 0.0;
    if (!XToMeasuredTime(plot, DataLength(), point.x, &t)) return;
    if (const int k = markerSet_.dragCursor(); k == 0 || k == 1) {
        markerSet_.MoveCursorTo(k, t);
        return;
    }
    if (!rangeBar_.IsDragging()) return;
    BarRange range{xy::timeRangeStart(settings_), xy::timeRangeEnd(settings_)};
    range = CRangeBar::Moved(rangeBar_.dragPart(), t, range);
    xy::set_timeRangeStart(settings_, range.start);
    xy::set_timeRangeEnd(settings_, range.end);
    // The pairs follow the new range at the release.
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) {
        DrawRangeBar(dc);
        DrawReadouts(dc, 0, 0);
    }
}
