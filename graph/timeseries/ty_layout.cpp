/*
 * Turns a graph rectangle and a character cell into the places of everything in a T-Y graph.
 * CalcTyLayout asks TyPlotRect for the plot and places the rest from its edges: the scale area and
 * time controls, the side panel, then the read-out cells from the top down with a running y. The
 * order matters, because the channel and range controls of a pane use the scale area, and the rows
 * of the main view stop at the range control. Crossed edges are repaired in one last pass.
 */
#include "graph/timeseries/ty_layout.h"

#include <algorithm>

namespace {

// Cuts toward zero, not down: 24.5 becomes 24 and -24.5 becomes -24.
int Trunc(double v) {
    return static_cast<int>(v);
}

struct Cells {
    int cw;
    int ch;
    int h;  // half a row
    int q;  // a quarter row
};

Cells CellsOf(const TyLayoutInput& in) {
    // Integer division keeps the sign of the cell, so halves and quarters also point the right way
    // on paper: ch = -30 gives h = -15 and q = -7.
    return Cells{in.cell.cx, in.cell.cy, in.cell.cy / 2, in.cell.cy / 4};
}

// "Fits above" in the direction the rows grow: downwards on screen, upwards on paper.
bool FitsBefore(int end, int limit, int ch) {
    return ch >= 0 ? end <= limit : end >= limit;
}

// A window too small for its strips would give rectangles with their edges crossed; those
// collapse to no width or height instead (y grows upwards on paper, where ch < 0).
RECT Collapsed(RECT r, int ch) {
    r.right = std::max(r.right, r.left);
    if (ch >= 0) {
        r.bottom = std::max(r.bottom, r.top);
    } else {
        r.bottom = std::min(r.bottom, r.top);
    }
    return r;
}

// The width counts from x0, not from the second cell: with 30 the second cell runs from column 4
// to 30, and half a column stays free between the two.
void AddCursorRow(std::vector<RECT>& list, int x0, int y, const Cells& c, int width) {
    list.push_back(RECT{x0, y, Trunc(x0 + 3.5 * c.cw), y + c.ch});
    list.push_back(RECT{x0 + 4 * c.cw, y, x0 + width * c.cw, y + c.ch});
}

}  // namespace

RECT TyPlotRect(const TyLayoutInput& in) {
    const Cells c = CellsOf(in);
    const RECT& a = in.area;
    const int s = in.scaleColumns;
    RECT p{};
    switch (in.kind) {
        case TyLayoutKind::kMain:
            p.left = a.left + (4 * s + 2) * c.cw;
            p.right = a.right - 32 * c.cw;
            p.bottom = a.bottom - 3 * c.ch;
            break;
        case TyLayoutKind::kPane:
            // Four columns per scale, plus one column of gap when there is a scale. With s = 2 the
            // plot starts 31 columns in; CalcTyLayout takes the gap off again, which leaves the
            // scale area columns 22 to 30.
            p.left = a.left + (4 * s + 22) * c.cw + (s > 0 ? c.cw : 0);
            p.right = a.right - 30 * c.cw;
            p.bottom = a.bottom - 2 * c.ch;
            break;
        case TyLayoutKind::kHalfPane:
            p.left = a.left + (4 * s + 16) * c.cw + (s > 0 ? c.cw : 0);
            p.right = a.right - 18 * c.cw;
            p.bottom = a.bottom - 2 * c.ch;
            break;
    }
    // Room above the plot for the cursor strip, and for the range bar if it is shown. With ch = 12
    // the top moves from 18 to 30, which puts the bar at 6 to 12 instead of above the area.
    p.top = Trunc(a.top + 1.5 * c.ch);
    if (!in.monitoring && in.rangeBarShown) p.top += c.ch;
    return Collapsed(p, c.ch);
}

