// The contour painter on the raster DC: the colour index of a value on both level scales, the
// visible range and the method it chooses, a cell reaching past the plot's left edge, a peak of
// one column kept when many columns share a pixel column, and the cases that paint nothing.
#include "graph/core/contour_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "graph/core/draw_util.h"
#include "graph/core/level_colours.h"
#include "graph/core/plot_geometry.h"
#include "platform/gui/image_dc.h"
#include "platform/pixel_column.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A map of `columns` columns at 0, step, 2 step ... and `rows` rows of 1 Hz, all zero.
struct Map {
    Map(int columns, int rows, double step) : values(columns, std::vector<float>(rows, 0.0f)) {
        for (int c = 0; c < columns; ++c) {
            positions.push_back(c * step);
            pointers.push_back(values[c].data());
        }
        map.positions = positions.data();
        map.columns = pointers.data();
        map.columnCount = columns;
        map.rowCount = rows;
        map.rowSpacing = 1.0;
    }
    std::vector<std::vector<float>> values;
    std::vector<double> positions;
    std::vector<const float*> pointers;
    ContourMap map;
};

ContourView View(RECT plot, double t0, double t1, double f0, double f1, double l0 = 0.0, double l1 = 1.0) {
    ContourView v;
    v.plot = plot;
    v.horizontal = ContourScale{0, t0, t1, 0.0};
    v.vertical = ContourScale{0, f0, f1, 0.0};
    v.level = ContourScale{0, l0, l1, 0.0};
    return v;
}

long CountNot(const CImageDC& image, COLORREF colour) {
    long n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) n += image.GetPixel(x, y) != colour ? 1 : 0;
    return n;
}

TEST(ContourPainterTest, ColourIndexOnBothLevelScales) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ContourScale lin{0, 1.0, 3.0, 0.0};
    const ContourScale log{1, 0.001, 1.0, 3.0};
    struct Case {
        const ContourScale* scale;
        double v;
        int index;
    } cases[] = {
        {&lin, 1.0, 0},   {&lin, 3.0, 207},  // the end gives 208, shown as 207
        {&lin, 2.0, 104}, {&lin, -5.0, 0},  {&lin, 1e300, 207}, {&lin, nan, 0},
        {&log, 0.001, 0}, {&log, 1.0, 207}, {&log, 0.01, 69},  // 208 / 3 steps a decade
        {&log, 0.0, 0},   {&log, -1.0, 0},  {&log, nan, 0},     {&log, 1e9, 207},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CContourPainter::ColourIndex(c.v, *c.scale), c.index) << c.scale->scale << " " << c.v;
}

TEST(ContourPainterTest, ACellReachingIntoTheLeftEdgeStartsOutsideThePlot) {
    // Columns at 0, 10, ... 100 ms, 15 .. 95 ms over 800 pixels: 0.1 ms a pixel.
    Map m(11, 4, 10.0);
    for (auto& column : m.values) column.assign(4, 1.0f);
    const RECT plot{100, 10, 900, 110};
    const ContourView v = View(plot, 15.0, 95.0, 0.0, 3.0);
    ContourRange r;
    ASSERT_TRUE(CContourPainter::FindRange(m.map, v, &r));
    EXPECT_EQ(r.i0, 1);   // the column at 10 ms
    EXPECT_EQ(r.i1, 10);  // the first at or after 95 ms
    double columnsPerPx = 0.0, rowsPerPx = 0.0;
    CContourPainter::Density(m.map, v, r, &columnsPerPx, &rowsPerPx);
    EXPECT_DOUBLE_EQ(columnsPerPx, 9.0 / 900.0);

    CImageDC image(1000, 120);
    CContourPainter painter;
    EXPECT_EQ(painter.Paint(image.GetDC(), m.map, v), CContourPainter::kCells);
    const COLORREF top = LevelColourTable(207);
    EXPECT_EQ(image.GetPixel(50, 60), top);  // 10 ms lies 50 pixels left of the plot
    EXPECT_EQ(image.GetPixel(49, 60), kWhite);
    EXPECT_EQ(image.GetPixel(949, 60), top);  // up to the column at 100 ms, past the right edge
    EXPECT_EQ(image.GetPixel(950, 60), kWhite);
}

