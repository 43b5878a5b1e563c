// The tracking 3-D views: a channel's order spectra over a run-up or run-down as an oblique
// waterfall (order x amplitude x rotation), with the section spectrum of the "Frame" step in one
// strip, the order traces over rotation in the other, ten cursors with their curves in the box,
// off-scale flags, the range bar, labels, read-outs, information block, title and a side panel
// of three spins and four lists (ids 5300 .. 5335) that scale the axes. CTrack3DGraph holds the
// members, every painter, the geometry and the layout; the variants add their request family,
// kind string and texts. It owns its step list, spectra, controls and work buffers; the analysis
// manager keeps the analysis under the graph id. User-interface thread.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graph/core/division_lists.h"
#include "graph/core/plot_axis.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/track3d_geometry.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_request.h"
#include "platform/gdi_object.h"

class CRecordStream;
class CTrack3DGraph;

// One axis of a 3-D view (0 order, 1 amplitude, 2 rotation) as the plot kit's value axis, so
// that the rectangle zoom's undo is the kit's. The view works its zooms out itself (ZoomTo).
class CTrack3DAxisLink : public CPlotAxisHost {
public:
    CTrack3DAxisLink(CTrack3DGraph& graph, int axis) : graph_(graph), axis_(axis) {}
    PlotAxisRange PlotAxisOf(bool vertical) override;
    // The rotation axis takes its step and then the window at or below the range's start.
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override { return RECT{}; }
    // An undo puts the axis back as it was, without a new window.
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;

private:
    TrackAxis& Axis();

    CTrack3DGraph& graph_;
    int axis_;
};

// A cursor at or beyond an axis end, shown as a flag.
struct OffscaleMark {
    int cursor = 0;
    int atEnd = 0;  // 1: exactly on the end
    RECT rect{};
};

// "PWR", "0-P", "rms", "P-P", "dB" with "(A)" or "(C)" by the weighting, "PWRrms".
const char* Track3DAmplitudeName(int type, int weighting);
// "rct", "han", "flt", else "exp", followed by " <param>%" when the parameter is given.
std::string Track3DWindowName(int kind, const double* exponentialParam);

// The read-out and information rectangles, laid out with the panel.
struct Track3DLayout {
    std::array<RECT, kT3ControlCount> controls{};
    std::vector<RECT> markerRows, deltaRow, overallRow, traceRows, infoRects;
    int traceRowCount = 0;
    RECT rotationBand{}, orderBand{}, rangeBar{}, title{};
};

class CTrack3DGraph : public CTrackViewGraph {
public:
    ~CTrack3DGraph() override;

    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    void Draw(CDC* dc, int live) override;
    // Takes the cursors off the screen (not while monitoring) and removes the panel.
    void DrawMarkers(CDC* dc, int flag) override;
    // Bits: 1 the view, 2 the strips and the box, 4 labels and bands, 64 read-outs, 128 the
    // information block, 256 the range bar.
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // Puts the rotation axis window on the multiple of its step at or below `value`.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return GetSettings()->zAxis.minimum; }
    double GetTimeStep() override;
    bool GetAnalysisRange(double* start, double* end, int* frameCount) override;
    void DrawDemoMark(CDC* dc) override;

    // Request and step list under the wait cursor.
    void Recalculate();
    void AutoScale();
    void LayoutPanel();

