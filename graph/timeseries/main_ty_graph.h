// CMainTyGraph: the graph of the main T-Y view (view type 0, "ﾒｲﾝTY"). It shows the channels
// of one T-Y group of the current data manager over a time window with its scales, grid and
// traces, follows the live display while monitoring, and keeps five child controls of its own
// in the host window (time per division, time scroll, channel, channel scroll, range shift).
// The drawing and handling it shares with the T-Y pane run in the engine it owns, laid out over
// the whole view; the view's record, id and window are its own. The view set owns it.
// User-interface thread; CopyMonitor runs while the frame holds "dtAccessMutext".
#pragma once

#include <span>
#include <vector>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/ty_engine.h"

// Child-control ids of the main T-Y view.
inline constexpr UINT kMainTyTimeDivCombo = 5200;
inline constexpr UINT kMainTyTimeSpin = 5205;
inline constexpr UINT kMainTyChannelCombo = 5210;
inline constexpr UINT kMainTyChannelSpin = 5215;
inline constexpr UINT kMainTyRangeSpin = 5220;

class CMainTyGraph : public CViewGraph, public CGraphSettingsBlocks, private CTyEngineHost {
public:
    CMainTyGraph(BYTE flags, CWnd* hostView);
    ~CMainTyGraph() override;

    RECT* GetPlotRect(RECT* rect) override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override { engine_.Draw(dc, live); }
    void DrawMarkers(CDC* dc, int flag) override { engine_.DrawMarkers(dc, flag); }
    void Invalidate(int flags, int erase) override { engine_.Invalidate(flags, erase); }
    std::vector<RECT> InvalidationRects(int flags) const { return engine_.InvalidationRects(flags); }
    void SetTimePosition(double time) override { engine_.SetTimePosition(time); }
    double GetTimePosition() override { return engine_.GetTimePosition(); }
    double GetTimeStep() override { return engine_.GetTimeStep(); }
    void BeginMonitor() override { engine_.monitor().BeginMonitor(); }
    void EndMonitor() override { engine_.monitor().EndMonitor(); }
    bool CopyMonitor(CDC* dc) override {
        engine_.monitor().CopyMonitor(dc);
        return true;
    }
    void DrawMonitor(CDC* dc) override { engine_.monitor().DrawMonitor(dc); }
    bool IsDragging() override { return engine_.IsDragging(); }
    int OnMessage(const DisplayNotice& notice) override { return engine_.OnMessage(notice); }
    void OnDataEvent(const DisplayNotice& notice) override { engine_.OnDataEvent(notice); }
    intptr_t HandleNotice(const DisplayNotice& notice) override { return engine_.HandleNotice(notice); }
    void SelectGroup(int index) { engine_.SelectGroup(index); }
    void StepGroup(int step) { engine_.StepGroup(step); }
    std::span<BYTE> GetSettingsRecord() override { return engine_.GetSettingsRecord(); }

    CTyEngine& engine() { return engine_; }
    TyGraphSettings& settings() { return engine_.settings(); }
    CTyTimeAxis& timeAxis() { return engine_.timeAxis(); }
    CTyTraces& traces() { return engine_.traces(); }
    CTyCursors& cursors() { return engine_.cursors(); }
    CTyReadout& readout() { return engine_.readout(); }
    CTyCsvExport& exports() { return engine_.exports(); }
    unsigned replayTime() const { return engine_.notices().replayTime(); }
    const TyLayout& layout() const { return engine_.layout(); }
    bool IsMonitorStarted() const { return engine_.monitor().IsMonitorStarted(); }
    bool IsFastMode() const { return engine_.monitor().IsFastMode(); }
    bool IsPaused() const { return engine_.monitor().IsPaused(); }
    void SetPaused(bool paused) { engine_.monitor().SetPaused(paused); }
    CComboBox* timeDivCombo() const { return engine_.controls().timeDivCombo(); }
    CComboBox* channelCombo() const { return engine_.controls().channelCombo(); }
    CSpinButtonCtrl* timeSpin() const { return engine_.controls().timeSpin(); }
    CSpinButtonCtrl* channelSpin() const { return engine_.controls().channelSpin(); }
    CSpinButtonCtrl* rangeSpin() const { return engine_.controls().rangeSpin(); }
    void EnsureControls(CDC* dc) { engine_.EnsureControls(dc); }
    void DeleteControls() { engine_.controls().DestroyAll(); }
    void PlaceControls() { engine_.controls().Place(engine_.layout()); }

private:
    RECT EngineArea() override { return rect_; }
    SIZE EngineCell() override { return charSize_; }
    int EngineGraphId() override { return id_; }
    TyLayoutKind EngineLayoutKind() override { return TyLayoutKind::kMain; }
    CWnd* EngineHostWindow() override { return GetHostView(); }
    UINT EngineControlId(int slot) override;
    int EngineControlSlot(const DisplayNotice& notice) override;
    const char* EnginePrintTitle() override { return "ﾒｲﾝTY 長尺紙印刷"; }
    void EngineRedraw() override { RedrawNow(); }
    void EngineAfterCursorMove(int which) override {}
    void EngineAfterDragEnd() override {}
    void EngineAfterRangeShift() override { RedrawNow(); }

    CTyEngine engine_;
};
