// The cross-channel panes of a multi view: the auto-correlation (analysis type 10, "自己相関"),
// the cross-correlation (11, "相互相関") and the coherence (8, "ｺﾋｰﾚﾝｽ"). One design for the
// three: a 2D plot of one result (correlation over the lag time, coherence over the frequency)
// of one frame at the analysis time or averaged over the selected range, the side controls that
// scale both axes, the notices that recalculate, zoom and scale it. CCrossChannelGraph holds
// what the three share and reaches the records through the hooks of its kinds; the multi view
// owns the graphs. User-interface thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "graph/crosschannel/crosschannel_files.h"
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

// One text of the info line: what it says and the bytes it is fitted to.
struct InfoText {
    std::string text;
    int width = 8;
};

class CCrossChannelGraph : public CGraphPane,
                           public CGraphSettingsBlocks,
                           protected CPlotAxisHost,
                           protected CCursorSetHost,
                           protected CRangeBarHost {
public:
    CCrossChannelGraph(int paneLayout, int panePosition, int analysisType, int family, CWnd* hostView);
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
    // One frame at `from`, or the average over from .. to; nothing while paused or monitoring.
    void Recalculate(double from, double to);
    // Font, first result, layout and, on the screen, the side controls.
    void CreateSidePanel(CDC* dc);
    void DestroySidePanel();
    void LayoutPane();

    const CrossChannelLayout& layout() const { return layout_; }
    virtual const CrossChannelResult& Result() const = 0;
    // The X position of result point i: lag in ms, or frequency in Hz.
    virtual double PointPosition(int i) const = 0;
    bool SingleFrameMode() const { return ReadInt32At(Options(), 0) == 1; }
    bool Suspended() const { return suspended_ != 0; }
    bool InitialRecalcDone() const { return initialRecalcDone_ != 0; }
    bool CanUndoZoom() const { return xZoomSaved_ || yZoomSaved_; }
    std::size_t PointCapacity() const { return pointBuffer_.size(); }
    virtual CComboBox* XScaleCombo() const = 0;
    virtual CComboBox* YScaleCombo() const = 0;

    // Drawing pieces (crosschannel_drawing.cpp).
    void DrawGrid(CDC* dc);
    void DrawXLabels(CDC* dc);
    void DrawYLabels(CDC* dc);
    void DrawTrace(CDC* dc);
    void DrawTitle(CDC* dc);

    // Cursors, tags, range bar and read-outs (crosschannel_cursors.cpp, crosschannel_readouts.cpp).
    // Cursor lines, cross lines and edge tags are inverted: drawn twice they are gone.
    void DrawCursor(CDC* dc, int cursor) { cursors_.DrawLine(dc, cursor); }
    void DrawCursorCross(CDC* dc, int cursor) { cursors_.DrawCross(dc, cursor); }
    void BuildEdgeCursorLists() { cursors_.BuildOffscaleTabs(); }
    void DrawEdgeTags(CDC* dc) { cursors_.DrawTabs(dc); }
    void DrawRangeBar(CDC* dc);
    int HitTestCursor(POINT point) { return cursors_.HitTestLine(point); }
    int HitTestEdgeTag(POINT point) const { return cursors_.HitTestTab(point); }
    int HitTestRangeBar(POINT point);
    void ApplyCursorSyncRecord(const CursorSyncRecord& record) { cursors_.ApplySync(record); }
    const CursorSyncRecord& cursorSyncRecord() const { return cursors_.syncRecord(); }
    void DrawReadouts(CDC* dc, int monitoring);
    void DrawInfoLine(CDC* dc, int monitoring);
    // The result point at or below a lag time (coherence: a frequency), clamped to the result;
    // -1 without a result.
    int PositionToIndex(double position) const;
    const CCursorSet& cursors() const { return cursors_; }
    const CRangeBar& rangeBar() const { return rangeBar_; }
    const SettingsLine& CursorLine(int cursor) const { return Line(fields_.cursors + 79 * cursor); }
    SettingsLine& MutableCursorLine(int cursor) {
        return *reinterpret_cast<SettingsLine*>(GetSettingsRecord().data() + fields_.cursors + 79 * cursor);
    }

    // CSV and batch files (crosschannel_export.cpp). 0, or -1 with the error record set.
    int WritePickupCsv(const char* path) { return WriteCsv(path, true); }
    int WriteFullCsv(const char* path) { return WriteCsv(path, false); }
    // The default name for request `code` (31 to 33 the pick-up list).
    std::string BuildCsvFileName(int code) const;
    // The result of the frame at the range start into the open data's batch result file.
    int WriteBatchAnalysisFile();

    // Axis requests: 0, or -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    void AutoScale();

protected:
    // The first line of a half-width pane's range read-out: the smaller end.
    virtual std::string HalfWidthRangeStart(double start, double end) const;
    // A kind whose cursor table has columns of its own draws it here and answers true.
    virtual bool DrawOwnCursorTable(CDC* dc, int decimals) { return false; }
    // The kind's info-line texts, cell by cell.
    virtual std::vector<InfoText> InfoLineTexts(bool monitoring) = 0;
    // Shared pieces of them.
    std::string ChannelText(int id) const;
    std::string RateText(int id) const;
    std::string UnitText(int id) const;
    std::string AveragingLabel(bool monitoring) const;
    std::string AveragingCount(bool monitoring) const;
    void OnArrowKey(int key) { cursors_.StepByKey(key); }
    void OnMouse(const DisplayNotice& notice);
    // Removes the inverted overlays from the window before a full redraw.
    void EraseOverlays();
    void DrawOverlays(CDC* dc);
    // CCursorSetHost
    int CursorCount() override { return 8; }
    bool CursorShown(int cursor) override { return CursorLine(cursor).hidden == 0; }
    double CursorPosition(int cursor) override { return CursorLine(cursor).position; }
    int CompareWithCursorRange(double position) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override { return layout_.cursorRow; }
    SIZE CursorTabCell() override { return charSize_; }
    // The figures over the plot (a kind with plots of its own gives its cross lines), snapped
    // onto the result grid (kept when there is no result).
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    RECT CursorPlot() override;
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    void SetCursorPosition(int cursor, double position) override {
        MutableCursorLine(cursor).position = position;
    }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    int CursorSyncKind() override;
    // CRangeBarHost
    RECT RangeBarRect() override { return layout_.rangeBar; }
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override { return charSize_.cx; }

    // The kind's CSV pieces: its channels checked (error `code` names the failing one), the
    // condition block before the averaging lines, the result list.
    virtual bool CsvConditionHead(int code, std::string* head) { return false; }
    virtual CrossChannelCsvList CsvList() const { return {}; }
    // The channel that names the CSV file.
    virtual int CsvNameChannel() const { return Channels().front(); }
    // The averaging kind the CSV names, null for one the kind does not average with.
    virtual const char* CsvAveragingKind(int kind) const;
    // The kind's batch work: the frame's spectra at t written to path (0, kAnalysisNoResult
    // without a whole frame, or -1), and the folder's files combined.
    virtual int WriteBatchFile(const std::string& path, double t) { return -1; }
    virtual void CombineAnalysisFiles(int kind) {}
    // The kind's monitor computations: 0 the newest frame, 1 the overlap average, 2 the
    // trigger average; 1 with a new result.
    virtual int ComputeMonitor(int which) { return 0; }
    virtual void BeginLiveAverage(int limit) {}
    virtual void EndLiveAverage() {}
    // The most frames a live average of `kind` keeps, and the kept spectra's shape.
    virtual int LiveAverageMost(int kind) const { return 999; }
    virtual int LiveColumns() const { return 1; }
    // A kind whose CSV has another layout writes it whole.
    virtual int WriteCsv(const char* path, bool pickup);
    // The averaging lines of the condition block, then the time range, each block with its
    // empty line.
    std::string CsvAveragingAndRangeLines();
    intptr_t OnCsvNotice(const DisplayNotice& notice);
    intptr_t OnBatchFileNotice(const DisplayNotice& notice);
    int TickMonitor();

    virtual bool IsCoherence() const { return false; }
    virtual const char* Title() const = 0;
    virtual const char* KindTag() const = 0;
    virtual void ComputeFrame(double t) = 0;
    virtual void ComputeAveraged(int kind, double from, double to) = 0;
    // Samples a frame of the kind.
    virtual int FrameSamples() const = 0;
    // The channels the result depends on, the one that times the frame first.
    virtual std::vector<int> Channels() const = 0;
    // The number of info cells of the kind's layout rows.
    virtual void LayoutInfoCells(const RECT& pane, const RECT& plot) = 0;
    virtual std::span<const BYTE> Options() const = 0;
    virtual std::span<BYTE> MutableOptions() = 0;
    std::span<const BYTE> Record() const {
        return const_cast<CCrossChannelGraph*>(this)->GetSettingsRecord();
    }

    // The kinds' axis operations (crosschannel_axes.cpp for the correlation panes).
    virtual void ZoomXToRect(const RECT& rect) = 0;
    virtual void ZoomYToRect(const RECT& rect) = 0;
    virtual void StepScale(UINT code) = 0;
    virtual void AutoScaleAxes() = 0;
    virtual void CreateSideControls(CWnd* host) = 0;
    virtual void PlaceSideControls() = 0;
    virtual void DestroySideControls() = 0;
    virtual void SyncScaleCombos() = 0;
    // A side-control relay for this pane; false when it is none of the kind's.
    virtual bool OnSideControl(const DisplayNotice& notice) = 0;
    // The coherence pane tells the host its analysis time (0x409) or its range (0x40A).
    virtual void SendTimeToHost(bool range) {}
    // What the kind sets before every layout.
    virtual void PreparePane() {}
    virtual void RestoreAxes(bool yAxis) = 0;
    // X and Y: ten divisions, the end at start + 10 divisions (a logarithmic axis its decades).
    virtual void NormaliseAxes() = 0;

    std::int32_t Field(std::size_t offset) const { return ReadInt32At(Record(), offset); }
    void SetField(std::size_t offset, std::int32_t value) {
        WriteInt32At(GetSettingsRecord(), offset, value);
    }
    const SettingsLine& Line(std::size_t offset) const {
        return *reinterpret_cast<const SettingsLine*>(Record().data() + offset);
    }
    double RangeStart() const { return ReadDoubleAt(Record(), fields_.timeRange + 4); }
    double RangeEnd() const { return ReadDoubleAt(Record(), fields_.timeRange + 12); }
    void SetSingleFrameMode(bool single) { WriteInt32At(MutableOptions(), 0, single ? 1 : 0); }
    // What every kind's Draw starts with: the side panel, the controls placed and the point
    // buffer sized for the plot. True when the plot area is to be painted.
    bool BeginDraw(CDC* dc, RECT* plot);
    void FillPlot(CDC* dc, const RECT& plot);
    void SelectTextState(CDC* dc, CFont& font);
    void RedrawAfterChange(bool clearInfo);
    void ClearInfoCells();
    bool Monitoring() const;
    // The current state recomputed: the frame at the analysis time (or the followed range's
    // start), else the range.
    void RecalculateCurrent();
    void FollowRange(double start, double end);
    void OnSettingsApplied();
    // The shared notices (crosschannel_graph.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneToggleRangeBar() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
    const void* PaneRangeRecord() override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneAutoscale() override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // Unless monitoring: the result dropped and the pane redrawn when the data was switched or
    // a channel of the result is gone.
    void DropResultIfGone(bool switched);
    // After an axis change: the combos follow and the pane is drawn again.
    void AfterScaleChange();
    // The autoscale a settings change asked for, once there is a result; true when done.
    bool AutoScaleIfPending();
    // Both axes span the plot.
    RECT PlotAxisRect() override;

    CrossChannelFields fields_{};
    CrossChannelLayout layout_;
    CFont controlFont_;
    bool fontCreated_ = false;
    std::int32_t initialRecalcDone_ = 0;
    std::int32_t suspended_ = 0;
    bool xZoomSaved_ = false;
    bool yZoomSaved_ = false;
    RECT layoutPlotRect_{};
    RECT bufferPlotRect_{};
    std::vector<POINT> pointBuffer_;
    CCursorSet cursors_{*this};
    CRangeBar rangeBar_{*this};
    std::int32_t monitorStarted_ = 0;
};

