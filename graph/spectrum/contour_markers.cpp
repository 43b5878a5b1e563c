// The colour-contour pane's time markers, time-range bar and pick-ups: drawn inverted on the
// host window (a second drawing removes them), labelled when off their axis, dragged with the
// mouse and stepped with the arrow keys, announced to the other panes and moved by theirs; and
// the playback cursor that follows the sound output.
#include <algorithm>
#include <functional>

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

// Marker and pick-up lines stay inside the plot without its left and top border lines.
RECT LineClip(const RECT& plot) {
    return RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom};
}

void DrawClippedLine(CDC* dc, const SettingsLine& line, const RECT& plot, POINT from, POINT to) {
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(line.style, line.width, line.colour);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(LineClip(plot));
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
    dc->RestoreDC(saved);
}

void DrawInvertedMark(CDC* dc, const POINT (&corners)[3], COLORREF colour) {
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    DrawCursorMark(dc, corners, colour);
    dc->RestoreDC(saved);
}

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

void CFftContourGraph::DrawMarkerFlag(CDC* dc, int marker) {
    const SettingsLine& m = Marker(marker);
    const double t = m.position;
    if (!dc || m.hidden != 0 || CompareTimeToAxis(t) != 0) return;
    if (t == settings_.timeAxis.position || t == settings_.timeAxis.end) return;
    const int x = TimeToPixel(t), cw = charSize_.cx;
    const RECT& row = layout_.markerRow;
    DrawInvertedMark(dc, {POINT{x - cw, row.top}, POINT{x + cw, row.top}, POINT{x, row.bottom}}, m.colour);
}

void CFftContourGraph::DrawMarkerLine(CDC* dc, int marker) {
    const SettingsLine& m = Marker(marker);
    const double t = m.position;
    if (!dc || m.hidden != 0 || CompareTimeToAxis(t) != 0) return;
    if (t == settings_.timeAxis.position || t == settings_.timeAxis.end) return;
    RECT plot;
    GetPlotRect(&plot);
    const int x = TimeToPixel(t);
    DrawClippedLine(dc, m, plot, POINT{x, plot.top}, POINT{x, plot.bottom});
}

void CFftContourGraph::DrawPickupFlag(CDC* dc, int pickup) {
    const SettingsLine& p = settings_.pickup[pickup];
    const double f = p.position;
    if (!dc || p.hidden != 0 || freqAxis_.Compare(f) != 0) return;
    if (f == settings_.freqAxis.position || f == settings_.freqAxis.end) return;
    const int y = FrequencyToPixel(f), half = charSize_.cy / 2;
    const RECT& c = layout_.pickupColumn;
    DrawInvertedMark(dc, {POINT{c.left, y - half}, POINT{c.left, y + half}, POINT{c.right, y}}, p.colour);
}

void CFftContourGraph::DrawPickupLine(CDC* dc, int pickup) {
    const SettingsLine& p = settings_.pickup[pickup];
    const double f = p.position;
    if (!dc || p.hidden != 0 || freqAxis_.Compare(f) != 0) return;
    if (f == settings_.freqAxis.position || f == settings_.freqAxis.end) return;
    RECT plot;
    GetPlotRect(&plot);
    const int y = FrequencyToPixel(f);
    DrawClippedLine(dc, p, plot, POINT{plot.left, y}, POINT{plot.right, y});
}

void CFftContourGraph::BuildMarkerLabels() {
    markerSet_.BuildOffscaleTabs();
}

void CFftContourGraph::BuildPickupLabels() {
    pickupBelow_.clear();
    pickupAbove_.clear();
    const RECT& c = layout_.pickupColumn;
    const int cw = charSize_.cx, ch = charSize_.cy;
    const double start = settings_.freqAxis.position, end = settings_.freqAxis.end;
    for (int k = 0; k < kPickupCount; ++k) {
        const SettingsLine& p = settings_.pickup[k];
        if (p.hidden != 0) continue;
        const double f = p.position;
        const int where = freqAxis_.Compare(f);
        if (where < 0 || f == start) {
            const int n = static_cast<int>(pickupBelow_.size());
            pickupBelow_.push_back(
                OffscaleTab{k, f == start ? 1 : 0,
                            RECT{c.left, c.bottom - ch * (n + 1), c.left + 2 * cw, c.bottom - ch * n}});
        } else if (where > 0 || f == end) {
            const int n = static_cast<int>(pickupAbove_.size());
            pickupAbove_.push_back(OffscaleTab{
                k, f == end ? 1 : 0, RECT{c.left, c.top + ch * n, c.left + 2 * cw, c.top + ch * (n + 1)}});
        }
    }
}

void CFftContourGraph::DrawMarkerLabels(CDC* dc) {
    if (!dc) return;
    const COLORREF colours[2] = {settings_.frameMarker.colour, settings_.rangeMarker.colour};
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    markerSet_.DrawTabs(dc, colours);
    dc->RestoreDC(saved);
}

