// The base of the spectrum family's 2-D panes (FFT-2D and contour): what they answer alike of
// the shared notices. The range query gets the record's time-range bar, and a pane being
// replaced takes its inverted figures off only when the host gives it a DC (without one it
// keeps its side controls). User-interface thread.
#pragma once

#include "graph/core/graph_pane.h"
#include "graph/core/spectrum_graph_settings.h"

class CSpectrumPane : public CGraphPane {
public:
    using CGraphPane::CGraphPane;

protected:
    // The kind's settings record.
    virtual SpectrumGraphSettings& SpectrumSettings() = 0;

    const void* PaneRangeRecord() override;
    void PaneReplacing() override;
};
