// CFft2DGraph: the spectrum pane of a multi view (analysis type 5). It shows the one-sided
// power spectrum, or power spectral density, of one channel: of one frame at a time position,
// averaged over a time range or over the analysis-result files of the data folder, or live
// while monitoring (the newest samples, the data manager's real-time spectrum or the stored
// trigger waveforms). The multi view owns it; it reads the channel through the current data
// manager (graph context). User-interface thread; the monitor routines run while the caller
// holds "dtAccessMutext".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/fft2d_spectrum.h"
#include "graph/spectrum/spectrum_pane.h"
#include "platform/gdi_object.h"

class CComboBox;
class CSpinButtonCtrl;
class CDataManager;
struct ChanData;
struct ChanInfo;
struct DataChannel;

// The side controls beside the plot: id 5110 + 5 x kind + pane position; the host view relays
// their notifications with these codes (view type in wParam's low byte, pane position in its
// high word, the spin delta in lParam).
enum Fft2DSideControl {
    kSideXSpin,
    kSideXType,
    kSideXScale,
    kSideYSpin,
    kSideYType,
    kSideYScale,
    kSideCount
};
constexpr UINT kSideControlBaseId = 5110;
constexpr UINT kSideControlCodes[kSideCount] = {
    SideControlCode(kSideControlBaseId),      SideControlCode(kSideControlBaseId + 5),
    SideControlCode(kSideControlBaseId + 10), SideControlCode(kSideControlBaseId + 15),
    SideControlCode(kSideControlBaseId + 20), SideControlCode(kSideControlBaseId + 25)};

// Cursor moves exchanged with other graphs: cursor index[i] is at position[i] Hz, i < count.
// (CursorSyncRecord, graph/core/cursor_sync_record.h)

// The cells of the pane, laid out at every drawing.
struct Fft2DLayout {
    RECT underPlot[4]{};  // X start label, X spin, X scale type, X scale
    RECT ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT xMaxLabel{}, yMinLabel{}, yMaxLabel{};
    RECT markerRow{}, rangeBar{}, title{};
    std::vector<RECT> infoLines;      // 8 cells
    std::vector<RECT> cursorTitle;    // 1, or 2 in a half-width pane
    std::vector<RECT> cursorSummary;  // 2
    std::vector<RECT> cursorHeader;   // 3
    std::vector<RECT> cursorRows;     // 5 per row
    std::vector<RECT> calibration;    // 4 rows of label, value and unit
    int rowCount = 0;
};

