// The Campbell diagrams: the painter on a small step list written here (lines through the
// origin, circle rows and radii, hidden, highlighted and over-size orders, all-data mode, the
// order-sequence guard), and the pane on the recorded run-up: Z cursors dragged, stepped and
// followed, the rotation zoom and auto scale, the time line, and the CSV files.
#include "graph/tracking/campbell_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/campbell_painter.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_order_graph.h"
#include "platform/file.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

constexpr RECT kPlot{100, 50, 700, 350};  // 600 x 300: R = 15 pixels

// Three steps at 1200, 3000 and 5400 rpm with orders 1, 2 and 3 at 1.0, 0.5 and 0.25.
struct SceneFixture {
    SceneFixture() {
        InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
        s.zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
        s.xAxis = TrackAxis{0, 0.0, 500.0, 50.0, 10, 0, {}};
        s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
        s.rangeStart = 600.0;
        s.rangeEnd = 6000.0;
        s.maxOrder = 6.25f;
        s.rotationUnit = 0;
        std::vector<BYTE> bytes(sizeof c);
        InitCampbellSettings(bytes);
        std::memcpy(&c, bytes.data(), sizeof c);
        c.orderLineColor = RGB(0xFF, 0, 0);
        c.highlightColor = RGB(0, 0, 0xFF);
        c.overSizeColor = RGB(0xFF, 0, 0);
        c.circleColor = RGB(0, 0, 0);
        for (float rpm : {1200.0f, 3000.0f, 5400.0f}) {
            TrackStep step;
            step.value = rpm;
            step.lineCount = 8;
            steps.push_back(step);
        }
        values.assign(steps.size() * 8, 0.0f);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            float* row = &values[i * 8];
            row[1] = 1.0f;
            row[2] = 0.5f;
            row[3] = 0.25f;
            steps[i].spectrum = row;
        }
    }
    CampbellScene Scene() {
        CampbellScene scene;
        scene.settings = &s;
        scene.campbell = &c;
        scene.steps = steps.data();
        scene.stepCount = static_cast<int>(steps.size());
        scene.maxOrder = s.maxOrder;
        scene.plot = kPlot;
        scene.clip = {kPlot.left + 1, kPlot.top + 1, kPlot.right, kPlot.bottom};
        scene.orderStrip = {kPlot.right + 6, kPlot.top, kPlot.right + 30, kPlot.bottom};
        scene.legend = true;
        scene.legendUnit = "V";
        return scene;
    }
    void Draw() {
        dc.ClearCalls();
        DrawCampbell(&dc, Scene());
    }
    // The order lines (two-point polylines in the plot clip) and the circles, legend left out.
    std::vector<const CRecordingDC::Call*> Lines() {
        std::vector<const CRecordingDC::Call*> out;
        for (const auto& call : dc.calls())
            if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == kPlot.left)
                out.push_back(&call);
        return out;
    }
    std::vector<const CRecordingDC::Call*> Circles() {
        std::vector<const CRecordingDC::Call*> out;
        for (const auto& call : dc.calls())
            if (call.op == "Ellipse" && call.brush.lbStyle == BS_NULL) out.push_back(&call);
        return out;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& call : dc.calls())
            if (call.op == "TextOut" && call.points.size() == 1 && call.points[0].x == kPlot.right + 6)
                out.push_back(call.text);
        return out;
    }
    // The row of a frequency, the column of a rotation.
    static int Row(double f) { return kPlot.bottom - static_cast<int>(f / (500.0 / 300.0)); }
    static int Column(double rpm) { return kPlot.left + static_cast<int>(rpm / 10.0); }

    TrackGraphSettings s;
    CampbellSettings c{};
    std::vector<TrackStep> steps;
    std::vector<float> values;
    CRecordingDC dc;
};

bool HasCircle(const std::vector<const CRecordingDC::Call*>& circles, int x, int y, int r) {
    return std::any_of(circles.begin(), circles.end(), [&](const CRecordingDC::Call* c) {
        return (c->rect.left + c->rect.right) / 2 == x && (c->rect.top + c->rect.bottom) / 2 == y &&
               std::abs((c->rect.right - c->rect.left) / 2 - r) <= 1;
    });
}

