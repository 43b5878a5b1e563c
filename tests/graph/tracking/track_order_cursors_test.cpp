// The order-spectrum panes' cursors on the recorded run-up: inverted marks on the host window's
// image, the hit tests and off-scale marks, drags and arrow keys snapping to lines, the range bar,
// cursors and times followed from other panes, and averaging over a range of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_order_graph.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

using namespace tracktest;

constexpr RECT kTop{0, 0, 1000, 300};
constexpr RECT kBottom{0, 300, 1000, 600};

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(code, 0,
                  static_cast<LPARAM>((static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x)));
}

class OrderPane : public CCbTrack2DGraph {
public:
    OrderPane(CWnd* host, const RECT& rect, int id) : CCbTrack2DGraph(0, 0, host) {
        SetRect(rect);
        SetId(id);
    }
    using CTrackOrderGraph::DrawMarkers;
    TrackDisplayOptions& Options() { return displayOptions_; }
};

// The view's part in cursor sync: every pane of the view gets the record, the sender included.
class RelayHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMsgCursorSync) {
            ++syncSent;
            for (OrderPane* pane : panes) pane->HandleNotice(Notice(kNoticeCursorSync, wParam));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<OrderPane*> panes;
    int syncSent = 0;
};

// One pane (two for sync) of ch2 against ch1, 1000 .. 3000 rpm, X 0 .. 10 orders.
struct CursorFixture {
    CursorFixture() : created(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr)) {
        a = Make(kTop, 3);
        host.panes.push_back(a.get());
    }
    std::unique_ptr<OrderPane> Make(const RECT& rect, int id) {
        auto pane = std::make_unique<OrderPane>(&host, rect, id);
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        for (int k = 0; k < 8; ++k) {
            s.orderCursors[k].hidden = 1;
            s.orderCursors[k].lineWidth = 1;
            s.orderCursors[k].color = RGB(255, 0, 0);
        }
        s.gridHidden = 1;  // the marks' pixels alone
        s.zRangeBarOff = 0;
        s.cursorSyncOff = 0;
        pane->SetSettings(&s);
        pane->HandleNotice(Notice(kNoticeParametersChanged));
        pane->GetSettings()->xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
        pane->SetTimePosition(2000.0);
        pane->GetSettings()->rangeSelStart = pane->GetSettings()->rangeSelEnd = pane->GetTimePosition();
        return pane;
    }
    void Show(OrderPane& pane, double order, int k, bool hidden = false) {
        pane.GetSettings()->orderCursors[k].hidden = hidden ? 1 : 0;
        pane.GetSettings()->orderCursors[k].position = order;
    }
    void Draw(OrderPane& pane) {
        CDC* dc = host.GetDC();
        pane.Draw(dc, 0);
        host.ReleaseDC(dc);
    }
    std::unique_ptr<CImageDC> Picture() {
        auto image = std::make_unique<CImageDC>(1000, 600);
        plat::CopyWindowPicture(host, *image);
        return image;
    }
    RECT Plot(OrderPane& pane) {
        RECT plot;
        pane.GetPlotRect(&plot);
        return plot;
    }
    int Column(OrderPane& pane, double order) {
        const RECT plot = Plot(pane);
        return plot.left + static_cast<int>(std::trunc(order / (10.0 / (plot.right - plot.left))));
    }
    void Drag(OrderPane& pane, int fromX, int fromY, int toX) {
        pane.OnMessage(Mouse(kMouseLeftDown, fromX, fromY));
        pane.OnMessage(Mouse(kMouseMove, toX, fromY));
        pane.OnMessage(Mouse(kMouseLeftUp, toX, fromY));
    }

    RunUpFixture f;
    RelayHost host;
    bool created;
    std::unique_ptr<OrderPane> a;
};

