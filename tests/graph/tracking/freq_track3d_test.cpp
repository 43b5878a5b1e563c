// The frequency-tracking 3-D view: its X axis in Hz (linear or logarithmic) through the shared
// geometry, its layout and labels, its texts, its side panel and the spectra it analyses on a
// slow run-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp/spectrum_level.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/run_up_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using namespace tracktest;

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

class FreqView : public CFreqTrack3DGraph {
public:
    explicit FreqView(CWnd* host = nullptr, RECT pane = RECT{0, 0, 1000, 700})
        : CFreqTrack3DGraph("周波数ﾄﾗｯｷﾝｸﾞ", 0, host) {
        SetRect(pane);
        SetCharSize(SIZE{8, 16});
        SetId(9);
    }
    using CTrack3DGraph::SetStepList;
};

// ch2 against ch1 (pulses, 4 a turn), 400 lines (4 Hz at 4096 Hz), Hanning, 0-P, the view's
// own axes kept.
TrackGraphSettings FreqSettings(double start, double end, double step) {
    TrackGraphSettings s = RunUpFixture::FrequencySettings(start, end, step);
    s.autoScaleOff = 1;
    return s;
}

void Apply(FreqView& view, const TrackGraphSettings& s) {
    *view.GetSettings() = s;
    view.HandleNotice(Notice(kNoticeParametersChanged));
}

// The texts in a box that may be given bottom up, a pixel to its left and above it included.
std::vector<std::string> TextsIn(const CRecordingDC& dc, const RECT& r) {
    return mvxtest::TextsIn(
        dc, RECT{r.left - 1, std::min(r.top, r.bottom) - 1, r.right, std::max(r.top, r.bottom)});
}

bool Shows(const CRecordingDC& dc, const std::string& text) {
    return mvxtest::HasText(dc, text);
}

TEST(FreqTrack3DView, AFreshViewIsTheFrequencyKindWithItsDefaults) {
    FreqView view;
    const TrackGraphSettings& s = *view.GetSettings();
    EXPECT_EQ(view.GetViewType(), 6);
    EXPECT_EQ(view.GetPaneType(0), 40);
    char kind[32] = {};
    view.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "Freq-T-3D");
    EXPECT_EQ(+s.xAxis.scale, 0);
    EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 1000.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 100.0);
    EXPECT_DOUBLE_EQ(+s.yAxis.maximum, 0.1);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, 5000.0);
    EXPECT_EQ(+s.viewAngle, 63);
    EXPECT_EQ(+s.swapXZOff, 1);
    EXPECT_EQ(+s.plotLine.color, 0u);
    EXPECT_EQ(+s.orderCursors[0].lineWidth, 2);
}

// The 800 x 600 pane of the geometry: S = {258, 410, 656, 536}, left panel C = {128, 155, 254, 406}.
TEST(FreqTrack3DView, FrequencyPixelsFollowTheAxisUnclampedAndRotationPixelsClamp) {
    FreqView view(nullptr, RECT{0, 0, 800, 600});
    TrackGraphSettings& s = *view.GetSettings();
    struct Case {
        int scale;
        double minimum, maximum, perDivision, hz;
        int swap, pixel;
    } cases[] = {
        {0, 0.0, 1000.0, 100.0, 500.0, 1, 258 + 198},   // trunc(500 / (1000 / 398))
        {0, 0.0, 1000.0, 100.0, 1500.0, 1, 258 + 597},  // beyond S.right: not clamped
        {1, 1.0, 1000.0, 3.0, 1.0, 1, 258},
        {1, 1.0, 1000.0, 3.0, 100.0, 1, 258 + 265},  // two of three decades over 398 pixels
        {1, 1.0, 1000.0, 3.0, 0.0, 1, 258},          // no logarithm: the axis start
        {1, 1.0, 1000.0, 3.0, 10.0, 0, 394 - 81},    // up the left panel of that layout (243 pixels)
    };
    for (const Case& c : cases) {
        s.swapXZOff = c.swap;
        s.xAxis = TrackAxis{c.scale, c.minimum, c.maximum, c.perDivision, 10, 0, {}};
        EXPECT_EQ(view.Geometry().OrderToPixel(c.hz), c.pixel) << c.scale << " " << c.hz;
    }
    // A frequency far beyond the axis saturates instead of overflowing.
    s.swapXZOff = 1;
    s.xAxis = TrackAxis{0, 0.0, 1000.0, 100.0, 10, 0, {}};
    EXPECT_GT(view.Geometry().OrderToPixel(1e300), 1 << 20);
    // Back from pixels, clamped into the axis; a decade a third of the strip.
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    EXPECT_NEAR(view.Geometry().PixelToOrder(258 + 133), 10.0, 0.2);
    EXPECT_DOUBLE_EQ(view.Geometry().PixelToOrder(2000), 1000.0);
    EXPECT_DOUBLE_EQ(view.Geometry().PixelToOrder(0), 1.0);
    s.zAxis = TrackAxis{0, 1000.0, 5000.0, 400.0, 10, 0, {}};
    const Track3DGeometry g = view.Geometry();
    EXPECT_EQ(g.RotationToPixel(0.0), g.Side().bottom);
    EXPECT_EQ(g.RotationToPixel(9000.0), g.Side().top);
}