TEST(CampbellPainterTest, OrderLinesFromTheOriginAndCirclesSizedByAmplitude) {
    SceneFixture f;
    f.Draw();
    // Orders 1 .. 6 only (maxOrder 6.25): from the bottom-left corner to k x 100 Hz at the right.
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(lines[k - 1]->points[0].y, kPlot.bottom) << k;
        EXPECT_EQ(lines[k - 1]->points[1].x, kPlot.right) << k;
        EXPECT_EQ(lines[k - 1]->points[1].y, SceneFixture::Row(k * 100.0)) << k;
        EXPECT_EQ(lines[k - 1]->pen.lopnColor, RGB(0xFF, 0, 0));
    }
    // A circle per step and order with an amplitude: order 2 half, order 3 a quarter of R.
    const auto circles = f.Circles();
    EXPECT_EQ(circles.size(), 9u);
    for (double rpm : {1200.0, 3000.0, 5400.0})
        for (int k = 1; k <= 3; ++k) {
            const int r = static_cast<int>((k == 1 ? 1.0 : k == 2 ? 0.5 : 0.25) * 15.0);
            EXPECT_TRUE(HasCircle(circles, SceneFixture::Column(rpm), SceneFixture::Row(k * rpm / 60.0), r))
                << rpm << " " << k;
        }
    for (const auto* c : circles) EXPECT_EQ(c->pen.lopnColor, RGB(0, 0, 0));
    const std::vector<std::string> labels = f.Labels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "1   "), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "5   "), labels.end());
}

TEST(CampbellPainterTest, HiddenHighlightedMinimumLevelAllDataAndOverSize) {
    SceneFixture f;
    f.c.hiddenOrders[0] = 2.0f;
    f.c.hiddenOrderCount = 1;
    f.c.minLevel = 0.3;
    f.Draw();
    // Order 2 has no line, circle or label; minLevel drops order 3's circles.
    EXPECT_EQ(f.Lines().size(), 5u);
    for (const auto* c : f.Circles()) EXPECT_EQ((c->rect.right - c->rect.left) / 2, 15);
    const auto labels = f.Labels();
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "2   "), labels.end());

    // Highlighted, a hidden order is drawn with its own pen and circles.
    f.c.highlightOff = 0;
    f.c.highlightOrders[0] = 2.0f;
    f.c.highlightOrders[1] = std::numeric_limits<float>::quiet_NaN();
    f.c.highlightOrderCount = 2;
    f.c.highlightWidth = 3;
    f.Draw();
    int blue = 0;
    for (const auto* l : f.Lines()) blue += l->pen.lopnColor == RGB(0, 0, 0xFF);
    EXPECT_EQ(blue, 1);
    int wide = 0;
    for (const auto* c : f.Circles()) wide += c->penWidth == 3;
    EXPECT_EQ(wide, 3);

    // All-data mode: every line at or above minLevel, hidden orders included.
    f.c.highlightOff = 1;
    f.c.orderLinesOnly = 0;
    f.c.minLevel = 0.0;
    f.Draw();
    EXPECT_EQ(f.Circles().size(), 9u);  // lines of amplitude 0 get radius 0: none

    // Above the axis: the full radius in the over-size colour.
    f.c.orderLinesOnly = 1;
    f.c.hiddenOrderCount = 0;
    f.s.yAxis.maximum = 0.8;
    f.Draw();
    int over = 0;
    for (const auto* c : f.Circles())
        if (c->pen.lopnColor == RGB(0xFF, 0, 0)) {
            ++over;
            EXPECT_EQ((c->rect.right - c->rect.left) / 2, 15);
        }
    EXPECT_EQ(over, 3);
}

