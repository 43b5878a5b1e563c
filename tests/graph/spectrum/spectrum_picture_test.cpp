// Whole FFT-3D and colour-contour panes against reference pictures, computed from the fixture's
// channel: the waterfall scaled to the data with its panels of the overall level over time and
// of the spectrum at the time, and the colour map with its level
// scale. Only the public interface sets the panes up.
#include <gtest/gtest.h>

#include "graph/core/notice_codes.h"
#include "graph/core/picture_reference.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/contour_graph.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "manager/state_flags.h"

namespace spectrumtest {
namespace {

struct SpectrumPicture : ::testing::Test {
    SpectrumPicture() { f.dm.SetStateFlags(kStateConditionOpen | kStateDataOpen); }
    template <class Pane>
    static void Analyse(Pane& g) {
        g.settings().analysis.channel = kAnalog;
        g.settings().analysis.lines = 25;
    }
    Fixture f{2000};
};

TEST_F(SpectrumPicture, Fft3DPaneLooksAsTheReference) {
    CFft3DGraph g("FFT-3D", 0, nullptr);
    Analyse(g);
    SetSpectrumAxis(g.settings().freqAxis, 0.0, 500.0, 50.0);
    g.settings().autoScaleOff = 0;  // the level axis fitted to the data
    g.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0});
    graphtest::ExpectPanePicture(g, 800, 600, "fft3d_pane");
}

TEST_F(SpectrumPicture, ContourPaneLooksAsTheReference) {
    CFftContourGraph g(0, 0, nullptr);
    Analyse(g);
    SetSpectrumAxis(g.settings().timeAxis, 0.0, 2000.0, 200.0);
    SetSpectrumAxis(g.settings().freqAxis, 0.0, 500.0, 50.0);
    g.settings().analysis.unit = 1;  // peak amplitude: the tones of 1.5, 0.6 and 0.2 apart
    SetSpectrumAxis(g.settings().ampAxis, 0.0, 2.0, 0.2);
    graphtest::ExpectPanePicture(g, 800, 600, "contour_pane");
}

}  // namespace
}  // namespace spectrumtest
