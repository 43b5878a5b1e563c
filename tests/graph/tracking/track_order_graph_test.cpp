// The order-spectrum panes on the recorded run-up: what a draw puts on the recording DC, the
// layout in character cells, the time bar stepping through the steps, the axis commands of the
// side panel and the notices that answer the frame.
#include "graph/tracking/track_order_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graph/core/column_reduction.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/tracking/run_up_fixture.h"
#include "manager/view_types.h"
#include "platform/message_box.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using namespace tracktest;

// All panes in these tests get this 1000 by 600 rectangle, so pixel positions derived from the
// plot and panel rectangles repeat from run to run.
constexpr RECT kView{0, 0, 1000, 600};

// The pane with its step list in reach.
class OrderPane : public CCbTrack2DGraph {
public:
    // Layout 0 is the full-width pane and 6 the half-width one; LayoutInCharacterCells passes
    // both.
    explicit OrderPane(int layout = 0) : CCbTrack2DGraph(layout, 0, nullptr) {
        SetRect(kView);
        SetId(3);
    }
    // Writable access to the list, so that a test can push hand-made steps or clear them without
    // running an analysis.
    TrackStepList& StepList() { return steps_; }
    TrackDisplayOptions& Options() { return displayOptions_; }
};

// The constructor only hands over the settings. A test that needs analysed steps calls Apply()
// itself; the tests with hand-made steps leave it out, so their list starts empty.
struct TrackOrderGraphTest : ::testing::Test {
    TrackOrderGraphTest() {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        pane.SetSettings(&s);
    }
    // The pane as the frame shows it after the settings dialog: analysed, auto-scaled.
    void Apply() { pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0}); }
    std::vector<std::string> Texts() { return mvxtest::Texts(dc); }
    bool Shows(const std::string& text) { return mvxtest::HasText(dc, text); }

    RunUpFixture f;
    OrderPane pane;
    CRecordingDC dc;
};

TEST_F(TrackOrderGraphTest, ARunUpStepDrawsOnePolylineOfThinnedColumnsWithItsTexts) {
    Apply();
    // 1000 to 3000 rpm in steps of 100, both ends included: 2000 / 100 + 1 = 21.
    ASSERT_EQ(pane.Steps().Count(), 21);
    TrackGraphSettings* s = pane.GetSettings();
    // The unary plus makes a temporary, so gtest's reference parameters bind to a copy and not to
    // the field itself.
    EXPECT_EQ(+s->autoScaleOff, 1);
    pane.SetTimePosition(2000.0);
    pane.Draw(&dc, 0);
    // These point into the DC's own call list, so they must be used before the calls are cleared
    // or the next draw adds to them.
    std::vector<const CRecordingDC::Call*> lines;
    for (const auto& call : dc.calls())
        // The curve; the cursors' handles are closed outlines of four points.
        if (call.op == "Polyline" && call.points.size() > 4) lines.push_back(&call);
    ASSERT_EQ(lines.size(), 1u);
    // Counts the curve's points by pixel column: however many spectrum lines fall on one column,
    // thinning may leave at most four points there.
    std::map<int, int> perColumn;
    for (const POINT& p : lines[0]->points) ++perColumn[p.x];
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    // Order 1 (amplitude 1.0) stands highest.
    RECT plot;
    pane.GetPlotRect(&plot);
    // Pixel y grows downwards, so the smallest y is the highest peak.
    const auto top = std::min_element(lines[0]->points.begin(), lines[0]->points.end(),
                                      [](POINT a, POINT b) { return a.y < b.y; });
    int x1 = 0;
    // Order 1 is mapped through the axis limits that auto scale left in the settings, so the check
    // holds whatever maximum was chosen.
    ASSERT_TRUE(XValueToPixel(plot, s->xAxis.minimum, s->xAxis.maximum, 1.0, &x1));
    EXPECT_NEAR(top->x, x1, 1);
    EXPECT_TRUE(Shows("0ord"));
    EXPECT_TRUE(Shows(std::to_string(static_cast<int>(s->xAxis.maximum)) + "ord"));
    char y[32];
    std::snprintf(y, sizeof y, "%.4f", s->yAxis.maximum);
    EXPECT_TRUE(Shows(y));
    EXPECT_TRUE(Shows("定幅T 回転次数比    "));
    EXPECT_TRUE(Shows("0-P     "));
    EXPECT_TRUE(Shows("Avg.OFF "));
    EXPECT_TRUE(Shows("1/400   "));
    EXPECT_TRUE(Shows("Z"));
    char z[32];
    // The box pads the value to eight characters; a step of exactly 2000 would read as four blanks
    // and "2000". The value comes from the step found for the time position, since analysed steps
    // are only near their nominal rpm.
    std::snprintf(z, sizeof z, "%8g", pane.Steps().steps[pane.FindStepByValue(pane.GetTimePosition())].value);
    EXPECT_TRUE(Shows(z));
    // Logarithmic Y labels are powers of ten.
    dc.ClearCalls();
    // On a logarithmic axis the fourth field counts decades: 0.001 to 1.0 makes three, and the
    // labels at the two ends are 1E-3 and 1E+0.
    s->yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
    pane.Draw(&dc, 0);
    EXPECT_TRUE(Shows("1E-3"));
    EXPECT_TRUE(Shows("1E+0"));
}