TEST(CampbellPainterTest, RadiiAndGuards) {
    TrackAxis log{1, 0.001, 1.0, 3.0, 3, 0, {}};
    bool over = false;
    // 0.01 over three decades from 0.001: 33 percent of R.
    EXPECT_EQ(CampbellRadius(log, 0.01, 15.0, &over), static_cast<int>(33 * 15.0 / 100));
    EXPECT_EQ(CampbellRadius(log, 0.0, 15.0, &over), 0);
    EXPECT_EQ(CampbellRadius(log, -1.0, 15.0, &over), 0);
    TrackAxis flat{0, 0.5, 0.5, 0.0, 10, 0, {}};
    EXPECT_EQ(CampbellRadius(flat, 0.7, 15.0, &over), 0);

    SceneFixture f;
    // A step below a float's resolution and a far last order: bounded, not endless.
    f.c.firstOrder = 1.0f;
    f.c.lastOrder = 1.0e9f;
    f.c.orderLineStep = 1.0e-12f;
    f.s.maxOrder = 1.0e9f;
    int count = 0;
    ForEachCampbellOrder(f.c, f.s.maxOrder, [&](float) { ++count; });
    EXPECT_EQ(count, kCampbellMaxOrderLines);
    // Step 0 runs by 1, a negative step by its size, the ends in either order.
    f.c = CampbellSettings{};
    f.c.firstOrder = 10.0f;
    f.c.lastOrder = 1.0f;
    f.c.orderLineStep = -2.0f;
    std::vector<float> orders;
    ForEachCampbellOrder(f.c, 100.0f, [&](float o) { orders.push_back(o); });
    EXPECT_EQ(orders, (std::vector<float>{1.0f, 3.0f, 5.0f, 7.0f, 9.0f}));
    // A zero-height plot draws nothing.
    SceneFixture g;
    CampbellScene scene = g.Scene();
    scene.plot.bottom = scene.plot.top;
    scene.legend = false;
    DrawCampbell(&g.dc, scene);
    EXPECT_TRUE(g.Circles().empty());
}

TEST(CampbellPainterTest, OrderLabelAndLegendTexts) {
    struct Case {
        int scale;
        double yMin, yMax;
        const char* unit;
        const char* legend;
    };
    for (const Case& c : {Case{0, 0.0, 20.0, "dB", "20dB"}, Case{1, 0.01, 100.0, "V", "1E+2"},
                          Case{1, 0.0001, 0.01, "V", "1E-2"}}) {
        SceneFixture f;
        f.s.yAxis = TrackAxis{c.scale, c.yMin, c.yMax, c.scale ? 4.0 : c.yMax / 10, c.scale ? 4 : 10, 0, {}};
        CampbellScene scene = f.Scene();
        scene.legendUnit = c.unit;
        DrawCampbell(&f.dc, scene);
        bool found = false;
        for (const auto& call : f.dc.calls()) found |= call.op == "TextOut" && call.text == c.legend;
        EXPECT_TRUE(found) << c.legend;
    }
    // Labels are four bytes: 12.5, 12.25 cut to 12.2, 1 padded.
    SceneFixture f;
    f.s.maxOrder = 20.0f;
    f.s.xAxis.maximum = 2000.0;
    f.c.firstOrder = 12.25f;
    f.c.lastOrder = 12.5f;
    f.c.orderLineStep = 0.25f;
    f.c.highlightOff = 0;
    f.c.highlightOrders[0] = 1.0f;
    f.c.highlightOrderCount = 1;
    f.Draw();
    const auto labels = f.Labels();
    for (const char* text : {"12.2", "12.5", "1   "})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
}

// The pane on the recorded run-up.
class CampbellPane : public CCbTrackCampbellGraph {
public:
    CampbellPane() : CCbTrackCampbellGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(5);
    }
    TrackStepList& StepList() { return steps_; }
};

struct CampbellPaneTest : ::testing::Test {
    CampbellPaneTest() {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        pane.SetSettings(&s);
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
        CRecordingDC dc;
        pane.Draw(&dc, 0);
    }
    TrackGraphSettings& S() { return *pane.GetSettings(); }
    RunUpFixture f;
    CampbellPane pane;
};

