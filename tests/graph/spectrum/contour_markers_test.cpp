// The colour-contour pane's time markers, time-range bar, pick-ups and playback cursor on the
// host window's image: inverted figures drawn twice leave the picture, drags and keys snap to
// frames and lines and are announced, labels for markers off the axis or on its ends, the bar's
// parts, the markers of other panes and the playback notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graph/core/fake_host.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_graph.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"

namespace spectrumtest {
namespace {

DisplayNotice Mouse(UINT code, POINT p) {
    DisplayNotice n;
    n.code = code;
    n.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(p.y) << 16) | static_cast<std::uint16_t>(p.x));
    return n;
}

DisplayNotice Notice(UINT code, WPARAM wParam = 0) {
    DisplayNotice n;
    n.code = code;
    n.wParam = wParam;
    return n;
}

// A contour pane in a real host window that records what the pane sends it. 1000 samples a
// second, frames of 64 samples every 32 ms (overlap 50): times 32 .. 3936 ms.
struct MarkerFixture : Fixture {
    explicit MarkerFixture(int samples = 4000, double rate = 1000.0, int lines = 25, int overlap = 50)
        : Fixture(samples, rate) {
        host.Create("host", 0, RECT{0, 0, 900, 400}, nullptr);
        pane.SetRect(RECT{0, 0, 900, 400});
        pane.SetCharSize(SIZE{8, 16});
        SpectrumGraphSettings& s = pane.settings();
        s.analysis.channel = kAnalog;
        s.analysis.lines = lines;
        s.analysis.overlap = overlap;
        SetSpectrumAxis(s.timeAxis, 0.0, 4000.0, 400.0);
        SetSpectrumAxis(s.freqAxis, 0.0, 500.0, 50.0);
        s.frameMarker.position = 0.0;
        s.rangeMarker.position = 0.0;
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    }
    ~MarkerFixture() { pane.DrawMarkers(nullptr, 1); }
    void Show() {
        CDC* dc = host.GetDC();
        pane.Draw(dc, 0);
        host.ReleaseDC(dc);
        host.received.clear();
    }
    std::unique_ptr<CImageDC> Picture() {
        auto image = std::make_unique<CImageDC>(900, 400);
        plat::CopyWindowPicture(host, *image);
        return image;
    }
    // The announcements sent since the last look, in order.
    std::vector<UINT> Sent() {
        std::vector<UINT> out;
        for (const graphtest::HostMessage& m : host.received)
            if (m.message == kMsgPaneTimePosition || m.message == kMsgContourTimeRange ||
                m.message == kMsgContourDragEnded || m.message == kMsgCursorSync)
                out.push_back(m.message);
        host.received.clear();
        return out;
    }
    RECT Plot() {
        RECT r;
        pane.GetPlotRect(&r);
        return r;
    }
    POINT Flag(int marker) {
        const double t =
            marker == 0 ? pane.settings().frameMarker.position : pane.settings().rangeMarker.position;
        return POINT{pane.TimeToPixel(t), (pane.layout().markerRow.top + pane.layout().markerRow.bottom) / 2};
    }
    double FrameTime(int k) const { return pane.spectra().DisplayFrames()[static_cast<std::size_t>(k)].time; }
    int Frames() const { return static_cast<int>(pane.spectra().DisplayFrames().size()); }
    double Marker(int m) {
        return m == 0 ? pane.settings().frameMarker.position : pane.settings().rangeMarker.position;
    }

    graphtest::FakeHost host;
    CFftContourGraph pane{0, 0, &host};
};

const std::vector<UINT> kFrameMoved{kMsgPaneTimePosition, kMsgContourTimeRange, kMsgCursorSync};
const std::vector<UINT> kRangeMoved{kMsgContourTimeRange, kMsgCursorSync};

