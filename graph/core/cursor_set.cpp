/*
 * Shows a graph's cursors as inverted figures: with R2_NOTXORPEN a figure drawn a second time in
 * the same place disappears, so a move draws it at the old position, then at the new. Mouse, key
 * and sync moves all pass through MoveCursors to MoveOnDc, which takes the tabs off, snaps the
 * cursors, rebuilds the tab lists and puts the tabs back. The host keeps the positions and the
 * mapping; the set keeps the tab lists, the dragged and key cursors and the sync record. Tab
 * drawing and tab hits use the lists as last built, so BuildOffscaleTabs must follow a change of
 * range, position or layout.
 */
#include "graph/core/cursor_set.h"

#include <algorithm>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/host_messages.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

void CCursorSetHost::DrawCursorTabs(CDC* dc, CCursorSet& set) {
    set.DrawTabs(dc);
}

// The message carries the address of the set's own record, so a receiver that keeps the pointer
// would see the next BuildSyncRecord overwrite it. The record is rebuilt even when there is no
// window to send to.
void CCursorSetHost::AnnounceCursorMove(int cursor, CCursorSet& set) {
    set.BuildSyncRecord(cursor);
    if (CWnd* view = CursorView(false))
        view->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&set.syncRecord()), 0);
}

void CCursorSet::BuildOffscaleTabs() {
    left_.clear();
    right_.clear();
    double start = 0.0, end = 0.0;
    host_.CursorRangeEnds(&start, &end);
    const RECT row = host_.CursorTabRow();
    const SIZE cell = host_.CursorTabCell();
    const int w = 2 * cell.cx, h = cell.cy;
    const bool upright = host_.CursorTabsUpright();
    for (int k = 0; k < host_.CursorCount(); ++k) {
        if (!host_.CursorShown(k)) continue;
        const double position = host_.CursorPosition(k);
        const int where = host_.CompareWithCursorRange(position);
        // Equality with an end is exact, the same test by which LinePixel refuses a line, so a
        // shown cursor on an end has a tab instead of a line. The start is tested first: if both
        // ends are equal, the tab goes left.
        if (where < 0 || position == start) {
            const int n = static_cast<int>(left_.size());
            // n counts the tabs already in this list, so they pack without gaps. With a cell 8
            // wide and row.left 100, the first tab spans 100 to 116 and the second 116 to 132.
            const RECT r = upright
                               ? RECT{row.left, row.bottom - (n + 1) * h, row.left + w, row.bottom - n * h}
                               : RECT{row.left + w * n, row.top, row.left + w * (n + 1), row.top + h};
            left_.push_back(OffscaleTab{k, position == start ? 1 : 0, r});
        } else if (where > 0 || position == end) {
            const int n = static_cast<int>(right_.size());
            const RECT r = upright ? RECT{row.left, row.top + n * h, row.left + w, row.top + (n + 1) * h}
                                   : RECT{row.right - w * (n + 1), row.top, row.right - w * n, row.top + h};
            right_.push_back(OffscaleTab{k, position == end ? 1 : 0, r});
        }
    }
}

// The left list is searched first, so its tab wins where a narrow row makes the two groups
// overlap.
int CCursorSet::HitTestTab(POINT point) const {
    for (const auto* list : {&left_, &right_}) {
        for (const OffscaleTab& tab : *list) {
            if (PointInRect(tab.rect, point) && tab.cursor >= 0) return tab.cursor;
        }
    }
    return -1;
}

