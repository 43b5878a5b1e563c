// CFft2DCalFeed: the FFT-2D pane's side of the cursor dB-calibration dialog. While the dialog is
// open it gets the pen and channel of the pane's first cursor and the reading at that cursor.
// The link interface lives in graph/core (cursor_cal_links.h), so the program implements it
// without naming this family. Owned by the pane. User-interface thread.
#pragma once

#include "graph/core/cursor_cal_links.h"

class CFft2DGraph;

class CFft2DCalFeed {
public:
    explicit CFft2DCalFeed(CFft2DGraph& pane) : pane_(pane) {}

    // The first cursor's pen, the channel's name and the display unit.
    void UpdateMarker();
    // The value at the first cursor (with a condition open).
    void UpdateValue();

private:
    CFft2DGraph& pane_;
};
