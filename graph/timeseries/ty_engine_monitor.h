// CTyEngineMonitor: the T-Y engine while monitoring: the live display started and ended, each
// tick's reading half (under "dtAccessMutext") and drawing half, the pause, and the held input
// peaks beside the scales. Owned by the engine. User-interface thread.
#pragma once

#include <vector>

#include "graph/timeseries/ty_axes.h"
#include "platform/win_types.h"

class CDC;
class CTyEngine;

class CTyEngineMonitor {
public:
    explicit CTyEngineMonitor(CTyEngine& engine) : engine_(engine) {}

    void BeginMonitor();
    // The window back to the start; the traces' live buffers freed.
    void EndMonitor();
    // The live tick's reading half: the layout, the traces' new columns, the read-out values and
    // the held peaks, for the next DrawMonitor.
    void CopyMonitor(CDC* dc);
    void DrawMonitor(CDC* dc);
    bool IsMonitorStarted() const { return started_; }
    // The next tick starts the display anew (the group or the view changed).
    void Restart() { started_ = false; }
    bool IsFastMode() const { return fastMode_; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    // The held peaks' marks (mode as DrawTyPeakHoldMarks; `held` the copied peaks); nothing
    // without the peak hold.
    void DrawHeldPeaks(CDC* dc, int mode, const std::vector<TyHeldPeak>* held = nullptr);
    void ForgetHeldPeaks();

private:
    CTyEngine& engine_;
    bool started_ = false;
    bool fastMode_ = false;
    bool paused_ = false;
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
