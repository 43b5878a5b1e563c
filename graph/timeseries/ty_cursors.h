// The two time cursors of a T-Y graph with their cross lines, handles and off-window
// indicators, the time-range bar tied to them, the replay position marker, and the mouse and
// arrow-key moves built from them. Cursors, crosses, handles, indicators and the marker are
// drawn in the inverting mode, so drawing one twice removes it; the range bar is drawn plainly.
// Owned by a T-Y graph, which answers CTyCursorHost. User-interface thread.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/draw_util.h"
#include "graph/core/range_bar.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_layout.h"
#include "graph/timeseries/ty_time_axis.h"
#include "platform/win_types.h"

class CDC;
class CWnd;

// What the cursors and the read-out panel ask of their graph.
class CTyCursorHost {
public:
    virtual ~CTyCursorHost() = default;
    virtual RECT CursorPlotRect() = 0;
    // The rectangles of the last layout (strip, range bar, scale area, panel cells).
    virtual const TyLayout& CursorLayout() = 0;
    virtual SIZE CursorCell() = 0;
    virtual TyLayoutKind CursorLayoutKind() = 0;
    virtual int CursorGraphId() = 0;
    // The window a cursor-sync record's moves are drawn on, and the read-out redrawn after them.
    virtual CWnd* CursorWindow() { return nullptr; }
    virtual void RedrawCursorReadout(CDC* /*dc*/) {}
};

// A cursor outside the window, shown at an end of the cursor strip.
using CursorIndicator = OffscaleTab;

// An outlined upward triangle at (x, y) in the DC's pen, larger on paper and in pictures.
void DrawSampleMark(CDC* dc, int x, int y);

class CTyCursors : private CRangeBarHost, private CCursorSetHost {
public:
    CTyCursors(TyGraphSettings& settings, CTyTimeAxis& axis, CTyCursorHost& host)
        : settings_(settings), axis_(axis), host_(host) {}

    void DrawCursorLine(CDC* dc, int cursor) { cursorSet_.DrawLine(dc, cursor); }
    // The cross line and the level mark in the scale area of the selected row.
    void DrawCursorCross(CDC* dc, int cursor);
    int HitTestCursor(POINT point) { return cursorSet_.HitTestLine(point); }
    void RebuildCursorIndicators();
    void DrawCursorStrip(CDC* dc);
    int HitTestCursorIndicator(POINT point) { return cursorSet_.HitTestTab(point); }
    // Another pane's record (positions in ms) moves the cursors, unsnapped.
    void ApplySync(const CursorSyncRecord& record) { cursorSet_.ApplySync(record); }
    void DrawRangeBar(CDC* dc);
    void EraseRangeBar(CDC* dc);
    int HitTestRangeBar(POINT point);
    void CursorsToRange();
    void RangeToCursors();
    void DrawTimeMarker(CDC* dc, double t);
    // Both cursors' lines and crosses, then the strip's indicators, then the bar erased: before
    // the window changes this removes them, and the redraw after it shows them anew.
    void ToggleCursors(CDC* dc);

    // Left button down: a cursor, else an indicator, else a part of the range bar is dragged;
    // the selected cursor becomes the dragged one (-1 when none was hit).
    void BeginDrag(POINT point);
    // One drag step to the mouse x; false when nothing is dragged. `moved` receives what moved:
    // the cursor index, or for a range part 0, 1 or 2 (both).
    bool DragTo(CDC* dc, int x, int* moved);
    void EndDrag();
    bool IsDragging() const { return cursorSet_.dragCursor() >= 0 || rangeBar_.IsDragging(); }
    // Moves the selected cursor one sample of `period` ms (the channel's own period) for the
    // arrow key (0x25 left, 0x27 right); `ratePeriod` is the period of its sampling rate and
    // `dataLength` the open data's length. False when no cursor is selected or the key is another.
    bool StepSelected(CDC* dc, int key, double period, double ratePeriod, double dataLength);

    int dragCursor() const { return cursorSet_.dragCursor(); }
    int dragRangePart() const { return rangeBar_.dragPart(); }
    int selectedCursor() const { return cursorSet_.keyCursor(); }
    void SetSelectedCursor(int cursor) { cursorSet_.SelectKeyCursor(cursor); }
    void StopRangeDrag() { rangeBar_.EndDrag(); }
    const std::vector<CursorIndicator>& leftIndicators() const { return cursorSet_.leftTabs(); }
    const std::vector<CursorIndicator>& rightIndicators() const { return cursorSet_.rightTabs(); }

private:
    bool Shown(int cursor) const;
    // The bar follows the time axis; its hit areas stay inside the plot.
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    int RangeBarHitColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    BarRange Range() const;
    // The set holds the two cursors against the time window, its tabs in the cursor strip.
    int CursorCount() override { return 2; }
    bool CursorShown(int cursor) override { return Shown(cursor); }
    double CursorPosition(int cursor) override;
    int CompareWithCursorRange(double position) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    SIZE CursorTabCell() override;
    // The figures: handles in the strip only without labels there; crosses at the selected
    // row's sample under the cursor. Moves redraw the strip and the range bar, which follows.
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override;
    RECT CursorPlot() override { return host_.CursorPlotRect(); }
    CursorHandle CursorHandleShape() override;
    CursorMarkFill CursorFill() override { return CursorMarkFill::kCorners; }
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    void DrawCursorExtra(CDC* dc, int cursor) override;
    void SetCursorPosition(int cursor, double position) override {
        settings_.cursors[cursor].position = position;
    }
    void DrawCursorTabs(CDC* dc, CCursorSet& set) override;
    void CursorsMoved() override { CursorsToRange(); }
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    void SetRange(const BarRange& range);

    TyGraphSettings& settings_;
    CTyTimeAxis& axis_;
    CTyCursorHost& host_;
    CRangeBar rangeBar_{*this};
    CCursorSet cursorSet_{*this};
};
