// The cross-spectrum and FRF panes' live spectra on the monitor rings: the newest frame, the
// mean or exponential mean of the frames kept over redraws, one frame a stored trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_fixture.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "manager/chan_data.h"
#include "platform/recording_dc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr RECT kView{0, 0, 800, 342};

// A monitoring pane over the fixture's rings: `amplitude` x sin on line 40 written as the
// newest samples of both channels at each Feed.
struct LivePane : crosstest::LineChannels {
    explicit LivePane(bool transfer, int first = 1, int second = 2) : graph(0, 0, nullptr, transfer) {
        SpectrumGraphSettings& s = graph.settings();
        s.analysis.channel = first;
        s.analysis.inputChannel = second;
        s.analysis.lines = 400;
        s.analysis.window = 0;
        s.analysis.unit = 0;
        s.liveAveraging.off = 1;
        graph.SetRect(kView);
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    }
    void Feed(double amplitude, double phase = 0.5) {
        for (int id : {1, 2}) {
            ChanData& d = *dm.GetChanData(dm.FindChanData(id));
            const double shift = id == 2 ? phase : 0.0;
            for (int i = 0; i < 2000; ++i)
                d.Values()[i] =
                    static_cast<float>(amplitude * std::sin(2 * kPi * 100 * (i + fed) / 2560 + shift));
            d.writeIndex = 2000;
            d.sampleCount = 2000;
        }
        fed += 1024;  // whole periods of line 40 apart: each frame alike but for its amplitude
    }
    void Tick() {
        CRecordingDC dc;
        graph.CopyMonitor(&dc);
        graph.DrawMonitor(&dc);
    }
    CCrossSpectrumGraph graph;
    int fed = 0;
};

TEST(CrossSpectrumLive, TheNewestFrameOfAChannelWithItself) {
    for (bool transfer : {false, true}) {
        LivePane f(transfer, 1, 1);
        f.graph.BeginMonitor();
        f.Tick();
        EXPECT_EQ(f.graph.Result().count, 0) << "nothing received yet";
        f.Feed(1.0);
        f.Tick();
        const CrossChannelResult& r = f.graph.Result();
        ASSERT_EQ(r.count, 401);
        int peak = 0;
        for (int i = 1; i < r.count; ++i)
            if (r.values[i] > r.values[peak]) peak = i;
        if (!transfer) {
            EXPECT_EQ(peak, 40);  // the FRF's gain is 1 wherever the input is
        }
        EXPECT_NEAR(f.graph.PhaseValues()[40], 0.0, 1e-6);
        if (transfer) {
            EXPECT_NEAR(r.values[40], 1.0, 1e-6);
        }
        EXPECT_EQ(r.averagedFrameCount, 0);

        // The end of monitoring is the pane's too: the next monitoring begins afresh.
        EXPECT_TRUE(f.graph.MonitorStarted());
        f.graph.EndMonitor();
        EXPECT_FALSE(f.graph.MonitorStarted());
        f.Feed(2.0);
        f.Tick();
        EXPECT_TRUE(f.graph.MonitorStarted());
        EXPECT_EQ(f.graph.Result().count, 401);
    }
}

