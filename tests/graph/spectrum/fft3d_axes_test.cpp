// The FFT-3D graph's axes: the eight controls on a real host window, the zoom and scale
// notices (which must work without controls), zoom back, zoom at a point and auto-scale.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"

namespace {

using spectrumtest::Fixture;

struct Graph : CFft3DGraph {
    explicit Graph(CWnd* host = nullptr) : CFft3DGraph("FFT-3D", 0, host) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        settings().analysis.channel = spectrumtest::kAnalog;
        settings().analysis.lines = 25;
    }
    intptr_t Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
        return HandleNotice(DisplayNotice{nullptr, code, w, l});
    }
    void Control(int slot, LPARAM step = 0, int viewType = 2) {
        DisplayNotice n{nullptr, Fft3DControlCodes()[static_cast<std::size_t>(slot)],
                        static_cast<WPARAM>(viewType), step};
        OnMessage(n);
    }
    SpectrumAxis& F() { return settings().freqAxis; }
    SpectrumAxis& A() { return settings().ampAxis; }
    SpectrumAxis& T() { return settings().timeAxis; }
};

void ExpectAxis(const SpectrumAxis& a, double position, double end, double perDiv, const char* what) {
    EXPECT_NEAR(+a.position, position, 1e-9 * std::max(1.0, std::fabs(position))) << what;
    EXPECT_NEAR(+a.end, end, 1e-9 * std::max(1.0, std::fabs(end))) << what;
    EXPECT_NEAR(+a.perDiv, perDiv, 1e-12 * std::max(1.0, std::fabs(perDiv))) << what;
}

TEST(Fft3DAxesTest, ControlsAreMadeOnTheScreenAndChangeTheAxes) {
    Fixture fx(2000);
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
    Graph g(&host);
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    EXPECT_EQ(g.controls().Combo(kFft3DFreqStep), nullptr);  // only a screen gets controls
    CRecordingDC screen;
    g.Draw(&screen, 0);
    const CFft3DGraph::Layout l = g.GetLayout();
    for (int slot = 0; slot < kFft3DControlCount; ++slot) {
        CWnd* c = slot == kFft3DFreqSpin || slot == kFft3DAmpSpin || slot == kFft3DTimeSpin
                      ? static_cast<CWnd*>(g.controls().Spin(slot))
                      : static_cast<CWnd*>(g.controls().Combo(slot));
        ASSERT_NE(c, nullptr) << slot;
        EXPECT_EQ(c->GetDlgCtrlID(), static_cast<int>(5300 + 5 * slot)) << slot;
    }
    CComboBox& freqStep = *g.controls().Combo(kFft3DFreqStep);
    CComboBox& ampStep = *g.controls().Combo(kFft3DAmpStep);
    CComboBox& timeStep = *g.controls().Combo(kFft3DTimeStep);
    EXPECT_EQ(freqStep.GetCount(), 25);
    EXPECT_EQ(ampStep.GetCount(), 45);
    EXPECT_EQ(timeStep.GetCount(), 35);
    EXPECT_EQ(timeStep.GetLBText(timeStep.GetCurSel()), "500 ms");  // selected from the settings
    EXPECT_EQ(freqStep.GetLBText(freqStep.GetCurSel()), "100 Hz");

    // "  5 Hz" at 12 Hz with 10 divisions: from the whole division below.
    g.F().position = 12.0;
    freqStep.SetCurSel(3);
    g.Control(kFft3DFreqStep);
    ExpectAxis(g.F(), 10.0, 60.0, 5.0, "5 Hz");
    // Another view type's notification is not this graph's.
    g.Control(kFft3DFreqSpin, -1, 3);
    ExpectAxis(g.F(), 10.0, 60.0, 5.0, "other view");
    // Spins: a step of 1 or more a division down, else up; the time spin alike.
    g.Control(kFft3DFreqSpin, -1);
    ExpectAxis(g.F(), 15.0, 65.0, 5.0, "spin up");
    g.Control(kFft3DTimeSpin, 1);
    ExpectAxis(g.T(), -500.0, 4500.0, 500.0, "time spin down");
    // The time list: "200 ms" from the whole division at or below the start.
    g.T().position = 1234.0;
    timeStep.SetCurSel(16);
    g.Control(kFft3DTimeStep);
    ExpectAxis(g.T(), 1200.0, 3200.0, 200.0, "200 ms");
    // A logarithmic level axis gets its default range and the decade list.
    g.controls().Combo(kFft3DAmpType)->SetCurSel(1);
    g.Control(kFft3DAmpType);
    ExpectAxis(g.A(), 0.001, 1.0, 3.0, "log level");
    EXPECT_EQ(ampStep.GetCount(), 6);
    EXPECT_EQ(ampStep.GetCurSel(), 2);
    // dB values force the level axis linear and lock its type list.
    g.settings().analysis.unit = 4;
    g.Notice(kNoticeDisplayChanged);
    EXPECT_EQ(+g.A().scale, 0);
    EXPECT_FALSE(g.controls().Combo(kFft3DAmpType)->IsWindowEnabled());
    EXPECT_EQ(ampStep.GetCount(), 45);

    // Notice 17 makes the next draw put the controls back at their cells.
    CSpinButtonCtrl& spin = *g.controls().Spin(kFft3DTimeSpin);
    spin.MoveWindow(RECT{0, 0, 5, 5}, TRUE);
    g.Notice(kNoticeViewChanged);
    g.Draw(&screen, 0);
    RECT r{};
    spin.GetWindowRect(&r);
    host.ScreenToClient(&r);
    EXPECT_EQ(r.left, l.controls[kFft3DTimeSpin].left);
    EXPECT_EQ(r.bottom, l.controls[kFft3DTimeSpin].bottom);
    // Leaving the view takes the controls away; the next screen draw makes them again.
    g.DrawMarkers(&screen, 1);
    EXPECT_EQ(g.controls().Spin(kFft3DTimeSpin), nullptr);
    g.Draw(&screen, 0);
    EXPECT_NE(g.controls().Spin(kFft3DTimeSpin), nullptr);
}

