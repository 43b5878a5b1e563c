// What the tracking panes with a horizontal rotation axis share (the Campbell diagrams, the
// colour-contour and rpm-track panes): the "Frame" and "Range" cursors with their flags, range
// bar and playback time line, their mouse drags, arrow keys and the cursor record other panes
// follow; the side panel over the rotation axis, a vertical axis and, where a kind has one, the
// amplitude shown as colour or size; rectangle zoom with one-level undo, scale steps, click zoom;
// the notices; the cursor read-outs, the ten information lines, the title and the printed range;
// and the CSV frame with the pick-up list and the line matrix. A kind adds its plot, its labels,
// its layout and what differs through the hooks and its row of RotationPaneKind.
// User-interface thread; the multi view owns the panes.
//
// The pane owns its components, each with a reference back to it: CRotationMarkers
// (rotation_markers.cpp: the cursors' figures, flags, range bar, time line, snaps), CRotationAxes
// (rotation_axes.cpp: kit axes, zoom and undo, steps, auto scale), CRotationSide
// (rotation_side.cpp: the side panel) and CRotationCursorMoves (rotation_moves.cpp: mouse, keys,
// cursor records, replay line). CRotationPane itself: rotation_pane.cpp: notices, grid, overlay;
// rotation_pane_texts.cpp: layout rows, information column, title, printed range;
// rotation_pane_csv.cpp: the pick-up and matrix CSV files and their names.
#pragma once

#include <string>
#include <vector>

#include "graph/core/cursor_sync_record.h"
#include "graph/core/plot_axis.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/rotation_markers.h"
#include "graph/tracking/track_2d_pane.h"

// What differs between the kinds on this base.
struct RotationPaneKind {
    const char* kindText;        // in the CSV names
    bool verticalIsAmplitude;    // the rpm-track pane: Y up the plot, no X or level axis
    PlotScaleList verticalList;  // the vertical axis's linear list
    double rotationZoomRound;    // added before the rotation step of a zoom is truncated
    bool hitHiddenCursors;       // the cursor lines and pointers are grabbed even when hidden
    // The frequency contour: the vertical axis in Hz, linear or logarithmic by its own lin/log
    // combo, auto-scaled from the first step's lines.
    bool verticalHz = false;
    // The CSV names carry the resampled record's source channel, not the record's own id.
    bool csvNamedBySource = false;
};

// The boxes every kind lays out: the cursor pointers' row, the range bar, the title, the
// cursor read-outs (a swatch and a text each), the distance row and the information boxes.
struct RotationPaneRows {
    RECT markerRow{}, rangeBar{}, title{};
    std::vector<RECT> cursorBoxes, deltaZBoxes, infoBoxes;
};

// The side panel's rectangles in slot order (rotation step, rotation spin, vertical spin, vertical
// lin/log (the frequency contour's only), vertical step, level spin, lin/log, level step; the rpm-track
// pane's amplitude axis takes the level slots).
struct RotationPanelRects {
    RECT zScale{}, zSpin{}, xSpin{}, xType{}, xScale{}, ySpin{}, yType{}, yScale{};
};

class CRotationPane;

// One axis of the record as the kit's axis: the rotation axis and the level axis across and up
// the plot, or a vertical order or frequency axis mapped over the plot's height as a horizontal
// one (its lists in orders or Hz).
class CRotationRecordAxis : public CPlotAxisHost {
public:
    CRotationRecordAxis(CRotationPane& pane, TrackAxis& axis, bool overHeight)
        : pane_(pane), axis_(axis), overHeight_(overHeight) {}
    PlotAxisRange PlotAxisOf(bool) override { return TrackAxisRange(axis_); }
    void SetPlotAxis(bool, const PlotAxisRange& range) override { StoreTrackAxisRange(axis_, range); }
    RECT PlotAxisRect() override;

private:
    CRotationPane& pane_;
    TrackAxis& axis_;
    bool overHeight_;
};

