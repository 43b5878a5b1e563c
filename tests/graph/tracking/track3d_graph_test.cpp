// The constant-bandwidth tracking 3-D view on the recorded run-up: the steps it analyses, the
// waterfall and strips it draws on the recording DC, the read-outs, the side panel's scale
// steps, the rotation window and the notices that reach it.
#include "graph/tracking/track3d_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "data/util/channel_id.h"
#include "graph/core/kept_picture.h"
#include "graph/core/level_colours.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_2d_pane.h"
#include "graph/tracking/track_contour_graph.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

class View : public CCbTrack3DGraph {
public:
    View() : CCbTrack3DGraph("定幅ﾄﾗｯｷﾝｸﾞ", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        SetId(7);
    }
};

// The run-up of the fixture analysed from 600 to 6000 rpm by 100, orders to 10, three order
// cursors on orders 1 to 3.
TrackGraphSettings RunUpSettings() {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rangeStart = 600.0;
    s.rangeEnd = 6000.0;
    s.rangeStep = 100.0;
    s.orderCursors[0].position = 1.0;
    s.orderCursors[1].position = 2.0;
    s.orderCursors[2].position = 3.0;
    s.orderCursors[3].hidden = 1;
    s.autoScaleOff = 0;
    return s;
}

struct Track3DGraphTest : ::testing::Test {
    Track3DGraphTest() {
        *view.GetSettings() = RunUpSettings();
        Apply();
    }
    void Apply() { view.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0}); }
    std::vector<const CRecordingDC::Call*> Polylines(const CRecordingDC& dc, int rop, const RECT& inside) {
        std::vector<const CRecordingDC::Call*> out;
        for (const auto& c : dc.calls()) {
            if (c.op != "Polyline" || c.rop2 != rop || c.points.size() < 3) continue;
            const bool in = std::all_of(c.points.begin(), c.points.end(), [&](POINT p) {
                return p.x >= inside.left - 1 && p.x <= inside.right + 1 && p.y >= inside.top - 1 &&
                       p.y <= inside.bottom + 1;
            });
            if (in) out.push_back(&c);
        }
        return out;
    }
    static bool Shows(const CRecordingDC& dc, const std::string& text) { return mvxtest::HasText(dc, text); }

    RunUpFixture f;
    View view;
};

TEST_F(Track3DGraphTest, TheRunUpGivesASteptEveryHundredRpmAtTheAnalyticTimes) {
    const TrackStepList& list = view.Steps();
    ASSERT_GE(list.Count(), 50);
    for (int k = 0; k < list.Count(); ++k) {
        const TrackStep& step = list.steps[k];
        const double rpm = 600.0 + 100.0 * std::round((step.value - 600.0) / 100.0);
        EXPECT_NEAR(step.value, rpm, 2.0) << k;
        EXPECT_NEAR(step.timeMs, f.run.TimeAtRpm(rpm) * 1000.0, 0.003 * rpm / 270.0 * 1000.0 + 2.0) << k;
        if (k > 0) {
            EXPECT_GT(step.value, list.steps[k - 1].value);
        }
    }
    // 0-P lines of orders 1 to 3 (resolution 1: line = order) at their amplitudes.
    const TrackStep& mid = list.steps[list.Count() / 2];
    const double want[] = {1.0, 0.5, 0.25};
    for (int order = 1; order <= 3; ++order) {
        EXPECT_GE(mid.spectrum[order], want[order - 1] * std::pow(10.0, -1.6 / 20.0)) << order;
        EXPECT_LE(mid.spectrum[order], want[order - 1] * 1.02) << order;
    }
    // The first notice 7 autoscaled and marked the scales as set.
    const TrackGraphSettings& s = *view.GetSettings();
    EXPECT_EQ(+s.autoScaleOff, 1);
    EXPECT_DOUBLE_EQ(+s.xAxis.minimum, 0.0);
    // About 5300 over ten divisions: the first list step of at least 530 is 800, from 0.
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 800.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, 0.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, 8000.0);
}