TEST(Fft3DAxesTest, AxisZoomNoticesStepTheListsWithoutControls) {
    struct Case {
        UINT code;
        double perDivBefore;
        int axis;  // 0 frequency, 1 level, 2 time
        double perDivAfter;
    } cases[] = {
        {58, 100.0, 0, 80.0},        {59, 100.0, 0, 200.0}, {58, 1.0, 0, 1.0},  // not below the first
        {59, 80000.0, 0, 80000.0},   {60, 0.01, 1, 0.008},  {61, 0.01, 1, 0.02},
        {62, 500.0, 2, 400.0},       {63, 500.0, 2, 800.0}, {62, 0.1, 2, 0.1},  // the first time item
        {63, 800000.0, 2, 800000.0},
    };
    for (const Case& c : cases) {
        Graph g;
        SpectrumAxis& a = c.axis == 0 ? g.F() : c.axis == 1 ? g.A() : g.T();
        a.perDiv = c.perDivBefore;
        a.position = 0.0;
        a.end = 10 * c.perDivBefore;
        g.Notice(c.code);
        EXPECT_NEAR(+a.perDiv, c.perDivAfter, 1e-12 * c.perDivAfter) << c.code << " " << c.perDivBefore;
        EXPECT_NEAR(+a.end, 10 * c.perDivAfter, 1e-9 * c.perDivAfter) << c.code;
    }
    // The time axis restarts on a whole division at or below its start.
    Graph g;
    g.T().position = 1300.0;
    g.Notice(kNoticeZAxisIn);
    ExpectAxis(g.T(), 1200.0, 5200.0, 400.0, "Z x2");
}

TEST(Fft3DAxesTest, RectangleZoomTouchesThePanelsItMeetsAndZoomBackRestoresThem) {
    Graph g;
    const CFft3DGraph::Layout l = g.GetLayout();
    const RECT s = l.spectrum, t = l.time;
    EXPECT_EQ(g.Notice(kNoticeZoomQuery), 0);
    // A quarter of the spectrum panel's width: 250 Hz over 10 divisions -> the 40 Hz item.
    const int w = s.right - s.left;
    RECT r{s.left + w / 4, s.top, s.left + w / 2, s.bottom};
    g.Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r));
    EXPECT_EQ(+g.F().perDiv, 40.0);
    EXPECT_EQ(+g.F().position, 240.0);
    EXPECT_EQ(+g.A().perDiv, 0.01);  // the whole height: the same item
    ExpectAxis(g.T(), 0.0, 5000.0, 500.0, "time untouched");
    EXPECT_EQ(g.Notice(kNoticeZoomQuery), 1);
    g.Notice(kNoticeZoomBack);
    ExpectAxis(g.F(), 0.0, 1000.0, 100.0, "frequency back");
    EXPECT_EQ(g.Notice(kNoticeZoomQuery), 0);

    // Only the time panel: only the time axis is saved and restored. Two rows of a 10 ms axis
    // are finer than the finest item: 100 us a division.
    g.T().end = 10.0;
    g.T().perDiv = 1.0;
    RECT rt{t.left, t.bottom - 2, t.right, t.bottom};
    g.Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&rt));
    EXPECT_NEAR(+g.T().perDiv, 0.1, 1e-12);
    g.F().position = 100.0;  // changed by hand after the zoom: not the zoom's to restore
    g.Notice(kNoticeZoomBack);
    ExpectAxis(g.T(), 0.0, 10.0, 1.0, "time back");
    EXPECT_EQ(+g.F().position, 100.0);

    // A span per division beyond the coarsest item leaves the axis as it was.
    g.T().end = 1e10;
    g.T().perDiv = 1e9;
    RECT whole{t.left, t.top, t.right, t.bottom};
    g.Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&whole));
    EXPECT_EQ(+g.T().perDiv, 1e9);
    EXPECT_EQ(g.Notice(kNoticeZoomQuery), 0);
}

