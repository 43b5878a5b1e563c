// The shared value/time-to-pixel conversion: the plot helpers' examples, and "not drawable"
// where a span is empty instead of a division by zero.
#include "graph/core/plot_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const RECT kPlot{100, 50, 500, 350};  // 400 x 300

TEST(PlotGeometry, XRangeAndValuePixels) {
    EXPECT_EQ(CompareWithXRange(-10, -10, 10), 0);
    EXPECT_EQ(CompareWithXRange(10, -10, 10), 0);
    EXPECT_EQ(CompareWithXRange(-10.001, -10, 10), -1);
    EXPECT_EQ(CompareWithXRange(10.001, -10, 10), 1);
    EXPECT_EQ(CompareWithXRange(11, 10, -10), -1);  // a reversed axis runs downwards

    int x = 0;
    ASSERT_TRUE(XValueToPixel(kPlot, 0, 10, 2.5, &x));
    EXPECT_EQ(x, 200);
    ASSERT_TRUE(XValueToPixel(kPlot, 0, 10, 20, &x));
    EXPECT_EQ(x, 900);  // not clamped

    double v = 0;
    ASSERT_TRUE(PixelToXValue(kPlot, 0, 10, 300, &v));
    EXPECT_DOUBLE_EQ(v, 5.0);
    ASSERT_TRUE(PixelToXValue(kPlot, 0, 10, 0, &v));
    EXPECT_DOUBLE_EQ(v, 0.0);  // left of the plot: the axis start
    ASSERT_TRUE(PixelToXValue(kPlot, 0, 10, 900, &v));
    EXPECT_DOUBLE_EQ(v, 10.0);
    ASSERT_TRUE(PixelToYValue(kPlot, -1, 1, 200, &v));
    EXPECT_DOUBLE_EQ(v, 0.0);
}

TEST(PlotGeometry, LogarithmicYAxis) {
    // 0.001 to 1 over three decades of 300 pixels: 100 pixels above the bottom reads 0.01.
    double v = 0;
    ASSERT_TRUE(PixelToLogYValue(kPlot, 0.001, 1, 3, kPlot.bottom - 100, &v));
    EXPECT_NEAR(v, 0.01, 1e-12);
    EXPECT_FALSE(PixelToLogYValue(kPlot, 0.0, 1, 3, 100, &v));  // no logarithm of 0
    EXPECT_FALSE(PixelToLogYValue(kPlot, 0.001, 1, 0, 100, &v));
}

TEST(PlotGeometry, MeasuredTime) {
    EXPECT_EQ(CompareWithMeasuredTime(-1, 1000), -1);
    EXPECT_EQ(CompareWithMeasuredTime(1000, 1000), 0);
    EXPECT_EQ(CompareWithMeasuredTime(1001, 1000), 1);
    EXPECT_EQ(CompareWithMeasuredTime(-1, 0), 1);  // no data: the reversed rule
    EXPECT_EQ(CompareWithMeasuredTime(1, 0), -1);
    EXPECT_EQ(CompareWithMeasuredTime(0, 0), 0);

    int x = 0;
    ASSERT_TRUE(MeasuredTimeToX(kPlot, 1000, 250, &x));
    EXPECT_EQ(x, 200);
    double t = 0;
    ASSERT_TRUE(XToMeasuredTime(kPlot, 1000, 300, &t));
    EXPECT_DOUBLE_EQ(t, 500);
    const RECT empty{10, 10, 10, 10};
    ASSERT_TRUE(XToMeasuredTime(empty, 1000, -2, &t));  // whatever the plot
    EXPECT_DOUBLE_EQ(t, 1000);
    ASSERT_TRUE(XToMeasuredTime(empty, 1000, -1, &t));
    EXPECT_DOUBLE_EQ(t, 0);
}

TEST(PlotGeometry, EmptySpansAreNotDrawable) {
    int x = 12345;
    double v = 12345;
    EXPECT_FALSE(MeasuredTimeToX(kPlot, 0, 10, &x));  // no data open
    EXPECT_FALSE(XValueToPixel(kPlot, 5, 5, 5, &x));  // equal display limits
    EXPECT_FALSE(XValueToPixel(RECT{100, 0, 100, 10}, 0, 10, 5, &x));
    EXPECT_FALSE(XValueToPixel(kPlot, 0, kInf, 5, &x));
    EXPECT_FALSE(XValueToPixel(kPlot, 0, 10, kNaN, &x));
    EXPECT_FALSE(PixelToXValue(RECT{100, 0, 100, 10}, 0, 10, 5, &v));
    EXPECT_FALSE(PixelToYValue(RECT{0, 10, 10, 10}, 0, 10, 5, &v));
    EXPECT_FALSE(XToMeasuredTime(RECT{0, 0, -5, 0}, 1000, 3, &v));  // negative width
    EXPECT_EQ(x, 12345);                                            // nothing written
    EXPECT_EQ(v, 12345);

    // Far outside the axis the pixel saturates instead of overflowing.
    ASSERT_TRUE(XValueToPixel(kPlot, 0, 1e-300, 1e300, &x));
    EXPECT_GT(x, 1 << 29);
    ASSERT_TRUE(XValueToPixel(kPlot, 0, 1e-300, -1e300, &x));
    EXPECT_LT(x, -(1 << 29));
}

}  // namespace
