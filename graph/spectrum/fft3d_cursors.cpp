// The FFT-3D view's cursors: the "FFT frame" and "Range" time cursors across the time panel and
// as frames in the waterfall, the eight pick-ups across the spectrum panel (with their level
// line) and as tracks through the waterfall, their off-range marks and the time-range bar
// beside the time labels; hit tests of all of them and the copies between the cursors and the
// range. Every figure but the bar is inverted: drawn twice, it is gone.
#include "graph/spectrum/fft3d_cursors.h"

#include <algorithm>
#include <cmath>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

// Connects the time and frequency cursors to the plot kit and draws their figures over the panels
// and the waterfall. The two hosts translate between pixels and positions, snapping to frames or
// spectrum lines, and store the results in the shared settings. CFft3DCursors reads those settings
// to draw. Since its figures are inverted, a figure must be drawn a second time with the same
// position and axis before either changes, or traces remain. The time range and the two time
// cursors hold separate copies of the same times, which the copy methods keep in step.
void CFft3DCursorHost::CursorRangeEnds(double* start, double* end) {
    const SpectrumAxis& a = Axis();
    *start = a.position;
    *end = a.end;
}

SIZE CFft3DCursorHost::CursorTabCell() {
    return g_.charSize_;
}

void CFft3DCursorHost::DrawCursorTabs(CDC* dc, CCursorSet&) {
    g_.cursors_.DrawMovingFigures(dc);
}

void CFft3DCursorHost::CursorsMoved() {
    g_.cursors_.BuildMarks();
}

// Both the range bar and the readouts depend on the cursor positions, so they are refreshed
// together.
void CFft3DCursorHost::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    g_.cursors_.DrawTimeBar(dc);
    g_.readouts_.Redraw(dc);
}

CWnd* CFft3DCursorHost::CursorView(bool) {
    return g_.GetHostView();
}

SettingsLine& CFft3DTimeCursorHost::Line(int cursor) {
    return g_.Marker(cursor);
}

const SpectrumAxis& CFft3DTimeCursorHost::Axis() {
    return g_.settings_.timeAxis;
}

RECT CFft3DTimeCursorHost::CursorTabRow() {
    return g_.GetLayout().timeFlag;
}

bool CFft3DTimeCursorHost::CursorToPixel(double position, int* pixel) {
    *pixel = g_.TimeToPixel(position);
    return true;
}

RECT CFft3DTimeCursorHost::CursorPlot() {
    return g_.GetLayout().time;
}

// Snaps to the time of the frame found for the pixel, so a dragged cursor rests on a frame and not
// between two. Fails when no frame is found.
bool CFft3DTimeCursorHost::PixelToCursor(int pixel, double* position) {
    const int k = g_.FindFrameIndex(g_.PixelToTime(pixel));
    if (k < 0) return false;
    *position = g_.list_.DisplayFrames()[k].time;
    return true;
}

void CFft3DTimeCursorHost::SetCursorPosition(int cursor, double position) {
    g_.Marker(cursor).position = position;
    // Runs after the new position is stored, as it copies both cursors into the range that the bar
    // shows.
    g_.cursors_.CopyMarkersToTimeBar();
}

bool CFft3DTimeCursorHost::CursorKeyTarget(int cursor, int key, double* target) {
    const SpectrumGraphSettings& s = g_.settings_;
    const std::vector<SpectrumFrame>& frames = g_.list_.DisplayFrames();
    // The keys step through single frames, so they work only in per-frame mode 1 and with frames
    // present.
    if ((key != VK_UP && key != VK_DOWN) || g_.averaging_.perFrameMode() != 1 || frames.empty()) return false;
    const int current = g_.FindFrameIndex(Line(cursor).position);
    // With the fast display the cursors stay on the frames it draws.
    const int step = s.fast3dOff == 0 && s.thinRatio > 1 ? s.thinRatio : 1;
    const int last = static_cast<int>(frames.size()) - 1;
    int next = current;
    // Up is later in time. A step past the last frame is not taken, while a step down stops at
    // frame 0: with ten frames and a step of 4, up from 8 stays at 8 and down from 2 goes to 0.
    if (key == VK_UP && current + step <= last) next = current + step;
    if (key == VK_DOWN) next = std::max(current - step, 0);
    *target = frames[next].time;
    return true;
}

void CFft3DTimeCursorHost::RepaintUnderCursors(CDC* dc, const std::vector<int>& moved) {
    // Only cursor 0 calls for a new spectrum panel; moving the other one alone leaves it as it is.
    if (std::find(moved.begin(), moved.end(), 0) != moved.end()) g_.RedrawSpectrumPanel(dc);
}

