// CTyGraph: the T-Y graph as a pane of a multi view (analysis type 3). It shows what the main
// T-Y view shows inside its pane, with the pane's own child controls (ids by pane position),
// the kind label "TY", the pane and selection frames, the FFT frame it can follow, and cursors
// it keeps in step with the other T-Y panes through the host window. The drawing and handling
// it shares with the main T-Y view run in the engine it owns, laid out over the pane; the
// pane's id and window are its own. The multi view owns it. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/cursor_sync_record.h"
#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "graph/timeseries/ty_engine.h"
#include "graph/timeseries/ty_graph_settings.h"

// The part of an FFT pane's request that notice 11 reads.
struct FftFrameRequest {
    std::int32_t channel = -1;
    std::int32_t lineCount = 0;
};

// Child-control ids of a pane: the base plus the pane position.
inline constexpr UINT kTyPaneTimeDivCombo = 5100;
inline constexpr UINT kTyPaneTimeSpin = 5105;
inline constexpr UINT kTyPaneChannelCombo = 5140;
inline constexpr UINT kTyPaneChannelSpin = 5145;
inline constexpr UINT kTyPaneRangeSpin = 5150;

class CTyGraph : public CGraph2D, public CGraphSettingsBlocks, private CTyEngineHost {
public:
    CTyGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CTyGraph() override;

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
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;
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

    TyGraphSettings& settings() { return engine_.settings(); }
    CTyEngine& engine() { return engine_; }

private:
    RECT EngineArea() override;
    SIZE EngineCell() override { return charSize_; }
    int EngineGraphId() override { return id_; }
    TyLayoutKind EngineLayoutKind() override;
    CWnd* EngineHostWindow() override { return GetHostView(); }
    UINT EngineControlId(int slot) override;
    int EngineControlSlot(const DisplayNotice& notice) override;
    const char* EnginePrintTitle() override { return "TY 長尺紙印刷"; }
    void EngineRedraw() override { RedrawNow(); }
    void EngineAfterCursorMove(int which) override;
    void EngineAfterDragEnd() override;
    void EngineAfterRangeShift() override;

    // The notices a pane answers in its own way, or not at all; true when `notice` was one.
    bool HandlePaneNotice(const DisplayNotice& notice);
    // Notice 11 (an FFT frame's time and request) or 12 (a window's range): the window follows.
    void FollowFft(const DisplayNotice& notice);
    // Sends a host-window message; nothing without a host.
    void SendToHost(UINT message, WPARAM wParam);

    CTyEngine engine_;
    CursorSyncRecord cursorSync_;
};

CGraph2D* CreateTyGraph(int paneLayout, int panePosition, CWnd* hostView);
