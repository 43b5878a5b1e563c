// The tracking colour map on the raster DC: order bands of a constant-ratio step list in the
// colours of their levels, a step with fewer lines leaving the rows above its lines unpainted, a
// run-down painted only on a falling rotation axis, and a logarithmic vertical axis without the
// 0 Hz line.
#include "graph/tracking/track_contour_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "graph/core/level_colours.h"
#include "platform/gui/image_dc.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// `count` steps from `from` by `by` rpm, `lines` lines each of half an order: orders 1, 2, 3 at
// 1.0, 0.5, 0.25 (lines 2, 4, 6); the step `shortStep` holds only `shortLines` lines.
struct Steps {
    Steps(int count, double from, double by, int lines, int shortStep = -1, int shortLines = 0)
        : values(count, std::vector<float>(lines, 0.0f)), steps(count) {
        for (int i = 0; i < count; ++i) {
            values[i][2] = 1.0f;
            values[i][4] = 0.5f;
            values[i][6] = 0.25f;
            steps[i].value = static_cast<float>(from + i * by);
            steps[i].lineCount = i == shortStep ? shortLines : lines;
            steps[i].spectrum = values[i].data();
        }
    }
    std::vector<std::vector<float>> values;
    std::vector<TrackStep> steps;
};

TrackGraphSettings Axes(double zFrom, double zTo, double xFrom, double xTo) {
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantRatio);
    s.zAxis.minimum = zFrom;
    s.zAxis.maximum = zTo;
    s.xAxis.scale = 0;
    s.xAxis.minimum = xFrom;
    s.xAxis.maximum = xTo;
    s.yAxis.scale = 0;
    s.yAxis.minimum = 0.0;
    s.yAxis.maximum = 2.0;
    return s;
}

// The row of an order on a linear 0 .. 10 order axis over the plot's 300 px.
int OrderRow(const RECT& plot, double order) {
    return plot.bottom - static_cast<int>(order / (10.0 / 300.0));
}

TEST(TrackContourMapTest, OrderBandsTakeTheColoursOfTheirLevels) {
    const RECT plot{100, 50, 600, 350};
    Steps run(41, 1000.0, 100.0, 21);  // 1000 .. 5000 rpm, orders 0 .. 10
    const TrackGraphSettings s = Axes(1000.0, 5000.0, 0.0, 10.0);
    CImageDC image(700, 400, kWhite);
    CTrackContourMap map;
    EXPECT_EQ(map.Paint(image.GetDC(), run.steps.data(), 41, 0.5, s, plot), CContourPainter::kCells);
    const int x = 350;
    struct Band {
        double order;
        int colour;
    } bands[] = {{1.0, 104}, {2.0, 52}, {3.0, 26}, {5.0, 0}};
    for (const Band& b : bands) {
        const COLORREF got = image.GetPixel(x, OrderRow(plot, b.order) - 1);
        bool near = false;
        for (int k = b.colour - 1; k <= b.colour + 1; ++k)
            near = near || got == LevelColourTable(std::max(k, 0));
        EXPECT_TRUE(near) << b.order;
    }
}

TEST(TrackContourMapTest, AStepWithFewerLinesLeavesTheRowsAboveItsLinesUnpainted) {
    const RECT plot{100, 50, 600, 350};
    Steps run(5, 1000.0, 1000.0, 21, 2, 7);  // the 3000 rpm step reaches order 3 only
    const TrackGraphSettings s = Axes(1000.0, 5000.0, 0.0, 10.0);
    CImageDC image(700, 400, kWhite);
    CTrackContourMap map;
    ASSERT_EQ(map.Paint(image.GetDC(), run.steps.data(), 5, 0.5, s, plot), CContourPainter::kCells);
    const int x3000 = 350;
    EXPECT_NE(image.GetPixel(x3000 + 2, OrderRow(plot, 2.0)), kWhite);
    EXPECT_EQ(image.GetPixel(x3000 + 2, OrderRow(plot, 6.0)), kWhite);
    EXPECT_NE(image.GetPixel(x3000 - 80, OrderRow(plot, 6.0)), kWhite);  // the 2000 rpm step's
}

