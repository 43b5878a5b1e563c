// The FFT-3D view's layout: the three panels and the waterfall box from the graph rectangle,
// then the label strips, the eight controls, the information boxes and the title around them.
#include <cmath>
#include <cstdlib>

#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_waterfall.h"

namespace {

// Works out the view's rectangles from the graph rectangle, the character cell, the view angle and
// which time cursors are hidden. GetLayout builds outwards: the base area, the panels cut from it,
// the label strips along the panels, then the controls, flags and read-out rows hung on those, so
// later rectangles rely on earlier ones and the order matters. Sized and Trunc turn cell multiples
// into whole units, and a negative cell height flips the vertical offsets.
RECT Sized(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

// Cuts towards zero, so 1.5 cells of height 15 and of height -15 give 22 and -22, the same
// distance on the screen and on a page.
int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

CFft3DGraph::Layout CFft3DGraph::GetLayout() {
    const int cw = charSize_.cx, ch = charSize_.cy;
    const RECT& g = rect_;
    Layout l{};
    l.base = RECT{g.left + 16 * cw, g.top + Trunc(1.5 * ch), g.right - 2 * cw, g.bottom - 4 * ch};
    const RECT& b = l.base;
    // A page's y grows upwards: the offsets below turn with the sign of the cell height.
    const int sy = ch < 0 ? -1 : 1;
    // A quarter of the base height sizes both directions: with a height of 400, q is 100, the
    // spectrum panel is 98 high and the waterfall ends 102 above the base's bottom, which leaves a
    // gap of 4.
    const int q = std::abs(b.bottom - b.top) / 4;
    l.spectrum = RECT{b.left + q + 2, b.bottom - sy * (q - 2), b.right - q, b.bottom};
    l.waterfall = RECT{b.left + q + 2, b.top, b.right, b.bottom - sy * (q + 2)};
    const RECT& s = l.spectrum;
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    // The front frame has the spectrum panel's size and left edge, so the two line up column by
    // column.
    l.front = RECT{l.waterfall.left, l.waterfall.bottom - sh, l.waterfall.left + sw, l.waterfall.bottom};
    l.back = Fft3DBackRect(l.waterfall, l.front, settings_.viewAngle);
    // Spans from the back frame's bottom to the front frame's bottom, so back has to be set first.
    l.time = RECT{b.left, l.back.bottom, b.left + q - 2, b.bottom - sy * (q + 2)};

    l.freqLabels = RECT{s.left, s.bottom + sy * 2, s.right, s.bottom + ch + 2};
    l.ampLabels = RECT{s.left - 10 * cw - 2, s.top, s.left - 2, s.bottom};
    l.timeLabels = RECT{l.time.left - 9 * cw - 2, l.back.bottom, l.time.left - 2, l.time.bottom};

    const RECT& fl = l.freqLabels;
    const RECT& al = l.ampLabels;
    const RECT& tl = l.timeLabels;
    RECT* c = l.controls;
    c[kFft3DFreqSpin] = Sized(s.left + 10 * cw, fl.bottom + ch + 3, 4 * cw, ch);
    c[kFft3DFreqType] = Sized(c[kFft3DFreqSpin].right + 2 * cw, c[kFft3DFreqSpin].top, 10 * cw, ch);
    c[kFft3DFreqStep] = Sized(c[kFft3DFreqType].right, c[kFft3DFreqSpin].top, 10 * cw, ch);
    c[kFft3DAmpSpin] = Sized(al.left - 2 * cw - 3, Trunc(s.bottom - 2.4 * ch - ch), 2 * cw, 2 * ch);
    c[kFft3DAmpType] = Sized(al.left - 12 * cw - 5, Trunc(s.bottom - 3.6 * ch - ch), 10 * cw, ch);
    c[kFft3DAmpStep] = Sized(al.left - 12 * cw - 5, Trunc(s.bottom - 1.8 * ch - ch), 10 * cw, ch);
    c[kFft3DTimeSpin] = Sized(g.left + cw / 2, tl.bottom - 2 * ch, 2 * cw, 2 * ch);
    c[kFft3DTimeStep] = Sized(tl.left, tl.bottom + 2, 10 * cw, ch);

    // The side panel, from the top of the spectrum panel down in rows of one cell.
    const int x0 = s.right + cw;
    int row = s.top;
    // Takes row by reference: each call uses the row reached so far, so row may move on only after
    // all cells of a line are made.
    auto rect = [&](double left, double right) { return RECT{Trunc(left), row, Trunc(right), row + ch}; };
    l.markerRowCount = 0;
    for (const SettingsLine* m : {&settings_.frameMarker, &settings_.rangeMarker}) {
        if (m->hidden != 0) continue;
        // Rows are packed: with the first cursor hidden, the second one gets markerRows[0], so
        // this index is not a cursor number.
        RECT* r = l.markerRows[l.markerRowCount++];
        r[0] = rect(x0, x0 + 2.5 * cw);
        r[1] = rect(x0 + 3 * cw, x0 + 24 * cw);
        row += ch;
    }
    l.hasDeltaRow = l.markerRowCount == 2;
    if (l.hasDeltaRow) {
        l.deltaRow[0] = rect(x0, x0 + 3.5 * cw);
        l.deltaRow[1] = rect(x0 + 4 * cw, x0 + 25 * cw);
        row += ch;
    }
    row += ch;
    l.overallRow[0] = rect(x0, x0 + 2.5 * cw);
    l.overallRow[1] = rect(x0 + 3 * cw, x0 + 11 * cw);
    l.overallRow[2] = rect(x0 + 11 * cw, x0 + 17 * cw);
    row += ch;
    // With a panel from 400 to 600, cells of 16 and both cursors shown, the pick-up rows start at
    // 480 and 7 fit; with both hidden they start at 432 and the limit of 8 applies.
    l.pickupRowCount = 0;
    // A row fits while its far edge stays inside the spectrum panel's bottom.
    while (l.pickupRowCount < 8 && sy * (row + ch - s.bottom) <= 0) {
        RECT* r = l.pickupRows[l.pickupRowCount++];
        r[0] = rect(x0, x0 + 2.5 * cw);
        r[1] = rect(x0 + 3 * cw, x0 + 11 * cw);
        r[2] = rect(x0 + 11 * cw, x0 + 13 * cw);
        r[3] = rect(x0 + 14 * cw, x0 + 22 * cw);
        r[4] = rect(x0 + 22 * cw, x0 + 28 * cw);
        row += ch;
    }
    l.timeFlag = RECT{tl.left - 2 * cw, tl.top, tl.left, tl.bottom};
    l.pickupFlag = RECT{fl.left, fl.bottom, fl.right, fl.bottom + ch};
    const int barRight = l.timeFlag.left - Trunc(1.5 * cw);
    l.timeBar = RECT{barRight - cw, tl.top, barRight, tl.bottom};

    RECT plot;
    GetPlotRect(&plot);
    l.info[0] = Sized(plot.left, plot.top, 20 * cw, ch);
    l.info[1] = Sized(plot.left, plot.top + ch, 8 * cw, ch);
    l.info[2] = Sized(plot.left, plot.top + 2 * ch, 8 * cw, ch);
    // Leaves half a cell free between info[2] and the five boxes below it.
    const int rest = l.info[2].top + Trunc(1.5 * ch);
    for (int k = 3; k < 8; ++k) l.info[k] = Sized(plot.left, rest + (k - 3) * ch, 8 * cw, ch);
    GetTitleRect(&l.title);
    return l;
}
