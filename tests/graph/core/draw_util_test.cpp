/*
 * Checks the curve-filling helpers by drawing into a recording device context, which keeps each
 * call with its points, rectangle and colour instead of painting. The tests compare these calls by
 * position, so the number and order of the polygons and rectangles are fixed as well as their
 * shapes. The coordinate clamp and the range comparison need no context and are checked from
 * tables.
 */
#include "graph/core/draw_util.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/recording_dc.h"

namespace {

// POINT has no equality operator; pairs can be compared as a whole and are printed by the test
// library when they differ.
std::vector<std::pair<int, int>> Points(const CRecordingDC::Call& call) {
    std::vector<std::pair<int, int>> out;
    for (const POINT& p : call.points) out.emplace_back(p.x, p.y);
    return out;
}

using Pts = std::vector<std::pair<int, int>>;

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DrawUtil, DcKind) {
    EXPECT_EQ(GetDcKind(std::make_unique<CRecordingDC>(DC_KIND_SCREEN).get()), 0);
    EXPECT_EQ(GetDcKind(std::make_unique<CRecordingDC>(DC_KIND_PRINTER).get()), 1);
    EXPECT_EQ(GetDcKind(std::make_unique<CRecordingDC>(DC_KIND_METAFILE).get()), 2);
}

TEST(DrawUtil, FillUnderCurveOnScreenAndPrinter) {
    const POINT curve[] = {{0, 10}, {10, 20}, {20, 20}, {30, 5}};
    const RECT rect{0, 0, 30, 50};
    CBrush brush(RGB(0, 128, 0));
    CRecordingDC screen;
    // Each segment becomes a rectangle from its lower end down to the base, plus a triangle for
    // the part above. For (0,10) to (10,20) the lower end is at y 20, so the triangle's third
    // corner is (0,20) and the rectangle runs from 20 to 50.
    FillUnderCurve(&screen, curve, 4, rect, &brush);
    const auto& calls = screen.calls();
    ASSERT_EQ(calls.size(), 5u);  // two triangles, three rectangles
    EXPECT_EQ(calls[0].op, "Polygon");
    EXPECT_EQ(Points(calls[0]), (Pts{{0, 10}, {10, 20}, {0, 20}, {0, 10}}));  // lower end is the second
    EXPECT_TRUE(Same(calls[1].rect, RECT{0, 20, 10, 50}));
    EXPECT_EQ(calls[1].color, RGB(0, 128, 0));
    EXPECT_TRUE(Same(calls[2].rect, RECT{10, 20, 20, 50}));  // flat segment: only the rectangle
    EXPECT_EQ(Points(calls[3]), (Pts{{20, 20}, {30, 5}, {30, 20}, {20, 20}}));
    EXPECT_TRUE(Same(calls[4].rect, RECT{20, 20, 30, 50}));

    CRecordingDC printer(DC_KIND_PRINTER);  // y grows upwards: the lower end has the smaller y
    // The base is at -50 here. The lower end is now (0,10), so the corner is (10,10), and the
    // recorded rectangle has its smaller y, -50, as top.
    FillUnderCurve(&printer, curve, 2, RECT{0, 0, 30, -50}, &brush);
    ASSERT_EQ(printer.calls().size(), 2u);
    EXPECT_EQ(Points(printer.calls()[0]), (Pts{{0, 10}, {10, 20}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(Same(printer.calls()[1].rect, RECT{0, -50, 10, 10}));
}

TEST(DrawUtil, SlantedBaseAndLeftFill) {
    const POINT curve[] = {{0, 10}, {10, 30}};
    CRecordingDC dc;
    // The base is 100 at x 0 and falls by 0.55 per unit, to 94.5 at x 10. The whole area is a
    // single closed polygon, not one shape per segment.
    FillCurveToSlantedBase(&dc, curve, 2, -0.55, 0, 100);
    ASSERT_EQ(dc.calls().size(), 1u);
    EXPECT_EQ(Points(dc.calls()[0]),
              (Pts{{0, 10}, {10, 30}, {10, 94}, {0, 100}, {0, 10}}));  // 94.5 truncated

    // The second half counts and indexes its calls from 0, so the earlier polygon has to go first.
    dc.ClearCalls();
    const POINT down[] = {{50, 0}, {40, 10}, {60, 20}, {60, 30}};
    CBrush brush(RGB(1, 2, 3));
    // The same split turned sideways: the rectangle reaches from the left edge, 5, to the smaller
    // x of the segment, and the triangle covers the rest.
    FillLeftOfCurve(&dc, down, 4, RECT{5, 0, 100, 30}, &brush);
    const auto& calls = dc.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(Points(calls[0]), (Pts{{50, 0}, {40, 10}, {40, 0}}));
    EXPECT_TRUE(Same(calls[1].rect, RECT{5, 0, 40, 10}));
    EXPECT_EQ(Points(calls[2]), (Pts{{40, 10}, {60, 20}, {40, 20}}));
    EXPECT_TRUE(Same(calls[3].rect, RECT{5, 10, 40, 20}));
    EXPECT_TRUE(Same(calls[4].rect, RECT{5, 20, 60, 30}));  // vertical segment: no triangle
}

TEST(DrawUtil, ClampAndRanges) {
    struct Clamp {
        // A value outside the 16-bit range lands 100 inside the limit it passed: 32767 - 100 is
        // 32667 and -32768 + 100 is -32668. The limits themselves pass unchanged.
        int in, out;
    } clamps[] = {{40000, 32667}, {-40000, -32668}, {-32768, -32768}, {32767, 32767}, {0, 0}};
    for (const Clamp& c : clamps) EXPECT_EQ(ClampCoordinate(c.in), c.out) << c.in;
    struct Range {
        // The sign follows the direction from a to b: -1 is before a, 1 is past b, and both ends
        // count as inside. For 10 down to 0, the value 11 therefore gives -1 although it is the
        // larger number.
        int a, b, x, result;
    } ranges[] = {{10, 0, 5, 0},  {10, 0, 11, -1}, {0, 10, 11, 1}, {0, 10, -1, -1},
                  {10, 0, -1, 1}, {0, 10, 10, 0},  {10, 0, 10, 0}, {5, 5, 5, 0}};
    for (const Range& r : ranges) {
        EXPECT_EQ(CompareToRange(r.a, r.b, r.x), r.result) << r.a << " " << r.b << " " << r.x;
        EXPECT_EQ(CompareToRangeD(r.a, r.b, r.x), r.result);
    }
    EXPECT_EQ(CompareToRangeD(0.0, 1.0, 0.5), 0);
}

}  // namespace
