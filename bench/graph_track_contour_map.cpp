// The tracking colour map, each in one run against its reference: the pixel method over 2000
// steps x 1601 lines into a 1000 x 600 plot on the raster DC against setting the same colours
// pixel by pixel in a QImage (goal: within 2x), and the cell method of 60 x 100 cells against
// QPainter filling the same rectangles (goal: within 1.5x). Also one "Frame" drag step on a
// frequency contour pane of 500 steps x 1601 lines against redrawing that pane (goal: 1/10).
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/contour_cells_reference.h"
#include "bench/dsp_ratio.h"
#include "graph/core/graph_context.h"
#include "graph/core/level_colours.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/track_contour_map.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr RECT kPlot{0, 0, 1000, 600};

// A run-up's step list: `steps` steps from 1000 rpm by 2 rpm, `lines` lines each with three
// rising ridges over a low floor.
struct RunSteps {
    RunSteps(int steps, int lines) : values(static_cast<std::size_t>(steps) * lines), list(steps) {
        for (int i = 0; i < steps; ++i) {
            float* v = values.data() + static_cast<std::size_t>(i) * lines;
            for (int j = 0; j < lines; ++j) {
                const double ridge = std::exp(-std::pow((j - 0.2 * i) * 0.1, 2.0)) +
                                     0.5 * std::exp(-std::pow((j - 0.4 * i) * 0.1, 2.0));
                v[j] = static_cast<float>(0.02 + ridge);
            }
            list[i].value = static_cast<float>(1000.0 + 2.0 * i);
            list[i].timeMs = 10.0 * i;
            list[i].lineCount = lines;
            list[i].spectrum = v;
        }
    }
    std::vector<float> values;
    std::vector<TrackStep> list;
};

TrackGraphSettings MapAxes(double zFrom, double zTo, double top) {
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kFrequency);
    s.zAxis = TrackAxis{0, zFrom, zTo, (zTo - zFrom) / 10, 10, 0, {}};
    s.xAxis = TrackAxis{0, 0.0, top, top / 10, 10, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 1.5, 0.15, 10, 0, {}};
    return s;
}