TyLayout CalcTyLayout(const TyLayoutInput& in) {
    const Cells c = CellsOf(in);
    const RECT& a = in.area;
    const bool main = in.kind == TyLayoutKind::kMain;
    const bool half = in.kind == TyLayoutKind::kHalfPane;
    const RECT p = TyPlotRect(in);
    TyLayout out;

    // The scale area first: the pane's controls are placed against it.
    if (main) {
        out.scaleArea = RECT{a.left, p.top, p.left, p.bottom};
    } else {
        const int l = a.left + (half ? 16 : 22) * c.cw;
        out.scaleArea = RECT{l, p.top, std::max(p.left - c.cw, l), p.bottom};
    }
    const RECT& scale = out.scaleArea;

    // In the main view the label strip has a row of its own above these controls; in a pane they
    // share the row, between the two label cells.
    const int below = main ? p.bottom + c.ch + 3 : p.bottom + 3;
    out.timeSpin = RECT{p.left + 10 * c.cw, below, p.left + 14 * c.cw, below + c.ch};
    out.timeDivCombo = RECT{p.left + 16 * c.cw, below, p.left + 26 * c.cw, below + c.ch};

    out.sidePanel = RECT{p.right + c.cw, a.top + c.h, a.right - c.cw, a.bottom - c.h};
    const RECT& side = out.sidePanel;
    RECT& chan = out.channelCombo;
    if (main) {
        chan.left = side.left + c.cw;
        chan.top = Trunc(a.bottom - 2.5 * c.ch);
        chan.right = c.ch >= 0 ? side.right - 3 * c.cw : chan.left + 18 * c.cw;
    } else {
        chan.left = a.left + c.cw;
        chan.top = Trunc(a.top + c.h + 1.5 * c.ch);
        chan.right = c.ch >= 0 ? scale.left - c.cw : chan.left + (half ? 12 : 18) * c.cw;
    }
    chan.bottom = chan.top + c.ch;

    if (main) {
        out.rangeSpin = RECT{side.right - 2 * c.cw, a.bottom - 3 * c.ch, side.right, a.bottom - c.ch};
    } else {
        out.rangeSpin =
            RECT{scale.left - 2 * c.cw - 4, scale.bottom - 2 * c.ch, scale.left - 4, scale.bottom};
    }

    // The read-out panel, top down from the side panel's top.
    const int x0 = side.left;
    int y = side.top;
    const int cursorWidth = main ? 30 : (half ? 16 : 27);
    for (int k = 0; k < 2; ++k) {
        // A hidden cursor takes no row, so everything below moves up.
        if (!in.cursorShown[k]) continue;
        AddCursorRow(out.cursorCells, x0, y, c, cursorWidth);
        y += c.ch;
    }
    if (in.cursorShown[0] && in.cursorShown[1]) {
        for (int row = 0; row < (half ? 3 : 2); ++row) {
            AddCursorRow(out.deltaCells, x0, y, c, cursorWidth);
            y += c.ch;
        }
    }
    y += main ? c.ch : c.h;
    const int titleWidth = main ? 27 : (half ? 14 : 26);
    out.title = RECT{x0, y, x0 + titleWidth * c.cw, y + c.ch};
    // Rows end at 27, 26 or 14 columns in panels 30, 28 and 16 wide, which keeps the cells clear
    // of this two-column control.
    out.channelSpin = RECT{side.right - 2 * c.cw, out.title.top + c.ch, side.right, out.title.top + 4 * c.ch};

    int row = y + c.ch;
    // With ch = 0 row would never advance and the loops below could run without end.
    if (c.ch == 0) {
        // No rows of no height.
    } else if (main) {
        // Only whole blocks of three text rows are added, and visibleRows counts blocks. With ch =
        // 12, an area from 0 to 300 and both cursors shown, row starts at 78 and the limit is 264,
        // so five blocks fit; block n starts at rowCells index 6n.
        while (FitsBefore(row + 3 * c.ch, out.rangeSpin.top, c.ch)) {
            const int r1 = row + c.ch;
            const int r2 = row + 2 * c.ch;
            const int r3 = row + 3 * c.ch;
            out.rowCells.insert(out.rowCells.end(), {
                                                        RECT{x0, row, Trunc(x0 + 3.5 * c.cw), r1},
                                                        RECT{x0 + 4 * c.cw, row, x0 + 27 * c.cw, r1},
                                                        RECT{x0 + 4 * c.cw, r1, x0 + 14 * c.cw, r2},
                                                        RECT{x0 + 15 * c.cw, r1, x0 + 23 * c.cw, r2},
                                                        RECT{x0 + 4 * c.cw, r2, x0 + 14 * c.cw, r3},
                                                        RECT{x0 + 15 * c.cw, r2, x0 + 23 * c.cw, r3},
                                                    });
            ++out.visibleRows;
            row = r3;
        }
    } else if (!half) {
        while (FitsBefore(row + c.ch, side.bottom, c.ch)) {
            const int r1 = row + c.ch;
            const int v = Trunc(x0 + 13.5 * c.cw);
            out.rowCells.insert(out.rowCells.end(), {
                                                        RECT{x0, row, Trunc(x0 + 2.5 * c.cw), r1},
                                                        RECT{x0 + 3 * c.cw, row, x0 + 13 * c.cw, r1},
                                                        RECT{v, row, v + 8 * c.cw, r1},
                                                        RECT{x0 + 22 * c.cw, row, x0 + 26 * c.cw, r1},
                                                    });
            ++out.visibleRows;
            row = r1;
        }
    } else {
        // The half pane wraps its four cells over two text rows, so both rows must fit before an
        // entry is added.
        while (FitsBefore(row + 2 * c.ch, side.bottom, c.ch)) {
            const int r1 = row + c.ch;
            const int r2 = row + 2 * c.ch;
            out.rowCells.insert(out.rowCells.end(), {
                                                        RECT{x0, row, Trunc(x0 + 2.5 * c.cw), r1},
                                                        RECT{x0 + 3 * c.cw, row, x0 + 14 * c.cw, r1},
                                                        RECT{x0 + 3 * c.cw, r1, x0 + 11 * c.cw, r2},
                                                        RECT{x0 + 11 * c.cw, r1, x0 + 14 * c.cw, r2},
                                                    });
            ++out.visibleRows;
            row = r2;
        }
    }

    if (main) {
        out.timeLabels = RECT{p.left, c.ch < 0 ? p.bottom - 2 : p.bottom + 2, p.right, p.bottom + c.ch + 2};
    } else {
        const int ly = c.ch < 0 ? p.bottom - 3 : p.bottom + 3;
        out.timeLabels = RECT{p.left, ly, p.left + 10 * c.cw, ly + c.ch};
        out.timeLabelEnd = RECT{p.right - 10 * c.cw, ly, p.right, ly + c.ch};
        out.kindLabel =
            RECT{a.left + c.cw, a.top + c.q, a.left + (half ? 15 : 21) * c.cw, a.top + c.q + c.ch};
    }
    out.cursorStrip = RECT{p.left, p.top - c.ch - c.q, p.right, p.top - c.q};
    const int b = p.top - 2 * c.ch - c.q;
    out.rangeBar = RECT{p.left, b + c.h - c.q, p.right, b + c.h + c.q};
    // Until here parts are placed from raw edges. A rectangle added to TyLayout has to join this
    // list, or it can leave with crossed edges.
    for (RECT* r : {&out.timeSpin, &out.timeDivCombo, &out.channelCombo, &out.rangeSpin, &out.channelSpin,
                    &out.sidePanel, &out.title, &out.timeLabels, &out.timeLabelEnd, &out.scaleArea,
                    &out.cursorStrip, &out.rangeBar, &out.kindLabel})
        *r = Collapsed(*r, c.ch);
    for (auto* list : {&out.cursorCells, &out.deltaCells, &out.rowCells})
        for (RECT& r : *list) r = Collapsed(r, c.ch);
    return out;
}
