// The constant-bandwidth contour and rpm-track panes: on a recorded run-up whose order 1 grows
// with the rotation (a = rpm / 6000) and whose orders 2 and 3 stay at 0.5 and 0.25, the
// rpm-track table at "Frame", the tracked curves and the statistics; on small step lists written
// here, the pick-up list, the matrices and the thinning; the cursors' hit tests, drags, keys and
// inverted figures; the layout rows, the labels and the colour bar.
#include "graph/tracking/track_contour_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dsp/series_routines.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/level_colours.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/run_up_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/recording_dc.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

template <class Base>
class Pane : public Base {
public:
    explicit Pane(CWnd* host = nullptr, RECT rect = RECT{0, 0, 1000, 600}, int paneLayout = 0)
        : Base(paneLayout, 0, host) {
        this->SetRect(rect);
        this->SetId(7);
    }
    TrackStepList& StepList() { return this->steps_; }
    void SetLineSpacing(double d) { this->request_.lineSpacing = d; }
};
using ContourPane = Pane<CCbTrackContourGraph>;
using RpmPane = Pane<CCbTrackRpmGraph>;

// Records the messages a pane sends its host.
class RecordingHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x400) sent.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const { return static_cast<int>(std::count(sent.begin(), sent.end(), message)); }
    std::vector<UINT> sent;
};

// A step list written by the test: one row of line values per step, rotations as given, 100 ms
// apart; rows may be shorter than others.
void SetSteps(TrackStepList& list, const std::vector<float>& rpm, const std::vector<std::vector<float>>& rows,
              const std::vector<float>& overall = {}) {
    list.Clear();
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    list.rowLength = static_cast<std::int32_t>(width);
    list.values.assign(rows.size() * width, 0.0f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::copy(rows[i].begin(), rows[i].end(), list.values.begin() + static_cast<long>(i * width));
        TrackStep s;
        s.value = rpm[i];
        s.timeMs = 100.0 * static_cast<double>(i);
        s.overall = overall.empty() ? 1.0f : overall[i];
        s.lineCount = static_cast<std::int32_t>(rows[i].size());
        list.steps.push_back(s);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) list.steps[i].spectrum = list.values.data() + i * width;
}

// The CSV's rows after the line that starts the table, as cells (an independent reader).
std::vector<std::vector<std::string>> ReadTable(const std::string& path, const std::string& head) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> out;
    std::string line;
    bool started = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!started) {
            started = line == head;
            if (!started) continue;
        }
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = line.find(',', from);
            cells.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        out.push_back(cells);
    }
    return out;
}

// The run-up of the tests: 300 -> 6600 rpm over 60 s, so that 600 and 6000 rpm lie well inside
// and a frame of 2 Hz lines sees its orders little smeared.
struct GrowingRunUp {
    GrowingRunUp() : f(RunUp{4096.0, 60.0, 300.0, 6600.0}) {
        std::vector<float> v(static_cast<std::size_t>(f.run.Count()));
        for (int i = 0; i < f.run.Count(); ++i) {
            const double t = i / f.run.rate, turns = f.run.Turns(t);
            v[i] =
                static_cast<float>(f.run.Rpm(t) / 6000.0 * std::sin(2.0 * M_PI * turns) +
                                   0.5 * std::sin(4.0 * M_PI * turns) + 0.25 * std::sin(6.0 * M_PI * turns));
        }
        f.Fill(kSignal, v);
    }
    static TrackGraphSettings Settings() {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.rangeStart = 600.0;
        s.rangeEnd = 6000.0;
        s.rangeStep = 200.0;
        s.fftLines = 800;
        for (int k = 0; k < 8; ++k) {
            s.orderCursors[k].position = k + 1;
            s.orderCursors[k].hidden = k < 3 ? 0 : 1;
        }
        return s;
    }
    template <class P>
    void Apply(P& pane, const TrackGraphSettings& s) {
        pane.SetSettings(&s);
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
    }
    RunUpFixture f;
};

