// The colour-contour pane's time markers, time-range bar and pick-ups: drawn inverted on the
// host window (a second drawing removes them), labelled when off their axis, dragged with the
// mouse and stepped with the arrow keys, announced to the other panes and moved by theirs; and
// the playback cursor that follows the sound output.
#include <algorithm>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/spectrum/contour_graph.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

constexpr int kPickupCount = 8;

}  // namespace

double CFftContourGraph::FrameTime(int index) const {
    return list_.DisplayFrames()[static_cast<std::size_t>(index)].time;
}

void CFftContourGraph::CursorRangeEnds(double* start, double* end) {
    *start = settings_.timeAxis.position;
    *end = settings_.timeAxis.end;
}

int CFftContourGraph::RangeBarColumn(double t) {
    const int where = CompareTimeToAxis(t);
    if (where < 0) return layout_.rangeBar.left;
    if (where > 0) return layout_.rangeBar.right;
    return TimeToPixel(t);
}

int CFftContourGraph::RangeBarHitColumn(double t) {
    RECT plot;
    GetPlotRect(&plot);
    const int where = CompareTimeToAxis(t);
    if (where < 0) return plot.left;
    if (where > 0) return plot.right;
    return TimeToPixel(t);
}

// Drawing.

void CFftContourGraph::DrawLabels(CDC* dc, CCursorSet& set) {
    if (!dc) return;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    set.DrawTabs(dc);
    dc->RestoreDC(saved);
}

void CFftContourGraph::DrawTimeBar(CDC* dc) {
    if (dc && settings_.timeBarOff != 1)
        timeBar_.Draw(dc, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

void CFftContourGraph::DrawPlaybackCursor(CDC* dc, double t) {
    if (!dc || CompareTimeToAxis(t) != 0) return;
    if (t == settings_.timeAxis.position || t == settings_.timeAxis.end) return;
    const int x = TimeToPixel(t), w = charSize_.cx;
    RECT plot;
    GetPlotRect(&plot);
    const RECT& row = layout_.markerRow;
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    dc->MoveTo(x, plot.top);
    dc->LineTo(x, plot.bottom);
    const POINT mark[4] = {POINT{x - w, row.top}, POINT{x + w, row.top}, POINT{x, row.bottom},
                           POINT{x - w, row.top}};
    dc->Polygon(mark, 4);
    dc->Polyline(mark, 4);
    dc->RestoreDC(saved);
}

void CFftContourGraph::DrawOverlays(CDC* dc) {
    if (!dc) return;
    const bool lines = settings_.cursorAlwaysOff == 0;
    for (int m = 0; m < 2; ++m) {
        DrawMarkerFlag(dc, m);
        if (lines) DrawMarkerLine(dc, m);
    }
    DrawMarkerLabels(dc);
    DrawTimeBar(dc);
    for (int k = 0; k < kPickupCount; ++k) {
        DrawPickupFlag(dc, k);
        if (lines) DrawPickupLine(dc, k);
    }
    DrawPickupLabels(dc);
}

void CFftContourGraph::ToggleMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(hostView_);
    DrawOverlays(host.get());
}

void CFftContourGraph::DrawMarkers(CDC* dc, int skip) {
    if (skip == 0) DrawOverlays(dc);
    DestroyControls();
}

// Hit tests.

int CFftContourGraph::HitTestTimeBar(POINT point) {
    if (settings_.timeBarOff == 1) return -1;
    return timeBar_.HitTest(point, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

// The range and the other panes.

void CFftContourGraph::CopyMarkersToTimeBar() {
    settings_.rangeStart = settings_.frameMarker.position;
    settings_.rangeEnd = settings_.rangeMarker.position;
}

void CFftContourGraph::CopyTimeBarToMarkers() {
    settings_.frameMarker.position = settings_.rangeStart;
    settings_.rangeMarker.position = settings_.rangeEnd;
}

void CFftContourGraph::PrepareMarkerSync(int which) {
    markerSync_ = MakeCursorSyncRecord(0, -1, 0.0);
    if (which < 0) return;
    if (which != 1) AddCursorSyncEntry(markerSync_, 0, settings_.frameMarker.position);
    if (which != 0) AddCursorSyncEntry(markerSync_, 1, settings_.rangeMarker.position);
}

void CFftContourGraph::AnnounceMarkers(int which) {
    if (which == 0)
        SendHostMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&settings_.frameMarker.position),
                        reinterpret_cast<LPARAM>(&settings_.analysis.channel));
    SendHostMessage(kMsgContourTimeRange, reinterpret_cast<WPARAM>(&settings_.timeBarOff), 0);
    PrepareMarkerSync(which);
    SendHostMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&markerSync_), 0);
}

