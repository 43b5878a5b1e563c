// Zoom, undo, halving and doubling of the selected pair, and the spins that step its limits.
#include "graph/timeseries/xy_zoom.h"

#include "graph/core/host_messages.h"
#include "graph/timeseries/xy_fixture.h"

namespace {

// Tests the limit arithmetic first as plain functions and then through a pane. XyZoomedLimits and
// XyStepLimits are called with bare numbers, while the XyZoom fixture holds one group with a
// selected pair and drives it by notices, relayed messages or direct calls to pane.zoom(). The
// results are read back from the pair's display ranges, which the tests also overwrite to set up a
// case. Undo depends on call order, since a zoom stores the limits that a later undo restores.
TEST(XyZoomLimits, RoundOutwardToATenthAndKeepTheOrientation) {
    struct Case {
        double min, max, lo, hi;
        double newMin, newMax;
    };
    // A tenth of the range is 1 here. In these rows the first limit ends one below the nearest
    // whole tenth and the second on the nearest: 2.34 gives 2 - 1 = 1 and 7.81 gives 8, while 2.6
    // gives 3 - 1 = 2 and 7.3 gives 7.
    for (const Case c : {Case{0, 10, 2.34, 7.81, 1, 8}, Case{0, 10, 2.6, 7.3, 2, 7},
                         // reversed: max below min stays reversed
                         Case{10, 0, 7.66, 2.19, 7, 2}}) {
        XyLimits l;
        ASSERT_TRUE(XyZoomedLimits(c.min, c.max, c.lo, c.hi, &l)) << c.lo;
        EXPECT_DOUBLE_EQ(l.min, c.newMin) << c.lo;
        EXPECT_DOUBLE_EQ(l.max, c.newMax) << c.lo;
    }
    XyLimits untouched{3, 4};
    EXPECT_FALSE(XyZoomedLimits(5, 5, 1, 2, &untouched));
    // 1e308 * 10 overflows to infinity. Like equal limits, it is refused with false, and the
    // output keeps its old values.
    EXPECT_FALSE(XyZoomedLimits(0, 1e308 * 10, 1, 2, &untouched));
    EXPECT_EQ(untouched.min, 3);
}

TEST(XyZoomLimits, SpinStepsMoveTheDataTheSameWayInBothOrientations) {
    struct Case {
        double min, max;
        int delta;
        double newMin, newMax;
    };
    // The step is a tenth of max - min with its sign, so 10 to 0 moves by -1 and becomes 9 to -1.
    // A delta of 0 counts as a step back. In the last row the sums 0.000000123 and 0.000001353
    // round to 0 and 0.000001.
    for (const Case c :
         {Case{0, 10, 1, 1, 11}, Case{10, 0, 1, 9, -1}, Case{0, 10, -1, -1, 9}, Case{0, 10, 0, -1, 9},
          // six decimals, to the nearest
          Case{0, 0.00000123, 1, 0.0, 0.000001}}) {
        const XyLimits l = XyStepLimits(c.min, c.max, c.delta);
        EXPECT_DOUBLE_EQ(l.min, c.newMin) << c.min << " " << c.delta;
        EXPECT_DOUBLE_EQ(l.max, c.newMax) << c.min << " " << c.delta;
    }
    // A limit of any size survives the text round trip.
    EXPECT_DOUBLE_EQ(XyStepLimits(0, 1e300, 1).max, 1.1e300);
}

// SetUp leaves pair 0 selected through xyAux[0], with both axes at 0 to 10; the tests count on
// these limits when they check an undo.
class XyZoom : public xytest::XyFixture {
protected:
    void SetUp() override {
        XyFixture::SetUp();
        AddGroup({{1, 2}}, 0.0, 10.0).xyAux[0] = 0;
    }
    XYGroupChan& Pair() { return dm.GetXYGroup(0)->xChan[0]; }
    // The rectangle over the X values lo .. hi and the plot's full height.
    RECT Over(double lo, double hi) {
        // The scale is fixed at 0 to 10 and does not follow the pair's current limits, so a
        // rectangle keeps its pixels after a zoom. Adding 0.5 rounds to the nearest pixel: on a
        // plot 500 wide, 2.34 lies 117 pixels from the left.
        const RECT p = Plot();
        const double w = p.right - p.left;
        return RECT{p.left + static_cast<int>(lo / 10.0 * w + 0.5), p.top,
                    p.left + static_cast<int>(hi / 10.0 * w + 0.5), p.bottom};
    }
};

TEST_F(XyZoom, ZoomUndoAndASecondUndo) {
    RECT r = Over(2.34, 7.81);
    EXPECT_EQ(Notice(kNoticeZoomQuery), 0);
    Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r));
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMin, 1.0);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, 8.0);
    EXPECT_EQ(Notice(kNoticeZoomQuery), 1);
    Notice(kNoticeZoomBack);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMin, 0.0);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, 10.0);
    EXPECT_EQ(Notice(kNoticeZoomQuery), 0);
    // A limit that neither the zoom nor the undo produced: a second undo that still restored
    // something would turn 20 back into 10.
    Pair().xDispRangeMax = 20.0;
    Notice(kNoticeZoomBack);  // nothing left to undo
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, 20.0);
}

