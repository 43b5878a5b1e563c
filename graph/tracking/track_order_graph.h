// The order-spectrum panes: a channel's amplitude over order at one rotation step of a run-up or
// run-down, or combined over the selected range of steps. CCbTrack2DGraph ("定幅T 回転次数比",
// analysis type 31) analyses a loaded channel against a rotation channel with a constant-bandwidth
// FFT; CCrTrack2DGraph ("定比T 回転次数比", 21) a resampled-data record with a constant-ratio FFT.
// CFreqTrack2DGraph ("周波数T 2D", 41) is their frequency member: the spectrum in Hz of the same
// steps, on a linear or logarithmic frequency axis. The three run one class; the family of their
// variant picks the request's rows and the few texts and rules that differ. The side panel scales
// the X and amplitude axes on the kit's axes. User-interface thread; the multi view owns the panes.
//
// The pane is built of components it owns, each with a reference back to it:
//   CTrackOrderAxes (track_order_axes.cpp): the kit's X and Y axes, zoom and undo, steps, auto scale;
//   CTrackOrderSide (track_order_side.cpp): the spins and combos beside the axes;
//   CTrackOrderCursors (track_order_cursors.cpp): the order cursors, tabs, range bar, mouse and keys.
// CTrackOrderGraph itself: track_order_graph.cpp: construction, notices, the range spectrum;
// track_order_drawing.cpp: layout, grid, curve, labels, read-outs, information column, title;
// track_order_files.cpp: CSV files, their names, the batch analysis-result file and its combination.
#pragma once

#include <string>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/track_2d_pane.h"

// The pane's rectangles, laid out before every draw.
struct TrackOrderLayout {
    RECT xSpin{}, xTypeCombo{}, xScaleCombo{}, ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT xMinLabel{}, xMaxLabel{}, yMinLabel{}, yMaxLabel{}, markerRow{}, rangeBar{}, title{};
    std::vector<RECT> rangeBox, deltaZBoxes, zBoxes, overallBoxes, cursorTableBoxes, infoBoxes;
    int cursorRowCount = 0;
};

class CTrackOrderGraph;

// The pane's two value axes: the order or frequency axis across, the amplitude up, each a kit axis
// over the record's TrackAxis, with the zoom and its undo, the scale steps and the auto scale.
class CTrackOrderAxes : public CTrackScales, private CPlotAxisHost {
public:
    CTrackOrderAxes(CTrackOrderGraph& pane, bool frequency);

    CPlotAxis& x() { return x_; }
    CPlotAxis& y() { return y_; }
    // Division counts and ends from the steps; `reanchor` also moves a linear Y start onto its
    // step; a Y scale item above 0 (the Y scale combo's) becomes the Y step first.
    void Normalize(bool reanchor, double yItem = 0.0);
    void NormalizeForSettings() override;
    void AutoScale() override;
    int ZoomToRect(const RECT& rect) override;
    void UndoZoom() override;
    bool CanUndoZoom() const override { return x_.CanUndo() || y_.CanUndo(); }
    void StepScale(UINT code) override;

private:
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    CTrackOrderGraph& pane_;
    CPlotAxis x_;
    CPlotAxis y_{*this, true};
};

// The spins and combos: X spin, the frequency pane's lin/log and the X scale under the plot; the
// Y spin, lin/log and scale beside it.
class CTrackOrderSide : public CTrackSideControls {
public:
    explicit CTrackOrderSide(CTrackOrderGraph& pane);

    void Create(CWnd* host) override;
    void Place() override;
    void Fill() override;
    void Sync() override;
    bool OnControl(const DisplayNotice& notice) override;
    // The selection of the X or Y scale combo, -1 without the combo.
    int ScaleSelection(bool y);

private:
    CTrackOrderGraph& pane_;
};

