// Whole FFT-2D panes against reference pictures: a full-width pane on linear axes and a
// half-width one on logarithmic axes, each with cursors in and beyond the frequency range, the
// range bar and the read-out, computed from the fixture's channel; then its overlays drawn once
// more (which removes them). Only the public interface sets the pane up.
#include <gtest/gtest.h>

#include <cstring>

#include "graph/core/picture_reference.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"

namespace spectrumtest {
namespace {

SpectrumGraphSettings Record(CFft2DGraph& g) {
    SpectrumGraphSettings s;
    std::memcpy(&s, g.GetSettingsRecord().data(), sizeof s);
    return s;
}

void Store(CFft2DGraph& g, const SpectrumGraphSettings& s) {
    std::memcpy(g.GetSettingsRecord().data(), &s, sizeof s);
}

void ShowCursors(SpectrumGraphSettings& s, const double (&positions)[4]) {
    for (int k = 0; k < 4; ++k) {
        s.pickup[k].hidden = 0;
        s.pickup[k].crossOff = 0;
        s.pickup[k].position = positions[k];
    }
    s.timeBarOff = 0;
    s.rangeStart = 400.0;
    s.rangeEnd = 900.0;
}

struct Case {
    const char* name;
    int paneLayout, panePosition;
    void (*change)(SpectrumGraphSettings&);
};

TEST(Fft2DPicture, PanesLookAsTheReferences) {
    const Case cases[] = {
        {"fft2d_linear", 0, 0,
         [](SpectrumGraphSettings& s) {
             s.freqAxis.position = 0.0;
             s.freqAxis.end = 400.0;
             ShowCursors(s, {62.5, 187.5, 400.0, 450.0});
         }},
        {"fft2d_log_half", 6, 1,
         [](SpectrumGraphSettings& s) {
             s.freqAxis.scale = 1;
             s.freqAxis.position = 10.0;
             s.freqAxis.end = 1000.0;
             s.freqAxis.perDiv = 2.0;
             s.ampAxis.scale = 1;
             s.ampAxis.position = 0.0001;
             s.ampAxis.end = 10.0;
             s.ampAxis.perDiv = 5.0;
             ShowCursors(s, {5.0, 93.75, 250.0, 10.0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(2000);
        f.dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        CFft2DGraph g(c.paneLayout, c.panePosition, nullptr);
        SpectrumGraphSettings s = Record(g);
        s.analysis.channel = kAnalog;
        s.analysis.lines = 25;
        s.timeAxis.position = 500.0;
        c.change(s);
        Store(g, s);
        g.analysis().SetChosenRange(s.rangeStart, s.rangeEnd);  // the range bar's, as dragged
        const RECT view = c.paneLayout == 0 ? RECT{0, 0, 800, 300} : RECT{0, 0, 1000, 600};
        g.SetRect(view);
        CImageDC image(view.right, view.bottom);
        g.Draw(image.GetDC(), 0);
        graphtest::ExpectPicture(image, c.name);
        g.DrawMarkers(image.GetDC(), 0);
        graphtest::ExpectPicture(image, std::string(c.name) + "_overlays_removed");
    }
}

}  // namespace
}  // namespace spectrumtest