// The pane's axes (rotation_axes.cpp): the rotation window and its 21-item list, the vertical
// axis and the level axis as kit axes, with the rectangle zoom whose one-level undo the kit
// axes keep, the scale steps, the zoom at a point and the auto scale.
class CRotationAxes : public CTrackScales {
public:
    CRotationAxes(CRotationPane& pane, const RotationPaneKind& kind);

    CPlotAxis& vertical() { return vertical_; }
    // The axis the level controls scale: the rpm-track pane's amplitude is its vertical axis.
    CPlotAxis& level() { return kind_.verticalIsAmplitude ? vertical_ : level_; }
    void NormalizeForSettings() override;
    void AutoScale() override;
    int ZoomToRect(const RECT& rect) override;
    void UndoZoom() override;
    bool CanUndoZoom() const override { return rotation_.CanUndo() || vertical_.CanUndo(); }
    void StepScale(UINT code) override;
    void ZoomAtPoint(UINT code, POINT point);
    // The cursors' off-scale flags for the new window.
    void AfterChange() override;

private:
    // A plot row as the vertical axis's pixel.
    int VerticalPixel(const RECT& plot, int y) const {
        return kind_.verticalIsAmplitude ? y : plot.bottom - y;
    }
    // The vertical axis's zoom inside the plot rows top .. bottom.
    void ZoomVertical(const RECT& plot, int top, int bottom);

    CRotationPane& pane_;
    const RotationPaneKind& kind_;
    CRotationRecordAxis rotationHost_, verticalHost_, levelHost_;
    CPlotAxis rotation_;
    CPlotAxis vertical_;
    CPlotAxis level_;
};

// The side panel (rotation_side.cpp): the rotation step and spin, the vertical spin, lin/log (the
// frequency contour's) and step, the level spin, lin/log and step.
class CRotationSide : public CTrackSideControls {
public:
    explicit CRotationSide(CRotationPane& pane);

    void Create(CWnd* host) override;
    void Place() override;
    void Fill() override;
    void Sync() override;
    bool OnControl(const DisplayNotice& notice) override;
    // The selection of the vertical or the level scale combo, -1 without the combo.
    int ScaleSelection(bool level);

private:
    CRotationPane& pane_;
};

// What moves and shows the "Frame" and "Range" cursors (rotation_moves.cpp): the mouse and the
// arrow keys, another pane's cursor record, the replay's time line, and what follows a move
// (flags, selected range, range bar and read-outs, the range and cursor records to the host).
class CRotationCursorMoves {
public:
    explicit CRotationCursorMoves(CRotationPane& pane);

    // The pointers, lines and flags of the cursors and the range bar, inverted (drawn again, they
    // are gone); on the host's DC, not while monitoring.
    void DrawOverlay(CDC* dc);
    void RedrawOverlay();
    void SendRangeRecord(UINT message);
    void OnKey(UINT key);
    void OnMouse(const DisplayNotice& notice);
    void FollowCursors(const CursorSyncRecord* record);
    void OnTimeLine(const DisplayNotice& notice);

private:
    // After a cursor moved on a host DC: flags, selected range, bar and read-outs, then the
    // range record and the cursor record of `which` to the host.
    void AfterCursorMove(CDC* dc, int which, bool send);
    int HitCursor(POINT p);

    CRotationPane& pane_;
    std::int32_t lineStart_ = 0, lineNow_ = 0;
    CursorSyncRecord cursorRecord_;
};

class CRotationPane : public CTrack2DPane, protected CRotationMarkersHost {
public:
    ~CRotationPane() override;

    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    int OnMessage(const DisplayNotice& notice) override;
    bool IsDragging() override { return markers_.dragCursor() >= 0 || markers_.dragPart >= 0; }
    // The window snapped to a whole division at the value.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return settings_.zAxis.minimum; }

    const RotationPaneRows& rows() const { return rows_; }
    const RotationPanelRects& panelRects() const { return panel_; }
    CRotationMarkers& markers() { return markers_; }
    double LineSpacing() const { return request_.lineSpacing; }

