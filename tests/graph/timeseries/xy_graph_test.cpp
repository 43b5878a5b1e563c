// The X-Y pane: its pairs drawn from the recorded samples (digital and missing pairs skipped),
// the group selection, the range-bar toggle and range notices, and the record it shares with
// the T-Y pane.
#include "graph/timeseries/xy_graph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/core/notice_codes.h"
#include "graph/timeseries/ty_graph.h"
#include "graph/timeseries/xy_fixture.h"
#include "graph/timeseries/xy_settings.h"
#include "platform/recording_dc.h"

namespace {

class XyPane : public xytest::XyFixture {
protected:
    int Polylines() {
        CRecordingDC dc;
        pane.DrawPairs(&dc);
        int count = 0;
        for (const auto& call : dc.calls()) count += call.op == "Polyline";
        return count;
    }
};

TEST_F(XyPane, DrawsOnlyTheAnalogPairsWithData) {
    // (1,2) and (1,4) are drawable; a digital channel or an id without data is skipped and
    // does not stop the pairs after it.
    AddGroup({{1, 3}, {1, 2}, {7, 2}, {1, 4}});
    xy::set_timeRangeStart(pane.settings(), 0.0);
    xy::set_timeRangeEnd(pane.settings(), 50.0);
    EXPECT_EQ(Polylines(), 2);
    // Without an open test condition nothing is drawn.
    dm.SetStateFlags(0);
    EXPECT_EQ(Polylines(), 0);
}

TEST_F(XyPane, GroupSelectionStaysInsideTheGroups) {
    AddGroup({{1, 2}});
    AddGroup({{2, 1}});
    struct Case {
        int start;
        int step;  // 0: SelectGroup(-1)
        int expected;
    };
    for (const Case c : {Case{0, -1, 0}, {1, 1, 1}, {5, 0, 1}, {0, 1, 1}}) {
        pane.settings().groupIndex = c.start;
        if (c.step == 0) {
            pane.SelectGroup(-1);
        } else {
            pane.StepGroup(c.step);
        }
        EXPECT_EQ(+pane.settings().groupIndex, c.expected) << c.start << " " << c.step;
    }
    // Notice 1 with lParam 0 switches any pane, with lParam 1 only the pane showing the group.
    pane.settings().groupIndex = 0;
    Notice(kNoticeGroupSelected, 1, 1);
    EXPECT_EQ(+pane.settings().groupIndex, 0);
    Notice(kNoticeGroupSelected, 1, 0);
    EXPECT_EQ(+pane.settings().groupIndex, 1);
}

TEST_F(XyPane, NoGroupLeftShowsOnlyTheFrame) {
    pane.settings().groupIndex = 2;
    pane.SelectGroup(-1);
    EXPECT_EQ(+pane.settings().groupIndex, -1);
    EXPECT_EQ(Polylines(), 0);
}

TEST_F(XyPane, RangeBarToggleAndRangeNotices) {
    TyGraphSettings& s = pane.settings();
    RECT before;
    pane.GetPlotRect(&before);
    struct Toggle {
        std::int32_t from, to;
    };
    for (const Toggle t : {Toggle{1, 0}, {0, 1}, {2, 1}}) {
        xy::set_rangeBarHidden(s, t.from);
        Notice(kNoticeRangeBarToggle);
        EXPECT_EQ(xy::rangeBarHidden(s), t.to) << t.from;
    }
    xy::set_rangeBarHidden(s, 0);
    RECT shown;
    pane.GetPlotRect(&shown);
    EXPECT_GT(shown.top, before.top);  // the bar takes a row above the plot

    // Notice 43 answers the 40-byte block as stored.
    xy::set_timeRangeStart(s, 30.0);
    xy::set_timeRangeEnd(s, 10.0);
    const auto* block = reinterpret_cast<const TimeRangeBar*>(Notice(kNoticeRangeGet));
    ASSERT_EQ(reinterpret_cast<const void*>(block), reinterpret_cast<const void*>(&s.rangeBar));

    // A range from a T-Y pane is taken (its flag is off by default), from a contour pane not;
    // a notice without its record changes nothing.
    TimeRangeBar sent;
    sent.rangeStart = 100.0;
    sent.rangeEnd = 200.0;
    Notice(kNoticeContourDragEnded, reinterpret_cast<WPARAM>(&sent));
    EXPECT_EQ(xy::timeRangeStart(s), 30.0);
    Notice(kNoticeTyDragEnded, 0);
    EXPECT_EQ(xy::timeRangeStart(s), 30.0);
    Notice(kNoticeTyDragEnded, reinterpret_cast<WPARAM>(&sent));
    EXPECT_EQ(xy::timeRangeStart(s), 100.0);
    EXPECT_EQ(xy::timeRangeEnd(s), 200.0);
    Notice(kNoticeTrackingDragEnded, 0, 0);
    EXPECT_EQ(xy::timeRangeEnd(s), 200.0);

    char kind[8] = {};
    Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind));
    EXPECT_STREQ(kind, "XY");
}