// Colours are looked up by cursor number, not by place in the list.
void CCursorSet::DrawTabs(CDC* dc, const COLORREF* colours, CursorMarkFill fill) const {
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    dc->SetPolyFillMode(ALTERNATE);
    // Base on the top edge and tip at the bottom for the left list, the reverse for the right; the
    // level tabs further down point outward to their own end of the row.
    if (host_.CursorTabsUpright()) {
        for (const OffscaleTab& tab : left_) {
            const RECT& t = tab.rect;
            const int centre = t.left + (t.right - t.left) / 2;
            DrawCursorMark(dc, {POINT{t.left, t.top}, POINT{t.right, t.top}, POINT{centre, t.bottom}},
                           colours[tab.cursor], fill);
        }
        for (const OffscaleTab& tab : right_) {
            const RECT& t = tab.rect;
            const int centre = t.left + (t.right - t.left) / 2;
            DrawCursorMark(dc, {POINT{t.left, t.bottom}, POINT{t.right, t.bottom}, POINT{centre, t.top}},
                           colours[tab.cursor], fill);
        }
        dc->SetPolyFillMode(WINDING);
        dc->RestoreDC(saved);
        return;
    }
    for (const OffscaleTab& tab : left_) {
        const RECT& t = tab.rect;
        const int middle = (t.top + t.bottom) / 2;
        DrawCursorMark(dc, {POINT{t.left, middle}, POINT{t.right, t.bottom}, POINT{t.right, t.top}},
                       colours[tab.cursor], fill);
    }
    for (const OffscaleTab& tab : right_) {
        const RECT& t = tab.rect;
        const int middle = (t.top + t.bottom) / 2;
        DrawCursorMark(dc, {POINT{t.right, middle}, POINT{t.left, t.bottom}, POINT{t.left, t.top}},
                       colours[tab.cursor], fill);
    }
    dc->SetPolyFillMode(WINDING);
    dc->RestoreDC(saved);
}

void CCursorSet::DrawTabs(CDC* dc) {
    COLORREF colours[8] = {};
    const int count = std::min(host_.CursorCount(), 8);
    for (int k = 0; k < count; ++k) colours[k] = host_.CursorLookOf(k).colour;
    DrawTabs(dc, colours, host_.CursorFill());
}

// A cursor outside the first eight or the host's count gives a record with no entries, which
// UsableSyncEntries turns into 0, so receivers move nothing.
void CCursorSet::BuildSyncRecord(int cursor) {
    const bool named = cursor >= 0 && cursor < std::min(host_.CursorCount(), 8);
    record_ = MakeCursorSyncRecord(host_.CursorSyncKind(), named ? cursor : -1,
                                   named ? host_.CursorPosition(cursor) : 0.0);
}

// Decides whether a line and handle exist at all, from the host's state at that moment. That state
// must not change between the draw that shows a figure and the one that removes it, or the second
// draw is skipped or misplaced and a stray figure remains.
bool CCursorSet::LinePixel(int cursor, int* pixel) {
    if (!host_.CursorShown(cursor)) return false;
    const double position = host_.CursorPosition(cursor);
    if (host_.CompareWithCursorRange(position) != 0) return false;
    double start = 0.0, end = 0.0;
    host_.CursorRangeEnds(&start, &end);
    if (position == start || position == end) return false;
    return host_.CursorToPixel(position, pixel);
}

RECT CCursorSet::LineClip(const RECT& plot) {
    // A clip rectangle leaves out its right and bottom edges: a plot from 10 to 110 under
    // kInsideBorder lets columns 11 to 109 through.
    switch (host_.CursorLineClip()) {
        case CursorClip::kInsideBorder:
            return RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom};
        case CursorClip::kWithEdges:
            return GrownByOne(plot);
        case CursorClip::kPlot:
            break;
    }
    return plot;
}

void CCursorSet::DrawLineOnly(CDC* dc, int cursor) {
    int at = 0;
    if (!LinePixel(cursor, &at)) return;
    const CursorLook look = host_.CursorLookOf(cursor);
    const RECT plot = host_.CursorPlot();
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(look.style, look.width, look.colour);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(LineClip(plot));
    // The :: is needed because the member DrawLine hides the free function of that name.
    if (host_.CursorTabsUpright())
        ::DrawLine(dc, plot.left, at, plot.right, at);
    else
        ::DrawLine(dc, at, plot.top, at, plot.bottom);
}

