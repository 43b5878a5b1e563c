// The FFT-3D view's read-outs: the rows beside the spectrum panel (the two time cursors' times,
// their difference and its frequency, the overall level and each shown pick-up's frequency and
// level), the information boxes and the title, cleared and drawn again after a move. Owned by
// CFft3DGraph; user-interface thread.
#pragma once

#include "graph/spectrum/fft3d_layout.h"

class CDC;
class CFft3DGraph;

class CFft3DReadouts {
public:
    explicit CFft3DReadouts(CFft3DGraph& g) : g_(g) {}

    // The read-out rows (nothing without an open condition or a shown frame).
    void DrawReadouts(CDC* dc);
    // On the screen: the overall and pick-up rows and the information boxes cleared.
    void EraseInfoLines(CDC* dc);
    void DrawInfoPanel(CDC* dc, const Fft3DLayout& l);
    void DrawTitle(CDC* dc, const Fft3DLayout& l);
    // All of it cleared and drawn again.
    void Redraw(CDC* dc);

private:
    CFft3DGraph& g_;
};
