// The X-Y pane's geometry: the plot rectangle, the side panel's cells, the scale areas and the
// rectangles an invalidation covers.
#include <algorithm>

#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/data_manager.h"
#include "platform/gui/wnd.h"

// Builds the plot by taking margins off the pane, measured in character cells. The side panel and
// scale areas are placed from this result, so a changed margin here moves them as well.
RECT* CXyGraph::GetPlotRect(RECT* rect) {
    RECT pane;
    GetPaneRect(&pane);
    SIZE cell;
    GetCharSize(&cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    int nX = 0;
    int nY = 0;
    CDataManager* manager = GetGraphDataManager();
    // A group is found only through a manager, so manager needs no check of its own inside.
    if (const XYGroup* group = Group()) {
        for (int i = 0; i < XyPairCount(*group); ++i) {
            const XYGroupChan& pair = group->xChan[i];
            // A scale takes room only when its display flag is 0 and its channel is loaded; X and
            // Y are counted apart.
            if (pair.xDispFlag == 0 && manager->FindChanData(pair.xCchannel) >= 0) ++nX;
            if (pair.yDispFlag == 0 && manager->FindChanData(pair.yCchannel) >= 0) ++nY;
        }
    }
    const bool half = IsHalfWidth();
    RECT p;
    // At full width with two Y scales and cells 8 wide, this gives (8 + 22) * 8 = 240 pixels, and
    // the gap added below makes it 248.
    p.left = pane.left + (4 * nY + (half ? 16 : 22)) * cw;
    p.right = pane.right - (half ? 18 : 30) * cw;
    p.top = static_cast<int>(pane.top + 1.5 * ch);
    p.bottom = pane.bottom - (2 * nX + 1) * ch - 6;
    if (!IsGraphMonitoring() && xy::rangeBarHidden(settings_) == 0) p.top += ch;
    if (nX > 0) p.bottom -= ch / 2;
    if (nY > 0) p.left += cw;
    // A pane too small for its scales gets an empty plot rather than an inverted one.
    p.right = std::max(p.right, p.left);
    p.bottom = std::max(p.bottom, p.top);
    *rect = p;
    return rect;
}

RECT CXyGraph::GetSidePanelRect() {
    RECT pane, plot;
    GetPaneRect(&pane);
    GetPlotRect(&plot);
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    // At full width the plot leaves 30 characters on its right, so 28 remain between the margins;
    // a half-width pane leaves 18 and keeps 16.
    return RECT{plot.right + cw, pane.top + ch / 2, pane.right - cw, pane.bottom - ch / 2};
}

// Rebuilds the whole layout from the current pane and plot. The lists are emptied first because
// the cells are appended; without that, each call would add another set.
void CXyGraph::LayoutSidePanel() {
    RECT pane, plot;
    GetPaneRect(&pane);
    GetPlotRect(&plot);
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    const bool half = IsHalfWidth();
    XyLayout& l = layout_;
    l.rangeRects.clear();
    l.deltaTRects.clear();
    l.markerRects.clear();
    l.deltaRects.clear();
    l.rowRects.clear();
    l.rowCapacity = 0;

    l.xScale = RECT{plot.left, plot.bottom + ch / 2, plot.right, pane.bottom - ch - 6};
    // The left edge matches the fixed margin in GetPlotRect, so each shown Y scale gets 4
    // characters: two of them make the area 8 wide, with one more as the gap to the plot.
    l.yScale = RECT{pane.left + (half ? 16 : 22) * cw, plot.top, plot.left - cw, plot.bottom};
    const int comboTop = static_cast<int>(pane.top + ch / 2 + 1.5 * ch);
    l.combo = RECT{pane.left + cw, comboTop, l.yScale.left - cw, comboTop + ch};
    // Sits in the line GetPlotRect keeps free under the X scales: 3 pixels above it and 3 below,
    // from the 6 reserved.
    l.spinHorz = RECT{l.xScale.left, l.xScale.bottom + 3, l.xScale.left + 4 * cw, l.xScale.bottom + 3 + ch};
    l.spinB = RECT{l.yScale.left - 2 * cw - 4, l.yScale.bottom - 2 * ch, l.yScale.left - 4, l.yScale.bottom};

    const RECT s = GetSidePanelRect();
    const int w = (half ? 16 : 27) * cw;
    const int label = static_cast<int>(3.5 * cw);
    // from and to are offsets from the panel's left edge, and each cell is one text line high.
    auto cell = [&](int from, int to, int y) { return RECT{s.left + from, y, s.left + to, y + ch}; };
    int y = s.top;
    l.rangeRects.push_back(cell(0, w, y));
    if (half) l.rangeRects.push_back(cell(0, w, y + ch));
    y += half ? 2 * ch : ch;
    l.deltaTRects = {cell(0, label, y), cell(4 * cw, w, y)};
    y += ch + ch / 2;
    // Label and value alternate, so marker m has its label at index 2 * m and its time at 2 * m +
    // 1; deltaRects follows the same order for X and Y.
    for (int m = 0; m < 2; ++m) {
        l.markerRects.push_back(cell(0, label, y + m * ch));
        l.markerRects.push_back(cell(4 * cw, w, y + m * ch));
    }
    y += 2 * ch;
    for (int m = 0; m < 2; ++m) {
        l.deltaRects.push_back(cell(0, label, y + m * ch));
        l.deltaRects.push_back(cell(4 * cw, w, y + m * ch));
    }
    y += 2 * ch + ch / 2;
    l.groupName = cell(0, (half ? 14 : 26) * cw, y);
    // Takes the panel's last 2 characters, from 26 at full width or 14 at half width, which is
    // where the unit cells of the pair rows end.
    l.spinA = RECT{s.right - 2 * cw, y + ch, s.right, y + 4 * ch};

    const int c13 = static_cast<int>(13.5 * cw);
    const int legend = static_cast<int>(2.5 * cw);
    // A row height of zero or less would never reach the panel's bottom.
    for (int b = y + ch; ch > 0 && b + (half ? 4 : 2) * ch <= s.bottom; b += (half ? 4 : 2) * ch) {
        // Both shapes give seven cells in the same order, so row r starts at rowRects[7 * r].
        // Changing the count or order in one shape would break that indexing for the other.
        const std::vector<RECT> row = half ? std::vector<RECT>{cell(0, legend, b),
                                                               cell(3 * cw, 14 * cw, b),
                                                               cell(3 * cw, 11 * cw, b + ch),
                                                               cell(11 * cw, 14 * cw, b + ch),
                                                               cell(3 * cw, 14 * cw, b + 2 * ch),
                                                               cell(3 * cw, 11 * cw, b + 3 * ch),
                                                               cell(11 * cw, 14 * cw, b + 3 * ch)}
                                           : std::vector<RECT>{cell(0, legend, b),
                                                               cell(3 * cw, 13 * cw, b),
                                                               cell(c13, c13 + 8 * cw, b),
                                                               cell(22 * cw, 26 * cw, b),
                                                               cell(3 * cw, 13 * cw, b + ch),
                                                               cell(c13, c13 + 8 * cw, b + ch),
                                                               cell(22 * cw, 26 * cw, b + ch)};
        l.rowRects.insert(l.rowRects.end(), row.begin(), row.end());
        ++l.rowCapacity;
    }
    GetTitleRect(&l.title);
    GetRangeBarRect(&l.rangeBar);
}

// The flag bits add up, each invalidating its own areas. Apart from the pane and the placed plot,
// the rectangles are those of the last LayoutSidePanel call, and are empty before the first.
void CXyGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    auto invalidate = [&](const RECT& r) {
        const RECT grown = GrownByOne(r);
        host->InvalidateRect(&grown, erase);
    };
    if (flags & 0x1) {
        RECT pane;
        host->InvalidateRect(GetPaneRect(&pane), erase);
    }
    if (flags & 0x2) invalidate(side_.placedPlot());
    // Reaches left to the start of the Y scales, so the corner below them is repainted together
    // with the X scales.
    const RECT xArea{layout_.yScale.left, layout_.xScale.top, layout_.xScale.right, layout_.xScale.bottom};
    // Has the same effect as 0x8 and 0x10 together.
    if (flags & 0x4) {
        invalidate(xArea);
        invalidate(layout_.yScale);
    }
    if (flags & 0x8) invalidate(xArea);
    if (flags & 0x10) invalidate(layout_.yScale);
    // Covers the panel's text cells, but not the group name, the combo or the spins.
    if (flags & 0x40) {
        for (const auto* list : {&layout_.rangeRects, &layout_.deltaTRects, &layout_.rowRects,
                                 &layout_.markerRects, &layout_.deltaRects})
            for (const RECT& r : *list) invalidate(r);
    }
    if (flags & 0x100) invalidate(layout_.rangeBar);
}