TEST_F(Track3DGraphTest, TheWaterfallDrawsEveryStepBackToFrontWithItsRidgesAtTheOrders) {
    TrackGraphSettings& s = *view.GetSettings();
    s.colour3dOff = 1;  // one polyline a step
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const Track3DGeometry g = view.Geometry();
    const auto lines = Polylines(dc, R2_COPYPEN, g.Depth());
    // One trace per step inside the box (the strips' curves lie outside it).
    int inBox = 0;
    for (const auto* c : lines)
        if (c->clip.top >= g.Depth().top - 1 && c->clip.bottom <= g.Near().bottom + 2) ++inBox;
    EXPECT_EQ(inBox, view.Steps().Count());
    // The nearest step (the first) is drawn last: its slice sits on the near face.
    Track3DProjection pr;
    ASSERT_TRUE(pr.Make(g, view.OrderResolution()));
    const RECT nearest = pr.Slice(view.Steps().steps[0].value);
    const auto* last = lines.back();
    EXPECT_EQ(last->clip.bottom, nearest.bottom + 1);
    // Order 1 stands highest; its x is the slice's left + one order.
    const auto top = std::min_element(last->points.begin(), last->points.end(),
                                      [](POINT a, POINT b) { return a.y < b.y; });
    EXPECT_EQ(top->x, pr.AcrossX(1.0, nearest));
}

TEST_F(Track3DGraphTest, TheSectionHasAtMostFourPointsAColumnAndTheReadoutsTheAmplitudes) {
    TrackGraphSettings& s = *view.GetSettings();
    s.zCursors[0].position = 3000.0;
    view.Panel().Layout();
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const Track3DGeometry g = view.Geometry();
    const auto section = Polylines(dc, R2_COPYPEN, g.Front());
    ASSERT_FALSE(section.empty());
    std::map<int, int> perColumn;
    for (POINT p : section.front()->points) ++perColumn[p.x];
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    // The order-cursor rows show the step's lines 1 to 3.
    std::vector<double> values;
    const auto& rows = view.Layout().traceRows;
    ASSERT_GE(rows.size(), 15u);
    for (int t = 0; t < 3; ++t)
        for (const auto& c : dc.calls())
            if (c.op == "TextOut" && c.points.size() == 1 && c.points[0].x == rows[5 * t + 3].left &&
                c.points[0].y == rows[5 * t + 3].top)
                values.push_back(std::atof(c.text.c_str()));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 1.0, 0.17);
    EXPECT_NEAR(values[1], 0.5, 0.09);
    EXPECT_NEAR(values[2], 0.25, 0.05);
    EXPECT_TRUE(Shows(dc, "定幅ﾄﾗｯｷﾝｸﾞ         "));
}

