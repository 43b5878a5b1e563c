// The rotation (Z) axis of the tracking panes that draw it horizontally (the Campbell diagrams,
// the contour and rpm-track panes): value <-> column on a normal or reversed axis, the window
// snapped to its divisions, the 21-item rotation scale list and its zoom and steps; and the two
// Z cursors "Frame" and "Range" over it: their pointers in the cursor-label strip and lines
// across the plot (inverted, drawn twice to remove), the off-scale flags, the range bar of the
// selected range, the playback time line, the hit tests, drags and arrow-key steps that snap a
// cursor onto a step, the cursor record other graphs follow and the read-outs. The host owns the
// settings record and the steps. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/range_bar.h"
#include "graph/tracking/track_graph_settings.h"

class CDC;

// The column of a rotation value, not clamped; false when the axis or plot cannot map one.
bool ZToPixel(const TrackAxis& z, const RECT& plot, double v, int* x);
// The rotation value of a plot column, clamped to the shown axis.
double HorizontalPixelToZValue(const TrackAxis& z, const RECT& plot, int x);
// -1 beyond the left edge, 1 beyond the right edge, 0 inside or on an edge (as drawn).
int CompareToZRange(const TrackAxis& z, double v);
// The window to start at a whole division of `start`, running the analysis range's way.
void SetZStart(TrackGraphSettings& s, double start);
// The first rotation scale item whose data is at least `target`, -1 when none is.
int FindRotationItemAtLeast(double target);
int RotationItemData(int index);
int RotationItemCount();
// The item of the list whose data is the axis's step, -1 when none is.
int RotationItemOf(const TrackAxis& z);
// The item `step` items from the axis's own (clamped to the list), as the new step, and the
// window restarted at its division.
void StepRotationScale(TrackGraphSettings& s, int step);
// Zoomed around the rotation at column x by one item (finer for step -1): the rotation under
// the pointer keeps its value; the column it now lies at goes to *newX.
void ZoomRotationAt(TrackGraphSettings& s, const RECT& plot, int x, int step, int* newX);

// What the markers need of their pane.
class CRotationMarkersHost {
public:
    virtual ~CRotationMarkersHost() = default;
    virtual TrackGraphSettings& MarkerSettings() = 0;
    virtual RECT MarkerPlot() = 0;
    virtual RECT MarkerStrip() = 0;  // the cursor-label strip above the plot
    virtual RECT MarkerRangeBar() = 0;
    virtual SIZE MarkerCell() = 0;
    virtual int MarkerStepCount() = 0;
    virtual double MarkerStepValue(int step) = 0;
    virtual double MarkerStepTime(int step) = 0;
    // The step whose value interval holds the value (in the analysis range's direction) or
    // whose time is the last not after t; -1 without steps.
    virtual int MarkerStepByValue(double value) = 0;
    virtual int MarkerStepByTime(double timeMs) = 0;
    // How far apart two step lists of the same recording may time one moment: a sample period
    // of the recording, in ms (0 when unknown).
    virtual double MarkerTimeSlackMs() { return 0.0; }
    // The steps an arrow key moves a cursor.
    virtual int MarkerKeyStride() { return 1; }
};

class CRotationMarkers : private CCursorSetHost, private CRangeBarHost {
public:
    enum { kFrame = 0, kRange = 1 };
    explicit CRotationMarkers(CRotationMarkersHost& host) : host_(host), tabs_(*this), bar_(*this) {}

    // The off-scale flags of the shown cursors, "Frame" first.
    void RefreshFlags() { tabs_.BuildOffscaleTabs(); }
    const std::vector<OffscaleTab>& leftFlags() const { return tabs_.leftTabs(); }
    const std::vector<OffscaleTab>& rightFlags() const { return tabs_.rightTabs(); }
    void DrawFlags(CDC* dc) { tabs_.DrawTabs(dc); }
    // A shown cursor inside the window (not on its ends) gets its pointer and its line, both
    // inverted.
    void DrawPointer(CDC* dc, int cursor) { tabs_.DrawHandle(dc, cursor); }
    void DrawLine(CDC* dc, int cursor) { tabs_.DrawLineOnly(dc, cursor); }
    // Pointer, and line unless the cursors are shown only while dragged.
    void DrawCursor(CDC* dc, int cursor) { tabs_.DrawLine(dc, cursor); }
    void DrawRangeBar(CDC* dc);
    // The time line at the column of the step of time t, with its pointer (inverted).
    int StepColumnOfTime(double timeMs);
    void DrawTimeLine(CDC* dc, double timeMs);

