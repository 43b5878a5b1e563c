// The cross-channel panes while monitoring: the kept frames and their running sums, the live
// correlation of the newest frame of a ring, the overlap and trigger averages, and the sizes
// and limits lowered at monitor start.
#include "graph/crosschannel/crosschannel_live.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/core/notice_codes.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/state_flags.h"
#include "platform/recording_dc.h"

namespace {

using crosstest::Fixture;
using crosstest::Notice;

constexpr double kPi = 3.14159265358979323846;

TEST(CrossChannelLiveFrames, RunningSumEqualsTheSumOfTheKeptFrames) {
    CCrossChannelLiveFrames store;
    store.Reset(2, 3, 3);
    std::vector<std::vector<CComplex>> added;
    for (int f = 0; f < 7; ++f) {
        std::vector<CComplex> a(3), b(3);
        for (int k = 0; k < 3; ++k) {
            a[k] = CComplex{0.1 * f + k, -0.3 * f};
            b[k] = CComplex{1e6 * (f % 2), 1.0 / (f + 1)};
        }
        const CComplex* columns[] = {a.data(), b.data()};
        store.Add(f * 10, columns);
        added.push_back(b);
    }
    EXPECT_EQ(store.Count(), 3);
    std::int32_t newest = 0;
    ASSERT_TRUE(store.NewestNumber(&newest));
    EXPECT_EQ(newest, 60);
    CComplex mean[3];
    store.Mean(1, mean);
    for (int k = 0; k < 3; ++k) {
        double re = 0, im = 0;
        for (int f = 4; f < 7; ++f) {
            re += added[f][k].re;
            im += added[f][k].im;
        }
        EXPECT_NEAR(mean[k].re, re / 3, 1e-6 * std::abs(re / 3) + 1e-9);
        EXPECT_NEAR(mean[k].im, im / 3, 1e-7);
    }
    // A limit below 1 keeps one frame.
    store.Reset(1, 1, 0);
    const CComplex one[1] = {{1, 0}}, two[1] = {{2, 0}};
    const CComplex* c1[] = {one};
    const CComplex* c2[] = {two};
    store.Add(1, c1);
    store.Add(2, c2);
    EXPECT_EQ(store.Count(), 1);
    store.Mean(0, mean);
    EXPECT_EQ(mean[0].re, 2.0);
}

// Channel 1's ring of 8192 samples holds a sine of 360 samples a period; channel 2 a copy.
struct LiveFixture : Fixture {
    LiveFixture() : Fixture({{1, 8192}, {2, 8192}}) { dm.SetStateFlags(kStateMonitoring); }
    // `count` more samples written into both rings.
    void Write(int count) {
        for (int id : {1, 2}) {
            ChanData& d = *dm.GetChanData(dm.FindChanData(id));
            std::int64_t at = d.sampleCount;
            for (int i = 0; i < count; ++i, ++at) {
                d.Values()[d.writeIndex] = static_cast<float>(std::sin(2 * kPi * at / 360.0));
                if (++d.writeIndex == d.dtCount) {
                    d.writeIndex = 0;
                    d.wrapped = 1;
                }
            }
            d.sampleCount = at;
        }
    }
    ChanData& Data(int id) { return *dm.GetChanData(dm.FindChanData(id)); }
};

TEST(CrossChannelLive, AutoCorrelationOfTheNewestFrameAndItsOverlapAverage) {
    LiveFixture f;
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 1024;
    g.settings().realtimeAveraging.off = 1;
    g.SetRect(RECT{0, 0, 800, 300});
    CRecordingDC dc;
    g.DrawMonitor(&dc);
    EXPECT_TRUE(g.MonitorStarted());
    EXPECT_EQ(g.Result().count, 0) << "the ring has not received a frame yet";
    f.Write(3000);
    g.DrawMonitor(&dc);
    const CrossChannelResult& r = g.Result();
    ASSERT_EQ(r.count, 1024);
    EXPECT_NEAR(r.values[512], 1.0, 1e-4);
    for (int side : {-1, 1}) {
        int lowest = 512;
        for (int i = 512; i >= 0 && i < 1024 && std::abs(i - 512) < 300; i += side)
            if (r.values[i] < r.values[lowest]) lowest = i;
        // 1024 samples hold no whole number of periods: the circular minimum lies a little inside.
        EXPECT_NEAR(lowest - 512, side * 180, 15);
    }

    // Overlap averaging over 4 frames: n1, n2, n3, then n4 from the fourth tick on.
    g.EndMonitor();
    EXPECT_FALSE(g.MonitorStarted());
    g.settings().realtimeAveraging.off = 0;
    g.settings().realtimeAveraging.direction = 0;
    g.settings().realtimeAveraging.mode = 1;
    g.settings().realtimeAveraging.count = 4;
    g.BeginMonitor();
    for (int tick = 1; tick <= 6; ++tick) {
        f.Write(100);
        g.DrawMonitor(&dc);
        EXPECT_EQ(g.Result().averagedFrameCount, std::min(tick, 4)) << tick;
    }
    EXPECT_NEAR(g.Result().values[512], 1.0, 1e-4);
    // Drawn with its count on the info line.
    bool shown = false;
    for (const auto& call : dc.calls()) shown = shown || call.text.find("n4") != std::string::npos;
    std::string texts;
    for (const auto& call : dc.calls())
        if (!call.text.empty()) texts += call.text + "|";
    EXPECT_TRUE(shown) << texts;

    // The analysis time stays where it was while monitoring.
    const double before = g.GetTimePosition();
    const double t = 1234.0;
    g.HandleNotice(Notice(kNoticeTimePosition, reinterpret_cast<WPARAM>(&t)));
    EXPECT_EQ(g.GetTimePosition(), before);

    // Suspended, a tick computes nothing.
    g.OnDataEvent(Notice(kNoticePauseOn));
    f.Write(500);
    const float kept = g.Result().values[600];
    g.DrawMonitor(&dc);
    EXPECT_EQ(g.Result().values[600], kept);
}

TEST(CrossChannelLive, TriggerAverageTakesEachStoredWaveOnce) {
    LiveFixture f;
    CCoherenceGraph g(0, 0, nullptr);
    g.settings().analysis.channel = 1;
    g.settings().analysis.inputChannel = 2;
    g.settings().analysis.lines = 100;  // N 256
    g.settings().liveAveraging.off = 0;
    g.settings().liveAveraging.direction = 1;
    g.settings().liveAveraging.mode = 1;
    g.settings().liveAveraging.count = 1;  // raised to 2
    g.BeginMonitor();
    EXPECT_EQ(+g.settings().liveAveraging.count, 2);
    auto store = [&](int number, int count) {
        for (int id : {1, 2}) {
            TriggerWave w;
            w.number = number;
            w.count = count;
            for (int i = 0; i < count; ++i) w.points[i] = static_cast<float>(std::sin(0.3 * i + number));
            f.Data(id).storedWaves.push_back(std::move(w));
        }
    };
    g.OnDataEvent(Notice(kNoticeDataEvent));
    EXPECT_EQ(g.Result().count, 0) << "no wave yet";
    store(5, 256);
    store(6, 100);  // too short for a frame
    g.OnDataEvent(Notice(kNoticeDataEvent));
    ASSERT_EQ(g.Result().count, 101);
    EXPECT_EQ(g.Result().averagedFrameCount, 1);
    g.OnDataEvent(Notice(kNoticeDataEvent));  // nothing new: the result stays
    EXPECT_EQ(g.Result().averagedFrameCount, 1);
    EXPECT_NEAR(g.Result().values[20], 1.0, 1e-6);
    store(7, 256);
    store(8, 256);
    g.OnDataEvent(Notice(kNoticeDataEvent));
    EXPECT_EQ(g.Result().averagedFrameCount, 2);
    // A response wave without an input wave at its place is not paired.
    TriggerWave lone;
    lone.number = 9;
    lone.count = 256;
    f.Data(1).storedWaves.push_back(lone);
    g.OnDataEvent(Notice(kNoticeDataEvent));
    EXPECT_EQ(g.Result().averagedFrameCount, 2);
}

TEST(CrossChannelLive, FrameLengthAboveTheLargestIsLoweredOnceWhileMonitoring) {
    LiveFixture f;
    CCorrelationGraph g(0, 0, nullptr, false);
    g.settings().channelA = 1;
    g.settings().frameLength = 65536;
    g.settings().realtimeAveraging.off = 1;
    g.BeginMonitor();
    CRecordingDC dc;
    g.SetRect(RECT{0, 0, 800, 300});
    g.DrawMonitor(&dc);
    EXPECT_EQ(+g.settings().frameLength, 32768);
    g.DrawMonitor(&dc);
    EXPECT_EQ(+g.settings().frameLength, 32768);
    // A keep count that would not fit into free memory is lowered: 999 coherence frames of
    // 32768 values would take 1.5 GB.
    EXPECT_LE(LiveFrameLimit(999, 999, 3, 32768), 999);
    EXPECT_EQ(LiveFrameLimit(0, 999, 1, 4), 2);
}

}  // namespace