TEST(FreqTrack3DView, TheLogarithmicDepthIsMeasuredFromTheNearFace) {
    FreqView view(nullptr, RECT{0, 0, 800, 600});
    TrackGraphSettings& s = *view.GetSettings();
    s.swapXZOff = 0;
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    const Track3DGeometry g = view.Geometry();
    Track3DProjection pr;
    ASSERT_TRUE(pr.Make(g, 4.0));
    const RECT atMinimum = pr.Slice(1.0), atMaximum = pr.Slice(1000.0), decade = pr.Slice(10.0);
    EXPECT_EQ(atMinimum.left, g.Near().left);
    EXPECT_EQ(atMinimum.bottom, g.Near().bottom);
    EXPECT_EQ(atMaximum.left, g.Far().left);
    EXPECT_EQ(atMaximum.bottom, g.Far().bottom);
    EXPECT_EQ(decade.left - g.Near().left, (g.Far().left - g.Near().left) / 3);
    // The line at 0 Hz has no place: the lines start at 1.
    int first = -1, last = -1;
    ASSERT_TRUE(pr.LineRange(401, &first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 251);
    EXPECT_FALSE(pr.XDrawable(0.0));
    // A minimum of 0 cannot be drawn logarithmically.
    s.xAxis.minimum = 0.0;
    EXPECT_FALSE(pr.Make(view.Geometry(), 4.0));
}

// 12 read-out rows: a pane 864 high gives Q = 194 and a bottom strip of 192 pixels.
TEST(FreqTrack3DView, TheLayoutPlacesEightControlsAndTheFrequencyCells) {
    FreqView view(nullptr, RECT{0, 0, 1000, 864});
    TrackGraphSettings& s = *view.GetSettings();
    view.Panel().Layout();
    const Track3DLayout& l = view.Layout();
    EXPECT_EQ(l.traceRowCount, 7);  // Frame, Range, ⊿Z, a blank row and OA come first
    const Track3DGeometry g = view.Geometry();
    const RECT r = g.ReadoutArea();
    ASSERT_EQ(l.overallRow.size(), 3u);
    EXPECT_EQ(l.overallRow[1].left - r.left, 14 * 8);
    EXPECT_EQ(l.overallRow[2].right - r.left, 28 * 8);
    ASSERT_GE(l.traceRows.size(), 5u);
    EXPECT_EQ(l.traceRows[2].right - l.traceRows[2].left, 2 * 8);  // "Hz"
    EXPECT_EQ(l.infoRects.size(), 11u);
    EXPECT_EQ(l.infoRects[10].top - l.infoRects[5].top, static_cast<int>(1.5 * 16) + 4 * 16);
    // Across: spin, scale list, step list in one row under the labels.
    const RECT spin = l.controls[kT3OrderSpin], scale = l.controls[kT3XScaleType],
               step = l.controls[kT3OrderStep];
    const RECT labels = g.FrontLabelRow();
    EXPECT_EQ(spin.left, g.Front().left + 80);
    EXPECT_EQ(spin.top, labels.bottom + 16 + 3);
    EXPECT_EQ(scale.left, spin.right + 16);
    EXPECT_EQ(step.left, scale.right);
    EXPECT_EQ(step.right - step.left, 80);
    // Depth: the X spin moves to the pane's left edge, the rotation spin under the range bar.
    s.swapXZOff = 0;
    view.Panel().Layout();
    const Track3DGeometry h = view.Geometry();
    const RECT box = h.SideLabelBox();
    EXPECT_EQ(l.controls[kT3OrderSpin].left, 4);
    EXPECT_EQ(l.controls[kT3OrderSpin].bottom - l.controls[kT3OrderSpin].top, 32);
    EXPECT_EQ(l.controls[kT3XScaleType].top, box.bottom + 2);
    EXPECT_EQ(l.controls[kT3OrderStep].top, static_cast<int>(box.bottom + 2 + 1.8 * 16));
    EXPECT_EQ(l.controls[kT3RotationSpin].top, l.rangeBar.bottom + 3);
    EXPECT_EQ(l.controls[kT3RotationSpin].right - l.controls[kT3RotationSpin].left, 32);
}

TEST(FreqTrack3DView, LabelsFollowTheAxesInHzAndDecades) {
    RunUpFixture f;
    FreqView view;
    TrackGraphSettings& s = *view.GetSettings();
    struct Case {
        int swap;
        TrackAxis x, y, z;
        std::vector<std::string> front, amplitude;
    } cases[] = {
        {1,
         {0, 0.0, 1000.0, 100.0, 10, 0, {}},
         {0, 0.0, 0.1, 0.01, 10, 0, {}},
         {0, 0.0, 5000.0, 500.0, 10, 0, {}},
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"},
         {"0.0000", "0.0200", "0.0400", "0.0600", "0.0800", "0.1000"}},
        {1,
         {1, 1.0, 1000.0, 3.0, 3, 0, {}},
         {1, 0.001, 10.0, 4.0, 4, 0, {}},
         {0, 0.0, 5000.0, 500.0, 10, 0, {}},
         {"1", "10", "100", "1000"},
         {"1E-3", "1E-2", "1E-1", "1E+0", "1E+1"}},
        // The rotation across in the k form of its step.
        {0,
         {0, 0.0, 1000.0, 100.0, 10, 0, {}},
         {0, 0.0, 0.1, 0.01, 10, 0, {}},
         {0, 0.0, 5000.0, 1000.0, 5, 0, {}},
         {"0", "1k", "2k", "3k", "4k", "5k"},
         {"0.0000", "0.0200", "0.0400", "0.0600", "0.0800", "0.1000"}},
    };
    for (const Case& c : cases) {
        s.swapXZOff = c.swap;
        s.xAxis = c.x;
        s.yAxis = c.y;
        s.zAxis = c.z;
        CRecordingDC dc;
        view.Draw(&dc, 0);
        const Track3DGeometry g = view.Geometry();
        std::vector<std::string> amplitude = TextsIn(dc, g.AmplitudeLabelBox());
        std::sort(amplitude.begin(), amplitude.end());
        std::vector<std::string> want = c.amplitude;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(TextsIn(dc, g.FrontLabelRow()), c.front) << c.swap;
        EXPECT_EQ(amplitude, want) << c.swap;
    }
    // The frequency up the side strip, logarithmic: 1 at the bottom, 1000 at the top.
    s.swapXZOff = 0;
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    CRecordingDC dc;
    view.Draw(&dc, 0);
    std::vector<std::string> side = TextsIn(dc, view.Geometry().SideLabelBox());
    EXPECT_EQ(side, (std::vector<std::string>{"1", "10", "100", "1000"}));
}

TEST(FreqTrack3DView, TheLogarithmicGridHasTheNineLinesOfEachDecade) {
    FreqView view;
    TrackGraphSettings& s = *view.GetSettings();
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const RECT front = view.Geometry().Front();
    std::vector<int> xs;
    for (const auto& c : dc.calls())
        if (c.op == "Polyline" && c.penStyle == PS_DOT && c.points.size() == 2 &&
            c.points[0].x == c.points[1].x && c.points[0].y == front.top && c.points[1].y == front.bottom)
            xs.push_back(c.points[0].x - front.left);
    // 2 .. 9, 10 .. 90, 100 .. 900 Hz: 26 lines, 10 Hz a third of the way.
    ASSERT_EQ(xs.size(), 26u);
    const int w = front.right - front.left;
    EXPECT_EQ(xs[8], w / 3);
    EXPECT_EQ(xs[0], static_cast<int>(std::log10(2.0) * w / 3.0));
}

TEST(FreqTrack3DView, InformationLinesShowTheRateTheWindowAndTheAveraging) {
    RunUpFixture f;
    FreqView view;
    TrackGraphSettings s = FreqSettings(1000.0, 3000.0, 250.0);
    s.windowKind = 3;
    s.windowParam = 100.0f;
    s.amplitudeType = 4;
    s.weighting = 1;
    Apply(view, s);
    CRecordingDC dc;
    view.Draw(&dc, 0);
    for (const char* text :
         {"4.096kHz", "1/400   ", "exp 100%", "dB(A)   ", "Avg.OFF ", "周波数ﾄﾗｯｷﾝｸﾞ       "})
        EXPECT_TRUE(Shows(dc, text)) << text;
    // Three steps averaged by mean: "Avg.SUM" and "n3".
    const TrackStepList& list = view.Steps();
    ASSERT_GT(list.Count(), 4);
    view.GetSettings()->rangeSelStart = list.steps[1].value;
    view.GetSettings()->rangeSelEnd = list.steps[3].value;
    TrackAveraging averaging = view.GetSettings()->averaging;
    averaging.type = 1;
    averaging.count = 0;
    view.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    CRecordingDC averaged;
    view.Draw(&averaged, 0);
    EXPECT_TRUE(Shows(averaged, "Avg.SUM "));
    EXPECT_TRUE(Shows(averaged, "n3      "));
}

TEST(FreqTrack3DView, CursorReadoutsAreInHzAndACursorWithoutALineReadsEmpty) {
    FreqView view;
    // Two steps of 11 lines of 4 Hz: line k holds k / 10.
    TrackStepList list;
    list.rowLength = 11;
    list.values.resize(22);
    for (int k = 0; k < 22; ++k) list.values[k] = static_cast<float>((k % 11) / 10.0);
    list.steps = {TrackStep{1000.0f, 0.0, 0.5f, 11, list.values.data()},
                  TrackStep{2000.0f, 10.0, 0.5f, 11, list.values.data() + 11}};
    list.resultSteps = {0, 1};
    view.SetStepList(std::move(list), 4.0);
    RunUpFixture f;
    TrackGraphSettings& s = *view.GetSettings();
    s.analysisChannel = kSignal;
    s.rotationSource.channel = kTacho;
    s.zCursors[0].position = 1000.0;
    s.orderCursors[0].position = 12.0;
    s.orderCursors[1].position = 400.0;  // beyond the 44 Hz of the lines
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const auto& rows = view.Layout().traceRows;
    ASSERT_GE(rows.size(), 10u);
    auto texts = [&](int cell) { return TextsIn(dc, rows[cell]); };
    EXPECT_EQ(texts(1), (std::vector<std::string>{"  12.000"}));
    EXPECT_EQ(texts(2), (std::vector<std::string>{"Hz"}));
    ASSERT_FALSE(texts(3).empty());
    EXPECT_NE(texts(3)[0].find("0.3"), std::string::npos);
    EXPECT_EQ(texts(8), (std::vector<std::string>{"        "}));
}

// A side panel in a real window: the scale lists and their notices.
struct PanelFixture : ::testing::Test {
    PanelFixture() {
        host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr);
        Draw();
    }
    void Draw() {
        CRecordingDC dc;
        view.Draw(&dc, 0);
    }
    CComboBox* Combo(Track3DControl c) { return view.Controls().Combo(kT3ControlSlot[c]); }
    void Select(Track3DControl c, int item) {
        Combo(c)->SetCurSel(item);
        view.OnMessage(Notice(SideControlCode(5300 + 5 * kT3ControlSlot[c]), 6));
    }
    void Spin(Track3DControl c, int delta) {
        view.OnMessage(Notice(SideControlCode(5300 + 5 * kT3ControlSlot[c]), 6, static_cast<LPARAM>(delta)));
    }
    std::string SelectedText(Track3DControl c) {
        CComboBox* combo = Combo(c);
        return combo->GetLBText(combo->GetCurSel());
    }

    RunUpFixture f;
    CWnd host;
    FreqView view{&host};
};