class CFft2DGraph : public CSpectrumPane,
                    public CGraphSettingsBlocks,
                    private CRangeBarHost,
                    private CPlotAxisHost,
                    private CCursorSetHost {
public:
    static constexpr int kMonitorMaxLines = CFft2DSpectrum::kMonitorMaxLines;

    CFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CFft2DGraph() override;

    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;

    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override { return cursors_.dragCursor() != -1 || rangeBar_.IsDragging(); }
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // The time position is the time axis's start.
    void SetTimePosition(double time) override { settings_.timeAxis.position = time; }
    // The analysed frame's time; its step follows from the FFT settings.
    double GetTimePosition() override { return settings_.timeAxis.position; }
    void BeginMonitor() override;
    void EndMonitor() override;
    // A live tick: CopyMonitor takes the newest frame (or the real-time or trigger spectra)
    // under "dtAccessMutext"; DrawMonitor computes the spectrum and draws after it (alone, it
    // does both).
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;

    // First-draw work: the first result.
    virtual void PrepareDraw(CDC* dc);
    // The result of recorded data: one frame at t0, or the range t0 .. t1; nothing while paused
    // or monitoring.
    virtual void Recalculate(double t0, double t1);
    virtual void ComputeFrameSpectrum(double t);
    // 1 when a new result exists.
    virtual int ComputeMonitorSpectrum();
    virtual void ComputeRangeFrames(double t0, double t1);
    // 0 peak hold, 1 arithmetic mean, 2 exponential mean.
    virtual void AverageFrames(int mode);
    virtual void WriteCsvConditions(const char* name, const char* unit, double rate, plat::File* file);
    // A file name without folder for the open data file; kinds 31 to 33 are pick-up lists and
    // 82 asks for ".OW". out holds at least 257 bytes.
    virtual char* BuildCsvFileName(char* out, int kind);
    // Fits both axes to the display spectrum.
    virtual void AutoScale();
    virtual void DrawMonitorTrace(CDC* dc);
    virtual void DrawTrace(CDC* dc);
    virtual void DrawInfoPanel(CDC* dc, int live);
    virtual void DrawTitle(CDC* dc);
    // Empty the scale combo and fill it with the list of the axis's scale type.
    virtual void FillXScaleCombo();
    virtual void FillYScaleCombo();
    // Select the axis's scale type; dB forces a linear Y and disables the Y type combo.
    virtual void SyncXScaleTypeCombo();
    virtual void SyncYScaleTypeCombo();
    // Select the first item that matches the axis's step, else item 0.
    virtual void SelectXScaleItem();
    virtual void SelectYScaleItem();

    // Drawing.
    void PlaceSideControls();
    void DestroySideControls();
    void DrawGrid(CDC* dc);
    void DrawXAxisLabels(CDC* dc);
    void DrawYAxisLabels(CDC* dc);
    // The host-window rectangles that Invalidate(flags) invalidates.
    std::vector<RECT> InvalidationRects(int flags);
    CComboBox* SideCombo(int kind) const;
    CSpinButtonCtrl* SideSpin(int kind) const;

    // Layout, information lines and axis scaling.
    void LayoutInfoPanel();
    // 0, or -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    // Whether the last zoom changed the axis, so an undo restores it.
    bool CanUndoZoom(bool yAxis) const { return (yAxis ? yAxis_ : xAxis_).CanUndo(); }
    // 89: the shown cursors onto the highest peaks; 90: the same peaks by frequency.
    void PlacePeakCursors(int code);
    // The X pixel of a value in the plot, not clamped; false when the axis cannot be drawn.
    bool XValueToPixel(double value, int* x);
    // The X or Y value at a pixel of the plot, clamped to the axis.
    bool PixelToXValue(int x, double* value);
    bool PixelToYValue(int y, double* value);
    // The row of a value in the plot, kept in the drawable range.
    bool YValueToPixel(double value, int* y);

    // Cursors (the kit's cursor set), off-scale tabs, range bar and read-out.
    void DrawMonitorCursor(CDC* dc, const SettingsLine& cursor);
    void DrawCursors(CDC* dc);
    void BuildOffscaleTabs() { cursors_.BuildOffscaleTabs(); }
    void DrawOffscaleTabs(CDC* dc) { cursors_.DrawTabs(dc); }
    void DrawTimeBar(CDC* dc);
    // 0 start handle, 1 end handle, 2 the band between, -1 none.
    int HitTestTimeBar(POINT point);
    void DrawCursorReadout(CDC* dc, int live);
    // Feed the open cursor dB-calibration dialog (fft2d_db_cal_link.cpp).
    void UpdateDbCalDlgMarker();
    void UpdateDbCalDlgValue();
    void ApplyCursorSync(const CursorSyncRecord& record) { cursors_.ApplySync(record); }
    // Cursors, tabs and range bar drawn once more on the host window, unless monitoring.
    void EraseOverlays();
    const Fft2DLayout& layout() const { return layout_; }
    const std::vector<OffscaleTab>& leftTabs() const { return cursors_.leftTabs(); }
    const std::vector<OffscaleTab>& rightTabs() const { return cursors_.rightTabs(); }
    // The per-trigger spectra of the monitor averaging, newest first.
    const std::vector<TriggerSpectrum>& triggerHistory() const { return spectrum_.triggerHistory(); }
    bool MonitorStarted() const { return monitorStarted_ != 0; }
    // Points the trace of a draw (or of a monitor draw) may take.
    std::size_t TracePointCapacity(bool monitor) const {
        return (monitor ? monitorPointBuffer_ : pointBuffer_).size();
    }
    // The record last sent to the host.
    const CursorSyncRecord& cursorSync() const { return cursors_.syncRecord(); }
    // The cursor being dragged and the one the arrow keys move, -1 when none.
    int DragCursor() const { return cursors_.dragCursor(); }
    int KeyCursor() const { return cursors_.keyCursor(); }
    // The range-bar part being dragged, -1 when none.
    int DraggedTimeBarPart() const { return rangeBar_.dragPart(); }

    int FetchRealtimeSpectrum();
    int ComputeTriggerSpectra();
    // One monitor redraw's computation by the monitor averaging settings; 1 with a new result.
    int UpdateMonitorSpectrum();
    // UpdateMonitorSpectrum's halves: what was taken (1 a new result, kFramePending a frame
    // whose spectrum is still to be computed, 0 nothing), then the result made ready for display.
    static constexpr int kFramePending = 2;
    int CopyMonitorSpectrum();
    int FinishMonitorSpectrum(int copied);
    void CopyMonitorTick(CDC* dc);
    void ConvertToDisplay(const float* values, int count, double overallValue);
    double ConvertValue(double value, double frequency) { return spectrum_.ConvertValue(value, frequency); }
    // The dB reference of the channel; -1 when the channel or its record is missing.
    int GetDbReference(double* out) { return spectrum_.GetDbReference(out); }
    int FindMaxLine() const { return spectrum_.FindMaxLine(); }
    int FrequencyToLine(double frequency) const { return spectrum_.FrequencyToLine(frequency); }
    // rangeStart = t, rangeEnd = t + one frame, for an analog channel.
    void SetFrameTimeRange(double t);
    int CompareWithXRange(double value) const;
    void UpdateDbAdjustReadout() { spectrum_.UpdateDbAdjustReadout(); }
    void ApplyDbAdjust() { spectrum_.ApplyDbAdjust(); }
    void UpdateSensitivityReadout() { spectrum_.UpdateSensitivityReadout(); }
    void ApplySensitivity() { spectrum_.ApplySensitivity(); }

    // Exports: 0, or -1 with the error record set.
    int WritePeakCsv(const char* path);
    int WriteSpectrumCsv(const char* path);
    char* BuildChannelCsvFileName(char* out, int channelId);
    int WriteAnalysisResult();
    // 0 maximum, 1 mean, 2 exponential over the readable analysis-result files.
    void CombineAnalysisFiles(int mode);

    int FrameSize() const { return spectrum_.FrameSize(); }

    // The settings record and the options block, as saved and shared with the settings dialog.
    SpectrumGraphSettings& settings() { return settings_; }
    const SpectrumGraphSettings& settings() const { return settings_; }
    SpectrumPaneOptions& options() { return options_; }  // singleFrame and the two read-out switches

    // The result set, replaced by every computation.
    const Fft2DResult& ResultSet() const { return spectrum_.ResultSet(); }
    // Whether the next draw computes the result first; a paused pane computes nothing.
    void SetComputed(bool computed) { res().computed = computed ? 1 : 0; }
    void SetPaused(bool paused) { res().paused = paused ? 1 : 0; }
    // Marks a computation as running, so drawing and other computations keep out.
    void SetBusy(bool busy) { res().busy = busy ? 1 : 0; }
    void SetAveragedCount(int count) { res().averagedCount = count; }
    // Shows the first `count` values of a display spectrum as computed.
    void ShowSpectrum(std::vector<float> display, int count, double lineSpacing, float overall = 0.0f);

private:
    // The shared notices (fft2d_graph.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    SpectrumGraphSettings& SpectrumSettings() override { return settings_; }
    void PaneToggleRangeBar() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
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
    // Unless monitoring: the result marked, the overlays and read-outs off, the pane drawn.
    void ResetResult(std::int32_t computed);
    template <class Change>
    void ChangeScale(Change change);
    // The time position and the channel to the host.
    void SendTimePosition();

    void RecalculateCurrent();
    void RecalculateSingleFrameTimes();
    void FollowTimeRange(double start, double end);
    void SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RedrawAfterChange();
    void RebuildAxes();
    void ApplyAveraging(const DisplayNotice& notice);
    void CancelAveraging();
    intptr_t ExportCsv(const DisplayNotice& notice, bool spectrum, bool recalculate);
    int WriteCsv(const char* path, bool spectrum);
    void DefaultSettings();
    void CreateSideControls();
    void FillPlot(CDC* dc, const RECT& plot);
    void DrawTraceInto(CDC* dc, std::vector<POINT>& buffer);
    void SelectTextState(CDC* dc);
    void OnSideControl(int kind, int delta);
    // The type and the scale combo of an axis follow its new type.
    void SetScaleType(bool yAxis, int type);
    void StepScaleItem(bool yAxis, int step);
    void SyncSideControls();
    void OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key) { cursors_.StepByKey(key); }
    void ClearReadouts();
    // Cursors, tabs and range bar in their inverted state: drawn once more they are removed.
    void DrawOverlays(CDC* dc);
    void RedrawAfterOverlays();
    // The range bar spans the whole measured time.
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    // The axes are the record's frequency and amplitude axes over the plot.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;
    // The cursors are the record's eight pick-ups on the frequency axis.
    int CursorCount() override;
    bool CursorShown(int cursor) override;
    double CursorPosition(int cursor) override;
    int CompareWithCursorRange(double position) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    SIZE CursorTabCell() override;
    // Their figures: lines and crosses over the plot, snapped onto the spectrum's lines.
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override { return XValueToPixel(position, pixel); }
    bool PixelToCursor(int pixel, double* position) override { return PixelToXValue(pixel, position); }
    RECT CursorPlot() override;
    CursorClip CursorLineClip() override { return CursorClip::kWithEdges; }
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    void SetCursorPosition(int cursor, double position) override {
        settings_.pickup[cursor].position = position;
    }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    int CursorSyncKind() override { return kCursorSyncFrequency; }

    Fft2DResult& res() { return spectrum_.ResultSet(); }
    const Fft2DResult& res() const { return spectrum_.ResultSet(); }

    SpectrumGraphSettings settings_{};
    CFft2DSpectrum spectrum_{settings_};
    std::int32_t monitorStarted_ = 0;
    RECT plotRectSeen_{};
    // The last CopyMonitor's outcome, for the DrawMonitor after it.
    bool monitorCopied_ = false;
    bool monitorPaused_ = false;
    int monitorCopy_ = 0;
    RECT pointRectSeen_{};
    std::vector<POINT> pointBuffer_;         // (plot width x 4 + 100) points
    std::vector<POINT> monitorPointBuffer_;  // the same while monitoring
    SpectrumPaneOptions options_{};
    Fft2DLayout layout_;
    CRangeBar rangeBar_{*this};
    CCursorSet cursors_{*this};
    CPlotAxis xAxis_{*this, false};
    CPlotAxis yAxis_{*this, true};
    CSideControls side_{kSideControlBaseId, {std::begin(kSideControlCodes), std::end(kSideControlCodes)}};
    CFont sideFont_;
    bool sideFontMade_ = false;
    std::unique_ptr<CFont> textFont_;  // labels and read-outs, in the height of the DC drawn on
};

// The factory's constructor of the FFT-2D pane.
CGraph2D* CreateFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
