// The FFT-3D view's cursors: the "FFT frame" and "Range" time cursors across the time panel and
// as frames in the waterfall, the eight pick-ups across the spectrum panel (with their level
// line) and as tracks through the waterfall, their off-range marks and the time-range bar
// beside the time labels; hit tests of all of them and the copies between the cursors and the
// range. Every figure but the bar is inverted: drawn twice, it is gone.
#include <algorithm>
#include <cmath>

#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

bool CFft3DGraph::MarkerHost::CursorShown(int cursor) {
    return (time_ ? g_.Marker(cursor) : g_.settings_.pickup[cursor]).hidden == 0;
}

double CFft3DGraph::MarkerHost::CursorPosition(int cursor) {
    return (time_ ? g_.Marker(cursor) : g_.settings_.pickup[cursor]).position;
}

int CFft3DGraph::MarkerHost::CompareWithCursorRange(double position) {
    const SpectrumAxis& a = time_ ? g_.settings_.timeAxis : g_.settings_.freqAxis;
    return CompareToRangeD(a.position, a.end, position);
}

void CFft3DGraph::MarkerHost::CursorRangeEnds(double* start, double* end) {
    const SpectrumAxis& a = time_ ? g_.settings_.timeAxis : g_.settings_.freqAxis;
    *start = a.position;
    *end = a.end;
}

RECT CFft3DGraph::MarkerHost::CursorTabRow() {
    const Layout l = g_.GetLayout();
    return time_ ? l.timeFlag : l.pickupFlag;
}

SIZE CFft3DGraph::MarkerHost::CursorTabCell() {
    return g_.charSize_;
}

CursorLook CFft3DGraph::MarkerHost::CursorLookOf(int cursor) {
    const SettingsLine& c = time_ ? g_.Marker(cursor) : g_.settings_.pickup[cursor];
    return CursorLook{c.colour, c.style, c.width, c.crossOff != 0};
}

bool CFft3DGraph::MarkerHost::CursorToPixel(double position, int* pixel) {
    *pixel = time_ ? g_.TimeToPixel(position) : g_.FrequencyToPixel(position);
    return true;
}

RECT CFft3DGraph::MarkerHost::CursorPlot() {
    const Layout l = g_.GetLayout();
    return time_ ? l.time : l.spectrum;
}

int CFft3DGraph::MarkerHost::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    if (time_) return 0;
    const int frame = g_.FindFrameIndex(g_.settings_.frameMarker.position);
    if (frame < 0) return 0;
    const int line = g_.FindLineIndex(g_.settings_.pickup[cursor].position, frame);
    const float* values = nullptr;
    int count = 0;
    double overall = 0.0;
    if (line < 0 || !g_.ShownSpectrum(&values, &count, &overall) || line >= count) return 0;
    int y = 0;
    if (!g_.ampAxis_.ValueToPixel(values[line], &y)) return 0;
    lines[0] = CursorCrossLine{g_.GetLayout().spectrum, y};
    return 1;
}

bool CFft3DGraph::TimeInsideAxis(double t) const {
    return CompareToRangeD(settings_.timeAxis.position, settings_.timeAxis.end, t) == 0;
}

bool CFft3DGraph::FrequencyInsideAxis(double f) const {
    return CompareToRangeD(settings_.freqAxis.position, settings_.freqAxis.end, f) == 0;
}

int CFft3DGraph::FrequencyToPixel(double f) {
    int x = GetLayout().spectrum.left;
    freqAxis_.ValueToPixel(f, &x);
    return x;
}

double CFft3DGraph::PixelToFrequency(int x) {
    const SpectrumAxis& a = settings_.freqAxis;
    double f = a.position;
    if (!freqAxis_.PixelToValue(x, &f)) return a.position;
    return ClampToAxis(f, a.position, a.end);
}

void CFft3DGraph::BuildMarks() {
    timeMarks_.BuildOffscaleTabs();
    pickupMarks_.BuildOffscaleTabs();
}

void CFft3DGraph::DrawCursorFrame(CDC* dc, int marker) {
    const SettingsLine& c = Marker(marker);
    if (c.hidden != 0 || !TimeInsideAxis(c.position)) return;
    const int k = FindFrameIndex(c.position);
    if (k < 0 || waterfallPoints_.empty()) return;
    const Layout l = GetLayout();
    WaterfallProjection projection;
    if (!projection.Make(settings_, list_.LineSpacing(), l.front, l.back)) return;
    const SpectrumFrame& frame = list_.DisplayFrames()[k];
    const RECT r = projection.FrameRect(frame.time);
    const std::size_t n = projection.TracePoints(frame, r, waterfallPoints_.data(), waterfallPoints_.size());
    if (n < 1) return;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(c.style, c.width, c.colour);
    dc->SelectObject(&pen);
    dc->Polyline(waterfallPoints_.data(), static_cast<int>(n));
}