TEST_F(Track3DGraphTest, CursorMarksDrawnTwiceLeaveTheImageAsItWas) {
    view.GetSettings()->zCursors[0].position = 2000.0;
    view.GetSettings()->zCursors[1].position = 4000.0;
    CImageDC plain(1000, 700), once(1000, 700), twice(1000, 700);
    for (CImageDC* image : {&plain, &once, &twice}) view.Draw(image->GetDC(), 0);
    view.DrawMarkers(once.GetDC(), 0);
    view.DrawMarkers(twice.GetDC(), 0);
    view.DrawMarkers(twice.GetDC(), 0);
    EXPECT_GT(once.CountDifferentPixels(plain, 0), 100);
    // The strips, the box and the bands (the opaque range bar is painted again over whatever
    // reaches into it, as it is on every draw).
    const Track3DGeometry g = view.Geometry();
    const RECT area{g.Side().left - 20, g.Depth().top, g.Depth().right + 1,
                    view.Layout().orderBand.bottom + 1};
    long differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            differing += twice.GetPixel(x, y) != plain.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(Track3DGraphTest, TheRotationWindowSitsOnItsStepInTheRunsDirection) {
    TrackGraphSettings& s = *view.GetSettings();
    s.zAxis.perDivision = 500.0;
    s.zAxis.divisions = 10;
    s.rangeStart = 0.0;
    s.rangeEnd = 100.0;
    view.SetTimePosition(1234.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, 1000.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, 6000.0);
    s.rangeStart = 100.0;
    s.rangeEnd = 0.0;
    view.SetTimePosition(1234.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, -4000.0);
}

TEST_F(Track3DGraphTest, ARunDownGivesFallingStepsAndAMissingRotationLeavesFramesAndLabels) {
    const RunUp down{4096.0, 20.0, 6000.0, 600.0};
    f.Fill(kTacho, down.Tacho(4.0));
    f.Fill(kSignal, down.Orders({1.0, 0.5, 0.25}));
    TrackGraphSettings& s = *view.GetSettings();
    s.rangeStart = 6000.0;
    s.rangeEnd = 600.0;
    Apply();
    const TrackStepList& list = view.Steps();
    ASSERT_GE(list.Count(), 2);
    EXPECT_GT(list.steps[0].value, list.steps[list.Count() - 1].value);

    s.rotationSource.channel = 99;
    Apply();
    EXPECT_EQ(view.Steps().Count(), 0);
    CRecordingDC dc;
    view.Draw(&dc, 0);
    // No waterfall, no cursor curves in the box: the frames, grids, cursors and labels only.
    EXPECT_TRUE(Polylines(dc, R2_COPYPEN, view.Geometry().Depth()).empty());
    for (const auto* c : Polylines(dc, R2_NOTXORPEN, view.Geometry().Depth()))
        EXPECT_LE(c->points.size(), 4u);
    EXPECT_TRUE(Shows(dc, "定幅ﾄﾗｯｷﾝｸﾞ         "));
}

TEST_F(Track3DGraphTest, TheNoticesAnswerWithoutADataPointer) {
    char kind[16] = {};
    view.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, reinterpret_cast<WPARAM>(kind), 0});
    EXPECT_STREQ(kind, "CB-T-3D");
    view.HandleNotice(DisplayNotice{nullptr, kNoticeKindName, 0, 0});
    const double before = view.GetSettings()->zAxis.minimum;
    view.HandleNotice(DisplayNotice{nullptr, kNoticeTimePosition, 0, 0});
    view.HandleNotice(DisplayNotice{nullptr, kNoticeTrackRangeSet, 0, 0});
    EXPECT_DOUBLE_EQ(view.GetSettings()->zAxis.minimum, before);
    // The range query gives the range bar's step times.
    TrackGraphSettings& s = *view.GetSettings();
    // The steps' values lie within a rpm or two of the round ones.
    s.rangeSelStart = 2050.0;
    s.rangeSelEnd = 3050.0;
    const auto* answer = reinterpret_cast<const TrackTimeRangeAnswer*>(
        view.HandleNotice(DisplayNotice{nullptr, kNoticeRangeGet, 0, 0}));
    ASSERT_NE(answer, nullptr);
    EXPECT_NEAR(answer->startMs, f.run.TimeAtRpm(2000.0) * 1000.0, 30.0);
    EXPECT_NEAR(answer->endMs, f.run.TimeAtRpm(3000.0) * 1000.0, 30.0);
    // A data switch recomputes at the next draw.
    view.OnDataEvent(DisplayNotice{nullptr, kNoticeDataSwitched, 0, 0});
    EXPECT_FALSE(view.AnalysisDone());
}

}  // namespace

