// The tracking 3-D geometry: far faces at the four kinds of angle, the strips of an 800 x 600
// pane in both axis layouts, the clamping of the mappings and the step and line lookups.
#include "graph/tracking/track3d_geometry.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

TrackGraphSettings Defaults() {
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    return s;
}

TEST(Track3DGeometryTest, TheFarFaceFollowsTheAngleAndStaysInTheDepthArea) {
    const RECT depth{100, 20, 500, 320}, near{100, 240, 400, 320};
    struct Case {
        int angle;
        RECT far;
    } cases[] = {
        {63, {200, 44, 500, 124}},  // dy = trunc(100 x tan 63) = 196
        {80, {138, 20, 438, 100}},  // dy 567 does not fit: x = trunc(220 / tan 80) = 38
        {0, {200, 240, 500, 320}},
        {90, {100, 20, 400, 100}},
    };
    for (const Case& c : cases) ExpectRect(Track3DFarFace(depth, near, c.angle, false), c.far, "far face");
}

TEST(Track3DGeometryTest, An800By600PaneIsDividedAsTheCellsSayInBothLayouts) {
    TrackGraphSettings s = Defaults();
    struct Case {
        int swapXZOff;
        RECT plot, front, depth, nearFace, farFace, side;
    } cases[] = {
        // Plot {16 cx, 1.5 cy, right - 2 cx, bottom - 4 cy}, q = 512 / 4 = 128; dy = trunc(128 tan 63).
        {1,
         {128, 24, 784, 536},
         {258, 410, 656, 536},
         {258, 24, 784, 406},
         {258, 280, 656, 406},
         {386, 29, 784, 155},
         {128, 155, 254, 406}},
        // Five rows under the plot: q = 496 / 4 = 124, dy = trunc(124 tan 63) = 243.
        {0,
         {128, 24, 784, 520},
         {254, 398, 660, 520},
         {254, 24, 784, 394},
         {254, 272, 660, 394},
         {378, 29, 784, 151},
         {128, 151, 250, 394}},
    };
    for (const Case& c : cases) {
        s.swapXZOff = c.swapXZOff;
        const Track3DGeometry g(RECT{0, 0, 800, 600}, SIZE{8, 16}, s);
        ExpectRect(g.Plot(), c.plot, "plot");
        ExpectRect(g.Front(), c.front, "front");
        ExpectRect(g.Depth(), c.depth, "depth");
        ExpectRect(g.Near(), c.nearFace, "near");
        ExpectRect(g.Far(), c.farFace, "far");
        ExpectRect(g.Side(), c.side, "side");
        ExpectRect(g.TitleRect(), {8, 4, 168, 20}, "title");
    }
}

TEST(Track3DGeometryTest, RotationPixelsStayOnTheStripAndAFallingRunClampsBothWays) {
    TrackGraphSettings s = Defaults();
    s.zAxis.minimum = 0.0;
    s.zAxis.maximum = 5000.0;
    const Track3DGeometry g(RECT{0, 0, 800, 600}, SIZE{8, 16}, s);
    EXPECT_EQ(g.RotationToPixel(9000.0), g.Side().top);
    EXPECT_EQ(g.RotationToPixel(-50.0), g.Side().bottom);
    EXPECT_EQ(g.RotationToPixel(2500.0), g.Side().bottom - (g.Side().bottom - g.Side().top) / 2);

    s.rangeStart = 5000.0;
    s.rangeEnd = 1000.0;
    s.zAxis.minimum = 6000.0;
    s.zAxis.maximum = 0.0;
    const Track3DGeometry falling(RECT{0, 0, 800, 600}, SIZE{8, 16}, s);
    EXPECT_DOUBLE_EQ(falling.PixelToRotation(falling.Side().bottom + 40), 6000.0);
    EXPECT_DOUBLE_EQ(falling.PixelToRotation(falling.Side().top - 40), 0.0);

    // A zero span lands on the strip's start instead of dividing by it.
    s.zAxis.maximum = s.zAxis.minimum;
    const Track3DGeometry flat(RECT{0, 0, 800, 600}, SIZE{8, 16}, s);
    EXPECT_EQ(flat.RotationToPixel(3000.0), flat.Side().bottom);
}

TEST(Track3DGeometryTest, StepsAreFoundByNearestRotationOrLastTimeNotBeyondClampedAtBothEnds) {
    std::vector<TrackStep> steps(4);
    for (int i = 0; i < 4; ++i) {
        steps[i].value = static_cast<float>(1000 + 100 * i);
        steps[i].timeMs = 500.0 * i;
    }
    EXPECT_EQ(FindTrackStepByTime(steps, -1.0), 0);
    EXPECT_EQ(FindTrackStepByTime(steps, 1000.0), 2);
    EXPECT_EQ(FindTrackStepByTime(steps, 1499.0), 2);
    EXPECT_EQ(FindTrackStepByTime(steps, 9999.0), 3);
    EXPECT_EQ(FindTrackStepByTime({}, 10.0), -1);
    EXPECT_EQ(FindTrackStepByRotation(steps, 1140.0, true), 1);
    EXPECT_EQ(FindTrackStepByRotation(steps, 1160.0, true), 2);
    EXPECT_EQ(FindTrackStepByRotation(steps, 5000.0, true), 3);
    EXPECT_EQ(FindTrackStepByRotation(steps, 10.0, true), 0);
    // A run-down lists falling rotations.
    std::vector<TrackStep> down(steps.rbegin(), steps.rend());
    EXPECT_EQ(FindTrackStepByRotation(down, 1140.0, false), 2);
    EXPECT_EQ(FindTrackStepByRotation(down, 1160.0, false), 1);
    EXPECT_EQ(FindTrackStepByRotation(down, 9000.0, false), 0);
    // Recorded steps cross a little past their nominal rotations; the nominal value that a
    // slider position or key asks for still finds its own step, not the one before.
    std::vector<TrackStep> recorded = steps;
    for (int i = 0; i < 4; ++i) recorded[i].value += 0.57f;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FindTrackStepByRotation(recorded, 1000.0 + 100 * i, true), i);

    EXPECT_EQ(TrackLineOfOrder(2.7, 20, 0.5), 5);
    EXPECT_EQ(TrackLineOfOrder(99.0, 20, 0.5), 19);
    EXPECT_EQ(TrackLineOfOrder(1.0, 0, 0.5), -1);
}

}  // namespace