TEST(TrackOrderCursors, InvertedMarksTwiceLeaveTheImageAndTheRangeBarIsOpaque) {
    CursorFixture t;
    ASSERT_TRUE(t.created);
    OrderPane& pane = *t.a;
    t.Show(pane, 2.0, 0);
    t.Show(pane, 0.0, 1);   // on the axis start: its mark only
    t.Show(pane, 14.0, 2);  // beyond the axis end
    pane.GetSettings()->orderCursors[0].crossOff = 0;
    t.Draw(pane);
    const auto drawn = t.Picture();
    const RECT plot = t.Plot(pane);
    // The line and cross of cursor 0 are there; the marks go with DrawMarkers and come back.
    EXPECT_NE(drawn->GetPixel(t.Column(pane, 2.0), plot.bottom - 3), RGB(255, 255, 255));
    CDC* dc = t.host.GetDC();
    pane.DrawMarkers(dc, 0);
    t.host.ReleaseDC(dc);
    const auto erased = t.Picture();
    EXPECT_GT(erased->CountDifferentPixels(*drawn, 0), 0);
    EXPECT_EQ(erased->GetPixel(t.Column(pane, 2.0), plot.bottom - 3), RGB(255, 255, 255));
    EXPECT_EQ(pane.cursors().set().leftTabs().size(), 1u);
    EXPECT_EQ(pane.cursors().set().leftTabs()[0].atEdge, 1);
    EXPECT_EQ(pane.cursors().set().rightTabs().size(), 1u);
    // Drawn again by a full redraw, the picture is the first one: the bar did not invert.
    t.Draw(pane);
    EXPECT_EQ(t.Picture()->CountDifferentPixels(*drawn, 0), 0);

    // Grabbed, stepped right and back by the arrow keys: one line each way.
    const double spacing = pane.LineSpacing();
    pane.OnMessage(Mouse(kMouseLeftDown, t.Column(pane, 2.0), plot.top + 40));
    pane.OnMessage(Mouse(kMouseLeftUp, t.Column(pane, 2.0), plot.top + 40));
    ASSERT_EQ(pane.cursors().set().keyCursor(), 0);
    pane.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(+pane.GetSettings()->orderCursors[0].position, 2.0 + spacing);
    EXPECT_GT(t.Picture()->CountDifferentPixels(*drawn, 0), 0);
    pane.HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_DOUBLE_EQ(+pane.GetSettings()->orderCursors[0].position, 2.0);
    EXPECT_EQ(t.Picture()->CountDifferentPixels(*drawn, 0), 0);
}

TEST(TrackOrderCursors, HitTestsAndOffScaleMarks) {
    CursorFixture t;
    OrderPane& pane = *t.a;
    t.Show(pane, 3.0, 0);
    t.Show(pane, 0.0, 1);        // on the axis start
    t.Show(pane, 5.0, 2, true);  // hidden
    t.Draw(pane);
    const RECT plot = t.Plot(pane);
    const RECT row = pane.layout().markerRow;
    const int cw = 6, mid = (plot.top + plot.bottom) / 2;
    const int x3 = t.Column(pane, 3.0);
    struct Case {
        POINT point;
        int cursor;
    } cases[] = {
        {{x3, mid}, 0},
        {{x3 + 3, mid}, 0},
        {{x3 + 4, mid}, -1},
        {{x3 + cw - 1, row.top}, 0},  // its handle
        {{x3 + cw, row.top}, -1},
        {{plot.left, mid}, 1},  // the cursor on the axis start, by its line's place
        {{t.Column(pane, 5.0), mid}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane.cursors().HitTestCursor(c.point), c.cursor) << c.point.x << "," << c.point.y;
    ASSERT_EQ(pane.cursors().set().leftTabs().size(), 1u);
    const RECT tab = pane.cursors().set().leftTabs()[0].rect;
    EXPECT_EQ(pane.cursors().HitTestOffScaleMark(POINT{tab.left + 1, tab.top + 1}), 1);

    // Eight cursors past the end: two cells each, stacked from the right in cursor order.
    for (int k = 0; k < 8; ++k) t.Show(pane, 11.0 + k, k);
    pane.cursors().BuildOffScaleMarks();
    const auto& right = pane.cursors().set().rightTabs();
    ASSERT_EQ(right.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(right[n].cursor, n);
        EXPECT_EQ(right[n].rect.left, row.right - 2 * (n + 1) * cw) << n;
        EXPECT_EQ(right[n].rect.right - right[n].rect.left, 2 * cw);
    }
    EXPECT_EQ(pane.cursors().HitTestCursor(POINT{plot.right - 1, mid}), -1);
}

TEST(TrackOrderCursors, DragsSnapToLinesAndTheRangeBarStaysInTheAnalysisRange) {
    CursorFixture t;
    OrderPane& pane = *t.a;
    t.Show(pane, 4.0, 2);
    t.Draw(pane);
    const RECT plot = t.Plot(pane);
    const int mid = (plot.top + plot.bottom) / 2;
    // A little off order 2 snaps onto its line; the table shows the level there.
    t.Drag(pane, t.Column(pane, 4.0), mid, t.Column(pane, 2.0) + 1);
    EXPECT_DOUBLE_EQ(+pane.GetSettings()->orderCursors[2].position, 2.0);
    EXPECT_EQ(pane.cursors().set().keyCursor(), 2);
    EXPECT_EQ(t.host.syncSent, 1);
    // The drag redrew what changed, the cursor's table row with it: a full redraw adds nothing.
    const auto dragged = t.Picture();
    t.Draw(pane);
    EXPECT_EQ(t.Picture()->CountDifferentPixels(*dragged, 0), 0);
    // Past the axis end it stays on the last line of the axis: an off-scale mark.
    t.Drag(pane, t.Column(pane, 2.0), mid, plot.right + 50);
    EXPECT_DOUBLE_EQ(+pane.GetSettings()->orderCursors[2].position, 10.0);
    EXPECT_EQ(pane.cursors().set().rightTabs().size(), 1u);
    // A press on nothing takes the keys away; Ctrl, monitoring or zoom mode grab nothing.
    pane.OnMessage(Mouse(kMouseLeftDown, t.Column(pane, 7.0), mid));
    EXPECT_EQ(pane.cursors().set().keyCursor(), -1);
    pane.OnMessage(Mouse(kMouseLeftUp, t.Column(pane, 7.0), mid));
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        pane.OnMessage(Mouse(kMouseLeftDown, plot.right, mid));
    }
    EXPECT_EQ(pane.cursors().set().dragCursor(), -1);

    // The range bar: its end edge dragged to 3000 rpm, the band pushed against the range start.
    const RECT bar = pane.layout().rangeBar;
    const int y = (bar.top + bar.bottom) / 2;
    TrackGraphSettings& s = *pane.GetSettings();
    s.rangeSelStart = 2000.0;
    s.rangeSelEnd = 2000.0;
    const int x2000 = pane.RotationToPixel(2000.0);
    EXPECT_EQ(pane.cursors().HitTestRangeBar(POINT{x2000, y}), 0);  // both ends there: the start first
    s.rangeSelEnd = 2500.0;
    t.Drag(pane, pane.RotationToPixel(2500.0), y, pane.RotationToPixel(3000.0));
    EXPECT_NEAR(+s.rangeSelEnd, 3000.0, 4.0);
    EXPECT_EQ(+s.rangeSelStart, 2000.0);
    const double width = s.rangeSelEnd - s.rangeSelStart;
    t.Drag(pane, pane.RotationToPixel(2500.0), y, plot.left - 100);
    EXPECT_EQ(+s.rangeSelStart, 1000.0);
    EXPECT_NEAR(s.rangeSelEnd - s.rangeSelStart, width / 2, 4.0);
    EXPECT_EQ(t.host.syncSent, 2);  // range drags announce nothing
    // In range mode the bar is not grabbed.
    pane.Options().averagingOff = 0;
    pane.OnMessage(Mouse(kMouseLeftDown, pane.RotationToPixel(1000.0), y));
    EXPECT_EQ(pane.cursors().dragRangePart(), -1);
}

