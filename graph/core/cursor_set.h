// The cursors of a 2D graph as a set: which of them lie off the visible range and their tabs
// at the ends of the marker row, hit tests of a cursor's line and handle and of the tabs, the
// dragged and the key-selected cursor, the inverted (drawn twice to remove) figures of handles
// and tabs, and the cursor-sync record exchanged with other panes. The host says where its
// cursors are and what the axis shows. Owned by a graph, which answers CCursorSetHost.
// User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/core/cursor_sync_record.h"
#include "platform/win_types.h"

class CDC;

// How a cursor mark's triangle is filled (see DrawCursorMark).
enum class CursorMarkFill { kClosed, kCorners };

// A cursor outside the visible range, shown as a tab at an end of the marker row.
struct OffscaleTab {
    std::int32_t cursor = -1;
    std::int32_t atEdge = 0;  // 1 exactly on the axis start or end, 0 beyond it
    RECT rect{};
};
static_assert(sizeof(OffscaleTab) == 24);

class CCursorSetHost {
public:
    virtual ~CCursorSetHost() = default;
    virtual int CursorCount() = 0;
    virtual bool CursorShown(int cursor) = 0;
    virtual double CursorPosition(int cursor) = 0;
    // -1, 0 or 1 for a position before, on or after the visible range; and that range's ends.
    virtual int CompareWithCursorRange(double position) = 0;
    virtual void CursorRangeEnds(double* start, double* end) = 0;
    // The row the tabs sit in and the character cell that sizes them.
    virtual RECT CursorTabRow() = 0;
    virtual SIZE CursorTabCell() = 0;
    // Upright tabs (a vertical axis): those before the range stack up from the row's bottom and
    // point down, those after it stack down from its top and point up; one cell high each.
    virtual bool CursorTabsUpright() { return false; }
};

class CCursorSet {
public:
    explicit CCursorSet(CCursorSetHost& host) : host_(host) {}

    // A shown cursor before the range or on its start gets a tab at the row's left end, one
    // after it or on its end at the right end; tabs are two cells wide, in cursor order.
    // Upright, leftTabs are those below the range and rightTabs those above it.
    void BuildOffscaleTabs();
    const std::vector<OffscaleTab>& leftTabs() const { return left_; }
    const std::vector<OffscaleTab>& rightTabs() const { return right_; }
    // The cursor whose tab is under the point, else -1.
    int HitTestTab(POINT point) const;
    // The tabs, inverted, each in its cursor's colour (colours[cursor]); fill as DrawCursorMark.
    void DrawTabs(CDC* dc, const COLORREF* colours, CursorMarkFill fill = CursorMarkFill::kClosed) const;

    int dragCursor() const { return dragCursor_; }
    int keyCursor() const { return keyCursor_; }
    // The cursor dragged from here on (-1 none); it becomes the one the arrow keys move.
    void BeginDrag(int cursor) { dragCursor_ = keyCursor_ = cursor; }
    void EndDrag() { dragCursor_ = -1; }
    void SelectKeyCursor(int cursor) { keyCursor_ = cursor; }

private:
    CCursorSetHost& host_;
    std::vector<OffscaleTab> left_;
    std::vector<OffscaleTab> right_;
    int dragCursor_ = -1;
    int keyCursor_ = -1;
};

// A cursor's line at column x of `lineWidth` pixels over the plot, with 4 pixels to spare on
// each side, or its handle two cells wide in the marker row.
bool HitsCursor(POINT point, int x, int lineWidth, const RECT& plot, const RECT& row, int cellWidth);
// A filled triangle outlined in the colour: a cursor's handle or tab. The fill takes the closed
// outline (four points) or the three corners alone; the two differ by a pixel on some slopes,
// and each graph keeps the one its pictures were drawn with.
void DrawCursorMark(CDC* dc, const POINT (&corners)[3], COLORREF colour,
                    CursorMarkFill fill = CursorMarkFill::kClosed);

// The record of one cursor moved (or none for cursor -1) in a pane of `kind` (0 positions in
// ms, 1 in Hz).
CursorSyncRecord MakeCursorSyncRecord(int kind, int cursor, double position);
// One more moved cursor in the record (a pane that moves several at once); none beyond eight.
void AddCursorSyncEntry(CursorSyncRecord& record, int cursor, double position);
// The entries of a record a pane of `kind` with `cursors` cursors applies: 0 when the record is
// another kind's or names none of its cursors; never more than the record holds.
int UsableSyncEntries(const CursorSyncRecord& record, int kind, int cursors);