TEST(ContourMarkersTest, EveryInvertedFigureDrawnTwiceLeavesThePicture) {
    MarkerFixture f;
    SpectrumGraphSettings& s = f.pane.settings();
    s.timeBarOff = 0;
    s.cursorAlwaysOff = 0;
    s.frameMarker.position = 1000.0;
    s.rangeMarker.position = -50.0;  // before the axis: a label
    s.pickup[0].hidden = 0;
    s.pickup[0].position = 200.0;
    s.pickup[1].hidden = 0;
    s.pickup[1].position = 900.0;  // above the axis: a label
    f.Show();
    ASSERT_EQ(f.pane.markerLabelsBefore().size(), 1u);
    ASSERT_EQ(f.pane.pickups().cursors().rightTabs().size(), 1u);
    const auto before = f.Picture();
    CDC* dc = f.host.GetDC();
    f.pane.DrawMarkers(dc, 0);  // flags, lines, labels, bar, pick-ups: erased
    f.host.ReleaseDC(dc);
    const auto erased = f.Picture();
    EXPECT_GT(erased->CountDifferentPixels(*before, 0), 0);
    // The frame marker's line is gone from the map.
    const int x = f.pane.TimeToPixel(1000.0);
    EXPECT_NE(erased->GetPixel(x, f.Plot().top + 40), before->GetPixel(x, f.Plot().top + 40));
    dc = f.host.GetDC();
    f.pane.DrawMarkers(dc, 0);
    f.pane.playback().DrawCursor(dc, 2000.0);
    f.host.ReleaseDC(dc);
    EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
    dc = f.host.GetDC();
    f.pane.playback().DrawCursor(dc, 2000.0);
    f.host.ReleaseDC(dc);
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);

    // "ｶｰｿﾙ常時表示" twice: the lines go and come back.
    f.pane.HandleNotice(Notice(kNoticeCursorAlways));
    EXPECT_EQ(std::int32_t{s.cursorAlwaysOff}, 1);
    EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
    f.pane.HandleNotice(Notice(kNoticeCursorAlways));
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
}

TEST(ContourMarkersTest, LabelsForMarkersAndPickupsOffTheirAxesOrOnTheirEnds) {
    MarkerFixture f;
    SpectrumGraphSettings& s = f.pane.settings();
    s.frameMarker.position = 0.0;     // on the start: a label, not a flag
    s.rangeMarker.position = 5000.0;  // after the end
    s.pickup[2].hidden = 0;
    s.pickup[2].position = 0.0;  // on the start
    s.pickup[5].hidden = 0;
    s.pickup[5].position = -10.0;  // below
    s.pickup[6].hidden = 0;
    s.pickup[6].position = 500.0;  // on the end
    f.Show();
    const RECT row = f.pane.layout().markerRow, column = f.pane.layout().pickupColumn;
    ASSERT_EQ(f.pane.markerLabelsBefore().size(), 1u);
    ASSERT_EQ(f.pane.markers().cursors().rightTabs().size(), 1u);
    const OffscaleTab& start = f.pane.markerLabelsBefore()[0];
    EXPECT_EQ(start.cursor, 0);
    EXPECT_EQ(start.atEdge, 1);
    EXPECT_EQ(start.rect.left, row.left);
    EXPECT_EQ(start.rect.right, row.left + 16);
    EXPECT_EQ(f.pane.markers().cursors().rightTabs()[0].atEdge, 0);
    EXPECT_EQ(f.pane.markers().cursors().rightTabs()[0].rect.right, row.right);
    // Pick-ups below (or on the start) stack up from the column's bottom, in pick-up order.
    ASSERT_EQ(f.pane.pickups().cursors().leftTabs().size(), 2u);
    EXPECT_EQ(f.pane.pickups().cursors().leftTabs()[0].cursor, 2);
    EXPECT_EQ(f.pane.pickups().cursors().leftTabs()[0].rect.bottom, column.bottom);
    EXPECT_EQ(f.pane.pickups().cursors().leftTabs()[1].cursor, 5);
    EXPECT_EQ(f.pane.pickups().cursors().leftTabs()[1].rect.bottom, column.bottom - 16);
    ASSERT_EQ(f.pane.pickups().cursors().rightTabs().size(), 1u);
    EXPECT_EQ(f.pane.pickups().cursors().rightTabs()[0].atEdge, 1);
    EXPECT_EQ(f.pane.pickups().cursors().rightTabs()[0].rect.top, column.top);

    // The marker on the axis start is grabbed at its label and dragged into the map.
    const POINT label{start.rect.left + 4, start.rect.top + 4};
    f.pane.OnMessage(Mouse(kMouseLeftDown, label));
    EXPECT_TRUE(f.pane.IsDragging());
    EXPECT_EQ(f.pane.markers().cursors().keyCursor(), 0);
    f.pane.OnMessage(Mouse(kMouseMove, POINT{f.pane.TimeToPixel(1000.0), 100}));
    EXPECT_TRUE(f.pane.markerLabelsBefore().empty());
    EXPECT_GE(f.Marker(0), 1000.0 - 32.0);
    EXPECT_EQ(f.Sent(), kFrameMoved);
    f.pane.OnMessage(Mouse(kMouseLeftUp, label));
    EXPECT_EQ(f.Sent(), std::vector<UINT>{kMsgContourDragEnded});
    EXPECT_FALSE(f.pane.IsDragging());
}

