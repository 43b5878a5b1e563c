// Plotting one X-Y pair: vertices against the analytic pixels of a Lissajous figure, channels
// of different rates, reversed and out-of-range time ranges, and the dot sizes.
#include "graph/timeseries/xy_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "data/util/number_text.h"
#include "platform/recording_dc.h"

namespace {

// Runs DrawXyPair on small hand-made channels and compares the recorded drawing calls with pixels
// worked out separately. Sample i of a channel stands at i times its period, and the pair's limits
// map to the plot's edges, the x minimum at the left and the y minimum at the bottom. Draw records
// one run, Vertices reduces it to points, and Same compares two runs. The 400 x 300 size gives
// whole pixels per unit, such as 4 on an x axis from 0 to 100.
constexpr RECT kPlot{10, 20, 410, 320};  // 400 x 300

XYGroupChan Pair(double xMin, double xMax, double yMin, double yMax) {
    XYGroupChan pair;
    pair.xDispRangeMin = xMin;
    pair.xDispRangeMax = xMax;
    pair.yDispRangeMin = yMin;
    pair.yDispRangeMax = yMax;
    pair.line.color = RGB(0, 128, 0);
    return pair;
}

// Each run gets a new context, and the calls are returned as a copy that outlives it. The default
// style draws lines; the dot test calls DrawXyPair itself because it inspects the context
// afterwards.
std::vector<CRecordingDC::Call> Draw(const XyChannelSamples& x, const XyChannelSamples& y,
                                     const XYGroupChan& pair, double start, double end,
                                     XyPlotStyle style = {}) {
    CRecordingDC dc;
    DrawXyPair(&dc, kPlot, x, y, pair, start, end, style);
    return dc.calls();
}

// Polylines are joined in drawing order and other calls are skipped, so a test that cares how many
// polylines there are must look at the calls themselves.
std::vector<POINT> Vertices(const std::vector<CRecordingDC::Call>& calls) {
    std::vector<POINT> points;
    for (const auto& call : calls)
        if (call.op == "Polyline") points.insert(points.end(), call.points.begin(), call.points.end());
    return points;
}

// Compares operations and points only, not pens, colours or rectangles. The sizes are checked
// first, which keeps the indexing into b in range.
bool Same(const std::vector<CRecordingDC::Call>& a, const std::vector<CRecordingDC::Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].op != b[i].op || a[i].points.size() != b[i].points.size()) return false;
        for (std::size_t k = 0; k < a[i].points.size(); ++k)
            if (a[i].points[k].x != b[i].points[k].x || a[i].points[k].y != b[i].points[k].y) return false;
    }
    return true;
}

TEST(XyPlot, LissajousVerticesLieOnTheirAnalyticPixels) {
    constexpr int kCount = 64;
    constexpr double kA = 2.5;
    std::vector<float> xs(kCount), ys(kCount);
    for (int i = 0; i < kCount; ++i) {
        const double theta = 2.0 * std::numbers::pi * i / kCount;
        xs[i] = static_cast<float>(kA * std::sin(theta));
        ys[i] = static_cast<float>(kA * std::sin(2.0 * theta));
    }
    const XYGroupChan pair = Pair(-kA, kA, -kA, kA);
    const auto calls = Draw({xs.data(), kCount, 1.0}, {ys.data(), kCount, 1.0}, pair, 0.0, kCount);
    ASSERT_EQ(calls.size(), 1u);  // one polyline for the pair
    EXPECT_EQ(calls[0].pen.lopnColor, pair.line.color);
    const std::vector<POINT> v = Vertices(calls);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const double theta = 2.0 * std::numbers::pi * i / kCount;
        // At i = 16 theta is a quarter turn: x is 10 + (1 + 1) / 2 * 400 = 410, the right edge,
        // and y is 320 - (0 + 1) / 2 * 300 = 170, the middle.
        const double px = kPlot.left + (std::sin(theta) + 1.0) / 2.0 * 400.0;
        const double py = kPlot.bottom - (std::sin(2.0 * theta) + 1.0) / 2.0 * 300.0;
        EXPECT_LE(std::abs(v[i].x - px), 1.0) << i;
        EXPECT_LE(std::abs(v[i].y - py), 1.0) << i;
    }
    // The same range given end first draws the same.
    EXPECT_TRUE(Same(calls, Draw({xs.data(), kCount, 1.0}, {ys.data(), kCount, 1.0}, pair, kCount, 0.0)));
}

