/*
 * Draws and moves two time cursors and the range bar tied to them, with the times of both held in
 * one shared settings object. The cursor set and the range bar do the general work and call back
 * here for positions, pixel columns, colours and extents, which come from the settings, the time
 * axis and the host's layout. A cursor move is copied to the bar by CursorsToRange and a bar drag
 * to the cursors by RangeToCursors, so the two pairs of times stay equal. Because figures are
 * removed by drawing them again, the old ones must be drawn over before positions, axis or layout
 * change.
 */
#include "graph/timeseries/ty_cursors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/util/number_text.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// The sample of the group's selected row under a cursor's position.
struct CrossSample {
    // Points into the graph data manager's group and is not owned here.
    TYGroup* group = nullptr;
    int row = -1;
    double value = 0.0;
};

// Fails, leaving `sample` untouched, when the group or row does not exist, the channel is not
// analog, or no sample lies at the position.
bool FindCrossSample(const TyGraphSettings& settings, double position, CrossSample* sample) {
    TYGroup* group = FindTyGroup(GetGraphDataManager(), settings.groupIndex);
    if (!group) return false;
    const int row = group->refIndexA;
    if (row < 0 || row >= TyGroupRows(*group)) return false;
    TyChannel channel;
    if (!FindTyChannel(GetGraphDataManager(), group->yChan[row].channel, &channel) || !channel.IsAnalog())
        return false;
    const double period = channel.Period();
    if (!(period > 0.0)) return false;
    // Picks the nearest sample rather than the one before: with a period of 2 ms, position 6.8
    // gives 3.4 and so sample 3. The bounds test below is needed because a cursor may stand past
    // the channel's last sample.
    const int k = RoundToInt(position / period);
    if (k < 0 || k >= channel.data->dtCount) return false;
    *sample = CrossSample{group, row, channel.data->Values()[k]};
    return true;
}

}  // namespace

void DrawSampleMark(CDC* dc, int x, int y) {
    const int kind = GetDcKind(dc);
    const int d = kind == DC_KIND_PRINTER || kind == DC_KIND_METAFILE ? 5 : 3;
    // The first corner is repeated because Polyline does not close the figure itself.
    const POINT points[4] = {{x, y - d}, {x - d, y + d}, {x + d, y + d}, {x, y - d}};
    dc->Polyline(points, 4);
}

bool CTyCursors::Shown(int cursor) const {
    return cursor >= 0 && cursor < 2 && settings_.cursors[cursor].hidden == 0;
}

CursorLook CTyCursors::CursorLookOf(int cursor) {
    const TyCursorSettings& c = settings_.cursors[cursor];
    return CursorLook{c.color, c.lineStyle, c.lineWidth, c.crossOff != 0};
}

// Succeeds for times outside the window too; the window test is the separate
// CompareWithCursorRange.
bool CTyCursors::CursorToPixel(double position, int* pixel) {
    *pixel = axis_.TimeToX(position);
    return true;
}

// Only the value 1 gives handles. 0 puts labels in the strip instead, and any other value shows
// neither.
CursorHandle CTyCursors::CursorHandleShape() {
    return settings_.cursorLabelOff == 1 ? CursorHandle::kDown : CursorHandle::kNone;
}

int CTyCursors::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    CrossSample sample;
    if (!FindCrossSample(settings_, settings_.cursors[cursor].position, &sample)) return 0;
    const TYGroupChan& entry = sample.group->yChan[sample.row];
    const RECT plot = host_.CursorPlotRect();
    int y = 0;
    // A value outside the row's display range gets no line, rather than one pinned to the plot's
    // edge. The offset counts upward from the bottom: bottom 300 and offset 50 put the line at
    // 250.
    if (CompareToRangeD(entry.dispRangeMin, entry.dispRangeMax, sample.value) != 0 ||
        !ValueToOffset(sample.value, entry.dispRangeMin, entry.dispRangeMax, plot.bottom - plot.top, &y))
        return 0;
    lines[0] = CursorCrossLine{plot, plot.bottom - y};
    return 1;
}

void CTyCursors::DrawCursorCross(CDC* dc, int cursor) {
    cursorSet_.DrawCross(dc, cursor);
    DrawCursorExtra(dc, cursor);
}

// Adds the selected row's level mark in the scale area. It needs a cursor inside the window, a row
// with dispFlag 0 and a scale column for that row.
void CTyCursors::DrawCursorExtra(CDC* dc, int cursor) {
    if (!Shown(cursor)) return;
    const TyCursorSettings& c = settings_.cursors[cursor];
    CrossSample sample;
    if (c.crossOff != 0 || axis_.CompareWithTimeRange(c.position) != 0 ||
        !FindCrossSample(settings_, c.position, &sample))
        return;
    const TYGroupChan& entry = sample.group->yChan[sample.row];
    if (entry.dispFlag != 0) return;
    const TyScaleColumns columns = FindTyScaleColumns(*sample.group);
    if (columns.column[sample.row] < 0) return;
    DcScope scope(dc);
    // Inverting mode lets a second call take the mark away, provided the position, sample and
    // display range are the same in both calls.
    dc->SetROP2(R2_NOTXORPEN);
    DrawTyLevelMark(dc, sample.value, entry.dispRangeMax, entry.dispRangeMin, columns.column[sample.row],
                    c.color, true, host_.CursorLayout().scaleArea, host_.CursorCell());
}

