// What the tracking panes with a horizontal rotation axis share (the Campbell diagrams, the
// colour-contour and rpm-track panes): the "Frame" and "Range" cursors with their flags, range
// bar and playback time line, their mouse drags, arrow keys and the cursor record other panes
// follow; the side panel over the rotation axis, a vertical axis and, where a kind has one, the
// amplitude shown as colour or size; rectangle zoom with one-level undo, scale steps, click zoom;
// the notices; the cursor read-outs, the ten information lines, the title and the printed range;
// and the CSV frame with the pick-up list and the line matrix. A kind adds its plot, its labels,
// its layout and what differs through the hooks and its row of RotationPaneKind.
// User-interface thread; the multi view owns the panes.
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

class CRotationPane : public CTrack2DPane, protected CRotationMarkersHost {
public:
    ~CRotationPane() override;

    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    int OnMessage(const DisplayNotice& notice) override;
    bool IsDragging() override { return markers_.dragCursor >= 0 || markers_.dragPart >= 0; }
    // The window snapped to a whole division at the value.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return settings_.zAxis.minimum; }

    const RotationPaneRows& rows() const { return rows_; }
    const RotationPanelRects& panelRects() const { return panel_; }
    CRotationMarkers& markers() { return markers_; }
    double LineSpacing() const { return request_.lineSpacing; }

    // The axis commands, public for the frame's notices and the tests.
    int ZoomToRect(const RECT& rect) override;
    void UndoZoom() override;
    bool CanUndoZoom() const override { return zZoomed_ != 0 || vZoomed_ != 0; }
    void StepScale(UINT code) override;
    void ZoomAtPoint(UINT code, POINT point);
    void AutoScale() override;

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
    // The steps an arrow key moves a cursor.
    virtual int KeyStride() { return 1; }
    // A step chosen in the level (rpm-track: amplitude) scale combo.
    virtual void ApplyLevelScaleItem(CPlotAxis& level, int data) { level.ApplyScaleItem(data); }

    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void FillSideControls() override;
    void SyncSideControls() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void DrawGrid(CDC* dc) override;
    void DrawInfoColumn(CDC* dc, int flag) override;
    void DrawTitle(CDC* dc) override;
    void PrintRangeText(CDC* dc) override;
    void EraseReadouts() override;
    void NormalizeAxesForSettings() override;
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
    void DrawOverlay(CDC* dc);

    const RotationPaneKind& kind_;
    RotationPaneRows rows_;
    RotationPanelRects panel_;
    CRotationMarkers markers_{*this};

private:
    // The pointers, lines and flags of the cursors once more (removing them) and the range bar.
    void RedrawOverlay();
    // After a cursor moved on a host DC: flags, selected range, bar and read-outs, then the
    // range record and the cursor record of `which` to the host.
    void AfterCursorMove(CDC* dc, int which, bool send);
    void SendRangeRecord(UINT message);
    int HitCursor(POINT p);
    void OnKey(UINT key);
    void OnMouse(const DisplayNotice& notice);
    void FollowCursors(const CursorSyncRecord* record);
    void OnTimeLine(const DisplayNotice& notice);
    intptr_t ExportCsv(UINT code, const char* path);
    // The shared notices the rotation panes answer their own way (rotation_pane.cpp).
    void PaneTimePosition(double ms) override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneSelected() override;
    void PaneToggleRangeBar() override;
    void PaneReplay(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override;
    void PaneAutoscale() override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneToggleCursorAlways() override;
    void PaneKeyDown(int key) override;
    template <class Change>
    void ChangeAxes(Change change);

    CSideControls side_;
    std::int32_t lineStart_ = 0, lineNow_ = 0;
    std::int32_t zZoomed_ = 0, vZoomed_ = 0;
    TrackAxis savedZAxis_{}, savedVAxis_{};
    CursorSyncRecord cursorRecord_;
};