TEST(ContourMarkersTest, DragsSnapToFramesAndAreAnnounced) {
    MarkerFixture f;
    f.pane.settings().frameMarker.position = 1000.0;
    f.pane.settings().rangeMarker.position = 2000.0;
    f.Show();
    ASSERT_GT(f.Frames(), 100);
    const RECT plot = f.Plot();
    struct Case {
        int x;
        double expected;
    } cases[] = {
        // The frame at or after the pointer's time.
        {f.pane.TimeToPixel(1500.0),
         f.FrameTime(f.pane.FindFrameIndex(f.pane.PixelToTime(f.pane.TimeToPixel(1500.0))))},
        // Right of the last frame: the last frame.
        {plot.right + 40, f.FrameTime(f.Frames() - 1)},
    };
    f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(1)));
    for (const Case& c : cases) {
        f.pane.OnMessage(Mouse(kMouseMove, POINT{c.x, 120}));
        EXPECT_DOUBLE_EQ(f.Marker(1), c.expected);
        EXPECT_EQ(f.Sent(), kRangeMoved);
        // The bar follows the markers; the sync names the range marker alone.
        EXPECT_DOUBLE_EQ(double{f.pane.settings().rangeEnd}, c.expected);
        const CursorSyncRecord& sync = f.pane.markers().cursors().syncRecord();
        EXPECT_EQ(sync.valid, 0);
        EXPECT_EQ(sync.count, 1);
        EXPECT_EQ(sync.index[0], 1);
        EXPECT_EQ(sync.index[1], -1);
        EXPECT_DOUBLE_EQ(sync.position[0], c.expected);
    }
    f.pane.OnMessage(Mouse(kMouseLeftUp, POINT{0, 0}));
    EXPECT_EQ(f.Sent(), std::vector<UINT>{kMsgContourDragEnded});

    // With Ctrl held, or in zoom mode, a press takes nothing.
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(0)));
        EXPECT_FALSE(f.pane.IsDragging());
    }
    f.SetApp([](GraphAppSettings& s) { s.inputLock = 1; });
    f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(0)));
    EXPECT_FALSE(f.pane.IsDragging());
}

TEST(ContourMarkersTest, WithoutFramesADragLeavesTheMarkerAndStillAnnouncesIt) {
    MarkerFixture f;
    f.pane.settings().analysis.channel = kMissing;
    f.pane.settings().frameMarker.position = 1000.0;
    f.Show();
    ASSERT_EQ(f.Frames(), 0);
    const auto before = f.Picture();
    f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(0)));
    f.pane.OnMessage(Mouse(kMouseMove, POINT{f.pane.TimeToPixel(3000.0), 100}));
    EXPECT_EQ(f.Marker(0), 1000.0);
    EXPECT_EQ(f.Sent(), kFrameMoved);
    f.pane.OnMessage(Mouse(kMouseLeftUp, POINT{0, 0}));
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
}

