// CTyGraph: the T-Y graph as a pane of a multi view (analysis type 3). It shows what the main
// T-Y view shows inside its pane, with the pane's own child controls (ids by pane position),
// the kind label "TY", the pane and selection frames, the FFT frame it can follow, and cursors
// it keeps in step with the other T-Y panes through the host window. The drawing and handling
// it shares with the main T-Y view run in an engine of that class laid out for the pane. The
// multi view owns it. User-interface thread.
#pragma once

#include <cstdint>
#include <memory>

#include "graph/core/cursor_sync_record.h"
#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/timeseries/ty_graph_settings.h"

class CMainTyGraph;
class CTyPaneEngine;

// The part of an FFT pane's request that notice 11 reads.
struct FftFrameRequest {
    std::int32_t channel = -1;
    std::int32_t lineCount = 0;
};

// Messages to the host window.
inline constexpr UINT kMsgTyRangeMoved = 0x408;  // wParam: the TimeRangeBar
inline constexpr UINT kMsgTyPaneZoomed = 0x40C;  // wParam: the pane position
inline constexpr UINT kMsgTyDragEnded = 0x40E;   // wParam: the TimeRangeBar
inline constexpr UINT kMsgTyCursorSync = 0x42B;  // wParam: the CursorSyncRecord

// Child-control ids of a pane: the base plus the pane position.
inline constexpr UINT kTyPaneTimeDivCombo = 5100;
inline constexpr UINT kTyPaneTimeSpin = 5105;
inline constexpr UINT kTyPaneChannelCombo = 5140;
inline constexpr UINT kTyPaneChannelSpin = 5145;
inline constexpr UINT kTyPaneRangeSpin = 5150;

class CTyGraph : public CGraph2D, public CGraphSettingsBlocks {
public:
    CTyGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CTyGraph() override;

    void SetRect(const RECT& rect) override;
    void SetCharSize(const SIZE& size) override;
    void SetId(int id) override;
    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override;
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetTimePosition(double time) override;
    double GetTimePosition() override;
    double GetTimeStep() override;
    void BeginMonitor() override;
    void EndMonitor() override;
    void DrawMonitor(CDC* dc) override;
    void ClearError() override;
    GraphErrorRecord* GetError() override;
    std::span<BYTE> GetSettingsRecord() override;

    // The window around the FFT frame that starts at `time`: (fftFrameCount - 1) frames of the
    // request's length around it; 1 ms a sample for a channel without data.
    virtual void SetFftFrame(double time, const FftFrameRequest* request);
    virtual void SelectGroup(int index);
    virtual void StepGroup(int step);
    // which 0 or 1: that cursor; 2 or more: both; negative: none.
    void BuildCursorSync(int which);
    void ApplyCursorSync(const CursorSyncRecord& record);
    const CursorSyncRecord& cursorSync() const { return cursorSync_; }

    TyGraphSettings& settings();
    CMainTyGraph& engine();
    // The pane's part of a drawing that the engine does not know: the remembered selection
    // frame goes first, the pane and plot frames come last.
    void DrawPane(CDC* dc, int live);
    // Erases a shown selection frame and draws it again (after the pane was laid out anew).
    void RefreshSelectionFrame(CDC* dc);
    // Sends a host-window message; nothing without a host.
    void SendToHost(UINT message, WPARAM wParam);

private:
    void PlaceEngine();

    std::unique_ptr<CTyPaneEngine> engine_;
    CursorSyncRecord cursorSync_;
};

CGraph2D* CreateTyGraph(int paneLayout, int panePosition, CWnd* hostView);
