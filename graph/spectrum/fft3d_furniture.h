// The FFT-3D view's static furniture: the dotted grids of the time panel, the spectrum panel and
// the waterfall box, and the frequency, level and time labels. Owned by CFft3DGraph; the DC's
// thread.
#pragma once

#include "graph/spectrum/fft3d_layout.h"

class CDC;
class CFft3DGraph;

class CFft3DFurniture {
public:
    explicit CFft3DFurniture(CFft3DGraph& g) : g_(g) {}

    void DrawTimePanelGrid(CDC* dc, const Fft3DLayout& l);
    void DrawSpectrumPanelGrid(CDC* dc, const Fft3DLayout& l);
    void DrawWaterfallGrid(CDC* dc, const Fft3DLayout& l);
    void DrawFrequencyLabels(CDC* dc, const Fft3DLayout& l);
    void DrawLevelLabels(CDC* dc, const Fft3DLayout& l);
    void DrawTimeLabels(CDC* dc, const Fft3DLayout& l);

private:
    CFft3DGraph& g_;
};
