// CMainTyGraph: the graph of the main T-Y view (view type 0, "ﾒｲﾝTY"). It shows the channels
// of one T-Y group of the current data manager over a time window with its scales, grid and
// traces, follows the live display while monitoring, and keeps five child controls of its own
// in the host window (time per division, time scroll, channel, channel scroll, range shift).
// The view set owns it. User-interface thread; DrawMonitor runs while the frame holds
// "dtAccessMutext".
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_layout.h"
#include "graph/timeseries/ty_time_axis.h"
#include "graph/timeseries/ty_traces.h"
#include "platform/gdi_object.h"

class CComboBox;
class CSpinButtonCtrl;
struct TYGroup;

// Child-control ids of the main T-Y view.
inline constexpr UINT kMainTyTimeDivCombo = 5200;
inline constexpr UINT kMainTyTimeSpin = 5205;
inline constexpr UINT kMainTyChannelCombo = 5210;
inline constexpr UINT kMainTyChannelSpin = 5215;
inline constexpr UINT kMainTyRangeSpin = 5220;

// Bits of Invalidate.
enum : int {
    kTyInvalidateAll = 0x1,
    kTyInvalidateControls = 0x2,
    kTyInvalidateAxes = 0x4,
    kTyInvalidateTimeLabels = 0x8,
    kTyInvalidateScales = 0x10,
    kTyInvalidatePanel = 0x40,
    kTyInvalidateRangeBar = 0x100,
};

class CMainTyGraph : public CViewGraph, public CGraphSettingsBlocks, private CTyAxisHost {
public:
    CMainTyGraph(BYTE flags, CWnd* hostView);
    ~CMainTyGraph() override;

    RECT* GetPlotRect(RECT* rect) override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    // The host-window rectangles that Invalidate(flags) invalidates, each one pixel larger to
    // the right and bottom.
    std::vector<RECT> InvalidationRects(int flags) const;
    void SetTimePosition(double time) override;
    void BeginMonitor() override;
    void EndMonitor() override;
    void DrawMonitor(CDC* dc) override;
    virtual void SelectGroup(int index);
    virtual void StepGroup(int step);

    std::span<BYTE> GetSettingsRecord() override {
        return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
    }

    TyGraphSettings& settings() { return settings_; }
    CTyTimeAxis& timeAxis() { return timeAxis_; }
    CTyTraces& traces() { return traces_; }
    // The layout of the last drawing.
    const TyLayout& layout() const { return layout_; }
    bool IsMonitorStarted() const { return monitorStarted_; }
    bool IsFastMode() const { return fastMode_; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    CComboBox* timeDivCombo() const { return timeDivCombo_.get(); }
    CComboBox* channelCombo() const { return channelCombo_.get(); }
    CSpinButtonCtrl* timeSpin() const { return timeSpin_.get(); }
    CSpinButtonCtrl* channelSpin() const { return channelSpin_.get(); }
    CSpinButtonCtrl* rangeSpin() const { return rangeSpin_.get(); }

    // Creates the font and the layout and, on a screen DC, the child controls that are missing.
    void EnsureControls(CDC* dc);
    void DeleteControls();
    void PlaceControls();

private:
    RECT AxisPlotRect() override;
    void AxisSetTimePosition(double time) override { SetTimePosition(time); }
    CComboBox* AxisTimeDivCombo() override { return timeDivCombo_.get(); }
    CComboBox* AxisChannelCombo() override { return channelCombo_.get(); }
    CWnd* AxisHostWindow() override { return GetHostView(); }

    TYGroup* Group();
    TyLayoutInput LayoutInput();
    bool Monitoring();

    // What the cursors, the time-range bar and the read-out panel draw; they are not built
    // yet, so these draw nothing.
    void DrawCursors(CDC* dc) {}
    void DrawCursorStrip(CDC* dc) {}
    void DrawRangeBar(CDC* dc) {}
    void DrawReadout(CDC* dc, int busy) {}
    void DrawSelectedChannelTitle(CDC* dc) {}
    void RebuildCursorIndicators() {}
    void CursorsToRange();
    void SendCursorMarkers() {}

    TyGraphSettings settings_;
    std::unique_ptr<CComboBox> timeDivCombo_;
    std::unique_ptr<CSpinButtonCtrl> timeSpin_;
    std::unique_ptr<CComboBox> channelCombo_;
    std::unique_ptr<CSpinButtonCtrl> channelSpin_;
    std::unique_ptr<CSpinButtonCtrl> rangeSpin_;
    CFont labelFont_;
    bool fontCreated_ = false;
    int dragCursor_ = -1;
    int dragRangePart_ = -1;
    int selectedCursor_ = -1;
    unsigned replayStart_ = 0;
    unsigned replayTime_ = 0;
    RECT controlLayoutRect_{};
    RECT lastPlot_{};
    bool monitorStarted_ = false;
    bool fastMode_ = false;
    bool paused_ = false;
    CTyTimeAxis timeAxis_;
    CTyTraces traces_;
    TyLayout layout_;
    std::vector<float> peakMax_;
    std::vector<float> peakMin_;
};