SettingsLine& CFft3DPickupHost::Line(int cursor) {
    return g_.settings_.pickup[cursor];
}

const SpectrumAxis& CFft3DPickupHost::Axis() {
    return g_.settings_.freqAxis;
}

RECT CFft3DPickupHost::CursorTabRow() {
    return g_.GetLayout().pickupFlag;
}

bool CFft3DPickupHost::CursorToPixel(double position, int* pixel) {
    *pixel = g_.FrequencyToPixel(position);
    return true;
}

RECT CFft3DPickupHost::CursorPlot() {
    return g_.GetLayout().spectrum;
}

// Yields one level line at the height of the shown spectrum's value under the pick-up, or none if
// the frame, line, spectrum or pixel cannot be found.
int CFft3DPickupHost::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const int frame = g_.FindFrameIndex(g_.settings_.frameMarker.position);
    if (frame < 0) return 0;
    const CFft3DAveraging& averaging = g_.averaging_;
    const int line = averaging.FindLineIndex(Line(cursor).position, frame);
    const float* values = nullptr;
    int count = 0;
    double overall = 0.0;
    // The line index was looked up for the marker's frame, but the shown spectrum may have another
    // length, so the index is checked again before it is used.
    if (line < 0 || !averaging.ShownSpectrum(&values, &count, &overall) || line >= count) return 0;
    int y = 0;
    if (!g_.axes_.level().ValueToPixel(values[line], &y)) return 0;
    lines[0] = CursorCrossLine{g_.GetLayout().spectrum, y};
    return 1;
}

bool CFft3DPickupHost::PixelToCursor(int pixel, double* position) {
    const int line = g_.averaging_.FindLineIndex(g_.PixelToFrequency(pixel), 0);
    if (line < 0) return false;
    *position = line * g_.list_.LineSpacing();
    return true;
}

void CFft3DPickupHost::SetCursorPosition(int cursor, double position) {
    Line(cursor).position = position;
}

bool CFft3DPickupHost::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    const CFft3DAveraging& averaging = g_.averaging_;
    const int frame = g_.FindFrameIndex(g_.settings_.frameMarker.position);
    // Without a frame at the marker, frame 0 serves for the lookup.
    const int line = averaging.FindLineIndex(Line(cursor).position, std::max(frame, 0));
    if (line < 0) return false;
    const int count = averaging.perFrameMode() == 1 ? g_.list_.DisplayFrames()[std::max(frame, 0)].count
                                                    : static_cast<int>(averaging.rangeAverage().size());
    *target = std::clamp(line + (key == VK_RIGHT ? 1 : -1), 0, count - 1) * g_.list_.LineSpacing();
    return true;
}

void CFft3DPickupHost::RepaintUnderCursors(CDC* dc, const std::vector<int>&) {
    if (g_.settings_.freqAxis.lead[0] == 0) g_.RepaintTimePanel(dc);
}

CFft3DCursors::CFft3DCursors(CFft3DGraph& g) : g_(g), timeHost_(g), pickupHost_(g) {}

// Has to run after each change of an axis or a cursor position, since the marks show which cursors
// lie off the axis.
void CFft3DCursors::BuildMarks() {
    timeMarks_.BuildOffscaleTabs();
    pickupMarks_.BuildOffscaleTabs();
}

// Traces the cursor's frame again over the waterfall, through the same kind of projection. Nothing
// is drawn for a hidden cursor or one off the time axis.
void CFft3DCursors::DrawCursorFrame(CDC* dc, int marker) {
    const SettingsLine& c = g_.Marker(marker);
    if (c.hidden != 0 || !g_.axes_.time().Contains(c.position)) return;
    const int k = g_.FindFrameIndex(c.position);
    std::vector<POINT>& points = g_.waterfallPoints_;
    // The point buffer is shared with the graph and not enlarged here; while it is empty there is
    // no room for a trace.
    if (k < 0 || points.empty()) return;
    const Fft3DLayout l = g_.GetLayout();
    WaterfallProjection projection;
    if (!projection.Make(g_.settings_, g_.list_.LineSpacing(), l.front, l.back)) return;
    const SpectrumFrame& frame = g_.list_.DisplayFrames()[k];
    const RECT r = projection.FrameRect(frame.time);
    const std::size_t n = projection.TracePoints(frame, r, points.data(), points.size());
    if (n < 1) return;
    DcScope scope(dc);
    // This mode undoes itself: pen bits 33 over 0F (hex) give C3, and the same pen over C3 gives
    // 0F again.
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(c.style, c.width, c.colour);
    dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(n));
}

