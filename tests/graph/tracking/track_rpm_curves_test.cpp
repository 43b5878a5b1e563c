// The rpm-track panes' curves: the levels of a resampled run-up (constant ratio) and of a tone
// and a run-up against a tacho (frequency) read back from the drawn polylines and the table; the
// step tests of the one curve drawer (window, direction, thinning, a trace's reach, the column
// limit, log levels of 0); smoothing; the layout rows; the amplitude refit of the
// constant-ratio pane; a run-down kept by the rotation steps; monitoring; the markers' messages
// and following; the CSV files' names, condition lines, range order and failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/column_reduction.h"
#include "graph/core/cursor_sync_record.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/track_request.h"
#include "platform/file.h"
#include "platform/gui/messages.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

// A 500 x 300 plot with the default 6 x 12 cell and the range bar off.
constexpr RECT kPaneRect{0, 0, 812, 342};
// Colours no cursor or grid has.
constexpr COLORREF kTraceColours[8] = {RGB(201, 1, 1),   RGB(1, 161, 1),   RGB(1, 1, 201), RGB(201, 121, 1),
                                       RGB(201, 1, 201), RGB(1, 201, 201), RGB(1, 1, 121), RGB(1, 121, 1)};
// Curves() tells the drawn lines apart by pen colour alone, so this grey has to differ from the
// eight trace colours above.
constexpr COLORREF kOverallColour = RGB(121, 121, 121);

// Puts a thin layer over a production pane so that a test can write the step list, the line
// spacing and the up-to-date flag itself. Two kinds of test use it: those that let the pane
// analyse fixture data, and those that fill the steps by hand and then call ExtractTrackedCurves()
// and MarkUpToDate() before drawing.
template <class Base>
class Pane : public Base {
public:
    explicit Pane(RECT rect = kPaneRect, int paneLayout = 0, CWnd* host = nullptr)
        : Base(paneLayout, 0, host) {
        this->SetRect(rect);
        this->SetId(7);
    }
    TrackStepList& StepList() { return this->steps_; }
    void SetLineSpacing(double d) { this->request_.lineSpacing = d; }
    // The steps written by the test are the pane's results: drawing does not analyse anew.
    void MarkUpToDate() { this->upToDate_ = 1; }
    // Asks the pane anew on each call, so the rectangle follows a changed cell size or layout.
    RECT Plot() {
        RECT r;
        this->GetPlotRect(&r);
        return r;
    }
};
using CbPane = Pane<CCbTrackRpmGraph>;
using CrPane = Pane<CCrTrackRpmGraph>;
using FreqPane = Pane<CFreqTrackRpmGraph>;

// The pens every test tells apart: trace k its colour, the overall curve grey; range bar off.
void StylePens(TrackGraphSettings& s) {
    for (int k = 0; k < 8; ++k) s.orderCursors[k].color = kTraceColours[k];
    s.plotLine.color = kOverallColour;
    s.zRangeBarOff = 1;
}

// `count` steps whose rotation and line values come from the functions, `lines` lines each
// (lines(i) may shorten a step).
void FillSteps(TrackStepList& list, int count, const std::function<double(int)>& rpm,
               const std::function<float(int step, int line)>& value, const std::function<int(int)>& lines,
               const std::function<float(int)>& overall) {
    // Fills the list in two passes. The first finds the widest step, because the values lie in one
    // block with the same row length for all steps; the second writes the steps. A step shorter
    // than the widest keeps zeros behind its last line, and its lineCount says how much of the row
    // counts.
    list.Clear();
    int width = 0;
    for (int i = 0; i < count; ++i) width = std::max(width, lines(i));
    list.rowLength = width;
    list.values.assign(static_cast<std::size_t>(count) * width, 0.0f);
    for (int i = 0; i < count; ++i) {
        TrackStep s;
        s.value = static_cast<float>(rpm(i));
        // Step i lies at 10 * i ms whatever its rotation is. The cursor messages work with these
        // times, so step 5 is expected as 50 ms.
        s.timeMs = 10.0 * i;
        s.overall = overall(i);
        s.lineCount = lines(i);
        for (int k = 0; k < s.lineCount; ++k)
            list.values[static_cast<std::size_t>(i) * width + k] = value(i, k);
        list.steps.push_back(s);
    }
    // The steps point into the shared block, so they are linked once it has its final size.
    // Resizing list.values afterwards would leave the spectrum pointers dangling.
    for (int i = 0; i < count; ++i)
        list.steps[i].spectrum = list.values.data() + static_cast<std::size_t>(i) * width;
}

// Finds curves by pen colour and by having more than two points. Two-point polylines, as the grid
// lines are, fall out, while a curve of a single step still counts because the drawer writes four
// points for a step.
std::vector<CRecordingDC::Call> Curves(const CRecordingDC& dc, COLORREF colour) {
    std::vector<CRecordingDC::Call> out;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.pen.lopnColor == colour && call.points.size() > 2)
            out.push_back(call);
    return out;
}

using mvxtest::Has;
using mvxtest::Texts;

// The value a point stands for on the linear 0 .. top axis of the plot.
double LevelOf(const RECT& plot, const POINT& p, double top) {
    // Pixel rows grow downwards, so the distance is taken from the bottom edge. On a 300 pixel
    // plot with top 1.0, a point 150 rows above the bottom gives 0.5. Multiplying by the double
    // before dividing keeps the integer pixel counts out of an integer division.
    return (plot.bottom - p.y) * top / (plot.bottom - plot.top);
}

double RotationOf(const RECT& plot, const POINT& p, const TrackAxis& z) {
    // The inverse of the drawing's x mapping. With 0 .. 5000 rpm on 500 pixels a column is worth
    // 10 rpm, so a point 100 columns from the left edge gives 1000 rpm. The signed difference also
    // makes it hold for an axis that falls from left to right.
    return z.minimum + (p.x - plot.left) * (z.maximum - z.minimum) / (plot.right - plot.left);
}

// The resampled run-up of ch2 (order 1 at rpm / 6000, orders 2 and 3 at 0.5 and 0.25) in a
// constant-ratio pane at resolution 2 tracking orders 1, 2 and 3.
struct RatioRunUp {
    // The order matters: the resampled record has to exist before the settings can name it as the
    // analysis channel, and the fields are written after InitTrackGraphSettings so that it cannot
    // overwrite them. The range arguments are rpm, and 1000, 3000, 100 gives 21 steps.
    RatioRunUp(double start, double end, double step) {
        record = AddResampledRunUp(f, 25.0f, 64, true);
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        InitTrackGraphSettings(s, TrackVariant::kConstantRatio);
        s.analysisChannel = record;
        s.rangeStart = start;
        s.rangeEnd = end;
        s.rangeStep = step;
        s.orderResolution = 2;
        s.amplitudeType = 1;
        // Cursor k tracks order k + 1. The first three are shown and the other five hidden, so the
        // tables and CSV files of these tests hold orders 1, 2 and 3 only.
        for (int k = 0; k < 8; ++k) {
            s.orderCursors[k].position = k + 1;
            s.orderCursors[k].hidden = k < 3 ? 0 : 1;
        }
        StylePens(s);
        pane.SetSettings(&s);
        // Sent last, when the pane already holds the complete settings; the tests read Steps()
        // directly after construction.
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
    }
    // Members are built in the order of their declaration and destroyed in reverse, so the fixture
    // and its data exist before the pane does and outlive it. Keep the fixture in front of the
    // pane.
    RunUpFixture f;
    std::int32_t record = 0;
    CrPane pane;
};