TEST(TrackRpmRunUp, TheTableAtFrameAndTheTrackedCurves) {
    GrowingRunUp r;
    GraphAppSettings app;
    app.csvSmoothingData = 0;
    SetGraphAppSettings(app);
    RpmPane pane;
    TrackGraphSettings s = GrowingRunUp::Settings();
    s.smoothingType = 1;
    s.smoothingCount = 2;
    r.Apply(pane, s);
    const TrackStepList& steps = pane.Steps();
    ASSERT_GT(steps.Count(), 20);
    TrackGraphSettings& live = *pane.GetSettings();
    // The raw lines at the cursor's step, in the engine's band of the analytic amplitudes.
    for (int k : {2, steps.Count() / 2, steps.Count() - 2}) {
        live.zCursors[0].position = steps.steps[k].value;
        const double expected[] = {steps.steps[k].value / 6000.0, 0.5, 0.25};
        for (int trace = 0; trace < 3; ++trace)
            EXPECT_NEAR(std::atof(pane.TraceReadout(trace).c_str()), expected[trace], 0.1 * expected[trace])
                << "step " << k << " order " << trace + 1;
        EXPECT_NE(pane.OverallReadout(), "-");
    }
    // One curve per shown trace; a hidden one has none.
    for (int trace = 0; trace < 3; ++trace) {
        const int line = pane.CurveLine(trace);
        ASSERT_GE(line, 0);
        std::vector<float> raw;
        for (const TrackStep& st : steps.steps) raw.push_back(line < st.lineCount ? st.spectrum[line] : 0.0f);
        std::vector<float> smooth(raw.size());
        SmoothThreePoint(smooth.data(), raw.data(), static_cast<int>(raw.size()), 2);
        ASSERT_EQ(pane.TrackedCurve(trace).size(), smooth.size());
        for (std::size_t i = 0; i < smooth.size(); ++i)
            EXPECT_NEAR(pane.TrackedCurve(trace)[i], smooth[i], 1e-6);
    }
    EXPECT_EQ(pane.CurveLine(3), -1);
    EXPECT_TRUE(pane.TrackedCurve(3).empty());
    // Read from the curves: the smoothed value; a trace shown after the extraction has none.
    app.csvSmoothingData = 1;
    SetGraphAppSettings(app);
    const int k = steps.Count() / 2;
    live.zCursors[0].position = steps.steps[k].value;
    EXPECT_NEAR(std::atof(pane.TraceReadout(0).c_str()), pane.TrackedCurve(0)[k], 0.0006);
    live.orderCursors[3].hidden = 0;
    EXPECT_EQ(pane.TraceReadout(3), "-");
    // An order beyond the step's lines has no value; no steps, no values at all.
    live.orderCursors[3].position = 12.5;
    app.csvSmoothingData = 0;
    SetGraphAppSettings(app);
    EXPECT_EQ(pane.TraceReadout(3), "-");
    pane.StepList().Clear();
    EXPECT_EQ(pane.OverallReadout(), "-");
    EXPECT_EQ(pane.TraceReadout(0), "-");
}

TEST(TrackRpmRunUp, StatisticsOverTheWholeRange) {
    GrowingRunUp r;
    GraphAppSettings app;
    app.csvSmoothingData = 0;
    SetGraphAppSettings(app);
    RpmPane pane;
    r.Apply(pane, GrowingRunUp::Settings());
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/s.CSV";
    // Bounds around every step: a measured step lies a little off its nominal rotation.
    ASSERT_EQ(pane.WritePickupCsv(path.c_str(), 500.0, 6100.0), 0);
    const auto rows = ReadTable(path, "次数,ﾋﾟｰｸ,最大,最小,平均,単位");
    ASSERT_EQ(rows.size(), 5u);  // the header, orders 1 to 3, OA
    const TrackStepList& steps = pane.Steps();
    double mean = 0.0;
    int n = 0;
    const int line = pane.FindLineInStep(1.0, -1);
    for (const TrackStep& st : steps.steps)
        if (line < st.lineCount) mean += st.spectrum[line], ++n;
    mean /= n;
    // The engine's band of a line between spectral lines: -1.6 dB .. +2 %.
    auto inBand = [](const std::string& cell, double a) {
        const double v = std::atof(cell.c_str());
        return v >= a * std::pow(10.0, -1.6 / 20.0) && v <= a * 1.02;
    };
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_TRUE(inBand(rows[1][2], 1.0)) << rows[1][2];
    EXPECT_TRUE(inBand(rows[1][3], 0.1)) << rows[1][3];
    EXPECT_NEAR(std::atof(rows[1][4].c_str()), mean, 1e-4);
    for (int order : {2, 3}) {
        const double a = order == 2 ? 0.5 : 0.25;
        EXPECT_TRUE(inBand(rows[order][2], a)) << rows[order][2];
        EXPECT_TRUE(inBand(rows[order][3], a)) << rows[order][3];
    }
    EXPECT_EQ(rows[4][0], "OA");
    EXPECT_EQ(rows[4].size(), 6u);
    // A range no step lies in keeps every row, with empty value cells.
    ASSERT_EQ(pane.WritePickupCsv(path.c_str(), 100.0, 200.0), 0);
    const auto empty = ReadTable(path, "次数,ﾋﾟｰｸ,最大,最小,平均,単位");
    ASSERT_EQ(empty.size(), 5u);
    EXPECT_EQ(empty[1], (std::vector<std::string>{"1", "", "", "", "", ""}));
}

