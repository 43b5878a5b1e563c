// The X-Y pane while monitoring, on a data manager fed by the test: new samples paired frame by
// frame as line segments (channels of different frame sizes, a channel a frame behind), pause
// and resume, priming again on group and view changes, the live values, and the dot path (the
// dot buffers painted one dot a cell, new samples as dots, mark sizes, keeping the buffers in
// step with the group, "ｸﾞﾗﾌ ｸﾘｱ").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_plot.h"
#include "manager/rt_xy_buffer.h"
#include "platform/recording_dc.h"

namespace {

using tytest::Analog;

constexpr COLORREF kPairColor = RGB(200, 0, 0);
constexpr COLORREF kOtherColor = RGB(0, 150, 0);

// The application's settings for one test, back to the defaults afterwards.
struct AppSettings {
    AppSettings(int dots, int markSize) {
        GraphAppSettings s;
        s.rtXYbufFlag = dots;
        s.rtXYbufMarkSize = markSize;
        SetGraphAppSettings(s);
    }
    ~AppSettings() { SetGraphAppSettings(GraphAppSettings{}); }
};

struct XyLive : ::testing::Test {
    // Channel 1 (X) and channel 2 (Y) each in a block of its own frame size; channel 3 in X's.
    void Build(int xFrame, int yFrame) {
        mvxtest::BuildMonitorBlock(dm, {Analog(1, 4000), Analog(3, 4000)}, xFrame);
        mvxtest::BuildMonitorBlock(dm, {Analog(2, 4000)}, yFrame);
        dm.NameChannel(1, "X", "mm", 1);
        dm.NameChannel(2, "Y", "V", 2);
        dm.NameChannel(3, "Z", "g", 3);
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        pane.SetRect(RECT{0, 0, 1000, 600});
        pane.SetCharSize(SIZE{6, 12});
    }
    XYGroup& AddGroup(std::initializer_list<std::pair<int, int>> pairs, COLORREF color = kPairColor,
                      double lo = 0.0, double hi = 100.0) {
        XYGroup group;
        std::strcpy(group.name, "LIVE");
        for (const auto& [x, y] : pairs) {
            XYGroupChan& e = group.xChan[group.numOfXYChan++];
            e.xCchannel = x;
            e.yCchannel = y;
            e.xDispRangeMin = e.yDispRangeMin = lo;
            e.xDispRangeMax = e.yDispRangeMax = hi;
            e.line.color = color;
        }
        dm.AddXYGroup(group);
        return *dm.GetXYGroup(dm.GetXYGroupCount() - 1);
    }
    void Feed(int id, std::initializer_list<int> values) {
        std::vector<std::uint16_t> words;
        for (int v : values) words.push_back(static_cast<std::uint16_t>(v));
        mvxtest::Put(dm, id, words);
    }
    void Tick() {
        dc.ClearCalls();
        pane.DrawMonitor(&dc);
    }
    intptr_t Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
        DisplayNotice n;
        n.code = code;
        n.wParam = w;
        n.lParam = l;
        return pane.HandleNotice(n);
    }
    RECT Plot() {
        RECT plot;
        pane.GetPlotRect(&plot);
        return plot;
    }
    POINT Pixel(double x, double y, int pair = 0) {
        POINT p{};
        EXPECT_TRUE(XyValueToPixel(Plot(), dm.GetXYGroup(0)->xChan[pair], x, y, p));
        return p;
    }
    std::vector<POINT> Pixels(std::initializer_list<std::pair<double, double>> values) {
        std::vector<POINT> out;
        for (const auto& [x, y] : values) out.push_back(Pixel(x, y));
        return out;
    }
    // The live lines of one colour inside the plot (the read-out legends lie right of it).
    std::vector<std::vector<POINT>> Lines(COLORREF color = kPairColor) {
        std::vector<std::vector<POINT>> out;
        const RECT plot = Plot();
        for (const auto& call : dc.calls())
            if (call.op == "Polyline" && call.pen.lopnColor == color && call.points[0].x <= plot.right)
                out.push_back(call.points);
        return out;
    }
    std::vector<RECT> Dots(COLORREF color = kPairColor) {
        std::vector<RECT> out;
        for (const auto& call : dc.calls())
            if (call.op == "FillSolidRect" && call.color == color) out.push_back(call.rect);
        return out;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& call : dc.calls()) {
            if (call.op != "TextOut") continue;
            std::string t = call.text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            out.push_back(t);
        }
        return out;
    }
    static bool Marked(const CRtXYBuffer* buffer) {
        for (int i = 0; i < const_cast<CRtXYBuffer*>(buffer)->GetByteCount(); ++i)
            if (buffer->GetCells()[i] != 0) return true;
        return false;
    }

    tytest::TyDataManager dm;
    CXyGraph pane{0, 0, nullptr};
    CRecordingDC dc{DC_KIND_SCREEN, 1000, 600};
};

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