    int HitPointer(POINT p) { return tabs_.HitTestHandle(p, false); }
    int HitFlag(POINT p) const { return tabs_.HitTestTab(p); }
    int HitLine(POINT p) { return tabs_.HitTestLineBand(p); }
    // For each cursor on the axis, "Frame" first: its line's band, then its pointer; hidden
    // cursors included (a cursor shown only while dragged can still be grabbed).
    int HitLineOrPointer(POINT p) { return tabs_.HitTestLine(p, true); }
    int HitRangeBar(POINT p);

    // The moves, all the cursor set's with positions snapped to steps; the pane draws around
    // them. The cursor dragged from here on (-1 none), which the arrow keys then move.
    int dragCursor() const { return tabs_.dragCursor(); }
    int keyCursor() const { return tabs_.keyCursor(); }
    void BeginDrag(int cursor) { tabs_.BeginDrag(cursor); }
    void EndDrag() { tabs_.EndDrag(); }
    void SelectKeyCursor(int cursor) { tabs_.SelectKeyCursor(cursor); }
    // The dragged cursor onto the step at the point's column; a cursor onto the step at column
    // x, false when there is none.
    void DragTo(POINT p) { tabs_.DragTo(p); }
    bool MoveCursorTo(int cursor, int x);
    // The key cursor the host's stride of steps on (clamped to the steps).
    void StepByKey(int key) { tabs_.StepByKey(key); }
    // A range-bar part dragged to column x; the ends go to the cursors.
    bool DragRangeTo(int part, int x);
    // Cursors 0 and 1 of a kind-0 record moved onto the steps of its times (the last step not
    // after a time, or the next one when that lies nearer and within the time slack).
    void ApplySync(const CursorSyncRecord& record) { tabs_.ApplySync(record); }
    // The record of cursor 0, 1 or both (2) at their steps' times.
    CursorSyncRecord BuildCursorRecord(int which);
    // The two cursors into the selected range and back.
    void CopyMarkersToRange();
    void CopyRangeToMarkers();

    // The read-outs of the shown cursors (a swatch and a text box each) and their distance.
    void DrawReadouts(CDC* dc, const std::vector<RECT>& boxes, const std::vector<RECT>& deltaBoxes,
                      int width);

    int dragPart = -1;
    // Whether hidden cursors are grabbed too.
    bool hitHidden = false;

private:
    int CursorCount() override { return 2; }
    bool CursorShown(int cursor) override;
    double CursorPosition(int cursor) override;
    int CompareWithCursorRange(double position) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override { return host_.MarkerStrip(); }
    SIZE CursorTabCell() override { return host_.MarkerCell(); }
    // Lines across the plot (clipped to it), narrow pointers in the strip; the lines only while
    // dragged when the cursors are shown so.
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override;
    RECT CursorPlot() override { return host_.MarkerPlot(); }
    CursorClip CursorLineClip() override { return CursorClip::kPlot; }
    // A column's rotation; a wanted rotation onto its step (a record's time onto the step at
    // it, the step an arrow key chose as it is); the arrow keys' step.
    bool PixelToCursor(int pixel, double* position) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    void SetCursorPosition(int cursor, double position) override { Cursor(cursor).position = position; }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    // The step of a record's time: the last not after it, or the next within the time slack.
    int StepAtTime(double timeMs);
    CursorHandle CursorHandleShape() override { return CursorHandle::kNarrowDown; }
    bool CursorLinesShown() override { return host_.MarkerSettings().cursorAlwaysOff == 0; }
    RECT RangeBarRect() override { return host_.MarkerRangeBar(); }
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override { return host_.MarkerCell().cx / 2 + 1; }

    TrackLineStyle& Cursor(int cursor) { return host_.MarkerSettings().zCursors[cursor]; }

    CRotationMarkersHost& host_;
    int keyStep_ = -1;  // the step an arrow key chose, until its move takes it
    CCursorSet tabs_;
    CRangeBar bar_;
};
