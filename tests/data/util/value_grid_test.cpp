/*
 * Checks a packed bit grid and a value grid that marks points given as pairs of doubles. SetRanges
 * sizes the value grid and fixes which values it covers, and MarkPoint sets the cell a pair falls
 * in. SetScanWindow then chooses a value range and an output size and starts the scan over, after
 * which NextMarkedPoint hands out marked cells in output units until it returns -1.
 */
#include "data/util/value_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Uses up the scan: SetScanWindow has to be called before the points can be listed again.
std::vector<std::pair<int, int>> ScanAll(CValueGrid& grid) {
    std::vector<std::pair<int, int>> points;
    int x = 0, y = 0;
    while (grid.NextMarkedPoint(&x, &y) == 0) points.emplace_back(x, y);
    return points;
}

TEST(BitGrid, WidthRoundsUpToWholeBytesAndCellsAreMsbFirst) {
    CBitGrid grid;
    grid.Allocate(13, 2);
    EXPECT_EQ(grid.GetWidth(), 16);
    EXPECT_EQ(grid.GetByteCount(), 4);
    grid.SetCell(9, 1);
    // Two bytes a row put cell (9, 1) in byte 1 * 2 + 9 / 8 = 3, at bit 0x80 >> 1 = 0x40.
    EXPECT_EQ(grid.GetCells()[3], 0x40);
    EXPECT_NE(grid.TestCell(9, 1), 0);
    EXPECT_EQ(grid.TestCell(8, 1), 0);

    // Outside the grid nothing changes.
    for (auto [x, y] : {std::pair{16, 0}, {0, 2}, {-1, 0}, {0, -1}}) grid.SetCell(x, y);
    EXPECT_EQ(grid.GetCells()[0], 0);
    EXPECT_EQ(grid.GetCells()[1], 0);
    // Without a check on x, cell (16, 0) would land here, in the first byte of row 1.
    EXPECT_EQ(grid.GetCells()[2], 0);
    EXPECT_EQ(grid.GetCells()[3], 0x40);

    grid.Clear();
    EXPECT_EQ(grid.TestCell(9, 1), 0);
}

TEST(BitGrid, WithoutStorageEverythingIsANoOp) {
    CBitGrid grid;
    grid.SetCell(0, 0);
    grid.Clear();
    EXPECT_EQ(grid.TestCell(0, 0), 0);
    grid.Allocate(0, 5);
    EXPECT_EQ(grid.GetCells(), nullptr);
    grid.Allocate(-8, 5);
    EXPECT_EQ(grid.GetByteCount(), 0);
    grid.Allocate(8, 1);
    grid.SetCell(0, 0);
    grid.Free();
    EXPECT_EQ(grid.TestCell(0, 0), 0);
}