TEST_F(TrackOrderGraphTest, APrintoutCarriesTheAnalysisRangeUnderTheInformation) {
    Apply();
    // A DC of the printer kind, separate from the fixture's dc, so the screen draw further down
    // starts with no calls of the printout in its list.
    CRecordingDC printer(DC_KIND_PRINTER);
    pane.Draw(&printer, 0);
    std::vector<const CRecordingDC::Call*> range;
    for (const auto& call : printer.calls())
        if (call.op == "TextOut" && (call.text.rfind("Rng:", 0) == 0 || call.text.rfind(" ～ ", 0) == 0 ||
                                     call.text.rfind(" ⊿ ", 0) == 0))
            range.push_back(&call);
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0]->text, "Rng:1000rpm");
    EXPECT_EQ(range[1]->text, " ～ 3000rpm");
    EXPECT_EQ(range[2]->text, " ⊿ 100rpm");
    const RECT last = pane.layout().infoBoxes.back();
    EXPECT_EQ(range[0]->points[0].x, last.left);
    // One text row is 12 pixels, the cell height that LayoutInCharacterCells also counts in.
    EXPECT_EQ(range[1]->points[0].y - range[0]->points[0].y, 12);
    // The screen's texts leave it out.
    pane.Draw(&dc, 0);
    EXPECT_FALSE(Shows("Rng:1000rpm"));
}

TEST_F(TrackOrderGraphTest, TheTimeBarStepsThroughTheSteps) {
    Apply();
    double start = 0.0, end = 0.0;
    int frames = 0;
    // For this graph the range is in the rotation unit, here rpm, although the notices and methods
    // speak of time.
    ASSERT_TRUE(pane.GetAnalysisRange(&start, &end, &frames));
    EXPECT_EQ(start, 1000.0);
    EXPECT_EQ(end, 3000.0);
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(pane.GetTimeStep(), 100.0);
    // A value between two steps is shown as a step's own value, 2050 as about 2000; values outside
    // the range go to the nearer end, 500 to 1000 and 9000 to 3000.
    for (const auto& [sent, shown] :
         std::vector<std::pair<double, double>>{{2050.0, 2000.0}, {500.0, 1000.0}, {9000.0, 3000.0}}) {
        // The notice carries the address of the double, not its value, so the number needs a
        // variable that lives through the call.
        double value = sent;
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeTimePosition, reinterpret_cast<WPARAM>(&value), 0});
        // The 2 rpm allow for step values that come from the analysis and not from the nominal
        // grid.
        EXPECT_NEAR(pane.GetTimePosition(), shown, 2.0) << sent;
        EXPECT_EQ(+pane.GetSettings()->rangeSelStart, pane.GetTimePosition());
    }
    // The time-range query: one 40-byte record with the steps' times.
    pane.GetSettings()->rangeSelStart = pane.Steps().steps[10].value;  // about 2000 rpm
    // Index 15 is 1000 + 15 x 100, about 2500 rpm.
    pane.GetSettings()->rangeSelEnd = pane.Steps().steps[15].value;
    // The notice returns an address as an integer; it is checked for null before any field is
    // read.
    const auto* answer = reinterpret_cast<const TrackTimeRangeAnswer*>(
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeRangeGet, 0, 0}));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->word, 0);
    // TimeAtRpm() answers in seconds and the record holds milliseconds, hence the factor 1000.
    EXPECT_NEAR(answer->startMs, f.run.TimeAtRpm(2000.0) * 1000.0, 30.0);
    EXPECT_NEAR(answer->endMs, f.run.TimeAtRpm(2500.0) * 1000.0, 30.0);
    char kind[16] = {};
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, reinterpret_cast<WPARAM>(kind), 0});
    EXPECT_STREQ(kind, "CB-T-2D");
    // Without a buffer to write the name into, the notice answers 0.
    EXPECT_EQ(pane.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, 0, 0}), 0);
}