TEST_F(CampbellPaneTest, RunUpDrawsCirclesOnTheLowOrders) {
    ASSERT_EQ(pane.Steps().Count(), 21);
    S().zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
    S().xAxis = TrackAxis{0, 0.0, 500.0, 50.0, 10, 0, {}};
    S().yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    CRecordingDC dc(DC_KIND_SCREEN, 1000, 600);
    pane.Draw(&dc, 0);
    RECT plot;
    pane.GetPlotRect(&plot);
    const double R = 0.05 * (plot.bottom - plot.top);
    int big = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Ellipse" && call.brush.lbStyle == BS_NULL) {
            const int r = (call.rect.right - call.rect.left) / 2;
            big += r >= static_cast<int>(0.8 * R);
        }
    // Order 1 (amplitude 1.0) at every step of the window.
    EXPECT_GE(big, 21);
    // The order labels beside the plot are not cut by the plot's clip.
    bool label = false;
    for (const auto& call : dc.calls())
        if (call.op == "TextOut" && call.text == "1   ") label = call.clip.right > plot.right + 10;
    EXPECT_TRUE(label);
}

TEST_F(CampbellPaneTest, ZCursorsSnapToStepsAndTellTheHost) {
    RECT plot;
    pane.GetPlotRect(&plot);
    // Arrow keys step the key cursor one step, held at the last.
    S().zCursors[0].position = pane.Steps().steps[3].value;
    pane.markers().SelectKeyCursor(0);
    pane.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    EXPECT_EQ(+S().zCursors[0].position, pane.Steps().steps[4].value);
    EXPECT_EQ(+S().rangeSelStart, +S().zCursors[0].position);
    S().zCursors[0].position = pane.Steps().steps[20].value;
    pane.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    EXPECT_EQ(+S().zCursors[0].position, pane.Steps().steps[20].value);

    // A kind-0 record moves the cursor onto the step of its time; kind 1 does nothing.
    S().cursorSyncOff = 0;
    CursorSyncRecord record = MakeCursorSyncRecord(kCursorSyncTime, 1, pane.Steps().steps[7].timeMs + 1.0);
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeCursorSync, reinterpret_cast<WPARAM>(&record), 0});
    EXPECT_EQ(+S().zCursors[1].position, pane.Steps().steps[7].value);
    record.valid = kCursorSyncFrequency;
    record.position[0] = pane.Steps().steps[9].timeMs;
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeCursorSync, reinterpret_cast<WPARAM>(&record), 0});
    EXPECT_EQ(+S().zCursors[1].position, pane.Steps().steps[7].value);

    // Flags: both left of the window, "Frame" at the strip's left end.
    S().zAxis.minimum = 5000.0;
    S().zAxis.maximum = 6000.0;
    S().zCursors[0].position = 1000.0;
    S().zCursors[1].position = 1200.0;
    pane.markers().RefreshFlags();
    ASSERT_EQ(pane.markers().leftFlags().size(), 2u);
    EXPECT_EQ(pane.markers().leftFlags()[0].cursor, 0);
    EXPECT_EQ(pane.markers().leftFlags()[1].rect.left - pane.markers().leftFlags()[0].rect.left, 2 * 6);
    // The cursor line is hit; "Frame" wins where both lie.
    S().zAxis.minimum = 0.0;
    S().zCursors[0].position = S().zCursors[1].position = 3000.0;
    int x = 0;
    ASSERT_TRUE(ZToPixel(S().zAxis, plot, 3000.0, &x));
    EXPECT_EQ(pane.markers().HitLine(POINT{x + 2, (plot.top + plot.bottom) / 2}), 0);
}