    // The components: axes (rotation_axes.cpp), side panel (rotation_side.cpp), cursor moves
    // (rotation_moves.cpp); CSV files in rotation_pane_csv.cpp, texts in rotation_pane_texts.cpp.
    CRotationAxes& axes() { return axes_; }
    CTrackScales& Scales() override { return axes_; }

    // The CSV files over from .. to (both 0: the analysis range): 0, or -1 with the error set.
    virtual int WritePickupCsv(const char* path, double from, double to);
    virtual int WriteMatrixCsv(const char* path, double from, double to);
    std::string GetDefaultCsvName(int command);

protected:
    CRotationPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView,
                  const RotationPaneKind& kind);

    // Per kind: the vertical axis's range from the steps (its top for a frequency or order axis)
    // and the level values the amplitude auto scale runs over.
    virtual double VerticalAutoTop() { return 10.0; }
    virtual void AmplitudeExtremes(double* low, double* high);
    // The cursor read-outs and whatever a kind writes beside them; flag as Draw's.
    virtual void DrawMarkerReadouts(CDC* dc);
    // A step chosen in the level (rpm-track: amplitude) scale combo.
    virtual void ApplyLevelScaleItem(CPlotAxis& level, int data) { level.ApplyScaleItem(data); }

    CTrackSidePanel& SidePanel() override { return side_; }
    void DrawGrid(CDC* dc) override;
    void DrawInfoColumn(CDC* dc, int flag) override;
    void DrawTitle(CDC* dc) override;
    void PrintRangeText(CDC* dc) override;
    void EraseReadouts() override;
    const char* KindText() const override;

    TrackGraphSettings& MarkerSettings() override { return settings_; }
    RECT MarkerPlot() override;
    RECT MarkerStrip() override { return rows_.markerRow; }
    RECT MarkerRangeBar() override { return rows_.rangeBar; }
    SIZE MarkerCell() override { return charSize_; }
    int MarkerStepCount() override { return steps_.Count(); }
    double MarkerStepValue(int step) override { return steps_.steps[step].value; }
    double MarkerStepTime(int step) override { return steps_.steps[step].timeMs; }
    int MarkerStepByValue(double value) override { return FindStepByValue(value); }
    int MarkerStepByTime(double timeMs) override { return FindStepByTime(timeMs); }
    double MarkerTimeSlackMs() override;

    // The cursor read-out rows from `side`'s top: a swatch `sample` cells wide, the text from
    // `textFrom` to `textTo` cells; the distance row's caption `deltaSample` cells, its text to
    // `deltaTo` cells. The row under the last one.
    int LayoutCursorRows(const RECT& side, double sample, int textFrom, int textTo, double deltaSample,
                         int deltaTo);
    // The ten information boxes, the marker row, the range bar and the title.
    void LayoutInfoRows();
    TrackAxis& VerticalAxis() { return kind_.verticalIsAmplitude ? settings_.yAxis : settings_.xAxis; }
    void DrawOverlay(CDC* dc) { moves_.DrawOverlay(dc); }

    const RotationPaneKind& kind_;
    RotationPaneRows rows_;
    RotationPanelRects panel_;
    CRotationMarkers markers_{*this};

private:
    friend class CRotationRecordAxis;
    friend class CRotationAxes;
    friend class CRotationSide;
    friend class CRotationCursorMoves;

    intptr_t ExportCsv(UINT code, const char* path);
    // The shared notices the rotation panes answer their own way (rotation_pane.cpp).
    void PaneTimePosition(double ms) override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneSelected() override;
    void PaneToggleRangeBar() override;
    void PaneReplay(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    void PaneUndoZoom() override;
    void PaneStepZScale(UINT code) override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneToggleCursorAlways() override;
    void PaneKeyDown(int key) override;

    CRotationAxes axes_{*this, kind_};
    CRotationSide side_{*this};
    CRotationCursorMoves moves_{*this};
};
