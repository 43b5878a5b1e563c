// The plot kit's value axis: zoom and its undo stack on linear, logarithmic and dB axes, the
// zoom of both axes to a rectangle, pixels on a vertical axis, auto-scale, shift and the
// stepping through the scale list; the tenth-of-span rule with undo to the record zoomed.
#include "graph/core/plot_axis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A plot of 400 x 200 pixels at (100, 50); the host keeps both ranges.
class Host : public CPlotAxisHost {
public:
    PlotAxisRange PlotAxisOf(bool vertical) override { return vertical ? y : x; }
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override { (vertical ? y : x) = range; }
    RECT PlotAxisRect() override { return RECT{100, 50, 500, 250}; }
    PlotAxisRange x{0, 0.0, 1000.0, 100.0, 10};
    PlotAxisRange y{0, 0.0, 1.0, 0.1, 10};
};

void ExpectRange(const PlotAxisRange& r, double start, double end, double perDiv, const char* what) {
    EXPECT_NEAR(r.start, start, 1e-12) << what;
    EXPECT_NEAR(r.end, end, 1e-12) << what;
    EXPECT_NEAR(r.perDiv, perDiv, 1e-12) << what;
}

TEST(PlotAxis, ZoomsOntoTheScaleListAndUndoesInOrder) {
    Host host;
    CPlotAxis x(host, false);
    CPlotAxis y(host, true);
    // 230 .. 470 Hz over 10 divisions: 24 Hz a division, so the 40 Hz item from 200 Hz.
    x.Zoom(230.0, 470.0);
    ExpectRange(host.x, 200.0, 600.0, 40.0, "first X zoom");
    x.Zoom(210.0, 290.0);
    ExpectRange(host.x, 208.0, 288.0, 8.0, "second X zoom");
    // Y rounds its step to the nearest item unit (0.0001): 0.0123 a division gives 0.02.
    y.Zoom(0.05, 0.173);
    ExpectRange(host.y, 0.04, 0.24, 0.02, "Y zoom");
    EXPECT_TRUE(x.Undo());
    ExpectRange(host.x, 200.0, 600.0, 40.0, "one undo");
    EXPECT_TRUE(x.Undo());
    ExpectRange(host.x, 0.0, 1000.0, 100.0, "two undos");
    EXPECT_FALSE(x.Undo());
    EXPECT_TRUE(y.CanUndo());
    y.ClearUndo();
    EXPECT_FALSE(y.Undo());
    ExpectRange(host.y, 0.04, 0.24, 0.02, "Y kept after the stack was emptied");
}

TEST(PlotAxis, ZoomsThatCannotBeShownChangeNothing) {
    struct Case {
        const char* what;
        PlotAxisRange axis;
        double low, high;
    };
    const Case cases[] = {
        {"span beyond the largest item", {0, 0.0, 1e7, 1e6, 10}, 0.0, 9e6},
        {"no divisions", {0, 0.0, 1000.0, 100.0, 0}, 100.0, 200.0},
        {"log from 0", {1, 1.0, 1000.0, 3.0, 3}, 0.0, 100.0},
        {"log to a negative value", {1, 1.0, 1000.0, 3.0, 3}, 10.0, -1.0},
        {"not a number", {0, 0.0, 1000.0, 100.0, 10}, NAN, 200.0},
    };
    for (const Case& c : cases) {
        Host host;
        host.x = c.axis;
        CPlotAxis x(host, false);
        x.Zoom(c.low, c.high);
        EXPECT_FALSE(x.CanUndo()) << c.what;
        ExpectRange(host.x, c.axis.start, c.axis.end, c.axis.perDiv, c.what);
    }
}

