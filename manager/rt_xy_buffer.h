// CRtXYBuffer: the live picture of one X-Y pair while monitoring, a grid of one cell per pixel
// of the desktop's work area on which every new (x, y) sample pair marks its cell, with the two
// read cursors that follow the pair's channels. The data manager keeps one per pair of every
// X-Y group and is the only one that changes them; X-Y graphs scan them. Owns its cells.
// Threads: marked by the measurement thread, changed and scanned by the user-interface thread,
// both under the data mutex.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"
#include "data/util/value_grid.h"
#include "manager/monitor_cursor.h"

class CRtXYBuffer : public CValueGrid {
public:
    CRtXYBuffer();

    // Sizes the grid over the value ranges, takes the pair's place and settings, and restarts
    // both cursors at ring index 0 on the pair's channels (float values).
    void Setup(int columns, int rows, double xMax, double xMin, double yMax, double yMin, int groupIndex,
               int pairIndex, const XYGroupChan* entry);

    std::int32_t group = -1;
    std::int32_t pair = -1;
    XYGroupChan settings;
    MonitorReadCursor xCursor;
    MonitorReadCursor yCursor;
};