TEST(ContourPainterTest, APeakOfOneColumnStaysVisibleWhereManyColumnsShareAPixel) {
    Map m(1000, 10, 1.0);
    m.values[537][5] = 1.0f;
    const RECT plot{0, 0, 100, 90};
    const ContourView v = View(plot, 0.0, 1000.0, 0.0, 9.0);
    CImageDC image(101, 91);
    CContourPainter painter;
    EXPECT_EQ(painter.Paint(image.GetDC(), m.map, v), CContourPainter::kPixels);
    // The pixel column of 537 ms, the pixel row of line 5.
    const int x = 53, y = 90 - 50;
    EXPECT_EQ(image.GetPixel(x, y), LevelColourTable(207));
    for (int other : {x - 2, x + 2}) EXPECT_EQ(image.GetPixel(other, y), LevelColourTable(0)) << other;
}

TEST(ContourPainterTest, PixelColumnsStartWhereTheFirstColumnLies) {
    // Columns centred on their times begin after the axis start: 40 columns of 10 ms from 300 ms
    // on an axis of 0 .. 1000 ms over 100 pixels (sparse in time, dense in rows), and 600 of
    // 1 ms from 300 ms (dense in both). Column 20 (or 200) peaks: both at the pixel of 500 ms.
    struct Case {
        int columns;
        double step;
        int peak;
    } cases[] = {{40, 10.0, 20}, {600, 1.0, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Map m(c.columns, 400, c.step);
        for (double& position : m.positions) position += 300.0;
        m.values[c.peak][100] = 1.0f;
        const RECT plot{0, 0, 100, 90};
        CImageDC image(101, 91, kWhite);
        CContourPainter painter;
        ASSERT_EQ(painter.Paint(image.GetDC(), m.map, View(plot, 0.0, 1000.0, 0.0, 399.0)),
                  CContourPainter::kPixels);
        const int y = 90 - 100 * 90 / 399;
        for (int x = 0; x < 30; ++x) EXPECT_EQ(image.GetPixel(x, y), kWhite) << x;
        int first = -1;
        for (int x = 0; x < 100 && first < 0; ++x)
            if (image.GetPixel(x, y) == LevelColourTable(207)) first = x;
        EXPECT_GE(first, 49);
        EXPECT_LE(first, 50);
        EXPECT_EQ(image.GetPixel(46, y), LevelColourTable(0));
    }
}

TEST(ContourPainterTest, LogarithmicAxisStartsAtLineOne) {
    Map m(4, 100, 10.0);
    for (auto& column : m.values) {
        column[0] = 1.0f;  // 0 Hz has no row on a logarithmic axis
        column[10] = 1.0f;
    }
    ContourView v = View(RECT{0, 0, 60, 60}, 0.0, 30.0, 0.5, 50.0);
    v.vertical = ContourScale{1, 0.5, 50.0, 2.0};
    ContourRange r;
    ASSERT_TRUE(CContourPainter::FindRange(m.map, v, &r));
    EXPECT_EQ(r.j0, 1);
    CImageDC image(61, 61);
    CContourPainter painter;
    EXPECT_EQ(painter.Paint(image.GetDC(), m.map, v), CContourPainter::kCells);
    // 10 Hz lies two thirds of the way up: a decade over 30 pixels from 0.5 Hz.
    const int y10 = 60 - static_cast<int>((std::log10(10.0) - std::log10(0.5)) * 30.0);
    EXPECT_EQ(image.GetPixel(20, y10), LevelColourTable(207));
    EXPECT_EQ(image.GetPixel(20, 48), LevelColourTable(0));  // between lines 1 and 2
    EXPECT_EQ(image.GetPixel(20, 59), kWhite);               // below line 1
}

TEST(ContourPainterTest, NothingIsPaintedWithoutADrawableSpanOrData) {
    Map m(20, 10, 1.0);
    for (auto& column : m.values) column.assign(10, 0.5f);
    const RECT plot{0, 0, 50, 50};
    struct Case {
        const char* name;
        ContourView view;
        int columns;
    } cases[] = {
        {"time span 0", View(plot, 5.0, 5.0, 0.0, 9.0), 20},
        {"time span NaN", View(plot, 0.0, std::nan(""), 0.0, 9.0), 20},
        {"frequency span 0", View(plot, 0.0, 19.0, 3.0, 3.0), 20},
        {"level span 0", View(plot, 0.0, 19.0, 0.0, 9.0, 1.0, 1.0), 20},
        {"no width", View(RECT{10, 0, 10, 50}, 0.0, 19.0, 0.0, 9.0), 20},
        {"no height", View(RECT{0, 10, 50, 10}, 0.0, 19.0, 0.0, 9.0), 20},
        {"no frame at or after the start", View(plot, 25.0, 40.0, 0.0, 9.0), 20},
        {"no line at or above the start", View(plot, 0.0, 19.0, 20.0, 30.0), 20},
        {"no columns", View(plot, 0.0, 19.0, 0.0, 9.0), 0},
    };
    ContourView logLevel = View(plot, 0.0, 19.0, 0.0, 9.0);
    logLevel.level = ContourScale{1, 0.0, 1.0, 3.0};
    ContourView logFreq = View(plot, 0.0, 19.0, 0.0, 9.0);
    logFreq.vertical = ContourScale{1, -1.0, 9.0, 1.0};
    CContourPainter painter;
    auto expectNothing = [&](const char* name, const ContourView& v, int columns) {
        ContourMap map = m.map;
        map.columnCount = columns;
        CImageDC image(60, 60);
        EXPECT_EQ(painter.Paint(image.GetDC(), map, v), CContourPainter::kNone) << name;
        EXPECT_EQ(CountNot(image, kWhite), 0) << name;
    };
    for (const Case& c : cases) expectNothing(c.name, c.view, c.columns);
    expectNothing("log level from 0", logLevel, 20);
    expectNothing("log frequency from -1", logFreq, 20);
}

}  // namespace