TEST(ContourMarkersTest, LinesOffShowOnlyBetweenPressAndRelease) {
    MarkerFixture f;
    f.pane.settings().cursorAlwaysOff = 1;
    f.pane.settings().frameMarker.position = 1000.0;
    f.pane.settings().pickup[0].hidden = 0;
    f.pane.settings().pickup[0].position = 250.0;
    f.Show();
    const auto before = f.Picture();
    const int x = f.pane.TimeToPixel(1000.0), y = f.pane.FrequencyToPixel(250.0);
    const POINT inPlot{x, f.Plot().top + 60};
    for (POINT press : {f.Flag(0), POINT{f.pane.layout().pickupColumn.left + 4, y}}) {
        f.pane.OnMessage(Mouse(kMouseLeftDown, press));
        EXPECT_TRUE(f.pane.IsDragging());
        EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
        f.pane.OnMessage(Mouse(kMouseLeftUp, press));
        EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
    }
    // A press on the hidden line itself takes nothing.
    f.pane.OnMessage(Mouse(kMouseLeftDown, inPlot));
    EXPECT_FALSE(f.pane.IsDragging());
}

TEST(ContourMarkersTest, KeysStepMarkersByFrameAndPickupsByLine) {
    // 2560 samples a second, 400 lines: 2.5 Hz a line.
    MarkerFixture f(8192, 2560.0, 400, 50);
    SetSpectrumAxis(f.pane.settings().freqAxis, 0.0, 1200.0, 120.0);
    SetSpectrumAxis(f.pane.settings().timeAxis, 0.0, 3200.0, 320.0);
    f.pane.settings().pickup[3].hidden = 0;
    f.pane.settings().pickup[3].position = 998.75;
    f.Show();
    ASSERT_GT(f.Frames(), 3);
    ASSERT_DOUBLE_EQ(f.pane.spectra().LineSpacing(), 2.5);
    const int last = f.Frames() - 1;
    f.pane.settings().frameMarker.position = f.FrameTime(last - 1);
    f.Show();
    f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(0)));
    f.pane.OnMessage(Mouse(kMouseLeftUp, f.Flag(0)));
    f.Sent();
    struct Step {
        UINT key;
        double expected;
    } steps[] = {
        {VK_RIGHT, f.FrameTime(last)}, {VK_RIGHT, f.FrameTime(last)}, {VK_LEFT, f.FrameTime(last - 1)}};
    for (const Step& s : steps) {
        f.pane.HandleNotice(Notice(kKeyDown, s.key));
        EXPECT_DOUBLE_EQ(f.Marker(0), s.expected);
        // Also on the last frame, where nothing moves.
        EXPECT_EQ(f.Sent(), kFrameMoved);
    }
    // The pick-up's keys: up from 998.75 to the line at or below 1001.25; down one line.
    const POINT pickup{f.pane.layout().pickupColumn.left + 4, f.pane.FrequencyToPixel(998.75)};
    f.pane.OnMessage(Mouse(kMouseLeftDown, pickup));
    EXPECT_EQ(f.pane.markers().cursors().keyCursor(), -1);
    EXPECT_EQ(f.pane.pickups().cursors().keyCursor(), 3);
    f.pane.OnMessage(Mouse(kMouseLeftUp, pickup));
    struct Line {
        UINT key;
        double expected;
    } lines[] = {{VK_UP, 1000.0}, {VK_DOWN, 997.5}};
    for (const Line& l : lines) {
        f.pane.HandleNotice(Notice(kKeyDown, l.key));
        EXPECT_DOUBLE_EQ(double{f.pane.settings().pickup[3].position}, l.expected);
    }
    EXPECT_TRUE(f.Sent().empty());
    // The left and right keys move no marker now.
    f.pane.HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_DOUBLE_EQ(f.Marker(0), f.FrameTime(last - 1));
}