void CFftContourGraph::ShowMovedMarkers(CDC* dc) {
    BuildMarkerLabels();
    DrawMarkerLabels(dc);
    CopyMarkersToTimeBar();
    DrawTimeBar(dc);
    if (dc) DrawReadouts(dc, 0);
}

void CFftContourGraph::ApplyMarkerSync(const CursorSyncRecord& sync) {
    markerSet_.ApplySync(sync);
}

// Mouse and keys.

void CFftContourGraph::DrawPressedLines(CDC* dc, int part) {
    if (part != 1) DrawMarkerLine(dc, 0);
    if (part != 0) DrawMarkerLine(dc, 1);
}

void CFftContourGraph::OnButtonDown(POINT point) {
    if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
    const bool linesOff = settings_.cursorAlwaysOff == 1;
    int marker = HitTestMarkerFlag(point);
    if (marker < 0) marker = HitTestMarkerLabel(point);
    if (marker < 0 && !linesOff) marker = HitTestMarkerLine(point);
    if (marker < 0) dragTimeBar_ = HitTestTimeBar(point);
    const int part = marker >= 0 ? marker : dragTimeBar_;
    if (part >= 0 && linesOff) {
        HostDcScope host(hostView_);
        DrawPressedLines(host.get(), part);
    }
    markerSet_.BeginDrag(marker);
    int pickup = pickupSet_.dragCursor();
    if (part < 0) {
        pickup = HitTestPickupFlag(point);
        if (pickup < 0) pickup = HitTestPickupLabel(point);
        if (pickup < 0 && !linesOff) pickup = HitTestPickupLine(point);
        if (pickup >= 0 && linesOff) {
            HostDcScope host(hostView_);
            DrawPickupLine(host.get(), pickup);
        }
    }
    pickupSet_.BeginDrag(pickup);
}

void CFftContourGraph::DragTimeBarTo(int part, POINT point) {
    {
        HostDcScope host(hostView_);
        CDC* dc = host.get();
        auto figures = [&] {
            if (part != 1) {
                DrawMarkerFlag(dc, 0);
                DrawMarkerLine(dc, 0);
            }
            if (part != 0) {
                DrawMarkerFlag(dc, 1);
                DrawMarkerLine(dc, 1);
            }
        };
        figures();
        DrawMarkerLabels(dc);
        DrawTimeBar(dc);
        const BarRange moved =
            CRangeBar::Moved(part, PixelToTime(point.x), {settings_.rangeStart, settings_.rangeEnd});
        // Each moved end snaps to its frame; an end without one stays.
        auto snap = [&](double t, double kept) {
            const int i = FindFrameIndex(t);
            return i >= 0 ? FrameTime(i) : kept;
        };
        if (part != 1) settings_.rangeStart = snap(moved.start, settings_.rangeStart);
        if (part != 0) settings_.rangeEnd = snap(moved.end, settings_.rangeEnd);
        CopyTimeBarToMarkers();
        figures();
        ShowMovedMarkers(dc);
    }
    AnnounceMarkers(part);
}

