// A whole coherence pane against a reference picture: a response made of its input and as much
// noise again, averaged over the first 4 s in overlapping frames, so that the coherence lies
// about a half (one frame alone gives 1 everywhere). Only the public interface sets the pane up.
#include <gtest/gtest.h>

#include "graph/core/picture_reference.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "graph/crosschannel/crosschannel_graph.h"

namespace {

TEST(CoherencePicture, PaneLooksAsTheReference) {
    crosstest::Fixture f({{1, 5000}, {2, 5000}});
    crosstest::Noise input(8), other(3);
    for (int i = 0; i < 5000; ++i) {
        f.Samples(1)[i] = input.Next();
        f.Samples(2)[i] = f.Samples(1)[i] + other.Next();
    }
    CCoherenceGraph g(0, 0, nullptr);
    SpectrumGraphSettings& s = g.settings();
    s.analysis.channel = 2;
    s.analysis.inputChannel = 1;
    s.freqAxis.end = 500.0;
    s.freqAxis.perDiv = 50.0;
    g.options().singleFrame = 0;
    s.rangeStart = 0.0;
    s.rangeEnd = 4000.0;
    s.rangeAveraging.direction = 0;
    s.rangeAveraging.mode = 1;
    g.SetTimePosition(2500.0);
    graphtest::ExpectPanePicture(g, 800, 300, "coherence_pane");
    EXPECT_GT(g.Result().averagedFrameCount, 1);
}

}  // namespace
