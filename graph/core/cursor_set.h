// The cursors of a 2D graph as a set: their lines, handles and cross lines, which of them lie
// off the visible range and their tabs at the ends of the marker row, hit tests of a cursor's
// line and handle and of the tabs, the dragged and the key-selected cursor, the moves by mouse,
// arrow key and another pane's cursor-sync record, and the record this pane announces. Every
// figure is inverted: drawn twice, it is gone. The host says where its cursors are, what the
// axis shows, how a position maps to a pixel and snaps to its grid, and what it redraws beside
// the cursors. Owned by a graph, which answers CCursorSetHost. User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/core/cursor_sync_record.h"
#include "platform/win_types.h"

class CDC;
class CWnd;
class CCursorSet;

// How a cursor mark's triangle is filled (see DrawCursorMark).
enum class CursorMarkFill { kClosed, kCorners };

// A cursor's pen, and whether its cross lines are off.
struct CursorLook {
    COLORREF colour = 0;
    int style = 0;
    int width = 1;
    bool crossOff = false;
};

// One cross line of a cursor: row y across `span` (a plot), drawn when y lies inside it.
struct CursorCrossLine {
    RECT span{};
    int y = 0;
};

// What clips a cursor's line and cross lines: the plot without its left and top border lines,
// the plot with its right and bottom edges, or the plot as it is.
enum class CursorClip { kInsideBorder, kWithEdges, kPlot };

// The handle in the tab row at a cursor's line: a triangle two cells wide pointing into the
// plot below (kDown) or above (kUp), one cell wide pointing down (kNarrowDown), one cell high
// pointing right for a horizontal line (kSide), or none.
enum class CursorHandle { kNone, kDown, kUp, kNarrowDown, kSide };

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
    // The cursors' lines are then horizontal.
    virtual bool CursorTabsUpright() { return false; }

    // The figures. The pen of a cursor; the column (row, upright) of a position; the plot the
    // lines cross and what clips them; the handle; a cursor's cross lines (at most 2).
    virtual CursorLook CursorLookOf(int /*cursor*/) { return CursorLook{}; }
    virtual bool CursorToPixel(double /*position*/, int* /*pixel*/) { return false; }
    virtual RECT CursorPlot() { return RECT{}; }
    virtual CursorClip CursorLineClip() { return CursorClip::kInsideBorder; }
    virtual CursorHandle CursorHandleShape() {
        return CursorTabsUpright() ? CursorHandle::kSide : CursorHandle::kDown;
    }
    virtual CursorMarkFill CursorFill() { return CursorMarkFill::kClosed; }
    // How far along the axis either side of a cursor's line its handle is hit: a cell (half a
    // cell's height, upright) unless the pane hits its handles otherwise.
    virtual int CursorHandleReach() {
        const SIZE cell = CursorTabCell();
        return CursorTabsUpright() ? cell.cy / 2 : cell.cx;
    }
    // Lines drawn with the handles (some panes show handles alone unless a cursor is dragged).
    virtual bool CursorLinesShown() { return true; }
    virtual int CursorCrossLines(int /*cursor*/, CursorCrossLine /*lines*/[2]) { return 0; }
    // A figure of the pane's own that moves with the cursor (a level mark beside the plot).
    virtual void DrawCursorExtra(CDC* /*dc*/, int /*cursor*/) {}

    // The moves. The position a pixel stands for; the position a wanted one snaps to (false:
    // the cursor cannot move there and stays); a position set; the target of an arrow key
    // (false: the key does not move the cursor).
    virtual bool PixelToCursor(int /*pixel*/, double* /*position*/) { return false; }
    // `sync` for a position from another pane's record.
    virtual bool SnapCursorPosition(int /*cursor*/, double wanted, bool /*sync*/, double* snapped) {
        *snapped = wanted;
        return true;
    }
    virtual void SetCursorPosition(int /*cursor*/, double /*position*/) {}
    virtual bool CursorKeyTarget(int /*cursor*/, int /*key*/, double* /*target*/) { return false; }
    // Around a move: the tabs (and whatever the pane inverts with them) drawn, to remove them
    // before and to show them after; the state that follows the cursors brought in step; the
    // read-outs of the moved cursors redrawn.
    virtual void DrawCursorTabs(CDC* dc, CCursorSet& set);
    // True when DrawCursorTabs takes every inverted figure of the pane off and puts it back
    // (a pane that repaints opaque panels under its cursors): a move then draws no figure of
    // the moved cursors itself.
    virtual bool CursorTabsCarryFigures() { return false; }
    // Between the two DrawCursorTabs of a move on a DC: what shows the moved cursors' state,
    // repainted while their figures are off.
    virtual void RepaintUnderCursors(CDC* /*dc*/, const std::vector<int>& /*moved*/) {}
    virtual void CursorsMoved() {}
    virtual void ShowCursorReadouts(CDC* /*dc*/, const std::vector<int>& /*moved*/) {}
    // The window drawn on outside the paint cycle (for a move applied from another pane's
    // record when `sync`: none while monitoring, for most panes), and the record's kind.
    virtual CWnd* CursorView(bool /*sync*/) { return nullptr; }
    virtual int CursorSyncKind() { return 0; }
    // A record's cursors already where it puts them are left alone (nothing redrawn).
    virtual bool CursorSyncSkipsUnmoved() { return false; }
    // After a move by mouse or key: the record of the moved cursor announced to the host.
    virtual void AnnounceCursorMove(int cursor, CCursorSet& set);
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

    // A shown cursor inside the range and not on an end (there its tab shows it) at `pixel`.
    bool LinePixel(int cursor, int* pixel);
    // The cursor's line with its handle, each alone, its cross lines, and all its figures.
    void DrawLine(CDC* dc, int cursor);
    void DrawLineOnly(CDC* dc, int cursor);
    void DrawHandle(CDC* dc, int cursor);
    void DrawCross(CDC* dc, int cursor);
    void DrawFigures(CDC* dc, int cursor);
    // Every cursor's line and cross, then the tabs.
    void DrawAll(CDC* dc);
    // The cursor whose line or handle is under the point (off-range ones have none, hidden ones
    // only `withHidden`); the one whose handle (`onEnds`: on an end of the range too), or whose
    // line's band, is.
    int HitTestLine(POINT point, bool withHidden = false);
    int HitTestHandle(POINT point, bool onEnds = true);
    int HitTestLineBand(POINT point);
    // The line's, else a tab's cursor, else -1.
    int HitTestCursor(POINT point);

    // Cursor k onto the snap of `wanted`, its figures redrawn on dc when given; false (nothing
    // drawn) when it cannot go there.
    bool Snap(CDC* dc, int cursor, double wanted, bool sync = false);
    // Moved by the mouse or a key: tabs off, snapped, tabs and read-out again, announced.
    void MoveCursorTo(int cursor, double wanted);
    // The cursors onto the snaps of `wanted` on dc (may be null) with the tabs, no read-out.
    void MoveOnDc(CDC* dc, const std::vector<int>& cursors, const std::vector<double>& wanted, bool sync);
    // The dragged cursor to the position under the point's x (y with upright tabs); false when
    // none is dragged.
    bool DragTo(POINT point);
    // The key cursor one step for the arrow key; false when nothing moved.
    bool StepByKey(int key);
    // Another pane's record: the entries of this kind naming one of the cursors move them.
    void ApplySync(const CursorSyncRecord& record);
    // The record of a moved cursor (-1: none) in the host's kind, kept as syncRecord().
    void BuildSyncRecord(int cursor);
    // The record announced last (BuildSyncRecord of the moved cursor, by default).
    const CursorSyncRecord& syncRecord() const { return record_; }
    CursorSyncRecord& mutableSyncRecord() { return record_; }
    // The tabs, inverted, each in its cursor's pen colour.
    void DrawTabs(CDC* dc);