void CCursorSet::DrawHandle(CDC* dc, int cursor) {
    const CursorHandle shape = host_.CursorHandleShape();
    int at = 0;
    if (shape == CursorHandle::kNone || !LinePixel(cursor, &at)) return;
    const RECT row = host_.CursorTabRow();
    const SIZE cell = host_.CursorTabCell();
    // With a cell 8 wide and the line at 50, the full handle spans 42 to 58 and the narrow one 46
    // to 54.
    const int w = shape == CursorHandle::kNarrowDown ? cell.cx / 2 : cell.cx;
    POINT corners[3] = {POINT{at - w, row.top}, POINT{at + w, row.top}, POINT{at, row.bottom}};
    if (shape == CursorHandle::kUp) {
        corners[0] = POINT{at - w, row.bottom};
        corners[1] = POINT{at + w, row.bottom};
        corners[2] = POINT{at, row.top};
    } else if (shape == CursorHandle::kSide) {
        const int half = cell.cy / 2;
        corners[0] = POINT{row.left, at - half};
        corners[1] = POINT{row.left, at + half};
        corners[2] = POINT{row.right, at};
    }
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    DrawCursorMark(dc, corners, host_.CursorLookOf(cursor).colour, host_.CursorFill());
}

void CCursorSet::DrawLine(CDC* dc, int cursor) {
    if (host_.CursorLinesShown()) DrawLineOnly(dc, cursor);
    DrawHandle(dc, cursor);
}

// Unlike LinePixel, this accepts a cursor exactly on an end of the range, so its cross lines show
// although its line does not.
void CCursorSet::DrawCross(CDC* dc, int cursor) {
    if (!host_.CursorShown(cursor)) return;
    const CursorLook look = host_.CursorLookOf(cursor);
    if (look.crossOff || host_.CompareWithCursorRange(host_.CursorPosition(cursor)) != 0) return;
    CursorCrossLine lines[2];
    const int count = std::min(host_.CursorCrossLines(cursor, lines), 2);
    for (int i = 0; i < count; ++i) {
        const RECT& span = lines[i].span;
        const int y = lines[i].y;
        // The span may have top and bottom in either order, and both edges count as inside: for 20
        // to 70, y = 70 passes and LineClip then decides whether that row shows.
        if (y < std::min(span.top, span.bottom) || y > std::max(span.top, span.bottom)) continue;
        // Opened anew for each line because clipping can only shrink: without the restore, the
        // second line would be cut to the first one's span as well.
        DcScope scope(dc);
        dc->SetROP2(R2_NOTXORPEN);
        CPen pen(look.style, look.width, look.colour);
        dc->SelectObject(&pen);
        dc->IntersectClipRect(LineClip(span));
        ::DrawLine(dc, span.left, y, span.right, y);
    }
}

// Snap calls this once to erase and once to show, so whatever is added here, DrawCursorExtra
// included, must cancel itself when repeated.
void CCursorSet::DrawFigures(CDC* dc, int cursor) {
    DrawLine(dc, cursor);
    DrawCross(dc, cursor);
    host_.DrawCursorExtra(dc, cursor);
}

void CCursorSet::DrawAll(CDC* dc) {
    for (int k = 0; k < host_.CursorCount(); ++k) DrawFigures(dc, k);
    DrawTabs(dc);
}

int CCursorSet::HitTest(POINT point, bool band, bool handle, bool withHidden, bool onEnds) {
    const RECT plot = host_.CursorPlot();
    const RECT row = host_.CursorTabRow();
    const int reach = host_.CursorHandleReach();
    const bool upright = host_.CursorTabsUpright();
    for (int k = 0; k < host_.CursorCount(); ++k) {
        if (!withHidden && !host_.CursorShown(k)) continue;
        const double position = host_.CursorPosition(k);
        int at = 0;
        // LinePixel refuses hidden cursors too, so `withHidden` has an effect only together with
        // `onEnds`.
        if (!onEnds) {
            if (!LinePixel(k, &at)) continue;
        } else if (host_.CompareWithCursorRange(position) != 0 || !host_.CursorToPixel(position, &at)) {
            continue;
        }
        // The band: the line's width and 4 pixels either side; the handle: the host's reach
        // either side across the row.
        const int half = host_.CursorLookOf(k).width / 2 + 4;
        // A pen 3 wide gives half = 3 / 2 + 4 = 5, so a line at 200 has a band from 195 to 205.
        const RECT line = upright ? RECT{plot.left, at - half, plot.right, at + half}
                                  : RECT{at - half, plot.top, at + half, plot.bottom};
        const RECT mark = upright ? RECT{row.left, at - reach, row.right, at + reach}
                                  : RECT{at - reach, row.top, at + reach, row.bottom};
        if ((band && PointInRect(line, point)) || (handle && PointInRect(mark, point))) return k;
    }
    return -1;
}

