// Pane, plot, range-bar and title rectangles of the graph bases, their record accessors, and
// the shared ordering of keyed records.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_graph.h"
#include "manager/view_types.h"

// The rectangle checks below compare through this, so all four edges have to match exactly.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// GoogleTest finds this by name and prints a failed rectangle as left, top, right, bottom.
static void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// One arrangement to check: the view rectangle, the layout and position within it, and the
// expected pane rectangle and half-width answer.
struct PaneCase {
    int layout;
    int position;
    RECT view;
    RECT pane;
    bool half;
};

// The odd size shows the rounding: 601 / 2 gives rows of 300, so the lower row ends at 600 and one
// line stays unused. Halves of 801 are 400 wide and end at 800, while a full-width pane keeps the
// right edge at 801.
TEST(GraphGeometry, PaneRectanglesOfEveryLayout) {
    const RECT v{0, 0, 801, 601};
    const RECT odd{10, 20, 110, 120};  // W = H = 100
    const PaneCase cases[] = {
        {0, 0, v, {0, 0, 801, 601}, false},
        {1, 0, v, {0, 0, 801, 300}, false},
        {1, 1, v, {0, 300, 801, 600}, false},
        {2, 0, odd, {10, 20, 110, 53}, false},
        {2, 2, odd, {10, 86, 110, 119}, false},  // rows of 33 ending at T + 99
        {3, 3, v, {0, 450, 801, 600}, false},
        {4, 0, v, {0, 0, 801, 300}, false},
        {4, 1, v, {0, 300, 400, 600}, true},
        {4, 2, v, {400, 300, 800, 600}, true},
        {5, 0, v, {0, 0, 400, 300}, true},
        {5, 1, v, {400, 0, 800, 300}, true},
        {5, 2, v, {0, 300, 801, 600}, false},
        {6, 0, v, {0, 0, 400, 300}, true},
        {6, 1, v, {400, 0, 800, 300}, true},
        {6, 2, v, {0, 300, 400, 600}, true},
        {6, 3, v, {400, 300, 800, 600}, true},
        {7, 5, v, v, false},  // no arrangement: the whole rectangle
        {1, 3, v, v, false},  // a position the layout does not define
        {12, 0, v, v, false},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " position " << c.position);
        EXPECT_EQ(PaneRectOf(c.view, c.layout, c.position), c.pane);
        EXPECT_EQ(IsHalfWidthPane(c.layout, c.position), c.half);
    }
}

// The cell is the character size that the margins are measured in. A negative height goes with the
// printer's coordinates, where y decreases down the page.
struct PlotCase {
    int layout;
    int position;
    SIZE cell;
    RECT view;
    RECT plot;
};

// Full-width margins are 22 cells left, 1.5 rows top, 30 cells right and 2 rows bottom: with a 6 x
// 12 cell, 600 x 300 gives 132, 18, 600 - 180 = 420 and 300 - 24 = 276. Half-width panes take 16
// cells left and 18 right, so the pane from 400 to 800 has its plot from 496 to 692.
TEST(GraphGeometry, PlotRectanglesOnScreenAndPrinterCells) {
    const PlotCase cases[] = {
        {0, 0, {6, 12}, {0, 0, 600, 300}, {132, 18, 420, 276}},
        {0, 0, {12, -24}, {0, 0, 1200, -600}, {264, -36, 840, -552}},
        {4, 0, {6, 12}, {0, 0, 600, 600}, {132, 18, 420, 276}},
        {4, 1, {6, 12}, {0, 0, 600, 600}, {96, 318, 192, 576}},
        {6, 3, {6, 12}, {0, 0, 800, 600}, {496, 318, 692, 576}},
        {6, 3, {12, -24}, {0, 0, 1600, -1200}, {992, -636, 1384, -1152}},
        {5, 2, {12, -24}, {0, 0, 1600, -1200}, {264, -636, 1240, -1152}},
    };
    for (const PlotCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "layout " << c.layout << " position " << c.position << " cell " << c.cell.cy);
        auto pane = NewTyGraph(c.layout, c.position, nullptr);
        pane->SetRect(c.view);
        pane->SetCharSize(c.cell);
        RECT plot;
        EXPECT_EQ(*pane->GetPlotRect(&plot), c.plot);
    }
    // A whole-view graph: 2 cells left, 1.5 rows top, 32 cells right, 3 rows bottom.
    auto view = NewMainTyGraph(0, nullptr);
    view->SetRect(RECT{0, 0, 800, 600});
    view->SetCharSize(SIZE{6, 12});
    RECT plot;
    EXPECT_EQ(*view->GetPlotRect(&plot), (RECT{12, 18, 608, 564}));
    // The cell is set before the rectangle here and after it above. Either order must give the
    // same margins, so the plot follows whatever was set last.
    view->SetCharSize(SIZE{12, -24});
    view->SetRect(RECT{0, 0, 1600, -1200});
    EXPECT_EQ(*view->GetPlotRect(&plot), (RECT{24, -36, 1216, -1128}));
}