// A contour pane with a step list of its own.
struct ContourSteps : ::testing::Test {
    ContourSteps() {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        pane.SetSettings(&s);
        pane.SetLineSpacing(0.5);
    }
    TrackGraphSettings& S() { return *pane.GetSettings(); }
    RunUpFixture f;
    ContourPane pane;
    mvxtest::TempDir dir;
};

TEST_F(ContourSteps, PickupListOnePerOrderHighestFirst) {
    // Peaks at lines 2 (order 1), 4 and 6; steps 0 and 2 share order 1's level 0.9.
    SetSteps(pane.StepList(), {1000, 1500, 2000},
             {{0, 0, 0.9f, 0, 0.3f, 0, 0.3f, 0, 0},
              {0, 0, 0.5f, 0, 0.8f, 0, 0.1f, 0, 0},
              {0, 0, 0.9f, 0, 0.2f, 0, 0}});
    const std::string path = dir.path() + "/p.CSV";
    ASSERT_EQ(pane.WritePickupCsv(path.c_str(), 0.0, 0.0), 0);
    const auto rows = ReadTable(path, "No,rpm,次数,ﾃﾞｰﾀ,単位");
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::vector<std::string>> expected{
        {"1", "1000", "1", "0.9", "V"}, {"2", "1500", "2", "0.8", "V"}, {"3", "1000", "3", "0.3", "V"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_GE(rows[i + 1].size(), 4u);
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(rows[i + 1][c], expected[i][c]) << i << "," << c;
    }
    // More than eight orders: eight rows.
    std::vector<float> many(100, 0.0f);
    for (int k = 1; k < 20; ++k) many[5 * k] = 1.0f / k;
    SetSteps(pane.StepList(), {1000}, {many});
    ASSERT_EQ(pane.WritePickupCsv(path.c_str(), 0.0, 0.0), 0);
    EXPECT_EQ(ReadTable(path, "No,rpm,次数,ﾃﾞｰﾀ,単位").size(), 9u);
}

TEST_F(ContourSteps, MatricesBothWaysAndThinning) {
    SetSteps(pane.StepList(), {1000, 1100, 1200, 1300, 1400, 1500, 1600},
             {{1, 2, 3}, {4, 5}, {6, 7, 8}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}},
             {9, 8, 7, 6, 5, 4, 3});
    const std::string path = dir.path() + "/m.CSV";
    GraphAppSettings app;
    SetGraphAppSettings(app);
    ASSERT_EQ(pane.WriteMatrixCsv(path.c_str(), 1000.0, 1200.0), 0);
    auto rows = ReadTable(path, ",次数");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"rpm", "0", "0.5", "1", "OA"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"1100.000", "4", "5", "", "8"}));
    // A column per step.
    app.csvAxis3D = 1;
    SetGraphAppSettings(app);
    ASSERT_EQ(pane.WriteMatrixCsv(path.c_str(), 1000.0, 1200.0), 0);
    rows = ReadTable(path, ",rpm");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"次数", "1000.000", "1100.000", "1200.000"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"1", "3", "", "8"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"OA", "9", "8", "7"}));
    // Thinning by 3, counted over the whole list: steps 0, 3, 6 of the row-per-step matrix.
    app.csvAxis3D = 0;
    app.thinOutAnalysis = 1;
    SetGraphAppSettings(app);
    S().fast3dOff = 0;
    S().thinningRate = 3;
    ASSERT_EQ(pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0), 0);
    rows = ReadTable(path, ",次数");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2][0], "1000.000");
    EXPECT_EQ(rows[3][0], "1300.000");
    EXPECT_EQ(rows[4][0], "1600.000");
    SetGraphAppSettings(GraphAppSettings{});
}

