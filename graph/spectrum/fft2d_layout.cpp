// The division of the FFT-2D pane into plot, information lines, read-out cells and the rows of
// controls around the plot, and the cells an invalidation covers.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "graph/core/draw_util.h"
#include "graph/spectrum/fft2d_graph.h"

namespace {

RECT Cell(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// bottom 40 and one starting at top 40 count as apart.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The Y controls stand up from the plot's bottom and the information lines run down from its
// top, in the same margin: in a short pane the controls would cover lines. They then move down
// together until they clear the lowest line beside them, though not past the pane's bottom.
void KeepControlsOffLines(const std::vector<RECT>& lines, int lowest, std::initializer_list<RECT*> controls) {
    bool covered = false;
    int below = 0, top = 0, bottom = 0;
    bool first = true;
    for (RECT* c : controls) {
        top = first ? c->top : std::min(top, c->top);
        bottom = first ? c->bottom : std::max(bottom, c->bottom);
        first = false;
        for (const RECT& line : lines) {
            // A line with no column in common with the control can never be covered by it, so it
            // does not lower the target either. A line beside the control counts towards "below"
            // even when it is not covered, so the shift clears the whole stack.
            if (line.left >= c->right || c->left >= line.right) continue;
            below = std::max(below, line.bottom);
            covered = covered || Overlap(*c, line);
        }
    }
    if (!covered) return;
    // The group moves by one common shift and keeps its spacing. With top 100, bottom 160 and the
    // lowest line ending at 130, a limit of 200 gives min(30, 40) = 30; a limit of 180 gives only
    // 20, and some overlap stays.
    const int shift = std::min(below - top, lowest - bottom);
    if (shift <= 0) return;
    for (RECT* c : controls) {
        c->top += shift;
        c->bottom += shift;
    }
}

}  // namespace

// Takes the rectangles around the plot from the pane and builds the text cells in units of the
// character cell, working down from the top of the information panel. The results stay in layout_,
// where the drawing methods and InvalidationRects read them, so they describe the pane as it was
// last laid out.
void CFft2DPanel::Layout() {
    CFft2DGraph& p = pane_;
    Fft2DLayout& c = layout_;
    SIZE cell;
    p.GetCharSize(&cell);
    const int cw = cell.cx, ch = cell.cy;
    const bool half = p.IsHalfWidth();
    p.GetUnderPlotCell2(&c.underPlot[1]);
    p.GetUnderPlotCell3(&c.underPlot[2]);
    p.GetUnderPlotCell4(&c.underPlot[3]);
    p.GetYSpinRect(&c.ySpin);
    p.GetYAxisTypeComboRect(&c.yTypeCombo);
    p.GetYScaleComboRect(&c.yScaleCombo);

    RECT P;
    p.GetInfoPanelRect(&P);
    const int L = P.left;
    // Fractions of a character are cut off: 2.5 cells of 7 pixels end 17 pixels from the left
    // edge.
    auto x = [&](double cells) { return L + static_cast<int>(cells * cw); };
    int y = P.top;
    c.cursorTitle.clear();
    if (!half) {
        c.cursorTitle.push_back(Cell(L, y, x(27), y + ch));
        y += ch;
    } else {
        c.cursorTitle.push_back(Cell(L, y, x(16), y + ch));
        c.cursorTitle.push_back(Cell(L, y + ch, x(16), y + 2 * ch));
        y += 2 * ch;
    }
    c.cursorSummary = {Cell(L, y, x(3.5), y + ch), Cell(x(4), y, x(half ? 16 : 27), y + ch)};
    y += ch + ch / 2;
    c.cursorHeader = {Cell(L, y, x(2.5), y + ch), Cell(x(3), y, x(11), y + ch),
                      Cell(x(11), y, x(half ? 16 : 17), y + ch)};
    y += ch;
    // A half-width pane spends two text lines on each cursor. With 200 pixels left and 16 pixel
    // characters that makes 6 rows instead of 12. A zero character height would divide by zero,
    // and a panel too short for the header gives a negative height; both end as no rows.
    c.rowCount = ch > 0 ? std::max(0, (P.bottom - y) / (half ? 2 * ch : ch)) : 0;
    c.cursorRows.clear();
    for (int r = 0; r < c.rowCount; ++r) {
        if (!half) {
            // The order of the five cells is fixed, as DrawCursorReadout picks them by index: line
            // sample, position, "Hz", level, level unit.
            for (auto [a, b] : {std::pair{0.0, 2.5}, {3.0, 11.0}, {11.0, 13.0}, {14.0, 22.0}, {22.0, 28.0}})
                c.cursorRows.push_back(Cell(x(a), y, x(b), y + ch));
            y += ch;
        } else {
            // The same five cells in the same order, with level and unit moved to a second text
            // line, so the read-out code needs no half-width case for its rows.
            c.cursorRows.push_back(Cell(L, y, x(2.5), y + ch));
            c.cursorRows.push_back(Cell(x(3), y, x(11), y + ch));
            c.cursorRows.push_back(Cell(x(11), y, x(13), y + ch));
            c.cursorRows.push_back(Cell(x(3), y + ch, x(11), y + 2 * ch));
            c.cursorRows.push_back(Cell(x(11), y + ch, x(16), y + 2 * ch));
            y += 2 * ch;
        }
    }

    p.GetUnderPlotCell1(&c.underPlot[0]);
    p.GetXMaxLabelRect(&c.xMaxLabel);
    p.GetYMinLabelRect(&c.yMinLabel);
    p.GetYMaxLabelRect(&c.yMaxLabel);
    p.GetMarkerRowRect(&c.markerRow);

    RECT plot, pane;
    p.GetPlotRect(&plot);
    p.GetPaneRect(&pane);
    const int x0 = pane.left + cw, y0 = plot.top + ch;
    c.infoLines = {Cell(x0, y0, x0 + (half ? 14 : 20) * cw, y0 + ch),
                   Cell(x0, y0 + ch, x0 + 8 * cw, y0 + 2 * ch),
                   Cell(x0, y0 + 2 * ch, x0 + 8 * cw, y0 + 3 * ch)};
    // Half a row is left free above the last five lines: with 16 pixel characters the third line
    // ends at y0 + 48 and the fourth starts at y0 + 56.
    const int y3 = static_cast<int>(y0 + 2 * ch + 1.5 * ch);
    for (int k = 0; k < 5; ++k) c.infoLines.push_back(Cell(x0, y3 + k * ch, x0 + 8 * cw, y3 + (k + 1) * ch));
    // This has to follow both the fetching of the three control rectangles and the building of the
    // information lines, because it compares them and changes the controls in place.
    KeepControlsOffLines(c.infoLines, pane.bottom - 2, {&c.ySpin, &c.yTypeCombo, &c.yScaleCombo});

    p.GetRangeBarRect(&c.rangeBar);

    c.calibration.clear();
    // The calibration rows start again at the top of the panel, over the same area as the cursor
    // read-out.
    y = P.top;
    auto row3 = [&](double a, double b, double d, double e, double f, double g, int top) {
        c.calibration.push_back(Cell(x(a), top, x(b), top + ch));
        c.calibration.push_back(Cell(x(d), top, x(e), top + ch));
        c.calibration.push_back(Cell(x(f), top, x(g), top + ch));
    };
    if (!half) {
        for (int k = 0; k < 3; ++k, y += ch) row3(0, 10, 10, 18, 18, 23, y);
        // One blank row separates the first three calibration rows from the fourth.
        y += ch;
        row3(0, 10, 10, 22, 22, 27, y);
    } else {
        for (int k = 0; k < 3; ++k, y += 2 * ch) {
            c.calibration.push_back(Cell(L, y, x(10), y + ch));
            c.calibration.push_back(Cell(x(1), y + ch, x(9), y + 2 * ch));
            c.calibration.push_back(Cell(x(9), y + ch, x(14), y + 2 * ch));
        }
        y += ch;
        c.calibration.push_back(Cell(L, y, x(10), y + ch));
        c.calibration.push_back(Cell(x(1), y + ch, x(13), y + 2 * ch));
        c.calibration.push_back(Cell(x(13), y + ch, x(16), y + 2 * ch));
    }
    p.GetTitleRect(&c.title);
}

// Each flag bit adds its own cells, so combined bits can return the same rectangle twice, for
// example 4 with 8. The pane rectangle is returned as it is, while the others are grown by one
// pixel. The cells come from the last Layout; before the first one the lists are empty.
std::vector<RECT> CFft2DPanel::InvalidationRects(int flags) {
    std::vector<RECT> rects;
    if (flags & 1) {
        RECT pane;
        rects.push_back(*pane_.GetPaneRect(&pane));
    }
    auto add = [&](const RECT& r) { rects.push_back(GrownByOne(r)); };
    if (flags & 2) add(pane_.scaleControls().placedPlot());
    if (flags & 4) {
        for (const RECT& r : {layout_.underPlot[0], layout_.xMaxLabel, layout_.yMinLabel, layout_.yMaxLabel})
            add(r);
    }
    if (flags & 8) {
        add(layout_.underPlot[0]);
        add(layout_.xMaxLabel);
    }
    if (flags & 16) {
        add(layout_.yMinLabel);
        add(layout_.yMaxLabel);
    }
    if (flags & 64) {
        for (const auto* list :
             {&layout_.cursorTitle, &layout_.cursorSummary, &layout_.cursorHeader, &layout_.cursorRows})
            for (const RECT& r : *list) add(r);
    }
    if (flags & 128) {
        for (const RECT& r : layout_.infoLines) add(r);
    }
    if (flags & 256) add(layout_.rangeBar);
    return rects;
}