private:
    void MoveCursors(CDC* dc, const std::vector<int>& cursors, const std::vector<double>& wanted, bool sync);
    RECT LineClip(const RECT& plot);
    // The first cursor inside the range whose line (band) or handle is under the point.
    int HitTest(POINT point, bool band, bool handle, bool withHidden, bool onEnds);

    CCursorSetHost& host_;
    std::vector<OffscaleTab> left_;
    std::vector<OffscaleTab> right_;
    int dragCursor_ = -1;
    int keyCursor_ = -1;
    CursorSyncRecord record_{};
};

// A cursor's line at column x of `lineWidth` pixels over the plot, with 4 pixels to spare on
// each side, or its handle two cells wide in the marker row.
bool HitsCursor(POINT point, int x, int lineWidth, const RECT& plot, const RECT& row, int cellWidth);
// A filled triangle outlined in the colour: a cursor's handle or tab. The fill takes the closed
// outline (four points) or the three corners alone; the two differ by a pixel on some slopes,
// and each graph keeps the one its pictures were drawn with.
void DrawCursorMark(CDC* dc, const POINT (&corners)[3], COLORREF colour,
                    CursorMarkFill fill = CursorMarkFill::kClosed);

// How the playback marker's triangle is drawn: filled and outlined as DrawCursorMark with the
// closed outline or with the corners alone, or filled without an outline.
enum class PlaybackMark { kOutlined, kOutlinedCorners, kFilled };

// The playback position: an inverted black line from `from` to `to` across the plot and its
// triangle in the marker row; drawn twice, it is gone.
void DrawPlaybackMarker(CDC* dc, POINT from, POINT to, const POINT (&mark)[3],
                        PlaybackMark style = PlaybackMark::kOutlined);

// The target of the left or right arrow key for a cursor at `position`: `back` before it or
// `forward` after it; false for another key.
bool ArrowKeyTarget(int key, double position, double back, double forward, double* target);

// The record of one cursor moved (or none for cursor -1) in a pane of `kind` (0 positions in
// ms, 1 in Hz).
CursorSyncRecord MakeCursorSyncRecord(int kind, int cursor, double position);
// One more moved cursor in the record (a pane that moves several at once); none beyond eight.
void AddCursorSyncEntry(CursorSyncRecord& record, int cursor, double position);
// The entries of a record a pane of `kind` with `cursors` cursors applies: 0 when the record is
// another kind's or names none of its cursors; never more than the record holds.
int UsableSyncEntries(const CursorSyncRecord& record, int kind, int cursors);