TEST_F(ContourSteps, FailuresNameTheChannelOrThePath) {
    SetSteps(pane.StepList(), {1000}, {{1, 2}});
    struct Case {
        bool table;
        std::int32_t channel;
        std::string path;
        int code;
        std::string text;
    } cases[] = {
        {false, 77, "/p.CSV", 0x101, "ﾁｬﾈﾙ:ch77"},
        {true, 77, "/m.CSV", 0x111, "ﾁｬﾈﾙ:ch77"},
        {false, kSignal, "/no/p.CSV", 0x100, "/no/p.CSV"},
        {true, kSignal, "/no/m.CSV", 0x110, "/no/m.CSV"},
    };
    for (const Case& c : cases) {
        S().analysisChannel = c.channel;
        const std::string path = dir.path() + c.path;
        EXPECT_EQ(c.table ? pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0)
                          : pane.WritePickupCsv(path.c_str(), 0.0, 0.0),
                  -1);
        EXPECT_EQ(pane.GetError()->code, c.code);
        EXPECT_EQ(pane.GetError()->text, c.channel == kSignal ? path : c.text);
        EXPECT_FALSE(std::ifstream(path).good());
    }
    // The rotation channel is the second one looked for.
    S().analysisChannel = kSignal;
    S().rotationSource.channel = 78;
    EXPECT_EQ(pane.WritePickupCsv((dir.path() + "/r.CSV").c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->text, "ﾁｬﾈﾙ:ch78");
}

// Cursors over a step list of eleven steps 1000 .. 2000 rpm.
struct CursorSteps : ::testing::Test {
    CursorSteps() {
        EXPECT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
        for (CRotationPane* p : {static_cast<CRotationPane*>(&contour), static_cast<CRotationPane*>(&rpm)}) {
            TrackGraphSettings s = RunUpFixture::OrderSettings();
            s.zAxis = TrackAxis{0, 1000.0, 2000.0, 100.0, 10, 0, {}};
            s.zCursors[0].position = 1300.0;
            s.zCursors[1].position = 1600.0;
            p->SetSettings(&s);
        }
        std::vector<float> rpmValues;
        std::vector<std::vector<float>> rows;
        for (int i = 0; i <= 10; ++i) {
            rpmValues.push_back(1000.0f + 100.0f * i);
            rows.push_back({0.1f, 0.2f, 0.3f});
        }
        SetSteps(contour.StepList(), rpmValues, rows);
        SetSteps(rpm.StepList(), rpmValues, rows);
        contour.LayoutPanel();
        rpm.LayoutPanel();
    }
    static DisplayNotice Mouse(UINT code, int x, int y) {
        return DisplayNotice{nullptr, code, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF))};
    }
    int Column(CRotationPane& p, double v) {
        RECT plot;
        p.GetPlotRect(&plot);
        int x = 0;
        EXPECT_TRUE(ZToPixel(p.GetSettings()->zAxis, plot, v, &x));
        return x;
    }
    int Middle(CRotationPane& p) {
        RECT plot;
        p.GetPlotRect(&plot);
        return (plot.top + plot.bottom) / 2;
    }
    RunUpFixture f;
    RecordingHost host;
    ContourPane contour{&host};
    RpmPane rpm{&host};
};