struct PairingCase {
    int xFrame, yFrame;
    std::vector<int> xs, ys;
    std::vector<std::pair<double, double>> line;
};

struct XyLivePairing : XyLive, ::testing::WithParamInterface<PairingCase> {};

TEST_P(XyLivePairing, NewSamplesArePairedFrameByFrame) {
    const PairingCase& c = GetParam();
    Build(c.xFrame, c.yFrame);
    AddGroup({{1, 2}});
    Tick();  // primes the cursors: nothing new yet
    EXPECT_TRUE(pane.live().IsLiveReady());
    EXPECT_TRUE(Lines().empty());
    for (int v : c.xs) Feed(1, {v});
    for (int v : c.ys) Feed(2, {v});
    Tick();
    // The run's first line starts at its first samples, not at the zeros before them.
    std::vector<POINT> expected;
    for (const auto& [x, y] : c.line) expected.push_back(Pixel(x, y));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Same(lines[0], expected));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, XyLivePairing,
    ::testing::Values(
        // X at twice Y's frame size: two segments per Y sample, the Y value repeated.
        PairingCase{2, 1, {10, 11, 12, 13}, {40, 50}, {{10, 40}, {11, 40}, {12, 50}, {13, 50}}},
        PairingCase{1, 2, {40, 50}, {10, 11, 12, 13}, {{40, 10}, {40, 11}, {50, 12}, {50, 13}}},
        // Equal frames pair sample by sample, as far as both channels have come.
        PairingCase{4, 4, {10, 20, 30}, {15, 25, 35, 45}, {{10, 15}, {20, 25}, {30, 35}}}));

TEST_F(XyLive, AChannelAFrameBehindHoldsTheOtherBack) {
    Build(2, 1);
    AddGroup({{1, 2}});
    Tick();
    // X has three frames (samples of times 0, 1, 2), Y only two: X's third frame waits.
    Feed(1, {0, 1, 10, 11, 20, 21});
    Feed(2, {50, 60});
    Tick();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Same(lines[0], Pixels({{0, 50}, {1, 50}, {10, 60}, {11, 60}})));
    Feed(2, {70});
    Tick();
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Each X sample meets the Y sample of its own time, the line going on from the last point.
    EXPECT_TRUE(Same(lines[0], Pixels({{11, 60}, {20, 70}, {21, 70}})));
    Tick();  // nothing new: nothing drawn, nothing read ahead
    EXPECT_TRUE(Lines().empty());
}

TEST_F(XyLive, PausedDrawsNothingAndResumesFromTheNewestSamples) {
    Build(1, 1);
    AddGroup({{1, 2}});
    Tick();
    Feed(1, {10});
    Feed(2, {20});
    Tick();
    Notice(kNoticePauseOn);
    Feed(1, {30, 40});
    Feed(2, {50, 60});
    Tick();
    EXPECT_TRUE(dc.calls().empty());  // not even the read-outs
    Notice(kNoticePauseOff);
    Feed(1, {70});
    Feed(2, {80});
    Tick();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // From the newest samples at the resume: no line through what came during the pause.
    EXPECT_TRUE(Same(lines[0], Pixels({{40, 60}, {70, 80}})));
}

