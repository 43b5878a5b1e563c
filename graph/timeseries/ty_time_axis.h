// The time axis of a T-Y graph: time and pixel both ways, the time-per-division and channel
// combo boxes kept in step with the settings, rectangle zoom of time and value with its undo
// (the plot kit's value axes: the time on the time-division list, the current channel's range
// to tenths of its span), single axis steps, zoom around a point and fit to the data. Both T-Y
// graphs own one and answer its questions through CTyAxisHost. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "platform/win_types.h"

class CComboBox;
class CDataManager;
class CWnd;
struct TYGroup;

// The entries of the time-per-division combo box: 100 us to 800 s.
inline constexpr int kTimeDivItemCount = 35;
const char* TimeDivItemText(int index);
std::uint32_t TimeDivItemMicroseconds(int index);

class CTyAxisHost {
public:
    virtual ~CTyAxisHost() = default;
    virtual RECT AxisPlotRect() = 0;
    // The graph's own SetTimePosition (which only restarts the live display while monitoring).
    virtual void AxisSetTimePosition(double time) = 0;
    virtual CComboBox* AxisTimeDivCombo() = 0;
    virtual CComboBox* AxisChannelCombo() = 0;
    // The window the mouse pointer is moved in; may be null.
    virtual CWnd* AxisHostWindow() = 0;
};

// Which axes the last rectangle zoom changed, so that its undo has something to do.
struct ZoomUndoState {
    int timeUndoValid = 0;
    int valueUndoValid = 0;
};

// viewStart for a time snapped down to whole divisions of msPerDiv (0 when that has no answer).
double SnapToDivision(double time, double msPerDiv);

class CTyTimeAxis : private CPlotAxisHost {
public:
    CTyTimeAxis(TyGraphSettings& settings, CTyAxisHost& host) : settings_(settings), host_(host) {}

    // The pixel of a time on the rectangle (the plot when null), not clamped; the rectangle's
    // left edge when the window or the rectangle has no width.
    int TimeToX(double t, const RECT* rect = nullptr);
    // The time of a pixel, clamped to the window; -1 gives viewStart, -2 viewEnd.
    double XToTime(int x);
    // -1, 0 or 1 for a time before, inside (ends included) or after the window.
    int CompareWithTimeRange(double t);

    // -1 when the rectangle misses the plot (nothing changes), else 0. A rectangle drawn
    // backwards misses it.
    int ZoomToRect(const RECT& rect);
    void UndoZoom();
    bool CanUndoZoom() const { return time_.CanUndo() || value_.CanUndo(); }
    void StepAxisScale(int code);
    void ZoomAtPoint(int code, POINT point);
    void FitTimeToData();

    // The combo boxes: the fixed list of times per division, the selection that matches
    // msPerDiv (item 0 when none does), the group's analog channels and the current one.
    void FillTimeDivCombo();
    int SelectTimeDivItem();
    void FillChannelCombo();
    void SelectChannelItem();

    ZoomUndoState undo() const { return {time_.CanUndo() ? 1 : 0, value_.CanUndo() ? 1 : 0}; }

private:
    // The time axis is the window (zoomable while the combo offers the steps); the value axis
    // is the range of the group's current analog channel, and its undo goes back to the
    // channel it zoomed.
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override { return host_.AxisPlotRect(); }
    bool PlotAxisZoomable(bool vertical) override;
    int PlotAxisTarget(bool vertical) override;
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override;

    TYGroup* Group();
    // The group's current channel when it is loaded and analog; null otherwise.
    struct TYGroupChan* CurrentAnalogEntry(int entry);
    int ItemCount();
    // The item's time per division; the index must be one of the combo box's.
    std::uint32_t ItemMicroseconds(int index);
    // The first item of at least `wanted` microseconds, or -1.
    int FirstItemNotBelow(double wanted);
    // The item `step` places from the selected one, kept inside the list; -1 for an empty list.
    int NeighbourItem(int step);
    // The item's time per division with the window moved to viewStart.
    void UseItem(int index, double viewStart);

    TyGraphSettings& settings_;
    CTyAxisHost& host_;
    CPlotAxis time_{*this, false, PlotScaleList::kTime};
    CPlotAxis value_{*this, true, PlotZoomRule::kTenthOfSpan};
};