TEST_F(CursorSteps, HitOrderOfEachKind) {
    struct Case {
        const char* what;
        bool rpmKind;
        int frameHidden;
        int cursorAlwaysOff;
        bool onLine;  // else on the pointer
        int hit;
    } cases[] = {
        {"contour pointer", false, 0, 0, false, 0},
        {"contour line", false, 0, 0, true, 0},
        {"contour line, lines off", false, 0, 1, true, -1},
        {"contour hidden pointer", false, 1, 0, false, -1},
        {"rpm pointer", true, 0, 0, false, 0},
        {"rpm line, lines off", true, 0, 1, true, 0},
        {"rpm hidden line", true, 1, 0, true, 0},
        {"rpm hidden pointer", true, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        CRotationPane& p = c.rpmKind ? static_cast<CRotationPane&>(rpm) : contour;
        TrackGraphSettings& s = *p.GetSettings();
        s.zCursors[0].hidden = c.frameHidden;
        s.cursorAlwaysOff = c.cursorAlwaysOff;
        const int x = Column(p, 1300.0);
        const RECT strip = p.rows().markerRow;
        const int y = c.onLine ? Middle(p) : (strip.top + strip.bottom) / 2;
        p.OnMessage(Mouse(WM_LBUTTONDOWN, x + 1, y));
        EXPECT_EQ(p.markers().dragCursor(), c.hit) << c.what;
        p.OnMessage(Mouse(WM_LBUTTONUP, x + 1, y));
    }
}

TEST_F(CursorSteps, DragsSnapKeysStepAndTheHostHears) {
    // The rpm-track pane snaps to every fourth step with thinning on.
    TrackGraphSettings& s = *rpm.GetSettings();
    s.fast3dOff = 0;
    s.thinningRate = 4;
    const int x = Column(rpm, 1300.0);
    rpm.OnMessage(Mouse(WM_LBUTTONDOWN, x, Middle(rpm)));
    ASSERT_EQ(rpm.markers().dragCursor(), 0);
    std::vector<double> seen;
    for (double v : {1150.0, 1350.0, 1550.0, 1750.0, 1950.0}) {
        rpm.OnMessage(Mouse(WM_MOUSEMOVE, Column(rpm, v) + 1, Middle(rpm)));
        seen.push_back(double{s.zCursors[0].position});
    }
    rpm.OnMessage(Mouse(WM_LBUTTONUP, 0, 0));
    // Each move lands on the nearest step, then back to the last kept by the thinning.
    EXPECT_EQ(seen, (std::vector<double>{1000, 1400, 1400, 1800, 1800}));

    // A range-bar drag moves both cursors, 0x420 at each move, 0x421 at the release.
    TrackGraphSettings& c = *contour.GetSettings();
    c.zRangeBarOff = 0;
    contour.LayoutPanel();
    const RECT bar = contour.rows().rangeBar;
    const int y = (bar.top + bar.bottom) / 2;
    host.sent.clear();
    contour.OnMessage(Mouse(WM_LBUTTONDOWN, Column(contour, 1450.0) + 1, y));
    ASSERT_EQ(contour.markers().dragPart, 2);
    contour.OnMessage(Mouse(WM_MOUSEMOVE, Column(contour, 1550.0) + 1, y));
    contour.OnMessage(Mouse(WM_MOUSEMOVE, Column(contour, 1650.0) + 1, y));
    contour.OnMessage(Mouse(WM_LBUTTONUP, Column(contour, 1650.0) + 1, y));
    EXPECT_EQ(double{c.zCursors[0].position}, 1500.0);
    EXPECT_EQ(double{c.zCursors[1].position}, 1800.0);
    EXPECT_EQ(host.Count(kMsgTrackingRange), 2);
    EXPECT_EQ(host.Count(kMsgTrackingDragEnded), 1);
    EXPECT_EQ(host.Count(kMsgCursorSync), 2);

    // Arrow keys step the last pressed cursor and stop at the ends.
    contour.OnMessage(Mouse(WM_LBUTTONDOWN, Column(contour, 1800.0), Middle(contour)));
    contour.OnMessage(Mouse(WM_LBUTTONUP, 0, 0));
    for (int i = 0; i < 4; ++i) contour.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    EXPECT_EQ(double{c.zCursors[1].position}, 2000.0);
    contour.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_LEFT, 0});
    EXPECT_EQ(double{c.zCursors[1].position}, 1900.0);
    EXPECT_EQ(double{c.rangeSelEnd}, 1900.0);
}

TEST_F(CursorSteps, InvertedFiguresDrawnTwiceLeaveTheImage) {
    for (CRotationPane* p : {static_cast<CRotationPane*>(&contour), static_cast<CRotationPane*>(&rpm)}) {
        TrackGraphSettings& s = *p->GetSettings();
        s.zRangeBarOff = 0;
        s.zCursors[1].position = 900.0;  // left of the window: a flag
        CImageDC image(1000, 600);
        p->Draw(image.GetDC(), 0);
        CImageDC before(1000, 600);
        p->Draw(before.GetDC(), 0);
        ASSERT_TRUE(before == image);
        CRotationMarkers& m = p->markers();
        m.RefreshFlags();
        ASSERT_EQ(m.leftFlags().size(), 1u);
        const double t = p->Steps().steps[4].timeMs;
        for (int pass = 0; pass < 2; ++pass) {
            m.DrawTimeLine(image.GetDC(), t);
            m.DrawFlags(image.GetDC());
            m.DrawCursor(image.GetDC(), 0);
            EXPECT_EQ(before == image, pass == 1);
        }
        // The overlay as the pane takes it off before a change, twice: nothing left.
        p->DrawMarkers(image.GetDC(), 0);
        p->DrawMarkers(image.GetDC(), 0);
        EXPECT_TRUE(before == image);
    }
}

