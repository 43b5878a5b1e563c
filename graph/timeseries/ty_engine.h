// CTyEngine: what the main T-Y view and the T-Y pane share. It shows the channels of one T-Y
// group of the current data manager over a time window with its scales, grid and traces,
// follows the live display while monitoring, keeps the time axis, the cursors, the read-out
// panel and the CSV exports, answers the display notices both forms answer alike, and keeps five
// child controls in the host window (time per division, time scroll, channel, channel scroll,
// range shift). It is a plain object owned by its form, which answers CTyEngineHost: where it
// lies, its cell and id, its control ids and what follows a cursor move. The form keeps its own
// record, id and window. User-interface thread; CopyMonitor runs while the frame holds
// "dtAccessMutext", the DrawMonitor after it without the lock (alone, it does both and needs it).
#pragma once

#include <span>
#include <vector>

#include "graph/core/dc_scope.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_pane.h"
#include "graph/core/side_controls.h"
#include "graph/timeseries/ty_axes.h"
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
struct GraphErrorRecord;
struct TYGroup;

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

// What the engine asks of the form that owns it.
class CTyEngineHost {
public:
    virtual ~CTyEngineHost() = default;
    // The rectangle the engine lays itself out in (the view, or the pane's part of it).
    virtual RECT EngineArea() = 0;
    virtual SIZE EngineCell() = 0;
    virtual int EngineGraphId() = 0;
    virtual TyLayoutKind EngineLayoutKind() = 0;
    // The window the controls live in and the engine draws on outside the paint cycle; may be null.
    virtual CWnd* EngineHostWindow() = 0;
    // Slots: 0 time per division, 1 time scroll, 2 channel, 3 channel scroll, 4 range shift.
    virtual UINT EngineControlId(int slot) = 0;
    // The slot of a child-control notice meant for this form, else -1.
    virtual int EngineControlSlot(const DisplayNotice& notice) = 0;
    virtual const char* EnginePrintTitle() = 0;
    // Draws the whole form at once on a DC of the host window.
    virtual void EngineRedraw() = 0;
    // After the mouse or a key moved a cursor (0, 1) or the range bar (part 0, 1, or 2 for both).
    virtual void EngineAfterCursorMove(int which) = 0;
    // After the left button ended a drag.
    virtual void EngineAfterDragEnd() = 0;
    virtual void EngineAfterRangeShift() = 0;
};

class CTyEngine : private CTyAxisHost, private CTyCursorHost, private CPaneNotices {
public:
    // `error` is the form's error record, which the exports and the batch print fill.
    CTyEngine(CTyEngineHost& host, GraphErrorRecord& error);
    ~CTyEngine() override;
    CTyEngine(const CTyEngine&) = delete;
    CTyEngine& operator=(const CTyEngine&) = delete;

    RECT PlotRect();
    void Draw(CDC* dc, int live);
    void DrawMarkers(CDC* dc, int flag);
    void Invalidate(int flags, int erase);
    // The host-window rectangles that Invalidate(flags) invalidates, each one pixel larger to
    // the right and bottom.
    std::vector<RECT> InvalidationRects(int flags) const;
    void SetTimePosition(double time);
    // The window's start; the time scroll moves by one division.
    double GetTimePosition() const { return settings_.viewStart; }
    double GetTimeStep() const { return settings_.msPerDiv; }
    void BeginMonitor();
    void EndMonitor();
    // The live tick's reading half: the layout, the traces' new columns, the read-out values and
    // the held peaks, for the next DrawMonitor.
    void CopyMonitor(CDC* dc);
    void DrawMonitor(CDC* dc);
    bool IsDragging() const { return cursors_.IsDragging(); }
    // The child controls and the mouse (ty_engine_notices.cpp).
    int OnMessage(const DisplayNotice& notice);
    void OnDataEvent(const DisplayNotice& notice);
    intptr_t HandleNotice(const DisplayNotice& notice);
    void SelectGroup(int index);
    void StepGroup(int step);
    std::span<BYTE> GetSettingsRecord() { return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_}; }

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
    CComboBox* timeDivCombo() const { return side_.Combo(kTimeDivSlot); }
    CComboBox* channelCombo() const { return side_.Combo(kChannelSlot); }
    CSpinButtonCtrl* timeSpin() const { return side_.Spin(kTimeSpinSlot); }
    CSpinButtonCtrl* channelSpin() const { return side_.Spin(kChannelSpinSlot); }
    CSpinButtonCtrl* rangeSpin() const { return side_.Spin(kRangeSpinSlot); }

    // Creates the font and the layout and, on a screen DC, the child controls that are missing.
    void EnsureControls(CDC* dc);
    void DeleteControls();
    void PlaceControls();
    // The controls are placed anew at the next drawing.
    void ForgetControlPlaces() { controlLayoutRect_ = RECT{}; }
    // Removes the cursors before the window changes, on a DC of the host (not while monitoring).
    void ToggleCursors();
    // Draws the form at once on a DC of the host window.
    void RedrawNow() { host_.EngineRedraw(); }
    // Runs `draw` on a DC of the host window; nothing without one.
    template <class F>
    void WithHostDc(F draw) {
        HostDcScope host(host_.EngineHostWindow());
        if (host.get()) draw(host.get());
    }

