// The T-Y layout: the rectangles of the main view and of full- and half-width panes from the
// character cell, on screen (positive cells) and on paper (negative cell height), and windows
// too small for their strips.
#include "graph/timeseries/ty_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives left, top, right, bottom in the order of the expected strings, so a failure shows the
// whole rectangle.
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The fields not set here keep their defaults, with which the tests below get both cursors' cells
// and no range bar.
TyLayoutInput Input(TyLayoutKind kind, RECT area, SIZE cell, int scales) {
    TyLayoutInput in;
    in.kind = kind;
    in.area = area;
    in.cell = cell;
    in.scaleColumns = scales;
    return in;
}

TEST(TyLayout, MainViewOnScreen) {
    // The plot's left edge is 2 cells plus 4 for each scale column: (2 + 2 * 4) * 6 = 60. Its top
    // lies 1.5 rows down (18), its bottom 3 rows up (600 - 36 = 564), and 32 cells stay free on
    // the right (800 - 192 = 608).
    const TyLayoutInput in = Input(TyLayoutKind::kMain, RECT{0, 0, 800, 600}, SIZE{6, 12}, 2);
    const TyLayout l = CalcTyLayout(in);
    const std::pair<RECT, const char*> expected[] = {
        {TyPlotRect(in), "60,18,608,564"},
        {l.timeSpin, "120,579,144,591"},
        {l.timeDivCombo, "156,579,216,591"},
        {l.channelCombo, "620,570,776,582"},
        {l.rangeSpin, "782,564,794,588"},
        {l.sidePanel, "614,6,794,594"},
        {l.title, "614,66,776,78"},
        {l.channelSpin, "782,78,794,114"},
        {l.timeLabels, "60,566,608,578"},
        {l.scaleArea, "0,18,60,564"},
        {l.cursorStrip, "60,3,608,15"},
        {l.cursorCells.at(0), "614,6,635,18"},
        {l.cursorCells.at(3), "638,18,794,30"},
        {l.deltaCells.at(2), "614,42,635,54"},
        {l.rowCells.at(0), "614,78,635,90"},
        {l.rowCells.at(3), "704,90,752,102"},
        {l.rowCells.at(5), "704,102,752,114"},
    };
    for (const auto& [rect, text] : expected) EXPECT_EQ(Text(rect), text);
    EXPECT_EQ(l.cursorCells.size(), 4u);
    EXPECT_EQ(l.deltaCells.size(), 4u);
    // A channel takes three text lines here, 36 pixels. From 78, 13 rows end at 546, and a
    // fourteenth would end at 582, below the range spin's top at 564.
    EXPECT_EQ(l.visibleRows, 13);
    // Three lines of two cells for each row, so cells 0 to 5 belong to the first channel.
    EXPECT_EQ(l.rowCells.size(), 13u * 6);
}

TEST(TyLayout, RangeBarMonitoringAndHiddenCursors) {
    // This one input is changed step by step, so each check also depends on the settings made
    // before it.
    TyLayoutInput in = Input(TyLayoutKind::kMain, RECT{0, 0, 800, 600}, SIZE{6, 12}, 0);
    EXPECT_EQ(TyPlotRect(in).left, 12);  // no scale columns: 2 cells from the edge
    in.rangeBarShown = true;
    EXPECT_EQ(TyPlotRect(in).top, 30);
    EXPECT_EQ(Text(CalcTyLayout(in).rangeBar), "12,6,608,12");
    // Monitoring takes the range bar away although rangeBarShown is still true, and the plot gets
    // its row back.
    in.monitoring = true;
    EXPECT_EQ(TyPlotRect(in).top, 18);

    // The delta cells need both cursors, so hiding one removes them all along with that cursor's
    // own line. The title moves up: panel top 6, one cursor line of 12, one blank row of 12.
    in.cursorShown[1] = false;
    TyLayout l = CalcTyLayout(in);
    EXPECT_EQ(l.cursorCells.size(), 2u);
    EXPECT_TRUE(l.deltaCells.empty());
    EXPECT_EQ(l.title.top, 6 + 12 + 12);
    in.cursorShown[0] = false;
    l = CalcTyLayout(in);
    EXPECT_TRUE(l.cursorCells.empty());
    EXPECT_EQ(l.title.top, 18);  // one blank row below the panel's top
    in.kind = TyLayoutKind::kPane;
    EXPECT_EQ(CalcTyLayout(in).title.top, 12);  // half a row in a pane
}