void CFftContourGraph::DrawPickupLabels(CDC* dc) {
    if (!dc) return;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    for (const OffscaleTab& tab : pickupBelow_) {
        const RECT& t = tab.rect;
        DrawInvertedMark(
            dc, {POINT{t.left, t.top}, POINT{t.right, t.top}, POINT{(t.left + t.right) / 2, t.bottom}},
            settings_.pickup[tab.cursor].colour);
    }
    for (const OffscaleTab& tab : pickupAbove_) {
        const RECT& t = tab.rect;
        DrawInvertedMark(
            dc, {POINT{t.left, t.bottom}, POINT{t.right, t.bottom}, POINT{(t.left + t.right) / 2, t.top}},
            settings_.pickup[tab.cursor].colour);
    }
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

int CFftContourGraph::HitTestMarkerFlag(POINT point) {
    const RECT& row = layout_.markerRow;
    const int cw = charSize_.cx;
    for (int m = 0; m < 2; ++m) {
        const SettingsLine& marker = Marker(m);
        if (marker.hidden != 0 || CompareTimeToAxis(marker.position) != 0) continue;
        const int x = TimeToPixel(marker.position);
        if (PointInRect(RECT{x - cw, row.top, x + cw, row.bottom}, point)) return m;
    }
    return -1;
}

int CFftContourGraph::HitTestMarkerLine(POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    for (int m = 0; m < 2; ++m) {
        const SettingsLine& marker = Marker(m);
        if (marker.hidden != 0 || CompareTimeToAxis(marker.position) != 0) continue;
        const int x = TimeToPixel(marker.position), half = marker.width / 2 + 4;
        if (PointInRect(RECT{x - half, plot.top, x + half, plot.bottom}, point)) return m;
    }
    return -1;
}

int CFftContourGraph::HitTestMarkerLabel(POINT point) const {
    return markerSet_.HitTestTab(point);
}

int CFftContourGraph::HitTestPickupFlag(POINT point) {
    const RECT& c = layout_.pickupColumn;
    const int half = charSize_.cy / 2;
    for (int k = 0; k < kPickupCount; ++k) {
        const SettingsLine& p = settings_.pickup[k];
        if (p.hidden != 0 || freqAxis_.Compare(p.position) != 0) continue;
        const int y = FrequencyToPixel(p.position);
        if (PointInRect(RECT{c.left, y - half, c.right, y + half}, point)) return k;
    }
    return -1;
}

int CFftContourGraph::HitTestPickupLine(POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    for (int k = 0; k < kPickupCount; ++k) {
        const SettingsLine& p = settings_.pickup[k];
        if (p.hidden != 0 || freqAxis_.Compare(p.position) != 0) continue;
        const int y = FrequencyToPixel(p.position), half = p.width / 2 + 4;
        if (PointInRect(RECT{plot.left, y - half, plot.right, y + half}, point)) return k;
    }
    return -1;
}

int CFftContourGraph::HitTestPickupLabel(POINT point) const {
    for (const auto* list : {&pickupBelow_, &pickupAbove_})
        for (const OffscaleTab& tab : *list)
            if (PointInRect(tab.rect, point)) return tab.cursor;
    return -1;
}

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
    const int count = UsableSyncEntries(sync, 0, 2);
    if (count == 0) return;
    HostDcScope host(IsGraphMonitoring() ? nullptr : hostView_);
    CDC* dc = host.get();
    const bool lines = settings_.cursorAlwaysOff == 0;
    DrawMarkerLabels(dc);
    for (int e = 0; e < count; ++e) {
        const int m = sync.index[e];
        if (m != 0 && m != 1) continue;
        DrawMarkerFlag(dc, m);
        if (lines) DrawMarkerLine(dc, m);
        const int k = FindFrameIndex(sync.position[e]);
        if (k >= 0) Marker(m).position = FrameTime(k);
        DrawMarkerFlag(dc, m);
        if (lines) DrawMarkerLine(dc, m);
    }
    ShowMovedMarkers(dc);
}

// Mouse and keys.

void CFftContourGraph::DrawPressedLines(CDC* dc, int part) {
    if (part != 1) DrawMarkerLine(dc, 0);
    if (part != 0) DrawMarkerLine(dc, 1);
}

