// The FFT-2D pane's drawing on the recording DC: axis mapping, grid, the trace reduced per pixel
// column, end labels, title, information lines; and its side controls in a host window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace spectrumtest {
namespace {

constexpr RECT kPlot{132, 18, 620, 276};

using mvxtest::CallsOf;
using mvxtest::HasText;

// The polylines drawn with the trace's pen (red, solid) of more than two points.
std::vector<const mvxtest::DcCall*> Traces(const CRecordingDC& dc) {
    return mvxtest::Traces(dc, RGB(255, 0, 0));
}

// Grid lines: vertical ones by x, horizontal ones by y.
std::vector<int> GridLines(const CRecordingDC& dc, bool vertical) {
    std::vector<int> out;
    for (const auto* line : mvxtest::GridLines(dc)) {
        if (vertical && mvxtest::IsVertical(*line)) out.push_back(line->points[0].x);
        if (!vertical && mvxtest::IsHorizontal(*line)) out.push_back(line->points[0].y);
    }
    return out;
}

// The text drawn at each point.
std::map<std::pair<int, int>, std::string> TextsAt(const CRecordingDC& dc) {
    std::map<std::pair<int, int>, std::string> out;
    for (const auto* call : CallsOf(dc, "TextOut")) out[{call->points[0].x, call->points[0].y}] = call->text;
    return out;
}

float Ramp(int k) {
    return static_cast<float>(0.05 + 0.04 * std::sin(k * 0.37));
}

TEST(Fft2DAxis, LinearAndLogarithmicMapping) {
    SpectrumAxis linear{};
    linear.position = 0.0;
    linear.end = 1000.0;
    SpectrumAxis log{};
    log.scale = 1;
    log.position = 1.0;
    log.end = 1000.0;
    log.perDiv = 3.0;
    struct Case {
        const SpectrumAxis* axis;
        double v;
        bool drawable;
        int offset;
    };
    const Case cases[] = {
        {&linear, 250.0, true, 150}, {&linear, -100.0, true, -60}, {&log, 10.0, true, 200},
        {&log, 1000.0, true, 600},   {&log, 0.0, false, 0},        {&log, -5.0, false, 0},
        {&linear, NAN, false, 0},
    };
    for (const Case& c : cases) {
        int offset = -1;
        EXPECT_EQ(SpectrumAxisOffset(*c.axis, c.v, 600, &offset), c.drawable) << c.v;
        if (c.drawable) {
            EXPECT_EQ(offset, c.offset) << c.v;
        }
    }
    // A logarithmic axis from 0 (or below) and an axis of no span draw nothing.
    SpectrumAxis fromZero = log;
    fromZero.position = 0.0;
    int offset = 0;
    EXPECT_FALSE(SpectrumAxisOffset(fromZero, 10.0, 600, &offset));
    SpectrumAxis flat = linear;
    flat.end = flat.position;
    EXPECT_FALSE(SpectrumAxisOffset(flat, 10.0, 600, &offset));
    double v = 0.0;
    EXPECT_FALSE(SpectrumAxisValue(flat, 10.0, 600, &v));
    // Pixels back to values, clamped to the axis.
    ASSERT_TRUE(SpectrumAxisValue(log, 400.0, 600, &v));
    EXPECT_NEAR(v, 100.0, 1e-9);
    ASSERT_TRUE(SpectrumAxisValue(linear, 900.0, 600, &v));
    EXPECT_EQ(v, 1000.0);
}

TEST(Fft2DAxis, DecadesAndScaleLists) {
    struct Case {
        double v;
        int lower, upper;
    };
    // An exact negative power of ten starts a decade lower, an exact non-negative one ends a
    // decade higher.
    const Case cases[] = {{0.001, -4, -3}, {0.005, -3, -2}, {1.0, 0, 1}, {5000.0, 3, 4}, {100.0, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(LowerDecadeExponent(c.v), c.lower) << c.v;
        EXPECT_EQ(UpperDecadeExponent(c.v), c.upper) << c.v;
    }
    EXPECT_EQ(ScaleItemCount(SpectrumScaleList::kLinearX), 25);
    EXPECT_EQ(ScaleItemData(SpectrumScaleList::kLinearX, 24), 80000);
    EXPECT_STREQ(ScaleItemText(SpectrumScaleList::kLinearX, 15), " 1k Hz");
    EXPECT_EQ(ScaleItemCount(SpectrumScaleList::kLinearY), 45);
    EXPECT_EQ(ScaleItemData(SpectrumScaleList::kLinearY, 13), 500);
    EXPECT_STREQ(ScaleItemText(SpectrumScaleList::kLinearY, 13), "0.05  ");
    EXPECT_EQ(ScaleItemData(SpectrumScaleList::kLinearY, 44), 800000000);
    EXPECT_EQ(ScaleItemData(SpectrumScaleList::kLog, 5), 6);
    EXPECT_EQ(FindScaleItemAtLeast(SpectrumScaleList::kLinearX, 13.0), 6);  // 20 Hz
    EXPECT_EQ(FindScaleItemAtLeast(SpectrumScaleList::kLinearX, -1.0), -1);
    EXPECT_EQ(FindScaleItemAtLeast(SpectrumScaleList::kLinearX, 90000.0), -1);
}

TEST(Fft2DDrawing, TraceKeepsFourPointsPerColumnInOnePolyline) {
    Fixture f(2000);
    // 10000 lines of 0.1 Hz over 0 .. 1000 Hz: about 20 lines a pixel column.
    f.UseDisplay(10000, 0.1, Ramp);
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    const std::vector<POINT>& points = traces[0]->points;
    std::map<int, int> perColumn;
    for (const POINT& p : points) {
        ++perColumn[p.x];
        EXPECT_GE(p.x, kPlot.left);
        EXPECT_LE(p.x, kPlot.right);
    }
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    EXPECT_GE(perColumn.size(), 480u);
    EXPECT_EQ(f.graph.plot().TracePointCapacity(false), 488u * 4 + 100);
    // The first column holds the first line, the largest and smallest level and the last line
    // in that order: top of the screen before bottom.
    EXPECT_EQ(points[0].x, kPlot.left);
    EXPECT_LE(points[1].y, points[2].y);
    // A live draw leaves the trace to the monitor drawing.
    CRecordingDC live;
    f.graph.Draw(&live, 1);
    EXPECT_TRUE(Traces(live).empty());
}

TEST(Fft2DDrawing, NoTraceWithoutDrawableLines) {
    struct Case {
        const char* what;
        void (*change)(CFft2DGraph&);
    };
    const Case cases[] = {
        {"empty display",
         [](CFft2DGraph& g) {
             g.analysis().ShowSpectrum(g.ResultSet().display, 0, g.ResultSet().lineSpacing);
         }},
        {"X range beyond the last line",
         [](CFft2DGraph& g) {
             g.settings().freqAxis.position = 5000.0;
             g.settings().freqAxis.end = 6000.0;
         }},
        {"logarithmic Y from 0",
         [](CFft2DGraph& g) {
             g.settings().ampAxis.scale = 1;
             g.settings().ampAxis.position = 0.0;
             g.settings().ampAxis.perDiv = 3.0;
         }},
        {"busy computation", [](CFft2DGraph& g) { g.analysis().SetBusy(true); }},
    };
    for (const Case& c : cases) {
        Fixture f(2000);
        f.UseDisplay(100, 1.0, Ramp);
        c.change(f.graph);
        CRecordingDC dc;
        f.graph.Draw(&dc, 0);
        EXPECT_TRUE(Traces(dc).empty()) << c.what;
        // Background, labels and title are drawn all the same.
        EXPECT_FALSE(CallsOf(dc, "FillSolidRect").empty()) << c.what;
        EXPECT_TRUE(HasText(dc, "FFT-2D              ")) << c.what;
    }
    // A logarithmic X axis leaves out the line at 0 Hz and draws the rest.
    Fixture f(2000);
    f.UseDisplay(100, 10.0, Ramp);
    f.graph.settings().freqAxis.scale = 1;
    f.graph.settings().freqAxis.position = 1.0;
    f.graph.settings().freqAxis.end = 1000.0;
    f.graph.settings().freqAxis.perDiv = 3.0;
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    ASSERT_EQ(Traces(dc).size(), 1u);
    EXPECT_EQ(Traces(dc)[0]->points.front().x, kPlot.left + 162);  // 10 Hz: one decade of 162.7 px
}

TEST(Fft2DDrawing, GridOfLinearAndLogarithmicAxes) {
    struct Case {
        int xScale, xDivisions;
        double xStart, xEnd, xStep;
        std::size_t vertical;
    };
    const Case cases[] = {
        {0, 10, 0.0, 1000.0, 100.0, 9},
        {0, 1, 0.0, 1000.0, 1000.0, 0},
        {1, 3, 1.0, 1000.0, 3.0, 26},  // 2 .. 9, then 10 .. 90 and 100 .. 900
    };
    for (const Case& c : cases) {
        Fixture f(2000);
        f.UseDisplay(100, 1.0, Ramp);
        SpectrumAxis& x = f.graph.settings().freqAxis;
        x.scale = c.xScale;
        x.divisions = c.xDivisions;
        x.position = c.xStart;
        x.end = c.xEnd;
        x.perDiv = c.xStep;
        CRecordingDC dc;
        f.graph.Draw(&dc, 0);
        const std::vector<int> vertical = GridLines(dc, true);
        EXPECT_EQ(vertical.size(), c.vertical) << c.xScale << " " << c.xDivisions;
        EXPECT_EQ(GridLines(dc, false).size(), 9u);
        if (c.xScale == 0 && c.xDivisions == 10) {
            EXPECT_EQ(vertical.front(), kPlot.left + 48);
        }
    }
    Fixture f(2000);
    f.UseDisplay(100, 1.0, Ramp);
    f.graph.settings().gridOff = 1;
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    EXPECT_TRUE(GridLines(dc, true).empty());
}

TEST(Fft2DDrawing, AxisLabelsAndTitle) {
    Fixture f(2000);
    f.UseDisplay(100, 1.0, Ramp);
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    auto texts = TextsAt(dc);
    auto at = [&](int x, int y) { return texts[std::pair{x, y}]; };
    // Under the plot's ends, 3 pixels below it; left of its bottom and top, 4 pixels away.
    EXPECT_EQ(at(kPlot.left, kPlot.bottom + 3), "0Hz");
    EXPECT_EQ(at(kPlot.right, kPlot.bottom + 3), "1kHz");
    EXPECT_EQ(at(kPlot.left - 4, kPlot.bottom - 12), "0.0000");
    EXPECT_EQ(at(kPlot.left - 4, kPlot.top), "0.1000");
    EXPECT_EQ(at(6, 3), "FFT-2D              ");

    SpectrumAxis& y = f.graph.settings().ampAxis;
    y.scale = 1;
    y.position = 0.001;
    y.end = 1.0;
    y.perDiv = 3.0;
    f.graph.settings().analysis.density = 1;
    f.graph.SetPaneLayout(6);  // four half-width panes
    CRecordingDC half;
    f.graph.Draw(&half, 0);
    EXPECT_TRUE(HasText(half, "1E-3"));
    EXPECT_TRUE(HasText(half, "1E+0"));
    EXPECT_TRUE(HasText(half, "FFT-2D(PSD    "));
}

TEST(Fft2DDrawing, InformationLines) {
    Fixture f(2000);
    ChanInfo& info = *f.dm.GetChanInfo(f.Data().chanInfoIndex);
    std::strcpy(info.name, "加速度センサ前輪左側");
    std::strcpy(info.unit, "m/s2");
    f.graph.settings().analysis.lines = 400;
    f.graph.settings().analysis.unit = 4;
    f.graph.settings().analysis.weighting = 1;
    f.graph.settings().analysis.window = 3;
    f.graph.settings().analysis.windowParam = 25.0f;
    f.graph.settings().acOff = 0;
    f.UseDisplay(100, 1.0, Ramp);
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    const std::vector<std::string> expected = {
        "ch1 加速度センサ(AC ",  // 17 bytes, the double-byte character left whole, then "(AC"
        "m/s2    ",
        "1kHz    ",
        "1/400   ",
        "exp 25% ",
        "dB(A)   ",
        "Avg.OFF ",
        "        "};
    for (const std::string& line : expected) EXPECT_TRUE(HasText(dc, line)) << line;

    // Time-range averaging reads its mode, overlap and frame count.
    f.graph.options().singleFrame = 0;
    f.graph.settings().rangeAveraging.mode = 2;
    f.graph.settings().rangeAveraging.overlap = 75;
    f.graph.analysis().SetAveragedCount(12);
    CRecordingDC range;
    f.graph.Draw(&range, 0);
    EXPECT_TRUE(HasText(range, "Avg.EXP "));
    EXPECT_TRUE(HasText(range, "75%n12  "));
    // Nothing without the channel.
    f.graph.settings().analysis.channel = kMissing;
    CRecordingDC none;
    f.graph.panel().DrawInfoPanel(&none, 0);
    EXPECT_TRUE(CallsOf(none, "TextOut").empty());
}

// 300 samples of a sine stored while monitoring, the pane laid out for a live tick.
void StartLiveSine(Fixture& f) {
    std::vector<std::uint16_t> words;
    for (int i = 0; i < 300; ++i)
        words.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>(100 * std::sin(i * 0.7))));
    mvxtest::Put(f.dm, kAnalog, words);
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    f.graph.SetRect(RECT{0, 0, 800, 300});
}