TEST(PlotAxis, LogarithmicAndDbAxes) {
    Host host;
    host.y = PlotAxisRange{1, 0.001, 10.0, 4.0, 4};
    CPlotAxis y(host, true);
    // Decades around the span; an exact non-negative power of ten ends a decade higher.
    y.Zoom(0.005, 1.0);
    ExpectRange(host.y, 0.001, 10.0, 4.0, "log zoom");
    y.Zoom(0.02, 0.3);
    ExpectRange(host.y, 0.01, 1.0, 2.0, "log zoom inside");
    // A pixel on the log axis: 0.1 lies in the middle of two decades over 200 pixels.
    int pixel = 0;
    ASSERT_TRUE(y.ValueToPixel(0.1, &pixel));
    EXPECT_NEAR(pixel, 150, 1);
    double v = 0.0;
    ASSERT_TRUE(y.PixelToValue(150, &v));
    EXPECT_NEAR(v, 0.1, 1e-12);
    EXPECT_FALSE(y.ValueToPixel(0.0, &pixel));
    // dB values make the axis linear and its type fixed; linear zooms then apply.
    EXPECT_FALSE(y.ApplyDb(true));
    EXPECT_EQ(host.y.scale, 0);
    EXPECT_EQ(y.ScaleList(), PlotScaleList::kLinearY);
    host.y = PlotAxisRange{0, -80.0, 0.0, 8.0, 10};
    y.Zoom(-60.0, -20.0);
    ExpectRange(host.y, -60.0, -20.0, 4.0, "dB zoom");
    EXPECT_TRUE(y.Undo());
    ExpectRange(host.y, -80.0, 0.0, 8.0, "dB undo");
    EXPECT_TRUE(y.Undo());
    EXPECT_EQ(host.y.scale, 1);  // the log zoom before it
    EXPECT_TRUE(y.ApplyDb(false));
}

TEST(PlotAxis, ZoomOfBothAxesToARectangle) {
    Host host;
    CPlotAxis x(host, false);
    CPlotAxis y(host, true);
    x.Zoom(0.0, 1000.0);  // an older zoom: emptied by the next rectangle
    // Drawn from its lower right corner, partly left of the plot: 0 .. 400 Hz, 0.25 .. 0.75.
    EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{260, 200, 20, 100}), 0);
    ExpectRange(host.x, 0.0, 400.0, 40.0, "X");
    ExpectRange(host.y, 0.25, 0.75, 0.05, "Y");
    UndoAxesZoom(x, y);
    ExpectRange(host.x, 0.0, 1000.0, 100.0, "X undone over the last zoom only");
    ExpectRange(host.y, 0.0, 1.0, 0.1, "Y undone");
    EXPECT_FALSE(x.CanUndo());
    // A rectangle beside the plot zooms nothing and leaves no undo.
    x.Zoom(100.0, 900.0);
    EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{520, 60, 600, 100}), -1);
    EXPECT_FALSE(x.CanUndo());
}

// A host that starts a vertical zoom no lower than 1e-6, as a logarithmic magnitude axis does.
class FlooredHost : public Host {
public:
    double PlotAxisZoomLow(bool vertical, double low) override {
        return vertical ? std::max(low, 1e-6) : low;
    }
};

TEST(PlotAxis, PixelZoomStartsAtTheHostsFloor) {
    for (const bool floored : {false, true}) {
        Host plain;
        FlooredHost floor;
        Host& host = floored ? floor : plain;
        host.y = PlotAxisRange{1, 1e-9, 1.0, 9.0, 9};
        CPlotAxis x(host, false);
        CPlotAxis y(host, true);
        // The whole height: 1e-9 .. 1, or 1e-6 .. 1 above the floor, to the decades around it.
        EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{100, 50, 500, 250}), 0);
        EXPECT_NEAR(std::log10(host.y.start), floored ? -7.0 : -10.0, 1e-9) << floored;
        EXPECT_NEAR(host.y.perDiv, floored ? 8.0 : 11.0, 1e-12) << floored;
        ExpectRange(host.x, 0.0, 1000.0, 100.0, "X is not floored");
        UndoAxesZoom(x, y);
        EXPECT_DOUBLE_EQ(host.y.start, 1e-9) << floored;
    }
}