TEST(XyPlot, FasterChannelIsWalkedAndTheSlowerSampledNearestInTime) {
    // 1000 Hz against 100 Hz, both ways: values are the sample indices.
    std::vector<float> fast(1000), slow(100);
    for (int i = 0; i < 1000; ++i) fast[i] = static_cast<float>(i);
    for (int j = 0; j < 100; ++j) slow[j] = static_cast<float>(j);
    // The last member is the sample period in ms. Both channels cover 1000 ms, so in the first two
    // runs the time range sets the limit and not the data.
    const XyChannelSamples fastCh{fast.data(), 1000, 1.0};
    const XyChannelSamples slowCh{slow.data(), 100, 10.0};

    const auto xFast = Vertices(Draw(fastCh, slowCh, Pair(0, 100, 0, 10), 0.0, 100.0));
    // Samples 0 to 99 are drawn; the one at exactly 100 ms exists but is left out, so the end of
    // the range is exclusive.
    ASSERT_EQ(xFast.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(xFast[i].x, kPlot.left + 4 * i) << i;
        // Sample 27 lies at 2.7 slow periods and takes slow sample 3, so its y is 320 - 30 * 3 =
        // 230.
        EXPECT_EQ(xFast[i].y, kPlot.bottom - 30 * RoundToInt(i / 10.0)) << i;
    }
    // The roles are swapped and the range is given end first; the points still come in rising time
    // order.
    const auto yFast = Vertices(Draw(slowCh, fastCh, Pair(0, 10, 0, 100), 100.0, 0.0));
    ASSERT_EQ(yFast.size(), 100u);
    for (int j = 0; j < 100; ++j) {
        EXPECT_EQ(yFast[j].x, kPlot.left + 40 * RoundToInt(j / 10.0)) << j;
        EXPECT_EQ(yFast[j].y, kPlot.bottom - 3 * j) << j;
    }
    // The walk stops at the end of the slower channel.
    const auto past = Vertices(Draw(fastCh, {slow.data(), 5, 10.0}, Pair(0, 100, 0, 10), 0.0, 100.0));
    // Sample 45 lies at 4.5 slow periods and still counts as 4, while 46 gives 4.6, so 5, past the
    // last slow index.
    EXPECT_EQ(past.size(), 46u);  // fast samples 0..45 round to slow samples 0..4
}

TEST(XyPlot, RangesAndChannelsWithNothingToDrawLeaveTheDcAlone) {
    std::vector<float> s(10, 0.5f);
    const XyChannelSamples ch{s.data(), 10, 1.0};
    struct Case {
        const char* what;
        XyChannelSamples x, y;
        XYGroupChan pair;
        double start, end;
    };
    // The samples of ch stand at 0 to 9 ms, so a range from 10 ms has none. A time of 1e300 does
    // not fit an int, and C++ leaves that conversion undefined, so the range must be limited
    // before it becomes an index.
    const Case cases[] = {
        {"range after the last sample", ch, ch, Pair(0, 1, 0, 1), 10.0, 20.0},
        {"range far beyond the int range", ch, ch, Pair(0, 1, 0, 1), 1e300, 2e300},
        {"range after the Y channel's end", ch, {s.data(), 3, 1.0}, Pair(0, 1, 0, 1), 5.0, 8.0},
        {"channel without samples", ch, {s.data(), 0, 1.0}, Pair(0, 1, 0, 1), 0.0, 5.0},
        {"period not positive", ch, {s.data(), 10, 0.0}, Pair(0, 1, 0, 1), 0.0, 5.0},
        {"limits spanning nothing", ch, ch, Pair(1, 1, 0, 1), 0.0, 5.0},
    };
    for (const Case& c : cases) {
        const auto calls = Draw(c.x, c.y, c.pair, c.start, c.end);
        EXPECT_TRUE(Vertices(calls).empty()) << c.what;
    }
    // A start before the data begins at the first sample; far values stay in the 16-bit range.
    std::vector<float> far{0.0f, 1e30f, -1e30f};
    const auto v = Vertices(Draw({far.data(), 3, 1.0}, {far.data(), 3, 1.0}, Pair(0, 1, 0, 1), -1e300, 3.0));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].x, kPlot.left);
    // On a 0 to 1 axis 1e30 would lie about 4e32 pixels to the right; it is held at 32667, 100
    // below the largest signed 16-bit value.
    EXPECT_EQ(v[1].x, 32667);
    // The value is far negative, but pixels count downwards, so it ends at the positive limit.
    EXPECT_EQ(v[2].y, 32667);
}

TEST(XyPlot, DotSizes) {
    std::vector<float> x{0.5f}, y{0.5f};
    const XYGroupChan pair = Pair(0, 1, 0, 1);
    const POINT p{kPlot.left + 200, kPlot.bottom - 150};
    struct Case {
        int size;
        RECT expected;
    };
    // The right and bottom edges are exclusive: sizes 0 to 2 fill one pixel, 3 fills 2 x 2
    // reaching up and left of the point, and 4 fills 3 x 3 centred on it.
    for (const Case c : {Case{0, {p.x, p.y, p.x + 1, p.y + 1}},
                         {1, {p.x, p.y, p.x + 1, p.y + 1}},
                         {2, {p.x, p.y, p.x + 1, p.y + 1}},
                         {3, {p.x - 1, p.y - 1, p.x + 1, p.y + 1}},
                         {4, {p.x - 1, p.y - 1, p.x + 2, p.y + 2}}}) {
        CRecordingDC dc;
        dc.SetBkColor(RGB(1, 2, 3));
        DrawXyPair(&dc, kPlot, {x.data(), 1, 1.0}, {y.data(), 1, 1.0}, pair, 0.0, 1.0, {true, c.size});
        // Without a recorded call the loop below would check nothing and pass.
        ASSERT_FALSE(dc.calls().empty()) << c.size;
        for (const auto& call : dc.calls()) {
            EXPECT_EQ(call.op, "FillSolidRect");
            EXPECT_EQ(call.color, pair.line.color);
            EXPECT_EQ(call.rect.left, c.expected.left) << c.size;
            EXPECT_EQ(call.rect.top, c.expected.top) << c.size;
            EXPECT_EQ(call.rect.right, c.expected.right) << c.size;
            EXPECT_EQ(call.rect.bottom, c.expected.bottom) << c.size;
        }
        // Filling changed the background colour: it is given back.
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
}

}  // namespace