namespace {

using namespace tracktest;

TEST_F(Track3DGraphTest, HitTestsFindBandsHandlesFlagsAndRangeBarParts) {
    TrackGraphSettings& s = *view.GetSettings();
    s.zCursors[0].position = 2000.0;
    s.zCursors[1].position = 9000.0;   // above the axis: a flag
    s.orderCursors[1].position = 1.0;  // on cursor 0's order: the lower index wins
    s.zRangeBarOff = 0;
    s.rangeSelStart = 2000.0;
    s.rangeSelEnd = 4000.0;
    view.Panel().Layout();
    CRecordingDC dc;
    view.Draw(&dc, 0);  // lays the flags out
    const Track3DGeometry g = view.Geometry();
    const int y = g.RotationToPixel(2000.0), x = g.OrderToPixel(1.0);
    const RECT side = g.Side(), band = view.Layout().rotationBand, bar = view.Layout().rangeBar;
    const int w = s.zCursors[0].lineWidth / 2 + 4;
    struct Case {
        POINT p;
        int rotation, order, bar;
    } cases[] = {
        {{(side.left + side.right) / 2, y + w - 1}, 0, -1, -1},  // inside the band
        {{(side.left + side.right) / 2, y + w}, -1, -1, -1},     // the band's edge is outside
        {{(band.left + band.right) / 2, y}, 0, -1, -1},          // the handle
        {{x + 3, (g.Front().top + g.Front().bottom) / 2}, -1, 0, -1},
        {{x, (view.Layout().orderBand.top + view.Layout().orderBand.bottom) / 2}, -1, 0, -1},
        {{(bar.left + bar.right) / 2, g.RotationToPixel(3000.0)}, -1, -1, 2},
        {{(bar.left + bar.right) / 2, g.RotationToPixel(4000.0)}, -1, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.Input().HitTestRotationCursors(c.p), c.rotation) << c.p.x << "," << c.p.y;
        EXPECT_EQ(view.Input().HitTestOrderCursors(c.p), c.order) << c.p.x << "," << c.p.y;
        EXPECT_EQ(view.Input().HitTestRangeBar(c.p), c.bar) << c.p.x << "," << c.p.y;
    }
    ASSERT_EQ(view.Marks().RotationFlags(true).size(), 1u);
    const RECT flag = view.Marks().RotationFlags(true)[0].rect;
    EXPECT_EQ(view.Input().HitTestFlags(view.Marks().RotationFlags(false), view.Marks().RotationFlags(true),
                                        POINT{flag.left, flag.top}),
              1);
}

// A rotation cursor's handle is hit half a cell's height either side of its line, an order
// cursor's a cell's width, in both orientations and with a cell not twice as high as wide.
TEST_F(Track3DGraphTest, HandlesAreHitHalfACellHighForRotationAndACellWideForOrders) {
    TrackGraphSettings& s = *view.GetSettings();
    view.SetCharSize(SIZE{6, 16});
    s.zCursors[0].position = 2000.0;
    s.zCursors[1].position = 9000.0;
    for (int k = 1; k < 8; ++k) s.orderCursors[k].hidden = 1;
    for (const int swap : {1, 0}) {
        s.swapXZOff = swap;
        view.Panel().Layout();
        CRecordingDC dc;
        view.Draw(&dc, 0);
        const Track3DGeometry g = view.Geometry();
        const RECT rotationBand = view.Layout().rotationBand, orderBand = view.Layout().orderBand;
        // A point `along` pixels from the line at p, in the middle of the band.
        auto in = [&](const RECT& band, bool upright, int p, int along) {
            return upright ? POINT{(band.left + band.right) / 2, p + along}
                           : POINT{p + along, (band.top + band.bottom) / 2};
        };
        const int z = g.RotationToPixel(2000.0), x = g.OrderToPixel(1.0);
        struct Case {
            int along, hit;
        };
        for (const Case& c : {Case{-8, 0}, Case{7, 0}, Case{8, -1}, Case{-9, -1}})
            EXPECT_EQ(view.Input().HitTestRotationCursors(in(rotationBand, g.Normal(), z, c.along)), c.hit)
                << swap << " " << c.along;
        for (const Case& c : {Case{-6, 0}, Case{5, 0}, Case{6, -1}, Case{-7, -1}})
            EXPECT_EQ(view.Input().HitTestOrderCursors(in(orderBand, !g.Normal(), x, c.along)), c.hit)
                << swap << " " << c.along;
    }
}

TEST_F(Track3DGraphTest, KeysStepTheCursorsAndStayAtTheEnds) {
    TrackGraphSettings& s = *view.GetSettings();
    const TrackStepList& list = view.Steps();
    const int n = list.Count();
    s.zCursors[0].position = list.steps[0].value;
    view.Panel().Layout();
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const Track3DGeometry g = view.Geometry();
    // Select the frame cursor by pressing on its handle, then step down and up.
    const RECT band = view.Layout().rotationBand;
    const POINT handle{(band.left + band.right) / 2, g.RotationToPixel(list.steps[0].value)};
    view.OnMessage(
        DisplayNotice{nullptr, kNoticeLeftDown, 1, static_cast<LPARAM>(MAKELPARAM(handle.x, handle.y))});
    view.OnMessage(
        DisplayNotice{nullptr, kNoticeLeftUp, 0, static_cast<LPARAM>(MAKELPARAM(handle.x, handle.y))});
    ASSERT_EQ(view.Input().SelectedMarker(), 0);
    view.HandleNotice(DisplayNotice{nullptr, kKeyDown, VK_DOWN, 0});
    EXPECT_EQ(+s.zCursors[0].position, list.steps[0].value);
    view.HandleNotice(DisplayNotice{nullptr, kKeyDown, VK_UP, 0});
    EXPECT_EQ(+s.zCursors[0].position, list.steps[1].value);
    EXPECT_EQ(+s.rangeSelStart, list.steps[1].value);  // the range bar follows the cursors
    s.zCursors[0].position = list.steps[n - 1].value;
    view.HandleNotice(DisplayNotice{nullptr, kKeyDown, VK_UP, 0});
    EXPECT_EQ(+s.zCursors[0].position, list.steps[n - 1].value);
    // An averaged display steps no rotation cursor.
    view.GetDisplayOptions()->averagingOff = 0;
    view.HandleNotice(DisplayNotice{nullptr, kKeyDown, VK_DOWN, 0});
    EXPECT_EQ(+s.zCursors[0].position, list.steps[n - 1].value);
}

TEST_F(Track3DGraphTest, ZoomKeepsOneRecordPerAxisAndTheStepsFollowTheLists) {
    TrackGraphSettings& s = *view.GetSettings();
    const TrackAxis x = s.xAxis, y = s.yAxis, z = s.zAxis;
    auto notice = [&](UINT code, WPARAM w = 0) {
        return view.HandleNotice(DisplayNotice{nullptr, code, w, 0});
    };
    EXPECT_EQ(notice(kNoticeZoomQuery), 0);
    // A rectangle over the side strip alone zooms the rotation axis only.
    const Track3DGeometry g = view.Geometry();
    RECT r{g.Side().left + 2, g.RotationToPixel(4000.0), g.Side().right - 2, g.RotationToPixel(2000.0)};
    notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r));
    EXPECT_EQ(notice(kNoticeZoomQuery), 1);
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 200.0);  // 2000 / 10 divisions
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, x.perDivision);
    EXPECT_DOUBLE_EQ(+s.yAxis.maximum, y.maximum);
    notice(kNoticeZoomBack);
    EXPECT_EQ(notice(kNoticeZoomQuery), 0);
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, z.perDivision);
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, z.minimum);

    // "Y軸 x2" on a logarithmic axis of three decades: two decades from the same start.
    s.yAxis = {1, 0.001, 1.0, 3.0, 3, 0, {}};
    notice(kNoticeValueAxisIn);
    EXPECT_DOUBLE_EQ(+s.yAxis.perDivision, 2.0);
    EXPECT_DOUBLE_EQ(+s.yAxis.minimum, 0.001);
    EXPECT_NEAR(+s.yAxis.maximum, 0.1, 1e-12);
    // "X軸 1/2" at the last order step keeps it.
    s.xAxis.perDivision = 80.0;
    notice(kNoticeTimeAxisOut);
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 80.0);
}

