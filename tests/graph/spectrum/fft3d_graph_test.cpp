// The FFT-3D view graph on a hand-built channel: computing on the first draw only, the data
// events and notices that ask for a new computation, and the time axis following a time.
#include "graph/spectrum/fft3d_graph.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graph/core/notice_codes.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"

namespace {

using spectrumtest::Fixture;

class CountingGraph : public CFft3DGraph {
public:
    CountingGraph() : CFft3DGraph("FFT-3D", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        settings().analysis.channel = spectrumtest::kAnalog;
        settings().analysis.lines = 25;  // frames of 64 samples
    }
    void Recalculate() override {
        ++runs;
        CFft3DGraph::Recalculate();
    }
    int runs = 0;
};

TEST(Fft3DGraphTest, ComputesOnTheFirstDrawAndWhenDataEventsAskForIt) {
    Fixture fx(2000);
    CountingGraph g;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    g.Draw(&dc, 0);
    EXPECT_EQ(g.runs, 1);
    // 2000 samples, N 64, 90 % overlap: a step of 7 samples, centred frames.
    EXPECT_EQ(g.spectra().DisplayFrames().size(), static_cast<std::size_t>((2000 - 64) / 7 + 1));

    struct Case {
        UINT code;
        WPARAM wParam;
        int runsAfterDraw;
    } cases[] = {{kNoticeRefresh, 1, 1},
                 {kNoticeRefresh, 0, 2},
                 {kNoticeDataSwitched, 0, 3},
                 {kNoticeVirtualChannelDeleted, 0, 3}};  // the channel is still there
    for (const Case& c : cases) {
        g.OnDataEvent(DisplayNotice{nullptr, c.code, c.wParam});
        g.Draw(&dc, 0);
        EXPECT_EQ(g.runs, c.runsAfterDraw) << c.code << " " << c.wParam;
    }
    g.settings().analysis.channel = spectrumtest::kMissing;
    g.OnDataEvent(DisplayNotice{nullptr, kNoticeVirtualChannelDeleted, 0});
    g.Draw(&dc, 0);
    EXPECT_EQ(g.runs, 4);
    EXPECT_TRUE(g.spectra().DisplayFrames().empty());  // empty panels, no failure
}

TEST(Fft3DGraphTest, TimeAxisStartsOnAWholeDivisionAtOrBelowTheTime) {
    CountingGraph g;  // 500 ms a division, 10 divisions
    double t = 1234.0;
    g.OnDataEvent(DisplayNotice{nullptr, kNoticeTimePosition, reinterpret_cast<WPARAM>(&t)});
    double position = g.settings().timeAxis.position, end = g.settings().timeAxis.end;
    EXPECT_EQ(position, 1000.0);
    EXPECT_EQ(end, 6000.0);
    // A division value of 0 leaves the axis as it is rather than dividing by it.
    g.settings().timeAxis.perDiv = 0.0;
    t = 7000.0;
    g.SetTimePosition(t);
    position = g.settings().timeAxis.position;
    EXPECT_EQ(position, 1000.0);
}

TEST(Fft3DGraphTest, SettingsChangedRecomputesAtOnceAndRederivesTheAxes) {
    Fixture fx(2000);
    CountingGraph g;
    g.settings().freqAxis.perDiv = 50.0;
    g.settings().ampAxis.divisions = 0;  // cannot be drawn: the default axis
    g.settings().autoScaleOff = 1;       // rederived from the record, not fitted to the data
    g.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0});
    EXPECT_EQ(g.runs, 1);
    const double freqEnd = g.settings().freqAxis.end, ampEnd = g.settings().ampAxis.end;
    EXPECT_EQ(freqEnd, 500.0);
    EXPECT_EQ(ampEnd, 0.1);
    CRecordingDC dc;
    g.Draw(&dc, 0);
    EXPECT_EQ(g.runs, 1);
}

TEST(Fft3DGraphTest, TheTimePanelShowsTheOverallLevelOfEveryFrame) {
    Fixture fx(2000);
    CountingGraph g;
    g.settings().autoScaleOff = 0;
    g.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0});  // scaled to the data
    g.settings().ampAxis.end = 10 * (+g.settings().ampAxis.end);          // room for the overall
    CRecordingDC dc(DC_KIND_SCREEN, 1000, 700);
    g.Draw(&dc, 0);
    const RECT t = g.GetLayout().time;
    std::size_t points = 0;
    for (const auto& c : dc.calls()) {
        if (c.op != "Polyline" || c.clip.right > t.right + 1 || c.pen.lopnColor != RGB(0, 0, 0)) continue;
        if (c.penStyle == PS_DOT) continue;
        points += c.points.size();
        for (const POINT& p : c.points) {
            EXPECT_GT(p.x, t.left);
            EXPECT_LE(p.x, t.right + 1);
        }
    }
    EXPECT_EQ(points, g.spectra().DisplayFrames().size());
}

TEST(Fft3DGraphTest, OnALogarithmicLevelAxisTheOverallLevelsLieByTheirDecadesFromTheRightEdge) {
    Fixture fx(2000);
    CountingGraph g;
    g.settings().autoScaleOff = 0;
    g.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0});
    SpectrumAxis& a = g.settings().ampAxis;
    a.scale = 1;
    a.position = 1e-3;
    a.end = 1e3;
    a.perDiv = 6.0;
    CRecordingDC dc(DC_KIND_SCREEN, 1000, 700);
    g.Draw(&dc, 0);
    const RECT t = g.GetLayout().time;
    const double width = t.right - t.left;
    const auto& frames = g.spectra().DisplayFrames();
    std::size_t points = 0;
    for (const auto& c : dc.calls()) {
        if (c.op != "Polyline" || c.clip.right > t.right + 1 || c.pen.lopnColor != RGB(0, 0, 0)) continue;
        if (c.penStyle == PS_DOT) continue;
        ASSERT_EQ(c.points.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const double decades = std::log10(double{frames[i].overall}) + 3.0;
            EXPECT_NEAR(c.points[i].x, t.right + 1 - decades * width / 6.0, 1.0) << i;
        }
        points += c.points.size();
    }
    EXPECT_EQ(points, frames.size());
}

}  // namespace
