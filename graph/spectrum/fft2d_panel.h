// CFft2DPanel: the cells of the FFT-2D pane and the texts in them. It lays the pane out at every
// drawing (controls and labels around the plot, marker row, range bar, information lines,
// cursor read-out and calibration rows), draws the information lines, the cursor read-out (and
// feeds its value to the open dB-calibration dialog), the title and the axis end labels, clears
// the read-outs and says which cells an invalidation covers. Owned by the pane; fft2d_layout.cpp
// holds the layout and the invalidation, fft2d_readouts.cpp the texts. User-interface thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/win_types.h"

class CDC;
class CFft2DCalFeed;
class CFft2DGraph;

// The cells of the pane, laid out at every drawing.
struct Fft2DLayout {
    RECT underPlot[4]{};  // X start label, X spin, X scale type, X scale
    RECT ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT xMaxLabel{}, yMinLabel{}, yMaxLabel{};
    RECT markerRow{}, rangeBar{}, title{};
    std::vector<RECT> infoLines;      // 8 cells
    std::vector<RECT> cursorTitle;    // 1, or 2 in a half-width pane
    std::vector<RECT> cursorSummary;  // 2
    std::vector<RECT> cursorHeader;   // 3
    std::vector<RECT> cursorRows;     // 5 per row
    std::vector<RECT> calibration;    // 4 rows of label, value and unit
    int rowCount = 0;
};

class CFft2DPanel {
public:
    CFft2DPanel(CFft2DGraph& pane, CFft2DCalFeed& calFeed) : pane_(pane), calFeed_(calFeed) {}

    const Fft2DLayout& layout() const { return layout_; }
    void Layout();
    // The host-window rectangles that Invalidate(flags) invalidates.
    std::vector<RECT> InvalidationRects(int flags);

    void DrawInfoPanel(CDC* dc, int live);
    void DrawCursorReadout(CDC* dc, int live);
    void DrawTitle(CDC* dc);
    void DrawXAxisLabels(CDC* dc);
    void DrawYAxisLabels(CDC* dc);
    // The read-out and information cells in the window colour on the host window.
    void ClearReadouts();

private:
    void SelectTextState(CDC* dc);

    CFft2DGraph& pane_;
    CFft2DCalFeed& calFeed_;
    Fft2DLayout layout_;
    std::unique_ptr<CFont> textFont_;  // labels and read-outs, in the height of the DC drawn on
};
