// CFft2DCursors: the eight frequency cursors of the FFT-2D pane and the range bar of its
// analysed time range, both from the kit (CCursorSet, CRangeBar). The cursors are drawn inverted
// (so a second drawing removes them), dragged and stepped line by line, shown as tabs when
// outside the frequency range and mirrored to other graphs; the mouse picks a cursor, else the
// range bar. Owned by the pane. User-interface thread.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/display_notice.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/range_bar.h"
#include "graph/core/spectrum_graph_settings.h"

class CDC;
class CFft2DGraph;

class CFft2DCursors : private CLineCursorHost<SettingsLine>, private CRangeBarHost {
public:
    explicit CFft2DCursors(CFft2DGraph& pane) : pane_(pane) {}

    void DrawCursors(CDC* dc);
    // While monitoring: a circle on the spectrum at each shown cursor inside the range.
    void DrawMonitorCursors(CDC* dc);
    void BuildOffscaleTabs() { set_.BuildOffscaleTabs(); }
    void DrawOffscaleTabs(CDC* dc) { set_.DrawTabs(dc); }
    const std::vector<OffscaleTab>& leftTabs() const { return set_.leftTabs(); }
    const std::vector<OffscaleTab>& rightTabs() const { return set_.rightTabs(); }
    // The record last sent to the host.
    const CursorSyncRecord& cursorSync() const { return set_.syncRecord(); }
    // The cursor being dragged and the one the arrow keys move, -1 when none.
    int DragCursor() const { return set_.dragCursor(); }
    int KeyCursor() const { return set_.keyCursor(); }
    void ApplyCursorSync(const CursorSyncRecord& record) { set_.ApplySync(record); }
    void StepByKey(int key) { set_.StepByKey(key); }
    // 89: the shown cursors onto the highest peaks; 90: the same peaks by frequency.
    void PlacePeakCursors(int code);

    void DrawTimeBar(CDC* dc);
    // 0 start handle, 1 end handle, 2 the band between, -1 none.
    int HitTestTimeBar(POINT point);
    // The range-bar part being dragged, -1 when none.
    int DraggedTimeBarPart() const { return rangeBar_.dragPart(); }
    void EndTimeBarDrag() { rangeBar_.EndDrag(); }
    bool IsDragging() const { return set_.dragCursor() != -1 || rangeBar_.IsDragging(); }

    // Cursors, tabs and range bar in their inverted state: drawn once more they are removed.
    void DrawOverlays(CDC* dc);
    // The same on the host window, unless monitoring.
    void EraseOverlays();
    // A button or move of the mouse over the pane.
    void OnMouse(const DisplayNotice& notice);

private:
    void DrawMonitorCursor(CDC* dc, const SettingsLine& cursor);
    // The range bar spans the whole measured time.
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    // The cursors are the record's eight pick-ups on the frequency axis.
    int CursorCount() override { return 8; }
    SettingsLine& Line(int cursor) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    SIZE CursorTabCell() override;
    // Their figures: lines and crosses over the plot, snapped onto the spectrum's lines.
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    RECT CursorPlot() override;
    CursorClip CursorLineClip() override { return CursorClip::kWithEdges; }
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    int CursorSyncKind() override { return kCursorSyncFrequency; }

    CFft2DGraph& pane_;
    CRangeBar rangeBar_{*this};
    CCursorSet set_{*this};
};