int CCursorSet::HitTestLine(POINT point, bool withHidden) {
    return HitTest(point, true, true, withHidden, true);
}

int CCursorSet::HitTestHandle(POINT point, bool onEnds) {
    return HitTest(point, false, true, false, onEnds);
}

int CCursorSet::HitTestLineBand(POINT point) {
    return HitTest(point, true, false, false, true);
}

int CCursorSet::HitTestCursor(POINT point) {
    const int cursor = HitTestLine(point);
    return cursor >= 0 ? cursor : HitTestTab(point);
}

// The snap is asked for before anything is drawn, so a refused move leaves the picture untouched.
// The first DrawFigures must come before SetCursorPosition, because the figures are placed from
// the position the host holds.
bool CCursorSet::Snap(CDC* dc, int cursor, double wanted, bool sync) {
    double position = 0.0;
    if (!host_.SnapCursorPosition(cursor, wanted, sync, &position)) return false;
    CDC* figures = host_.CursorTabsCarryFigures() ? nullptr : dc;
    if (figures) DrawFigures(figures, cursor);
    host_.SetCursorPosition(cursor, position);
    if (figures) DrawFigures(figures, cursor);
    return true;
}

void CCursorSet::MoveOnDc(CDC* dc, const std::vector<int>& cursors, const std::vector<double>& wanted,
                          bool sync) {
    // Removes the tabs from the old lists, so it has to run before BuildOffscaleTabs replaces
    // them.
    if (dc) host_.DrawCursorTabs(dc, *this);
    for (std::size_t i = 0; i < cursors.size() && i < wanted.size(); ++i)
        Snap(dc, cursors[i], wanted[i], sync);
    // Done without a DC as well, so tabs and dependent state are right at the next paint.
    BuildOffscaleTabs();
    host_.CursorsMoved();
    if (!dc) return;
    // Only the tabs are off here unless CursorTabsCarryFigures is true, since Snap has already put
    // the moved figures back; a host that paints opaquely over them needs it true.
    host_.RepaintUnderCursors(dc, cursors);
    host_.DrawCursorTabs(dc, *this);
}

void CCursorSet::MoveCursors(CDC* dc, const std::vector<int>& cursors, const std::vector<double>& wanted,
                             bool sync) {
    MoveOnDc(dc, cursors, wanted, sync);
    if (dc) host_.ShowCursorReadouts(dc, cursors);
}

void CCursorSet::MoveCursorTo(int cursor, double wanted) {
    {
        // The block ends the DC scope before the announcement, which can come back into ApplySync
        // and open another.
        HostDcScope host(host_.CursorView(false));
        MoveCursors(host.get(), {cursor}, {wanted}, false);
    }
    // Sent even when the snap was refused; the default record then carries the unchanged position.
    host_.AnnounceCursorMove(cursor, *this);
}

// Returns true while a drag is on, even if the pixel maps to no position. The index is checked
// again in case the host has fewer cursors than when the drag began.
bool CCursorSet::DragTo(POINT point) {
    const int k = dragCursor_;
    if (k < 0 || k >= host_.CursorCount()) return false;
    double position = 0.0;
    if (host_.PixelToCursor(host_.CursorTabsUpright() ? point.y : point.x, &position))
        MoveCursorTo(k, position);
    return true;
}

// True means the host gave a target; Snap may still refuse it.
bool CCursorSet::StepByKey(int key) {
    const int k = keyCursor_;
    double target = 0.0;
    if (k < 0 || k >= host_.CursorCount() || !host_.CursorKeyTarget(k, key, &target)) return false;
    MoveCursorTo(k, target);
    return true;
}