// Reads the levels back from the drawn points instead of from the pane's arrays, so analysis,
// curve extraction and pixel mapping are checked in one go. Order 1 grows as rpm / 6000, from 1/6
// at 1000 rpm to 0.5 at 3000; orders 2 and 3 stay flat at 0.5 and 0.25.
TEST(TrackRpmCurves, AResampledRunUpDrawsItsOrdersOnTheirLevels) {
    RatioRunUp r(1000.0, 3000.0, 100.0);
    CrPane& pane = r.pane;
    TrackGraphSettings& live = *pane.GetSettings();
    // The axes are set by hand after the analysis, so that the pixel arithmetic is known: 10 rpm a
    // column and 1/300 of level a row.
    live.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10, 0, {}};
    live.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    ASSERT_EQ(pane.Steps().Count(), 21);
    CRecordingDC dc(DC_KIND_SCREEN, 900, 400);
    pane.Draw(&dc, 0);
    const RECT plot = pane.Plot();
    ASSERT_EQ(plot.right - plot.left, 500);
    ASSERT_EQ(plot.bottom - plot.top, 300);
    // The first entry is a placeholder, because the level of order 1 depends on the rotation and
    // is worked out for each point.
    const double expected[] = {0.0, 0.5, 0.25};
    for (int trace = 0; trace < 3; ++trace) {
        const auto curves = Curves(dc, kTraceColours[trace]);
        ASSERT_EQ(curves.size(), 1u) << trace;
        // Four points for each of the 21 steps. At 100 rpm a step the columns lie 10 pixels apart,
        // so no two steps share one and nothing is merged.
        EXPECT_EQ(curves[0].points.size(), 4u * 21);
        for (const POINT& p : curves[0].points) {
            const double a = trace == 0 ? RotationOf(plot, p, live.zAxis) / 6000.0 : expected[trace];
            // 1 % of the level and the pixel of the truncation.
            EXPECT_NEAR(LevelOf(plot, p, 1.0), a, 0.01 * a + 1.0 / 300) << trace << " at " << p.x;
        }
    }
    EXPECT_EQ(Curves(dc, kOverallColour).size(), 1u);
    // The table reads its levels at the step under this cursor. At 3000 rpm order 1 stands at 3000
    // / 6000 = 0.5, and the readout is held to 1 % without the pixel allowance of the drawn
    // points.
    live.zCursors[0].position = 3000.0;
    for (int trace = 0; trace < 3; ++trace) {
        const double a = trace == 0 ? 0.5 : expected[trace];
        EXPECT_NEAR(std::atof(pane.TraceReadout(trace).c_str()), a, 0.01 * a) << trace;
    }
    // Texts of the kind.
    const auto texts = Texts(dc);
    EXPECT_TRUE(Has(texts, "ord"));
    EXPECT_FALSE(Has(texts, kTrackNotAvailableText));
}

// A frequency pane of ch2 at 5120 Hz against the tacho of ch1: 400 lines of 5 Hz.
struct FrequencyRunUp {
    // Takes an optional signal that replaces the fixture's run-up on the analysed channel; with
    // null the run-up stays. The signal goes in before the settings reach the pane. Only the first
    // cursor is shown, so one trace is drawn beside the overall curve.
    explicit FrequencyRunUp(const std::vector<float>* signal = nullptr)
        : f(RunUp{5120.0, 20.0, 600.0, 6000.0}) {
        if (signal) f.Fill(kSignal, *signal);
        TrackGraphSettings s = RunUpFixture::FrequencySettings(1000.0, 5000.0, 100.0);
        for (int k = 0; k < 8; ++k) s.orderCursors[k].hidden = 1;
        s.orderCursors[0].hidden = 0;
        StylePens(s);
        pane.SetSettings(&s);
    }
    // Moves the one visible cursor to a frequency and tells the pane. The axes are written after
    // the notice, so the drawing that follows uses exactly these, whatever the notice did to them.
    void Track(double hz) {
        TrackGraphSettings& s = *pane.GetSettings();
        s.orderCursors[0].position = hz;
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
        s.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10, 0, {}};
        s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    }
    RunUpFixture f;
    FreqPane pane;
};

// Tests the frequency pane from two sides. A steady tone has to give a flat curve, since its
// frequency does not depend on the rotation, while the orders of a run-up cross a fixed frequency
// and show as peaks at the matching rotations.
TEST(TrackRpmCurves, AFrequencyPaneTracksAToneFlatAndARunUpsOrdersPassingIt) {
    std::vector<float> tone(static_cast<std::size_t>(5120 * 20));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * M_PI * 200.0 * i / 5120.0));
    {
        // The enclosing block destroys this fixture and pane before the second pair is built
        // further down, so the two never exist at the same time.
        FrequencyRunUp r(&tone);
        r.Track(200.0);
        EXPECT_DOUBLE_EQ(r.pane.LineSpacing(), 5.0);
        ASSERT_GT(r.pane.Steps().Count(), 30);
        CRecordingDC dc(DC_KIND_SCREEN, 900, 400);
        r.pane.Draw(&dc, 0);
        const RECT plot = r.pane.Plot();
        const auto curves = Curves(dc, kTraceColours[0]);
        ASSERT_EQ(curves.size(), 1u);
        for (const POINT& p : curves[0].points)
            EXPECT_NEAR(LevelOf(plot, p, 1.0), 1.0, 0.01 + 1.0 / 300) << p.x;
        EXPECT_TRUE(Has(Texts(dc), "Hz"));
    }
    // Orders 3 and 2 of the run-up pass 100 Hz at 2000 and 3000 rpm.
    FrequencyRunUp r;
    // An order n passes f Hz at 60 * f / n rpm: for 100 Hz that is 2000 rpm for order 3 and 3000
    // rpm for order 2. Order 1 would need 6000 rpm, which lies beyond the analysed range of 1000
    // to 5000.
    r.Track(100.0);
    const std::vector<float>& curve = r.pane.TrackedCurve(0);
    const TrackStepList& steps = r.pane.Steps();
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(steps.Count()));
    // Gives the index of the highest curve value among the steps within 400 rpm, or -1 when no
    // step is that close. Testing best < 0 first keeps curve[-1] from being read. The two windows
    // used, 1600 to 2400 and 2600 to 3400 rpm, do not overlap, so each holds one crossing.
    auto peakNear = [&](double rpm) {
        int best = -1;
        for (int i = 0; i < steps.Count(); ++i)
            if (std::fabs(steps.steps[i].value - rpm) <= 400.0 && (best < 0 || curve[i] > curve[best]))
                best = i;
        return best;
    };
    const int at2000 = peakNear(2000.0), at3000 = peakNear(3000.0);
    ASSERT_GE(at2000, 0);
    ASSERT_GE(at3000, 0);
    // The allowance of 100 rpm is one step of the analysis, so the peak may sit on the step next
    // to the crossing but no further away.
    EXPECT_NEAR(steps.steps[at2000].value, 2000.0, 100.0);
    EXPECT_NEAR(steps.steps[at3000].value, 3000.0, 100.0);
    // The engine's band of a tone between lines.
    auto inBand = [](double v, double a) { return v >= a * std::pow(10.0, -1.6 / 20.0) && v <= a * 1.02; };
    // The lower bound is 1.6 dB down, a factor of about 0.832, and the upper one 2 % up. For order
    // 3 with its level of 0.25 that accepts about 0.208 to 0.255, and for order 2 with 0.5 about
    // 0.416 to 0.51.
    EXPECT_TRUE(inBand(curve[at2000], 0.25)) << curve[at2000];
    EXPECT_TRUE(inBand(curve[at3000], 0.5)) << curve[at3000];
}