TEST_F(PanelFixture, TheFrequencyScaleListSwitchesBetweenDecadesAndHz) {
    TrackAxis& x = view.GetSettings()->xAxis;
    ASSERT_NE(Combo(kT3XScaleType), nullptr);
    EXPECT_EQ(Combo(kT3XScaleType)->GetCount(), 2);
    EXPECT_EQ(SelectedText(kT3OrderStep), "100 Hz");
    Select(kT3XScaleType, 1);
    EXPECT_EQ(+x.scale, 1);
    EXPECT_DOUBLE_EQ(+x.minimum, 1.0);
    EXPECT_DOUBLE_EQ(+x.maximum, 1000.0);
    EXPECT_DOUBLE_EQ(+x.perDivision, 3.0);
    EXPECT_EQ(Combo(kT3OrderStep)->GetCount(), 6);
    EXPECT_EQ(SelectedText(kT3OrderStep), "E3");
    // A decade down from the spin, one more decade from the step list.
    Spin(kT3OrderSpin, 1);
    EXPECT_DOUBLE_EQ(+x.minimum, 0.1);
    EXPECT_DOUBLE_EQ(+x.maximum, 100.0);
    Select(kT3OrderStep, 3);
    EXPECT_DOUBLE_EQ(+x.perDivision, 4.0);
    EXPECT_NEAR(+x.maximum, 1000.0, 1e-9);
    Select(kT3XScaleType, 0);
    EXPECT_EQ(+x.scale, 0);
    EXPECT_DOUBLE_EQ(+x.minimum, 0.0);
    EXPECT_DOUBLE_EQ(+x.maximum, 1000.0);
    EXPECT_EQ(SelectedText(kT3OrderStep), "100 Hz");
    Spin(kT3OrderSpin, -1);
    EXPECT_DOUBLE_EQ(+x.minimum, 100.0);
    // A step that matches no item selects the first.
    x.perDivision = 123.0;
    view.DrawMarkers(nullptr, 0);
    Draw();
    EXPECT_EQ(Combo(kT3OrderStep)->GetCurSel(), 0);
}