TEST(ContourMarkersTest, ADraggedPickupIsNotSnapped) {
    MarkerFixture f;
    f.pane.settings().pickup[0].hidden = 0;
    f.pane.settings().pickup[0].position = 250.0;
    f.pane.settings().cursorAlwaysOff = 0;
    f.Show();
    const int x = (f.Plot().left + f.Plot().right) / 2;
    f.pane.OnMessage(Mouse(kMouseLeftDown, POINT{x, f.pane.FrequencyToPixel(250.0) + 2}));
    ASSERT_TRUE(f.pane.IsDragging());
    const int y = f.pane.FrequencyToPixel(123.0);
    f.pane.OnMessage(Mouse(kMouseMove, POINT{x, y}));
    EXPECT_DOUBLE_EQ(double{f.pane.settings().pickup[0].position}, f.pane.axes().PixelToFrequency(y));
    EXPECT_TRUE(f.Sent().empty());
}

TEST(ContourTimeBarTest, PartsAndTheirDrags) {
    MarkerFixture f;
    SpectrumGraphSettings& s = f.pane.settings();
    s.timeBarOff = 0;
    f.Show();
    ASSERT_GT(f.Frames(), 100);
    s.frameMarker.position = f.FrameTime(30);
    s.rangeMarker.position = f.FrameTime(40);
    f.Show();
    const RECT bar = f.pane.layout().rangeBar;
    const int y = (bar.top + bar.bottom) / 2;
    const int xa = f.pane.TimeToPixel(f.FrameTime(30)), xb = f.pane.TimeToPixel(f.FrameTime(40));
    struct Hit {
        int x, part;
    } hits[] = {{xa, 0}, {xa - 8, 0}, {xb + 7, 1}, {(xa + xb) / 2 + 1, 2}, {xb + 8, -1}, {xa - 9, -1}};
    for (const Hit& h : hits) EXPECT_EQ(f.pane.timeBar().HitTest(POINT{h.x, y}), h.part) << h.x;
    // A narrow bar: the start edge wins.
    s.rangeMarker.position = f.FrameTime(31);
    f.Show();
    EXPECT_EQ(f.pane.timeBar().HitTest(POINT{f.pane.TimeToPixel(f.FrameTime(31)), y}), 0);

    // The whole bar keeps its width, and shortens at the data end.
    s.rangeMarker.position = f.FrameTime(40);
    f.Show();
    const double width = f.FrameTime(40) - f.FrameTime(30);
    f.pane.OnMessage(Mouse(kMouseLeftDown, POINT{(xa + xb) / 2 + 1, y}));
    ASSERT_TRUE(f.pane.IsDragging());
    f.pane.OnMessage(Mouse(kMouseMove, POINT{f.pane.TimeToPixel(2000.0), y}));
    EXPECT_NEAR(f.Marker(1) - f.Marker(0), width, 32.0);
    EXPECT_EQ(double{s.rangeStart}, f.Marker(0));
    // The whole bar names no frame for the T-Y panes, only the range and both markers.
    EXPECT_EQ(f.Sent(), kRangeMoved);
    EXPECT_EQ(f.pane.markers().cursors().syncRecord().count, 2);
    f.pane.OnMessage(Mouse(kMouseMove, POINT{f.Plot().right - 1, y}));
    EXPECT_DOUBLE_EQ(f.Marker(1), f.FrameTime(f.Frames() - 1));
    EXPECT_LT(f.Marker(1) - f.Marker(0), width);
    f.pane.OnMessage(Mouse(kMouseLeftUp, POINT{0, 0}));

    // Notice 18 hides the bar: nothing is hit.
    f.pane.HandleNotice(Notice(kNoticeRangeBarToggle));
    EXPECT_EQ(std::int32_t{s.timeBarOff}, 1);
    EXPECT_EQ(f.pane.timeBar().HitTest(POINT{xa, y}), -1);
}