TEST(Fft3DAxesTest, ZoomAtAPointOfTheTimePanelKeepsThatTimeInTheMiddle) {
    Graph g;
    const RECT t = g.GetLayout().time;
    const int y = (t.top + t.bottom) / 2;  // about 2500 ms
    const double at = g.PixelToTime(y);
    g.Notice(kNoticeZoomInAt, 0, MAKELPARAM(t.left + 1, y));
    EXPECT_EQ(+g.T().perDiv, 400.0);
    EXPECT_EQ(+g.T().position, std::trunc((at - 2000.0) / 400.0) * 400.0);
    g.Notice(kNoticeZoomOutAt, 0, MAKELPARAM(t.left + 1, y));
    g.Notice(kNoticeZoomOutAt, 0, MAKELPARAM(t.left + 1, y));
    EXPECT_EQ(+g.T().perDiv, 800.0);
    // Outside the time panel nothing changes.
    g.Notice(kNoticeZoomInAt, 0, MAKELPARAM(t.right + 20, y));
    EXPECT_EQ(+g.T().perDiv, 800.0);
}

TEST(Fft3DAxesTest, AutoScale) {
    {
        // No frames: the default ranges.
        Graph g;
        g.F().perDiv = 7.0;
        g.A().position = 3.0;
        g.T().perDiv = 1.0;
        g.Notice(kNoticeAutoscale);
        ExpectAxis(g.F(), 0.0, 1000.0, 100.0, "frequency");
        ExpectAxis(g.A(), 0.0, 0.1, 0.01, "level");
        ExpectAxis(g.T(), 0.0, 5000.0, 500.0, "time");
    }
    {
        // 401 lines of 2.5 Hz on a logarithmic axis: cut to the six decades below 10 kHz.
        Fixture fx(6000, 2560.0);
        Graph g;
        g.settings().analysis.lines = 400;
        g.F().scale = 1;
        CRecordingDC dc;
        g.Draw(&dc, 0);
        ASSERT_FALSE(g.spectra().DisplayFrames().empty());
        g.Notice(kNoticeAutoscale);
        ExpectAxis(g.F(), 0.01, 10000.0, 6.0, "log frequency");
    }
    {
        // Settings confirmed with auto-scale on: scaled to the data once, then off.
        Fixture fx(2000);
        Graph g;
        g.settings().autoScaleOff = 0;
        g.Notice(kNoticeParametersChanged);
        EXPECT_EQ(+g.settings().autoScaleOff, 1);
        const auto& frames = g.spectra().DisplayFrames();
        ASSERT_FALSE(frames.empty());
        // 26 lines of 15.625 Hz: 406.25 Hz, 40 Hz (truncated) a division.
        ExpectAxis(g.F(), 0.0, 400.0, 40.0, "frequency");
        EXPECT_LE(+g.T().position, frames.front().time);
        EXPECT_GE(+g.T().end, frames.back().time);
        g.F().perDiv = 20.0;
        g.Notice(kNoticeParametersChanged);
        EXPECT_EQ(+g.F().perDiv, 20.0);
    }
}

TEST(Fft3DAxesTest, FastDisplayToggles) {
    Graph g;
    EXPECT_EQ(+g.settings().fast3dOff, 1);
    g.Notice(kNoticeFast3D);
    EXPECT_EQ(+g.settings().fast3dOff, 0);
    g.Notice(kNoticeFast3D);
    EXPECT_EQ(+g.settings().fast3dOff, 1);
}

}  // namespace
