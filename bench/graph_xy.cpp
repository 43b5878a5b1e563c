// The X-Y pane's recorded-data plot: DrawPairs of 4 pairs of 10^6 samples each on a plot of about
// 1600 x 1000 pixels, against QPainter drawing the same pixel points into an image of the same
// size, one polyline a pair, in the same run (goal: within 2x).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/dsp_ratio.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_plot.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/data_file_manager.h"
#include "platform/gui/image_dc.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kSamples = 1000000;
constexpr int kPairs = 4;
constexpr RECT kPane{0, 0, 1912, 1048};  // less the side panel and margins: about 1600 x 1000

// Four channels at 1000 Hz, each a slow sine of its own frequency with some noise, and an X-Y
// group pairing them round; the pane shows the whole recording.
struct Recorded {
    Recorded() {
        std::vector<mvxtest::MonitorChannel> channels(kPairs);
        for (int c = 0; c < kPairs; ++c) {
            channels[c].id = c + 1;
            channels[c].capacity = kSamples;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        std::srand(7);
        for (int c = 0; c < kPairs; ++c) {
            float* v = dm.GetChanData(c)->Values();
            for (int i = 0; i < kSamples; ++i)
                v[i] = static_cast<float>(std::sin(i * 1e-4 * (c + 1)) + 0.01 * (std::rand() % 100 - 50));
        }
        XYGroup group;
        group.numOfXYChan = kPairs;
        for (int p = 0; p < kPairs; ++p) {
            XYGroupChan& e = group.xChan[p];
            e.xCchannel = p + 1;
            e.yCchannel = (p + 1) % kPairs + 1;
            e.xDispRangeMin = e.yDispRangeMin = -1.5;
            e.xDispRangeMax = e.yDispRangeMax = 1.5;
        }
        // Groups are taken only while a condition is open.
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        dm.AddXYGroup(group);
        SetGraphDataManager(&dm);
        pane.SetRect(kPane);
        xy::set_timeRangeEnd(pane.settings(), static_cast<double>(kSamples));
        pane.GetPlotRect(&plot);
        // The reference draws the same pixels: every sample's point, one polyline a pair.
        for (int p = 0; p < kPairs; ++p) {
            const XYGroupChan& e = dm.GetXYGroup(0)->xChan[p];
            const float* x = dm.GetChanData(p)->Values();
            const float* y = dm.GetChanData((p + 1) % kPairs)->Values();
            std::vector<QPoint>& points = qtPairs[p];
            points.reserve(kSamples);
            for (int i = 0; i < kSamples; ++i) {
                POINT px;
                if (XyValueToPixel(plot, e, x[i], y[i], px)) points.emplace_back(px.x, px.y);
            }
        }
    }
    ~Recorded() { SetGraphDataManager(nullptr); }
    CLxDataManager dm;
    CXyGraph pane{0, 0, nullptr};
    RECT plot{};
    std::vector<QPoint> qtPairs[kPairs];
};

void BM_XyDrawPairs(benchmark::State& state) {
    // The drawing needs no screen; the images are Qt's whatever the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(kPane.right, kPane.bottom);  // starts the application
    static const Recorded* recorded = new Recorded;
    QImage theirs(kPane.right, kPane.bottom, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    RunAgainstReference(
        state, "qpainter",
        [&] {
            const_cast<Recorded*>(recorded)->pane.DrawPairs(ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            QPainter painter(&theirs);
            painter.setPen(QPen(QColor(0, 0, 0), 1));
            for (const std::vector<QPoint>& points : recorded->qtPairs)
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            return theirs.constBits();
        });
}
BENCHMARK(BM_XyDrawPairs)->Unit(benchmark::kMillisecond);

}  // namespace