TEST_F(CampbellPaneTest, RotationZoomStepsAndAutoScale) {
    RECT plot;
    pane.GetPlotRect(&plot);
    S().zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
    int a = 0, b = 0;
    ASSERT_TRUE(ZToPixel(S().zAxis, plot, 1000.0, &a));
    ASSERT_TRUE(ZToPixel(S().zAxis, plot, 1800.0, &b));
    RECT drag{a, plot.top + 10, b, plot.bottom - 10};
    // Pixel truncation may land a column a hair short of 1000 or 1800; the item stays 80.
    pane.Scales().ZoomToRect(drag);
    EXPECT_EQ(+S().zAxis.perDivision, 80.0);
    EXPECT_EQ(+S().zAxis.minimum, 960.0);
    EXPECT_EQ(+S().zAxis.maximum, 1760.0);
    EXPECT_TRUE(pane.Scales().CanUndoZoom());
    pane.Scales().UndoZoom();
    EXPECT_EQ(+S().zAxis.maximum, 6000.0);

    // A logarithmic frequency zoom goes out to whole decades.
    S().xAxis = TrackAxis{1, 1.0, 10000.0, 4.0, 4, 0, {}};
    int lo = 0, hi = 0;
    const int h = plot.bottom - plot.top;
    lo = plot.bottom - static_cast<int>(std::log10(3.2) / 4.0 * h);
    hi = plot.bottom - static_cast<int>(std::log10(450.0) / 4.0 * h);
    pane.Scales().ZoomToRect(RECT{plot.left, hi, plot.right, lo});
    EXPECT_DOUBLE_EQ(+S().xAxis.minimum, 1.0);
    EXPECT_DOUBLE_EQ(+S().xAxis.maximum, 1000.0);
    EXPECT_EQ(+S().xAxis.perDivision, 3.0);

    // Stepping at the end of the list keeps the last item.
    S().zAxis.perDivision = 10000.0;
    pane.Scales().StepScale(kNoticeTimeAxisOut);
    EXPECT_EQ(+S().zAxis.perDivision, 10000.0);

    // Auto scale of an empty list: 500 per division from 0, 0 .. 10 Hz, amplitudes 0 .. 0.1.
    pane.StepList().Clear();
    S().xAxis = TrackAxis{0, 0.0, 500.0, 50.0, 10, 0, {}};
    S().yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    pane.Scales().AutoScale();
    EXPECT_EQ(+S().zAxis.perDivision, 500.0);
    EXPECT_EQ(+S().zAxis.minimum, 0.0);
    EXPECT_EQ(+S().xAxis.maximum, 10.0);
    EXPECT_NEAR(+S().yAxis.maximum, 0.1, 1e-12);
}