TEST(GraphGeometry, RangeBarAndTitleRectangles) {
    auto pane = NewFft2DGraph(0, 0, nullptr);
    // A view whose full-width plot is {100, 50, 500, 300} with the cell 6 x 12.
    pane->SetRect(RECT{100 - 22 * 6, 50 - 18, 500 + 30 * 6, 300 + 24});
    RECT r;
    // The bar spans the plot's width and lies above it, from 50 - 24 = 26 to 50 - 18 = 32.
    EXPECT_EQ(*pane->GetRangeBarRect(&r), (RECT{100, 26, 500, 32}));

    auto view = NewMainTyGraph(0, nullptr);
    view->SetRect(RECT{10, 20, 800, 600});
    view->SetCharSize(SIZE{6, 12});
    // The title starts one cell in and a quarter row down, and is 20 cells wide and one row high:
    // 10 + 6 = 16, 20 + 3 = 23, 16 + 120 = 136, 23 + 12 = 35. The negative cell height below turns
    // the same steps downwards from 20 to 14 and -10.
    EXPECT_EQ(*view->GetTitleRect(&r), (RECT{16, 23, 136, 35}));
    view->SetCharSize(SIZE{12, -24});
    EXPECT_EQ(*view->GetTitleRect(&r), (RECT{22, 14, 262, -10}));
}

TEST(GraphGeometry, RecordAccessorsKeepTheirBounds) {
    // Layout 3 has four panes, so positions 0 to 3 are valid and start out with the type -1.
    auto multi = NewMultiView("abc", 3, kViewFlagFixedType, nullptr);
    EXPECT_EQ(multi->GetPaneCount(), 4);
    EXPECT_EQ(multi->GetPaneType(3), -1);
    EXPECT_EQ(multi->GetPaneType(4), -1);  // the pane count itself is outside
    multi->SetPaneType(kAnalysisTy, 4);
    multi->SetPaneType(kAnalysisTy, 3);
    EXPECT_EQ(multi->GetPaneType(3), kAnalysisTy);
    // Reads the record directly, past the accessor's own bounds check, to show that the write to
    // position 4 was dropped. The unary plus passes a value where EXPECT_EQ would otherwise bind a
    // reference to the field.
    EXPECT_EQ(+multi->GetRecord()->paneType[4], -1);

    multi->SetViewType(kViewMainTy);  // fixed type (0x40)
    EXPECT_EQ(multi->GetViewType(), kViewMulti);

    auto view = NewMainTyGraph(kViewFlagFixedLayout, nullptr);
    view->SetPaneLayout(3);  // fixed layout (0x20)
    EXPECT_EQ(view->GetPaneLayout(), 0);
    EXPECT_EQ(view->GetPaneCount(), 1);
    // Clearing the flags lifts the layout lock, so the refusal of layout 9 below comes from the
    // table's bound alone.
    view->SetFlags(0);
    view->SetPaneLayout(9);  // outside the table
    EXPECT_EQ(view->GetPaneLayout(), 0);
    view->SetPaneLayout(6);
    EXPECT_EQ(view->GetPaneCount(), 4);

    // Names keep at most 60 bytes and a terminator.
    const std::string longName(80, 'n');
    view->SetName(longName.c_str());
    char name[kViewNameSize];
    EXPECT_EQ(std::string(view->GetName(name)), std::string(60, 'n'));
}

// Only the leading key counts, and equal keys answer true either way round.
TEST(GraphBases, PeakKeyNotGreaterComparesTheLeadingKeysOnly) {
    struct Case {
        std::int32_t a, b;
        bool expected;
    };
    const Case cases[] = {{1, 2, true},
                          {2, 1, false},
                          {5, 5, true},
                          {-3, -4, false},
                          {-4, -3, true},
                          {0, 0, true},
                          {INT_MIN, INT_MAX, true},
                          {INT_MAX, INT_MIN, false},
                          {INT_MIN, INT_MIN, true}};
    for (const Case& c : cases) {
        PeakKeyRecord a{}, b{};
        a.key = c.a;
        b.key = c.b;
        std::memset(a.rest, 0xFF, sizeof a.rest);  // the rest never decides
        EXPECT_EQ(PeakKeyNotGreater(a, b), c.expected) << c.a << " " << c.b;
        // Now the other record holds the larger filler, so a comparison that looked past the key
        // would lean the opposite way from the first check.
        std::memset(a.rest, 0, sizeof a.rest);
        std::memset(b.rest, 0xFF, sizeof b.rest);
        EXPECT_EQ(PeakKeyNotGreater(a, b), c.expected) << c.a << " " << c.b;
    }
}

}  // namespace