    Track3DGeometry Geometry();
    const TrackStepList& Steps() const { return steps_; }
    double OrderResolution() const { return request_.lineSpacing; }
    const Track3DLayout& Layout() const { return layout_; }
    const std::vector<OffscaleMark>& RotationFlags(bool high) const {
        return high ? highRotation_ : lowRotation_;
    }
    const std::vector<OffscaleMark>& OrderFlags(bool high) const { return high ? highOrder_ : lowOrder_; }
    bool TimeSync() { return GetDisplayOptions()->averagingOff != 0; }
    bool AnalysisDone() const { return analysisDone_ != 0; }
    // The step at a rotation value in the range's direction, clamped; -1 without steps.
    int FindStepByRotation(double value);
    // The line of an order in step `step` (-1: the first, or the last when it has more lines) or
    // in the shown spectrum while the graph averages; -1 when there is none.
    int OrderToLineIndex(double order, int step);
    CSideControls& Controls() { return side_; }
    bool IsDragging() override { return dragRotation_ >= 0 || dragBar_ >= 0 || dragOrder_ >= 0; }
    // Hit tests: a rotation cursor (0 "Frame", 1 "Range"), an order cursor (0 .. 7), a flag's
    // cursor, a range-bar part (0 start, 1 end, 2 inside); -1 for none.
    int HitTestRotationCursors(POINT p);
    int HitTestOrderCursors(POINT p);
    int HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high, POINT p);
    int HitTestRangeBar(POINT p);
    // The scale commands; the rectangle zoom keeps one undo per axis.
    void ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const;
    void ScaleAxisStep(UINT code);
    void ZoomRotationAtPoint(UINT code, POINT point);
    void OnArrowKey(int key);
    int SelectedMarker() const { return selectedMarker_; }
    int SelectedTrace() const { return selectedTrace_; }
    const std::vector<float>& ShownSpectrum() const { return shown_; }
    float ShownOverall() const { return shownOverall_; }
    int AveragedStepCount() const { return averagedStepCount_; }
    // The box's waterfall alone (the benchmarks time it).
    void DrawWaterfall(CDC* dc);

    // Files (track3d_files.cpp). The default CSV name of an export (31 .. 37) into a 260-byte
    // buffer. The writers take a rotation range, 0 to 0 for the whole analysis range: 0, or -1
    // with the error record set (bad channel before anything is created; a file that cannot be
    // written keeps the earlier one).
    char* GetCsvFileName(char* out, int code);
    int WritePickupCsv(const char* path, double from, double to);
    int WriteMatrixCsv(const char* path, double from, double to);
    // This recording's analysis-result file: the Frame step, or the range's average.
    int WriteBatchResult();
    // Every recording's result file combined into the averaged spectrum.
    void CombineBatchResults(int mode);

protected:
    CTrack3DGraph(const char* name, int viewType, BYTE flags, CWnd* hostView);
    // A step list of its own (tests and benchmarks).
    void SetStepList(TrackStepList list, double lineSpacing) {
        steps_ = std::move(list);
        request_.lineSpacing = lineSpacing;
        waterfallPoints_.assign(static_cast<std::size_t>(std::max(0, +steps_.rowLength)) + 1, POINT{});
        analysisDone_ = 1;
    }

    virtual TrackFamily Family() const = 0;
    virtual const char* KindText() const = 0;
    virtual const char* TitleText() const = 0;
    // Both analysed channels still loaded.
    virtual bool ChannelsPresent() = 0;
    // The analysed channel's name text, unit and decimals, the rotation channel's text, the
    // highest order and whether the analysed signal is AC-coupled.
    struct ChannelTexts {
        std::string analysis, rotation, unit;
        int decimals = 3;
        double samplingRate = 0.0;
        float maxOrder = 0.0f;  // the highest order analysed
        bool ac = false;        // the analysed signal is AC-coupled
    };
    virtual bool FindChannelTexts(ChannelTexts* out) = 0;
    // The analysed channel against the rotation channel, both loaded (the order and frequency
    // views): their presence and texts.
    bool ChannelPairPresent();
    bool FindChannelPairTexts(ChannelTexts* out);

    // What the variant's X axis (orders, or Hz) shows: its linear step list, whether the panel
    // offers linear or logarithmic for it (control 5305), an axis label (`x`: an X value, else a
    // rotation; `front`: in the row under the front strip) with the axis's step as reference.
    virtual std::span<const DivisionItem> XStepList() const { return OrderDivisionList(); }
    virtual bool HasXScaleList() const { return false; }
    virtual std::string AxisLabelText(double value, double reference, bool x, bool front) const;
    // The read-out and information texts and cells that differ between the variants, and the
    // X auto-scale's rounding.
    struct VariantTraits {
        const char* xUnit;            // after a cursor's position
        const char* paperXUnit;       // "[..]" at the X labels on paper
        const char* noValue;          // the amplitude of a cursor without a line
        const char* averagedOverall;  // the overall's format while the view averages
        std::array<std::pair<double, double>, 3> overallCells;  // in character cells
        std::array<std::pair<double, double>, 5> cursorCells;
        int infoSingleRows;     // one-cell information rows under the two two-cell rows
        int infoMiddleRows;     // rows of the group before the last five
        bool wholeXStepNeed;    // the auto-scale's X step wanted in whole units
        const char* csvXName;   // the X column's name in the CSV files
        bool csvCutToShortest;  // the matrix ends with the shortest step, else empty cells
        bool fftLinesItem;      // the information block and the CSV files name the FFT lines
    };
    virtual const VariantTraits& Traits() const;
    struct InfoItem {
        std::string text;
        int width = 8;
    };
    // The analysis lines between the channel's unit and the amplitude type.
    virtual std::vector<InfoItem> AnalysisInfo(const ChannelTexts& texts);
    // The CSV files' channels; false with the channel to name in the error.
    struct CsvChannelTexts {
        std::string analysisLabel, analysisName, rotationLabel, rotationName, unit;
        double samplingRate = 0.0;
        float maxOrder = 0.0f;
        bool ac = false;
    };
    virtual bool FindCsvChannels(CsvChannelTexts* out, std::int32_t* failed);
    // The channel that labels the default CSV name; -1 for none.
    virtual std::int32_t CsvNameChannel() { return GetSettings()->analysisChannel; }
    // The CSV condition lines between the unit line and the analysis range.
    virtual std::string CsvAnalysisLines(const CsvChannelTexts& c);