TEST(TrackOrderCursors, CursorsAndTimesFollowOtherPanesUnlessTheirSyncIsOff) {
    CursorFixture t;
    auto b = t.Make(kBottom, 4);
    t.host.panes.push_back(b.get());
    OrderPane& a = *t.a;
    for (OrderPane* pane : {&a, b.get()}) t.Show(*pane, 4.0, 1);
    t.Draw(a);
    t.Draw(*b);
    const RECT plot = t.Plot(a);
    const int mid = (plot.top + plot.bottom) / 2;
    t.Drag(a, t.Column(a, 4.0), mid, t.Column(a, 6.0) + 1);
    EXPECT_DOUBLE_EQ(+b->GetSettings()->orderCursors[1].position, 6.0);
    // One record per move: the sender's own copy changes nothing and sends nothing.
    EXPECT_EQ(t.host.syncSent, 1);
    // Both panes show what a full redraw of each shows.
    const auto followed = t.Picture();
    t.Draw(a);
    t.Draw(*b);
    EXPECT_EQ(t.Picture()->CountDifferentPixels(*followed, 0), 0);
    a.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(+b->GetSettings()->orderCursors[1].position, 6.0 + a.LineSpacing());
    b->GetSettings()->cursorSyncOff = 1;
    t.Drag(a, t.Column(a, 6.0 + a.LineSpacing()), mid, t.Column(a, 8.0) + 1);
    EXPECT_DOUBLE_EQ(+a.GetSettings()->orderCursors[1].position, 8.0);
    EXPECT_DOUBLE_EQ(+b->GetSettings()->orderCursors[1].position, 6.0 + a.LineSpacing());
    // A record of frequency cursors is not ours.
    b->GetSettings()->cursorSyncOff = 0;
    CursorSyncRecord hz = MakeCursorSyncRecord(kCursorSyncFrequency, 1, 3.0);
    b->HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&hz)));
    EXPECT_DOUBLE_EQ(+b->GetSettings()->orderCursors[1].position, 6.0 + a.LineSpacing());

#pragma pack(push, 1)
    struct TimePair {
        std::int32_t word;
        double t1, t2;
    } times{0, t.f.run.TimeAtRpm(2520.0) * 1000.0, t.f.run.TimeAtRpm(2820.0) * 1000.0};