// The step tests of the drawer on a 500 x 300 plot at (0, 0); values v(i) = i / count.
struct ReduceCase {
    const char* what;
    int count;
    // The steps are spread evenly from start to end, both included. A start above the end makes a
    // run-down.
    double rangeStart, rangeEnd;
    TrackAxis z;
    int thinningRate;            // 0: off
    int line;                    // the trace's line; -1 the overall curve
    int shortFrom;               // steps from here hold 1 line
    std::vector<int> usedSteps;  // the steps whose columns are drawn, first points' x
    // The last field with a default, so the table rows can leave it out; only the case with
    // crowded columns narrows the plot.
    int width = 500;
};

// Builds the steps and settings of a case by hand, runs the drawer without a pane and returns the
// x of each fourth point, which is a step's column as long as no two steps share one. The number
// of points goes out through the pointer.
std::vector<int> DrawnColumns(const ReduceCase& c, int* points) {
    TrackStepList list;
    // Negative for a run-down, which makes the step formula below count downwards without a case
    // of its own.
    const double span = c.rangeEnd - c.rangeStart;
    FillSteps(
        list, c.count, [&](int i) { return c.rangeStart + span * i / std::max(1, c.count - 1); },
        [](int, int) { return 0.5f; }, [&](int i) { return i >= c.shortFrom ? 1 : 4; },
        [](int) { return 1.0f; });
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    s.rangeStart = c.rangeStart;
    s.rangeEnd = c.rangeEnd;
    s.zAxis = c.z;
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    // The flag is inverted: 0 switches the thinning on. A rate of 0 in the table therefore has to
    // set it to 1.
    s.fast3dOff = c.thinningRate > 0 ? 0 : 1;
    s.thinningRate = c.thinningRate;
    std::vector<float> values(static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) values[i] = static_cast<float>(i) / c.count;
    const RECT plot{0, 0, c.width, 300};
    // Room for four points a column and 100 more. The thinner is given this memory and its size,
    // so the vector must stay as it is until the points have been read.
    std::vector<POINT> buffer(static_cast<std::size_t>(4 * c.width + 100));
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    *points = ReduceTrackedCurve(s, list.steps.data(), c.count, values.data(), c.line, plot, thinner);
    std::vector<int> columns;
    // A step alone in its column yields four points with the same x, so the first of each group is
    // enough.
    for (int k = 0; k < *points; k += 4) columns.push_back(buffer[k].x);
    return columns;
}

TEST(TrackRpmCurves, StepsDrawnByWindowDirectionThinningAndReach) {
    const TrackAxis rising{0, 0.0, 5000.0, 500.0, 10, 0, {}};
    const TrackAxis falling{0, 6000.0, 1000.0, 500.0, 10, 0, {}};
    const ReduceCase cases[] = {
        // 0, 2500, 5000 rpm: the first has no rotation, the others at x = 250 and 500.
        {"a step at 2500 rpm", 3, 0.0, 5000.0, rising, 0, -1, 99, {250, 500}},
        {"thinning 3: steps 0, 3, 6", 7, 1000.0, 4000.0, rising, 3, -1, 99, {100, 250, 400}},
        {"a run-down on its falling axis: 6000 at the left",
         3,
         6000.0,
         1000.0,
         falling,
         0,
         -1,
         99,
         {0, 250, 500}},
        {"a rising range on a falling axis: nothing", 3, 1000.0, 6000.0, falling, 0, -1, 99, {}},
        {"outside the window", 3, 6000.0, 8000.0, rising, 0, -1, 99, {}},
        {"a trace beyond a short step's line", 4, 1000.0, 4000.0, rising, 0, 2, 2, {100, 200}},
        {"the overall curve on short steps", 4, 1000.0, 4000.0, rising, 0, -1, 2, {100, 200, 300, 400}},
    };
    for (const ReduceCase& c : cases) {
        int points = 0;
        EXPECT_EQ(DrawnColumns(c, &points), c.usedSteps) << c.what;
        EXPECT_EQ(points, 4 * static_cast<int>(c.usedSteps.size())) << c.what;
    }
    // 1000 steps on 200 columns: at most four points a column.
    ReduceCase many{"", 1000, 1.0, 5000.0, rising, 0, -1, 9999, {}, 200};
    int points = 0;
    DrawnColumns(many, &points);
    // Drawn one by one, 1000 steps would give 4000 points. Columns 0 to 200 are 201, times four is
    // the upper limit of 804. The lower limit makes sure that the reduction has not thrown away
    // whole columns to get there.
    EXPECT_GT(points, 700);
    EXPECT_LE(points, 804);
}

// A level of 0 or below has no logarithm. The drawer still has to give such steps their four
// points, placed far under the plot, so that the curve runs out at the bottom instead of breaking
// off or going on at a wrong height.
TEST(TrackRpmCurves, LevelsOfZeroOnALogAxisLeaveThePlotAtTheBottom) {
    TrackStepList list;
    FillSteps(
        list, 3, [](int i) { return 1000.0 + 1000.0 * i; }, [](int, int) { return 1.0f; },
        [](int) { return 2; }, [](int) { return 1.0f; });
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    s.rangeStart = 1000.0;
    s.rangeEnd = 3000.0;
    s.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10, 0, {}};
    // Three decades from 0.001 to 1 on 300 rows, so a decade is 100 rows high.
    s.yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
    const float values[] = {0.01f, 0.0f, -1.0f};
    std::vector<POINT> buffer(2100);
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    const RECT plot{0, 0, 500, 300};
    // Three steps of four points: neither the zero nor the negative level is skipped. The points
    // of step i start at buffer[4 * i], which is why entries 0, 4 and 8 are looked at below.
    ASSERT_EQ(ReduceTrackedCurve(s, list.steps.data(), 3, values, -1, plot, thinner), 12);
    EXPECT_NEAR(buffer[0].y, 300 - 100, 1);  // one decade above 0.001
    EXPECT_EQ(buffer[4].y, 300 + 32668);
    EXPECT_EQ(buffer[8].y, 300 + 32668);
}

