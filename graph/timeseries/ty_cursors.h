// The two time cursors of a T-Y graph with their cross lines, handles and off-window
// indicators, the time-range bar tied to them, the replay position marker, and the mouse and
// arrow-key moves built from them. Cursors, crosses, handles, indicators and the marker are
// drawn in the inverting mode, so drawing one twice removes it; the range bar is drawn plainly.
// Owned by a T-Y graph, which answers CTyCursorHost. User-interface thread.
#pragma once

#include <vector>

#include "graph/core/draw_util.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_layout.h"
#include "graph/timeseries/ty_time_axis.h"
#include "platform/win_types.h"

class CDC;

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
};

struct CursorIndicator {
    int cursor = -1;
    RECT rect{};
};

// An outlined upward triangle at (x, y) in the DC's pen, larger on paper and in pictures.
void DrawSampleMark(CDC* dc, int x, int y);

class CTyCursors {
public:
    CTyCursors(TyGraphSettings& settings, CTyTimeAxis& axis, CTyCursorHost& host)
        : settings_(settings), axis_(axis), host_(host) {}

    // `rect` is the rectangle of the time conversion (the plot when null).
    void DrawCursorLine(CDC* dc, int cursor, const RECT* rect = nullptr);
    void DrawCursorCross(CDC* dc, int cursor);
    int HitTestCursor(POINT point);
    void RebuildCursorIndicators();
    void DrawCursorStrip(CDC* dc);
    int HitTestCursorIndicator(POINT point);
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
    bool IsDragging() const { return dragCursor_ >= 0 || dragRangePart_ >= 0; }
    // Moves the selected cursor one sample of `period` ms (the channel's own period) for the
    // arrow key (0x25 left, 0x27 right); `ratePeriod` is the period of its sampling rate and
    // `dataLength` the open data's length. False when no cursor is selected or the key is another.
    bool StepSelected(CDC* dc, int key, double period, double ratePeriod, double dataLength);

    int dragCursor() const { return dragCursor_; }
    int dragRangePart() const { return dragRangePart_; }
    int selectedCursor() const { return selectedCursor_; }
    void SetSelectedCursor(int cursor) { selectedCursor_ = cursor; }
    void StopRangeDrag() { dragRangePart_ = -1; }
    const std::vector<CursorIndicator>& leftIndicators() const { return left_; }
    const std::vector<CursorIndicator>& rightIndicators() const { return right_; }

private:
    bool Shown(int cursor) const;
    // The bar's x of a time: an edge of the bar when the time lies outside the window.
    int RangeX(double t);
    // Removes the cursor's line and cross (drawn before), moves nothing.
    void DrawCursor(CDC* dc, int cursor);

    TyGraphSettings& settings_;
    CTyTimeAxis& axis_;
    CTyCursorHost& host_;
    std::vector<CursorIndicator> left_;
    std::vector<CursorIndicator> right_;
    int dragCursor_ = -1;
    int dragRangePart_ = -1;
    int selectedCursor_ = -1;
};