TEST(Fft2DDrawing, MonitorRedrawDrawsTheNewestSpectrum) {
    Fixture f(400);
    StartLiveSine(f);
    CRecordingDC dc;
    f.graph.DrawMonitor(&dc);
    EXPECT_TRUE(f.graph.analysis().MonitorStarted());
    EXPECT_EQ(f.graph.plot().TracePointCapacity(true), 488u * 4 + 100);
    ASSERT_EQ(Traces(dc).size(), 1u);
    EXPECT_EQ(f.graph.ResultSet().displayCount, 26);
    EXPECT_TRUE(HasText(dc, "Avg.OFF "));
    EXPECT_TRUE(CallsOf(dc, "Ellipse").empty());
    // Following peaks, the shown cursors sit on them as small circles.
    f.graph.settings().peakDetectOff = 0;
    f.graph.axes().AutoScale();
    CRecordingDC peaks;
    f.graph.DrawMonitor(&peaks);
    EXPECT_EQ(CallsOf(peaks, "Ellipse").size(), 2u);
    EXPECT_EQ(f.graph.analysis().spectrum().FrequencyToLine(f.graph.settings().pickup[0].position),
              f.graph.analysis().spectrum().FindMaxLine());
    // Paused, a redraw draws nothing.
    f.graph.analysis().SetPaused(true);
    CRecordingDC paused;
    f.graph.DrawMonitor(&paused);
    EXPECT_TRUE(paused.calls().empty());
}

