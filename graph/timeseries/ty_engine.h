// CTyEngine: what the main T-Y view and the T-Y pane share. It shows the channels of one T-Y
// group of the current data manager over a time window with its scales, grid and traces,
// follows the live display while monitoring, keeps the time axis, the cursors, the read-out
// panel and the CSV exports, answers the display notices both forms answer alike, and keeps five
// child controls in the host window (time per division, time scroll, channel, channel scroll,
// range shift). It is a plain object owned by its form, which answers CTyEngineHost: where it
// lies, its cell and id, its control ids and what follows a cursor move. The form keeps its own
// record, id and window. User-interface thread; CopyMonitor runs while the frame holds
// "dtAccessMutext", the DrawMonitor after it without the lock (alone, it does both and needs it).
//
// The engine and its parts, by file:
//   ty_engine.cpp: layout, drawing, invalidation, group choice and the time window;
//   ty_engine_notices.cpp: the mouse, the arrow keys and the display notices, with
//     CTyEngineNotices, the answers to the notices every pane shares;
//   ty_engine_controls.cpp: CTyEngineControls, the child controls and the label font;
//   ty_engine_monitor.cpp: CTyEngineMonitor, the live display and the held peaks;
//   ty_engine_links.cpp: CTyEngineAxisLink and CTyEngineCursorLink, the engine as host of its
//     time axis and of its cursors and read-out panel.
#pragma once

#include <span>
#include <vector>

#include "graph/core/dc_scope.h"
#include "graph/core/display_notice.h"
#include "graph/timeseries/group_notices.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_csv_export.h"
#include "graph/timeseries/ty_cursors.h"
#include "graph/timeseries/ty_engine_controls.h"
#include "graph/timeseries/ty_engine_links.h"
#include "graph/timeseries/ty_engine_monitor.h"
#include "graph/timeseries/ty_engine_notices.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_layout.h"
#include "graph/timeseries/ty_readout.h"
#include "graph/timeseries/ty_time_axis.h"
#include "graph/timeseries/ty_traces.h"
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

class CTyEngine : public CGroupPaneHost {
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
    bool IsDragging() const { return cursors_.IsDragging(); }
    // The child controls, the mouse and the notices (ty_engine_notices.cpp).
    int OnMessage(const DisplayNotice& notice);
    void OnDataEvent(const DisplayNotice& notice);
    intptr_t HandleNotice(const DisplayNotice& notice);
    // CGroupPaneHost: the group's data notices (group_notices.h); the channel combo holds the
    // group's channels, and the window goes back to its start after a display change.
    int ShownGroup() const override { return settings_.groupIndex; }
    void SelectGroup(int index) override;
    void StepGroup(int step) override;
    void RefillGroupLists() override { RefillChannelCombo(); }
    void GroupDisplayChanged() override;
    void SetLivePaused(bool paused) override;
    std::span<BYTE> GetSettingsRecord() { return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_}; }

    CTyEngineHost& host() { return host_; }
    TyGraphSettings& settings() { return settings_; }
    CTyTimeAxis& timeAxis() { return timeAxis_; }
    CTyTraces& traces() { return traces_; }
    CTyCursors& cursors() { return cursors_; }
    CTyReadout& readout() { return readout_; }
    CTyCsvExport& exports() { return exports_; }
    CTyEngineControls& controls() { return controls_; }
    const CTyEngineControls& controls() const { return controls_; }
    CTyEngineMonitor& monitor() { return monitor_; }
    const CTyEngineMonitor& monitor() const { return monitor_; }
    const CTyEngineNotices& notices() const { return notices_; }
    // The layout of the last drawing.
    const TyLayout& layout() const { return layout_; }

    // Creates the font and the layout and, on a screen DC, the child controls that are missing.
    void EnsureControls(CDC* dc);
    // EnsureControls, then the traces follow the plot and, on screen, the controls are placed
    // anew when the plot moved; the plot.
    RECT LayOut(CDC* dc);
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

    TYGroup* Group();
    bool IsPane() const { return host_.EngineLayoutKind() != TyLayoutKind::kMain; }
    // The main view's strip under the plot, a pane's two cells.
    void DrawTimeLabels(CDC* dc);
    void EraseTimeLabels(CDC* dc);
    // The read-out panel's cells filled in the window colour.
    void EraseLabelRects(CDC* dc);
    void RefillChannelCombo();
    // Remove the cursors, clear the panel, refill the channel combo, erase the time labels,
    // place the controls anew and redraw at once; `selectGroup` reselects the group first.
    void Refresh(bool selectGroup);
    void OnArrowKey(int key);

private:
    TyLayoutInput LayoutInput();
    // Both cursors' lines and crosses, as the cursor drawing of a whole graph draws them.
    void DrawCursors(CDC* dc);

    CTyEngineHost& host_;
    GraphErrorRecord& error_;
    TyGraphSettings settings_;
    CTyEngineAxisLink axisLink_{*this};
    CTyEngineCursorLink cursorLink_{*this};
    CTyEngineControls controls_;
    RECT lastPlot_{};
    CTyTimeAxis timeAxis_;
    CTyTraces traces_;
    TyLayout layout_;
    CTyCursors cursors_;
    CTyReadout readout_;
    CTyCsvExport exports_;
    CTyEngineMonitor monitor_{*this};
    CTyEngineNotices notices_{*this};
};