void CFftContourGraph::OnMouseMove(POINT point) {
    if (markerSet_.DragTo(point)) return;
    if (dragTimeBar_ >= 0 && dragTimeBar_ <= 2)
        DragTimeBarTo(dragTimeBar_, point);
    else
        pickupSet_.DragTo(point);
}

void CFftContourGraph::OnButtonUp() {
    const bool linesOff = settings_.cursorAlwaysOff == 1;
    const int marker = markerSet_.dragCursor();
    if (marker >= 0 || dragTimeBar_ >= 0) {
        if (linesOff) {
            HostDcScope host(hostView_);
            DrawPressedLines(host.get(), marker >= 0 ? marker : dragTimeBar_);
        }
        SendHostMessage(kMsgContourDragEnded, reinterpret_cast<WPARAM>(&settings_.timeBarOff), 0);
        markerSet_.EndDrag();
        dragTimeBar_ = -1;
    }
    if (const int pickup = pickupSet_.dragCursor(); pickup >= 0) {
        if (linesOff) {
            HostDcScope host(hostView_);
            DrawPickupLine(host.get(), pickup);
        }
        pickupSet_.EndDrag();
    }
}

void CFftContourGraph::OnKey(int key) {
    if (!markerSet_.StepByKey(key)) pickupSet_.StepByKey(key);
}

// The markers and pick-ups as cursor sets.

CursorLook CFftContourGraph::CursorLookOf(int cursor) {
    const SettingsLine& m = Marker(cursor);
    return CursorLook{m.colour, m.style, m.width, true};
}

bool CFftContourGraph::CursorToPixel(double position, int* pixel) {
    *pixel = TimeToPixel(position);
    return true;
}

bool CFftContourGraph::PixelToCursor(int pixel, double* position) {
    *position = PixelToTime(pixel);
    return true;
}

RECT CFftContourGraph::CursorPlot() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

bool CFftContourGraph::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    const int i = FindFrameIndex(wanted);
    if (i < 0) return false;
    *snapped = FrameTime(i);
    return true;
}

bool CFftContourGraph::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    // Without a frame the marker stays, but the move is still shown and announced.
    *target = Marker(cursor).position;
    const int i = FindFrameIndex(*target);
    if (i < 0) return true;
    const int last = static_cast<int>(list_.DisplayFrames().size()) - 1;
    *target = FrameTime(key == VK_LEFT ? std::max(i - 1, 0) : std::min(i + 1, last));
    return true;
}

void CFftContourGraph::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    DrawTimeBar(dc);
    DrawReadouts(dc, 0);
}

CWnd* CFftContourGraph::CursorView(bool sync) {
    return sync && IsGraphMonitoring() ? nullptr : hostView_;
}

void CFftContourGraph::PickupHost::CursorRangeEnds(double* start, double* end) {
    *start = g_.settings_.freqAxis.position;
    *end = g_.settings_.freqAxis.end;
}

CursorLook CFftContourGraph::PickupHost::CursorLookOf(int cursor) {
    const SettingsLine& p = g_.settings_.pickup[cursor];
    return CursorLook{p.colour, p.style, p.width, true};
}

bool CFftContourGraph::PickupHost::CursorToPixel(double position, int* pixel) {
    *pixel = g_.FrequencyToPixel(position);
    return true;
}

bool CFftContourGraph::PickupHost::PixelToCursor(int pixel, double* position) {
    // A dragged pick-up goes where the pointer is; the keys put it on a line.
    *position = g_.PixelToFrequency(pixel);
    return true;
}

bool CFftContourGraph::PickupHost::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_UP && key != VK_DOWN) return false;
    const double spacing = g_.list_.LineSpacing();
    *target = g_.settings_.pickup[cursor].position;
    const int i = g_.FindLineIndex(*target + (key == VK_UP ? spacing : -spacing), 0);
    if (i >= 0) *target = i * spacing;
    return true;
}

void CFftContourGraph::PickupHost::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    g_.DrawReadouts(dc, 0);
}
