// The cross-channel panes of a multi view: the auto-correlation (analysis type 10, "自己相関"),
// the cross-correlation (11, "相互相関") and the coherence (8, "ｺﾋｰﾚﾝｽ"). One design for the
// three: a 2D plot of one result (correlation over the lag time, coherence over the frequency)
// of one frame at the analysis time or averaged over the selected range, the side controls that
// scale both axes, the notices that recalculate, zoom and scale it. CCrossChannelGraph holds
// what they and the cross-spectrum panes share, made of the parts of crosschannel_parts.h, and
// reaches the records through its kinds' interfaces (crosschannel_kind.h); the multi view owns
// the graphs. User-interface thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graph/core/analysis_channel.h"
#include "graph/core/cursor_set.h"
#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "graph/crosschannel/crosschannel_kind.h"
#include "graph/crosschannel/crosschannel_parts.h"
#include "platform/gdi_object.h"

// The cells of a pane, laid out at every drawing.
struct CrossChannelLayout {
    RECT xSpin{}, xTypeCombo{}, xScaleCombo{}, ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT xMinLabel{}, xMaxLabel{}, yMinLabel{}, yMaxLabel{}, cursorRow{}, rangeBar{}, title{};
    std::vector<RECT> rangeTextCells;
    std::vector<RECT> rangeDeltaCells;
    std::vector<RECT> cursorDeltaCells;  // the correlation panes, with two cursors shown
    std::vector<RECT> cursorTableCells;
    std::vector<RECT> infoCells;
    int cursorTableRows = 0;
};

// Where the fields the three kinds share lie in their settings records.
struct CrossChannelFields {
    std::size_t tySyncOff, contourSyncOff, trackingSyncOff, gridOff;
    std::size_t traceLine, cursors;  // SettingsLine, and the first of eight
    std::size_t analysisTime;        // double
    std::size_t timeRange;           // the 40-byte range record: bar switch, start, end
    std::size_t realtimeAveraging, batchAveraging;
    std::size_t autoscaleDone;
    std::size_t cursorSyncOff;
};