TEST(ContourSyncTest, OtherPanesMarkersMoveTheNamedMarkersToTheirFrames) {
    // 25 000 samples a second, frames of 1024 every 256 samples: every 10.24 ms.
    MarkerFixture f(33000, 25000.0, 400, 75);
    SetSpectrumAxis(f.pane.settings().timeAxis, 0.0, 1300.0, 130.0);
    f.pane.settings().cursorSyncOff = 0;
    f.pane.settings().frameMarker.position = 100.0;
    f.pane.settings().rangeMarker.position = 200.0;
    f.Show();
    ASSERT_GT(f.Frames(), 120);
    const auto before = f.Picture();
    auto send = [&](const CursorSyncRecord& r) {
        f.pane.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&r)));
    };
    // Another kind, or ids that name no marker: nothing changes.
    CursorSyncRecord other = MakeCursorSyncRecord(1, 0, 1234.5);
    CursorSyncRecord strangers = MakeCursorSyncRecord(0, 3, 1234.5);
    AddCursorSyncEntry(strangers, 4, 1234.5);
    for (const CursorSyncRecord& r : {other, strangers}) {
        send(r);
        EXPECT_EQ(f.Marker(0), 100.0);
        EXPECT_EQ(f.Marker(1), 200.0);
        EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
    }
    f.pane.HandleNotice(Notice(kNoticeCursorSync, 0));  // no record
    // 1234.5 ms: the first frame at or after it.
    CursorSyncRecord moved = MakeCursorSyncRecord(0, 1, 1234.5);
    send(moved);
    EXPECT_NEAR(f.Marker(1), 1239.04, 1e-3);
    EXPECT_EQ(f.Marker(0), 100.0);
    EXPECT_NEAR(double{f.pane.settings().rangeEnd}, 1239.04, 1e-3);
    EXPECT_TRUE(f.Sent().empty());
    // With following off the record is passed over.
    f.pane.settings().cursorSyncOff = 1;
    send(MakeCursorSyncRecord(0, 0, 600.0));
    EXPECT_EQ(f.Marker(0), 100.0);
}

TEST(ContourPlaybackTest, ThePlaybackCursorFollowsTheNoticesAndLeavesNothingBehind) {
    MarkerFixture f;
    f.Show();
    const auto before = f.Picture();
    const int x = f.pane.TimeToPixel(1500.0);
    const int y = f.Plot().top + 50;
    f.pane.HandleNotice(Notice(kNoticeReplayStart, 1000));
    EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
    f.pane.HandleNotice(Notice(kNoticeReplayAdvance, 500));
    const auto playing = f.Picture();
    EXPECT_NE(playing->GetPixel(x, y), before->GetPixel(x, y));
    EXPECT_EQ(playing->GetPixel(f.pane.TimeToPixel(1000.0), y),
              before->GetPixel(f.pane.TimeToPixel(1000.0), y));
    f.pane.HandleNotice(Notice(kNoticeReplayEnd));
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
    // On the axis start or outside it: none.
    for (WPARAM t : {WPARAM{0}, WPARAM{4500}}) {
        f.pane.HandleNotice(Notice(kNoticeReplayStart, t));
        EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0) << t;
    }
}

TEST(ContourMarkersTest, ADragRepaintsNoCellOfTheMap) {
    MarkerFixture f;
    f.pane.settings().frameMarker.position = 1000.0;
    f.Show();
    // A patch of the map far from the marker, painted over after the drawing.
    const RECT patch{f.pane.TimeToPixel(3000.0), f.Plot().top + 20, f.pane.TimeToPixel(3000.0) + 30,
                     f.Plot().top + 60};
    CDC* dc = f.host.GetDC();
    dc->FillSolidRect(patch, RGB(1, 2, 3));
    f.host.ReleaseDC(dc);
    f.pane.OnMessage(Mouse(kMouseLeftDown, f.Flag(0)));
    f.pane.OnMessage(Mouse(kMouseMove, POINT{f.pane.TimeToPixel(1500.0), 100}));
    f.pane.OnMessage(Mouse(kMouseLeftUp, POINT{0, 0}));
    EXPECT_GT(f.Marker(0), 1400.0);
    const auto after = f.Picture();
    for (int x = patch.left; x < patch.right; ++x)
        for (int y = patch.top; y < patch.bottom; ++y)
            ASSERT_EQ(after->GetPixel(x, y), RGB(1, 2, 3)) << x << "," << y;
}

}  // namespace
}  // namespace spectrumtest