TEST(TrackContourMapTest, ARunDownShowsOnlyOnAFallingAxis) {
    const RECT plot{100, 50, 600, 350};
    Steps down(41, 5000.0, -100.0, 21);
    CTrackContourMap map;
    CImageDC falling(700, 400, kWhite);
    EXPECT_EQ(map.Paint(falling.GetDC(), down.steps.data(), 41, 0.5, Axes(5000.0, 1000.0, 0.0, 10.0), plot),
              CContourPainter::kCells);
    EXPECT_NE(falling.GetPixel(110, OrderRow(plot, 1.0) - 1), kWhite);
    CImageDC rising(700, 400, kWhite);
    EXPECT_EQ(map.Paint(rising.GetDC(), down.steps.data(), 41, 0.5, Axes(1000.0, 5000.0, 0.0, 10.0), plot),
              CContourPainter::kNone);
}

TEST(TrackContourMapTest, ALogarithmicAxisFromZeroOrAnEmptyListPaintsNothing) {
    const RECT plot{100, 50, 600, 350};
    Steps run(41, 1000.0, 100.0, 21);
    TrackGraphSettings s = Axes(1000.0, 5000.0, 0.0, 10.0);
    s.xAxis.scale = 1;
    s.xAxis.perDivision = 2.0;
    CTrackContourMap map;
    CImageDC image(700, 400, kWhite);
    EXPECT_EQ(map.Paint(image.GetDC(), run.steps.data(), 41, 0.5, s, plot), CContourPainter::kNone);
    s.xAxis.minimum = 0.1;  // 0.1 .. 10 orders
    EXPECT_NE(map.Paint(image.GetDC(), run.steps.data(), 41, 0.5, s, plot), CContourPainter::kNone);
    EXPECT_EQ(map.Paint(image.GetDC(), run.steps.data(), 0, 0.5, s, plot), CContourPainter::kNone);
}

TEST(TrackContourMapTest, TheDensityChoosesThePainterAndTheLevelEndsTheirColours) {
    const RECT plot{100, 50, 500, 350};  // 400 columns
    struct Case {
        const char* what;
        int steps;
        double by;
        int levelLog;
        CContourPainter::Method method;
        int x;  // a column the map covers
    } cases[] = {
        {"one step a pixel", 401, 1.0, 0, CContourPainter::kCells, 300},
        {"a step a pixel and a little more", 402, 400.0 / 401.0, 0, CContourPainter::kPixels, 300},
        {"800 steps on 400 columns", 800, 0.5, 0, CContourPainter::kPixels, 300},
        {"a logarithmic level", 401, 1.0, 1, CContourPainter::kCells, 300},
        // A lone step has no cell to paint.
        {"one step", 1, 1.0, 0, CContourPainter::kCells, 100},
    };
    for (const Case& c : cases) {
        Steps run(c.steps, 0.0, c.by, 21);
        // The top of the level scale at order 1, nothing (0) at order 3.
        for (auto& v : run.values) {
            v[2] = 2.0f;
            v[6] = 0.0f;
        }
        TrackGraphSettings s = Axes(0.0, 400.0, 0.0, 10.0);
        if (c.levelLog) s.yAxis = TrackAxis{1, 0.002, 2.0, 3.0, 3, 0, {}};
        CImageDC image(700, 400, kWhite);
        CTrackContourMap map;
        EXPECT_EQ(map.Paint(image.GetDC(), run.steps.data(), c.steps, 0.5, s, plot), c.method) << c.what;
        const bool painted = c.steps > 1;
        EXPECT_EQ(image.GetPixel(c.x, OrderRow(plot, 1.0) - 1), painted ? LevelColourTable(207) : kWhite)
            << c.what;
        EXPECT_EQ(image.GetPixel(c.x, OrderRow(plot, 3.0) - 1), painted ? LevelColourTable(0) : kWhite)
            << c.what;
    }
}

}  // namespace