// What the kinds share. Its members by file: crosschannel_graph.cpp: construction, layout, draw
// order, invalidation, the family's own notices, data events, recalculation, range to frames,
// zoom; crosschannel_live_pane.cpp: monitoring; crosschannel_cursors.cpp: PositionToIndex and
// the cursor level line. Its parts (crosschannel_parts.h) hold the rest, each in its own file.
class CCrossChannelGraph : public CGraphPane,
                           public CGraphSettingsBlocks,
                           protected CPlotAxisHost,
                           protected CCrossChannelKind,
                           protected CCrossChannelLiveKind,
                           protected CCrossChannelPanelKind,
                           protected CCrossChannelFileKind,
                           protected CCrossChannelAxisKind {
public:
    // The X axis's linear steps come from `xList` (lag times or frequencies).
    CCrossChannelGraph(int paneLayout, int panePosition, int analysisType, int family, CWnd* hostView,
                       PlotScaleList xList);
    ~CCrossChannelGraph() override;

    // The base rectangle; its top a row lower while the range bar shows (not while monitoring).
    RECT* GetPlotRect(RECT* rect) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // Monitoring (crosschannel_live_pane.cpp): the kept frames sized at the start, the newest
    // result computed and drawn at every tick, nothing while suspended.
    void BeginMonitor() override;
    void EndMonitor() override;
    void DrawMonitor(CDC* dc) override;
    bool MonitorStarted() const { return monitorStarted_ != 0; }
    void SetTimePosition(double time) override {
        WriteDoubleAt(GetSettingsRecord(), fields_.analysisTime, time);
    }
    double GetTimePosition() override { return ReadDoubleAt(GetSettingsRecord(), fields_.analysisTime); }

    // The selected range becomes the frame from t (analog first channel only).
    void SetRangeToFrame(double t);
    // The selected range becomes the averaging's frames from t: `frameCount` frames that
    // advance by the frame less its overlap, and one sample more.
    void SetRangeToFrames(double t);
    // A range chosen on the range bar or followed from another pane: no longer the frame.
    void SetChosenRange(double start, double end);
    // One frame at `from`, or the average over from .. to; nothing while paused or monitoring.
    void Recalculate(double from, double to);
    // Font, first result, layout and, on the screen, the side controls.
    void CreateSidePanel(CDC* dc);
    void LayoutPane();

    const CrossChannelLayout& layout() const { return layout_; }
    virtual const CrossChannelResult& Result() const = 0;
    // The X position of result point i: lag in ms, or frequency in Hz.
    virtual double PointPosition(int i) const = 0;
    bool SingleFrameMode() const { return ReadInt32At(Options(), 0) == 1; }
    bool Suspended() const { return suspended_ != 0; }
    bool InitialRecalcDone() const { return initialRecalcDone_ != 0; }
    std::size_t PointCapacity() const { return pointBuffer_.size(); }
    // The result point at or below a lag time (coherence: a frequency), clamped to the result;
    // -1 without a result.
    int PositionToIndex(double position) const;

    // The parts: cursors and range bar, read-outs, files.
    CCursorSet& cursors() { return overlays_.set(); }
    CCrossChannelCursors& overlays() { return overlays_; }
    CCrossChannelReadouts& readouts() { return readouts_; }
    CCrossChannelExport& exports() { return exports_; }
    const SettingsLine& CursorLine(int cursor) const { return Line(fields_.cursors + 79 * cursor); }
    SettingsLine& MutableCursorLine(int cursor) {
        return *reinterpret_cast<SettingsLine*>(GetSettingsRecord().data() + fields_.cursors + 79 * cursor);
    }

    // Axis requests, each zoom undone by the kit axes: 0, or -1 when the rectangle misses the
    // plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom() { UndoAxesZoom(xAxis_, yAxis_); }
    bool CanUndoZoom() const { return xAxis_.CanUndo() || yAxis_.CanUndo(); }

protected:
    friend class CCrossChannelCursors;
    friend class CCrossChannelPainter;
    friend class CCrossChannelReadouts;
    friend class CCrossChannelExport;
    friend class CCrossChannelNotices;

    // The kinds' shared level line: the result at the cursor on the linear Y axis.
    int CursorLevelLines(int cursor, CursorCrossLine lines[2]) override;
    // The generic CSV list of the kind's pieces.
    int WriteCsv(const char* path, bool pickup) override { return exports_.WriteListCsv(path, pickup); }
    // Both axes span the plot.
    RECT PlotAxisRect() override;
    void PaneViewChanged() override { layoutPlotRect_ = RECT{}; }
    int TickMonitor();

    std::span<const BYTE> Record() const {
        return const_cast<CCrossChannelGraph*>(this)->GetSettingsRecord();
    }
    std::int32_t Field(std::size_t offset) const { return ReadInt32At(Record(), offset); }
    void SetField(std::size_t offset, std::int32_t value) {
        WriteInt32At(GetSettingsRecord(), offset, value);
    }
    const SettingsLine& Line(std::size_t offset) const {
        return *reinterpret_cast<const SettingsLine*>(Record().data() + offset);
    }
    double RangeStart() const { return ReadDoubleAt(Record(), fields_.timeRange + 4); }
    double RangeEnd() const { return ReadDoubleAt(Record(), fields_.timeRange + 12); }
    // The analysed range the read-out and the CSV files say (ShownAnalysisSpan).
    AnalysisSpan ShownRange() const;
    void SetSingleFrameMode(bool single) { WriteInt32At(MutableOptions(), 0, single ? 1 : 0); }
    // What every kind's Draw starts with: the side panel, the controls placed and the point
    // buffer sized for the plot. True when the plot area is to be painted.
    bool BeginDraw(CDC* dc, RECT* plot);
    void RedrawAfterChange(bool clearInfo);
    void ClearInfoCells();
    bool Monitoring() const;
    // The current state recomputed: the frame at the analysis time (or the followed range's
    // start), else the range.
    void RecalculateCurrent();

    CrossChannelFields fields_{};
    CrossChannelLayout layout_;
    CFont controlFont_;
    bool fontCreated_ = false;
    std::int32_t initialRecalcDone_ = 0;
    std::int32_t suspended_ = 0;
    RECT layoutPlotRect_{};
    RECT bufferPlotRect_{};
    std::vector<POINT> pointBuffer_;
    std::int32_t monitorStarted_ = 0;
    // The stored range is the single frame at the time position (as SetRangeToFrame sets it, or
    // as loaded), not one chosen.
    bool rangeIsFrame_ = true;
    CPlotAxis xAxis_;
    CPlotAxis yAxis_{*this, true};
    CCrossChannelCursors overlays_{*this};
    CCrossChannelPainter painter_{*this};
    CCrossChannelReadouts readouts_{*this};
    CCrossChannelExport exports_{*this};
    CCrossChannelNotices notices_{*this};
};

// The two correlation panes: one record, one design; the cross pane adds channel B. Members by
// file: correlation_graph.cpp: record, axes, side controls, info cells; crosschannel_export.cpp:
// CSV pieces and batch files; crosschannel_live_pane.cpp: the monitor computation.
class CCorrelationGraph : public CCrossChannelGraph {
public:
    CCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView, bool cross);

    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    const CrossChannelResult& Result() const override { return computation_.result(); }
    double PointPosition(int i) const override;
    CComboBox* XScaleCombo() const override { return xSide_.Combo(1); }
    CComboBox* YScaleCombo() const override { return ySide_.Combo(2); }

    CorrGraphSettings& settings() { return settings_; }
    CorrDisplayOptions& options() { return options_; }