TEST_F(XyPane, PlotLeavesRoomForOwnScalesAndNeverInverts) {
    AddGroup({{1, 2}, {2, 1}});
    XYGroup* group = dm.GetXYGroup(0);
    RECT none;
    pane.GetPlotRect(&none);
    group->xChan[0].xDispFlag = 0;
    group->xChan[0].yDispFlag = 0;
    group->xChan[1].yDispFlag = 0;
    RECT scaled;
    pane.GetPlotRect(&scaled);
    SIZE cell;
    pane.GetCharSize(&cell);
    EXPECT_EQ(scaled.left - none.left, (4 * 2 + 1) * cell.cx);
    EXPECT_EQ(none.bottom - scaled.bottom, 2 * cell.cy + cell.cy / 2);
    pane.SetRect(RECT{0, 0, 60, 40});
    RECT tiny;
    pane.GetPlotRect(&tiny);
    EXPECT_GE(tiny.right, tiny.left);
    EXPECT_GE(tiny.bottom, tiny.top);
}

TEST_F(XyPane, RecordRoundTripsThroughATyPane) {
    // The carried T-Y words survive an X-Y pane byte for byte, in both directions.
    CTyGraph ty(0, 0, nullptr);
    std::span<BYTE> tyBytes = ty.GetSettingsRecord();
    for (std::size_t i = 0; i < tyBytes.size(); ++i) tyBytes[i] = static_cast<BYTE>(i * 13 + 1);
    const std::string original(reinterpret_cast<const char*>(tyBytes.data()), tyBytes.size());
    std::span<BYTE> xyBytes = pane.GetSettingsRecord();
    ASSERT_EQ(xyBytes.size(), tyBytes.size());
    std::memcpy(xyBytes.data(), tyBytes.data(), tyBytes.size());
    Notice(kNoticeKindName, 0);  // answering notices leaves the record alone
    std::memcpy(tyBytes.data(), xyBytes.data(), xyBytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tyBytes.data()), tyBytes.size()), original);
}

}  // namespace

namespace {

TEST_F(XyPane, DotModeFollowsTheApplicationSettings) {
    AddGroup({{1, 2}});
    xy::set_timeRangeEnd(pane.settings(), 10.0);
    GraphAppSettings app = GetGraphAppSettings();
    const GraphAppSettings saved = app;
    app.rtXYbufFlag = 1;
    app.rtXYbufMarkSize = 4;
    SetGraphAppSettings(app);
    CRecordingDC dc;
    pane.DrawPairs(&dc);
    SetGraphAppSettings(saved);
    int dots = 0;
    for (const auto& call : dc.calls()) {
        EXPECT_NE(call.op, "Polyline");
        if (call.op != "FillSolidRect") continue;
        ++dots;
        EXPECT_EQ(call.rect.right - call.rect.left, 3);  // size 4: a 3 x 3 square
        EXPECT_EQ(call.rect.bottom - call.rect.top, 3);
    }
    EXPECT_EQ(dots, 11);  // the first point, then samples 0 .. 9
    EXPECT_EQ(Polylines(), 1);
}

}  // namespace