TEST(ValueGrid, MarkPointCutsTowardZeroAndRowsCountFromTheTop) {
    struct Case {
        double x, y;
        int column, row;  // -1: marks nothing
    };
    // Cells are 1 wide, so 99.5 is cut to 99 and lands in row 99 - 99 = 0. -0.5 is cut to 0 and
    // still marks column 0, while -1.5 gives -1 and 100.0 gives 100, both outside. NAN and 1e300
    // have no int value at all.
    const Case cases[] = {
        {0.5, 0.5, 0, 99},   {99.5, 99.5, 99, 0}, {50.0, 100.0, -1, -1}, {-1.5, 50.0, -1, -1},
        {-0.5, 50.0, 0, 49}, {NAN, 10.0, -1, -1}, {1e300, 10.0, -1, -1}, {10.0, -1e300, -1, -1},
    };
    for (const Case& c : cases) {
        CValueGrid grid;
        // Each maximum is passed before its minimum.
        grid.SetRanges(100, 100, 100.0, 0.0, 100.0, 0.0);
        grid.MarkPoint(c.x, c.y);
        int marked = 0;
        for (int y = 0; y < grid.GetHeight(); ++y)
            for (int x = 0; x < grid.GetWidth(); ++x)
                if (grid.TestCell(x, y)) {
                    ++marked;
                    EXPECT_EQ(x, c.column) << c.x << "," << c.y;
                    EXPECT_EQ(y, c.row) << c.x << "," << c.y;
                }
        EXPECT_EQ(marked, c.column < 0 ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST(ValueGrid, ScanGivesEachMarkedCellOnceTopRowFirst) {
    CValueGrid grid;
    grid.SetRanges(100, 100, 100.0, 0.0, 100.0, 0.0);
    grid.MarkPoint(0.5, 0.5);
    grid.MarkPoint(0.7, 0.2);  // same cell
    grid.SetScanWindow(100, 100, 100.0, 0.0, 100.0, 0.0);
    // Both points share column 0 of the bottom row; output y counts upward, so that row is y = 0.
    EXPECT_EQ(ScanAll(grid), (std::vector<std::pair<int, int>>{{0, 0}}));
    int x = 0, y = 0;
    EXPECT_EQ(grid.NextMarkedPoint(&x, &y), -1);

    grid.MarkPoint(20.5, 80.5);
    grid.MarkPoint(30.5, 80.5);
    grid.SetScanWindow(100, 100, 100.0, 0.0, 100.0, 0.0);
    // 80.5 lies in row 19, scanned before row 99, and cells within a row come from left to right.
    EXPECT_EQ(ScanAll(grid), (std::vector<std::pair<int, int>>{{20, 80}, {30, 80}, {0, 0}}));
}

TEST(ValueGrid, ScanWindowSelectsCellsAndScalesToOutputUnits) {
    CValueGrid grid;
    grid.SetRanges(100, 100, 100.0, 0.0, 100.0, 0.0);
    for (double v : {5.5, 25.5, 45.5, 75.5}) grid.MarkPoint(v, v);
    // Values 20 .. 60 on an output of 20 x 10 units: 2 values per unit across, 4 upward.
    grid.SetScanWindow(20, 10, 60.0, 20.0, 60.0, 20.0);
    // 45.5 gives (45.5 - 20) / 2 = 12.75, cut to 12, and 25.5 / 4 = 6.375, cut to 6. The points at
    // 5.5 and 75.5 lie outside the window.
    EXPECT_EQ(ScanAll(grid), (std::vector<std::pair<int, int>>{{12, 6}, {2, 1}}));
    // A new window rescales every cell, with nothing kept from the scan before.
    grid.SetScanWindow(40, 40, 60.0, 20.0, 60.0, 20.0);
    EXPECT_EQ(ScanAll(grid), (std::vector<std::pair<int, int>>{{25, 25}, {5, 5}}));
    grid.SetScanWindow(20, 10, 60.0, 20.0, 60.0, 20.0);
    int x = 0, y = 0;
    grid.ValueToOutput(&x, &y, 45.5, 25.5);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 1);
}

TEST(ValueGrid, ZeroSizedRangesStayHarmless) {
    CValueGrid grid;
    grid.SetRanges(16, 16, 0.0, 0.0, 0.0, 0.0);  // cells of no width
    grid.MarkPoint(0.0, 0.0);
    grid.MarkPoint(1.0, -1.0);
    grid.SetScanWindow(0, 0, 0.0, 0.0, 0.0, 0.0);
    int x = 0, y = 0;
    EXPECT_EQ(grid.NextMarkedPoint(&x, &y), -1);

    CValueGrid empty;  // never sized
    empty.MarkPoint(1.0, 1.0);
    empty.SetScanWindow(1600, 1200, 1600.0, 0.0, 1200.0, 0.0);
    EXPECT_EQ(empty.NextMarkedPoint(&x, &y), -1);
}

TEST(ValueGrid, CopiesOwnTheirCells) {
    CValueGrid grid;
    grid.SetRanges(8, 8, 8.0, 0.0, 8.0, 0.0);
    grid.MarkPoint(1.5, 1.5);
    CValueGrid copy = grid;
    grid.Clear();
    // (1.5, 1.5) is column 1, row 7 - 1 = 6. Clearing the original would erase this mark too if
    // the copy shared its storage.
    EXPECT_NE(copy.TestCell(1, 6), 0);
    EXPECT_EQ(grid.TestCell(1, 6), 0);
    CValueGrid moved = std::move(copy);
    EXPECT_NE(moved.TestCell(1, 6), 0);
}

}  // namespace