TEST_F(CampbellPaneTest, CsvFilesReadBackAndFailures) {
    // A finer order resolution puts the orders' peaks inside the spectrum.
    S().orderResolution = 4;
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
    mvxtest::TempDir dir;
    const std::string pickup = dir.path() + "/p.CSV", matrix = dir.path() + "/m.CSV";
    ASSERT_EQ(pane.WritePickupCsv(pickup.c_str(), 0.0, 0.0), 0);
    plat::File in;
    ASSERT_TRUE(in.Open(pickup, "rt"));
    std::string line;
    std::vector<std::string> rows;
    while (in.ReadLine(line)) rows.push_back(line);
    in.Close();
    const auto header = std::find(rows.begin(), rows.end(), "No,rpm,次数,ﾃﾞｰﾀ,単位");
    ASSERT_NE(header, rows.end());
    // One row per order, the largest first: order 1 leads, at most eight rows.
    ASSERT_GT(rows.end() - header, 3);
    EXPECT_LE(rows.end() - header, 9);
    std::vector<std::string> orders;
    for (auto row = header + 1; row != rows.end(); ++row) {
        const std::size_t a = row->find(','), b = row->find(',', a + 1), c = row->find(',', b + 1);
        orders.push_back(row->substr(b + 1, c - b - 1));
    }
    EXPECT_EQ(orders[0], "1");
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(std::unique(orders.begin(), orders.end()), orders.end());

    ASSERT_EQ(pane.WriteMatrixCsv(matrix.c_str(), 0.0, 0.0), 0);
    ASSERT_TRUE(in.Open(matrix, "rt"));
    rows.clear();
    while (in.ReadLine(line)) rows.push_back(line);
    const auto head = std::find(rows.begin(), rows.end(), ",次数");
    ASSERT_NE(head, rows.end());
    // The steps within half a step of the analysis range, one row each.
    const double half = std::fabs(+S().rangeStep) / 2.0;
    const auto inRange = std::count_if(
        pane.Steps().steps.begin(), pane.Steps().steps.end(),
        [&](const TrackStep& st) { return st.value >= 1000.0 - half && st.value <= 3000.0 + half; });
    ASSERT_GT(inRange, 15);
    ASSERT_EQ(rows.end() - head, 2 + inRange);
    char first[32];
    std::snprintf(first, sizeof first, "%.3f,", pane.Steps().steps[0].value);
    EXPECT_EQ(head[2].rfind(first, 0), 0u);

    // No channel: 0x111 and no file; an unwritable path: 0x110.
    const std::string none = dir.path() + "/n.CSV";
    S().analysisChannel = 77;
    EXPECT_EQ(pane.WriteMatrixCsv(none.c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->code, 0x111);
    EXPECT_EQ(pane.GetError()->text, "ﾁｬﾈﾙ:ch77");
    EXPECT_FALSE(plat::FileExists(none));
    S().analysisChannel = kSignal;
    EXPECT_EQ(pane.WriteMatrixCsv((dir.path() + "/no/such/m.CSV").c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->code, 0x110);
}

TEST_F(CampbellPaneTest, InvertedFiguresDrawnTwiceLeaveTheImage) {
    CImageDC image(1000, 600);
    S().zCursors[0].position = pane.Steps().steps[2].value;
    S().zCursors[1].position = 100.0;  // left of the window: a flag
    S().zAxis.minimum = 500.0;
    S().zAxis.maximum = 3500.0;
    pane.Draw(image.GetDC(), 0);
    CImageDC before(1000, 600);
    pane.Draw(before.GetDC(), 0);
    ASSERT_TRUE(before == image);
    pane.markers().RefreshFlags();
    ASSERT_EQ(pane.markers().leftFlags().size(), 1u);
    CRotationMarkers& m = pane.markers();
    const double t = pane.Steps().steps[5].timeMs;
    m.DrawTimeLine(image.GetDC(), t);
    m.DrawFlags(image.GetDC());
    m.DrawCursor(image.GetDC(), 0);
    EXPECT_FALSE(before == image);
    m.DrawTimeLine(image.GetDC(), t);
    m.DrawFlags(image.GetDC());
    m.DrawCursor(image.GetDC(), 0);
    EXPECT_TRUE(before == image);
    // A time before the first step stands on the first step's column.
    RECT plot;
    pane.GetPlotRect(&plot);
    int x = 0;
    ASSERT_TRUE(ZToPixel(S().zAxis, plot, pane.Steps().steps[0].value, &x));
    EXPECT_EQ(m.StepColumnOfTime(-5.0), x);
}

TEST_F(CampbellPaneTest, TheRowPerOrderMatrix) {
    GraphAppSettings app;
    app.csvAxis3D = 1;
    app.csvDecimalPoint = 2;
    SetGraphAppSettings(app);
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/o.CSV";
    ASSERT_EQ(pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0), 0);
    plat::File in;
    ASSERT_TRUE(in.Open(path, "rt"));
    std::string line;
    std::vector<std::string> rows;
    while (in.ReadLine(line)) rows.push_back(line);
    const auto head = std::find(rows.begin(), rows.end(), ",rpm");
    ASSERT_NE(head, rows.end());
    ASSERT_GE(rows.end() - head, 4);
    EXPECT_EQ(head[1].rfind("次数,", 0), 0u);
    EXPECT_EQ(head[2].rfind("0,", 0), 0u);
    EXPECT_EQ(rows.back().rfind("OA,", 0), 0u);
    // One row per line between the heads and the overall row; two decimals.
    EXPECT_EQ(rows.end() - head, 3 + pane.Steps().steps[0].lineCount);
    EXPECT_NE(head[3].find('.'), std::string::npos);
    EXPECT_EQ(head[3].size() - head[3].rfind('.'), 3u);
}

TEST_F(CampbellPaneTest, PrintCarriesTheRangeCaption) {
    CRecordingDC printer(DC_KIND_PRINTER);
    pane.Draw(&printer, 0);
    bool caption = false;
    for (const auto& call : printer.calls()) caption |= call.op == "TextOut" && call.text == "Rng:1000rpm";
    EXPECT_TRUE(caption);
    CRecordingDC screen;
    pane.Draw(&screen, 0);
    for (const auto& call : screen.calls()) EXPECT_NE(call.text, "Rng:1000rpm");
}

}  // namespace

