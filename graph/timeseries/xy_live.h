// CXyLive: the X-Y pane while monitoring. Its live state is one record per pair: the read
// cursors in the monitor rings of its two channels and what the last tick copied out of them,
// kept between ticks so that a tick allocates nothing once the buffers have grown. It also
// paints the data manager's real-time dot buffers and keeps them in step with the pane's group.
// Owned by its pane. User-interface thread; the copy is made under "dtAccessMutext".
#pragma once

#include <array>
#include <vector>

#include "data/condition/condition_records.h"
#include "data/util/value_grid.h"
#include "manager/monitor_cursor.h"
#include "platform/win_types.h"

struct XyLivePair {
    MonitorReadCursor x;  // channel id -1: the pair takes no part in the live display
    MonitorReadCursor y;
    // Whole frames of this tick: frames x xStep X values and frames x yStep Y values. Equal
    // frame sizes pair sample by sample (steps 1 and 1).
    std::vector<float> xs;
    std::vector<float> ys;
    int xStep = 0;
    int yStep = 0;
    int frames = 0;
    // The values the previous tick ended on: the new line starts there. Not before the first
    // samples of a run: there is no line to go on then.
    float fromX = 0.0f;
    float fromY = 0.0f;
    bool joined = false;  // both cursors have a sample behind them
    bool fromValid = false;
    // The live values of the read-out rows (X, Y), as the last tick copied them.
    float value[2] = {0.0f, 0.0f};
    bool hasValue[2] = {false, false};
};

// A pair's dot buffer as a scan copied it under "dtAccessMutext", its scan window set to the
// plot, with the pair's colour: its cells are walked and drawn after the lock is released.
struct XyScannedGrid {
    CValueGrid cells;
    COLORREF color = 0;
};

class CDC;
class CXyGraph;

class CXyLive {
public:
    explicit CXyLive(CXyGraph& pane);

    // CopyMonitor runs while the frame holds "dtAccessMutext" and takes the new samples (or, on
    // the first tick of the dot display, the dot buffers' cells) and the live values out of the
    // data manager; DrawMonitor draws them after it (alone, it does both and needs the mutex
    // held).
    void BeginMonitor();
    bool CopyMonitor(CDC* dc);
    void DrawMonitor(CDC* dc);
    // Every live cursor moved to its channel's newest sample: what came during a pause is skipped.
    void ResyncLiveCursors();
    bool IsLiveReady() const { return liveReady_; }
    // The next monitor redraw primes the cursors again.
    void Unprime() { liveReady_ = false; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    // The live value of one side (0 X, 1 Y) of a pair as the last tick copied it.
    bool LiveValue(int pair, int side, float* value) const;
    // The dot path: every pair's dot buffer painted, its new samples drawn as dots, and the
    // data manager's buffers of the group kept in step with it or cleared.
    void DrawRtXYBuffers(CDC* dc);
    void SyncRtXYBuffers();
    void ClearRtXYBuffers();

private:
    // The live tick's halves.
    void CopyLiveSamples(bool needBuffer);
    void CopyLiveValues();
    void ScanRtXYBuffers(const RECT& plot);
    void DrawCopiedPairs(CDC* dc, bool dots);
    void DrawLivePair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair);
    void PlotMonitorPair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair);
    void DrawScannedDots(CDC* dc);

    CXyGraph& pane_;
    std::array<XyLivePair, XYGroup::kMaxChannels> live_;
    std::vector<XyScannedGrid> scannedGrids_;
    RECT scannedPlot_{};
    std::vector<POINT> livePoints_;
    RECT livePlot_{};
    bool liveReady_ = false;
    bool plotBusy_ = false;
    bool paused_ = false;
    bool liveCopied_ = false;   // CopyMonitor ran for the coming DrawMonitor
    bool liveDraw_ = false;     // the copied tick is to be drawn (not paused)
    bool liveFirst_ = false;    // the copied tick primed the cursors
    bool liveScanned_ = false;  // scannedGrids_ holds the dot buffers' cells
};