#pragma pack(pop)
    // T-Y cursors (10, in wParam), a contour (13) and another tracking graph (70, in lParam),
    // each gated by its own switch.
    struct Case {
        UINT code;
        std::int32_t TrackGraphSettings::*off;
        bool inLParam;
    } cases[] = {{kNoticeTyRangeMoved, &TrackGraphSettings::tySyncOff, false},
                 {kNoticeContourRange, &TrackGraphSettings::contourSyncOff, false},
                 {kNoticeTrackingRange, &TrackGraphSettings::trackSyncOff, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const WPARAM w = c.inLParam ? 0 : reinterpret_cast<WPARAM>(&times);
        const LPARAM l = c.inLParam ? reinterpret_cast<LPARAM>(&times) : 0;
        a.SetTimePosition(1000.0);
        a.GetSettings()->*c.off = 1;
        a.HandleNotice(Notice(c.code, w, l));
        EXPECT_NEAR(a.GetTimePosition(), 1000.0, 2.0);
        a.GetSettings()->*c.off = 0;
        a.HandleNotice(Notice(c.code, w, l));
        EXPECT_NEAR(a.GetTimePosition(), 2500.0, 10.0);
        EXPECT_NEAR(+a.GetSettings()->rangeSelEnd, 2800.0, 10.0);
        // Only single steps follow times.
        a.Options().averagingOff = 0;
        a.SetTimePosition(1000.0);
        a.HandleNotice(Notice(c.code, w, l));
        EXPECT_NEAR(a.GetTimePosition(), 1000.0, 2.0);
        a.Options().averagingOff = 1;
    }
}

TEST(TrackOrderCursors, AveragingOverStepsOfTheSelectedRange) {
    CursorFixture t;
    OrderPane& pane = *t.a;
    TrackGraphSettings& s = *pane.GetSettings();
    s.amplitudeType = 0;  // power: the shown spectrum is the average itself
    s.rangeEnd = 1500.0;  // six steps
    pane.HandleNotice(Notice(kNoticeParametersChanged));
    ASSERT_EQ(pane.Steps().Count(), 6);
    std::vector<std::vector<float>> steps;
    for (const TrackStep& step : pane.Steps().steps)
        steps.emplace_back(step.spectrum, step.spectrum + step.lineCount);
    const std::size_t lines = steps[0].size();
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        TrackAveraging averaging = s.averaging;
        averaging.source = 0;
        averaging.type = type;
        averaging.count = 5;
        s.rangeSelStart = pane.Steps().steps[0].value;
        pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
        EXPECT_FALSE(pane.StepMode());
        EXPECT_EQ(+s.rangeSelEnd, pane.Steps().steps[4].value);
        EXPECT_EQ(pane.AveragedCount(), 5);
        ASSERT_EQ(pane.ShownSpectrum().size(), lines);
        for (std::size_t k = 0; k < lines; ++k) {
            double expected = steps[0][k];
            for (int i = 1; i < 5; ++i) {
                const double v = steps[i][k];
                expected = type == 0   ? std::max(expected, v)
                           : type == 1 ? expected + v
                                       : v / 5 + expected * 4 / 5;
            }
            if (type == 1) expected /= 5;
            EXPECT_NEAR(pane.ShownSpectrum()[k], expected, 1e-5 * std::fabs(expected) + 1e-9) << k;
        }
    }
    // Five steps from the third of six end at the last one.
    TrackAveraging averaging = s.averaging;
    averaging.count = 5;
    s.rangeSelStart = pane.Steps().steps[2].value;
    pane.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_EQ(+s.rangeSelEnd, pane.Steps().steps[5].value);
    EXPECT_EQ(pane.AveragedCount(), 4);
    // The dialog reads the block back; averaging off returns to single steps.
    EXPECT_EQ(pane.HandleNotice(Notice(kNoticeAveragingQuery, 1)), reinterpret_cast<intptr_t>(&s.averaging));
    pane.HandleNotice(Notice(kNoticeAveragingEnd));
    EXPECT_TRUE(pane.StepMode());
    EXPECT_EQ(+s.averaging.averagingOff, 1);
}

TEST(TrackOrderCursors, ThePlotMakesRoomForTheRangeBarOnlyOutsideMonitoring) {
    CursorFixture t;
    OrderPane& pane = *t.a;
    const RECT shown = t.Plot(pane);
    t.f.dm.SetStateFlags(t.f.dm.GetStateFlags() | kStateMonitoring);
    const RECT monitoring = t.Plot(pane);
    t.f.dm.SetStateFlags(t.f.dm.GetStateFlags() & ~kStateMonitoring);
    EXPECT_EQ(shown.top - monitoring.top, 12);
}

}  // namespace