// The two correlation panes: one record, one design; the cross pane adds channel B.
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
    void ZoomXToRect(const RECT& rect) override;
    void ZoomYToRect(const RECT& rect) override;
    void StepScale(UINT code) override;
    void AutoScaleAxes() override;
    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void SyncScaleCombos() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void RestoreAxes(bool yAxis) override;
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
    CorrAxis savedX_{}, savedY_{};
    // X: spin 5500 and scale 5505; Y: spin 5125 and scale 5135.
    CSideControls xSide_;
    CSideControls ySide_;
};

// What the coherence pane and the cross-spectrum panes have alike: the spectrum panes' record,
// a frequency axis and a value axis, and the six side-control slots (X spin, type and scale;
// Y spin, type and scale), the Y type combo only where the value axis may be logarithmic.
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

    // A frequency pane: the X type combo, the frequency labels and lines.
    bool IsCoherence() const override { return true; }
    std::vector<int> Channels() const override;
    std::span<const BYTE> Options() const override;
    std::span<BYTE> MutableOptions() override { return GetOptionsBlock(); }
    void ZoomXToRect(const RECT& rect) override;
    void StepScale(UINT code) override;
    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void SyncScaleCombos() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void SendTimeToHost(bool range) override;
    void RestoreAxes(bool yAxis) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;

    SpectrumGraphSettings settings_{};
    SpectrumPaneOptions options_{};
    CPlotAxis xAxis_{*this, false};
    CPlotAxis yAxis_{*this, true};
    // Spin 5110, X type 5115, X scale 5120, Y spin 5125, Y type 5130, Y scale 5135.
    CSideControls side_;

private:
    bool yTypeCombo_;
};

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
    void ZoomYToRect(const RECT& rect) override;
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
