// The FFT-2D pane among the others: the notices that change its times, mode and axes, the
// messages it sends its host, and the view set's copies and questions of its records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dsp/realtime_spectrum.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "manager/view_types.h"
#include "platform/recording_dc.h"

namespace spectrumtest {
namespace {

DisplayNotice PaneNotice(UINT code, WPARAM wParam = 0, LPARAM lParam = 0) {
    DisplayNotice notice;
    notice.code = code;
    notice.wParam = wParam;
    notice.lParam = lParam;
    return notice;
}

struct HostFixture : Fixture {
    HostFixture() : Fixture(2000) {}
};

TEST(Fft2DNotices, TimeRangeQueryAndAveragingNotices) {
    HostFixture f;
    f.graph.settings().rangeStart = 100.0;
    f.graph.settings().rangeEnd = 164.0;
    // What T-Y panes read of the answer: the start at +4, the end at +12.
    const auto* times = reinterpret_cast<const unsigned char*>(f.graph.HandleNotice(PaneNotice(43)));
    double start = 0.0, end = 0.0;
    std::memcpy(&start, times + 4, 8);
    std::memcpy(&end, times + 12, 8);
    EXPECT_EQ(start, 100.0);
    EXPECT_EQ(end, 164.0);

    SpectrumAveraging averaging{};
    averaging.off = 1;
    averaging.mode = 1;
    averaging.overlap = 50;
    averaging.frameCount = 3;
    f.graph.HandleNotice(PaneNotice(50, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_EQ(+f.graph.options().singleFrame, 0);
    EXPECT_EQ(+f.graph.settings().rangeAveraging.off, 0);
    EXPECT_EQ(+f.graph.settings().rangeAveraging.mode, 1);
    // Three frames of 64 with steps of 32, and one sample more: 129 ms.
    EXPECT_DOUBLE_EQ(f.graph.settings().rangeEnd, 229.0);
    EXPECT_EQ(f.graph.ResultSet().frames.size(), 3u);
    EXPECT_EQ(f.graph.ResultSet().averagedCount, 3);
    ASSERT_FALSE(f.host.received.empty());
    EXPECT_EQ(f.host.received.back().message, kMsgTimeRange);
    EXPECT_EQ(f.host.received.back().wParam, reinterpret_cast<WPARAM>(&f.graph.settings().timeBarOff));

    // Another average of no frame count keeps the end.
    averaging.frameCount = 0;
    f.graph.settings().rangeEnd = 300.0;
    f.graph.HandleNotice(PaneNotice(50, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_EQ(+f.graph.settings().rangeEnd, 300.0);

    // The query of an averaging record follows the mode.
    EXPECT_EQ(f.graph.HandleNotice(PaneNotice(52)),
              reinterpret_cast<intptr_t>(&f.graph.settings().rangeAveraging));
    f.graph.HandleNotice(PaneNotice(51));
    EXPECT_EQ(+f.graph.options().singleFrame, 1);
    EXPECT_EQ(+f.graph.settings().rangeAveraging.off, 1);
    f.graph.settings().analysis.overlap = 66;
    EXPECT_EQ(f.graph.HandleNotice(PaneNotice(52)),
              reinterpret_cast<intptr_t>(&f.graph.settings().liveAveraging));
    EXPECT_EQ(+f.graph.settings().liveAveraging.overlap, 66);
    EXPECT_EQ(f.graph.HandleNotice(PaneNotice(52, 1)),
              reinterpret_cast<intptr_t>(&f.graph.settings().rangeAveraging));
}

TEST(Fft2DNotices, TimePositionIsFollowedAndRelayed) {
    HostFixture f;
    double t = 500.0;
    f.graph.HandleNotice(PaneNotice(9, reinterpret_cast<WPARAM>(&t)));
    EXPECT_EQ(+f.graph.settings().timeAxis.position, 500.0);
    EXPECT_EQ(+f.graph.settings().rangeStart, 500.0);
    EXPECT_EQ(+f.graph.settings().rangeEnd, 564.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
    ASSERT_EQ(f.host.received.size(), 1u);
    EXPECT_EQ(f.host.received[0].message, kMsgPaneTimePosition);
    EXPECT_EQ(f.host.received[0].wParam, reinterpret_cast<WPARAM>(&f.graph.settings().timeAxis.position));

    f.SetApp([](GraphAppSettings& s) { s.timeSyncRelay = 1; });
    t = 600.0;
    f.graph.HandleNotice(PaneNotice(9, reinterpret_cast<WPARAM>(&t)));
    EXPECT_EQ(+f.graph.settings().timeAxis.position, 600.0);
    EXPECT_EQ(f.host.received.size(), 1u);

    // A T-Y range is followed while its switch is on, a colour-contour one only when asked.
    const unsigned char range[20] = {};
    unsigned char record[20];
    std::memcpy(record, range, sizeof record);
    const double from = 200.0, to = 300.0;
    std::memcpy(record + 4, &from, 8);
    std::memcpy(record + 12, &to, 8);
    f.graph.HandleNotice(PaneNotice(13, reinterpret_cast<WPARAM>(record)));
    EXPECT_EQ(+f.graph.settings().rangeStart, 600.0);
    f.graph.HandleNotice(PaneNotice(10, reinterpret_cast<WPARAM>(record)));
    EXPECT_EQ(+f.graph.settings().timeAxis.position, 200.0);
    EXPECT_EQ(+f.graph.settings().rangeEnd, 300.0);

    // Paused by the dB calibration: nothing is recalculated.
    f.graph.HandleNotice(PaneNotice(28));
    f.graph.analysis().spectrum().ComputeFrameSpectrum(-10000.0);  // an empty result
    f.graph.analysis().Recalculate(500.0, 0.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 0);
    f.graph.HandleNotice(PaneNotice(29));
    f.graph.analysis().Recalculate(500.0, 0.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
}

TEST(Fft2DNotices, TheFirstAutoScaleWaitsForASpectrum) {
    HostFixture f;
    // A new pane on data: the frame centred on time 0 would begin before the data.
    f.graph.HandleNotice(PaneNotice(7));
    EXPECT_EQ(f.graph.ResultSet().displayCount, 0);
    EXPECT_EQ(+f.graph.settings().autoScaleOff, 0);
    EXPECT_EQ(+f.graph.settings().freqAxis.position, 0.0);
    EXPECT_EQ(+f.graph.settings().freqAxis.end, 1000.0);
    EXPECT_EQ(+f.graph.settings().freqAxis.perDiv, 100.0);
    EXPECT_EQ(+f.graph.settings().ampAxis.position, 0.0);
    EXPECT_DOUBLE_EQ(f.graph.settings().ampAxis.end, 0.1);
    EXPECT_DOUBLE_EQ(f.graph.settings().ampAxis.perDiv, 0.01);
    // The first notice with a spectrum fits it: 26 lines of 15.625 Hz, 40 Hz a division.
    f.graph.settings().rangeStart = 500.0;
    f.graph.HandleNotice(PaneNotice(8));
    EXPECT_GT(f.graph.ResultSet().displayCount, 0);
    EXPECT_EQ(+f.graph.settings().autoScaleOff, 1);
    EXPECT_EQ(+f.graph.settings().freqAxis.end, 400.0);
}

TEST(Fft2DNotices, SettingsAppliedRebuildTheAxes) {
    HostFixture f;
    f.graph.settings().rangeStart = 500.0;  // the frame position that T-Y synchronisation keeps
    f.graph.settings().freqAxis.position = 50.0;
    f.graph.settings().freqAxis.perDiv = 20.0;
    f.graph.settings().ampAxis.scale = 1;
    f.graph.settings().ampAxis.position = 0.001;
    f.graph.settings().ampAxis.perDiv = 3.0;
    f.graph.settings().autoScaleOff = 1;
    f.graph.HandleNotice(PaneNotice(7));
    EXPECT_EQ(+f.graph.settings().freqAxis.divisions, 10);
    EXPECT_DOUBLE_EQ(f.graph.settings().freqAxis.end, 250.0);
    EXPECT_EQ(+f.graph.settings().ampAxis.divisions, 3);
    EXPECT_NEAR(f.graph.settings().ampAxis.end, 1.0, 1e-12);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
    // Once asked for, the next one also fits the axes to the spectrum: 26 lines of 15.625 Hz
    // take 40.6 Hz a division, so 40 Hz from 0.
    f.graph.settings().autoScaleOff = 0;
    f.graph.HandleNotice(PaneNotice(8));
    EXPECT_EQ(+f.graph.settings().autoScaleOff, 1);
    EXPECT_DOUBLE_EQ(f.graph.settings().freqAxis.position, 0.0);
    EXPECT_DOUBLE_EQ(f.graph.settings().freqAxis.end, 400.0);

    EXPECT_EQ(+f.graph.settings().timeBarOff, 1);
    f.graph.HandleNotice(PaneNotice(18));
    EXPECT_EQ(+f.graph.settings().timeBarOff, 0);
    // "Data changed" leaves the result for the next draw to compute.
    f.graph.SetComputed(true);
    f.graph.HandleNotice(PaneNotice(75, 0));
    EXPECT_EQ(f.graph.ResultSet().computed, 0);
    f.graph.analysis().spectrum().ComputeFrameSpectrum(-10000.0);  // an empty result
    f.graph.SetTimePosition(500.0);  // the first draw computes the frame at the time position
    CRecordingDC dc;
    f.graph.Draw(&dc, 0);
    EXPECT_EQ(f.graph.ResultSet().computed, 1);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
}

TEST(Fft2DNotices, ViewSetPanesAreTheRealGraph) {
    CViewSet set;
    set.CreateDefaultViews();
    const int multi = set.FindView(kViewMulti, nullptr, 0);
    ASSERT_GE(multi, 0);
    auto* view = dynamic_cast<CMultiView*>(set.GetView(multi));
    ASSERT_NE(view, nullptr);
    auto* pane = dynamic_cast<CFft2DGraph*>(view->GetPane(1));
    ASSERT_NE(pane, nullptr);
    pane->settings().analysis.channel = 7;
    pane->settings().analysis.lines = 800;
    pane->settings().liveAveraging.off = 0;
    pane->options().dbAdjustReadoutOff = 0;

    SpectrumAnalysisRecord analysis{};
    SpectrumAveraging averaging{};
    ASSERT_TRUE(set.GetPaneSpectrumSettings(multi, 1, &analysis, &averaging));
    EXPECT_EQ(analysis.channel, 7);
    EXPECT_EQ(analysis.lines, 800);
    EXPECT_EQ(averaging.off, 0);
    EXPECT_FALSE(set.GetPaneSpectrumSettings(multi, 0, &analysis, &averaging));  // the T-Y pane

    // A copied view carries the record and the options block byte for byte.
    const int views = set.GetViewCount();
    set.CopyView(multi, "copy");
    ASSERT_EQ(set.GetViewCount(), views + 1);
    auto* copy = dynamic_cast<CMultiView*>(set.GetView(set.GetViewCount() - 1));
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<CFft2DGraph*>(copy->GetPane(1));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::memcmp(&copied->settings(), &pane->settings(), sizeof pane->settings()), 0);
    EXPECT_EQ(std::memcmp(&copied->options(), &pane->options(), sizeof pane->options()), 0);
}

// While a trigger record is written, continuous monitor averaging shows the data manager's
// real-time spectrum of the pane's settings, as the view set hands them to it.
TEST(Fft2DNotices, RecordingShowsTheRealtimeSpectrumOfThePane) {
    Fixture f(400);
    CViewSet set;
    set.CreateDefaultViews();
    const int multi = set.FindView(kViewMulti, nullptr, 0);
    auto* pane = dynamic_cast<CFft2DGraph*>(dynamic_cast<CMultiView*>(set.GetView(multi))->GetPane(2));
    ASSERT_NE(pane, nullptr);
    pane->settings().analysis.channel = kAnalog;
    pane->settings().analysis.lines = 25;
    SpectrumAveraging& live = pane->settings().liveAveraging;
    live.off = 0;
    live.direction = 0;
    live.mode = 1;
    f.dm.SetViewSet(&set);
    f.dm.CreateRealtimeSpectra();
    const int index = f.dm.FindRealtimeSpectrum(&pane->settings().analysis, &live);
    const CRealtimeSpectrum* spectrum = f.dm.GetRealtimeSpectrum(index);
    ASSERT_NE(spectrum, nullptr);
    std::vector<std::uint16_t> words;
    for (int i = 0; i < 240; ++i) words.push_back(static_cast<std::uint16_t>((i * 29) % 97));
    mvxtest::RawBlock block(words);
    f.dm.FeedRealtimeSpectra(&block.block, kAnalog, 0, -1);
    ASSERT_EQ(spectrum->result.count, 26);

    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring | kStateTriggerRecording);
    pane->BeginMonitor();
    pane->analysis().UpdateMonitorSpectrum();
    ASSERT_EQ(pane->ResultSet().resultCount, 26);
    for (int k = 0; k < 26; ++k) EXPECT_EQ(pane->ResultSet().result[k], spectrum->result.values[k]) << k;
    EXPECT_EQ(pane->ResultSet().overall, spectrum->result.overall);
    EXPECT_EQ(pane->ResultSet().averagedCount, spectrum->averagedFrames);
    EXPECT_EQ(pane->ResultSet().displayCount, 26);
    // Another setting has no real-time spectrum: an empty display.
    live.mode = 2;
    pane->analysis().UpdateMonitorSpectrum();
    EXPECT_EQ(pane->ResultSet().resultCount, 0);
    EXPECT_EQ(pane->ResultSet().displayCount, 0);
    f.dm.DeleteRealtimeSpectra();
    f.dm.SetViewSet(nullptr);
}

}  // namespace
}  // namespace spectrumtest