TEST_F(Track3DGraphTest, AutoscaleKeepsSixDecadesAndPutsAFallingRunOneStepHigher) {
    TrackGraphSettings& s = *view.GetSettings();
    s.yAxis.scale = 1;
    view.Scales().AutoScale();
    EXPECT_LE(+s.yAxis.perDivision, 6.0);
    EXPECT_NEAR(std::log10(s.yAxis.maximum) - std::log10(s.yAxis.minimum), s.yAxis.perDivision, 1e-9);
    s.yAxis.scale = 0;
    const double first = view.Steps().steps[0].value;
    view.Scales().AutoScale();
    const double step = s.zAxis.perDivision, rising = s.zAxis.minimum;
    EXPECT_DOUBLE_EQ(rising, std::trunc(first / step) * step);
    s.rangeStart = 6000.0;
    s.rangeEnd = 600.0;
    view.Scales().AutoScale();
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, rising + step);
    EXPECT_DOUBLE_EQ(+s.zAxis.maximum, s.zAxis.minimum - 10 * step);
}

}  // namespace

namespace {

using namespace tracktest;

// The power of order 1 in result step i, as the analysis gives it.
double Order1Power(int resultStep) {
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    const TrackingResult& r = analysis->GetResult(analysis->FindResult(7));
    return r.spectra[static_cast<std::size_t>(resultStep) * r.lineCount + 1];
}

TEST_F(Track3DGraphTest, AveragingFiveStepsCombinesTheirPowersByPeakMeanAndExponential) {
    TrackGraphSettings& s = *view.GetSettings();
    s.amplitudeType = 0;  // PWR: the shown values are the combined powers
    Apply();
    const TrackStepList& list = view.Steps();
    ASSERT_GT(list.Count(), 10);
    const int first = 4;
    std::vector<double> p;
    for (int k = first; k < first + 5; ++k) p.push_back(Order1Power(list.resultSteps[k]));
    const double peak = *std::max_element(p.begin(), p.end());
    double mean = 0.0;
    for (double v : p) mean += v / 5.0;
    double exp = p[0];
    for (int k = 1; k < 5; ++k) exp = p[k] * 0.2 + exp * 0.8;
    struct Case {
        int mode;
        double want;
    } cases[] = {{0, peak}, {1, mean}, {2, exp}};
    for (const Case& c : cases) {
        TrackAveraging averaging = s.averaging;
        averaging.type = c.mode;
        averaging.count = 5;
        averaging.source = 0;
        // The range may run backwards; half a step either side still belongs to it.
        s.rangeSelStart = list.steps[first + 4].value + s.rangeStep / 2 - 1.0;
        s.rangeSelEnd = list.steps[first].value - s.rangeStep / 2 + 1.0;
        averaging.count = 0;
        view.HandleNotice(
            DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging), 0});
        EXPECT_EQ(view.Average().StepCount(), 5) << c.mode;
        ASSERT_GT(view.Average().Shown().size(), 1u);
        EXPECT_NEAR(view.Average().Shown()[1], c.want, 1e-6 * c.want) << c.mode;
    }
    // A mode outside the three gives zeros; switching averaging off shows the steps again.
    TrackAveraging other = s.averaging;
    other.type = 7;
    view.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&other), 0});
    EXPECT_FLOAT_EQ(view.Average().Shown()[1], 0.0f);
    view.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingEnd, 0, 0});
    EXPECT_TRUE(view.TimeSync());
    EXPECT_TRUE(view.Average().Shown().empty());
    view.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingApply, 0, 0});  // no record: nothing
    EXPECT_TRUE(view.TimeSync());
}

}  // namespace

