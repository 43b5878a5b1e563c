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
#include "graph/timeseries/ty_csv_export.h"
#include "graph/timeseries/ty_cursors.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_layout.h"
#include "graph/timeseries/ty_readout.h"
#include "graph/timeseries/ty_time_axis.h"
#include "graph/timeseries/ty_traces.h"
#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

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

class CMainTyGraph : public CViewGraph,
                     public CGraphSettingsBlocks,
                     private CTyAxisHost,
                     private CTyCursorHost {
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
    // The window's start; the time scroll moves by one division.
    double GetTimePosition() override { return settings_.viewStart; }
    double GetTimeStep() override { return settings_.msPerDiv; }
    void BeginMonitor() override;
    void EndMonitor() override;
    void DrawMonitor(CDC* dc) override;
    bool IsDragging() override { return cursors_.IsDragging(); }
    // The child controls and the mouse (main_ty_graph_notices.cpp).
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    virtual void SelectGroup(int index);
    virtual void StepGroup(int step);

    std::span<BYTE> GetSettingsRecord() override {
        return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
    }

    TyGraphSettings& settings() { return settings_; }
    CTyTimeAxis& timeAxis() { return timeAxis_; }
    CTyTraces& traces() { return traces_; }
    CTyCursors& cursors() { return cursors_; }
    CTyReadout& readout() { return readout_; }
    CTyCsvExport& exports() { return exports_; }
    unsigned replayTime() const { return replayTime_; }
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

protected:
    // What a T-Y pane does in its own way (ty_graph.h).
    virtual TyLayoutKind LayoutKind() const { return TyLayoutKind::kMain; }
    // Slots: 0 time per division, 1 time scroll, 2 channel, 3 channel scroll, 4 range shift.
    virtual UINT ControlId(int slot);
    // The slot of a child-control notice meant for this graph, else -1.
    virtual int ControlSlot(const DisplayNotice& notice);
    virtual void DrawTimeLabels(CDC* dc);
    virtual void EraseTimeLabels(CDC* dc);
    virtual const char* PrintTitle() { return "ﾒｲﾝTY 長尺紙印刷"; }
    // After the mouse or a key moved a cursor (0, 1) or the range bar (part 0, 1, or 2 for both).
    virtual void AfterCursorMove(int which) {}
    // After the left button ended a drag.
    virtual void AfterDragEnd() {}
    virtual void AfterRangeShift() { RedrawNow(); }

    RECT AxisPlotRect() override;
    void AxisSetTimePosition(double time) override { SetTimePosition(time); }
    CComboBox* AxisTimeDivCombo() override { return timeDivCombo_.get(); }
    CComboBox* AxisChannelCombo() override { return channelCombo_.get(); }
    CWnd* AxisHostWindow() override { return GetHostView(); }

    TYGroup* Group();
    TyLayoutInput LayoutInput();
    bool Monitoring();

    RECT CursorPlotRect() override { return AxisPlotRect(); }
    const TyLayout& CursorLayout() override { return layout_; }
    SIZE CursorCell() override { return charSize_; }
    TyLayoutKind CursorLayoutKind() override { return LayoutKind(); }
    int CursorGraphId() override { return id_; }

    // Both cursors' lines and crosses, as the cursor drawing of a whole graph draws them.
    void DrawCursors(CDC* dc);
    // Removes the cursors before the window changes, on a DC of the host (not while monitoring).
    void ToggleCursors();
    void EraseLabelRects(CDC* dc);
    // Runs `draw` on a DC of the host window; nothing without one.
    template <class F>
    void WithHostDc(F draw) {
        CWnd* host = GetHostView();
        CDC* dc = host ? host->GetDC() : nullptr;
        if (!dc) return;
        draw(dc);
        host->ReleaseDC(dc);
    }
    void RefillChannelCombo();
    // Remove the cursors, clear the panel, refill the channel combo, erase the time labels,
    // place the controls anew and redraw at once; `selectGroup` reselects the group first.
    void Refresh(bool selectGroup);
    void OnControl(int slot, const DisplayNotice& notice);
    void OnArrowKey(int key);
    intptr_t OnExportNotice(const DisplayNotice& notice);

    TyGraphSettings settings_;
    std::unique_ptr<CComboBox> timeDivCombo_;
    std::unique_ptr<CSpinButtonCtrl> timeSpin_;
    std::unique_ptr<CComboBox> channelCombo_;
    std::unique_ptr<CSpinButtonCtrl> channelSpin_;
    std::unique_ptr<CSpinButtonCtrl> rangeSpin_;
    CFont labelFont_;
    bool fontCreated_ = false;
    // The cell height the label font was made for.
    int fontHeight_ = 0;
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
    CTyCursors cursors_;
    CTyReadout readout_;
    CTyCsvExport exports_;
    std::vector<float> peakMax_;
    std::vector<float> peakMin_;
};
