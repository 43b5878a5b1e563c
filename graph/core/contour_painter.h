// The colour map of the contour graphs: columns of values (one per spectrum or step, at
// increasing positions along a linear horizontal axis), rows at a fixed spacing up a linear or
// logarithmic vertical axis, each value a colour of the 208-colour level scale (linear or
// logarithmic). Two ways to paint it: cells, four rectangles per cell in the colours of its
// corners, while at most one column falls on a pixel column and one row on a pixel row; else
// pixels, each in the colour of the largest value it covers, so that narrow peaks stay visible.
// The painter owns its scratch buffers; the DC's thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/dc.h"

// The data: column c lies at positions[c] (increasing, or decreasing for a run-down shown on a
// reversed axis) and holds rowCount values, or rowCounts[c] when given (steps of a run-up hold
// different numbers of lines); row r lies at r x rowSpacing. The visible rows are searched in
// rowCount; no value at or past a column's own count is read.
struct ContourMap {
    const double* positions = nullptr;
    const float* const* columns = nullptr;
    int columnCount = 0;
    int rowCount = 0;
    double rowSpacing = 0.0;
    const int* rowCounts = nullptr;
};

// One scale of the plot: 0 linear, 1 logarithmic over `decades` decades from start.
struct ContourScale {
    int scale = 0;
    double start = 0.0;
    double end = 0.0;
    double decades = 0.0;
};

struct ContourView {
    RECT plot{};
    ContourScale horizontal;  // always linear
    ContourScale vertical;
    ContourScale level;
    // Pixels the pixel painter passes over (rows above the last one, windows holding no row)
    // are left as they are, unless a colour is given for them.
    bool fillUnset = false;
    COLORREF unsetColour = 0;
    // A pixel whose window holds no value of its columns (they are shorter) is passed over too,
    // instead of being painted in the lowest colour.
    bool passOverEmpty = false;
};

// The columns and rows the painting touches: from the one before the first visible one to the
// first at or past the far end (else the last). Columns running against the horizontal axis
// (a run-down under a rising axis, or the other way round) show nothing.
struct ContourRange {
    int i0 = -1, i1 = -1, j0 = -1, j1 = -1;
};

class CContourPainter {
public:
    enum Method { kNone, kCells, kPixels };

    CContourPainter();

    // The colour index of a value on the level scale, clamped to 0 .. 207; 0 for a value
    // whose logarithm is not defined on a logarithmic scale, or NaN.
    static int ColourIndex(double v, const ContourScale& level);
    // False when nothing can be painted: no data, a plot without width or height, a span of
    // zero or not finite, or a logarithmic scale from 0 or below.
    static bool FindRange(const ContourMap& map, const ContourView& view, ContourRange* range);
    // Columns per pixel column and rows per pixel row (0 on a logarithmic vertical axis).
    static void Density(const ContourMap& map, const ContourView& view, const ContourRange& range,
                        double* columnsPerPx, double* rowsPerPx);

    // The whole map: the range, the density and the method it asks for; the method used.
    Method Paint(CDC* dc, const ContourMap& map, const ContourView& view);
    void PaintCells(CDC* dc, const ContourMap& map, const ContourView& view, const ContourRange& range);
    void PaintPixels(CDC* dc, const ContourMap& map, const ContourView& view, const ContourRange& range,
                     double columnsPerPx, double rowsPerPx);

private:
    // A pixel of the column the pixel painter paints from the rows first .. last (none when
    // first > last); the same pixels in every column.
    struct RowWindow {
        int y, first, last;
    };
    // The largest raw value of each of the rows row0 .. row1 over the columns c0 .. c1, into
    // columnMax_ from row0 on.
    void ColumnMaximum(const ContourMap& map, int c0, double c1, int row0, int row1);
    // The colour index of a window's largest raw value (-inf when it holds none).
    int WindowIndex(double maximum, const ContourScale& level, double levelPerStep) const;

    std::array<COLORREF, 208> colours_{};
    std::vector<float> columnMax_;
    std::vector<double> rowLow_, rowHigh_;
    std::vector<RowWindow> windows_;
    std::vector<int> unsetRows_;
};
