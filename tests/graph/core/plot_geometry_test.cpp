// The shared value/time-to-pixel conversion: the plot helpers' examples, and "not drawable"
// where a span is empty instead of a division by zero.
#include "graph/core/plot_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

// Many values at once give what each gives alone, or the fallback where that fails: values
// that truncate near a whole pixel, saturate, or are not finite anywhere in the batch, and
// counts that leave a tail.
TEST(PlotGeometry, ManyOffsetsAsEachAlone) {
    const float kFInf = std::numeric_limits<float>::infinity();
    const float kFNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        AxisScale axis;
        std::vector<float> values;
    };
    std::vector<Case> cases = {
        {"a spectrum's levels",
         MakeAxisScale(0.0, 0.3, 682),
         {0.0f, 1e-12f, 0.00043988f, 0.3f, 0.15f, 0.299999f, -0.001f, 1e-38f, 2.5e-3f}},
        {"whole pixels and a reversed axis",
         MakeAxisScale(10.0, -10.0, 20),
         {10, 9, 8, 7.5f, 0, -1, -10, -11, 3}},
        {"far outside",
         MakeAxisScale(0.0, 1e-30, 1),
         {1.0f, -1.0f, 3e38f, -3e38f, 1e-30f, 0.5e-30f, 0, 2, 7}},
        {"not finite in the first four",
         MakeAxisScale(0.0, 1.0, 100),
         {0.5f, kFInf, 0.25f, 0.125f, 1, 2, 3, 4}},
        {"not a number in the tail block",
         MakeAxisScale(0.0, 1.0, 100),
         {0.5f, 0.1f, 0.2f, 0.3f, kFNaN, -kFInf, 7}},
        {"tiny steps", MakeAxisScale(0.0, 1e-300, 1000), {1.0f, 0.0f, 1e-30f, 0.5f, 0.25f}},
        {"not valid", MakeAxisScale(1.0, 1.0, 100), {1, 2, 3, 4, 5}},
        {"a span too small to invert", MakeAxisScale(0.0, 1e-310, 1), {0.0f, 1e-45f, -1e-45f, 1.0f, 0.5f}},
    };
    // Values on and one step either side of every whole pixel of axes whose span per pixel has
    // no exact reciprocal, and quotients near the saturation.
    // (7 / 3 and 9.5 / 226 are such: a product with the reciprocal truncates 35 and 14.25 to
    // the next pixel.)
    for (const AxisScale axis :
         {MakeAxisScale(0.0, 7.0, 3), MakeAxisScale(0.0, 7.0, 1600), MakeAxisScale(0.0, 9.5, 226),
          MakeAxisScale(0.0, 9.5, 999), MakeAxisScale(-2.5, 7.0, 999), MakeAxisScale(1.0, -0.7, 226),
          MakeAxisScale(0.0, 3e-9, 1 << 20)}) {
        Case sweep{"whole pixels", axis, {}};
        for (int k = -300; k <= 5000; ++k) {
            const float v = static_cast<float>(axis.start + k * axis.perPixel);
            sweep.values.insert(sweep.values.end(), {v, std::nextafter(v, kFInf), std::nextafter(v, -kFInf)});
        }
        sweep.values.insert(sweep.values.end(), {1e30f, -1e30f, 0.0f, -0.0f});
        cases.push_back(sweep);
    }
    for (const Case& c : cases) {
        const int count = static_cast<int>(c.values.size());
        std::vector<int> many(c.values.size(), 12345);
        ScaleToOffsets(c.axis, c.values.data(), count, -7, many.data());
        // Held to a plot's rows as well (a spectrum's levels), and to a single row.
        std::vector<int> held(c.values.size(), 12345), row(c.values.size(), 12345);
        ScaleToHeldOffsets(c.axis, c.values.data(), count, -7, -5, 300, held.data());
        ScaleToHeldOffsets(c.axis, c.values.data(), count, -7, 2, 2, row.data());
        for (int i = 0; i < count; ++i) {
            int alone = 0;
            if (!ScaleToOffset(c.axis, c.values[i], &alone)) alone = -7;
            EXPECT_EQ(many[i], alone) << c.what << ", value " << i;
            EXPECT_EQ(held[i], std::clamp(alone, -5, 300)) << c.what << ", value " << i;
            EXPECT_EQ(row[i], 2) << c.what << ", value " << i;
        }
    }
}

}  // namespace
