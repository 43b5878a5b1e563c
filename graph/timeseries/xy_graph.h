// CXyGraph: the X-Y graph as a pane of a multi view (analysis type 4). It plots every analog
// pair of one X-Y group of the test condition, X channel against Y channel, over the pane's
// time range, with a scale bar per pair, two markers whose crosshairs ride the selected pair's
// trajectory, a range bar over the measured time, the pair combo and three spins beside the
// plot, zoom of the selected pair with one undo, and the values at marker 0. Its settings are
// the T-Y record (xy_settings.h), so switching a pane between T-Y and X-Y carries the bytes.
// Display ranges changed here live in the group of the test condition, so every pane of the
// group sees them. The multi view owns it. User-interface thread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/condition/condition_records.h"
#include "graph/core/cursor_set.h"
#include "graph/core/cursor_sync_record.h"
#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/timeseries/ty_csv_export.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/xy_live.h"
#include "platform/gdi_object.h"

class CComboBox;
class CSpinButtonCtrl;

// The side controls: id 5140 + 5 x slot + pane position; the host view relays them with
// these codes.
enum XySideControl { kXyPairCombo, kXySpinA, kXySpinB, kXySpinHorz, kXySideCount };
constexpr UINT kXySideControlBaseId = 5140;
constexpr UINT kXySideControlCodes[kXySideCount] = {
    SideControlCode(kXySideControlBaseId), SideControlCode(kXySideControlBaseId + 5),
    SideControlCode(kXySideControlBaseId + 10), SideControlCode(kXySideControlBaseId + 15)};

// The rectangles of the side panel and of the scales, laid out before every drawing.
struct XyLayout {
    RECT combo{}, spinA{}, spinHorz{}, spinB{};
    RECT xScale{}, yScale{}, rangeBar{}, groupName{}, title{};
    std::vector<RECT> rangeRects;   // the time range: 1 line, 2 in a half-width pane
    std::vector<RECT> deltaTRects;  // "⊿T" and the range's length
    std::vector<RECT> markerRects;  // per marker: legend line, time
    std::vector<RECT> deltaRects;   // "⊿X", its value, "⊿Y", its value
    std::vector<RECT> rowRects;     // per pair row: legend, X name, value, unit, Y name, value, unit
    int rowCapacity = 0;
};

