// The FFT-2D pane's zoom, undo and auto-scale, the automatic peak cursors, and the layout of
// its read-out cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/spectrum/spectrum_fixture.h"
#include "platform/recording_dc.h"

namespace spectrumtest {
namespace {

constexpr RECT kPlot{132, 18, 620, 276};

float Ramp(int k) {
    return static_cast<float>(0.05 + 0.04 * std::sin(k * 0.37));
}

struct Axis {
    double start, end, step;
    int divisions;
};

Axis Of(const SpectrumAxis& a) {
    return Axis{a.position, a.end, a.perDiv, a.divisions};
}

void ExpectAxis(const SpectrumAxis& actual, const Axis& expected, const char* what) {
    EXPECT_NEAR(actual.position, expected.start, 1e-9 * std::max(1.0, std::fabs(expected.start))) << what;
    EXPECT_NEAR(actual.end, expected.end, 1e-9 * std::max(1.0, std::fabs(expected.end))) << what;
    EXPECT_NEAR(actual.perDiv, expected.step, 1e-12) << what;
}

TEST(Fft2DScaling, ZoomToRectangleAndUndo) {
    Fixture f(2000);
    f.UseDisplay(200, 5.0, Ramp);
    CFft2DGraph& g = f.graph;
    // Outside the plot: nothing changes.
    EXPECT_EQ(g.axes().ZoomToRect(RECT{0, 0, 100, 10}), -1);
    ExpectAxis(g.settings().freqAxis, Axis{0, 1000, 100, 10}, "missed");
    // 130 Hz of X (63.44 px of 488 per 1000 Hz) need 13 Hz a division: the 20 Hz item from
    // trunc(x1 / 20) x 20. The Y span of 0.05 over 10 divisions is the 0.005 item.
    const int left = kPlot.left + static_cast<int>(std::ceil(210.0 * 0.488));
    const int right = kPlot.left + static_cast<int>(340.0 * 0.488);
    const int bottom = kPlot.bottom - static_cast<int>(0.02 * 2580.0);
    const int top = kPlot.bottom - static_cast<int>(0.07 * 2580.0);
    const Axis x0 = Of(g.settings().freqAxis), y0 = Of(g.settings().ampAxis);
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, 57}), 0);
    RECT zoom{right, bottom, left, top};  // drawn from its other corner
    DisplayNotice notice{nullptr, 55, reinterpret_cast<WPARAM>(&zoom)};
    g.HandleNotice(notice);
    ExpectAxis(g.settings().freqAxis, Axis{200, 400, 20, 10}, "zoomed X");
    ExpectAxis(g.settings().ampAxis, Axis{0.015, 0.065, 0.005, 10}, "zoomed Y");
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, 57}), 1);
    g.HandleNotice(DisplayNotice{nullptr, 56});
    ExpectAxis(g.settings().freqAxis, x0, "undone X");
    ExpectAxis(g.settings().ampAxis, y0, "undone Y");
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, 57}), 0);

    // A linear Y span beyond the largest item leaves Y as it is (and without a backup).
    g.settings().ampAxis.end = 1e7;
    g.settings().ampAxis.perDiv = 1e6;
    g.axes().ZoomToRect(RECT{kPlot.left, kPlot.top, kPlot.right, kPlot.bottom});
    EXPECT_FALSE(g.axes().CanUndoZoom(true));
    EXPECT_EQ(+g.settings().ampAxis.end, 1e7);
    // Logarithmic X: from the decade below to the decade above.
    g.settings().freqAxis = SpectrumAxis{};
    g.settings().freqAxis.scale = 1;
    g.settings().freqAxis.position = 1.0;
    g.settings().freqAxis.end = 1000.0;
    g.settings().freqAxis.perDiv = 3.0;
    g.axes().ZoomToRect(
        RECT{kPlot.left + 200, kPlot.top, kPlot.left + 300, kPlot.bottom});  // 16.9 .. 69.6 Hz
    ExpectAxis(g.settings().freqAxis, Axis{10, 100, 1, 0}, "log X");
}

TEST(Fft2DScaling, AutoScaleCases) {
    struct Case {
        const char* what;
        int lines;
        double spacing;
        float (*value)(int);
        int xScale, yScale;
        Axis x, y;
    };
    const Case cases[] = {
        // 40.6 Hz a division truncates to the 40 Hz item; Y from 0.01 to 0.09 takes 0.008.
        {"linear", 26, 15.625, Ramp, 0, 0, {0, 400, 40, 10}, {0.008, 0.088, 0.008, 10}},
        // 5000 Hz on a logarithmic X: six decades up to 10^4.
        {"log X", 1000, 5.0, Ramp, 1, 0, {0.01, 10000, 6, 0}, {0.008, 0.088, 0.008, 10}},
        // An empty display: Y from 0 to 0.1 by 0.01.
        {"empty", 0, 5.0, Ramp, 0, 0, {0, 10, 1, 10}, {0, 0.1, 0.01, 10}},
        // Beyond the largest linear Y item: the largest one.
        {"huge", 10, 5.0, [](int k) { return k * 1e8f; }, 0, 0, {0, 50, 5, 10}, {0, 800000, 80000, 10}},
        // Logarithmic Y from the decade below the minimum to the one above the maximum.
        {"log Y", 10, 5.0, [](int k) { return 0.002f + k * 0.5f; }, 0, 1, {0, 50, 5, 10}, {0.001, 10, 4, 0}},
    };
    for (const Case& c : cases) {
        Fixture f(2000);
        f.UseDisplay(c.lines, c.spacing, c.value);
        f.graph.settings().freqAxis.scale = c.xScale;
        f.graph.settings().ampAxis.scale = c.yScale;
        f.graph.HandleNotice(DisplayNotice{nullptr, 68});
        ExpectAxis(f.graph.settings().freqAxis, c.x, c.what);
        ExpectAxis(f.graph.settings().ampAxis, c.y, c.what);
    }
}

