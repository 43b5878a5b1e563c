// The X-Y pane's recorded-data plot: DrawPairs of 4 pairs of 10^6 samples each on a plot of about
// 1600 x 1000 pixels, against QPainter drawing the same pixel points into an image of the same
// size, one polyline a pair, in the same run (goal: within 2x).
// The live display: a monitor tick of 16 pairs with 1000 new samples each, as lines and as
// dots, against reading the same samples with ReadMonitorSamples and drawing them with QPainter
// (goal: within 2x); the first paint of 16 dot buffers of 1600 x 1000 cells, 5 % marked, against
// a plain loop over the same bits (goal: within 1.5x). The waveform file of 16 channels x 10^6
// rows against a plain fprintf loop (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_plot.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/data_file_manager.h"
#include "manager/rt_xy_buffer.h"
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

constexpr int kLivePairs = 16;
constexpr int kTickSamples = 1000;

// 32 channels at 1000 Hz with rings of 20000 samples, paired (1, 2), (3, 4), ...; monitoring.
struct Monitoring {
    Monitoring() {
        std::vector<mvxtest::MonitorChannel> channels(2 * kLivePairs);
        for (int c = 0; c < 2 * kLivePairs; ++c) {
            channels[c].id = c + 1;
            channels[c].capacity = 20000;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        XYGroup group;
        group.numOfXYChan = kLivePairs;
        for (int p = 0; p < kLivePairs; ++p) {
            XYGroupChan& e = group.xChan[p];
            e.xCchannel = 2 * p + 1;
            e.yCchannel = 2 * p + 2;
            e.xDispRangeMin = e.yDispRangeMin = -25000.0;
            e.xDispRangeMax = e.yDispRangeMax = 25000.0;
        }
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        dm.AddXYGroup(group);
        SetGraphDataManager(&dm);
        pane.SetRect(kPane);
        pane.GetPlotRect(&plot);
        for (int c = 0; c < 2 * kLivePairs; ++c) {
            MonitorReadCursor cursor;
            cursor.channelId = c + 1;
            readers.push_back(cursor);
        }
    }
    ~Monitoring() { SetGraphDataManager(nullptr); }
    // 1000 new samples on every channel: a slow Lissajous figure.
    void Feed() {
        words.resize(kTickSamples);
        for (int c = 0; c < 2 * kLivePairs; ++c) {
            for (int i = 0; i < kTickSamples; ++i)
                words[i] = static_cast<std::uint16_t>(
                    static_cast<std::int16_t>(20000.0 * std::sin((fed + i) * (c % 2 ? 0.0021 : 0.0013) + c)));
            mvxtest::Put(dm, c + 1, words);
        }
        fed += kTickSamples;
    }
    // What a plain reader draws: each channel's new samples read at once, their points drawn by
    // QPainter, a polyline or points a pair.
    void DrawReference(QImage& image, bool dots) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        xs.resize(kTickSamples);
        ys.resize(kTickSamples);
        for (int p = 0; p < kLivePairs; ++p) {
            const int nx = dm.ReadMonitorSamples(&readers[2 * p], xs.data(), nullptr, nullptr, kTickSamples);
            const int ny =
                dm.ReadMonitorSamples(&readers[2 * p + 1], ys.data(), nullptr, nullptr, kTickSamples);
            points.clear();
            const XYGroupChan& e = dm.GetXYGroup(0)->xChan[p];
            for (int i = 0; i < std::min(nx, ny); ++i) {
                POINT px;
                if (XyValueToPixel(plot, e, xs[i], ys[i], px)) points.emplace_back(px.x, px.y);
            }
            if (dots) {
                painter.drawPoints(points.data(), static_cast<int>(points.size()));
            } else {
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            }
        }
    }
    CLxDataManager dm;
    CXyGraph pane{0, 0, nullptr};
    RECT plot{};
    std::vector<MonitorReadCursor> readers;
    std::vector<std::uint16_t> words;
    std::vector<float> xs, ys;
    std::vector<QPoint> points;
    int fed = 0;
};

void SetDots(int flag) {
    GraphAppSettings app = GetGraphAppSettings();
    app.rtXYbufFlag = flag;
    app.rtXYbufMarkSize = 0;
    SetGraphAppSettings(app);
}

