// The FFT-3D time panel drawing a T-Y group: an analogue channel reduced per row into one
// polyline inside the panel, a digital channel as one lane per selected bit, nothing for
// entries without data or without an open condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "data/condition/condition_records.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/state_flags.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"

namespace {

using spectrumtest::Fixture;

struct GroupView {
    Fixture fx{2000, 1000.0, true};
    CFft3DGraph g{"FFT-3D", 0, nullptr};
    explicit GroupView(std::vector<int> channels, int bits = 0x9) {
        g.SetRect(RECT{0, 0, 1000, 700});
        g.SetCharSize(SIZE{8, 16});
        g.settings().analysis.channel = spectrumtest::kAnalog;
        g.settings().analysis.lines = 25;
        TYGroup group;
        InitTYGroup(group);
        group.numOfYChan = static_cast<int>(channels.size());
        for (std::size_t i = 0; i < channels.size(); ++i) {
            TYGroupChan& e = group.yChan[i];
            e.channel = channels[i];
            e.dispRangeMax = channels[i] == spectrumtest::kDigital ? 80.0 : 3.0;
            e.dispRangeMin = channels[i] == spectrumtest::kDigital ? 20.0 : -3.0;
            e.digitalDispBit = bits;
            e.line.color = RGB(0, 0, 255);
        }
        fx.dm.SetStateFlags(fx.dm.GetStateFlags() | kStateConditionOpen);
        EXPECT_EQ(fx.dm.AddTYGroup(group), 1);
        std::uint16_t* words = fx.dm.GetChanData(fx.dm.FindChanData(spectrumtest::kDigital))->Words();
        for (int i = 0; i < 2000; ++i) words[i] = (i / 100) % 2 ? 0x9 : 0x0;
        g.settings().freqAxis.lead[0] = 1;  // the T-Y group in the time panel
        g.settings().freqAxis.lead[1] = 0;
    }
    // The blue polylines drawn inside the time panel.
    std::vector<std::vector<POINT>> Traces() {
        CRecordingDC dc(DC_KIND_SCREEN, 1000, 700);
        g.Draw(&dc, 0);
        const RECT t = g.GetLayout().time;
        std::vector<std::vector<POINT>> traces;
        for (const auto& c : dc.calls()) {
            // Clipped to the time panel: the waterfall's level colours hold this blue too.
            if (c.op != "Polyline" || c.pen.lopnColor != RGB(0, 0, 255)) continue;
            if (c.clip.left < t.left || c.clip.right > t.right + 1) continue;
            traces.push_back(c.points);
        }
        return traces;
    }
};

TEST(Fft3DTyTracesTest, AnalogueChannelIsReducedPerRowInsideThePanel) {
    GroupView s({spectrumtest::kAnalog});
    const auto traces = s.Traces();
    ASSERT_EQ(traces.size(), 1u);
    const RECT t = s.g.GetLayout().time;
    const int rows = t.bottom - t.top;
    EXPECT_LE(traces[0].size(), static_cast<std::size_t>(4 * (rows + 1)));
    EXPECT_GT(traces[0].size(), 100u);  // 2000 ms of a 5000 ms axis: some 120 rows
    for (const POINT& p : traces[0]) {
        EXPECT_GE(p.x, t.left);
        EXPECT_LE(p.x, t.right);
        EXPECT_LE(p.y, t.bottom);
        EXPECT_GE(p.y, t.top);
    }
    // Time runs upwards: the first sample is at the bottom.
    EXPECT_EQ(traces[0].front().y, t.bottom);
    EXPECT_LT(traces[0].back().y, traces[0].front().y);
}

TEST(Fft3DTyTracesTest, DigitalBitsDrawOneLaneEach) {
    GroupView s({spectrumtest::kDigital});
    const auto traces = s.Traces();
    ASSERT_FALSE(traces.empty());
    // Bits 0 and 3: two lanes, each high at its base and low one unit to the left.
    std::set<int> columns;
    for (const auto& trace : traces)
        for (const POINT& p : trace) columns.insert(p.x);
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<int> x(columns.begin(), columns.end());
    EXPECT_EQ(x[3] - x[2], x[1] - x[0]);  // lanes of the same width
    const RECT t = s.g.GetLayout().time;
    EXPECT_EQ(x[3], t.right - (t.right - t.left) * 80 / 100);  // the first lane's base at 80 %
}

TEST(Fft3DTyTracesTest, NothingWithoutDataOrCondition) {
    {
        GroupView s({spectrumtest::kMissing});
        EXPECT_TRUE(s.Traces().empty());
    }
    {
        GroupView s({spectrumtest::kAnalog});
        s.fx.dm.SetStateFlags(s.fx.dm.GetStateFlags() & ~kStateConditionOpen);
        EXPECT_TRUE(s.Traces().empty());
    }
}

}  // namespace