// Steps of a run-up hold different numbers of lines: nothing at or past a column's own count is
// read, a cell quarter whose corner lies past it stays unpainted, and a pixel whose columns hold
// no line of its window is passed over when asked. Values past a count would show in red.
TEST(ContourPainterTest, ShortColumnsLeaveTheirMissingLinesUnpainted) {
    const COLORREF mid = LevelColourTable(104);
    // Cells: steps at 0, 10, 20 on 40 px (20 px a step), lines 0 .. 7 on 70 px (10 px a line).
    Map m(3, 8, 10.0);
    for (auto& column : m.values) column.assign(8, 0.5f);
    const int counts[] = {8, 4, 8};
    m.map.rowCounts = counts;
    for (int j = 4; j < 8; ++j) m.values[1][j] = 1.0f;
    const RECT plot{0, 0, 40, 70};
    CImageDC cells(41, 71, kWhite);
    CContourPainter painter;
    ASSERT_EQ(painter.Paint(cells.GetDC(), m.map, View(plot, 0.0, 20.0, 0.0, 7.0)), CContourPainter::kCells);
    struct Pixel {
        int x, y;
        COLORREF colour;
    } expected[] = {
        {5, 65, mid},     {5, 5, mid},    // step 0, lines 0 and 6
        {15, 35, mid},                    // step 1's own line 3
        {15, 25, kWhite},                 // its line 4 does not exist
        {25, 25, kWhite},                 // nor does a cell from it
        {25, 32, kWhite}, {35, 32, mid},  // the upper left corner is step 1's missing line 4
        {35, 65, mid},                    // step 2's quarter of the cell from step 1
    };
    for (const Pixel& p : expected) EXPECT_EQ(cells.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // Pixels: 400 steps of 1 on 40 px; steps 10 .. 20, the whole of pixel column 1, hold four lines.
    Map dense(400, 8, 1.0);
    std::vector<int> denseCounts(400, 8);
    for (int c = 0; c < 400; ++c) {
        dense.values[c].assign(8, 0.5f);
        if (c >= 10 && c <= 20) {
            denseCounts[c] = 4;
            for (int j = 4; j < 8; ++j) dense.values[c][j] = 1.0f;
        }
    }
    dense.map.rowCounts = denseCounts.data();
    ContourView v = View(plot, 0.0, 400.0, 0.0, 7.0);
    v.passOverEmpty = true;
    CImageDC pixels(41, 71, kWhite);
    ASSERT_EQ(painter.Paint(pixels.GetDC(), dense.map, v), CContourPainter::kPixels);
    for (int x : {0, 2}) {
        EXPECT_EQ(pixels.GetPixel(x, 5), mid) << x;
        EXPECT_EQ(pixels.GetPixel(x, 65), mid) << x;
    }
    EXPECT_EQ(pixels.GetPixel(1, 65), mid);
    EXPECT_EQ(pixels.GetPixel(1, 50), mid);
    EXPECT_EQ(pixels.GetPixel(1, 20), kWhite);
    EXPECT_EQ(pixels.GetPixel(1, 5), kWhite);
}

// A run-down (falling positions) is painted under an axis that runs from the higher rotation
// down, and not at all under a rising one; a rising run under a falling axis neither.
TEST(ContourPainterTest, ARunDownIsPaintedOnlyOnAFallingAxis) {
    Map down(5, 4, -1000.0);
    for (std::size_t c = 0; c < down.positions.size(); ++c) {
        down.positions[c] += 5000.0;  // 5000, 4000 ... 1000
        down.values[c].assign(4, 1.0f);
    }
    Map up(5, 4, 1000.0);
    for (auto& column : up.values) column.assign(4, 1.0f);
    const RECT plot{0, 0, 80, 30};
    struct Case {
        Map* map;
        double from, to;
        bool painted;
    } cases[] = {{&down, 5000.0, 1000.0, true}, {&down, 1000.0, 5000.0, false}, {&up, 4000.0, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ContourRange r;
        const ContourView v = View(plot, c.from, c.to, 0.0, 3.0);
        EXPECT_EQ(CContourPainter::FindRange(c.map->map, v, &r), c.painted);
        CImageDC image(81, 31, kWhite);
        CContourPainter painter;
        painter.Paint(image.GetDC(), c.map->map, v);
        EXPECT_EQ(CountNot(image, kWhite) > 0, c.painted);
        if (c.painted) {
            EXPECT_EQ(r.i0, 0);
            EXPECT_EQ(r.i1, 4);
            EXPECT_EQ(image.GetPixel(1, 15), LevelColourTable(207));  // 5000 at the left edge
            EXPECT_EQ(image.GetPixel(79, 15), LevelColourTable(207));
        }
    }
}

// Rows far denser than the pixels all land on one pixel row: only that row is painted.
TEST(ContourPainterTest, AllRowsOnOnePixelRowPaintThatRowOnly) {
    Map m(400, 8, 1.0);
    for (auto& column : m.values) column.assign(8, 1.0f);
    const RECT plot{0, 0, 40, 70};
    const ContourView v = View(plot, 0.0, 400.0, 0.0, 1000.0);  // lines 0 .. 7 within 0.5 px
    ContourRange r;
    ASSERT_TRUE(CContourPainter::FindRange(m.map, v, &r));
    double columnsPerPx = 0.0, rowsPerPx = -1.0;
    CContourPainter::Density(m.map, v, r, &columnsPerPx, &rowsPerPx);
    EXPECT_EQ(rowsPerPx, 0.0);
    CImageDC image(41, 71, kWhite);
    CContourPainter painter;
    ASSERT_EQ(painter.Paint(image.GetDC(), m.map, v), CContourPainter::kPixels);
    EXPECT_EQ(image.GetPixel(10, 70), LevelColourTable(207));
    EXPECT_EQ(image.GetPixel(10, 69), kWhite);
    EXPECT_EQ(image.GetPixel(10, 30), kWhite);
}

namespace {

// The pixel painter's picture worked out pixel by pixel: each pixel's colour from the largest
// value its window of columns and rows covers, read straight from the columns. The column and
// row walks are the painter's; kPixelLeft marks a pixel left as it was.
class PlainPixels {
public:
    PlainPixels(const ContourMap& map, const ContourView& view, const ContourRange& r, double columnsPerPx,
                double rowsPerPx)
        : map_(map),
          view_(view),
          r_(r),
          width_(view.plot.right - view.plot.left),
          height_(view.plot.bottom - view.plot.top),
          pixels_(static_cast<std::size_t>(width_) * (height_ + 1), kPixelLeft) {
        const ContourScale& h = view.horizontal;
        const ContourScale& vert = view.vertical;
        const bool logRows = vert.scale != 0;
        const AxisScale x = MakeAxisScale(h.start, h.end, width_);
        const double low = logRows ? std::log10(vert.start) : vert.start;
        const AxisScale y = MakeAxisScale(low, logRows ? low + vert.decades : vert.end, height_);
        int px0 = 0, py0 = 0;
        if (h.start < 0.0)
            px0 = static_cast<int>(std::min<double>(width_, std::fabs(h.start) / (h.end - h.start) * width_));
        if (!logRows && vert.start < 0.0)
            py0 = static_cast<int>(
                std::min<double>(height_, std::fabs(vert.start) / (vert.end - vert.start) * height_));
        std::vector<double> rowLow(height_), rowHigh(height_);
        row0_ = r.j0;
        if (logRows) {
            const double ppd = height_ / vert.decades;
            for (int py = 0; py < height_; ++py) {
                rowHigh[py] = std::pow(10.0, low + (height_ - py + 0.5) / ppd) / map.rowSpacing + 0.5;
                rowLow[py] = std::pow(10.0, low + (height_ - py - 0.5) / ppd) / map.rowSpacing - 0.5;
            }
            row0_ = std::clamp(static_cast<int>(rowLow[height_ - 1]), 1, r.j0);
        }
        int offset = 0;
        ScaleToOffset(x, map.positions[r.i0], &offset);
        const int x0 = ClampCoordinate(view.plot.left + offset) - view.plot.left;
        double fs = r.i0;
        if (x0 > px0)
            px0 = std::min(x0, width_);
        else if (x0 < px0)
            fs = r.i0 + (px0 - x0) * columnsPerPx;
        double fe = std::min<double>(fs + columnsPerPx, r.i1);
        for (int px = px0; px < width_; ++px) {
            auto paint = [&](int py, double rowFrom, double rowTo) {
                Set(px, py, Max(fs, fe, rowFrom, rowTo));
            };
            if (!logRows && rowsPerPx == 0.0) {
                offset = 0;
                ScaleToOffset(y, r.j0 * map.rowSpacing, &offset);
                const int onlyRow = height_ - offset;
                for (int py = py0; py < height_; ++py)
                    if (height_ - py == onlyRow)
                        paint(height_ - py, r.j0, r.j1);
                    else
                        Unset(px, height_ - py);
            } else if (!logRows) {
                double js = r.j0, je = r.j0 + rowsPerPx;
                for (int py = py0; py < height_; ++py) {
                    if (static_cast<int>(js) >= r.j1) {
                        for (; py < height_; ++py) Unset(px, height_ - py);
                        break;
                    }
                    if (static_cast<int>(je) > r.j1) je = r.j1;
                    paint(height_ - py, js, je);
                    js = je;
                    je += rowsPerPx;
                }
            } else {
                for (int py = 0; py < height_; ++py) {
                    if (static_cast<int>(rowHigh[py]) > r.j1)
                        Unset(px, py);
                    else
                        paint(py, std::min<double>(rowLow[py], r.j1), rowHigh[py]);
                }
            }
            fs = fe;
            fe += columnsPerPx;
            if (r.i1 <= fs) break;
            if (fe > r.i1) fe = r.i1;
        }
    }
    // The colour of the plot's pixel (x, y) from its top left corner.
    COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    // The largest value of columns fs .. fe and rows rowFrom .. rowTo (-inf for none).
    double Max(double fs, double fe, double rowFrom, double rowTo) const {
        double m = -std::numeric_limits<double>::infinity();
        for (int c = static_cast<int>(fs); c <= fe && c < map_.columnCount; ++c) {
            const int rows = map_.rowCounts ? std::min(map_.rowCounts[c], map_.rowCount) : map_.rowCount;
            for (int j = std::max(row0_, static_cast<int>(rowFrom)); j <= rowTo && j <= r_.j1 && j < rows;
                 ++j)
                if (map_.columns[c][j] > m) m = map_.columns[c][j];
        }
        return m;
    }
    void Set(int x, int y, double m) {
        if (m == -std::numeric_limits<double>::infinity() && view_.passOverEmpty) return Unset(x, y);
        const ContourScale& level = view_.level;
        int index = 0;
        if (level.scale != 0) {
            index = m > 0.0 ? CContourPainter::ColourIndex(m, level) : 0;
        } else if (m - level.start > 0.0) {
            const double c = (m - level.start) / ((level.end - level.start) * (1.0 / kLevelColourCount));
            index = !(c >= 0.0) ? 0 : c >= 207 ? 207 : static_cast<int>(c);
        }
        pixels_[static_cast<std::size_t>(y) * width_ + x] = LevelColourTable(index);
    }
    void Unset(int x, int y) {
        if (view_.fillUnset) pixels_[static_cast<std::size_t>(y) * width_ + x] = view_.unsetColour;
    }

    const ContourMap& map_;
    const ContourView& view_;
    ContourRange r_;
    int width_, height_, row0_ = 0;
    std::vector<COLORREF> pixels_;
};

}  // namespace

// The pixel painter against the plain one over random maps: dense and sparse columns and rows,
// both vertical and level scales, short steps, run-downs, axes starting below zero, NaNs and
// windows that hold no value.
TEST(ContourPainterTest, PixelsEqualThoseWorkedOutPixelByPixel) {
    constexpr COLORREF kBack = RGB(1, 2, 3);
    struct Case {
        int columns, rows, width, height;
        bool logRows, logLevel, shortSteps, descending, belowZero;
        double top = 0.95;  // the vertical axis's end in rows
    } cases[] = {
        {2000, 1601, 200, 120, false, false, false, false, false},   // both dense
        {300, 1601, 170, 90, false, false, true, false, false},      // rows dense, short steps
        {3000, 60, 150, 100, false, true, false, false, false},      // columns dense, rows sparse
        {90, 40, 130, 70, false, false, false, false, true},         // both sparse, axes below zero
        {800, 2000, 120, 150, true, false, true, false, false},      // log rows
        {500, 300, 110, 80, true, true, false, true, false},         // log rows and level, run-down
        {700, 5000, 90, 60, false, false, false, true, false},       // run-down
        {600, 8, 80, 50, false, false, true, false, false, 2000.0},  // all rows on one pixel row
        {400, 3, 100, 50, false, false, false, false, false},        // three rows on many pixels
    };
    std::mt19937 random(7);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.columns << " x " << k.rows << " into " << k.width << " x " << k.height);
        std::uniform_real_distribution<float> value(-0.2f, 1.2f);
        Map m(k.columns, k.rows, k.descending ? -1.0 : 1.0);
        std::vector<int> counts(k.columns, k.rows);
        for (int c = 0; c < k.columns; ++c) {
            for (float& v : m.values[c]) v = value(random);
            if (c % 97 == 5) m.values[c][c % k.rows] = std::numeric_limits<float>::quiet_NaN();
            if (k.shortSteps && c % 3 == 0) counts[c] = static_cast<int>(random() % (k.rows + 1));
        }
        if (k.descending)
            for (double& p : m.positions) p += k.columns;
        if (k.shortSteps) m.map.rowCounts = counts.data();
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(variant);
            const double t0 = k.belowZero ? -0.4 * k.columns : 0.05 * k.columns * variant;
            const double t1 = k.columns * (0.9 + 0.1 * variant);
            ContourView v =
                View(RECT{7, 5, 7 + k.width, 5 + k.height}, k.descending ? t1 : t0, k.descending ? t0 : t1,
                     k.belowZero ? -0.3 * k.rows : variant, k.rows * (k.top - 0.05 * variant),
                     variant == 2 ? 1.0 : 0.0, variant == 2 ? 0.0 : 1.0);
            if (k.logRows) {
                const double from = 0.5 + variant, to = k.rows * (k.top - 0.05 * variant);
                v.vertical = ContourScale{1, from, to, std::log10(to / from)};
            }
            if (k.logLevel) v.level = ContourScale{1, 0.01, 1.0, 2.0};
            v.passOverEmpty = variant != 1;
            v.fillUnset = variant == 1;
            v.unsetColour = RGB(9, 9, 9);
            ContourRange r;
            ASSERT_TRUE(CContourPainter::FindRange(m.map, v, &r));
            double columnsPerPx = 0.0, rowsPerPx = 0.0;
            CContourPainter::Density(m.map, v, r, &columnsPerPx, &rowsPerPx);
            CImageDC image(k.width + 20, k.height + 20, kBack);
            CContourPainter painter;
            painter.PaintPixels(image.GetDC(), m.map, v, r, columnsPerPx, rowsPerPx);
            const PlainPixels plain(m.map, v, r, columnsPerPx, rowsPerPx);
            long wrong = 0;
            for (int y = 0; y <= k.height; ++y)
                for (int x = 0; x < k.width; ++x) {
                    const COLORREF expected = plain.At(x, y) == kPixelLeft ? kBack : plain.At(x, y);
                    if (image.GetPixel(7 + x, 5 + y) != expected && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(CountNot(image, kBack) > 0, true);
        }
    }
}

// A logarithmic axis reaching far above the last line (row numbers past what an int holds)
// leaves the pixels above that line as they are.
TEST(ContourPainterTest, PixelsFarAboveTheLastLineOfALogarithmicAxisStayUnpainted) {
    constexpr COLORREF kBack = RGB(1, 2, 3);
    Map m(400, 100, 1.0);
    for (auto& column : m.values) column.assign(100, 1.0f);
    ContourView v = View(RECT{0, 0, 40, 120}, 0.0, 400.0, 1.0, 1e12);
    v.vertical = ContourScale{1, 1.0, 1e12, 12.0};  // line 99 lies 20 pixels up
    CImageDC image(41, 121, kBack);
    CContourPainter painter;
    ASSERT_EQ(painter.Paint(image.GetDC(), m.map, v), CContourPainter::kPixels);
    EXPECT_EQ(image.GetPixel(20, 110), LevelColourTable(207));
    for (int y : {0, 5, 60}) EXPECT_EQ(image.GetPixel(20, y), kBack) << y;
}
