/*
 * Answers the range query with the time-range bar and handles the pane's replacement through
 * DrawMarkers.
 */
#include "graph/spectrum/spectrum_pane.h"

#include "graph/core/dc_scope.h"

const void* CSpectrumPane::PaneRangeRecord() {
    return &SpectrumSettings().timeBarOff;
}

void CSpectrumPane::PaneReplacing() {
    HostDcScope host(hostView_);
    if (CDC* dc = host.get()) DrawMarkers(dc, 0);
}