// The eight order cursors, their off-scale marks and the range bar over the analysis range, with
// the mouse and arrow keys that move them and the cursor record shared with the other panes.
// Lines, crosses and marks are inverted: drawn twice they are gone. The range bar is opaque.
class CTrackOrderCursors : private CLineCursorHost<TrackLineStyle>, private CRangeBarHost {
public:
    explicit CTrackOrderCursors(CTrackOrderGraph& pane) : pane_(pane) {}

    const CCursorSet& set() const { return set_; }
    int HitTestCursor(POINT point) { return set_.HitTestLine(point); }
    int HitTestOffScaleMark(POINT point) const { return set_.HitTestTab(point); }
    int HitTestRangeBar(POINT point);
    void BuildOffScaleMarks() { set_.BuildOffscaleTabs(); }
    int dragRangePart() const { return bar_.dragPart(); }
    bool IsDragging() const { return set_.dragCursor() >= 0 || bar_.IsDragging(); }
    // The record announced after a cursor moved (cursor -1: none): orders, or Hz in the frequency
    // pane (the record FFT-2D panes exchange too).
    void PrepareCursorNotice(int cursor) { set_.BuildSyncRecord(cursor); }
    const CursorSyncRecord& CursorNotice() const { return set_.syncRecord(); }
    // Another pane's moved cursors, snapped onto this pane's lines.
    void ApplyCursorNotice(const CursorSyncRecord& notice) { set_.ApplySync(notice); }
    // The analysis range over the plot width: a rotation value's column, a column's value
    // (held to the range).
    int RotationToPixel(double value);
    double PixelToRotation(int x);

    // Every cursor's figures and the tabs over a clean marker row; the opaque range bar.
    void DrawMarks(CDC* dc);
    void DrawAll(CDC* dc) { set_.DrawAll(dc); }
    void DrawRangeBar(CDC* dc);
    bool OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key) { set_.StepByKey(key); }
    using CLineCursorHost<TrackLineStyle>::CursorLookOf;

private:
    // The record's eight order cursors on the X axis.
    int CursorCount() override { return 8; }
    TrackLineStyle& Line(int cursor) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    SIZE CursorTabCell() override;
    // The figures over the plot; positions snap onto the lines of the shown step (another
    // pane's) or of the step with the most lines (the pane's own moves); the read-out row of
    // each moved cursor is redrawn; a record's cursors already in place stay.
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    RECT CursorPlot() override;
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    int CursorSyncKind() override;
    bool CursorSyncSkipsUnmoved() override { return true; }
    RECT RangeBarRect() override;
    int RangeBarColumn(double value) override { return RotationToPixel(value); }
    bool RangeBarTime(int x, double* value) override;
    int RangeBarHandleHalfWidth() override;

    CTrackOrderGraph& pane_;
    CCursorSet set_{*this};
    CRangeBar bar_{*this};
};

class CTrackOrderGraph : public CTrack2DPane {
public:
    CTrackOrderGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView);

    int LoadSettings(plat::File* file, const char* version) override;
    void Invalidate(int flags, int erase) override;

    const TrackOrderLayout& layout() const { return layout_; }
    double LineSpacing() const { return request_.lineSpacing; }
    // The line of an order in the step (-1: whichever of the first and last step has more lines)
    // or in the shown range spectrum; -1 when there is none.
    int FindLineByOrder(double order, int step) const;
    // The order at an x pixel, limited to the axis.
    double PixelToOrder(int x);
    const std::vector<float>& ShownSpectrum() const { return shown_; }
    float ShownOverall() const { return shownOverall_; }
    int AveragedCount() const { return averagedCount_; }
    bool IsFrequency() const { return Family() == TrackFamily::kFrequency; }
    void LayoutPanel() override;

    // The components: axes (track_order_axes.cpp), side panel (track_order_side.cpp), cursors
    // and range bar (track_order_cursors.cpp).
    CTrackOrderAxes& axes() { return axes_; }
    CTrackScales& Scales() override { return axes_; }
    CTrackOrderCursors& cursors() { return cursors_; }
    int RotationToPixel(double value) { return cursors_.RotationToPixel(value); }

    // Files (track_order_files.cpp): the pick-up list and the spectrum as CSV, the default name
    // of either, and the analysis-result file of batch averaging and its combination.
    int WritePickupCsv(const char* path);
    int WriteSpectrumCsv(const char* path);
    std::string BuildCsvFileName(int code);
    int WriteBatchAnalysisFile();
    void CombineBatchResults(int type);

    intptr_t HandleNotice(const DisplayNotice& notice) override;
    int OnMessage(const DisplayNotice& notice) override;
    bool IsDragging() override { return cursors_.IsDragging(); }
    void DrawMarkers(CDC* dc, int flag) override;

