// CXyMarkers: the X-Y pane's two markers. Their figure is a crosshair where the selected pair
// is at the marker's time; the kit's cursor set draws it, drags it, steps it by arrow key and
// applies other panes' records, and every move is announced with a record of the pane's own.
// Owned by its pane. User-interface thread.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/cursor_sync_record.h"
#include "platform/win_types.h"

class CDC;
class CWnd;
class CXyGraph;

class CXyMarkers : private CCursorSetHost {
public:
    explicit CXyMarkers(CXyGraph& pane);

    // Where the selected pair is at a time (offsets from the plot's left and up from its
    // bottom; the sample indices in index), 0 or -1.
    int MarkerToPlotPoint(int index[2], POINT* point, double timeMs);
    // The crosshair of marker 0 or 1, inverted: drawn twice it is gone.
    void DrawMarker(CDC* dc, int marker);
    // Both markers' figures through the set.
    void DrawBoth(CDC* dc);
    // Both crosshairs taken off on the host window, unless monitoring.
    void EraseMarkers();
    int HitTestMarker(POINT point);
    // The time of one arrow-key press: 0 without a drawable selected pair, -1 when no pair is
    // selected, else the larger sample period.
    double GetMarkerKeyStep();
    // The record of marker 0 or 1 moved, of both (2 or more) or of none.
    void BuildMarkerSync(int marker);
    void ApplyMarkerSync(const CursorSyncRecord& record) { set_.ApplySync(record); }
    const CursorSyncRecord& markerSync() const { return markerSync_; }
    int selectedMarker() const { return set_.keyCursor(); }
    int dragMarker() const { return set_.dragCursor(); }
    // A press selects the marker dragged from here on (-1: none, which deselects).
    void BeginDrag(int marker) { set_.BeginDrag(marker); }
    void EndDrag() { set_.EndDrag(); }
    // The dragged marker to a time; false when none is dragged.
    bool DragTo(double t);
    void StepByKey(int key) { set_.StepByKey(key); }

private:
    // The set's cursors are the two markers; they have no off-scale tabs.
    int CursorCount() override { return 2; }
    bool CursorShown(int cursor) override;
    double CursorPosition(int cursor) override;
    int CompareWithCursorRange(double) override { return 0; }
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override { return RECT{}; }
    SIZE CursorTabCell() override;
    // Their figure is the crosshair; moves are unsnapped, redraw the read-outs and are announced
    // with markerSync_.
    void DrawCursorExtra(CDC* dc, int cursor) override { DrawMarker(dc, cursor); }
    void SetCursorPosition(int cursor, double position) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void DrawCursorTabs(CDC*, CCursorSet&) override {}
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool) override;
    void AnnounceCursorMove(int cursor, CCursorSet& set) override;

    CXyGraph& pane_;
    CCursorSet set_{*this};
    CursorSyncRecord markerSync_;
};