namespace {

using namespace tracktest;

TEST_F(Track3DGraphTest, PaperShowsTheRangeLinesAndUnitsAPictureDoesNot) {
    view.GetSettings()->colour3dOff = 1;  // one polyline a step
    for (int kind : {DC_KIND_PRINTER, DC_KIND_METAFILE, DC_KIND_SCREEN}) {
        CRecordingDC dc(kind, 1000, 700);
        view.Draw(&dc, 0);
        const bool paper = kind == DC_KIND_PRINTER;
        EXPECT_EQ(Shows(dc, "Rng:600rpm"), paper) << kind;
        EXPECT_EQ(Shows(dc, " ～ 6000rpm"), paper) << kind;
        EXPECT_EQ(Shows(dc, "[order]"), paper) << kind;
        EXPECT_EQ(Shows(dc, "[rpm]"), paper) << kind;
        // Every area is drawn: the waterfall's traces stand in the box on each kind.
        EXPECT_FALSE(Polylines(dc, R2_COPYPEN, view.Geometry().Depth()).empty()) << kind;
    }
}

// The twelve information items in their three groups: the channels, the unit of the analysed
// channel alone, then the order settings and, half a row lower, the analysis conditions.
TEST_F(Track3DGraphTest, TheInformationBlockNamesTheChannelsTheUnitAndTheAnalysis) {
    TrackChannel signal, tacho;
    ASSERT_TRUE(FindTrackChannel(f.dm, kSignal, &signal));
    ASSERT_TRUE(FindTrackChannel(f.dm, kTacho, &tacho));
    std::strcpy(signal.info->name, "Vib");
    std::strcpy(signal.info->unit, "m/s2");
    std::strcpy(tacho.info->name, "Pulse");
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const std::vector<RECT>& info = view.Layout().infoRects;
    ASSERT_EQ(info.size(), 12u);
    const std::vector<std::string> items = FirstTextsIn(dc, info);
    char a[32] = {}, t[32] = {};
    EXPECT_EQ(items, (std::vector<std::string>{"ANA:", std::string(FormatChannelName(a, kSignal)) + " Vib",
                                               "REV:", std::string(FormatChannelName(t, kTacho)) + " Pulse",
                                               "m/s2", "10", "1/1", "1/400", "han", "0-P", "Avg.OFF", ""}));
    const int ch = 16;
    EXPECT_EQ(info[4].top, info[2].top + ch);
    EXPECT_EQ(info[5].top, info[4].top + ch * 3 / 2);
    EXPECT_EQ(info[6].top, info[5].top + ch);
    EXPECT_EQ(info[7].top, info[6].top + ch + ch / 2);
    EXPECT_EQ(info[11].top, info[7].top + 4 * ch);
}

// Colours follow a line's height in the box on both amplitude scales: order 1 near the top of
// either axis is drawn in the ramp's upper colours.
TEST_F(Track3DGraphTest, TheWaterfallColoursByHeightOnALinearAndALogarithmicAxis) {
    std::map<COLORREF, int> ramp;
    for (int i = 0; i < 208; ++i) ramp.emplace(LevelColourTable(i), i);
    TrackGraphSettings& s = *view.GetSettings();
    s.colour3dOff = 0;
    // No cursor lines in the box: the Frame cursor's red is the ramp's top colour.
    for (TrackLineStyle& c : s.zCursors) c.hidden = 1;
    for (TrackLineStyle& c : s.orderCursors) c.hidden = 1;
    for (int log : {0, 1}) {
        s.yAxis.scale = log;
        s.yAxis.minimum = log ? 0.001 : 0.0;
        s.yAxis.maximum = log ? 1.0 : 1.1;
        s.yAxis.perDivision = log ? 3.0 : 0.1;
        s.yAxis.divisions = log ? 3 : 11;
        CRecordingDC dc;
        view.Draw(&dc, 0);
        const RECT box = view.Geometry().Depth(), front = view.Geometry().Near();
        int highest = -1;
        for (const auto& c : dc.calls()) {
            if (c.op != "Polyline" || c.rop2 != R2_COPYPEN || c.points.empty()) continue;
            if (c.points[0].x < box.left || c.points[0].x > box.right || c.points[0].y < box.top ||
                c.points[0].y > front.bottom)
                continue;
            const auto found = ramp.find(c.pen.lopnColor);
            if (found != ramp.end()) highest = std::max(highest, found->second);
        }
        EXPECT_GE(highest, 180) << "scale " << log;
    }
}

// An rpm-track pane beside the view, on the same channels.
class RpmPane : public CCbTrackRpmGraph {
public:
    RpmPane() : CCbTrackRpmGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 600});
        SetId(8);
    }
};

