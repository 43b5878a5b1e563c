/*
 * Thins value points to one bit per cell and hands the marked cells back in output units.
 * SetRanges fixes storage and mapping, MarkPoint sets bits, SetScanWindow chooses the cells to
 * visit, and repeated NextMarkedPoint calls walk them row by row from a stored cursor. Row 0 holds
 * the highest y values while output y counts upward, so rows are flipped on the way in and again
 * on the way out. Output units are cached per column and row, and a change of mapping has to drop
 * both caches.
 */
#include "data/util/value_grid.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// Toward zero, saturating at the int range; NaN gives 0. Values come from sample data and
// user ranges, so a zero-width range must not turn into an undefined conversion.
int CutToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The argument is 64-bit because a height minus a saturated negative int would overflow an int.
// The value high itself is allowed, as it serves as an exclusive end.
int Limit(long long v, int high) {
    if (v < 0) return 0;
    if (v > high) return high;
    return static_cast<int>(v);
}

}  // namespace

CBitGrid::CBitGrid(const CBitGrid& other)
    : width(other.width), height(other.height), byteCount(other.byteCount) {
    if (other.cells && byteCount > 0) {
        cells.reset(new std::uint8_t[byteCount]);
        std::memcpy(cells.get(), other.cells.get(), byteCount);
    }
}