TEST_F(XyZoom, ARectangleOffThePlotChangesNothingAndDropsTheUndo) {
    RECT r = Over(2.6, 7.3);
    pane.zoom().ZoomToRect(r);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMin, 2.0);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, 7.0);
    const RECT p = Plot();
    // The rectangle starts 5 pixels right of the plot. The call returns -1 and keeps the limits of
    // the first zoom, but that zoom can no longer be undone.
    EXPECT_EQ(pane.zoom().ZoomToRect(RECT{p.right + 5, p.top, p.right + 50, p.bottom}), -1);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, 7.0);
    EXPECT_FALSE(pane.zoom().CanUndoZoom());
}

TEST_F(XyZoom, AnAxisThatCannotZoomKeepsItsLimitsAndItsUndo) {
    RECT r = Over(2.6, 7.3);
    pane.zoom().ZoomToRect(r);
    Pair().yDispRangeMin = Pair().yDispRangeMax = 5.0;  // equal limits: nothing to zoom
    pane.zoom().ZoomToRect(r);
    // The unary plus passes a copy of the field, because EXPECT_EQ takes its arguments by
    // reference; EXPECT_DOUBLE_EQ takes them by value and needs none.
    EXPECT_EQ(+Pair().yDispRangeMin, 5.0);
    EXPECT_EQ(+Pair().yDispRangeMax, 5.0);
    // The second zoom stored nothing for Y, so the undo brings back 0 to 10 from before the first
    // zoom and not the 5 to 5 set above.
    pane.zoom().UndoZoom();  // Y goes back over the first zoom
    EXPECT_DOUBLE_EQ(Pair().yDispRangeMin, 0.0);
    EXPECT_DOUBLE_EQ(Pair().yDispRangeMax, 10.0);
    // Without a selected pair nothing zooms.
    dm.GetXYGroup(0)->xyAux[0] = 4;
    // The group has one pair, so index 4 selects none, and the call must not leave an undo behind.
    pane.zoom().ZoomToRect(r);
    EXPECT_FALSE(pane.zoom().CanUndoZoom());
}

TEST_F(XyZoom, HalvingAndDoublingTheSelectedPair) {
    struct Case {
        UINT code;
        double xMin, xMax, yMin, yMax;
    };
    for (const Case c :
         {Case{kNoticeTimeAxisIn, -2.5, 2.5, -5, 5}, Case{kNoticeTimeAxisOut, -10, 10, -5, 5},
          Case{kNoticeValueAxisIn, -5, 5, -2.5, 2.5}, Case{kNoticeValueAxisOut, -5, 5, -10, 10}}) {
        // Both axes start again from -5 to 5 in each case, so a notice that also moved the other
        // axis would be seen.
        Pair().xDispRangeMin = Pair().yDispRangeMin = -5.0;
        Pair().xDispRangeMax = Pair().yDispRangeMax = 5.0;
        Notice(c.code);
        EXPECT_EQ(+Pair().xDispRangeMin, c.xMin) << c.code;
        EXPECT_EQ(+Pair().xDispRangeMax, c.xMax) << c.code;
        EXPECT_EQ(+Pair().yDispRangeMin, c.yMin) << c.code;
        EXPECT_EQ(+Pair().yDispRangeMax, c.yMax) << c.code;
    }
    // A digital Y channel is not scaled.
    Pair().yDispRangeMax = 5.0;
    Pair().yCchannel = 3;
    Notice(kNoticeValueAxisOut);
    EXPECT_EQ(+Pair().yDispRangeMax, 5.0);
}

TEST_F(XyZoom, SpinsStepTheSelectedPairForThisPaneOnly) {
    // The high word holds the pane and the low word the view type; the last two messages of this
    // test change one of them at a time.
    const WPARAM mine = (0u << 16) | 3u;
    Pair().xDispRangeMin = 10.0;
    Pair().xDispRangeMax = 0.0;
    // X is reversed, so its step is (0 - 10) / 10 = -1, and a delta of 1 lowers both limits.
    Message(kXySideControlCodes[kXySpinHorz], mine, 1);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMin, 9.0);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMax, -1.0);
    Message(kXySideControlCodes[kXySpinB], mine, -1);
    EXPECT_DOUBLE_EQ(Pair().yDispRangeMin, -1.0);
    EXPECT_DOUBLE_EQ(Pair().yDispRangeMax, 9.0);
    // Another pane's relay, or another view type's, leaves the pair alone.
    Message(kXySideControlCodes[kXySpinHorz], (1u << 16) | 3u, 1);
    Message(kXySideControlCodes[kXySpinHorz], (0u << 16) | 1u, 1);
    EXPECT_DOUBLE_EQ(Pair().xDispRangeMin, 9.0);
}

TEST_F(XyZoom, SpinAScrollsTheRowsInsideThePairs) {
    // With three pairs the rows run from 0 to 2. Steps past either end stay where they are, and a
    // delta of 0 goes back one row, from 2 to 1.
    dm.GetXYGroup(0)->numOfXYChan = 3;
    XYGroup& g = *dm.GetXYGroup(0);
    struct Case {
        int from, delta, to;
    };
    for (const Case c : {Case{0, -1, 0}, Case{0, 1, 1}, Case{2, 1, 2}, Case{2, 0, 1}}) {
        g.xyAux[1] = c.from;
        Message(kXySideControlCodes[kXySpinA], 3, c.delta);
        EXPECT_EQ(+g.xyAux[1], c.to) << c.from << " " << c.delta;
    }
}

}  // namespace