void BM_XyMonitorTick(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool dots = state.range(0) != 0;
    CImageDC ours(kPane.right, kPane.bottom);
    SetDots(dots ? 1 : 0);
    Monitoring live;
    if (dots) live.dm.CreateRtXYBuffers();
    live.pane.DrawMonitor(ours.GetDC());  // primes the cursors (and paints the empty buffers)
    QImage theirs(kPane.right, kPane.bottom, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    RunAgainstReferenceAfter(
        state, "qpainter", [&] { live.Feed(); },
        [&] {
            live.pane.CopyMonitor(ours.GetDC());
            live.pane.DrawMonitor(ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            live.DrawReference(theirs, dots);
            return theirs.constBits();
        });
    state.SetLabel(dots ? "dots" : "lines");
    SetDots(0);
}
BENCHMARK(BM_XyMonitorTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XyDotBufferPaint(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(kPane.right, kPane.bottom);
    SetDots(1);
    Monitoring live;
    live.dm.CreateRtXYBuffers();
    const RECT plot = live.plot;
    const int columns = 1600, rows = 1000;
    std::srand(11);
    std::vector<CRtXYBuffer*> buffers;
    for (int p = 0; p < kLivePairs; ++p) {
        CRtXYBuffer* b = live.dm.FindRtXYBuffer(0, p);
        b->SetRanges(columns, rows, 25000.0, -25000.0, 25000.0, -25000.0);
        for (int k = 0; k < columns * rows / 20; ++k) b->SetCell(std::rand() % columns, std::rand() % rows);
        buffers.push_back(b);
    }
    CDC* dc = ours.GetDC();
    RunAgainstReference(
        state, "bitloop",
        [&] {
            live.pane.live().DrawRtXYBuffers(dc);
            return ours.GetPixel(0, 0);
        },
        [&] {
            // Every cell's bit tested, a set one drawn at its pixel.
            const double sx = double(plot.right - plot.left) / columns;
            const double sy = double(plot.bottom - plot.top) / rows;
            for (CRtXYBuffer* b : buffers) {
                const std::uint8_t* cells = b->GetCells();
                const int width = b->GetWidth();
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < columns; ++x)
                        if (cells[y * (width / 8) + x / 8] & (0x80 >> (x % 8)))
                            dc->FillSolidRect(plot.left + int(x * sx), plot.top + int(y * sy), 1, 1,
                                              RGB(0, 0, 0));
            }
            return ours.GetPixel(0, 0);
        });
    SetDots(0);
}
BENCHMARK(BM_XyDotBufferPaint)->Unit(benchmark::kMillisecond);

void BM_XyWaveformCsv(benchmark::State& state) {
    constexpr int kChannels = 16;
    constexpr int kRows = 1000000;
    struct Recording : CLxDataManager {
        void SetLength(double ms) { dataLength_ = ms; }
    } dm;
    std::vector<mvxtest::MonitorChannel> channels(kChannels);
    for (int c = 0; c < kChannels; ++c) {
        channels[c].id = c + 1;
        channels[c].capacity = kRows;
    }
    mvxtest::BuildMonitorBlock(dm, channels);
    for (int c = 0; c < kChannels; ++c) {
        float* v = dm.GetChanData(c)->Values();
        for (int i = 0; i < kRows; ++i) v[i] = static_cast<float>(std::sin(i * 1e-3 * (c + 1)) * 3.7);
    }
    XYGroup group;
    group.numOfXYChan = kChannels / 2;
    for (int p = 0; p < kChannels / 2; ++p) {
        group.xChan[p].xCchannel = 2 * p + 1;
        group.xChan[p].yCchannel = 2 * p + 2;
    }
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    dm.AddXYGroup(group);
    SetGraphDataManager(&dm);
    CXyGraph pane{0, 0, nullptr};
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = folder + "/bench_xy_wave.CSV";
    const std::string plain = folder + "/bench_xy_plain.CSV";
    const double length = kRows;  // 1000 Hz: one row a millisecond
    dm.SetLength(length);
    RunAgainstReference(
        state, "fprintf", [&] { return pane.csv().WriteGroupDataCsv(path.c_str(), 0.0, length - 1.0, 0); },
        [&] {
            std::FILE* f = std::fopen(plain.c_str(), "w");
            for (int i = 0; i < kRows; ++i) {
                std::fprintf(f, "%.3f", double(i));
                for (int c = 0; c < kChannels; ++c)
                    std::fprintf(f, ",%g", double(dm.GetChanData(c)->Values()[i]));
                std::fputc('\n', f);
            }
            std::fclose(f);
            return 0;
        });
    SetGraphDataManager(nullptr);
    std::remove(path.c_str());
    std::remove(plain.c_str());
}
BENCHMARK(BM_XyWaveformCsv)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