void CTyCursors::DrawCursorTabs(CDC* dc, CCursorSet&) {
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
}

void CTyCursors::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    host_.RedrawCursorReadout(dc);
}

CWnd* CTyCursors::CursorView(bool) {
    return host_.CursorWindow();
}

double CTyCursors::CursorPosition(int cursor) {
    return settings_.cursors[cursor].position;
}

int CTyCursors::CompareWithCursorRange(double position) {
    return axis_.CompareWithTimeRange(position);
}

void CTyCursors::CursorRangeEnds(double* start, double* end) {
    *start = settings_.viewStart;
    *end = settings_.viewEnd;
}

RECT CTyCursors::CursorTabRow() {
    return host_.CursorLayout().cursorStrip;
}

SIZE CTyCursors::CursorTabCell() {
    return host_.CursorCell();
}

void CTyCursors::RebuildCursorIndicators() {
    cursorSet_.BuildOffscaleTabs();
}

void CTyCursors::DrawCursorStrip(CDC* dc) {
    const RECT& strip = host_.CursorLayout().cursorStrip;
    DcScope scope(dc);
    if (settings_.cursorLabelOff == 0) {
        const COLORREF back = dc->GetBkColor();
        // The strip's right and bottom edges belong to it, while a fill stops short of them, hence
        // the added 1. FillSolidRect also changes the DC's background colour, so the old one is
        // put back.
        dc->FillSolidRect(RECT{strip.left, strip.top, strip.right + 1, strip.bottom + 1},
                          GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    cursorSet_.DrawTabs(dc);
    if (settings_.cursorLabelOff != 0) return;
    dc->SetROP2(R2_COPYPEN);
    LOGFONT logFont;
    // A positive height asks for the full character cell, so the text matches the host's cell
    // height.
    logFont.lfHeight = host_.CursorCell().cy;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfPitchAndFamily = FIXED_PITCH;
    logFont.lfFaceName = "ＭＳ ゴシック";
    CFont font;
    font.CreateFontIndirect(logFont);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->IntersectClipRect(strip);
    for (int i = 0; i < 2; ++i) {
        if (!Shown(i)) continue;
        const TyCursorSettings& c = settings_.cursors[i];
        const double t = c.position;
        // Cursors standing exactly on either end of the window get no label, just like those
        // outside it.
        if (axis_.CompareWithTimeRange(t) != 0 || t == settings_.viewStart || t == settings_.viewEnd)
            continue;
        // The length is bounded by the array, so a label that fills it without a terminator is
        // still read correctly.
        const std::string label(c.label, strnlen(c.label, sizeof c.label));
        if (label.empty()) continue;
        const int x = axis_.TimeToX(t);
        dc->SetTextColor(c.color);
        dc->TextOut(x - dc->GetTextExtent(label).cx / 2, strip.top, label);
    }
}

RECT CTyCursors::RangeBarRect() {
    return host_.CursorLayout().rangeBar;
}

// Times outside the window stick to the bar's ends, so a range wider than the window spans the
// whole bar.
int CTyCursors::RangeBarColumn(double t) {
    const RECT& bar = host_.CursorLayout().rangeBar;
    const int where = axis_.CompareWithTimeRange(t);
    if (where < 0) return bar.left;
    if (where > 0) return bar.right;
    return axis_.TimeToX(t);
}

int CTyCursors::RangeBarHitColumn(double t) {
    const RECT plot = host_.CursorPlotRect();
    // The inner max keeps the upper bound from falling below the lower one when the plot has no
    // width, which std::clamp does not allow.
    return std::clamp(RangeBarColumn(t), plot.left, std::max(plot.left, plot.right));
}

bool CTyCursors::RangeBarTime(int x, double* t) {
    *t = axis_.XToTime(x);
    return true;
}

int CTyCursors::RangeBarHandleHalfWidth() {
    return host_.CursorCell().cx;
}

BarRange CTyCursors::Range() const {
    return BarRange{settings_.rangeBar.rangeStart, settings_.rangeBar.rangeEnd};
}

void CTyCursors::SetRange(const BarRange& range) {
    settings_.rangeBar.rangeStart = range.start;
    settings_.rangeBar.rangeEnd = range.end;
}

void CTyCursors::DrawRangeBar(CDC* dc) {
    if (settings_.rangeBar.rangeBarOff != 1) rangeBar_.Draw(dc, Range());
}

void CTyCursors::EraseRangeBar(CDC* dc) {
    if (settings_.rangeBar.rangeBarOff != 1) rangeBar_.Erase(dc);
}

int CTyCursors::HitTestRangeBar(POINT point) {
    if (settings_.rangeBar.rangeBarOff == 1) return -1;
    return rangeBar_.HitTest(point, Range());
}

// The times are copied unsorted: if cursor 0 stands right of cursor 1, the range start is later
// than its end.
void CTyCursors::CursorsToRange() {
    settings_.rangeBar.rangeStart = settings_.cursors[0].position;
    settings_.rangeBar.rangeEnd = settings_.cursors[1].position;
}

void CTyCursors::RangeToCursors() {
    settings_.cursors[0].position = settings_.rangeBar.rangeStart;
    settings_.cursors[1].position = settings_.rangeBar.rangeEnd;
}

void CTyCursors::DrawTimeMarker(CDC* dc, double t) {
    if (axis_.CompareWithTimeRange(t) != 0 || t == settings_.viewStart || t == settings_.viewEnd) return;
    const RECT plot = host_.CursorPlotRect();
    const RECT& strip = host_.CursorLayout().cursorStrip;
    const int cw = host_.CursorCell().cx;
    const int x = axis_.TimeToX(t);
    // A downward triangle filling the strip's height: with x 200 and a cell width of 8 its base
    // runs from 192 to 208.
    const POINT handle[3] = {{x - cw, strip.top}, {x + cw, strip.top}, {x, strip.bottom}};
    DrawPlaybackMarker(dc, POINT{x, plot.top}, POINT{x, plot.bottom}, handle, PlaybackMark::kFilled);
}

void CTyCursors::ToggleCursors(CDC* dc) {
    cursorSet_.DrawFigures(dc, 0);
    cursorSet_.DrawFigures(dc, 1);
    DrawCursorStrip(dc);
    EraseRangeBar(dc);
}

void CTyCursors::BeginDrag(POINT point) {
    const int cursor = cursorSet_.HitTestCursor(point);
    // Cursors win over the bar where they overlap. The bar is told kNone then, so that only one of
    // the two is dragged.
    rangeBar_.BeginDrag(cursor < 0 ? HitTestRangeBar(point) : CRangeBar::kNone);
    cursorSet_.BeginDrag(cursor);
}

bool CTyCursors::DragTo(CDC* dc, int x, int* moved) {
    if (cursorSet_.dragCursor() >= 0) {
        const int c = cursorSet_.dragCursor();
        cursorSet_.MoveOnDc(dc, {c}, {axis_.XToTime(x)}, false);
        if (moved) *moved = c;
        return true;
    }
    if (!rangeBar_.IsDragging()) return false;
    const int part = rangeBar_.dragPart();
    // Part 0 moves cursor 0, part 1 cursor 1, and part 2 both. These calls remove the moving
    // figures while the settings still hold the old times.
    if (part != 1) cursorSet_.DrawFigures(dc, 0);
    if (part != 0) cursorSet_.DrawFigures(dc, 1);
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
    BarRange range = Range();
    rangeBar_.DragTo(x, &range);
    SetRange(range);
    RangeToCursors();
    if (part != 1) cursorSet_.DrawFigures(dc, 0);
    if (part != 0) cursorSet_.DrawFigures(dc, 1);
    // The indicators are rebuilt only after the first strip drawing, which needs the old list to
    // remove the old tabs.
    RebuildCursorIndicators();
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
    if (moved) *moved = part;
    return true;
}

void CTyCursors::EndDrag() {
    cursorSet_.EndDrag();
    rangeBar_.EndDrag();
}

bool CTyCursors::StepSelected(CDC* dc, int key, double period, double ratePeriod, double dataLength) {
    const int c = cursorSet_.keyCursor();
    if (c < 0 || c > 1 || (key != VK_LEFT && key != VK_RIGHT)) return false;
    // Written as negated comparisons so that NaN periods are refused along with zero and negative
    // ones.
    if (!(period > 0.0) || !(ratePeriod > 0.0)) return false;
    const double position = settings_.cursors[c].position;
    double next = 0.0;
    if (key == VK_LEFT) {
        // With both periods 2 ms, position 10 gives 8 / 2 = 4 and so 8; from position 0 the result
        // would be -2 and is held at 0.
        next = std::max(RoundToInt((position - period) / ratePeriod) * period, 0.0);
    } else {
        next = RoundToInt((position + 1.5 * period) / ratePeriod) * period;
        // Keeps the cursor off the end of the data: with length 10 and period 2, a result of 10
        // becomes 8.
        if (!(next < dataLength)) next -= period;
    }
    cursorSet_.MoveOnDc(dc, {c}, {next}, false);
    return true;
}