TEST(PlotAxis, AutoScaleShiftAndScaleSteps) {
    Host host;
    CPlotAxis x(host, false);
    CPlotAxis y(host, true);
    x.FitLinear(0.0, 1234.0, true);
    ExpectRange(host.x, 0.0, 2000.0, 200.0, "fit X from 0");
    y.FitLinear(0.013, 0.05, false);
    ExpectRange(host.y, 0.01, 0.06, 0.005, "fit Y from low");
    y.FitLinear(0.0, 1e12, false);
    EXPECT_EQ(host.y.perDiv, 80000.0);  // the largest item
    host.y = PlotAxisRange{1, 1.0, 10.0, 1.0, 3};
    y.FitLog(1e-9, 5.0);  // more decades than the list holds: the upper six
    ExpectRange(host.y, 1e-5, 10.0, 6.0, "fit log");
    x.Shift(true);
    ExpectRange(host.x, -200.0, 1800.0, 200.0, "shift down a division");
    y.Shift(false);
    ExpectRange(host.y, 1e-4, 100.0, 6.0, "shift up a decade");
    // Steps from the axis's own item, held at the list's ends.
    host.x = PlotAxisRange{0, 130.0, 1130.0, 100.0, 10};
    x.StepScaleItem(-1, 1);
    ExpectRange(host.x, 0.0, 2000.0, 200.0, "next item from the axis's own");
    x.StepScaleItem(24, 1);
    EXPECT_EQ(host.x.perDiv, 80000.0);
    EXPECT_EQ(x.StepItemData(), 80000);
    EXPECT_FALSE(x.SetScaleType(0));
    EXPECT_TRUE(x.SetScaleType(1));
    ExpectRange(host.x, 1.0, 1000.0, 3.0, "log default");
    EXPECT_EQ(x.ScaleList(), PlotScaleList::kLog);
}

// Two records per axis, as a pane with several channel pairs has; `shown` selects the one the
// axes show and `zoomable` whether the vertical one has anything to zoom.
class PairHost : public CPlotAxisHost {
public:
    PlotAxisRange PlotAxisOf(bool vertical) override { return (vertical ? y : x)[shown]; }
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override {
        (vertical ? y : x)[shown] = range;
    }
    RECT PlotAxisRect() override { return RECT{100, 50, 500, 250}; }
    bool PlotAxisZoomable(bool vertical) override { return !vertical || zoomable; }
    int PlotAxisTarget(bool) override { return shown; }
    void RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) override {
        (vertical ? y : x)[target] = range;
    }
    int shown = 0;
    bool zoomable = true;
    PlotAxisRange x[2] = {{0, 0.0, 10.0, 0.0, 0}, {0, 0.0, 10.0, 0.0, 0}};
    PlotAxisRange y[2] = {{0, 5.0, -5.0, 0.0, 0}, {0, 5.0, -5.0, 0.0, 0}};
};

TEST(PlotAxis, TenthOfSpanZoomAndItsUndoToTheRecordZoomed) {
    PairHost host;
    CPlotAxis x(host, false, PlotZoomRule::kTenthOfSpan);
    CPlotAxis y(host, true, PlotZoomRule::kTenthOfSpan);
    const PlotRectZoom how{true, true};
    // X 0 .. 10 over 400 px: 1.3 .. 6.7 rounds to whole tenths of the span, 0 .. 7. Y runs from
    // 5 at the bottom to -5 at the top (200 px): rows 230 .. 110 hold 4 .. -2, which round to
    // 3 .. -1 and keep the axis's direction.
    EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{368, 110, 152, 230}, how), 0);
    ExpectRange(host.x[0], 0.0, 7.0, 0.0, "X");
    ExpectRange(host.y[0], 3.0, -1.0, 0.0, "reversed Y");
    // The next pair: Y has nothing to zoom and keeps the undo of the first pair's zoom.
    host.shown = 1;
    host.zoomable = false;
    EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{100, 50, 300, 250}, how), 0);
    ExpectRange(host.x[1], 0.0, 5.0, 0.0, "second pair's X");
    UndoAxesZoom(x, y);
    ExpectRange(host.x[1], 0.0, 10.0, 0.0, "second pair's X undone");
    ExpectRange(host.x[0], 0.0, 7.0, 0.0, "first pair's X kept");
    ExpectRange(host.y[0], 5.0, -5.0, 0.0, "first pair's Y undone while the second shows");
    EXPECT_FALSE(x.CanUndo() || y.CanUndo());
    // Read from one corner only, a rectangle drawn backwards misses the plot.
    EXPECT_EQ(ZoomAxesToRect(x, y, host.PlotAxisRect(), RECT{368, 110, 152, 230}, PlotRectZoom{false, false}),
              -1);
    // A span of nothing has no tenth to round to.
    host.x[1] = PlotAxisRange{0, 3.0, 3.0, 0.0, 0};
    EXPECT_FALSE(x.Zoom(3.0, 3.0));
}

}  // namespace