TEST(TrackRpmCurves, GridLabelsLineZeroAndMonitoring) {
    RunUpFixture f;
    CbPane pane;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    StylePens(s);
    s.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10, 0, {}};
    s.yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
    for (int k = 0; k < 8; ++k) s.orderCursors[k].hidden = k < 2 ? 0 : 1;
    s.orderCursors[0].position = 0.0;  // line 0
    s.orderCursors[1].position = 1.0;
    s.rangeStart = 1000.0;
    s.rangeEnd = 3000.0;
    pane.SetSettings(&s);
    pane.SetLineSpacing(0.5);
    FillSteps(
        pane.StepList(), 21, [](int i) { return 1000.0 + 100.0 * i; },
        [](int, int line) { return 0.1f * (line + 1); }, [](int) { return 8; }, [](int) { return 0.5f; });
    // Has to follow both the spacing and the steps, since the curves are picked out of the steps
    // by line number. Marking the pane up to date afterwards keeps these results for the drawing.
    pane.ExtractTrackedCurves();
    pane.MarkUpToDate();
    CRecordingDC dc(DC_KIND_SCREEN, 900, 400);
    pane.Draw(&dc, 0);
    const RECT plot = pane.Plot();
    // Dotted grid: verticals at 50 .. 450, 26 log rows.
    std::vector<int> xs;
    int rows = 0;
    for (const auto& call : dc.calls()) {
        // Grid lines are recognised by their dotted pen and their two points. Equal x values mean
        // a vertical one, anything else counts as a row.
        if (call.op != "Polyline" || call.pen.lopnStyle != PS_DOT || call.points.size() != 2) continue;
        if (call.points[0].x == call.points[1].x)
            xs.push_back(call.points[0].x - plot.left);
        else
            ++rows;
    }
    // Ten divisions of 500 rpm are 50 columns each, and the two plot edges are not drawn as grid
    // lines, which leaves nine verticals.
    EXPECT_EQ(xs, (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450}));
    // The inner lines of three decades: 2 to 9 in the first are 8, and 1 to 9 in the second and
    // third are 9 each, together 26. The edges at 0.001 and 1 are not among them.
    EXPECT_EQ(rows, 26);
    auto texts = Texts(dc);
    EXPECT_TRUE(Has(texts, "1E-3"));
    EXPECT_TRUE(Has(texts, "1E+0"));
    // Line 0 is not drawn but reads its level; order 1 (line 2) and the overall curve are.
    EXPECT_TRUE(Curves(dc, kTraceColours[0]).empty());
    EXPECT_EQ(Curves(dc, kTraceColours[1]).size(), 1u);
    EXPECT_EQ(Curves(dc, kOverallColour).size(), 1u);
    pane.GetSettings()->zCursors[0].position = 1500.0;
    EXPECT_NEAR(std::atof(pane.TraceReadout(0).c_str()), 0.1, 1e-6);

    // Monitoring: no curves, no trace rows; the overall row stays.
    CRecordingDC live(DC_KIND_SCREEN, 900, 400);
    // The second argument switches to monitoring. The steps are still in the pane, so the missing
    // curves are due to the mode and not to missing data.
    pane.Draw(&live, 1);
    EXPECT_TRUE(Curves(live, kTraceColours[1]).empty());
    EXPECT_TRUE(Curves(live, kOverallColour).empty());
    texts = Texts(live);
    EXPECT_TRUE(Has(texts, "OA"));
    EXPECT_FALSE(Has(texts, "ord"));
}

TEST(TrackRpmCurves, SmoothingOfTheCurves) {
    // The expected numbers fix more than the formula. Type 1 weighs a point and its neighbours
    // 1-2-1; type 2 lifts a point to the mean of its neighbours if that is higher. The first pass
    // reads the untouched input, but later passes work in place: from {1, 3, 3, 3, 1} the second
    // gives (1 + 6 + 3) / 4 = 2.5, then (2.5 + 6 + 3) / 4 = 2.875 with the new left neighbour. End
    // points stay, and so do curves of fewer than three points.
    struct Case {
        int type, passes;
        std::vector<float> in, out;
    } cases[] = {
        {1, 1, {1, 5, 1, 5, 1}, {1, 3, 3, 3, 1}},
        {1, 2, {1, 5, 1, 5, 1}, {1, 2.5f, 2.875f, 2.46875f, 1}},
        {2, 1, {5, 0, 5}, {5, 5, 5}},
        {2, 1, {0, 5, 0}, {0, 5, 0}},
        {2, 1, {4, 0, 0, 4}, {4, 2, 2, 4}},
        {2, 2, {4, 0, 0, 4}, {4, 3, 3.5f, 4}},
        {0, 3, {1, 5, 1}, {1, 5, 1}},
        {1, 0, {1, 5, 1}, {1, 5, 1}},
        {1, 1, {1, 5}, {1, 5}},
    };
    RunUpFixture f;
    CbPane pane;
    for (const Case& c : cases) {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.smoothingType = c.type;
        s.smoothingCount = c.passes;
        s.orderCursors[0].position = 1.0;
        pane.SetSettings(&s);
        pane.SetLineSpacing(1.0);
        const int n = static_cast<int>(c.in.size());
        FillSteps(
            pane.StepList(), n, [](int i) { return 1000.0 + 100 * i; }, [&](int i, int) { return c.in[i]; },
            [](int) { return 2; }, [&](int i) { return c.in[i]; });
        pane.ExtractTrackedCurves();
        // Compared without a tolerance: the inputs are small integers and the divisors 2 and 4, so
        // the results are exact in binary.
        EXPECT_EQ(pane.TrackedCurve(0), c.out) << c.type << "/" << c.passes << " on " << n;
        EXPECT_EQ(pane.OverallCurve(), c.out);
    }
}

// Checks the table's rows against the cell size. The visible cursor rows come first, then half a
// row of space, then the overall row. With 12 pixel cells the full form gives 3 * 12 + 6 = 42;
// with one cursor the distance row goes too, leaving 12 + 6 = 18; with both hidden only the 6
// remain.
TEST(TrackRpmCurves, LayoutRowsOfTheTable) {
    RunUpFixture f;
    struct Case {
        const char* what;
        RECT rect;
        int paneLayout;
        SIZE cell;
        int frameHidden, rangeHidden;
        int overallTop;  // from the panel's top (the pane's top + half a row)
        bool none;       // no trace row fits
    } cases[] = {
        // Two cursor rows and the distance row, half a row, the overall row.
        {"full", {0, 0, 1000, 600}, 0, {6, 12}, 0, 0, 42, false},
        {"hidden cursors", {0, 0, 1000, 600}, 0, {6, 12}, 1, 1, 6, false},
        {"one cursor", {0, 0, 1000, 600}, 0, {6, 12}, 0, 1, 18, false},
        {"half width", {0, 0, 1000, 600}, 6, {6, 12}, 0, 0, 42, false},
        {"short panel", {0, 0, 1000, 95}, 0, {6, 12}, 0, 0, 42, true},
    };
    for (const Case& c : cases) {
        CbPane pane(c.rect, c.paneLayout);
        pane.SetCharSize(c.cell);
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.zCursors[0].hidden = c.frameHidden;
        s.zCursors[1].hidden = c.rangeHidden;
        pane.SetSettings(&s);
        pane.LayoutPanel();
        RECT pane_;
        pane.GetPaneRect(&pane_);
        const int top = pane_.top + c.cell.cy / 2;
        ASSERT_FALSE(pane.layout().overallBoxes.empty()) << c.what;
        EXPECT_EQ(pane.layout().overallBoxes[0].top - top, c.overallTop) << c.what;
        // Rows (two lines each at half width) down to the plot's bottom.
        const int row = (c.paneLayout == 6 ? 2 : 1) * c.cell.cy;
        const int firstRow = top + c.overallTop + row;
        // The integer division counts complete rows only, so a row that would cross the plot's
        // bottom is not expected.
        const int rows = c.none ? 0 : (pane.Plot().bottom - firstRow) / row;
        if (!c.none) {
            // Guards the test itself: with a count near 0 the comparison below could pass without
            // the layout having placed anything useful.
            ASSERT_GT(rows, 2) << c.what;
        }
        EXPECT_EQ(static_cast<int>(pane.layout().traceRows.size()), rows) << c.what;
    }
    // A cell 7 wide: the swatches end at 17 (2.5 cells), the distance caption at 24 (3.5 cells).
    CbPane seven;
    const SIZE cell{7, 12};
    // The cell size has to be set before LayoutPanel, which works the boxes out from it.
    seven.SetCharSize(cell);
    seven.LayoutPanel();
    // The panel's boxes are measured from one cell to the right of the plot.
    const int left = seven.Plot().right + 7;
    EXPECT_EQ(seven.layout().overallBoxes[0].right - left, 17);
    EXPECT_EQ(seven.layout().traceRows[0][0].right - left, 17);
    EXPECT_EQ(seven.rows().deltaZBoxes[0].right - left, 24);
    // A printer's negative cell height: the rows run upwards and still fill the panel.
    CbPane paper(RECT{0, 600, 1000, 0});
    // The rectangle is upside down as well, 600 at the top and 0 at the bottom, so a negative
    // height goes from top to bottom just as a positive one does on the screen. A loop that
    // assumed growing y values would place no row here.
    const SIZE printer{6, -12};
    paper.SetCharSize(printer);
    paper.LayoutPanel();
    ASSERT_GE(paper.layout().traceRows.size(), 8u);
    EXPECT_LT(paper.layout().traceRows[1][0].top, paper.layout().traceRows[0][0].top);
}

