// CContourCells: what the colour-contour pane draws around its colour map: where everything goes
// (computed at every drawing), the dotted grid, the colour bar that explains the colours, the end
// labels of the three axes, the read-outs of the markers and pick-ups, the information panel and
// the title, and the rectangles an invalidation names. Owned by the pane. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

class CDC;
class CFftContourGraph;

// The eight side controls, in their slot order; ids 5100 + 5 x slot + pane position.
enum ContourSideControl {
    kContourTimeStep,
    kContourTimeSpin,
    kContourFreqSpin,
    kContourFreqScale,
    kContourFreqStep,
    kContourLevelSpin,
    kContourLevelScale,
    kContourLevelStep,
    kContourSideCount
};
constexpr UINT kContourSideBaseId = 5100;

// A read-out row: a short line in the item's pen across `sample`, its text in `text`.
struct ContourReadoutRow {
    RECT sample{};
    RECT text{};
};

// Where everything of the pane goes, computed at every drawing.
struct ContourLayout {
    RECT controls[kContourSideCount]{};  // in the slot order
    RECT colourBar{};
    RECT timeMin{}, timeMax{}, freqMin{}, freqMax{}, levelMin{}, levelMax{};
    RECT markerRow{}, pickupColumn{}, title{}, rangeBar{};
    std::vector<ContourReadoutRow> markerRows, deltaRows, pickupRows;
    int pickupRowCount = 0;      // at most 8
    std::vector<RECT> infoRows;  // 7
};

class CContourCells {
public:
    explicit CContourCells(CFftContourGraph& pane) : pane_(pane) {}

    void Layout();
    const ContourLayout& layout() const { return layout_; }

    void DrawGrid(CDC* dc);
    void DrawColourBar(CDC* dc);
    void DrawTimeLabels(CDC* dc);
    void DrawFrequencyLabels(CDC* dc);
    void DrawLevelLabels(CDC* dc);
    void DrawReadouts(CDC* dc, int monitoring);
    void DrawInfoPanel(CDC* dc);
    void DrawTitle(CDC* dc);
    // The seven texts of the information panel; empty without the channel.
    std::vector<std::string> InfoTexts();
    // The information lines in the window colour on the host window.
    void EraseInfoLines();
    // The rectangles Invalidate(flags) invalidates in the host window; `plot` is the plot last
    // drawn on the screen.
    std::vector<RECT> InvalidationRects(int flags, const RECT& plot);

private:
    CFftContourGraph& pane_;
    ContourLayout layout_;
};