TEST_F(PanelFixture, DbDisablesTheAmplitudeScaleListAndShowsItLinear) {
    TrackGraphSettings s = FreqSettings(1000.0, 3000.0, 500.0);
    s.yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
    s.amplitudeType = 4;
    Apply(view, s);
    Draw();
    EXPECT_EQ(+view.GetSettings()->yAxis.scale, 0);
    EXPECT_EQ(Combo(kT3ScaleType)->GetCurSel(), 0);
    EXPECT_FALSE(Combo(kT3ScaleType)->IsWindowEnabled());
    EXPECT_TRUE(Combo(kT3XScaleType)->IsWindowEnabled());
}

TEST(FreqTrack3DView, AutoScaleOfAnEmptyViewAndOfALogarithmicAxis) {
    FreqView view;
    TrackGraphSettings& s = *view.GetSettings();
    view.Scales().AutoScale();
    EXPECT_DOUBLE_EQ(+s.xAxis.minimum, 0.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 10.0);
    EXPECT_DOUBLE_EQ(+s.yAxis.minimum, 0.0);
    EXPECT_DOUBLE_EQ(+s.yAxis.maximum, 0.1);
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, 0.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, 5000.0);
    // 401 lines of 4 Hz reach 1604 Hz: from 1e-6 the six decades the list allows end at 1e4.
    s.xAxis.scale = 1;
    TrackStepList list;
    list.rowLength = 401;
    list.values.assign(401, 0.5f);
    list.steps = {TrackStep{1000.0f, 0.0, 0.5f, 401, list.values.data()}};
    list.resultSteps = {0};
    view.SetStepList(std::move(list), 4.0);
    view.Scales().AutoScale();
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 6.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 10000.0);
    EXPECT_NEAR(+s.xAxis.minimum, 0.01, 1e-12);
}