TEST(CrossSpectrumLive, OverRedrawsTheMeanDropsTheOldestAndTheExponentialWeighsByTheList) {
    LivePane f(false);
    SpectrumAveraging& a = f.graph.settings().liveAveraging;
    a.off = 0;
    a.direction = 0;
    a.mode = 1;
    a.count = 4;
    f.graph.BeginMonitor();
    // Amplitudes of the square root of k make frame k cross spectrum k times the first one.
    const double single = [&] {
        LivePane one(false);
        one.graph.BeginMonitor();
        one.Feed(1.0);
        one.Tick();
        return static_cast<double>(one.graph.Result().values[40]);
    }();
    ASSERT_GT(single, 0.0);
    for (int k = 1; k <= 5; ++k) {
        f.Feed(std::sqrt(static_cast<double>(k)));
        f.Tick();
        EXPECT_EQ(f.graph.Result().averagedFrameCount, std::min(k, 4)) << k;
    }
    // Frames 2 .. 5 kept: their mean is 3.5 times the single frame's.
    EXPECT_NEAR(f.graph.Result().values[40], 3.5 * single, 1e-4 * single);
    EXPECT_EQ(f.graph.computation().liveFrames().Count(), 4);

    // Exponential over three frames of 1, 2 and 6 with a count of 16: 26/9.
    LivePane e(false);
    e.graph.settings().liveAveraging = SpectrumAveraging{};
    e.graph.settings().liveAveraging.direction = 0;
    e.graph.settings().liveAveraging.mode = 2;
    e.graph.settings().liveAveraging.count = 16;
    e.graph.BeginMonitor();
    for (double k : {1.0, 2.0, 6.0}) {
        e.Feed(std::sqrt(k));
        e.Tick();
    }
    EXPECT_EQ(e.graph.Result().averagedFrameCount, 3);
    EXPECT_NEAR(e.graph.Result().values[40], 26.0 / 9.0 * single, 1e-4 * single);

    // Mode 0 has no average: no result, n0.
    e.graph.settings().liveAveraging.mode = 0;
    e.Feed(1.0);
    e.Tick();
    EXPECT_EQ(e.graph.Result().count, 0);
    EXPECT_EQ(e.graph.Result().averagedFrameCount, 0);
}

TEST(CrossSpectrumLive, OverTriggersANewWholeWaveformOnly) {
    LivePane f(true);
    SpectrumAveraging& a = f.graph.settings().liveAveraging;
    a.off = 0;
    a.direction = 1;
    a.mode = 1;
    a.count = 10;
    f.graph.BeginMonitor();
    auto store = [&](int number, int count, double gain) {
        for (int id : {1, 2}) {
            TriggerWave w;
            w.number = number;
            w.count = count;
            for (int i = 0; i < count; ++i)
                w.points[i] = static_cast<float>((id == 1 ? gain : 1.0) * std::sin(2 * kPi * 100 * i / 2560));
            f.dm.GetChanData(f.dm.FindChanData(id))->storedWaves.push_back(w);
        }
    };
    store(0, 500, 3.0);  // shorter than a frame: skipped
    store(1, 1024, 2.0);
    f.graph.OnDataEvent(crosstest::Notice(kNoticeDataEvent));
    const CrossChannelResult& r = f.graph.Result();
    ASSERT_EQ(r.count, 401);
    EXPECT_EQ(r.averagedFrameCount, 1);
    EXPECT_NEAR(r.values[40], 2.0, 1e-4);
    // A redraw without a new trigger keeps the result.
    f.Tick();
    EXPECT_EQ(f.graph.Result().count, 401);
    EXPECT_NEAR(f.graph.Result().values[40], 2.0, 1e-4);
    store(2, 1024, 4.0);
    f.Tick();
    EXPECT_EQ(f.graph.Result().averagedFrameCount, 2);
    // The H1 estimate over both: (2 + 4) / 2 with equal inputs.
    EXPECT_NEAR(f.graph.Result().values[40], 3.0, 1e-4);
}

TEST(CrossSpectrumLive, LinesAboveTheLiveLimitAreLoweredAndAPausedPaneDrawsNothing) {
    LivePane f(false);
    f.graph.settings().analysis.lines = 16000;
    f.graph.BeginMonitor();
    f.Feed(1.0);
    f.Tick();
    EXPECT_EQ(+f.graph.settings().analysis.lines, 12800);
    f.graph.settings().analysis.lines = 400;
    f.graph.HandleNotice(crosstest::Notice(kNoticePauseOn));
    CRecordingDC dc;
    f.graph.DrawMonitor(&dc);
    EXPECT_TRUE(dc.calls().empty());
}

}  // namespace