namespace {

// The constant-ratio pane on a resampled-data record of the run-up, written through the data
// manager.
class RatioPane : public CCrTrackCampbellGraph {
public:
    explicit RatioPane(CWnd* host = nullptr, int id = 6, const RECT& rect = RECT{0, 0, 1000, 600})
        : CCrTrackCampbellGraph(0, 0, host) {
        SetRect(rect);
        SetId(id);
    }
};

struct CampbellRatioTest : ::testing::Test {
    CampbellRatioTest() {
        const TrackGraphSettings s = RunUpFixture::RatioSettings(AddResampledRunUp(f));
        pane.SetSettings(&s);
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
        TrackGraphSettings& t = *pane.GetSettings();
        t.zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
        t.xAxis = TrackAxis{0, 0.0, 500.0, 50.0, 10, 0, {}};
        t.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    }
    int OrderLines() {
        RECT plot;
        pane.GetPlotRect(&plot);
        int n = 0;
        for (const auto& call : dc.calls())
            n += call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == plot.left &&
                 call.pen.lopnColor == RGB(0xFF, 0, 0);
        return n;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& call : dc.calls())
            if (call.op == "TextOut") out.push_back(call.text);
        return out;
    }
    RunUpFixture f;
    RatioPane pane;
    CRecordingDC dc{DC_KIND_SCREEN, 1000, 600};
};

TEST_F(CampbellRatioTest, CirclesOfTheRecordUpToItsHighestOrderWithNineInformationCells) {
    ASSERT_EQ(pane.Steps().Count(), 21);
    // The record's highest order caps the orders drawn: 1 .. 6 of 1 .. 10 under 6.5.
    f.dm.GetResampledData(f.dm.FindResampledData(MakeChannelId(2, 0)))->header.resampledChan.maxOrder = 6.5f;
    pane.Draw(&dc, 0);
    EXPECT_EQ(OrderLines(), 6);
    RECT plot;
    pane.GetPlotRect(&plot);
    const int R = static_cast<int>(0.05 * (plot.bottom - plot.top));
    int big = 0, half = 0;
    for (const auto& call : dc.calls()) {
        if (call.op != "Ellipse" || call.brush.lbStyle != BS_NULL) continue;
        const int r = (call.rect.right - call.rect.left) / 2;
        big += std::abs(r - R) <= 1;
        half += std::abs(r - R / 2) <= 1;
    }
    EXPECT_GE(big, 21);
    EXPECT_GE(half, 21);
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "定比T ｷｬﾝﾍﾞﾙ        "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "6.5     "), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "1/400   "), texts.end());
    char kind[32] = {};
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, reinterpret_cast<WPARAM>(kind), 0});
    EXPECT_STREQ(kind, "CR-T-Cambell");
}