void CFftContourGraph::OnButtonDown(POINT point) {
    if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return;
    const bool linesOff = settings_.cursorAlwaysOff == 1;
    dragMarker_ = HitTestMarkerFlag(point);
    if (dragMarker_ < 0) dragMarker_ = HitTestMarkerLabel(point);
    if (dragMarker_ < 0 && !linesOff) dragMarker_ = HitTestMarkerLine(point);
    if (dragMarker_ < 0) dragTimeBar_ = HitTestTimeBar(point);
    const int part = dragMarker_ >= 0 ? dragMarker_ : dragTimeBar_;
    if (part >= 0 && linesOff) {
        HostDcScope host(hostView_);
        DrawPressedLines(host.get(), part);
    }
    keyMarker_ = dragMarker_;
    if (part < 0) {
        dragPickup_ = HitTestPickupFlag(point);
        if (dragPickup_ < 0) dragPickup_ = HitTestPickupLabel(point);
        if (dragPickup_ < 0 && !linesOff) dragPickup_ = HitTestPickupLine(point);
        if (dragPickup_ >= 0 && linesOff) {
            HostDcScope host(hostView_);
            DrawPickupLine(host.get(), dragPickup_);
        }
    }
    keyPickup_ = dragPickup_;
}

void CFftContourGraph::MoveMarker(int marker, bool lines, const std::function<void()>& move) {
    {
        HostDcScope host(hostView_);
        CDC* dc = host.get();
        DrawMarkerFlag(dc, marker);
        if (lines) DrawMarkerLine(dc, marker);
        DrawMarkerLabels(dc);
        move();
        DrawMarkerFlag(dc, marker);
        if (lines) DrawMarkerLine(dc, marker);
        ShowMovedMarkers(dc);
    }
    AnnounceMarkers(marker);
}

void CFftContourGraph::MovePickup(int pickup, bool lines, const std::function<void()>& move) {
    HostDcScope host(hostView_);
    CDC* dc = host.get();
    DrawPickupFlag(dc, pickup);
    if (lines) DrawPickupLine(dc, pickup);
    DrawPickupLabels(dc);
    move();
    DrawPickupFlag(dc, pickup);
    if (lines) DrawPickupLine(dc, pickup);
    BuildPickupLabels();
    DrawPickupLabels(dc);
    if (dc) DrawReadouts(dc, 0);
}

void CFftContourGraph::DragMarkerTo(int marker, POINT point) {
    // While dragging the line shows whatever the setting: the press drew it.
    MoveMarker(marker, true, [&] {
        const int i = FindFrameIndex(PixelToTime(point.x));
        if (i >= 0) Marker(marker).position = FrameTime(i);
    });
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

void CFftContourGraph::DragPickupTo(int pickup, POINT point) {
    // A dragged pick-up goes where the pointer is; the keys put it on a line.
    MovePickup(pickup, true, [&] { settings_.pickup[pickup].position = PixelToFrequency(point.y); });
}

void CFftContourGraph::OnMouseMove(POINT point) {
    if (dragMarker_ == 0 || dragMarker_ == 1)
        DragMarkerTo(dragMarker_, point);
    else if (dragTimeBar_ >= 0 && dragTimeBar_ <= 2)
        DragTimeBarTo(dragTimeBar_, point);
    else if (dragPickup_ >= 0 && dragPickup_ < kPickupCount)
        DragPickupTo(dragPickup_, point);
}

void CFftContourGraph::OnButtonUp() {
    const bool linesOff = settings_.cursorAlwaysOff == 1;
    if (dragMarker_ >= 0 || dragTimeBar_ >= 0) {
        if (linesOff) {
            HostDcScope host(hostView_);
            DrawPressedLines(host.get(), dragMarker_ >= 0 ? dragMarker_ : dragTimeBar_);
        }
        SendHostMessage(kMsgContourDragEnded, reinterpret_cast<WPARAM>(&settings_.timeBarOff), 0);
        dragMarker_ = -1;
        dragTimeBar_ = -1;
    }
    if (dragPickup_ >= 0) {
        if (linesOff) {
            HostDcScope host(hostView_);
            DrawPickupLine(host.get(), dragPickup_);
        }
        dragPickup_ = -1;
    }
}

void CFftContourGraph::OnKey(int key) {
    const bool lines = settings_.cursorAlwaysOff == 0;
    if ((key == VK_LEFT || key == VK_RIGHT) && (keyMarker_ == 0 || keyMarker_ == 1)) {
        const int m = keyMarker_;
        MoveMarker(m, lines, [&] {
            const int i = FindFrameIndex(Marker(m).position);
            if (i < 0) return;
            const int last = static_cast<int>(list_.DisplayFrames().size()) - 1;
            Marker(m).position = FrameTime(key == VK_LEFT ? std::max(i - 1, 0) : std::min(i + 1, last));
        });
    } else if ((key == VK_UP || key == VK_DOWN) && keyPickup_ >= 0 && keyPickup_ < kPickupCount) {
        const int k = keyPickup_;
        MovePickup(k, lines, [&] {
            const double spacing = list_.LineSpacing();
            const double f = settings_.pickup[k].position + (key == VK_UP ? spacing : -spacing);
            const int i = FindLineIndex(f, 0);
            if (i >= 0) settings_.pickup[k].position = i * spacing;
        });
    }
}