TEST(TrackRpmCurves, TheConstantRatioAmplitudeRefit) {
    struct Case {
        TrackAxis in;
        double minimum, maximum;
        int divisions;
    } cases[] = {
        {{0, 0.75, 9.0, 0.5, 4, 0, {}}, 0.5, 5.5, 10},
        {{0, -0.75, 9.0, 0.5, 4, 0, {}}, -0.5, 4.5, 10},
        {{0, 0.3, 1.3, 0.1, 10, 0, {}}, 0.3, 1.3, 10},
        {{1, 0.001, 5.0, 3.0, 5, 0, {}}, 0.001, 1.0, 3},
    };
    for (const Case& c : cases) {
        TrackAxis y = c.in;
        ApplyRatioYScale(y);
        EXPECT_NEAR(double{y.minimum}, c.minimum, 1e-12);
        EXPECT_NEAR(double{y.maximum}, c.maximum, 1e-12);
        EXPECT_EQ(std::int32_t{y.divisions}, c.divisions);
    }
    // A record already in that form keeps its bytes, however its step divides.
    TrackAxis y{0, 0.3, 0.3 + 10 * 0.1, 0.1, 10, 0, {}};
    const TrackAxis before = y;
    // In doubles 0.3 / 0.1 is slightly below 3, so truncation gives 2 and the minimum would drop
    // to 0.2. This assertion proves that the chosen numbers really hit that case; without it the
    // check below would show nothing.
    ASSERT_NE(std::trunc(0.3 / 0.1) * 0.1, 0.3);  // what a plain refit would write
    ApplyRatioYScale(y);
    // Compares the bytes and not the values within a tolerance, so even a rewrite that changes the
    // last bit is noticed.
    EXPECT_EQ(std::memcmp(&y, &before, sizeof y), 0);
}

// On a run-down the axis falls from left to right, and the drawer draws nothing when axis and
// range run in opposite directions. A rotation step that sorted the limits would therefore lose
// the curves, which is what the loop looks for after each notice.
TEST(TrackRpmCurves, RotationStepsOnARunDownKeepTheCurves) {
    RunUpFixture f;
    CbPane pane;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    StylePens(s);
    s.rangeStart = 3000.0;
    s.rangeEnd = 1000.0;
    s.orderCursors[0].position = 1.0;
    s.zAxis = TrackAxis{0, 3000.0, 1000.0, 200.0, 10, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    pane.SetSettings(&s);
    pane.SetLineSpacing(0.5);
    FillSteps(
        pane.StepList(), 21, [](int i) { return 3000.0 - 100.0 * i; }, [](int, int) { return 0.5f; },
        [](int) { return 4; }, [](int) { return 0.5f; });
    pane.ExtractTrackedCurves();
    pane.MarkUpToDate();
    // One step in and two out, so the axis ends wider than it began and both ways are tried.
    for (UINT code : {kNoticeTimeAxisIn, kNoticeTimeAxisOut, kNoticeTimeAxisOut}) {
        pane.HandleNotice(DisplayNotice{nullptr, code, 0, 0});
        const double left = pane.GetSettings()->zAxis.minimum, right = pane.GetSettings()->zAxis.maximum;
        EXPECT_GT(left, right) << code;
        CRecordingDC dc(DC_KIND_SCREEN, 900, 400);
        pane.Draw(&dc, 0);
        EXPECT_EQ(Curves(dc, kTraceColours[0]).size(), 1u) << code << " " << left << " " << right;
    }
}

}  // namespace

namespace {

// Returns the rows from the first line equal to `head` to the end of the file, the heading itself
// as row 0. The result is empty if the file cannot be opened or the heading does not occur. Cells
// are split at commas with no regard for quotes.
std::vector<std::vector<std::string>> ReadCsvRows(const std::string& path, const std::string& head) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool on = false;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the carriage return of a line end is still there
        // and would spoil both the comparison with the heading and the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        on = on || line == head;
        if (!on) continue;
        // Starts with one empty cell so that back() is valid at once. A heading such as ",次数" thus
        // gives two cells, the first of them empty.
        std::vector<std::string> cells(1);
        for (char ch : line) {
            if (ch == ',')
                cells.emplace_back();
            else
                cells.back() += ch;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Compares the CSV files with the pane's own steps. Row 0 of the summary is the heading, so row k
// belongs to order k, and the last row is the overall level.
TEST(TrackRpmCsv, TheConstantRatioSummaryAndLevelTables) {
    RatioRunUp r(600.0, 6000.0, 200.0);
    CrPane& pane = r.pane;
    const TrackStepList& steps = pane.Steps();
    ASSERT_GT(steps.Count(), 20);
    GraphAppSettings app;
    // The expected values below are taken from the raw spectra of the steps, so the setting for
    // smoothed data in the files is switched off.
    app.csvSmoothingData = 0;
    SetGraphAppSettings(app);
    char name[MAX_PATH] = {};
    // The notice carries the caller's buffer in its third field and the pane writes the name
    // there. The last number selects the file: 34 is used for the level table and 31, in a later
    // test, for the pickup summary.
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_STREQ(name, "T001_00003_M001.CR-T-Track.ch2.CSV");
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/s.CSV";
    // The range is wider than the analysed one on both sides, so all steps go into the summary and
    // the mean can be compared with one over the whole list.
    ASSERT_EQ(pane.WritePickupCsv(path.c_str(), 500.0, 6100.0), 0);
    const auto rows = ReadCsvRows(path, "次数,ﾋﾟｰｸ,最大,最小,平均,単位");
    ASSERT_EQ(rows.size(), 5u);
    const int line = pane.CurveLine(0);
    double mean = 0.0;
    for (const TrackStep& st : steps.steps) mean += st.spectrum[line];
    mean /= steps.Count();
    const double last = steps.steps[steps.Count() - 1].spectrum[line];
    // Order 1 rises with the rotation, so its maximum is the last step's level and its minimum the
    // first step's.
    EXPECT_NEAR(std::atof(rows[1][2].c_str()), last, 1e-4);
    EXPECT_NEAR(last, steps.steps[steps.Count() - 1].value / 6000.0, 0.01);
    // The lowest at the first step the analysis reaches.
    const double first = steps.steps[0].value / 6000.0;
    // 0.15 is 900 rpm, so the analysis has to start near the lower end of the range.
    EXPECT_LT(first, 0.15);
    EXPECT_NEAR(std::atof(rows[1][3].c_str()), first, 0.01 * first);
    EXPECT_NEAR(std::atof(rows[1][4].c_str()), mean, 1e-4);
    EXPECT_EQ(std::atof(rows[1][1].c_str()), 0.0);  // a rising curve has no two extremes
    // Orders 2 and 3 are flat, so their mean is their level, and the peak column may show no more
    // than 1 % of ripple.
    for (int order : {2, 3}) {
        const double a = order == 2 ? 0.5 : 0.25;
        EXPECT_LT(std::atof(rows[order][1].c_str()), 0.01 * a) << order;
        EXPECT_NEAR(std::atof(rows[order][4].c_str()), a, 0.01 * a) << order;
    }
    EXPECT_EQ(rows[4][0], "OA");
    // The level table: a row per step, order 1 on its step's rotation / 6000.
    ASSERT_EQ(pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0), 0);
    const auto table = ReadCsvRows(path, ",次数");
    ASSERT_EQ(table.size(), static_cast<std::size_t>(steps.Count()) + 2);
    EXPECT_EQ(table[1], (std::vector<std::string>{"rpm", "1", "2", "3", "OA"}));
    for (std::size_t i = 2; i < table.size(); ++i)
        EXPECT_NEAR(std::atof(table[i][1].c_str()), std::atof(table[i][0].c_str()) / 6000.0, 0.01) << i;
    // Without its record: the record's channel named, nothing written.
    r.f.dm.ClearResampledData();
    const std::string gone = dir.path() + "/g.CSV";
    EXPECT_EQ(pane.WriteMatrixCsv(gone.c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->code, 0x111);
    char id[32] = {};
    EXPECT_EQ(pane.GetError()->text, std::string("ﾁｬﾈﾙ:") + FormatChannelName(id, r.record));
    EXPECT_FALSE(std::ifstream(gone).good());
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_STREQ(name, "T001_00003_M001.CR-T-Track.CSV");
}

// A key moves the cursor from drawn step to drawn step. With a thinning rate of 2 and steps of 100
// rpm that is 200 rpm a key; with thinning off it is 100.
TEST(TrackRpmCursors, ArrowKeysStepTheThinningRate) {
    RunUpFixture f;
    CbPane pane;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.fast3dOff = 0;
    s.thinningRate = 2;
    s.zCursors[0].position = 1000.0;
    s.zAxis = TrackAxis{0, 1000.0, 2000.0, 100.0, 10, 0, {}};
    pane.SetSettings(&s);
    FillSteps(
        pane.StepList(), 11, [](int i) { return 1000.0 + 100.0 * i; }, [](int, int) { return 0.5f; },
        [](int) { return 4; }, [](int) { return 0.5f; });
    // Chooses the cursor that the arrow keys move; the notices themselves only carry the key.
    pane.markers().SelectKeyCursor(0);
    std::vector<double> seen;
    for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) {
        pane.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, key, 0});
        seen.push_back(double{pane.GetSettings()->zCursors[0].position});
    }
    EXPECT_EQ(seen, (std::vector<double>{1200, 1400, 1600, 1400}));
    // Without thinning one step a key.
    pane.GetSettings()->fast3dOff = 1;
    pane.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    EXPECT_EQ(double{pane.GetSettings()->zCursors[0].position}, 1500.0);
}