TEST_F(XyLive, GroupAndViewChangesPrimeTheCursorsAgain) {
    Build(1, 1);
    pane.BeginMonitor();  // no group yet: tried again at the next redraw
    EXPECT_FALSE(pane.live().IsLiveReady());
    AddGroup({{1, 2}});
    AddGroup({{3, 2}}, kOtherColor);
    Tick();
    EXPECT_TRUE(pane.live().IsLiveReady());

    Notice(kNoticeViewChanged);
    EXPECT_FALSE(pane.live().IsLiveReady());
    Tick();
    EXPECT_TRUE(pane.live().IsLiveReady());

    Feed(1, {10});
    Feed(2, {20});
    Feed(3, {30});
    Notice(kNoticeGroupStep, 1);
    EXPECT_EQ(pane.settings().groupIndex, 1);
    EXPECT_FALSE(pane.live().IsLiveReady());
    Tick();  // the new group's cursors start at the newest samples
    EXPECT_TRUE(Lines(kOtherColor).empty());
    Feed(3, {40});
    Feed(2, {50});
    Tick();
    const auto lines = Lines(kOtherColor);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Same(lines[0], Pixels({{30, 20}, {40, 50}})));
    EXPECT_TRUE(Lines(kPairColor).empty());
}

TEST_F(XyLive, LiveValuesFollowTheReadoutKind) {
    Build(1, 1);
    XYGroup& group = AddGroup({{1, 2}, {2, 1}});
    group.xChan[0].lineFlag = 1;  // instantaneous
    group.xChan[1].lineFlag = 0;  // RMS
    Tick();
    Feed(1, {0, 3, 4});
    Feed(2, {7, 8, 9});
    Tick();
    float rms1 = 0.0f, rms2 = 0.0f;
    ASSERT_EQ(dm.GetMonitorRms(&rms1, 1), 0);
    ASSERT_EQ(dm.GetMonitorRms(&rms2, 2), 0);
    const auto texts = Texts();
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("4.0"));   // X of pair 0: channel 1's newest value, one decimal
    EXPECT_TRUE(has("9.00"));  // Y of pair 0
    EXPECT_TRUE(has(FormatText("%.2f", rms2)));
    EXPECT_TRUE(has(FormatText("%.1f", rms1)));
    EXPECT_TRUE(has("Vr"));
    // No time range, no marker times, no differences while monitoring.
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find("ms"), std::string::npos) << t;
        EXPECT_EQ(t.find("⊿"), std::string::npos) << t;
    }
}

TEST_F(XyLive, DotBuffersPaintOneDotACell) {
    AppSettings app(1, 0);
    Build(1, 1);
    AddGroup({{1, 2}}, kPairColor, -25000.0, 25000.0);
    dm.CreateRtXYBuffers();
    CRtXYBuffer* buffer = dm.FindRtXYBuffer(0, 0);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 100000; ++i) {
        const int k = i % 50;
        buffer->MarkPoint(-24000.0 + 960.0 * k, 20000.0 - 800.0 * k);
    }
    Tick();  // the first redraw paints the buffers
    EXPECT_EQ(Dots().size(), 50u);
    dc.ClearCalls();
    pane.Draw(&dc, 1);  // so does a full draw while monitoring
    EXPECT_EQ(Dots().size(), 50u);
    Tick();  // later redraws draw only new samples: there are none
    EXPECT_TRUE(Dots().empty());
}

