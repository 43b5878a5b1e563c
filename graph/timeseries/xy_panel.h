// CXyPanel: what the X-Y pane shows around its plot: the pairs' own scale bars below and to
// the left, the caption, the pair title of printed copies, and the read-out panel (time range,
// markers, the differences between them and a row per pair). Owned by its pane.
// User-interface thread.
#pragma once

#include <string>

class CDC;
class CXyGraph;
struct XYGroupChan;

// A pair's channel names, "X - Y", as the pair combo and the printed pair title show them.
std::string XyPairText(const XYGroupChan& pair);

class CXyPanel {
public:
    explicit CXyPanel(CXyGraph& pane) : pane_(pane) {}

    void DrawXScales(CDC* dc);
    void DrawYScales(CDC* dc);
    void DrawCaption(CDC* dc);
    void DrawPairTitle(CDC* dc);
    // The live values when monitoring, else those at marker 0; clearRows fills the rows first.
    void DrawReadouts(CDC* dc, int monitoring, int clearRows);
    // The panel's cells filled on the host window.
    void ClearReadouts();

private:
    CXyGraph& pane_;
};
