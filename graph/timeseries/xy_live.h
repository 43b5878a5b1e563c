// The X-Y pane's live state while monitoring, one record per pair: the read cursors in the
// monitor rings of its two channels and what the last tick copied out of them, kept between
// ticks so that a tick allocates nothing once the buffers have grown. User-interface thread;
// the copy is made under "dtAccessMutext".
#pragma once

#include <vector>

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
