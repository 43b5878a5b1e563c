// Point thinning for live X-Y display: a grid of one-bit cells over a value range. Every
// sample pair marks the cell it falls into; drawing walks the marked cells of a window and
// yields one point per cell, so its cost is bounded by the cells, not by the samples.
//
// CBitGrid is the plain grid of bits; CValueGrid adds the mapping from values to cells, from
// cells to output units, and the scan over a window. Each grid owns its cells. A grid takes no
// lock: the measurement thread marks and the user-interface thread scans under the data mutex.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CBitGrid {
public:
    CBitGrid() = default;
    virtual ~CBitGrid() = default;
    CBitGrid(const CBitGrid& other);
    CBitGrid& operator=(const CBitGrid& other);
    CBitGrid(CBitGrid&& other) noexcept;
    CBitGrid& operator=(CBitGrid&& other) noexcept;

    // Drops the cells held before; width = columns raised to the next multiple of 8, all cells
    // clear. A size of 0 (or one that cannot be had) leaves the grid without storage.
    virtual int Allocate(int columns, int rows);
    virtual int GetByteCount() { return byteCount; }
    virtual void Free();
    virtual void Clear();
    // Outside the grid, or without storage: nothing.
    virtual void SetCell(int x, int y);
    // Nonzero for a set cell; 0 outside the grid or without storage.
    virtual int TestCell(int x, int y);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Row-major; cell (x, y) is bit 7 - x % 8 of byte y * width / 8 + x / 8. Null without storage.
    const std::uint8_t* GetCells() const { return cells.get(); }

protected:
    int width = 0;
    int height = 0;
    int byteCount = 0;
    std::unique_ptr<std::uint8_t[]> cells;
};

class CValueGrid : public CBitGrid {
public:
    // Ranges 0 .. 1600 across and 0 .. 1200 upward, no cells until SetRanges.
    CValueGrid() = default;

    // Allocates columns x rows cells over the value ranges; the output mapping becomes the
    // grid itself. The scan window is left as it was.
    void SetRanges(int columns, int rows, double xMax, double xMin, double yMax, double yMin);
    void FreeCells() { Free(); }
    // Marks the cell of the value point; a point outside the grid marks nothing.
    void MarkPoint(double x, double y);
    // Maps the output area (outWidth x outHeight units over the given value ranges) and
    // restarts the scan over the cells that area covers.
    void SetScanWindow(int outWidth, int outHeight, double xHigh, double xLow, double yHigh, double yLow);
    // The next marked cell of the scan window (its lower left corner) in output units, y
    // counting upward from the bottom; -1 when none is left.
    int NextMarkedPoint(int* outX, int* outY);
    void ValueToOutput(int* outX, int* outY, double x, double y) const;

protected:
    double xMin = 0.0;
    double xMax = 1600.0;
    double yMin = 0.0;
    double yMax = 1200.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    double outputWidth = 1600.0;
    double outputHeight = 1200.0;
    double outputXMin = 0.0;
    double outputXMax = 1600.0;
    double outputYMin = 0.0;
    double outputYMax = 1200.0;
    double outputCellWidth = 1.0;
    double outputCellHeight = 1.0;
    int firstColumn = 0;
    int firstRow = 0;
    int endColumn = 1600;
    int endRow = 1200;
    int scanColumn = 0;
    int scanRow = 0;

private:
    // A scan yields many cells of one row and column: their output units are worked out once
    // each (the same arithmetic), not twice a cell. Rebuilt after the ranges or the window change.
    void BuildColumnOutputs();
    std::vector<int> columnOutputs;  // output x of columns firstColumn .. endColumn - 1
    bool columnOutputsReady = false;
    int rowOutputRow = -1;  // the row whose output y is rowOutputY
    int rowOutputY = 0;
};
