// The tracking 3-D views' side panel and cell layout: the three spins and five lists (ids 5300 ..
// 5335) that scale the axes, their step lists and selections, the messages they relay, and the
// rectangles of the controls, read-out rows, information block, cursor bands, range bar and
// title. Owned by a CTrack3DGraph. User-interface thread.
#pragma once

#include <array>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/track3d_geometry.h"
#include "platform/gdi_object.h"

class CDC;
class CTrack3DGraph;

// The read-out and information rectangles, laid out with the panel.
struct Track3DLayout {
    std::array<RECT, kT3ControlCount> controls{};
    std::vector<RECT> markerRows, deltaRow, overallRow, traceRows, infoRects;
    int traceRowCount = 0;
    RECT rotationBand{}, orderBand{}, rangeBar{}, title{};
};

class CTrack3DPanel {
public:
    explicit CTrack3DPanel(CTrack3DGraph& graph);

    // The view analysed when it has to be, the cells laid out, the controls made on a screen
    // DC's host (filled and selected when a list was made now) and the cursor flags placed.
    void Create(CDC* dc);
    void Destroy() { side_.DestroyAll(); }
    // The controls to their rectangles when the plot moved; Forget() moves them on the next call.
    void PlaceIfMoved(const RECT& plot);
    void Forget() { lastPlot_ = {}; }
    void Layout();
    const Track3DLayout& Cells() const { return layout_; }
    CSideControls& Controls() { return side_; }
    // The step lists of the order, amplitude and rotation axes, and every list's selection.
    void FillOrderSteps();
    void FillAmplitudeSteps();
    void FillRotationSteps();
    void Select();
    // A control's relayed message handled (true), or not one of the panel's at all.
    bool Relay(const DisplayNotice& notice);

private:
    void MoveControls();
    void SyncScaleCombo();
    void OnControl(int control, int delta);

    CTrack3DGraph& graph_;
    CSideControls side_;
    CFont font_;
    bool fontReady_ = false;
    RECT lastPlot_{};
    Track3DLayout layout_;
};