TEST_F(TrackOrderGraphTest, AFailedSaveOfTheSmoothedRotationShowsOneBoxWithItsPath) {
    TrackGraphSettings* s = pane.GetSettings();
    s->rotationSource.channel = kRpm;
    s->rotationSource.inputKind = 2;
    s->rotationSource.smoothing = 1;
    // The folder has to be set before Apply(), because the analysis it starts is what tries to
    // save the smoothed rotation.
    f.dm.SetDataFolder("/nonexistent-walk-folder");
    // Catches the message boxes raised during its lifetime, so it must exist before Apply().
    plat::ScopedMessageBoxResponder boxes;
    Apply();
    // The failed save does not stop the analysis: the steps are there all the same.
    EXPECT_GT(pane.Steps().Count(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("/nonexistent-walk-folder"), std::string::npos)
        << boxes.boxes()[0].text;
    pane.Draw(&dc, 0);
    // Drawing does not raise the box again; the count stays at one.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(TrackOrderGraphTest, StepLookupsFollowTheRangeDirection) {
    TrackGraphSettings* s = pane.GetSettings();
    // Start above end makes a falling range, so the steps below run from 3000 down to 1000.
    s->rangeStart = 3000.0;
    s->rangeEnd = 1000.0;
    TrackStepList& list = pane.StepList();
    // An empty list has no step to find and gives -1.
    EXPECT_EQ(pane.FindStepByValue(2000.0), -1);
    for (int k = 0; k <= 20; ++k) {
        TrackStep step;
        step.value = 3000.0f - 100.0f * k;
        step.timeMs = 100.0 * k;
        // The last step is shorter than the others, so a lookup over the longest step can be told
        // from one that uses the last: 51 lines end at index 50, 41 at index 40.
        step.lineCount = k == 20 ? 41 : 51;
        list.steps.push_back(step);
    }
    struct Case {
        double value;
        int step;
    };
    // The nearest step wins: 2960 is 40 from step 0 and 60 from step 1, while 2940 is the reverse.
    // 3100 and 500 lie outside the range and hold at the first and last step.
    for (const Case c : {Case{2960.0, 0}, Case{2940.0, 1}, Case{3100.0, 0}, Case{500.0, 20}, Case{2000.0, 10},
                         Case{1999.0, 10}})
        EXPECT_EQ(pane.FindStepByValue(c.value), c.step) << c.value;
    EXPECT_EQ(pane.FindStepByTime(-5.0), 0);
    // 250 ms is midway between step 2 at 200 ms and step 3 at 300 ms; the earlier one is taken.
    EXPECT_EQ(pane.FindStepByTime(250.0), 2);
    // Orders to lines at a spacing of 1; -1 takes the step with more lines.
    EXPECT_EQ(pane.FindLineByOrder(1.1, 0), 1);
    EXPECT_EQ(pane.FindLineByOrder(-1.0, 0), 0);
    EXPECT_EQ(pane.FindLineByOrder(60.0, -1), 50);
    // Valid step indices end at 20, so 21 finds no line.
    EXPECT_EQ(pane.FindLineByOrder(60.0, 21), -1);
}

TEST_F(TrackOrderGraphTest, AxisCommandsInWholeScaleSteps) {
    Apply();
    TrackGraphSettings* s = pane.GetSettings();
    RECT plot;
    pane.GetPlotRect(&plot);
    // A logarithmic Y zoom from 0.02 (bottom edge) to 3 (top edge).
    s->yAxis = TrackAxis{1, 0.001, 10.0, 4.0, 4, 0, {}};
    int bottom = 0, top = 0;
    // Repeats the limits just put into the settings, so that the two values can be turned into
    // pixel offsets on the same axis.
    PlotAxisRange y{1, 0.001, 10.0, 4.0, 4};
    ASSERT_TRUE(AxisValueToOffset(y, 0.02, plot.bottom - plot.top, &bottom));
    ASSERT_TRUE(AxisValueToOffset(y, 3.0, plot.bottom - plot.top, &top));
    // Offsets count upwards from the plot's bottom edge, so they are subtracted from it: the
    // larger offset, that of 3.0, becomes the top of the rectangle.
    const RECT zoom{plot.left + 10, plot.bottom - top, plot.left + 40, plot.bottom - bottom};
    ASSERT_EQ(pane.Scales().ZoomToRect(zoom), 0);
    // The zoom opens out to whole decades: 0.02 goes down to 0.01 and 3 up to 10, which leaves
    // three decades.
    EXPECT_DOUBLE_EQ(s->yAxis.minimum, 0.01);
    EXPECT_DOUBLE_EQ(s->yAxis.maximum, 10.0);
    EXPECT_EQ(+s->yAxis.perDivision, 3.0);
    EXPECT_TRUE(pane.Scales().CanUndoZoom());
    pane.Scales().UndoZoom();
    EXPECT_DOUBLE_EQ(s->yAxis.minimum, 0.001);
    EXPECT_FALSE(pane.Scales().CanUndoZoom());
    // A rectangle wholly outside the plot is refused with -1.
    EXPECT_EQ(pane.Scales().ZoomToRect(RECT{-50, -50, -10, -10}), -1);
    // "X軸 x2" on the first entry keeps it; "X軸 1/2" on the last keeps the last.
    s->xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
    pane.Scales().StepScale(kNoticeTimeAxisIn);
    EXPECT_EQ(+s->xAxis.perDivision, 1.0);
    s->xAxis = TrackAxis{0, 0.0, 800.0, 80.0, 10, 0, {}};
    pane.Scales().StepScale(kNoticeTimeAxisOut);
    EXPECT_EQ(+s->xAxis.perDivision, 80.0);
    // Auto scale: the orders of the longest step from 0, the shown step's levels.
    s->yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    // Choosing the step comes first, since the Y scale is taken from the levels of the step shown.
    pane.SetTimePosition(2000.0);
    pane.Scales().AutoScale();
    EXPECT_EQ(+s->xAxis.minimum, 0.0);
    // 11 orders over 10 divisions would be 1.1 each, which goes up to 2.
    EXPECT_EQ(+s->xAxis.perDivision, 2.0);  // 11 lines of 1 order over 10 divisions
    EXPECT_EQ(+s->yAxis.minimum, 0.0);
    EXPECT_NEAR(s->yAxis.perDivision, 0.1, 1e-12);  // 0-P up to 1.0
    // Without steps: 10 orders over 10 divisions.
    pane.StepList().Clear();
    pane.Scales().AutoScale();
    EXPECT_EQ(+s->xAxis.perDivision, 1.0);
}

TEST_F(TrackOrderGraphTest, LogarithmicAutoScaleKeepsAtMostSixDecades) {
    TrackGraphSettings* s = pane.GetSettings();
    struct Case {
        float low, high;
        double minimum, maximum, decades;
    };
    // First case: 0.00003 goes down to 0.00001 and 0.5 up to 1, five decades. Second case: a top
    // of exactly 10 goes on to 100, and the six-decade limit then puts the bottom at 100 / 1e6 =
    // 0.0001, far above the lowest value.
    for (const Case c : {Case{0.00003f, 0.5f, 0.00001, 1.0, 5.0}, Case{1e-9f, 10.0f, 0.0001, 100.0, 6.0}}) {
        // Drops the previous case's step before the values it points into are replaced.
        pane.StepList().Clear();
        pane.StepList().values = {c.low, c.high};
        TrackStep step;
        step.value = 1000.0f;
        step.lineCount = 2;
        // The step only points into the list's values, so these must be filled first and not
        // resized afterwards.
        step.spectrum = pane.StepList().values.data();
        pane.StepList().steps.push_back(step);
        s->yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
        // Equals the step's value, so that this step is the one shown.
        s->zAxis.minimum = 1000.0;
        pane.Scales().AutoScale();
        // The tolerance is relative, because a fixed one would mean little for limits as small as
        // 0.00001.
        EXPECT_NEAR(s->yAxis.minimum, c.minimum, c.minimum * 1e-9) << c.low;
        EXPECT_NEAR(s->yAxis.maximum, c.maximum, c.maximum * 1e-9) << c.low;
        EXPECT_EQ(+s->yAxis.perDivision, c.decades) << c.low;
    }
}

TEST_F(TrackOrderGraphTest, LayoutInCharacterCells) {
    struct Case {
        int layout;
        bool half;
    };
    for (const Case c : {Case{0, false}, Case{6, true}}) {
        OrderPane p(c.layout);
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        p.SetSettings(&s);
        ASSERT_EQ(p.IsHalfWidth(), c.half) << c.layout;
        // Nothing is drawn in this test, so the layout is computed by hand before its boxes are
        // read.
        p.LayoutPanel();
        const TrackOrderLayout& l = p.layout();
        RECT info, plot, paneRect;
        p.GetInfoPanelRect(&info);
        p.GetPlotRect(&plot);
        p.GetPaneRect(&paneRect);
        const int h = 12, cw = 6;
        // The cursor table starts 4 x 12 + 6 = 54 pixels below the panel's top at full width and 6
        // x 12 + 6 = 78 at half width.
        const int firstRow = c.half ? info.top + 6 * h + 6 : info.top + 4 * h + 6;
        // At half width a table row takes two lines of text, 24 pixels.
        const int rowHeight = c.half ? 2 * h : h;
        ASSERT_FALSE(l.cursorTableBoxes.empty());
        EXPECT_EQ(l.cursorTableBoxes[0].top, firstRow);
        // Integer division: a row that would only partly fit at the bottom is not counted.
        EXPECT_EQ(l.cursorRowCount, (info.bottom - firstRow) / rowHeight);
        EXPECT_EQ(l.rangeBox.size(), c.half ? 2u : 1u);
        EXPECT_EQ(l.zBoxes[0].top, info.top + (c.half ? 3 : 2) * h + 6);
        EXPECT_EQ(l.infoBoxes.size(), 12u);
        EXPECT_EQ(l.infoBoxes[1].left, paneRect.left + (c.half ? 2 : 5) * cw);
        EXPECT_EQ(l.infoBoxes[7].top, plot.top + (c.half ? 9 : 7) * h);
    }
}

TEST_F(TrackOrderGraphTest, AcMarkStaysVisibleAtTheEndOfTheChannelBox) {
    ChanInfo* info = f.dm.GetChanInfo(f.dm.FindChanInfo(kSignal));
    // Thirty characters, more than the 20-byte text looked for below can hold.
    std::strcpy(info->name, "a very long channel title here");
    TrackGraphSettings* s = pane.GetSettings();
    s->dcIncluded = 0;
    Apply();
    pane.Draw(&dc, 0);
    bool marked = false;
    // The mark fills bytes 17 to 19 of a 20-byte text, so it is the title that loses its end, not
    // the mark.
    for (const std::string& t : Texts()) marked = marked || (t.size() == 20 && t.substr(17) == "(AC");
    EXPECT_TRUE(marked);
}

}  // namespace