CBitGrid& CBitGrid::operator=(const CBitGrid& other) {
    if (this != &other) {
        // The copy is made first: if its allocation throws, this grid still has its old cells.
        CBitGrid copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CBitGrid::CBitGrid(CBitGrid&& other) noexcept
    : width(other.width), height(other.height), byteCount(other.byteCount), cells(std::move(other.cells)) {
    // The size goes to 0 together with the storage, so the emptied grid does not report cells it
    // no longer owns.
    other.width = other.height = other.byteCount = 0;
}

CBitGrid& CBitGrid::operator=(CBitGrid&& other) noexcept {
    if (this != &other) {
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        byteCount = std::exchange(other.byteCount, 0);
        cells = std::move(other.cells);
    }
    return *this;
}

int CBitGrid::Allocate(int columns, int rows) {
    cells.reset();
    width = height = byteCount = 0;
    if (columns <= 0 || rows <= 0) return 0;
    // Rows take whole bytes: 1001 columns become a width of 1008, or 126 bytes a row. The
    // arithmetic is 64-bit so that the check below sees the true size.
    const long long w = (static_cast<long long>(columns) + 7) / 8 * 8;
    const long long bytes = w / 8 * rows;
    if (w > std::numeric_limits<int>::max() || bytes > std::numeric_limits<int>::max()) return 0;
    cells.reset(new (std::nothrow) std::uint8_t[bytes]());
    if (!cells) return 0;
    width = static_cast<int>(w);
    height = rows;
    byteCount = static_cast<int>(bytes);
    return 0;
}

void CBitGrid::Free() {
    // Width, height and byte count stay; the null pointer is what makes later cell accesses do
    // nothing.
    cells.reset();
}

void CBitGrid::Clear() {
    if (cells) std::memset(cells.get(), 0, byteCount);
}

void CBitGrid::SetCell(int x, int y) {
    if (!cells || x < 0 || x >= width || y < 0 || y >= height) return;
    // The leftmost cell is the highest bit: for width 16, cell (10, 2) is byte 2 * 2 + 1 = 5, mask
    // 0x80 >> 2 = 0x20.
    cells[static_cast<long long>(y) * (width / 8) + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}

int CBitGrid::TestCell(int x, int y) {
    if (!cells || x < 0 || x >= width || y < 0 || y >= height) return 0;
    return cells[static_cast<long long>(y) * (width / 8) + x / 8] & (0x80u >> (x % 8));
}

void CValueGrid::SetRanges(int columns, int rows, double xMaximum, double xMinimum, double yMaximum,
                           double yMinimum) {
    Allocate(columns, rows);
    xMin = xMinimum;
    xMax = xMaximum;
    yMin = yMinimum;
    yMax = yMaximum;
    // Divided by the requested columns, not the rounded width: 1001 columns span the range, and
    // the 7 added ones go on past xMax at the same cell size.
    cellWidth = (xMax - xMin) / columns;
    cellHeight = (yMax - yMin) / rows;
    outputWidth = columns;
    outputHeight = rows;
    outputXMin = xMin;
    outputXMax = xMax;
    outputYMin = yMin;
    outputYMax = yMax;
    outputCellWidth = cellWidth;
    outputCellHeight = cellHeight;
    columnOutputsReady = false;
    rowOutputRow = -1;
}

void CValueGrid::MarkPoint(double x, double y) {
    // Compared as doubles so that NaN and far-off values fall outside; trunc keeps the
    // toward-zero cut, so a point less than one cell below the minimum lands in the first cell.
    const double c = std::trunc((x - xMin) / cellWidth);
    const double b = std::trunc((y - yMin) / cellHeight);
    if (!(c >= 0.0 && c < width) || !(b >= 0.0 && b < height)) return;
    // The lowest band goes to the last row: with a height of 1200, b = 0 is row 1199.
    SetCell(static_cast<int>(c), height - 1 - static_cast<int>(b));
}

void CValueGrid::SetScanWindow(int outWidth, int outHeight, double xHigh, double xLow, double yHigh,
                               double yLow) {
    outputWidth = outWidth;
    outputHeight = outHeight;
    outputXMin = xLow;
    outputXMax = xHigh;
    outputYMin = yLow;
    outputYMax = yHigh;
    outputCellWidth = (xHigh - xLow) / outWidth;
    outputCellHeight = (yHigh - yLow) / outHeight;

    // The ends are exclusive and clamped to the grid, so a window partly outside it scans just the
    // overlap.
    firstColumn = Limit(CutToInt((xLow - xMin) / cellWidth), width);
    endColumn = Limit(CutToInt((xHigh - xMin) / cellWidth), width);
    // Rows run downward, so the high y gives the first row. With height 1200, cell height 1 and
    // yMin 0, a window from 300 to 900 scans rows 300 to 899.
    firstRow = Limit(static_cast<long long>(height) - CutToInt((yHigh - yMin) / cellHeight), height);
    endRow = Limit(static_cast<long long>(height) - CutToInt((yLow - yMin) / cellHeight), height);
    scanColumn = firstColumn;
    scanRow = firstRow;
    columnOutputsReady = false;
    rowOutputRow = -1;
}

void CValueGrid::BuildColumnOutputs() {
    columnOutputs.clear();
    for (int c = firstColumn; c < endColumn; ++c) {
        // The column's left edge stands for each point in the cell.
        const double xValue = c * cellWidth + xMin;
        columnOutputs.push_back(CutToInt((xValue - outputXMin) / outputCellWidth));
    }
    columnOutputsReady = true;
}

int CValueGrid::NextMarkedPoint(int* outX, int* outY) {
    if (!cells) return -1;
    const int rowBytes = width / 8;
    while (scanRow < endRow) {
        const std::uint8_t* row = cells.get() + static_cast<long long>(scanRow) * rowBytes;
        int c = scanColumn;
        while (c < endColumn) {
            // The bits of c and the columns after it in its byte; the first set one is found at once.
            const unsigned byte = row[c / 8] & (0xFFu >> (c % 8));
            if (byte == 0) {
                // Nothing is left in this byte, so go to the first column of the next: from 13 to
                // 16.
                c = (c / 8 + 1) * 8;
                continue;
            }
            // For c = 13 and a row byte of 0x03, the mask 0x07 leaves 0x03; its 6 leading zeros
            // give column 8 + 6 = 14.
            c = c / 8 * 8 + std::countl_zero(static_cast<std::uint8_t>(byte));
            // The bit found may lie behind the window in the same byte; the loop then ends and the
            // scan goes to the next row.
            if (c < endColumn) {
                if (!columnOutputsReady) BuildColumnOutputs();
                if (rowOutputRow != scanRow) {
                    // Undoes the flip made in MarkPoint, giving the lower edge of the row's cells.
                    const double yValue = (height - 1 - scanRow) * cellHeight + yMin;
                    rowOutputY = CutToInt((yValue - outputYMin) / outputCellHeight);
                    rowOutputRow = scanRow;
                }
                *outX = columnOutputs[static_cast<std::size_t>(c - firstColumn)];
                *outY = rowOutputY;
                // The cursor is left behind the cell returned, where the next call resumes; at the
                // window's right edge it wraps to the next row.
                scanColumn = c + 1;
                if (scanColumn >= endColumn) {
                    scanColumn = firstColumn;
                    ++scanRow;
                }
                return 0;
            }
        }
        scanColumn = firstColumn;
        ++scanRow;
    }
    return -1;
}

// Maps the value itself, not the corner of its cell, so the result can differ from the scan's for
// the same sample. It is not clamped to the output area.
void CValueGrid::ValueToOutput(int* outX, int* outY, double x, double y) const {
    *outX = CutToInt((x - outputXMin) / outputCellWidth);
    *outY = CutToInt((y - outputYMin) / outputCellHeight);
}