private:
    RECT AxisPlotRect() override { return PlotRect(); }
    void AxisSetTimePosition(double time) override { SetTimePosition(time); }
    CComboBox* AxisTimeDivCombo() override { return timeDivCombo(); }
    CComboBox* AxisChannelCombo() override { return channelCombo(); }
    CWnd* AxisHostWindow() override { return host_.EngineHostWindow(); }

    RECT CursorPlotRect() override { return PlotRect(); }
    const TyLayout& CursorLayout() override { return layout_; }
    SIZE CursorCell() override { return host_.EngineCell(); }
    TyLayoutKind CursorLayoutKind() override { return host_.EngineLayoutKind(); }
    int CursorGraphId() override { return host_.EngineGraphId(); }
    CWnd* CursorWindow() override { return host_.EngineHostWindow(); }
    void RedrawCursorReadout(CDC* dc) override;

    // EnsureControls, then the traces follow the plot and, on screen, the controls are placed
    // anew when the plot moved; the plot.
    RECT LayOut(CDC* dc);
    TYGroup* Group();
    TyLayoutInput LayoutInput();
    bool Monitoring();
    bool IsPane() const { return host_.EngineLayoutKind() != TyLayoutKind::kMain; }
    // The main view's strip under the plot, a pane's two cells.
    void DrawTimeLabels(CDC* dc);
    void EraseTimeLabels(CDC* dc);
    // Both cursors' lines and crosses, as the cursor drawing of a whole graph draws them.
    void DrawCursors(CDC* dc);
    void EraseLabelRects(CDC* dc);
    void RefillChannelCombo();
    // Remove the cursors, clear the panel, refill the channel combo, erase the time labels,
    // place the controls anew and redraw at once; `selectGroup` reselects the group first.
    void Refresh(bool selectGroup);
    void OnControl(int slot, const DisplayNotice& notice);
    void OnArrowKey(int key);
    // The shared notices (ty_engine_notices.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneToggleRangeBar() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
    const void* PaneRangeRecord() override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneAutoscale() override;
    void PaneReplay(const DisplayNotice& notice) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    template <class Change>
    void ChangeTimeScale(Change change);

    CTyEngineHost& host_;
    GraphErrorRecord& error_;
    TyGraphSettings settings_;
    // The host's slots of EngineControlId; the host tells a relay's slot itself.
    enum { kTimeDivSlot, kTimeSpinSlot, kChannelSlot, kChannelSpinSlot, kRangeSpinSlot, kSlotCount };
    CSideControls side_;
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
    // What CopyMonitor left for DrawMonitor.
    struct LiveTick {
        bool copied = false;
        bool started = false;  // the display began with this tick: its labels first
        double startedFrom = 0.0, startedTo = 0.0;
        bool draw = false;  // not paused
        bool labels = false;
        RECT plot{};
        std::vector<TyHeldPeak> peaks;
    };
    LiveTick live_;
};