QImage CopyOf(CImageDC& image) {
    QImage out(kPlot.right, kPlot.bottom, QImage::Format_RGB32);
    for (int y = 0; y < kPlot.bottom; ++y)
        for (int x = 0; x < kPlot.right; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            out.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return out;
}

void BM_TrackContourMapPixels(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const RunSteps* run = new RunSteps(2000, 1601);
    const TrackGraphSettings s = MapAxes(1000.0, 1000.0 + 2.0 * 1999, 1601.0);
    CImageDC image(kPlot.right + 1, kPlot.bottom + 1);
    CTrackContourMap map;
    if (map.Paint(image.GetDC(), run->list.data(), 2000, 1.0, s, kPlot) != CContourPainter::kPixels) {
        state.SkipWithError("the map did not take the pixel method");
        return;
    }
    // The reference sets the colours the map painted, one pixel at a time.
    const QImage painted = CopyOf(image);
    std::vector<QRgb> colours(static_cast<std::size_t>(kPlot.right) * kPlot.bottom);
    for (int y = 0; y < kPlot.bottom; ++y)
        for (int x = 0; x < kPlot.right; ++x)
            colours[static_cast<std::size_t>(y) * kPlot.right + x] = painted.pixel(x, y);
    QImage theirs(kPlot.right + 1, kPlot.bottom + 1, QImage::Format_RGB32);
    RunAgainstReference(
        state, "qimage_pixels",
        [&] {
            map.Paint(image.GetDC(), run->list.data(), 2000, 1.0, s, kPlot);
            return image.GetPixel(500, 300);
        },
        [&] {
            for (int y = 0; y < kPlot.bottom; ++y)
                for (int x = 0; x < kPlot.right; ++x)
                    theirs.setPixel(x, y, colours[static_cast<std::size_t>(y) * kPlot.right + x]);
            return theirs.pixel(500, 300);
        });
}
BENCHMARK(BM_TrackContourMapPixels)->Unit(benchmark::kMillisecond);

void BM_TrackContourMapCells(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // 61 steps x 101 lines: 60 x 100 cells over the whole plot.
    static const RunSteps* run = new RunSteps(61, 101);
    const TrackGraphSettings s = MapAxes(1000.0, 1120.0, 100.0);
    CImageDC image(kPlot.right + 1, kPlot.bottom + 1);
    CTrackContourMap map;
    if (map.Paint(image.GetDC(), run->list.data(), 61, 1.0, s, kPlot) != CContourPainter::kCells) {
        state.SkipWithError("the map did not take the cell method");
        return;
    }
    QImage theirs(kPlot.right + 1, kPlot.bottom + 1, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    const std::array<QColor, 208> colours = QtLevelColours();
    const ContourScale level = CTrackContourMap::View(s, kPlot).level;
    RunAgainstReference(
        state, "qpainter",
        [&] {
            map.Paint(image.GetDC(), run->list.data(), 61, 1.0, s, kPlot);
            return image.GetPixel(500, 300);
        },
        [&] {
            FillCellsWithQPainter(theirs, 1000, 600, 60, 100, level, colours,
                                  [&](int c, int r) { return run->list[c].spectrum[r]; });
            return theirs.pixel(500, 300);
        });
}
BENCHMARK(BM_TrackContourMapCells)->Unit(benchmark::kMillisecond);

// A frequency contour pane holding a step list of its own, drawn into a window's DC.
class DragPane : public CFreqTrackContourGraph {
public:
    explicit DragPane(CWnd* host) : CFreqTrackContourGraph(0, 0, host), run_(500, 1601) {
        SetRect(RECT{0, 0, 1200, 700});
        TrackGraphSettings* s = GetSettings();
        s->analysisChannel = 2;
        s->rotationSource.channel = 1;
        s->rangeStart = 1000.0;
        s->rangeEnd = 1998.0;
        s->zAxis = TrackAxis{0, 1000.0, 2000.0, 100.0, 10, 0, {}};
        s->xAxis = TrackAxis{0, 0.0, 1601.0, 160.1, 10, 0, {}};
        s->yAxis = TrackAxis{0, 0.0, 1.5, 0.15, 10, 0, {}};
        s->zCursors[0].position = 1200.0;
        steps_.steps = run_.list;
        request_.lineSpacing = 1.0;
        upToDate_ = 1;
    }

private:
    RunSteps run_;
};

void BM_TrackContourFrameDrag(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CLxDataManager dm;
    std::vector<mvxtest::MonitorChannel> channels(2);
    channels[0].id = 1;
    channels[1].id = 2;
    channels[0].capacity = channels[1].capacity = 1000;
    mvxtest::BuildMonitorBlock(dm, channels);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    CDataManager* previous = SetGraphDataManager(&dm);
    {
        CWnd host;
        host.Create("host", 0, RECT{0, 0, 1200, 700}, nullptr);
        DragPane pane(&host);
        CImageDC image(1200, 700);
        pane.Draw(image.GetDC(), 0);
        RECT plot;
        pane.GetPlotRect(&plot);
        const int y = (plot.top + plot.bottom) / 2;
        auto mouse = [&](UINT code, int x) {
            pane.OnMessage(DisplayNotice{nullptr, code, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF))});
        };
        const int x0 = plot.left + (plot.right - plot.left) / 5;
        mouse(WM_LBUTTONDOWN, x0 + 1);
        int k = 0;
        RunAgainstReference(
            state, "redraw",
            [&] {
                // Back and forth over a few steps, so every move lands on another step.
                mouse(WM_MOUSEMOVE, x0 + 1 + 10 * (++k % 20));
                return pane.GetSettings()->zCursors[0].position;
            },
            [&] {
                pane.RedrawNow();
                return 0;
            });
        mouse(WM_LBUTTONUP, x0);
    }
    SetGraphDataManager(previous);
}
BENCHMARK(BM_TrackContourFrameDrag)->Unit(benchmark::kMillisecond);

}  // namespace