namespace {

// A pane showing one step of its own values, drawn curve only.
class CurvePane : public CCbTrack2DGraph {
public:
    // Fills by hand the step, line spacing, axes and point buffer that DrawCurve() is given here
    // in place of an analysis. The step points into this object's values, which must therefore not
    // be resized later.
    CurvePane(std::vector<float> v, double spacing, TrackAxis x, TrackAxis y)
        : CCbTrack2DGraph(0, 0, nullptr), values(std::move(v)) {
        SetRect(kView);
        TrackStep step;
        step.value = 1000.0f;
        step.lineCount = static_cast<int>(values.size());
        step.spectrum = values.data();
        steps_.steps.push_back(step);
        request_.lineSpacing = spacing;
        settings_.zAxis.minimum = 1000.0;
        settings_.xAxis = x;
        settings_.yAxis = y;
        RECT plot;
        GetPlotRect(&plot);
        // Four points for each pixel column of the plot, the most that thinning leaves, and 100 to
        // spare. The plot rectangle is known only after SetRect().
        pointBuffer_.assign(static_cast<std::size_t>(4 * (plot.right - plot.left) + 100), POINT{});
    }
    void Curve(CDC* dc) { DrawCurve(dc); }
    // The curve thinned point by point, every line of the axis range in turn.
    std::vector<POINT> PlainCurve() {
        RECT plot;
        GetPlotRect(&plot);
        const double spacing = request_.lineSpacing;
        const AxisOffsetMap x = MakeAxisOffsetMap(axes().x().Range(), plot.right - plot.left);
        const AxisOffsetMap y = MakeAxisOffsetMap(axes().y().Range(), plot.bottom - plot.top);
        const int n = static_cast<int>(values.size());
        // One line before the axis range and one after it are taken too, within the lines that
        // exist. With a minimum of 10 at a spacing of 0.5 the first is 20 - 1 = 19; with 900 lines
        // on an axis to 3000 the last is 899.
        const int first = std::max(0, static_cast<int>(std::trunc(settings_.xAxis.minimum / spacing)) - 1);
        const int last = std::min(n - 1, static_cast<int>(std::trunc(settings_.xAxis.maximum / spacing)) + 1);
        std::vector<POINT> buffer(pointBuffer_.size());
        CColumnThinner thinner;
        thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
        for (int i = first; i <= last && !thinner.IsFull(); ++i) {
            int px = 0, h = 0;
            // A line that has no place on an axis, such as a NaN or a value at or below zero on a
            // logarithmic one, is passed over and its neighbours are joined.
            if (!x.Offset(i * spacing, &px) || !y.Offset(values[i], &h)) continue;
            // Heights beyond the 16-bit range are held 100 inside its limits, at -32668 or 32667,
            // as for 1e9 on an axis that ends at 1e-4.
            thinner.Add(plot.left + px, plot.bottom - (h < -32768 ? -32668 : h > 32767 ? 32667 : h));
        }
        // Finish() gives the number of points kept; the rest of the buffer is cut off.
        buffer.resize(static_cast<std::size_t>(thinner.Finish()));
        return buffer;
    }
    std::vector<float> values;
};

}  // namespace

