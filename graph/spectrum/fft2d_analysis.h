// CFft2DAnalysis: what the FFT-2D pane shows and when it is computed. It drives the pane's
// computation (CFft2DSpectrum, which it owns): the result of recorded data on demand (one frame
// at the time position, the frames of a time range averaged, or the analysis-result files of the
// data folder), the averaging the user applies and ends, the live result tick by tick while
// monitoring, and the display conversion with its automatic peak cursors and calibration
// read-outs. It tells the host the pane's time position and analysed range. Owned by the pane.
// User-interface thread; the monitor copies run while the caller holds "dtAccessMutext".
#pragma once

#include <cstdint>
#include <vector>

#include "graph/core/analysis_channel.h"
#include "graph/core/display_notice.h"
#include "graph/spectrum/fft2d_spectrum.h"

class CFft2DGraph;
struct SpectrumGraphSettings;

class CFft2DAnalysis {
public:
    // What a monitor copy took: 1 a new result, kFramePending a frame whose spectrum is still to
    // be computed, 0 nothing.
    static constexpr int kFramePending = 2;

    CFft2DAnalysis(CFft2DGraph& pane, SpectrumGraphSettings& settings)
        : pane_(pane), settings_(settings), spectrum_(settings) {}

    CFft2DSpectrum& spectrum() { return spectrum_; }
    const CFft2DSpectrum& spectrum() const { return spectrum_; }

    // 0: the next draw computes the result first; a paused pane computes nothing.
    void SetComputed(std::int32_t computed) { res().computed = computed; }
    void SetPaused(bool paused) { res().paused = paused ? 1 : 0; }
    // Marks a computation as running, so drawing and other computations keep out.
    void SetBusy(bool busy) { res().busy = busy ? 1 : 0; }
    void SetAveragedCount(int count) { res().averagedCount = count; }
    // Shows the first `count` values of a display spectrum as computed.
    void ShowSpectrum(std::vector<float> display, int count, double lineSpacing, float overall = 0.0f);

    // First-draw work: the result computed unless it is.
    void ComputeIfDue();
    // The result of recorded data: one frame at t0, or the range t0 .. t1; nothing while paused
    // or monitoring.
    void Recalculate(double t0, double t1);
    // The pane's frame, or its range when averaging.
    void RecalculateCurrent();
    // The frame at the time position, or at the range's start while the pane follows another.
    void RecalculateSingleFrameTimes();
    // rangeStart = t, rangeEnd = t + one frame, for an analog channel.
    void SetFrameTimeRange(double t);
    // A range chosen on the range bar or followed from another pane: no longer the frame.
    void SetChosenRange(double start, double end);
    // The analysed range the read-out and the CSV files say (ShownAnalysisSpan).
    AnalysisSpan ShownRange() const;
    // A single-frame pane's frame moved to ms, or to the range start .. end another pane
    // announced; false (nothing done) while monitoring or averaging.
    bool MoveToTime(double ms);
    bool FollowRange(double start, double end);
    void ConvertToDisplay(const float* values, int count, double overallValue);
    // Averaging over a time range with the settings handed over (null: those kept), its end
    // worked out from the frame count; and back to the single frame.
    void ApplyAveraging(const void* record);
    void CancelAveraging();
    // The host told the time position and the channel, or the analysed range and the channel.
    void SendTimePosition();
    void SendTimeRange();

    // Monitoring: the per-trigger history from its start to its end.
    void BeginMonitor();
    void EndMonitor();
    bool MonitorStarted() const { return started_; }
    // One monitor redraw's computation by the monitor averaging settings; 1 with a new result.
    int UpdateMonitorSpectrum() { return FinishMonitorSpectrum(CopyMonitorSpectrum()); }
    // Its halves: what was taken (1, kFramePending or 0), then the result made ready for display.
    int CopyMonitorSpectrum();
    int FinishMonitorSpectrum(int copied);
    // A live tick: the copy half (nothing while paused), then its finish, true with a new result.
    void CopyTick();
    bool TickPaused() const { return tickPaused_; }
    bool FinishTick();
    // The data notices: time position, data switched, pause, channel deleted, refresh, new data.
    void OnDataEvent(const DisplayNotice& notice);

private:
    Fft2DResult& res() { return spectrum_.ResultSet(); }
    // The calibration read-outs that are on, for a new result.
    void UpdateReadouts();

    CFft2DGraph& pane_;
    SpectrumGraphSettings& settings_;
    CFft2DSpectrum spectrum_;
    bool started_ = false;
    // The stored range is the single frame at the time position (as SetFrameTimeRange sets it, or
    // as loaded), not one chosen.
    bool rangeIsFrame_ = true;
    // The last CopyTick's outcome, for the FinishTick after it.
    bool tickPaused_ = false;
    int tickCopy_ = 0;
};
