// A T-Y pane of a multi view against a reference picture: one channel with a cursor in the
// window and one beyond it (its indicator), their crosses and the range bar, drawn on a host
// window.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/core/picture_reference.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_graph.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"

namespace {

TEST(TyPicture, PaneLooksAsTheReference) {
    tytest::TyDataManager dm;
    dm.AddChannels({tytest::Analog(0, 6000)});
    for (int i = 0; i < 6000; ++i)
        dm.Values(0)[i] = static_cast<float>(5.0 + 3.0 * std::sin(i * 0.004) + ((i / 40) % 5) * 0.3);
    dm.SetDataLength(6000.0);
    dm.AddGroup({{0, 10.0, 0.0}}).refIndexA = 0;
    dm.NameChannel(0, "CH-A", "V");
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 800, 600}, nullptr));
    CTyGraph g(1, 0, &host);
    g.SetRect(RECT{0, 0, 800, 600});
    g.SetCharSize(SIZE{6, 12});
    g.settings().cursors[0].position = 1000.0;
    g.settings().cursors[1].position = 7000.0;  // beyond the window: an indicator
    g.settings().rangeBar.rangeBarOff = 0;
    g.settings().rangeBar.rangeStart = 1000.0;
    g.settings().rangeBar.rangeEnd = 7000.0;
    g.RedrawNow();
    CImageDC image(800, 600);
    ASSERT_TRUE(plat::CopyWindowPicture(host, image));
    graphtest::ExpectPicture(image, "ty_pane");
}

}  // namespace