TEST(TrackRpmCommands, ZoomAutoScaleAndTheUndoQuery) {
    RunUpFixture f;
    CbPane pane;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    StylePens(s);
    s.zAxis = TrackAxis{0, 0.0, 1000.0, 100.0, 10, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    pane.SetSettings(&s);
    pane.MarkUpToDate();
    // Answers 1 while a zoom can be taken back and 0 otherwise.
    auto query = [&] { return pane.HandleNotice(DisplayNotice{nullptr, kNoticeZoomQuery, 0, 0}); };
    EXPECT_EQ(query(), 0);
    // 120 rpm over 10 divisions: 12 a division, so the first item not below it, 20.
    const RECT plot = pane.Plot();
    // 60 of the 500 columns over the full height, which on an axis of 0 to 1000 rpm is 120 rpm.
    const RECT zoom{plot.left, plot.top, plot.left + 60, plot.bottom};
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeZoomToRect, reinterpret_cast<WPARAM>(&zoom), 0});
    EXPECT_EQ(double{pane.GetSettings()->zAxis.perDivision}, 20.0);
    EXPECT_EQ(query(), 1);
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeZoomBack, 0, 0});
    EXPECT_EQ(query(), 0);
    EXPECT_EQ(double{pane.GetSettings()->zAxis.perDivision}, 100.0);
    // Auto scale without steps: 0 .. 5000 by 500, the amplitude 0 .. 0.1 by 0.01.
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeAutoscale, 0, 0});
    const TrackGraphSettings& t = *pane.GetSettings();
    EXPECT_EQ(double{t.zAxis.minimum}, 0.0);
    EXPECT_EQ(double{t.zAxis.maximum}, 5000.0);
    EXPECT_EQ(double{t.zAxis.perDivision}, 500.0);
    EXPECT_NEAR(double{t.yAxis.minimum}, 0.0, 1e-12);
    EXPECT_NEAR(double{t.yAxis.maximum}, 0.1, 1e-12);
    EXPECT_NEAR(double{t.yAxis.perDivision}, 0.01, 1e-12);
}

// Saves and loads the same odd amplitude axis through both kinds of pane. The constant-ratio pane
// refits on loading: 0.12 by 0.05 truncates to 2 * 0.05 = 0.1, and ten divisions end at 0.6. The
// frequency pane has to return the record byte for byte.
TEST(TrackRpmLoad, TheConstantRatioPaneRefitsItsAmplitudeAxisTheFrequencyPaneKeepsIt) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("views.bin");
    // The ASSERT macros return from the function they stand in, here the lambda, so a failed save
    // skips the load but the test body goes on.
    auto saveAndLoad = [&](CGraph2D& from, CGraph2D& to) {
        {
            plat::File file;
            ASSERT_TRUE(file.Open(path, "wb"));
            ASSERT_EQ(from.SaveSettings(&file), 0);
            // The file is closed, and the close checked, before the same path is opened for
            // reading; otherwise buffered data might not be on disk yet.
            ASSERT_TRUE(file.Close());
        }
        plat::File file;
        ASSERT_TRUE(file.Open(path, "rb"));
        ASSERT_EQ(to.LoadSettings(&file, "2.00a"), 0);
    };
    CrPane ratio, ratioLoaded;
    ratio.GetSettings()->yAxis = TrackAxis{0, 0.12, 0.3, 0.05, 4, 0, {}};
    saveAndLoad(ratio, ratioLoaded);
    const TrackAxis& y = ratioLoaded.GetSettings()->yAxis;
    EXPECT_NEAR(double{y.minimum}, 0.1, 1e-12);
    EXPECT_NEAR(double{y.maximum}, 0.6, 1e-12);
    EXPECT_EQ(std::int32_t{y.divisions}, 10);
    FreqPane frequency, frequencyLoaded;
    frequency.GetSettings()->yAxis = TrackAxis{0, 0.12, 0.3, 0.05, 4, 0, {}};
    saveAndLoad(frequency, frequencyLoaded);
    EXPECT_EQ(std::memcmp(&frequencyLoaded.GetSettings()->yAxis, &frequency.GetSettings()->yAxis,
                          sizeof(TrackAxis)),
              0);
}

// Records what a pane tells its host, the cursor records copied as they were sent.
class RecordingHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Message numbers below 0x400 belong to the system, such as those sent while the window is
        // created. Leaving them out keeps `sent` to the panes' own messages in their order.
        if (message >= 0x400) sent.push_back(message);
        // The message carries a pointer to the sender's record, so the contents are copied here
        // and not the pointer.
        if (message == kMsgCursorSync) records.push_back(*reinterpret_cast<const CursorSyncRecord*>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const { return static_cast<int>(std::count(sent.begin(), sent.end(), message)); }
    std::vector<UINT> sent;
    std::vector<CursorSyncRecord> records;
};

