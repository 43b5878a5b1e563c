/*
 * Draws a whole T-Y graph of two analog channels and a digital one into an off-screen image and
 * saves it as a PNG under /tmp, to be looked at by eye. The only assertion is that the host window
 * could be created; the picture is compared with nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"

TEST(TyPictureTmp, Save) {
    tytest::TyDataManager dm;
    const int n = 20000;
    dm.AddChannels({tytest::Analog(0, n), tytest::Analog(1, n), tytest::Digital(2, n)});
    for (int i = 0; i < n; ++i) {
        dm.Values(0)[i] = static_cast<float>(8 * std::sin(i * 0.01));
        // The added 5 makes a one-sample spike every 97 samples, and the sine's negative half
        // falls below this channel's 10 to 0 scale.
        dm.Values(1)[i] = static_cast<float>(3 * std::sin(i * 0.0021) + ((i % 97) == 0 ? 5 : 0));
        dm.Words(2)[i] = static_cast<std::uint16_t>((i / 300) & 0x7);
    }
    for (int id : {0, 1}) {
        ChanInfo* info = dm.GetChanInfo(dm.FindChanInfo(id));
        std::snprintf(info->name, sizeof info->name, "加速度%d", id);
    }
    TYGroup& g = dm.AddGroup({{0, 10, -10}, {1, 10, 0}, {2, 60, 30, 0, 0x7}});
    g.yChan[1].line.color = RGB(255, 0, 0);
    g.yChan[2].line.color = RGB(0, 128, 0);
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    CMainTyGraph graph(0, &host);
    graph.SetRect(RECT{0, 0, 1000, 600});
    graph.SetCharSize(SIZE{6, 12});
    // The view spans 10000 ms, ten divisions of 1000.
    graph.settings().viewStart = 2000;
    graph.settings().viewEnd = 12000;
    graph.settings().msPerDiv = 1000;
    CImageDC image(1000, 600);
    graph.Draw(image.GetDC(), 0);
    image.SavePng("/tmp/ty.png");
}
