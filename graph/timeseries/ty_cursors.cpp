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

RECT InnerClip(const RECT& plot) {
    return RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom};
}

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

}  // namespace

void DrawSampleMark(CDC* dc, int x, int y) {
    const int kind = GetDcKind(dc);
    const int d = kind == DC_KIND_PRINTER || kind == DC_KIND_METAFILE ? 5 : 3;
    const POINT points[4] = {{x, y - d}, {x - d, y + d}, {x + d, y + d}, {x, y - d}};
    dc->Polyline(points, 4);
}

bool CTyCursors::Shown(int cursor) const {
    return cursor >= 0 && cursor < 2 && settings_.cursors[cursor].hidden == 0;
}

void CTyCursors::DrawCursorLine(CDC* dc, int cursor, const RECT* rect) {
    if (!Shown(cursor)) return;
    const TyCursorSettings& c = settings_.cursors[cursor];
    const double position = c.position;
    if (axis_.CompareWithTimeRange(position) != 0) return;
    if (position == settings_.viewStart || position == settings_.viewEnd) return;
    const RECT plot = host_.CursorPlotRect();
    const int x = axis_.TimeToX(position, rect);
    const SIZE cell = host_.CursorCell();
    const RECT& strip = host_.CursorLayout().cursorStrip;
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    {
        DcScope clip(dc);
        CPen pen(c.lineStyle, c.lineWidth, c.color);
        dc->SelectObject(&pen);
        dc->IntersectClipRect(InnerClip(plot));
        Line(dc, x, plot.top, x, plot.bottom);
    }
    if (settings_.cursorLabelOff == 1)
        DrawCursorMark(dc,
                       {POINT{x - cell.cx, strip.top}, POINT{x + cell.cx, strip.top}, POINT{x, strip.bottom}},
                       c.color, CursorMarkFill::kCorners);
}

void CTyCursors::DrawCursorCross(CDC* dc, int cursor) {
    if (!Shown(cursor)) return;
    const TyCursorSettings& c = settings_.cursors[cursor];
    if (c.crossOff != 0 || axis_.CompareWithTimeRange(c.position) != 0) return;
    TYGroup* group = FindTyGroup(GetGraphDataManager(), settings_.groupIndex);
    if (!group) return;
    const int row = group->refIndexA;
    if (row < 0 || row >= TyGroupRows(*group)) return;
    TyChannel channel;
    if (!FindTyChannel(GetGraphDataManager(), group->yChan[row].channel, &channel) || !channel.IsAnalog())
        return;
    const double period = channel.Period();
    if (!(period > 0.0)) return;
    const int k = RoundToInt(c.position / period);
    if (k < 0 || k >= channel.data->dtCount) return;
    const double v = channel.data->Values()[k];
    const TYGroupChan& entry = group->yChan[row];
    const double upper = entry.dispRangeMax;
    const double lower = entry.dispRangeMin;
    const RECT plot = host_.CursorPlotRect();
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    int y = 0;
    if (CompareToRangeD(lower, upper, v) == 0 && ValueToOffset(v, lower, upper, plot.bottom - plot.top, &y)) {
        DcScope clip(dc);
        CPen pen(c.lineStyle, c.lineWidth, c.color);
        dc->SelectObject(&pen);
        dc->IntersectClipRect(InnerClip(plot));
        Line(dc, plot.left, plot.bottom - y, plot.right, plot.bottom - y);
    }
    if (entry.dispFlag == 0) {
        const TyScaleColumns columns = FindTyScaleColumns(*group);
        if (columns.column[row] >= 0)
            DrawTyLevelMark(dc, v, upper, lower, columns.column[row], c.color, true,
                            host_.CursorLayout().scaleArea, host_.CursorCell());
    }
}

