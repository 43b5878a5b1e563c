// The FFT-3D view's eight controls beside the axes (spins and lists, see Fft3DControl): made on
// the first screen draw at their layout cells, filled for each axis's scale, selected from the
// settings after every change, placed again when the graph's rectangle moves, and destroyed when
// the view is left; a notification changes its axis. Owned by CFft3DGraph; user-interface
// thread.
#pragma once

#include <vector>

#include "graph/core/side_controls.h"
#include "graph/spectrum/fft3d_layout.h"
#include "platform/gdi_object.h"

class CDC;
class CFft3DGraph;

// The codes with which the host view relays the eight controls' notifications (1324 .. 1359).
std::vector<UINT> Fft3DControlCodes();

class CFft3DControls {
public:
    explicit CFft3DControls(CFft3DGraph& g) : g_(g) {}

    CSideControls& side() { return controls_; }
    // Before a drawing: the font, and on the screen the controls not yet made; placed again when
    // the graph's rectangle `plot` moved.
    void Prepare(CDC* dc, const Fft3DLayout& l);
    void Place(CDC* dc, const Fft3DLayout& l, const RECT& plot);
    // The next screen draw places them again (the view changed).
    void Unplace() { placedAt_ = RECT{}; }
    void FillStepCombo(int slot);
    // Every list selected from the settings; dB forces a linear level axis.
    void Sync();
    // The control in `slot` changed (a spin by `step`): its axis follows.
    void OnControl(int slot, int step);

private:
    void Create(const Fft3DLayout& l);

    CFft3DGraph& g_;
    CSideControls controls_{kFft3DControlBaseId, Fft3DControlCodes()};
    CFont font_;
    bool fontCreated_ = false;
    RECT placedAt_{};
};