// Packs the position as Windows does, x in the low word and y in the high one. The mask keeps the
// upper bits of a negative x out of y.
DisplayNotice Mouse(UINT code, int x, int y) {
    return DisplayNotice{nullptr, code, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF))};
}

// Eleven steps 10 ms apart over `from` .. `from` + 10 * `by`, the rotation axis on them, "Frame"
// on the second, "Range" on the last, thinning off.
template <class P>
void MarkerSteps(P& pane, double from, double by) {
    // Writes steps that sit exactly on the axis divisions. From 1000 by 100 the axis runs from
    // 1000 to 2000, "Frame" stands at 1100 and "Range" at 2000. Thinning is off so that a cursor
    // can stop on each of the eleven steps.
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.fast3dOff = 1;
    s.cursorSyncOff = 0;
    s.zAxis = TrackAxis{0, from, from + 10 * by, by, 10, 0, {}};
    s.zCursors[0].position = from + by;
    s.zCursors[1].position = from + 10 * by;
    pane.SetSettings(&s);
    FillSteps(
        pane.StepList(), 11, [&](int i) { return from + by * i; }, [](int, int) { return 0.5f; },
        [](int) { return 4; }, [](int) { return 0.5f; });
    pane.LayoutPanel();
}

template <class P>
int ColumnOf(P& pane, double v) {
    // Converts a rotation to its pixel column with the pane's current axis and expects the value
    // to lie on that axis.
    const RECT plot = pane.Plot();
    int x = 0;
    EXPECT_TRUE(ZToPixel(pane.GetSettings()->zAxis, plot, v, &x));
    return x;
}

// Follows a cursor from the mouse to the host and from the host's record into another pane. The
// panes share step times but not rotations, so the record has to carry the time: a cursor at 1800
// rpm here belongs at 3600 rpm there, both being step 8 at 80 ms.
TEST(TrackRpmMarkers, DragsAndKeysTellTheHostWithStepTimesAndOtherPanesFollow) {
    RunUpFixture f;
    RecordingHost host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    CrPane ratio(kPaneRect, 0, &host);
    FreqPane frequency(kPaneRect, 0, &host);
    MarkerSteps(ratio, 1000.0, 100.0);
    // The other pane's steps carry other rotations at the same times.
    MarkerSteps(frequency, 2000.0, 200.0);
    const RECT plot = ratio.Plot();
    const int y = (plot.top + plot.bottom) / 2;
    ratio.OnMessage(Mouse(WM_LBUTTONDOWN, ColumnOf(ratio, 1100.0), y));
    ASSERT_EQ(ratio.markers().dragCursor(), 0);
    // A column is worth 2 rpm, so the extra pixel puts the mouse beside the step. The cursor is
    // still expected on exactly 1700, which shows that it snaps to the steps.
    for (double v : {1500.0, 1700.0}) ratio.OnMessage(Mouse(WM_MOUSEMOVE, ColumnOf(ratio, v) + 1, y));
    ratio.OnMessage(Mouse(WM_LBUTTONUP, ColumnOf(ratio, 1700.0) + 1, y));
    EXPECT_EQ(double{ratio.GetSettings()->zCursors[0].position}, 1700.0);
    // Each move sends the range message and then the record; letting go adds the end of the drag
    // and no further record.
    EXPECT_EQ(host.sent, (std::vector<UINT>{kMsgTrackingRange, kMsgCursorSync, kMsgTrackingRange,
                                            kMsgCursorSync, kMsgTrackingDragEnded}));
    ASSERT_EQ(host.records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CursorSyncRecord& r = host.records[i];
        EXPECT_EQ(r.valid, kCursorSyncTime);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.index[0], 0);
        EXPECT_DOUBLE_EQ(r.position[0], i == 0 ? 50.0 : 70.0);
    }
    // A key moves one step: 0x420 and the record, no release.
    host.sent.clear();
    ratio.HandleNotice(DisplayNotice{nullptr, WM_KEYDOWN, VK_RIGHT, 0});
    EXPECT_EQ(host.sent, (std::vector<UINT>{kMsgTrackingRange, kMsgCursorSync}));
    EXPECT_DOUBLE_EQ(host.records.back().position[0], 80.0);

    // The other pane's "Frame" goes to its step at that time and nothing is sent back.
    host.sent.clear();
    const CursorSyncRecord moved = host.records.back();
    // Hands a record to the frequency pane as the host would and returns where both cursors stand
    // afterwards, so one comparison shows what moved and what stayed.
    auto follow = [&](const CursorSyncRecord& r) {
        frequency.HandleNotice(DisplayNotice{nullptr, kNoticeCursorSync, reinterpret_cast<WPARAM>(&r), 0});
        return std::make_pair(double{frequency.GetSettings()->zCursors[0].position},
                              double{frequency.GetSettings()->zCursors[1].position});
    };
    // 80 ms is step 8, at 2000 + 8 * 200 = 3600 rpm. "Range" keeps its 4000.
    EXPECT_EQ(follow(moved), std::make_pair(3600.0, 4000.0));
    EXPECT_TRUE(host.sent.empty());
    // A T-Y pane's cursors (times in ms, 0 and 1) move "Frame" and "Range".
    CursorSyncRecord ty = MakeCursorSyncRecord(kCursorSyncTime, 0, 20.0);
    AddCursorSyncEntry(ty, 1, 90.0);
    // 20 ms is step 2 at 2400 rpm and 90 ms is step 9 at 3800 rpm. Both differ from the earlier
    // positions, so the checks that follow can tell whether anything moved again.
    EXPECT_EQ(follow(ty), std::make_pair(2400.0, 3800.0));
    // Records that are not this pane's, or empty, or with following off: nothing moves.
    frequency.GetSettings()->cursorSyncOff = 1;
    EXPECT_EQ(follow(moved), std::make_pair(2400.0, 3800.0));
    frequency.GetSettings()->cursorSyncOff = 0;
    EXPECT_EQ(follow(MakeCursorSyncRecord(kCursorSyncFrequency, 0, 80.0)), std::make_pair(2400.0, 3800.0));
    EXPECT_EQ(follow(MakeCursorSyncRecord(kCursorSyncTime, -1, 0.0)), std::make_pair(2400.0, 3800.0));
    EXPECT_TRUE(host.sent.empty());
}