int CTyCursors::HitTestCursor(POINT point) {
    const RECT plot = host_.CursorPlotRect();
    const RECT& strip = host_.CursorLayout().cursorStrip;
    const int cw = host_.CursorCell().cx;
    for (int i = 0; i < 2; ++i) {
        if (!Shown(i)) continue;
        const TyCursorSettings& c = settings_.cursors[i];
        if (axis_.CompareWithTimeRange(c.position) != 0) continue;
        if (HitsCursor(point, axis_.TimeToX(c.position), c.lineWidth, plot, strip, cw)) return i;
    }
    return -1;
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
        dc->FillSolidRect(RECT{strip.left, strip.top, strip.right + 1, strip.bottom + 1},
                          GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    const COLORREF colours[2] = {settings_.cursors[0].color, settings_.cursors[1].color};
    cursorSet_.DrawTabs(dc, colours, CursorMarkFill::kCorners);
    if (settings_.cursorLabelOff != 0) return;
    dc->SetROP2(R2_COPYPEN);
    LOGFONT logFont;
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
        if (axis_.CompareWithTimeRange(t) != 0 || t == settings_.viewStart || t == settings_.viewEnd)
            continue;
        const std::string label(c.label, strnlen(c.label, sizeof c.label));
        if (label.empty()) continue;
        const int x = axis_.TimeToX(t);
        dc->SetTextColor(c.color);
        dc->TextOut(x - dc->GetTextExtent(label).cx / 2, strip.top, label);
    }
}

int CTyCursors::HitTestCursorIndicator(POINT point) {
    return cursorSet_.HitTestTab(point);
}

RECT CTyCursors::RangeBarRect() {
    return host_.CursorLayout().rangeBar;
}

int CTyCursors::RangeBarColumn(double t) {
    const RECT& bar = host_.CursorLayout().rangeBar;
    const int where = axis_.CompareWithTimeRange(t);
    if (where < 0) return bar.left;
    if (where > 0) return bar.right;
    return axis_.TimeToX(t);
}

int CTyCursors::RangeBarHitColumn(double t) {
    const RECT plot = host_.CursorPlotRect();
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
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    Line(dc, x, plot.top, x, plot.bottom);
    const POINT handle[3] = {{x - cw, strip.top}, {x + cw, strip.top}, {x, strip.bottom}};
    dc->Polygon(handle, 3);
}

void CTyCursors::DrawCursor(CDC* dc, int cursor) {
    DrawCursorLine(dc, cursor);
    DrawCursorCross(dc, cursor);
}

void CTyCursors::ToggleCursors(CDC* dc) {
    DrawCursor(dc, 0);
    DrawCursor(dc, 1);
    DrawCursorStrip(dc);
    EraseRangeBar(dc);
}

void CTyCursors::BeginDrag(POINT point) {
    int cursor = HitTestCursor(point);
    if (cursor < 0) cursor = HitTestCursorIndicator(point);
    rangeBar_.BeginDrag(cursor < 0 ? HitTestRangeBar(point) : CRangeBar::kNone);
    cursorSet_.BeginDrag(cursor);
}

bool CTyCursors::DragTo(CDC* dc, int x, int* moved) {
    if (cursorSet_.dragCursor() >= 0) {
        const int c = cursorSet_.dragCursor();
        DrawCursor(dc, c);
        DrawCursorStrip(dc);
        DrawRangeBar(dc);
        settings_.cursors[c].position = axis_.XToTime(x);
        DrawCursor(dc, c);
        RebuildCursorIndicators();
        DrawCursorStrip(dc);
        CursorsToRange();
        DrawRangeBar(dc);
        if (moved) *moved = c;
        return true;
    }
    if (!rangeBar_.IsDragging()) return false;
    const int part = rangeBar_.dragPart();
    if (part != 1) DrawCursor(dc, 0);
    if (part != 0) DrawCursor(dc, 1);
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
    BarRange range = Range();
    rangeBar_.DragTo(x, &range);
    SetRange(range);
    RangeToCursors();
    if (part != 1) DrawCursor(dc, 0);
    if (part != 0) DrawCursor(dc, 1);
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
    if (!(period > 0.0) || !(ratePeriod > 0.0)) return false;
    const double position = settings_.cursors[c].position;
    double next = 0.0;
    if (key == VK_LEFT) {
        next = std::max(RoundToInt((position - period) / ratePeriod) * period, 0.0);
    } else {
        next = RoundToInt((position + 1.5 * period) / ratePeriod) * period;
        if (!(next < dataLength)) next -= period;
    }
    DrawCursor(dc, c);
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
    settings_.cursors[c].position = next;
    DrawCursor(dc, c);
    CursorsToRange();
    RebuildCursorIndicators();
    DrawCursorStrip(dc);
    DrawRangeBar(dc);
    return true;
}