protected:
    const char* Title() const override { return computation_.cross() ? "相互相関" : "自己相関"; }
    const char* KindTag() const override { return computation_.cross() ? "CCF" : "ACF"; }
    void ComputeFrame(double t) override { computation_.ComputeFrame(t); }
    void ComputeAveraged(int kind, double from, double to) override {
        computation_.ComputeAveraged(kind, from, to);
    }
    std::vector<int> Channels() const override;
    int FrameSamples() const override;
    void LayoutInfoCells(const RECT& pane, const RECT& plot) override;
    std::vector<InfoText> InfoLineTexts(bool monitoring) override;
    std::span<const BYTE> Options() const override;
    std::span<BYTE> MutableOptions() override { return GetOptionsBlock(); }
    void StepScale(UINT code) override;
    void AutoScaleAxes() override;
    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void SyncScaleCombos() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void NormaliseAxes() override;
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    bool CsvConditionHead(int code, std::string* head) override;
    CrossChannelCsvList CsvList() const override;
    int CsvNameChannel() const override { return settings_.channelA; }
    int WriteBatchFile(const std::string& path, double t) override;
    void CombineAnalysisFiles(int kind) override;
    int ComputeMonitor(int which) override;
    void BeginLiveAverage(int limit) override { computation_.BeginMonitor(limit); }
    void EndLiveAverage() override { computation_.EndMonitor(); }
    int LiveColumns() const override { return 1; }

private:
    CorrGraphSettings settings_{};
    CorrDisplayOptions options_{};
    CCorrelationComputation computation_;
    // X: spin 5500 and scale 5505; Y: spin 5125 and scale 5135.
    CSideControls xSide_;
    CSideControls ySide_;
};

// What the coherence pane and the cross-spectrum panes have alike: the spectrum panes' record,
// a frequency axis and a value axis, and the six side-control slots (X spin, type and scale;
// Y spin, type and scale), the Y type combo only where the value axis may be logarithmic.
// Members by file: frequency_pane.cpp: record, channels, host time, side controls;
// crosschannel_export.cpp: the averaging kinds the CSV names.
class CFrequencyPaneGraph : public CCrossChannelGraph {
public:
    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;
    int SaveSettings(plat::File* file) override;
    CComboBox* XScaleCombo() const override { return side_.Combo(kXScale); }
    CComboBox* YScaleCombo() const override { return side_.Combo(kYScale); }

    SpectrumGraphSettings& settings() { return settings_; }
    SpectrumPaneOptions& options() { return options_; }

protected:
    enum SideSlot { kXSpin, kXType, kXScale, kYSpin, kYType, kYScale };
    // The frequency panes average by mean or exponential mean.
    const char* CsvAveragingKind(int kind) const override;

    CFrequencyPaneGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView, bool yTypeCombo);

    bool IsCoherence() const override { return true; }
    std::vector<int> Channels() const override;
    std::span<const BYTE> Options() const override;
    std::span<BYTE> MutableOptions() override { return GetOptionsBlock(); }
    void StepScale(UINT code) override;
    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void SyncScaleCombos() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void SendTimeToHost(bool range) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;

    SpectrumGraphSettings settings_{};
    SpectrumPaneOptions options_{};
    // Spin 5110, X type 5115, X scale 5120, Y spin 5125, Y type 5130, Y scale 5135.
    CSideControls side_;

private:
    bool yTypeCombo_;
};

// The coherence pane. Members by file: coherence_graph.cpp: record, axes, info cells;
// crosschannel_export.cpp: CSV pieces and batch files; crosschannel_live_pane.cpp: the monitor
// computation.
class CCoherenceGraph : public CFrequencyPaneGraph {
public:
    CCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView);

    int LoadSettings(plat::File* file, const char* version) override;
    const CrossChannelResult& Result() const override { return computation_.result(); }
    double PointPosition(int i) const override { return i * computation_.result().step; }

protected:
    const char* Title() const override { return "ｺﾋｰﾚﾝｽ"; }
    const char* KindTag() const override { return "COH"; }
    void ComputeFrame(double t) override { computation_.ComputeFrame(t); }
    void ComputeAveraged(int kind, double from, double to) override {
        computation_.ComputeAveraged(kind, from, to);
    }
    int FrameSamples() const override { return computation_.FrameSize(); }
    void LayoutInfoCells(const RECT& pane, const RECT& plot) override;
    std::vector<InfoText> InfoLineTexts(bool monitoring) override;
    void AutoScaleAxes() override;
    void PreparePane() override;
    void NormaliseAxes() override;
    PlotAxisRange PlotAxisOf(bool vertical) override;
    bool CsvConditionHead(int code, std::string* head) override;
    CrossChannelCsvList CsvList() const override;
    int CsvNameChannel() const override { return settings_.analysis.channel; }
    int WriteBatchFile(const std::string& path, double t) override;
    void CombineAnalysisFiles(int kind) override;
    int ComputeMonitor(int which) override;
    void BeginLiveAverage(int limit) override { computation_.BeginMonitor(limit); }
    void EndLiveAverage() override { computation_.EndMonitor(); }
    int LiveAverageMost(int kind) const override { return kind == 2 ? 16 : 999; }
    int LiveColumns() const override { return 3; }

private:
    CCoherenceComputation computation_;
};

// The factory's constructors.
CGraph2D* CreateAutoCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView);
CGraph2D* CreateCrossCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView);
CGraph2D* CreateCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView);