// Joins the points of one spectrum line through the shown frames, then runs down to the pick-up's
// place on the front edge.
void CFft3DCursors::DrawPickupTrack(CDC* dc, int k) {
    const SpectrumGraphSettings& s = g_.settings_;
    const SettingsLine& c = s.pickup[k];
    const std::vector<SpectrumFrame>& frames = g_.list_.DisplayFrames();
    if (c.hidden != 0 || frames.empty() || !g_.axes_.FrequencyInside(c.position)) return;
    const double spacing = g_.list_.LineSpacing();
    // The index comes from the first frame's line count and is then used for all frames.
    const int line = CShortTimeSpectrumList::FindLine(c.position, spacing, frames.front().count);
    if (line < 0) return;
    const Fft3DLayout l = g_.GetLayout();
    WaterfallProjection projection;
    if (!projection.Make(s, spacing, l.front, l.back)) return;
    const SpectrumAxis& x = s.freqAxis;
    const double lineFrequency = line * spacing;
    // On a linear axis a line well outside it would draw its track beside the box.
    if (x.scale == 0 && (lineFrequency < x.position - spacing || lineFrequency > x.end + spacing)) return;
    std::vector<POINT>& points = g_.trackPoints_;
    // One place more than there are frames, for the closing point on the front edge.
    if (points.size() < frames.size() + 1) points.resize(frames.size() + 1);
    std::size_t n = 0;
    // Goes from the last frame to the first, so that the line ends at the front, where the closing
    // point joins on.
    for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
        // Frames the waterfall leaves out are skipped, so the track touches only traces that are
        // drawn.
        if (!Fft3DFrameShown(s, frames[i], i)) continue;
        // n advances only on success, so a failed point is overwritten by the next one.
        if (projection.LinePoint(frames[i], line, projection.FrameRect(frames[i].time), &points[n])) ++n;
    }
    if (n < 1) return;
    points[n++] = POINT{g_.FrequencyToPixel(c.position), l.front.bottom};
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(c.style, c.width, c.colour);
    dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(n));
}

RECT CFft3DCursors::RangeBarRect() {
    return g_.GetLayout().timeBar;
}

// Returns a row, as the bar is upright. Times off the axis stick to the bar's ends: on an axis of
// 100..600, 50 gives the bottom and 700 the top.
int CFft3DCursors::RangeBarColumn(double t) {
    const RECT bar = g_.GetLayout().timeBar;
    const SpectrumAxis& axis = g_.settings_.timeAxis;
    const int where = CompareToRangeD(axis.position, axis.end, t);
    if (where < 0) return bar.bottom;
    if (where > 0) return bar.top;
    return g_.TimeToPixel(t);
}

// A dragged end of the bar snaps to a frame's time, as the time cursors do.
bool CFft3DCursors::RangeBarTime(int y, double* t) {
    const int k = g_.FindFrameIndex(g_.PixelToTime(y));
    if (k < 0) return false;
    *t = g_.list_.DisplayFrames()[k].time;
    return true;
}

int CFft3DCursors::RangeBarHandleHalfWidth() {
    return g_.charSize_.cy / 2;
}

void CFft3DCursors::DrawTimeBar(CDC* dc) {
    const SpectrumGraphSettings& s = g_.settings_;
    if (s.timeBarOff == 1) {
        // The bar is not inverted, so it has to be erased explicitly, and only on the screen,
        // where an earlier one may stand.
        if (GetDcKind(dc) == DC_KIND_SCREEN) rangeBar_.Erase(dc);
        return;
    }
    rangeBar_.Draw(dc, BarRange{s.rangeStart, s.rangeEnd});
}

int CFft3DCursors::HitTestTimeBar(POINT p) {
    const SpectrumGraphSettings& s = g_.settings_;
    // A hidden bar cannot be hit, so the mouse cannot drag it.
    if (s.timeBarOff == 1) return -1;
    return rangeBar_.HitTest(p, BarRange{s.rangeStart, s.rangeEnd});
}

// The ends are copied unsorted: rangeStart is later than rangeEnd when the frame cursor stands
// above the range cursor.
void CFft3DCursors::CopyMarkersToTimeBar() {
    SpectrumGraphSettings& s = g_.settings_;
    s.rangeStart = s.frameMarker.position;
    s.rangeEnd = s.rangeMarker.position;
}

void CFft3DCursors::CopyTimeBarToMarkers() {
    SpectrumGraphSettings& s = g_.settings_;
    s.frameMarker.position = s.rangeStart;
    s.rangeMarker.position = s.rangeEnd;
}