// A live tick copies the newest frame while the frame holds the data mutex and computes and
// draws after it: samples stored in between change nothing of that tick's spectrum.
TEST(Fft2DDrawing, MonitorTickDrawsTheFrameCopiedUnderTheLock) {
    auto tick = [](bool storeBetween) {
        Fixture f(400);
        StartLiveSine(f);
        CRecordingDC dc;
        EXPECT_TRUE(f.graph.CopyMonitor(&dc));
        if (storeBetween) mvxtest::Put(f.dm, kAnalog, std::vector<std::uint16_t>(200, 5000));
        f.graph.DrawMonitor(&dc);
        const auto traces = Traces(dc);
        return traces.size() == 1 ? traces[0]->points : std::vector<POINT>{};
    };
    const std::vector<POINT> quiet = tick(false);
    const std::vector<POINT> busy = tick(true);
    ASSERT_FALSE(quiet.empty());
    ASSERT_EQ(busy.size(), quiet.size());
    for (std::size_t k = 0; k < quiet.size(); ++k) {
        EXPECT_EQ(busy[k].x, quiet[k].x) << k;
        EXPECT_EQ(busy[k].y, quiet[k].y) << k;
    }
}

DisplayNotice SideNotice(int kind, int pane, LPARAM delta = 0) {
    DisplayNotice notice;
    notice.code = kSideControlCodes[kind];
    notice.wParam = 3u | (static_cast<WPARAM>(pane) << 16);
    notice.lParam = delta;
    return notice;
}