TEST(Fft2DScaling, ZeroSpansAreSafe) {
    Fixture f(2000);
    f.UseDisplay(200, 5.0, Ramp);
    CFft2DGraph& g = f.graph;
    for (SpectrumAxis* axis : {&g.settings().freqAxis, &g.settings().ampAxis}) {
        axis->end = axis->position;
        axis->divisions = 0;
    }
    g.settings().pickup[0].position = 0.0;
    EXPECT_EQ(g.axes().ZoomToRect(RECT{kPlot.left + 10, kPlot.top + 10, kPlot.left + 100, kPlot.top + 100}),
              0);
    EXPECT_FALSE(g.axes().CanUndoZoom(false));
    g.axes().AutoScale();
    EXPECT_EQ(+g.settings().freqAxis.end, +g.settings().freqAxis.position);
    int x = 0;
    EXPECT_FALSE(g.axes().XValueToPixel(10.0, &x));
    CRecordingDC dc;
    g.Draw(&dc, 0);  // draws frames and labels, no trace, no cursor
    g.OnMessage(DisplayNotice{nullptr, 0x411, 1, static_cast<LPARAM>((100 << 16) | 200)});
    EXPECT_EQ(g.cursors().DragCursor(), -1);
}

TEST(Fft2DScaling, PeakCursors) {
    // Five peaks of heights 1 .. 5 at lines 10, 30, 50, 70, 90 (the highest at 30).
    auto peaks = [](int k) {
        static const int lines[] = {10, 30, 50, 70, 90};
        static const float heights[] = {3, 5, 1, 4, 2};
        for (int p = 0; p < 5; ++p)
            if (k == lines[p]) return heights[p];
        return 0.0f;
    };
    for (int code : {89, 90}) {
        Fixture f(2000);
        f.UseDisplay(100, 2.0, peaks);
        f.graph.settings().pickup[1].hidden = 1;
        f.graph.settings().pickup[2].hidden = 0;
        f.graph.settings().pickup[5].hidden = 0;
        f.graph.settings().pickup[1].position = 7.0;
        f.graph.HandleNotice(DisplayNotice{nullptr, static_cast<UINT>(code)});
        const std::vector<double> expected =
            code == 89 ? std::vector<double>{60, 140, 20} : std::vector<double>{20, 60, 140};
        EXPECT_EQ(+f.graph.settings().pickup[0].position, expected[0]) << code;
        EXPECT_EQ(+f.graph.settings().pickup[2].position, expected[1]) << code;
        EXPECT_EQ(+f.graph.settings().pickup[5].position, expected[2]) << code;
        EXPECT_EQ(+f.graph.settings().pickup[1].position, 7.0) << code;  // hidden: kept
    }
    // With peak detection on, every display conversion places them.
    Fixture f(2000);
    f.graph.settings().peakDetectOff = 0;
    f.graph.settings().peakDetectMode = 1;
    f.graph.analysis().spectrum().ComputeFrameSpectrum(100.0);
    f.graph.analysis().ConvertToDisplay(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount,
                                        f.graph.ResultSet().overall);
    EXPECT_NE(+f.graph.settings().pickup[0].position, 0.0);
    EXPECT_LT(+f.graph.settings().pickup[0].position, +f.graph.settings().pickup[1].position);
}

TEST(Fft2DScaling, ReadOutCellsOfFullAndHalfPanes) {
    Fixture f(2000);
    f.UseDisplay(100, 1.0, Ramp);
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    const Fft2DLayout& full = f.graph.panel().layout();
    // The panel from one cell right of the plot, half a row below the pane top, to the plot's
    // bottom: title, summary and header rows, then one row per cursor.
    EXPECT_EQ(full.cursorTitle.size(), 1u);
    EXPECT_EQ(full.cursorTitle[0].left, kPlot.right + 6);
    EXPECT_EQ(full.cursorTitle[0].top, 6);
    EXPECT_EQ(full.cursorHeader[0].top, 6 + 12 + 18);
    const int fullRows = (kPlot.bottom - (6 + 12 + 18 + 12)) / 12;
    EXPECT_EQ(full.rowCount, fullRows);
    EXPECT_EQ(full.cursorRows.size(), static_cast<std::size_t>(5 * fullRows));
    EXPECT_EQ(full.infoLines.size(), 8u);
    EXPECT_EQ(full.infoLines[3].top, static_cast<int>(kPlot.top + 12 + 24 + 18));
    EXPECT_EQ(full.calibration.size(), 12u);

    // A half-width pane takes two rows per cursor.
    f.graph.SetPaneLayout(6);
    f.graph.SetRect(RECT{0, 0, 1600, 600});
    f.graph.Draw(&dc, 0);
    const Fft2DLayout& half = f.graph.panel().layout();
    EXPECT_EQ(half.cursorTitle.size(), 2u);
    RECT plot;
    f.graph.GetPlotRect(&plot);
    EXPECT_EQ(half.rowCount, (plot.bottom - (6 + 24 + 18 + 12)) / 24);
    EXPECT_EQ(half.cursorRows[3].top, half.cursorRows[0].top + 12);
}

}  // namespace
}  // namespace spectrumtest