protected:
    CTrackSidePanel& SidePanel() override { return side_; }
    void DrawGrid(CDC* dc) override;
    void DrawCurve(CDC* dc) override;
    void DrawAxisLabels(CDC* dc) override;
    void DrawReadouts(CDC* dc, int flag) override;
    void DrawInfoColumn(CDC* dc, int flag) override;
    void DrawTitle(CDC* dc) override;
    void PrintRangeText(CDC* dc) override;
    void EraseReadouts() override;
    void ComputeDisplaySpectrum() override;
    const char* KindText() const override {
        return IsFrequency() ? "Freq-T-2D" : IsRatio() ? "CR-T-2D" : "CB-T-2D";
    }
    void DrawPlotMarks(CDC* dc) override { cursors_.DrawMarks(dc); }
    void DrawRowMarks(CDC* dc) override { cursors_.DrawRangeBar(dc); }

private:
    friend class CTrackOrderAxes;
    friend class CTrackOrderSide;
    friend class CTrackOrderCursors;

    // One cursor's row of the cursor table: only that row changes while a cursor moves, and of
    // it only the position and the level (`valuesOnly`).
    void DrawCursorReadout(CDC* dc, int cursor);
    void DrawCursorRow(CDC* dc, int cursor, const TrackChannelTexts& channel,
                       const std::string& amplitudeUnit, int step, bool valuesOnly = false);
    // The shared notices the order panes answer (track_order_graph.cpp).
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    void PaneKeyDown(int key) override { cursors_.OnArrowKey(key); }
    // Files.
    bool CheckCsvChannels(bool spectrum);
    int WriteCsv(const char* path, bool spectrum);
    std::string CsvConditions(const TrackChannelTexts& channel);

    // The spectrum the pane draws: the shown step's or the range spectrum.
    const float* DrawnSpectrum(int* count) const;
    // "0-P", "rms", "P-P", "dB" with "(A)" or "(C)", "PWRrms" or "PWR".
    std::string AmplitudeTypeText() const;
    // A power row weighted (A or C, dB unit only) at each line's frequency for a step at `rpm`;
    // only the constant-ratio pane weights power rows itself.
    void WeightPowerRow(float* row, int lines, float rpm);
    void BuildRangeSpectrum(int type);
    void ConvertRangeSpectrum();

    // The lines of a result row the pane reads: a frequency row holds fftLines + 1 of them.
    int ResultRowLines(int resultLines) const;

    CTrackOrderAxes axes_;
    CTrackOrderSide side_{*this};
    TrackOrderLayout layout_;
    std::vector<float> averaged_;  // power
    double averagedOverall_ = 0.0;
    int averagedCount_ = 0;
    std::vector<float> shown_;  // in the amplitude type
    float shownOverall_ = 0.0f;
    CTrackOrderCursors cursors_{*this};
};

class CCbTrack2DGraph : public CTrackOrderGraph {
public:
    CCbTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrack2DGraph : public CTrackOrderGraph {
public:
    CCrTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CFreqTrack2DGraph : public CTrackOrderGraph {
public:
    CFreqTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView);
};

// The pane of analysis type 31, 21 or 41.
CGraph2D* NewTrackOrderPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