TEST(Fft2DDrawing, SideControlsChangeTheAxes) {
    Fixture f(2000);
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 300}, nullptr));
    CFft2DGraph g(0, 0, &host);
    g.settings().analysis.channel = kAnalog;
    g.settings().analysis.lines = 25;
    g.SetRect(RECT{0, 0, 800, 300});
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    EXPECT_EQ(g.scaleControls().Combo(kSideXScale), nullptr);  // only a screen gets controls
    CRecordingDC screen;
    g.settings().freqAxis.perDiv = 150.0;  // no item of that step: the first one is selected
    g.Draw(&screen, 0);
    for (int kind = 0; kind < kSideCount; ++kind) {
        CWnd* control = kind == kSideXSpin || kind == kSideYSpin
                            ? static_cast<CWnd*>(g.scaleControls().Spin(kind))
                            : static_cast<CWnd*>(g.scaleControls().Combo(kind));
        ASSERT_NE(control, nullptr) << kind;
        EXPECT_EQ(control->GetDlgCtrlID(), static_cast<int>(5110 + 5 * kind)) << kind;
    }
    CComboBox* xScale = g.scaleControls().Combo(kSideXScale);
    EXPECT_EQ(xScale->GetCount(), 25);
    EXPECT_EQ(xScale->GetCurSel(), 0);
    EXPECT_EQ(g.scaleControls().Combo(kSideYScale)->GetCount(), 45);
    EXPECT_EQ(g.scaleControls().Combo(kSideXType)->GetLBText(1), "ﾛｸﾞ");

    // The Y scale item "0.05  " on an axis from 0.12: step 0.05 from 0.1 to 0.6.
    g.settings().ampAxis.position = 0.12;
    g.scaleControls().Combo(kSideYScale)->SetCurSel(13);
    g.OnMessage(SideNotice(kSideYScale, 0));
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.perDiv, 0.05);
    EXPECT_NEAR(+g.settings().ampAxis.position, 0.1, 1e-12);
    EXPECT_NEAR(+g.settings().ampAxis.end, 0.6, 1e-12);
    // Another pane's notification, or one from another view type, is not this pane's.
    g.settings().freqAxis.perDiv = 100.0;
    g.OnMessage(SideNotice(kSideXSpin, 1, 1));
    DisplayNotice otherView = SideNotice(kSideXSpin, 0, 1);
    otherView.wParam &= ~0xFFu;
    g.OnMessage(otherView);
    EXPECT_EQ(+g.settings().freqAxis.position, 0.0);
    // The X spin shifts by a division: a delta of 1 down, of 0 or less up.
    g.OnMessage(SideNotice(kSideXSpin, 0, -1));
    EXPECT_EQ(+g.settings().freqAxis.position, 100.0);
    EXPECT_EQ(+g.settings().freqAxis.end, 1100.0);
    g.OnMessage(SideNotice(kSideXSpin, 0, 1));
    EXPECT_EQ(+g.settings().freqAxis.position, 0.0);
    // Logarithmic X: defaults 1 .. 1000 Hz over three decades and the decade list.
    g.scaleControls().Combo(kSideXType)->SetCurSel(1);
    g.OnMessage(SideNotice(kSideXType, 0));
    EXPECT_EQ(+g.settings().freqAxis.scale, 1);
    EXPECT_EQ(+g.settings().freqAxis.position, 1.0);
    EXPECT_EQ(+g.settings().freqAxis.end, 1000.0);
    EXPECT_EQ(xScale->GetCount(), 6);
    EXPECT_EQ(xScale->GetCurSel(), 2);
    g.OnMessage(SideNotice(kSideXSpin, 0, 0));
    EXPECT_NEAR(+g.settings().freqAxis.position, 10.0, 1e-9);
    EXPECT_NEAR(+g.settings().freqAxis.end, 10000.0, 1e-6);
    // The axis zoom notices step through the scale list, not beyond its ends.
    DisplayNotice zoom;
    zoom.code = 59;
    for (int i = 0; i < 8; ++i) g.HandleNotice(zoom);
    EXPECT_EQ(+g.settings().freqAxis.perDiv, 6.0);
    EXPECT_EQ(xScale->GetCurSel(), 5);

    // dB forces a linear Y and locks its type combo.
    g.settings().ampAxis.scale = 1;
    g.settings().analysis.unit = 4;
    g.scaleControls().SyncYScaleTypeCombo();
    EXPECT_EQ(+g.settings().ampAxis.scale, 0);
    EXPECT_EQ(g.scaleControls().Combo(kSideYType)->GetCurSel(), 0);
    EXPECT_FALSE(g.scaleControls().Combo(kSideYType)->IsWindowEnabled());

    // Before the graph goes, the controls go.
    g.DrawMarkers(nullptr, 1);
    EXPECT_EQ(g.scaleControls().Combo(kSideXScale), nullptr);
    EXPECT_EQ(g.scaleControls().Spin(kSideYSpin), nullptr);
}

}  // namespace
}  // namespace spectrumtest
