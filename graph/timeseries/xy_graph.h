// CXyGraph: the X-Y graph as a pane of a multi view (analysis type 4). It plots every analog
// pair of one X-Y group of the test condition, X channel against Y channel, over the pane's
// time range, with a scale bar per pair, two markers whose crosshairs ride the selected pair's
// trajectory, a range bar over the measured time, the pair combo and three spins beside the
// plot, zoom of the selected pair with one undo, and the values at marker 0. Its settings are
// the T-Y record (xy_settings.h), so switching a pane between T-Y and X-Y carries the bytes.
// Display ranges changed here live in the group of the test condition, so every pane of the
// group sees them. The multi view owns it. User-interface thread.
//
// The pane's own members by file: xy_graph.cpp: settings, group choice, drawing order, its
// notices and hooks; xy_layout.cpp: the plot rectangle, the side panel's cells and the
// invalidated rectangles; xy_markers.cpp: the mouse. Its parts, each in its own files:
// CXyMarkers (xy_markers.*: the two markers, cursor host), CXyRangeBar (xy_range_bar.*: the
// range bar, range bar host), CXyZoom (xy_zoom.*: the selected pair's zoom, undo and halving,
// value axis host), CXySideControls (xy_side_controls.*: the pair combo and the spins),
// CXyPanel (xy_panel.*: scale bars, caption, pair title, read-out panel), CXyLive (xy_live.*:
// the live display and the real-time dot buffers); the CSV files are the family's CTyCsvExport
// over the group's channels (xy_csv.cpp).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/condition/condition_records.h"
#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "graph/timeseries/group_notices.h"
#include "graph/timeseries/ty_csv_export.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/xy_live.h"
#include "graph/timeseries/xy_markers.h"
#include "graph/timeseries/xy_panel.h"
#include "graph/timeseries/xy_range_bar.h"
#include "graph/timeseries/xy_side_controls.h"
#include "graph/timeseries/xy_zoom.h"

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

class CXyGraph : public CGraphPane, public CGraphSettingsBlocks, public CGroupPaneHost {
public:
    CXyGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CXyGraph() override;

    // The pane less the side panel, the rows of the pairs' own X scales below and the cells of
    // their Y scales to the left, and the range bar's row when it shows; never inverted.
    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override { return markers_.dragMarker() >= 0 || rangeBar_.IsDragging(); }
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

    // The live display runs in live(); see CXyLive.
    void BeginMonitor() override { live_.BeginMonitor(); }
    bool CopyMonitor(CDC* dc) override { return live_.CopyMonitor(dc); }
    void DrawMonitor(CDC* dc) override { live_.DrawMonitor(dc); }
    bool IsPaused() const { return live_.IsPaused(); }

    // Shows group `index` (-1: checks the current one); a group past the last becomes the last
    // one, -1 when the condition has none. With the rest of CGroupPaneHost, for the group's data
    // notices (group_notices.h): the side panel lists the group's pairs.
    int ShownGroup() const override { return settings_.groupIndex; }
    void SelectGroup(int index) override;
    void StepGroup(int step) override;
    void RefillGroupLists() override { side_.Refill(); }
    void SetLivePaused(bool paused) override { live_.SetPaused(paused); }
    XYGroup* Group();
    // The selected pair when it is one of the group's, else null.
    XYGroupChan* SelectedPair();

    TyGraphSettings& settings() { return settings_; }
    const XyLayout& layout() const { return layout_; }
    SIZE cell() const { return charSize_; }
    // Draws every drawable pair of the group from the recorded samples in the time range.
    void DrawPairs(CDC* dc);
    // Layout (xy_layout.cpp).
    void LayoutSidePanel();
    RECT GetSidePanelRect();
    // Sends a message to the host view; nothing without one.
    void SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    CXyMarkers& markers() { return markers_; }
    CXyRangeBar& rangeBar() { return rangeBar_; }
    CXyZoom& zoom() { return zoom_; }
    CXySideControls& side() { return side_; }
    CXyPanel& panel() { return panel_; }
    CXyLive& live() { return live_; }
    // The CSV files of the group's channels over a time range, and their names (xy_csv.cpp).
    CTyCsvExport& csv() { return csv_; }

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
    void Relayout();
    // The press, release and move of the left button: markers first, else the range bar.
    void OnMouse(const DisplayNotice& notice);

    TyGraphSettings settings_;
    XyLayout layout_;
    CXyMarkers markers_{*this};
    CXyRangeBar rangeBar_{*this};
    CXyZoom zoom_{*this};
    CXySideControls side_{*this};
    CXyPanel panel_{*this};
    CXyLive live_{*this};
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