// "time,rotation" lines of every `every`-th point of a rotation curve, as the log writes them (a
// text file: CR LF); the pulses' curve lies on the pulse channel's sample grid.
std::string CurveLines(const TrackingResult& r, int every) {
    std::string text;
    char line[64];
    for (std::uint32_t p = 0; p < r.curveCount; p += static_cast<std::uint32_t>(every)) {
        std::snprintf(line, sizeof line, "%g,%g\r\n", p / static_cast<double>(r.curveRate),
                      static_cast<double>(r.curveValues[p]));
        text += line;
    }
    return text;
}

TEST_F(Track3DGraphTest, StartedWithTheRotationLogEachConversionAppendsEveryNthPointOfThePulseCurve) {
    mvxtest::ScopedWorkingFolder folder;
    const std::string log = folder.dir.File("Log.txt");
    Apply();
    EXPECT_FALSE(plat::FileExists(log));  // not without the option

    GraphAppSettings app;
    app.rpmSmoothingLog = 1;
    app.rpmLogEvery = 40;
    SetGraphAppSettings(app);
    Apply();
    const int index = f.analysis.FindResult(view.GetId());
    ASSERT_GE(index, 0);
    const TrackingResult& r = f.analysis.GetResult(index);
    ASSERT_EQ(r.curveTimes, nullptr);
    ASSERT_EQ(r.curveRate, 4096.0f);
    ASSERT_GT(r.curveCount, 100u);
    const std::string once = CurveLines(r, 40);
    EXPECT_EQ(mvxtest::ReadBytes(log), once);
    // The lines are the run-up's time (s) and rotation (rpm) at points 0, 40, 80 ...
    int lines = 0;
    for (std::size_t at = 0; at < once.size(); at = once.find('\n', at) + 1, ++lines) {
        double t = 0.0, rpm = 0.0;
        ASSERT_EQ(std::sscanf(once.c_str() + at, "%lf,%lf", &t, &rpm), 2);
        if (t > 0.5) {
            EXPECT_NEAR(rpm, f.run.Rpm(t), 0.01 * f.run.Rpm(t)) << t;
        }
    }
    EXPECT_EQ(lines, static_cast<int>((r.curveCount + 39) / 40));

    // Every conversion writes the whole curve again; a pane beside the view writes nothing.
    Apply();
    RpmPane pane;
    *pane.GetSettings() = *view.GetSettings();
    pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
    ASSERT_GT(pane.Steps().Count(), 5);
    EXPECT_EQ(mvxtest::ReadBytes(log), once + once);

    // A rotation taken from a signal writes nothing.
    view.GetSettings()->rotationSource.channel = kRpm;
    view.GetSettings()->rotationSource.inputKind = 2;
    Apply();
    ASSERT_GT(view.Steps().Count(), 5);
    EXPECT_EQ(mvxtest::ReadBytes(log), once + once);
}

