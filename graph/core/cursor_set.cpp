#include "graph/core/cursor_set.h"

#include <algorithm>

#include "graph/core/draw_util.h"
#include "platform/dc.h"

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
        if (where < 0 || position == start) {
            const int n = static_cast<int>(left_.size());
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

int CCursorSet::HitTestTab(POINT point) const {
    for (const auto* list : {&left_, &right_}) {
        for (const OffscaleTab& tab : *list) {
            if (PointInRect(tab.rect, point) && tab.cursor >= 0) return tab.cursor;
        }
    }
    return -1;
}

void CCursorSet::DrawTabs(CDC* dc, const COLORREF* colours, CursorMarkFill fill) const {
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    dc->SetPolyFillMode(ALTERNATE);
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

bool HitsCursor(POINT point, int x, int lineWidth, const RECT& plot, const RECT& row, int cellWidth) {
    const int half = lineWidth / 2 + 4;
    return PointInRect(RECT{x - half, plot.top, x + half, plot.bottom}, point) ||
           PointInRect(RECT{x - cellWidth, row.top, x + cellWidth, row.bottom}, point);
}

void DrawCursorMark(CDC* dc, const POINT (&corners)[3], COLORREF colour, CursorMarkFill fill) {
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    const POINT closed[4] = {corners[0], corners[1], corners[2], corners[0]};
    dc->Polygon(closed, fill == CursorMarkFill::kClosed ? 4 : 3);
    dc->Polyline(closed, 4);
}

CursorSyncRecord MakeCursorSyncRecord(int kind, int cursor, double position) {
    CursorSyncRecord record;
    record.valid = kind;
    for (std::int32_t& index : record.index) index = -1;
    if (cursor >= 0 && cursor < 8) AddCursorSyncEntry(record, cursor, position);
    return record;
}

void AddCursorSyncEntry(CursorSyncRecord& record, int cursor, double position) {
    if (record.count < 0 || record.count >= 8) return;
    record.index[record.count] = cursor;
    record.position[record.count] = position;
    ++record.count;
}

int UsableSyncEntries(const CursorSyncRecord& record, int kind, int cursors) {
    // A record from another graph may claim more entries than it holds.
    const int count = std::min<std::int32_t>(record.count, 8);
    if (record.valid != kind || count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        if (record.index[i] >= 0 && record.index[i] < cursors) return count;
    }
    return 0;
}