void CFft3DCursors::DrawPlaybackCursor(CDC* dc, double t) {
    const SpectrumAxis& axis = g_.settings_.timeAxis;
    // Nothing is drawn off the axis or exactly on its ends. The test depends on t and the axis
    // alone, so the erasing draw makes the same choice as the first one if the axis has not
    // changed.
    if (!g_.axes_.time().Contains(t) || t == axis.position || t == axis.end) return;
    const Fft3DLayout l = g_.GetLayout();
    const int y = g_.TimeToPixel(t), half = g_.charSize_.cy / 2;
    // The line runs across the time panel; its triangle points at it from the tab strip.
    const RECT& f = l.timeFlag;
    DrawPlaybackMarker(dc, POINT{l.time.left, y}, POINT{l.time.right, y},
                       {POINT{f.left, y - half}, POINT{f.right, y}, POINT{f.left, y + half}});
}

void CFft3DCursors::DrawWaterfallFigures(CDC* dc) {
    for (int marker = 0; marker < 2; ++marker) DrawCursorFrame(dc, marker);
    for (int k = 0; k < 8; ++k) DrawPickupTrack(dc, k);
}

// Draws or removes the whole set, depending on whether it is already there. Settings that decide
// what is included must not change between the two draws.
void CFft3DCursors::DrawOverlays(CDC* dc) {
    for (int marker = 0; marker < 2; ++marker) DrawTimeCursor(dc, marker);
    for (int k = 0; k < 8; ++k) {
        DrawPickupCursor(dc, k);
        DrawPickupLevelLine(dc, k);
    }
    if (g_.settings_.cursorAlwaysOff == 0) DrawWaterfallFigures(dc);
    DrawTimeCursorMarks(dc);
    DrawPickupMarks(dc);
}

void CFft3DCursors::DrawMovingFigures(CDC* dc) {
    DrawDragFrames(dc);
    DrawOverlays(dc);
}

void CFft3DCursors::DrawDragFrames(CDC* dc) {
    // With cursorAlwaysOff at 0, DrawOverlays already draws these figures, and a second drawing
    // here would cancel them.
    if (g_.settings_.cursorAlwaysOff != 1 || !dc) return;
    // dragFrames_ is a bit set: 1 and 2 are the frames of time cursors 0 and 1, and 4 is the
    // dragged pick-up's track. A value of 5 draws the first frame and the track.
    if (dragFrames_ & 1) DrawCursorFrame(dc, 0);
    if (dragFrames_ & 2) DrawCursorFrame(dc, 1);
    if ((dragFrames_ & 4) && dragPickup() >= 0) DrawPickupTrack(dc, dragPickup());
}

void CFft3DCursors::ToggleMarkers() {
    // DrawMarkers draws no overlays while monitoring either, so there would be nothing to invert.
    if (IsGraphMonitoring()) return;
    HostDcScope host(g_.GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    DrawOverlays(dc);
    DrawTimeBar(dc);
}

void CFft3DCursors::ToggleRangeBar() {
    SpectrumGraphSettings& s = g_.settings_;
    s.timeBarOff = s.timeBarOff == 0 ? 1 : 0;
    // A drag must not go on with a bar that has just been hidden.
    rangeBar_.EndDrag();
    HostDcScope host(g_.GetHostView());
    if (CDC* dc = host.get()) DrawTimeBar(dc);
}

void CFft3DCursors::ToggleCursorAlways() {
    SpectrumGraphSettings& s = g_.settings_;
    // The single drawing below adds the figures or takes them away; the flag is switched along
    // with it so that later overlay draws match the screen.
    s.cursorAlwaysOff = s.cursorAlwaysOff == 0 ? 1 : 0;
    HostDcScope host(g_.GetHostView());
    if (CDC* dc = host.get()) DrawWaterfallFigures(dc);
}

// Sound playback: the cursor drawn at the old place takes it off (XOR), then at the new one.
void CFft3DCursors::Replay(const DisplayNotice& notice) {
    HostDcScope host(g_.GetHostView());
    CDC* dc = host.get();
    // Removes the old cursor before playbackPos_ changes. At the start there is none yet, and
    // drawing would leave one behind.
    if (notice.code != kNoticeReplayStart && dc) DrawPlaybackCursor(dc, playbackPos_);
    // The start notice carries the start time and later ones the time elapsed since: start 2000
    // and then 150 puts the cursor at 2150.
    if (notice.code == kNoticeReplayStart) playbackStart_ = static_cast<double>(notice.wParam);
    // The cursor has been taken off above, so the end leaves none on the screen.
    if (notice.code == kNoticeReplayEnd) return;
    playbackPos_ = notice.code == kNoticeReplayStart ? playbackStart_
                                                     : playbackStart_ + static_cast<double>(notice.wParam);
    if (dc) DrawPlaybackCursor(dc, playbackPos_);
}