class CXyGraph : public CGraphPane,
                 public CGraphSettingsBlocks,
                 private CRangeBarHost,
                 private CCursorSetHost,
                 private CPlotAxisHost {
public:
    CXyGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CXyGraph() override;

    // The pane less the side panel, the rows of the pairs' own X scales below and the cells of
    // their Y scales to the left, and the range bar's row when it shows; never inverted.
    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override { return markerSet_.dragCursor() >= 0 || rangeBar_.IsDragging(); }
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    // Takes the markers off (flag 0) and destroys the side controls before the display changes.
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    std::span<BYTE> GetSettingsRecord() override;

    // The live display (xy_live.cpp). CopyMonitor runs while the frame holds "dtAccessMutext"
    // and takes the new samples (or, on the first tick of the dot display, the dot buffers'
    // cells) and the live values out of the data manager; DrawMonitor draws them after it
    // (alone, it does both and needs the mutex held).
    void BeginMonitor() override;
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;
    // Every live cursor moved to its channel's newest sample: what came during a pause is skipped.
    void ResyncLiveCursors();
    bool IsLiveReady() const { return liveReady_; }
    bool IsPaused() const { return paused_; }
    // The dot path: every pair's dot buffer painted, its new samples drawn as dots, and the
    // data manager's buffers of the group kept in step with it or cleared.
    void DrawRtXYBuffers(CDC* dc);
    void SyncRtXYBuffers();
    void ClearRtXYBuffers();

    // The files of the group's channels over a time range (xy_csv.cpp): 0, or -1 with the error
    // record filled; an earlier file of the same name stays as it was on failure.
    int WriteStatisticsCsv(const char* path, double t0, double t1, int kind);
    int WriteWaveformCsv(const char* path, double t0, double t1, int step);
    // The open data file's title with ".Pickup.XY" (statistics notices) or ".XY" and ".CSV".
    std::string BuildCsvFileName(int code);

    // Shows group `index` (-1: checks the current one); a group past the last becomes the last
    // one, -1 when the condition has none.
    virtual void SelectGroup(int index);
    virtual void StepGroup(int step);

    TyGraphSettings& settings() { return settings_; }
    const XyLayout& layout() const { return layout_; }
    // Draws every drawable pair of the group from the recorded samples in the time range.
    void DrawPairs(CDC* dc);

    // Layout.
    void LayoutSidePanel();
    RECT GetSidePanelRect();

    // Markers: where the selected pair is at a time (offsets from the plot's left and up from
    // its bottom; the sample indices in index), 0 or -1.
    int MarkerToPlotPoint(int index[2], POINT* point, double timeMs);
    // The crosshair of marker 0 or 1, inverted: drawn twice it is gone.
    void DrawMarker(CDC* dc, int marker);
    int HitTestMarker(POINT point);
    // The time of one arrow-key press: 0 without a drawable selected pair, -1 when no pair is
    // selected, else the larger sample period.
    double GetMarkerKeyStep();
    void BuildMarkerSync(int marker);
    void ApplyMarkerSync(const CursorSyncRecord& record) { markerSet_.ApplySync(record); }
    const CursorSyncRecord& markerSync() const { return markerSync_; }
    int selectedMarker() const { return markerSet_.keyCursor(); }
    // Both crosshairs taken off on the host window, unless monitoring.
    void EraseMarkers();

    // The range bar over the whole measured time; 0 start, 1 end, 2 band or -1.
    void DrawRangeBar(CDC* dc);
    int HitTestRangeBar(POINT point);
    int DraggedRangePart() const { return rangeBar_.dragPart(); }

    // Zoom of the selected pair: 0, or -1 when the rectangle misses the plot.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const { return xAxis_.CanUndo() || yAxis_.CanUndo(); }
    // Notices 58 to 61: the selected pair's X or Y limits halved or doubled.
    void ScaleSelectedPairRange(UINT code);

    // Scales, caption, print title and the read-out panel.
    void DrawXScales(CDC* dc);
    void DrawYScales(CDC* dc);
    void DrawCaption(CDC* dc);
    void DrawPairTitle(CDC* dc);
    void DrawReadouts(CDC* dc, int monitoring, int clearRows);
    void ClearReadouts();

    // The pair combo: one item per pair with both channels, the pair index as item data.
    void FillPairCombo();
    void SelectPairInCombo();
    CComboBox* PairCombo() const;
    CSpinButtonCtrl* SideSpin(int slot) const;

private:
    // The shared notices (xy_graph.cpp).
    void PaneApplySettings() override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneReplaced() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneToggleRangeBar() override;
    void PaneRangeDragEnded(PaneRangeSource source, const void* record) override;
    const void* PaneRangeRecord() override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // After a group change: the pairs chosen again, the selection frame redrawn, a new layout.
    void AfterGroupChange();
    // Unless monitoring: markers and read-outs off, the pairs (or the first group) chosen
    // again, the pane drawn.
    void RedoSelection(bool reselect);

    XYGroup* Group();
    // The selected pair when it is one of the group's, else null.
    XYGroupChan* SelectedPair();
    void DrawGrid(CDC* dc, const RECT& plot);
    void Relayout();
    void SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateSideControls(CDC* dc);
    void PlaceSideControls();
    void OnSideControl(int slot, int delta);
    void OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key) { markerSet_.StepByKey(key); }
    void Reselect();
    // The live tick's halves (xy_live.cpp).
    void CopyLiveSamples(bool needBuffer);
    void CopyLiveValues();
    void ScanRtXYBuffers(const RECT& plot);
    void DrawLiveTraces(CDC* dc);
    void DrawLivePair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair);
    void DrawCopiedPairs(CDC* dc, bool dots);
    void PlotNewMonitorSamples(CDC* dc);
    void PlotMonitorPair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair);
    void DrawScannedDots(CDC* dc);
    // The live value of one side (0 X, 1 Y) of a pair as the last tick copied it.
    bool LiveValue(int pair, int side, float* value) const;

    // The range bar spans the plot over the whole measured time.
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    int RangeBarHitColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;
    // The set's cursors are the two markers; they have no off-scale tabs.
    int CursorCount() override { return 2; }
    bool CursorShown(int cursor) override;
    double CursorPosition(int cursor) override;
    int CompareWithCursorRange(double) override { return 0; }
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override { return RECT{}; }
    SIZE CursorTabCell() override { return charSize_; }
    // The value axes are the selected pair's limits (xy_zoom.cpp); an undo goes back to the
    // pair it zoomed.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;
    bool PlotAxisZoomable(bool vertical) override;
    int PlotAxisTarget(bool vertical) override;
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;
    // Their figure is the crosshair; moves are unsnapped, redraw the read-outs and are announced
    // with markerSync_.
    void DrawCursorExtra(CDC* dc, int cursor) override { DrawMarker(dc, cursor); }
    void SetCursorPosition(int cursor, double position) override {
        settings_.cursors[cursor].position = position;
    }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void DrawCursorTabs(CDC*, CCursorSet&) override {}
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool) override { return GetHostView(); }
    void AnnounceCursorMove(int cursor, CCursorSet& set) override;

    TyGraphSettings settings_;
    RECT layoutPlotRect_{};
    XyLayout layout_;
    CRangeBar rangeBar_{*this};
    CCursorSet markerSet_{*this};
    CursorSyncRecord markerSync_;
    CPlotAxis xAxis_{*this, false, PlotZoomRule::kTenthOfSpan};
    CPlotAxis yAxis_{*this, true, PlotZoomRule::kTenthOfSpan};
    CSideControls side_{kXySideControlBaseId,
                        {std::begin(kXySideControlCodes), std::end(kXySideControlCodes)}};
    CFont sideFont_;
    bool sideFontMade_ = false;

    // Live display state; see xy_live.h.
    std::array<XyLivePair, XYGroup::kMaxChannels> live_;
    std::vector<XyScannedGrid> scannedGrids_;
    RECT scannedPlot_{};
    std::vector<POINT> livePoints_;
    RECT livePlot_{};
    bool liveReady_ = false;
    bool plotBusy_ = false;
    bool paused_ = false;
    bool liveCopied_ = false;   // CopyMonitor ran for the coming DrawMonitor
    bool liveDraw_ = false;     // the copied tick is to be drawn (not paused)
    bool liveFirst_ = false;    // the copied tick primed the cursors
    bool liveScanned_ = false;  // scannedGrids_ holds the dot buffers' cells

    CTyCsvExport csv_;
};

CGraph2D* CreateXyGraph(int paneLayout, int panePosition, CWnd* hostView);

// The pairs in use: numOfXYChan held to 0 .. 64.
int XyPairCount(const XYGroup& group);

// The analog channels of the pane's X-Y group for its CSV files, X before Y in pair order.
bool ListXyCsvChannels(const TyGraphSettings& settings, std::vector<int>* channels, double* rowPeriodMs);

// Both channels loaded and analog: digital channels never take part in an X-Y plot.
class CDataManager;
struct TyChannel;
bool FindXyPair(CDataManager* manager, const XYGroupChan& pair, TyChannel& x, TyChannel& y);