TEST_F(CampbellRatioTest, ReversedAxisAndAVanishedRecord) {
    TrackGraphSettings& s = *pane.GetSettings();
    s.zAxis.reversed = 1;
    pane.Draw(&dc, 0);
    auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "6000rpm"), texts.end());
    RECT plot;
    pane.GetPlotRect(&plot);
    // 6000 rpm at the left: every order line ends at the origin on the right.
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == plot.left &&
            call.pen.lopnColor == RGB(0xFF, 0, 0)) {
            EXPECT_EQ(call.points[1].x, plot.right);
            EXPECT_EQ(call.points[1].y, plot.bottom);
        }
    // The 0 rpm label stands right.
    for (const auto& call : dc.calls())
        if (call.op == "TextOut" && call.text == "0rpm" && call.points[0].y > plot.bottom) {
            EXPECT_GT(call.points[0].x, (plot.left + plot.right) / 2);
        }
    // A marker moved right on a reversed axis lowers its rotation.
    s.zCursors[0].position = pane.Steps().steps[10].value;
    int x = 0;
    ASSERT_TRUE(ZToPixel(s.zAxis, plot, s.zCursors[0].position, &x));
    ASSERT_TRUE(pane.markers().MoveCursorTo(0, x + 60));
    EXPECT_LT(+s.zCursors[0].position, pane.Steps().steps[10].value);

    // The record gone: notice 40 clears the steps; no plot and no information line.
    f.dm.ClearResampledData();
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeVirtualChannelDeleted, 0, 0});
    dc.ClearCalls();
    pane.Draw(&dc, 0);
    EXPECT_EQ(pane.Steps().Count(), 0);
    EXPECT_EQ(OrderLines(), 0);
    texts = Texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ANA:"), texts.end());
}

// The view's relay: every pane gets each cursor and range record, its sender included.
class RelayHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMsgCursorSync || message == kMsgTrackingRange) {
            ++(message == kMsgCursorSync ? cursorSent : rangeSent);
            const UINT code = message == kMsgCursorSync ? kNoticeCursorSync : kNoticeTrackingRange;
            for (CTrack2DPane* pane : panes) pane->HandleNotice(DisplayNotice{nullptr, code, wParam, lParam});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<CTrack2DPane*> panes;
    int cursorSent = 0, rangeSent = 0;
};

class RatioOrderPane : public CCrTrack2DGraph {
public:
    RatioOrderPane(CWnd* host, const RECT& rect) : CCrTrack2DGraph(0, 0, host) {
        SetRect(rect);
        SetId(8);
    }
};

TEST_F(CampbellRatioTest, PanesFollowingAStepOfFrameSendNothingBack) {
    // Two Campbell panes and a CR-T-2D pane of the record in one view.
    RelayHost host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 900}, nullptr));
    RatioPane a(&host, 11, RECT{0, 0, 1000, 300}), b(&host, 12, RECT{0, 300, 1000, 600});
    RatioOrderPane order(&host, RECT{0, 600, 1000, 900});
    TrackGraphSettings s = *pane.GetSettings();
    s.cursorSyncOff = 0;
    s.trackSyncOff = 0;
    for (CTrack2DPane* p : std::initializer_list<CTrack2DPane*>{&a, &b, &order}) {
        p->SetSettings(&s);
        p->HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
        CDC* dc = host.GetDC();
        p->Draw(dc, 0);
        host.ReleaseDC(dc);
        host.panes.push_back(p);
    }
    ASSERT_EQ(a.Steps().Count(), 21);
    ASSERT_EQ(order.Steps().Count(), 21);
    a.GetSettings()->zCursors[0].position = a.Steps().steps[5].value;
    order.SetTimePosition(a.Steps().steps[2].value);
    a.markers().SelectKeyCursor(0);
    a.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    // One record of each kind, from the stepped pane only: its own copies and the followers'
    // moves send nothing.
    EXPECT_EQ(host.cursorSent, 1);
    EXPECT_EQ(host.rangeSent, 1);
    EXPECT_EQ(+b.GetSettings()->zCursors[0].position, a.Steps().steps[6].value);
    EXPECT_EQ(order.GetTimePosition(), order.Steps().steps[6].value);
    // Followed again from where they are: nothing moves, nothing is sent.
    CursorSyncRecord same = MakeCursorSyncRecord(kCursorSyncTime, 0, a.Steps().steps[6].timeMs);
    b.HandleNotice(DisplayNotice{nullptr, kNoticeCursorSync, reinterpret_cast<WPARAM>(&same), 0});
    EXPECT_EQ(host.cursorSent, 1);
    EXPECT_EQ(host.rangeSent, 1);
}

}  // namespace