TEST_F(Track3DGraphTest, TheRotationSmoothingSettingReachesTheViewsAnalysisButNotThePanes) {
    RpmPane pane;
    *pane.GetSettings() = *view.GetSettings();
    for (int smoothing : {0, 1}) {
        GraphAppSettings app;
        app.rpmSmoothing = smoothing;
        SetGraphAppSettings(app);
        Apply();
        pane.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
        const int viewCondition = f.analysis.FindCondition(view.GetId());
        const int paneCondition = f.analysis.FindCondition(pane.GetId());
        ASSERT_GE(viewCondition, 0);
        ASSERT_GE(paneCondition, 0);
        EXPECT_EQ(+f.analysis.GetCondition(viewCondition).step.smoothRotation, smoothing);
        EXPECT_EQ(+f.analysis.GetCondition(paneCondition).step.smoothRotation, 1);
        EXPECT_GT(view.Steps().Count(), 50) << smoothing;
    }
}

}  // namespace

namespace {

TEST_F(Track3DGraphTest, ACursorMovePutsBackTheKeptBoxAndASettingsChangeDrawsItAgain) {
    // The same two drawings, with cursors moved between them, kept and afresh.
    const CKeptPicture& picture = view.Drawing().boxPicture();
    CImageDC kept(1000, 700), fresh(1000, 700);
    for (CImageDC* image : {&kept, &fresh}) {
        CKeptPicture::EnableKeeping(image == &kept);
        view.GetSettings()->zCursors[0].position = 1500.0;
        view.GetSettings()->orderCursors[1].position = 2.0;
        view.Draw(image->GetDC(), 0);
        view.GetSettings()->zCursors[0].position = 2500.0;
        view.GetSettings()->orderCursors[1].position = 4.0;
        view.Draw(image->GetDC(), 0);
    }
    CKeptPicture::EnableKeeping(true);
    EXPECT_EQ(picture.reuses(), 1);
    EXPECT_EQ(kept.CountDifferentPixels(fresh, 0), 0);
    const int drawn = picture.drawings();
    view.GetSettings()->viewAngle = 30;
    view.Draw(kept.GetDC(), 0);
    EXPECT_EQ(picture.drawings(), drawn + 1);
}

}  // namespace