TEST(TrackContourLayout, RowsColourBarAndLabels) {
    RunUpFixture f;
    // Four full-width trace rows fit; a shorter pane none; a half-width pane's rows take two lines.
    struct Case {
        RECT rect;
        int paneLayout;
        std::size_t rows;  // a half-width pane's are not counted here
    } cases[] = {{{0, 0, 1000, 140}, 0, 4}, {{0, 0, 1000, 95}, 0, 0}, {{0, 0, 1000, 1200}, 6, 0}};
    for (const Case& c : cases) {
        RpmPane pane(nullptr, c.rect, c.paneLayout);
        pane.LayoutPanel();
        if (c.paneLayout != 6) {
            EXPECT_EQ(pane.layout().traceRows.size(), c.rows) << c.rect.bottom;
        } else {
            ASSERT_FALSE(pane.layout().traceRows.empty());
            // The value of a row and the overall value on the line under its order.
            const auto& row = pane.layout().traceRows[0];
            EXPECT_EQ(row[3].top, row[1].top + 12);
            EXPECT_EQ(pane.layout().overallBoxes[2].top, pane.layout().overallBoxes[1].top + 12);
            EXPECT_EQ(pane.rows().infoBoxes[1].top, pane.rows().infoBoxes[0].top + 12);
        }
    }
    ContourPane full;
    ContourPane half(nullptr, RECT{0, 0, 1000, 600}, 6);
    full.LayoutPanel();
    half.LayoutPanel();
    EXPECT_EQ(full.layout().colourBar.top, 6 + 48);
    EXPECT_EQ(half.layout().colourBar.top, 6 + 60);

    // Labels: km/h on the rotation axis, orders, a log and a linear level axis.
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rotationUnit = 1;
    s.zAxis = TrackAxis{0, 0.0, 200.0, 20.0, 10, 0, {}};
    s.xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
    s.yAxis = TrackAxis{1, 0.001, 10.0, 4.0, 4, 0, {}};
    full.SetSettings(&s);
    CRecordingDC dc(DC_KIND_SCREEN, 1000, 600);
    full.Draw(&dc, 0);
    std::vector<std::string> texts;
    for (const auto& call : dc.calls())
        if (call.op == "TextOut") texts.push_back(call.text);
    for (const char* t : {"0km/h", "200km/h", "0ord", "10ord", "1E-3", "1E+1"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    RpmPane track;
    s.yAxis = TrackAxis{0, 0.0, 0.1, 0.01, 10, 0, {}};
    track.SetSettings(&s);
    dc.ClearCalls();
    track.Draw(&dc, 0);
    texts.clear();
    for (const auto& call : dc.calls())
        if (call.op == "TextOut") texts.push_back(call.text);
    for (const char* t : {"0.0000", "0.1000", "定幅T rpmﾄﾗｯｷﾝｸﾞ    "})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // Without steps the plot is empty, never "not available".
    EXPECT_EQ(std::find(texts.begin(), texts.end(), kTrackNotAvailableText), texts.end());
}

TEST(TrackContourLayout, TheColourBarRunsFromTheBottomOnScreenAndPaper) {
    // A page's y grows upwards: its bar's bottom has the smaller value.
    for (RECT bar : {RECT{10, 20, 30, 228}, RECT{10, 228, 30, 20}}) {
        CRecordingDC dc;
        DrawLevelColourBar(&dc, bar);
        std::vector<std::pair<int, COLORREF>> rows;
        for (const auto& call : dc.calls())
            if (call.op == "Polyline") rows.push_back({call.points.front().y, call.pen.lopnColor});
        ASSERT_EQ(rows.size(), 209u);
        EXPECT_EQ(rows.front().first, bar.bottom);
        EXPECT_EQ(rows.front().second, LevelColourTable(0));
        EXPECT_EQ(rows.back().first, bar.top);
        EXPECT_EQ(rows.back().second, LevelColourTable(207));
    }
}

}  // namespace