void CFft3DGraph::DrawPickupTrack(CDC* dc, int k) {
    const SettingsLine& c = settings_.pickup[k];
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if (c.hidden != 0 || frames.empty() || !FrequencyInsideAxis(c.position)) return;
    const double spacing = list_.LineSpacing();
    const int line = CShortTimeSpectrumList::FindLine(c.position, spacing, frames.front().count);
    if (line < 0) return;
    const Layout l = GetLayout();
    WaterfallProjection projection;
    if (!projection.Make(settings_, spacing, l.front, l.back)) return;
    const SpectrumAxis& x = settings_.freqAxis;
    const double lineFrequency = line * spacing;
    // On a linear axis a line well outside it would draw its track beside the box.
    if (x.scale == 0 && (lineFrequency < x.position - spacing || lineFrequency > x.end + spacing)) return;
    if (trackPoints_.size() < frames.size() + 1) trackPoints_.resize(frames.size() + 1);
    std::size_t n = 0;
    for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
        if (!Fft3DFrameShown(settings_, frames[i], i)) continue;
        if (projection.LinePoint(frames[i], line, projection.FrameRect(frames[i].time), &trackPoints_[n]))
            ++n;
    }
    if (n < 1) return;
    trackPoints_[n++] = POINT{FrequencyToPixel(c.position), l.front.bottom};
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(c.style, c.width, c.colour);
    dc->SelectObject(&pen);
    dc->Polyline(trackPoints_.data(), static_cast<int>(n));
}

RECT CFft3DGraph::RangeBarRect() {
    return GetLayout().timeBar;
}

int CFft3DGraph::RangeBarColumn(double t) {
    const RECT bar = GetLayout().timeBar;
    const int where = CompareToRangeD(settings_.timeAxis.position, settings_.timeAxis.end, t);
    if (where < 0) return bar.bottom;
    if (where > 0) return bar.top;
    return TimeToPixel(t);
}

bool CFft3DGraph::RangeBarTime(int y, double* t) {
    const int k = FindFrameIndex(PixelToTime(y));
    if (k < 0) return false;
    *t = list_.DisplayFrames()[k].time;
    return true;
}

void CFft3DGraph::DrawTimeBar(CDC* dc) {
    if (settings_.timeBarOff == 1) {
        if (GetDcKind(dc) == DC_KIND_SCREEN) rangeBar_.Erase(dc);
        return;
    }
    rangeBar_.Draw(dc, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

int CFft3DGraph::HitTestTimeBar(POINT p) {
    if (settings_.timeBarOff == 1) return -1;
    return rangeBar_.HitTest(p, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

void CFft3DGraph::CopyMarkersToTimeBar() {
    settings_.rangeStart = settings_.frameMarker.position;
    settings_.rangeEnd = settings_.rangeMarker.position;
}

void CFft3DGraph::CopyTimeBarToMarkers() {
    settings_.frameMarker.position = settings_.rangeStart;
    settings_.rangeMarker.position = settings_.rangeEnd;
}

void CFft3DGraph::DrawPlaybackCursor(CDC* dc, double t) {
    if (!TimeInsideAxis(t) || t == settings_.timeAxis.position || t == settings_.timeAxis.end) return;
    const Layout l = GetLayout();
    const int y = TimeToPixel(t), half = charSize_.cy / 2;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->MoveTo(l.time.left, y);
    dc->LineTo(l.time.right, y);
    const RECT& f = l.timeFlag;
    DrawCursorMark(dc, {POINT{f.left, y - half}, POINT{f.right, y}, POINT{f.left, y + half}}, RGB(0, 0, 0));
}

void CFft3DGraph::DrawOverlays(CDC* dc) {
    for (int marker = 0; marker < 2; ++marker) DrawTimeCursor(dc, marker);
    for (int k = 0; k < 8; ++k) {
        DrawPickupCursor(dc, k);
        DrawPickupLevelLine(dc, k);
    }
    if (settings_.cursorAlwaysOff == 0) {
        for (int marker = 0; marker < 2; ++marker) DrawCursorFrame(dc, marker);
        for (int k = 0; k < 8; ++k) DrawPickupTrack(dc, k);
    }
    DrawTimeCursorMarks(dc);
    DrawPickupMarks(dc);
}

void CFft3DGraph::ToggleMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    DrawOverlays(dc);
    DrawTimeBar(dc);
}

void CFft3DGraph::DrawDragFrames(CDC* dc) {
    if (settings_.cursorAlwaysOff != 1 || !dc) return;
    if (dragFrames_ & 1) DrawCursorFrame(dc, 0);
    if (dragFrames_ & 2) DrawCursorFrame(dc, 1);
    if ((dragFrames_ & 4) && dragPickup_ >= 0) DrawPickupTrack(dc, dragPickup_);
}