TEST_F(XyLive, NewSamplesAsDotsFrameByFrame) {
    AppSettings app(1, 0);
    Build(10, 1);
    AddGroup({{1, 2}});
    dm.CreateRtXYBuffers();
    Tick();
    Feed(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    Feed(2, {50, 60});
    Tick();
    const auto dots = Dots();
    ASSERT_EQ(dots.size(), 20u);
    // Ten dots a frame, each with the frame's one Y sample (index k x 1 div 10 = 0).
    for (int k = 0; k < 20; ++k) {
        const POINT p = Pixel(k, k < 10 ? 50 : 60);
        EXPECT_EQ(dots[k].left, p.x) << k;
        EXPECT_EQ(dots[k].top, p.y) << k;
    }
    // A pair without its dot buffer is not drawn.
    dm.DeleteRtXYBuffers();
    Feed(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Feed(2, {70});
    Tick();
    EXPECT_TRUE(Dots().empty());
}

TEST_F(XyLive, MarkSizesAsSquares) {
    Build(1, 1);
    AddGroup({{1, 2}}, kPairColor, -25000.0, 25000.0);
    dm.CreateRtXYBuffers();
    dm.FindRtXYBuffer(0, 0)->MarkPoint(0.0, 0.0);
    struct Case {
        int size, width, left;  // left: offset from the single pixel's
    };
    int x = 0;
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, 1, 0}, Case{3, 2, -1}, Case{4, 3, -1}}) {
        AppSettings app(1, c.size);
        dc.ClearCalls();
        pane.Draw(&dc, 1);
        const auto dots = Dots();
        ASSERT_EQ(dots.size(), 1u) << c.size;
        if (c.size == 0) x = dots[0].left;
        EXPECT_EQ(dots[0].right - dots[0].left, c.width) << c.size;
        EXPECT_EQ(dots[0].bottom - dots[0].top, c.width) << c.size;
        EXPECT_EQ(dots[0].left - x, c.left) << c.size;
    }
}

TEST_F(XyLive, BuffersFollowTheGroup) {
    Build(1, 1);
    XYGroup& group = AddGroup({{1, 2}, {3, 2}});
    dm.CreateRtXYBuffers();
    dm.FindRtXYBuffer(0, 0)->MarkPoint(0.0, 0.0);
    dm.FindRtXYBuffer(0, 1)->MarkPoint(0.0, 0.0);
    // A changed pair is built anew, the other keeps its dots.
    group.xChan[1].yCchannel = 1;
    pane.SelectGroup(-1);
    EXPECT_TRUE(Marked(dm.FindRtXYBuffer(0, 0)));
    EXPECT_FALSE(Marked(dm.FindRtXYBuffer(0, 1)));
    EXPECT_EQ(static_cast<int>(dm.FindRtXYBuffer(0, 1)->settings.yCchannel), 1);
    // A pair more: the group's buffers are reset.
    group.xChan[2] = group.xChan[0];
    group.numOfXYChan = 3;
    pane.SelectGroup(-1);
    EXPECT_EQ(dm.CountRtXYBuffers(0), 3);
    EXPECT_FALSE(Marked(dm.FindRtXYBuffer(0, 0)));
}

TEST_F(XyLive, GraphClearEmptiesTheDotBuffersOrRedraws) {
    Build(1, 1);
    AddGroup({{1, 2}});
    AddGroup({{1, 2}});
    pane.SelectGroup(1);
    dm.CreateRtXYBuffers();
    for (int flag : {0, 1}) {
        AppSettings app(flag, 0);
        dm.FindRtXYBuffer(0, 0)->MarkPoint(0.0, 0.0);
        dm.FindRtXYBuffer(1, 0)->MarkPoint(0.0, 0.0);
        EXPECT_EQ(Notice(kNoticeGraphClear, static_cast<WPARAM>(-1)), 1) << flag;
        EXPECT_EQ(Marked(dm.FindRtXYBuffer(1, 0)), flag == 0) << flag;
        EXPECT_TRUE(Marked(dm.FindRtXYBuffer(0, 0))) << flag;  // another group's
    }
}

}  // namespace