void CCursorSet::ApplySync(const CursorSyncRecord& record) {
    const int cursors = host_.CursorCount();
    const int count = UsableSyncEntries(record, host_.CursorSyncKind(), cursors);
    std::vector<int> moved;
    std::vector<double> wanted;
    for (int i = 0; i < count; ++i) {
        const int k = record.index[i];
        // The count covers foreign entries too: with 3 cursors and indexes 1 and 7, it is 2 and
        // the 7 is dropped here.
        if (k < 0 || k >= cursors) continue;
        double position = 0.0;
        // Our own announcement comes back too: a cursor already there is left alone, so nothing
        // flickers.
        if (host_.CursorSyncSkipsUnmoved() &&
            (!host_.SnapCursorPosition(k, record.position[i], true, &position) ||
             position == host_.CursorPosition(k)))
            continue;
        moved.push_back(k);
        wanted.push_back(record.position[i]);
    }
    // Without skipping, a nonzero count guarantees one valid index, so `moved` is then never
    // empty.
    if (moved.empty() && (count == 0 || host_.CursorSyncSkipsUnmoved())) return;
    // Goes to MoveCursors, not MoveCursorTo, so an applied record is not announced again and
    // cannot bounce between panes.
    HostDcScope host(host_.CursorView(true));
    MoveCursors(host.get(), moved, wanted, true);
}

// Vertical lines only, with the same margin as HitTest; keep the two in step.
bool HitsCursor(POINT point, int x, int lineWidth, const RECT& plot, const RECT& row, int cellWidth) {
    const int half = lineWidth / 2 + 4;
    return PointInRect(RECT{x - half, plot.top, x + half, plot.bottom}, point) ||
           PointInRect(RECT{x - cellWidth, row.top, x + cellWidth, row.bottom}, point);
}

// Leaves its pen and brush selected and takes the raster operation as set, so callers wrap it in a
// DC save and restore.
void DrawCursorMark(CDC* dc, const POINT (&corners)[3], COLORREF colour, CursorMarkFill fill) {
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    // Polygon closes its outline itself, but Polyline does not and needs the first corner
    // repeated.
    const POINT closed[4] = {corners[0], corners[1], corners[2], corners[0]};
    dc->Polygon(closed, fill == CursorMarkFill::kClosed ? 4 : 3);
    dc->Polyline(closed, 4);
}

void DrawPlaybackMarker(CDC* dc, POINT from, POINT to, const POINT (&mark)[3], PlaybackMark style) {
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    // The black brush is in force for the line too, as the panes drew it.
    CBrush brush(RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    DrawLine(dc, from.x, from.y, to.x, to.y);
    // This style uses the pen and brush selected above; the others get theirs from DrawCursorMark.
    if (style == PlaybackMark::kFilled) {
        dc->Polygon(mark, 3);
        return;
    }
    DrawCursorMark(
        dc, mark, RGB(0, 0, 0),
        style == PlaybackMark::kOutlinedCorners ? CursorMarkFill::kCorners : CursorMarkFill::kClosed);
}

// The target is not limited to any range: 100 with a `back` of 5 gives 95. Other keys leave it
// unwritten.
bool ArrowKeyTarget(int key, double position, double back, double forward, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    *target = key == VK_LEFT ? position - back : position + forward;
    return true;
}

CursorSyncRecord MakeCursorSyncRecord(int kind, int cursor, double position) {
    CursorSyncRecord record;
    record.valid = kind;
    // The default index of 0 would name cursor 0, so unused entries are marked -1.
    for (std::int32_t& index : record.index) index = -1;
    if (cursor >= 0 && cursor < 8) AddCursorSyncEntry(record, cursor, position);
    return record;
}

void AddCursorSyncEntry(CursorSyncRecord& record, int cursor, double position) {
    // A full record drops the entry silently.
    if (record.count < 0 || record.count >= 8) return;
    record.index[record.count] = cursor;
    record.position[record.count] = position;
    ++record.count;
}

int UsableSyncEntries(const CursorSyncRecord& record, int kind, int cursors) {
    // A record from another graph may claim more entries than it holds.
    const int count = std::min<std::int32_t>(record.count, 8);
    // A claimed count of 12 has been cut to 8; a negative one ends here.
    if (record.valid != kind || count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        if (record.index[i] >= 0 && record.index[i] < cursors) return count;
    }
    return 0;
}