// A slow run-up: 4096 Hz, 200 s, 600 -> 6000 rpm; steps of 240 rpm from 960 rpm put every
// order k at k x rpm / 60 Hz on one of the 4 Hz lines.
struct SlowRunUp : ::testing::Test {
    SlowRunUp() : f(RunUp{4096.0, 200.0, 600.0, 6000.0}) {}
    TrackGraphSettings Settings() { return FreqSettings(960.0, 5760.0, 240.0); }

    RunUpFixture f;
    FreqView view;
};

TEST_F(SlowRunUp, OrdersStandOnTheirLinesAtTheirAmplitudes) {
    Apply(view, Settings());
    EXPECT_DOUBLE_EQ(view.LineSpacing(), 4.0);
    const TrackStepList& list = view.Steps();
    ASSERT_EQ(list.Count(), 21);
    const double amplitude[] = {1.0, 0.5, 0.25};
    for (int k = 0; k < list.Count(); ++k) {
        const TrackStep& step = list.steps[k];
        const double rpm = 960.0 + 240.0 * k;
        EXPECT_NEAR(step.value, rpm, 1.0) << k;
        EXPECT_EQ(step.lineCount, 401);
        for (int order = 1; order <= 3; ++order) {
            const int line = static_cast<int>(std::lround(order * rpm / 60.0 / 4.0));
            EXPECT_NEAR(step.spectrum[line], amplitude[order - 1], 0.01 * amplitude[order - 1])
                << rpm << " rpm, order " << order;
        }
    }
}