private:
    void CreatePanel(CDC* dc);
    void DestroyPanel();
    void MovePanelControls();
    void FillOrderStepCombo();
    void FillAmplitudeStepCombo();
    void FillRotationStepCombo();
    void SelectPanel();
    void SyncScaleCombo();
    void RequestAnalysis();
    void ConvertResult();
    void UpdateAverage();
    void AverageRange(int mode);
    void ConvertAverage(const float* values, int count, double overall);
    // The window whose correction an averaged overall takes.
    int AveragedOverallWindow();
    // The range bar from the step at `value` over the averaging's step count; false without one.
    bool SetRangeFromSteps(double value);
    void DrawTimeCursor(CDC* dc, double timeMs);
    // The shared notices: data and names (track3d_graph.cpp), scales (track3d_input.cpp),
    // averaging and playback (track3d_average.cpp), files (track3d_files.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    const void* PaneRangeRecord() override;
    void PaneRefresh(const DisplayNotice& notice) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    void PaneToggleRangeBar() override;
    bool PaneCanUndoZoom() override;
    void PaneToggleCursorAlways() override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    void PaneAutoscale() override;
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override;
    template <class Change>
    void ChangeScale(Change change);
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    void PaneReplay(const DisplayNotice& notice) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    // Notices 38 and 39: the strip print of the view's steps (track3d_print.cpp).
    intptr_t HandleLongPaperNotice(const DisplayNotice& notice);
    // The range 0 to 0 stands for the whole analysis range.
    void WholeRangeIfUnset(double* from, double* to);
    // The indexes of the steps a CSV file takes.
    std::vector<int> CsvSteps(double from, double to);
    std::string CsvConditionLines(double from, double to, const CsvChannelTexts& c);
    plat::File* OpenCsv(CRecordStream& stream, const char* path, bool matrix, CsvChannelTexts* c);
    int FinishCsv(CRecordStream& stream, plat::File* file, const std::string& text, const char* path,
                  bool matrix);
    void ApplySettings();
    // Cursors taken off, read-outs cleared, the view drawn at once.
    void Refresh();
    void RedrawMarkers();
    void EraseReadoutAreas();
    void LayoutRotationCursorFlags();
    void LayoutOrderCursorFlags();
    void OnPanel(int slot, int delta);
    int OnMouse(const DisplayNotice& notice);
    double PixelToAmplitude(int y);
    void CopyCursorsToRange();
    void CopyRangeToCursors();
    void ToggleRotationFigures(CDC* dc, bool frame, bool range);
    void RedrawSectionStrip(CDC* dc);
    void RedrawTraceStrip(CDC* dc);
    // A rotation cursor (`cursor` 0 or 1) or a range-bar part (`part`, cursor -1) onto the step
    // of a rotation value; an order cursor onto the line of an order.
    void MoveRotation(int cursor, int part, double value);
    void MoveOrderCursor(int k, double order);

    // Drawing (track3d_drawing.cpp, track3d_texts.cpp).
    void DrawSideStripFrame(CDC* dc);
    void DrawFrontStripFrame(CDC* dc);
    void DrawBoxOutline(CDC* dc);
    void DrawSideStripGrid(CDC* dc);
    void DrawFrontStripGrid(CDC* dc);
    void DrawBoxGrid(CDC* dc);
    void DrawSection(CDC* dc);
    void DrawSectionSpectrum(CDC* dc, const float* values, int count);
    void DrawTraces(CDC* dc);
    void DrawPickupTrace(CDC* dc, int line, int cursor);
    void DrawRotationCursor(CDC* dc, int cursor);
    void DrawOrderCursor(CDC* dc, int k);
    void DrawCursorStep(CDC* dc, int cursor);
    void DrawCursorOrderTrack(CDC* dc, int k);
    void DrawOrderLevelMark(CDC* dc, int k);
    void DrawRotationCursorFlags(CDC* dc);
    void DrawOrderCursorFlags(CDC* dc);
    void DrawRangeBar(CDC* dc);
    void DrawAllMarks(CDC* dc);
    void DrawFrontAxisLabels(CDC* dc);
    void DrawAmplitudeLabels(CDC* dc);
    void DrawSideAxisLabels(CDC* dc);
    void DrawReadouts(CDC* dc);
    void DrawInfoBlock(CDC* dc);
    void DrawTitle(CDC* dc);
    void DrawRangeLines(CDC* dc);

    TrackRequestBuffers buffers_;
    TrackRequestOutcome request_;
    TrackStepList steps_;
    std::vector<float> averaged_;  // the range's combined power spectrum
    float averagedOverall_ = 0.0f;
    std::vector<float> shown_;  // the averaged spectrum in the amplitude type
    float shownOverall_ = 0.0f;
    int averagedStepCount_ = 0;
    int analysisDone_ = 0;
    int busy_ = 0;
    CSideControls side_;
    CFont panelFont_;
    bool panelFontReady_ = false;
    RECT lastPanelRect_{};
    RECT lastPlotRect_{};
    std::vector<POINT> points_;           // the section spectrum's buffer
    std::vector<POINT> waterfallPoints_;  // one step of the waterfall
    std::vector<OffscaleMark> lowRotation_, highRotation_, lowOrder_, highOrder_;
    Track3DLayout layout_;
    int selectedMarker_ = -1;
    int selectedTrace_ = -1;
    TrackTimeRangeAnswer rangeInfo_;
    int dragRotation_ = -1, dragBar_ = -1, dragOrder_ = -1;
    double playbackStart_ = 0.0, playbackLast_ = 0.0;
    std::array<CTrack3DAxisLink, 3> axisLinks_{CTrack3DAxisLink{*this, 0}, CTrack3DAxisLink{*this, 1},
                                               CTrack3DAxisLink{*this, 2}};
    std::array<CPlotAxis, 3> zoomAxes_{CPlotAxis{axisLinks_[0], false}, CPlotAxis{axisLinks_[1], true},
                                       CPlotAxis{axisLinks_[2], false}};
};

// View type 5, "CB-T-3D": a channel against a rotation channel, order lines of its FFT.
class CCbTrack3DGraph : public CTrack3DGraph {
public:
    CCbTrack3DGraph(const char* name, BYTE flags, CWnd* hostView);

protected:
    TrackFamily Family() const override { return TrackFamily::kConstantBandwidth; }
    const char* KindText() const override { return "CB-T-3D"; }
    const char* TitleText() const override { return "定幅ﾄﾗｯｷﾝｸﾞ"; }
    bool ChannelsPresent() override;
    bool FindChannelTexts(ChannelTexts* out) override;
};