// The curve's points equal those of thinning every line in turn: many lines a column and fewer
// lines than columns, NaNs and infinities passed over, values far off the plot held, a
// logarithmic axis with lines at or below zero, a falling value axis, lines ending inside the plot.
TEST(TrackOrderCurveTest, PointsEqualThoseOfThinningEveryLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The fixed seed repeats the same levels in every run. One generator serves all cases in turn,
    // so adding or resizing a case changes the values of those after it.
    std::mt19937 random(11);
    // Reaches a little past 0 and 1, so that some points fall outside the linear axes at both
    // ends.
    std::uniform_real_distribution<float> level(-0.1f, 1.1f);
    struct Case {
        const char* name;
        int lines;
        double spacing;
        TrackAxis x, y;
        int specials;  // 1 NaNs and infinities, 2 far values, 3 zeros and negatives
    } cases[] = {
        {"dense", 12801, 0.25, TrackAxis{0, 0.0, 3200.0, 320.0, 10, 0, {}},
         TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}}, 0},
        {"sparse", 150, 0.5, TrackAxis{0, 0.0, 40.0, 4.0, 10, 0, {}}, TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}},
         0},
        {"not finite", 6401, 0.5, TrackAxis{0, 10.0, 2000.0, 199.0, 10, 0, {}},
         TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}}, 1},
        {"far", 6401, 0.5, TrackAxis{0, 0.0, 3200.0, 320.0, 10, 0, {}},
         TrackAxis{0, 0.0, 1e-4, 1e-5, 10, 0, {}}, 2},
        {"log", 6401, 0.5, TrackAxis{0, 0.0, 3200.0, 320.0, 10, 0, {}},
         TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}}, 3},
        {"falling", 3001, 1.0, TrackAxis{0, 0.0, 3000.0, 300.0, 10, 0, {}},
         TrackAxis{0, 1.0, 0.0, -0.1, 10, 0, {}}, 0},
        {"short", 900, 1.0, TrackAxis{0, 0.0, 3000.0, 300.0, 10, 0, {}},
         TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> values(static_cast<std::size_t>(c.lines));
        for (std::size_t i = 0; i < values.size(); ++i) {
            float v = level(random);
            // Index 3 gets a NaN, 40 plus infinity and 77 minus infinity, then the three kinds
            // repeat.
            if (c.specials == 1 && i % 37 == 3) v = i % 3 == 0 ? nan : i % 3 == 1 ? inf : -inf;
            // Index 7 is odd and goes far up, 60 is even and goes far down.
            if (c.specials == 2 && i % 53 == 7) v = i % 2 ? 1e9f : -1e9f;
            // Index 1 gets exactly zero and 30 a negative value, neither of which has a logarithm.
            if (c.specials == 3 && i % 29 == 1) v = i % 2 ? 0.0f : -0.5f;
            values[i] = v;
        }
        CurvePane pane(values, c.spacing, c.x, c.y);
        const std::vector<POINT> expected = pane.PlainCurve();
        CRecordingDC dc;
        pane.Curve(&dc);
        std::vector<POINT> drawn;
        for (const auto& call : dc.calls())
            if (call.op == "Polyline") drawn = call.points;
        // Keeps two empty curves from passing as equal.
        ASSERT_GT(expected.size(), 1u);
        // The sizes must agree before the loop below indexes both lists with one counter.
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t k = 0; k < drawn.size(); ++k)
            ASSERT_TRUE(drawn[k].x == expected[k].x && drawn[k].y == expected[k].y) << k;
    }
}