TEST_F(SlowRunUp, AnRpmSignalAHzSignalAndPulsesGiveTheSameSteps) {
    TrackGraphSettings s = Settings();
    Apply(view, s);
    std::vector<float> pulses;
    for (const TrackStep& step : view.Steps().steps) pulses.push_back(step.value);
    ASSERT_EQ(pulses.size(), 21u);
    struct Source {
        int kind;
        double scale;  // of the signal channel: rpm, or Hz
    } sources[] = {{2, 1.0}, {1, 1.0 / 60.0}};
    for (const Source& src : sources) {
        std::vector<float> signal(static_cast<std::size_t>(f.run.Count()));
        for (int i = 0; i < f.run.Count(); ++i)
            signal[i] = static_cast<float>(f.run.Rpm(i / f.run.rate) * src.scale);
        f.Fill(kRpm, signal);
        s.rotationSource.channel = kRpm;
        s.rotationSource.inputKind = src.kind;
        Apply(view, s);
        ASSERT_EQ(view.Steps().Count(), 21) << src.kind;
        for (int k = 0; k < 21; ++k) EXPECT_NEAR(view.Steps().steps[k].value, pulses[k], 1.0) << src.kind;
    }
}

TEST_F(SlowRunUp, DbAOfEveryLineIsTheFlatLevelPlusTheWeightingAtItsFrequency) {
    TrackGraphSettings s = Settings();
    s.amplitudeType = 4;
    Apply(view, s);
    const TrackStepList flat = view.Steps();
    std::vector<float> flatValues = flat.values;
    s.weighting = 1;
    Apply(view, s);
    const TrackStepList& weighted = view.Steps();
    ASSERT_EQ(weighted.Count(), flat.Count());
    for (int k : {0, 10, 20})
        for (int line = 1; line < 401; ++line) {
            const float* a = flatValues.data() + static_cast<std::size_t>(k) * flat.rowLength;
            EXPECT_NEAR(weighted.steps[k].spectrum[line] - a[line], TrackWeighting(1, line * 4.0), 1e-3)
                << k << " line " << line;
        }
    EXPECT_NEAR(TrackWeighting(1, 100.0), -19.1, 0.05);
    // The weighted overall is the level of the weighted lines, with the window's correction.
    double ref = 0.0;
    ASSERT_TRUE(GetTrackDbReference(f.dm, s, TrackFamily::kFrequency, 0, &ref));
    for (int k : {0, 20})
        EXPECT_NEAR(weighted.steps[k].overall,
                    CalcOverallLevel(weighted.steps[k].spectrum, 401, ref, s.windowKind), 1e-3)
            << k;
}

}  // namespace