TEST(TyLayout, PanesOnScreen) {
    const TyLayoutInput full = Input(TyLayoutKind::kPane, RECT{0, 0, 800, 300}, SIZE{6, 12}, 1);
    TyLayout l = CalcTyLayout(full);
    const std::pair<RECT, const char*> expected[] = {
        {TyPlotRect(full), "162,18,620,276"},  {l.scaleArea, "132,18,156,276"},
        {l.channelCombo, "6,24,126,36"},       {l.rangeSpin, "116,252,128,276"},
        {l.timeSpin, "222,279,246,291"},       {l.timeLabels, "162,279,222,291"},
        {l.timeLabelEnd, "560,279,620,291"},   {l.kindLabel, "6,3,126,15"},
        {l.cursorCells.at(1), "650,6,788,18"}, {l.rowCells.at(2), "707,72,755,84"},
    };
    for (const auto& [rect, text] : expected) EXPECT_EQ(Text(rect), text);
    EXPECT_EQ(l.deltaCells.size(), 4u);
    // In a pane a channel takes a single line: 222 / 12 = 18.5, cut to 18 rows between the first
    // row's top at 72 and the panel's bottom at 294.
    EXPECT_EQ(l.visibleRows, (294 - 72) / 12);

    const TyLayoutInput half = Input(TyLayoutKind::kHalfPane, RECT{0, 0, 400, 300}, SIZE{6, 12}, 0);
    l = CalcTyLayout(half);
    EXPECT_EQ(Text(TyPlotRect(half)), "96,18,292,276");
    EXPECT_EQ(Text(l.scaleArea), "96,18,96,276");  // at its left limit: no width, not negative
    // Six delta cells in the half-width pane, against four in the full-width one.
    EXPECT_EQ(l.deltaCells.size(), 6u);
    EXPECT_EQ(Text(l.kindLabel), "6,3,90,15");
    // Four cells for each row in a pane, against six in the main view.
    EXPECT_EQ(l.rowCells.size(), static_cast<std::size_t>(l.visibleRows) * 4);
}

TEST(TyLayout, PrintedPageWithNegativeCellHeight) {
    // On paper y grows upwards, so top is greater than bottom and the negative cell height makes a
    // step down a subtraction. The proportions are those of the screen: top 2000 - 1.5 * 24 =
    // 1964, bottom 3 * 24 = 72, right 2800 - 32 * 12 = 2416.
    const TyLayoutInput in = Input(TyLayoutKind::kMain, RECT{0, 2000, 2800, 0}, SIZE{12, -24}, 1);
    const TyLayout l = CalcTyLayout(in);
    EXPECT_EQ(Text(TyPlotRect(in)), "72,1964,2416,72");
    EXPECT_EQ(Text(l.timeLabels), "72,70,2416,50");
    EXPECT_EQ(l.channelCombo.right - l.channelCombo.left, 18 * 12);
    EXPECT_GT(l.visibleRows, 0);
    // Steps by the six cells of a row and looks at the first one. With y growing upwards, a bottom
    // not less than the spin's top means that the cell ends above the spin.
    for (std::size_t i = 0; i + 1 < l.rowCells.size(); i += 6)
        EXPECT_GE(l.rowCells[i].bottom, l.rangeSpin.top);

    const TyLayoutInput pane = Input(TyLayoutKind::kPane, RECT{0, 1000, 2800, 0}, SIZE{12, -24}, 0);
    const TyLayout p = CalcTyLayout(pane);
    // The gap of 3 changes its sign with the direction of y: on screen the labels start at 279, 3
    // below a plot that ends at 276.
    EXPECT_EQ(p.timeLabels.top, TyPlotRect(pane).bottom - 3);
    EXPECT_EQ(p.channelCombo.right - p.channelCombo.left, 18 * 12);
}

TEST(TyLayout, SmallWindowsGiveNoInvertedRectangles) {
    for (TyLayoutKind kind : {TyLayoutKind::kMain, TyLayoutKind::kPane, TyLayoutKind::kHalfPane}) {
        // One area too small both ways, one with no extent at all and one that is wide enough but
        // too low. Three scale columns and the range bar add to the space asked for.
        for (RECT area : {RECT{0, 0, 50, 20}, RECT{10, 10, 10, 10}, RECT{0, 0, 300, 40}}) {
            SCOPED_TRACE(Text(area));
            TyLayoutInput in = Input(kind, area, SIZE{6, 12}, 3);
            in.rangeBarShown = true;
            const TyLayout l = CalcTyLayout(in);
            std::vector<RECT> all = {TyPlotRect(in), l.timeSpin,    l.timeDivCombo, l.channelCombo,
                                     l.rangeSpin,    l.channelSpin, l.sidePanel,    l.title,
                                     l.timeLabels,   l.scaleArea,   l.cursorStrip,  l.rangeBar};
            all.insert(all.end(), l.cursorCells.begin(), l.cursorCells.end());
            all.insert(all.end(), l.rowCells.begin(), l.rowCells.end());
            // Equal edges are allowed: a rectangle without room may shrink to nothing but must not
            // turn inside out.
            for (const RECT& r : all) {
                EXPECT_LE(r.left, r.right) << Text(r);
                EXPECT_LE(r.top, r.bottom) << Text(r);
            }
            if (kind == TyLayoutKind::kMain) {
                EXPECT_EQ(l.visibleRows, 0);
            }
            // The number of cells must match visibleRows even when no row fits, since a row's
            // cells are found by its index times the cells per row.
            EXPECT_EQ(l.rowCells.size(),
                      static_cast<std::size_t>(l.visibleRows) * (kind == TyLayoutKind::kMain ? 6 : 4));
        }
    }
}

TEST(TyLayout, CellOfNoHeightEndsTheRows) {
    // With a cell height of 0 a row has no height either, so no number of rows would ever fill the
    // panel. The layout has to answer with 0 rows.
    const TyLayout l = CalcTyLayout(Input(TyLayoutKind::kMain, RECT{0, 0, 800, 600}, SIZE{6, 0}, 0));
    EXPECT_EQ(l.visibleRows, 0);
}

}  // namespace