// The condition block's lines between "解析ﾁｬﾈﾙ" and the table, as written.
std::vector<std::string> ConditionLines(const std::string& path) {
    // Copies from the analysis channel line up to and including the range line. If the range line
    // is missing, the rest of the file is returned; if the channel line is missing, nothing is.
    // rfind(text, 0) == 0 tests whether a line starts with the text.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    bool on = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        on = on || line.rfind("解析ﾁｬﾈﾙ,", 0) == 0;
        if (on && line.rfind("範囲(", 0) == 0) {
            lines.push_back(line);
            break;
        }
        if (on) lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// The two kinds of pane write different condition blocks. The constant-ratio form takes the
// coupling and the highest order from the resampled record and names the order resolution; the
// frequency form takes the coupling from the settings and names the FFT lines and the sampling
// rate.
TEST(TrackRpmCsv, NamesByTheirLengthAndBothConditionForms) {
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/c.CSV";
    {
        RatioRunUp r(1000.0, 3000.0, 200.0);
        // Changed in the record and not in the settings, because the AC entry at the end of the
        // channel line is expected to come from the record.
        FindTrackResampled(r.f.dm, r.record)->header.resampledChan.acFlag = 0;
        TrackGraphSettings& s = *r.pane.GetSettings();
        s.windowKind = 3;
        s.windowParam = 50.0f;
        s.amplitudeType = 4;
        s.weighting = 1;
        ASSERT_EQ(r.pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0), 0);
        const auto lines = ConditionLines(path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ",AC");
        // The line names the resampled record; the file name its source channel.
        char id[32] = {};
        EXPECT_EQ(lines[0].rfind(std::string("解析ﾁｬﾈﾙ,") + FormatChannelName(id, r.record) + ",", 0), 0u)
            << lines[0];
        EXPECT_TRUE(HasLine(lines, "窓関数,指数(%),50"));
        EXPECT_TRUE(HasLine(lines, "Y軸単位,dB(A)"));
        EXPECT_TRUE(HasLine(lines, "次数分解能,2"));
        // The highest order is the record's, whatever the settings hold.
        const float recordOrder = FindTrackResampled(r.f.dm, r.record)->header.resampledChan.maxOrder;
        const float settingsOrder = s.maxOrder;
        // The check below can only show where the number comes from if the two sources differ.
        ASSERT_NE(recordOrder, settingsOrder);
        char order[32];
        std::snprintf(order, sizeof order, "最大解析次数,%g", static_cast<double>(recordOrder));
        EXPECT_TRUE(HasLine(lines, order)) << recordOrder;
        for (const std::string& l : lines) EXPECT_NE(l.rfind("FFT分解能", 0), 0u) << l;

        // The name keeps its channel while title, parts and extension fit in 256 bytes.
        const std::string parts = ".CR-T-Track.ch2";
        char name[MAX_PATH] = {};
        // The parts are 15 characters long. A title of 237 gives 237 + 15 + 4 = 256 and keeps
        // them; one more character gives 257, and the name falls back to title and extension.
        for (std::size_t length : {256 - 4 - parts.size(), 256 - 3 - parts.size()}) {
            const std::string title(length, 'T');
            r.f.dm.fileName = title + ".MXD";
            r.pane.HandleNotice(
                DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
            EXPECT_EQ(std::string(name),
                      length + parts.size() + 4 <= 256 ? title + parts + ".CSV" : title + ".CSV");
        }
        // A file name without extension as long as the caller's buffer allows: the name is cut
        // within it.
        struct {
            char name[MAX_PATH];
            char guard[8];
        } buffer;
        // Filling everything with 'g' makes both faults visible: a missing terminator lets strlen
        // run past the name, and a write beyond the buffer changes the guard.
        std::memset(&buffer, 'g', sizeof buffer);
        r.f.dm.fileName = std::string(MAX_PATH - 1, 'T');
        r.pane.HandleNotice(
            DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(buffer.name), 34});
        // The longest text that fits with its terminator. The title alone fills it, so nothing is
        // left for the extension.
        EXPECT_EQ(std::strlen(buffer.name), MAX_PATH - 1u);
        EXPECT_EQ(std::string(buffer.guard, 8), std::string(8, 'g'));
    }
    FrequencyRunUp r;
    r.Track(100.0);
    TrackGraphSettings& s = *r.pane.GetSettings();
    s.dcIncluded = 0;
    s.windowKind = 1;
    ASSERT_EQ(r.pane.WritePickupCsv(path.c_str(), 0.0, 0.0), 0);
    const auto lines = ConditionLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("解析ﾁｬﾈﾙ,ch2,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ",AC");
    EXPECT_TRUE(HasLine(lines, "FFT分解能,400"));
    EXPECT_TRUE(HasLine(lines, "窓関数,ﾊﾆﾝｸﾞ"));
    EXPECT_TRUE(HasLine(lines, "Y軸単位,0-P"));
    // The frequency form: the sampling rate, no order lines; the tables name frequencies.
    auto starting = [&](const std::string& head) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(starting("ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),"));
    EXPECT_FALSE(starting("最大解析次数,"));
    EXPECT_FALSE(starting("次数分解能,"));
    const std::string summary = mvxtest::ReadBytes(path);
    // Searching with the line ends on both sides makes sure that the heading is a whole line and
    // that the file uses carriage return and line feed.
    EXPECT_NE(summary.find("\r\n周波数(Hz),ﾋﾟｰｸ,最大,最小,平均,単位\r\n"), std::string::npos);
    ASSERT_EQ(r.pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0), 0);
    EXPECT_NE(mvxtest::ReadBytes(path).find("\r\n,周波数(Hz)\r\nrpm,"), std::string::npos);
    char name[MAX_PATH] = {};
    r.pane.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 31});
    EXPECT_STREQ(name, "T001_00003_M001.Pickup.Freq-T-Track.ch2.CSV");
}

// The limits are handed over the wrong way round for an analysis that rises. Both files have to
// put them in the direction of the analysis, in the condition line as well as in the rows.
TEST(TrackRpmCsv, AReversedRangeOnARisingAnalysisIsWrittenRising) {
    RatioRunUp r(1000.0, 3000.0, 200.0);
    GraphAppSettings app;
    app.csvSmoothingData = 0;
    SetGraphAppSettings(app);
    mvxtest::TempDir dir;
    const std::string path = dir.path() + "/r.CSV";
    ASSERT_EQ(r.pane.WriteMatrixCsv(path.c_str(), 3000.0, 1000.0), 0);
    EXPECT_TRUE(HasLine(ConditionLines(path), "範囲(rpm),1000,<->,3000"));
    const auto table = ReadCsvRows(path, ",次数");
    // Two heading rows and at least three steps, so that the loop below has an order to check.
    ASSERT_GT(table.size(), 4u);
    double last = 0.0;
    for (std::size_t i = 2; i < table.size(); ++i) {
        const double v = std::atof(table[i][0].c_str());
        EXPECT_GT(v, last) << i;
        EXPECT_GE(v, 1000.0);
        EXPECT_LE(v, 3000.0);
        last = v;
    }
    // The summary over the same range counts the same steps as the level table.
    ASSERT_EQ(r.pane.WritePickupCsv(path.c_str(), 3000.0, 1000.0), 0);
    EXPECT_TRUE(HasLine(ConditionLines(path), "範囲(rpm),1000,<->,3000"));
}

// A write that fails must leave an existing file as it was, report the path as its error text and
// give back -1. The two files have their own codes, 0x100 for the summary and 0x110 for the level
// table.
TEST(TrackRpmCsv, AFailedWriteNamesThePathAndKeepsTheOlderFile) {
    RatioRunUp r(1000.0, 3000.0, 200.0);
    mvxtest::TempDir dir;
    for (bool table : {false, true}) {
        const std::string path = dir.File(table ? "m.CSV" : "p.CSV");
        ASSERT_TRUE(mvxtest::WriteBytes(path, "older"));
        int result = 0;
        {
            // The full disk is simulated only while this object lives. The block ends before the
            // file is read back, so the check itself is not affected.
            mvxtest::FullDisk full;
            result = table ? r.pane.WriteMatrixCsv(path.c_str(), 0.0, 0.0)
                           : r.pane.WritePickupCsv(path.c_str(), 0.0, 0.0);
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(r.pane.GetError()->code, table ? 0x110 : 0x100);
        EXPECT_EQ(r.pane.GetError()->text, path);
        EXPECT_EQ(mvxtest::ReadBytes(path), "older");
    }
    // The exact list of names also shows that no temporary file is left behind by the failed
    // writes.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"m.CSV", "p.CSV"}));
    // A folder that is not there: the same codes and nothing created.
    const std::string missing = dir.path() + "/no/such/t.CSV";
    EXPECT_EQ(r.pane.WriteMatrixCsv(missing.c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(r.pane.GetError()->code, 0x110);
    EXPECT_EQ(r.pane.GetError()->text, missing);
}

}  // namespace
