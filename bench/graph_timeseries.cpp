// The main T-Y view on the raster DC: a full Draw of stored data at a 1600-pixel plot (16 x 10^6
// and 64 x 10^5 samples in the window) against drawing the already-reduced points alone, the
// same Draw with 2-pixel pens against the 1-pixel one on calm and on dense data (every column
// the plot's full height), and the dense 1-pixel Draw against a plain min/max per column drawn
// with QPainter; the live redraw per 100 ms tick of
// 16 channels at 102.4 kHz (the whole tick and the part the frame holds the data mutex for)
// against reading the same new samples out of the rings; one cursor-drag step (the cursor removed
// and drawn again in the inverting mode, the strip and range bar, and the read-out panel of 16
// RMS rows over 5000 samples each) against computing the 16 RMS windows alone; and the group data
// CSV of 16 channels x 10^6 rows against writing the same numbers with a plain fprintf loop.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/goal.h"
#include "dsp/calc_rms.h"
#include "graph/core/column_reduction.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/data_file_manager.h"
#include "platform/gui/image_dc.h"
#include "tests/manager/fake_app_services.h"
#include "tests/manager/monitor_fixture.h"

namespace {

constexpr int kPlotWidth = 1600;
constexpr int kHeight = 800;
constexpr int kChannels = 16;

// A data manager whose channels hold `samples` stored values (or a ring of that many) and one
// T-Y group that shows them all.
class BenchData : public CDataFileManager {
public:
    BenchData(int channels, int samples, double rate) {
        SetStateFlags(kStateConditionOpen | kStateDataOpen);
        std::vector<mvxtest::MonitorChannel> list(static_cast<std::size_t>(channels));
        TYGroup group;
        InitTYGroup(group);
        group.numOfYChan = channels;
        for (int c = 0; c < channels; ++c) {
            list[c].id = c;
            list[c].capacity = samples;
            list[c].rate = rate;
            TYGroupChan& e = group.yChan[c];
            e.channel = c;
            e.dispRangeMax = 1.0 + c;
            e.dispRangeMin = -1.0 - c;
            e.dispFlag = 0;
            e.line.color = RGB(0, 0, 255);
        }
        mvxtest::BuildMonitorBlock(*this, list);
        AddTYGroup(group);
        dataLength_ = samples * 1000.0 / rate;
        app_.rmsDetectCount = 5000;
        SetAppServices(&app_);
        previous_ = SetGraphDataManager(this);
    }
    ~BenchData() override { SetGraphDataManager(previous_); }
    // Calm: a slow sine with a little noise. Dense, vibration over a long window: a fast sine
    // with noise whose peaks run a little past the display range, so that every pixel column
    // spans the plot from top to bottom.
    void FillWaves(bool dense = false) {
        for (int c = 0; c < GetChanDataCount(); ++c) {
            ChanData* d = GetChanData(c);
            std::uint32_t seed = 777u + c;
            for (int i = 0; i < d->dtCount; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = static_cast<double>(seed >> 8) / (1 << 24) - 0.5;
                d->Values()[i] =
                    static_cast<float>(dense ? (std::sin(i * 0.3 * (1 + 0.05 * c)) + 0.2 * noise) * (1 + c)
                                             : std::sin(i * 1e-4 * (c + 1)) * (1 + c) + noise * 0.2);
            }
        }
    }

    void SetPenWidth(int width) {
        TYGroup* group = GetTYGroup(0);
        for (int c = 0; c < group->numOfYChan; ++c) group->yChan[c].line.width = width;
    }

    // The read-out rows show the running RMS (5000 samples) instead of the value.
    void UseRms(bool rms) {
        TYGroup* group = GetTYGroup(0);
        for (int c = 0; c < group->numOfYChan; ++c) group->yChan[c].lineFlag = rms ? 0 : 1;
    }

private:
    FakeAppServices app_;
    CDataManager* previous_ = nullptr;
};

// The graph's rectangle for a 1600-pixel plot with one scale column per channel.
RECT GraphRect(int channels) {
    return RECT{0, 0, kPlotWidth + (4 * channels + 2) * 6 + 32 * 6, kHeight};
}

// The graph over the whole stored record of `samples` on each of `channels` (at 1 kHz), calm or
// dense, drawn once.
struct WholeRecordView {
    WholeRecordView(int channels, int samples, bool dense = false)
        : data(channels, samples, 1000.0), rect(GraphRect(channels)), image(rect.right, rect.bottom) {
        data.FillWaves(dense);
        graph.SetRect(rect);
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().viewStart = 0.0;
        graph.settings().msPerDiv = samples / 10.0;
        graph.settings().viewEnd = samples;
        graph.Draw(image.GetDC(), 0);
    }
    BenchData data;
    CMainTyGraph graph{0, nullptr};
    RECT rect;
    CImageDC image;
};

void BM_MainTyDraw(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    WholeRecordView view(channels, samples);
    BenchData& data = view.data;
    CMainTyGraph& graph = view.graph;
    const RECT& rect = view.rect;
    CImageDC& image = view.image;
    RECT plot;
    graph.GetPlotRect(&plot);
    // The reference: the same reduced points, drawn alone.
    std::vector<std::vector<POINT>> reduced(static_cast<std::size_t>(channels));
    const TYGroup* group = data.GetTYGroup(0);
    for (int c = 0; c < channels; ++c) {
        reduced[c].resize(static_cast<std::size_t>(kPlotWidth) * 4 + 100);
        CColumnThinner thinner;
        thinner.Begin(reduced[c].data(), reduced[c].size(), ExtremeOrder::kTopFirst);
        ReduceAnalogColumns(data.GetChanData(c)->Values(), 0, samples - 1,
                            ColumnTiming{1.0, 0.0, 0.0, static_cast<double>(samples), kPlotWidth, plot.left},
                            ColumnValues{group->yChan[c].dispRangeMin, group->yChan[c].dispRangeMax,
                                         plot.bottom - plot.top, plot.bottom},
                            thinner);
        reduced[c].resize(static_cast<std::size_t>(thinner.Finish()));
    }
    CImageDC referenceImage(rect.right, rect.bottom);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    referenceImage.GetDC()->SelectObject(&pen);
    RunAgainstReference(
        state, "points",
        [&] {
            graph.Draw(image.GetDC(), 0);
            return 0;
        },
        [&] {
            for (const auto& points : reduced)
                referenceImage.GetDC()->Polyline(points.data(), static_cast<int>(points.size()));
            return 0;
        });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(channels) * samples);
}
BENCHMARK(BM_MainTyDraw)->Args({16, 1000000})->Args({64, 100000})->Unit(benchmark::kMillisecond);

// One pixel column of the plain reference reduction: its first, lowest, highest and last sample.
struct PlainColumn {
    float first = 0, low = 0, high = 0, last = 0;
};

// Samples v[0] .. v[n - 1] spread evenly over `width` columns (n >= width), one plain loop a
// column: what the reductions are measured against.
void PlainMinMaxColumns(const float* v, std::int64_t n, int width, PlainColumn* out) {
    for (int x = 0; x < width; ++x) {
        const std::int64_t begin = n * x / width, end = n * (x + 1) / width;
        float low = v[begin], high = v[begin];
        for (std::int64_t i = begin + 1; i < end; ++i) {
            low = std::min(low, v[i]);
            high = std::max(high, v[i]);
        }
        out[x] = PlainColumn{v[begin], low, high, v[end - 1]};
    }
}

int PlainRow(float v, const ColumnValues& values) {
    return values.bottom - static_cast<int>((v - values.min) * values.height / (values.max - values.min));
}

// The same Draw with 2-pixel pens on every trace against the 1-pixel Draw, alternating, on
// calm or on dense data.
void BM_MainTyDrawWidePens(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const bool dense = state.range(2) != 0;
    WholeRecordView view(channels, samples, dense);
    RunAgainstReference(
        state, "1px",
        [&] {
            view.data.SetPenWidth(2);
            view.graph.Draw(view.image.GetDC(), 0);
            return 0;
        },
        [&] {
            view.data.SetPenWidth(1);
            view.graph.Draw(view.image.GetDC(), 0);
            return 0;
        });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(channels) * samples);
    if (dense && channels == 16)
        ReportGoal(state, "2b T-Y dense 2-px / 1-px", state.counters["ours/1px"], 1.5);
}
BENCHMARK(BM_MainTyDrawWidePens)
    ->ArgNames({"ch", "n", "dense"})
    ->Args({16, 1000000, 0})
    ->Args({64, 100000, 0})
    ->Args({16, 1000000, 1})
    ->Args({64, 100000, 1})
    ->Unit(benchmark::kMillisecond);

// The 1-pixel Draw of dense data against the plain way to draw it: per channel the lowest and
// highest sample of each pixel column, drawn with QPainter as upright segments into an image of
// the same size over the plot filled afresh. The segments go as 1-pixel-wide rectangles,
// QPainter's quickest way to them (drawLines or drawPolyline with a cosmetic pen take two to
// five times as long).
void BM_MainTyDrawDense(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    WholeRecordView view(channels, samples, true);
    RECT plot;
    view.graph.GetPlotRect(&plot);
    const int width = plot.right - plot.left;
    std::vector<PlainColumn> columns(static_cast<std::size_t>(width));
    QImage theirs(view.rect.right, view.rect.bottom, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    const TYGroup* group = view.data.GetTYGroup(0);
    const QColor blue(0, 0, 255);
    RunAgainstReference(
        state, "qpainter",
        [&] {
            view.graph.Draw(view.image.GetDC(), 0);
            return 0;
        },
        [&] {
            QPainter p(&theirs);
            p.fillRect(QRect(plot.left, plot.top, width, plot.bottom - plot.top), Qt::white);
            for (int c = 0; c < channels; ++c) {
                const ColumnValues values{group->yChan[c].dispRangeMin, group->yChan[c].dispRangeMax,
                                          plot.bottom - plot.top, plot.bottom};
                PlainMinMaxColumns(view.data.GetChanData(c)->Values(), samples, width, columns.data());
                for (int x = 0; x < width; ++x) {
                    // Within the rows the graph's traces may reach, as its clip keeps them.
                    const int top = std::max(PlainRow(columns[x].high, values), plot.top - 1);
                    const int bottom = std::min(PlainRow(columns[x].low, values), plot.bottom);
                    p.fillRect(QRect(plot.left + x, top, 1, bottom - top + 1), blue);
                }
            }
            return theirs.constBits();
        });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(channels) * samples);
    if (channels == 16)
        ReportGoal(state, "2a T-Y dense 1-px / QPainter min-max", state.counters["ours/qpainter"], 0.5);
}
BENCHMARK(BM_MainTyDrawDense)->Args({16, 1000000})->Args({64, 100000})->Unit(benchmark::kMillisecond);

constexpr int kLiveChannels = 16;
constexpr double kLiveRate = 102400.0;
constexpr int kTickSamples = 10240;  // 100 ms
constexpr int kRing = 1 << 20;       // 10 s kept

// The live redraw, tick by tick: each tick stores 100 ms of every channel (not timed), then
// times the tick's two halves: CopyMonitor (what the frame does while it holds the data mutex)
// and DrawMonitor after it. Ticks are sorted by what the window did: stayed (new samples only),
// moved by one half window (scroll), or by several (whole redraw: a tick after a longer gap).
// The reference reads the same new samples straight out of the rings. 600 ticks are 60 s of
// signal; the percentiles are over every tick.
void RunLive(benchmark::State& state, double msPerDiv) {
    BenchData data(kLiveChannels, kRing, kLiveRate);
    data.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    CMainTyGraph graph(0, nullptr);
    const RECT rect = GraphRect(kLiveChannels);
    graph.SetRect(rect);
    graph.SetCharSize(SIZE{6, 12});
    graph.settings().msPerDiv = msPerDiv;
    CImageDC image(rect.right, rect.bottom);
    std::vector<std::uint16_t> words(kTickSamples * 4);
    std::uint32_t phase = 0;
    auto feed = [&](int ticks) {
        const int n = kTickSamples * ticks;
        for (int i = 0; i < n; ++i)
            words[i] = static_cast<std::uint16_t>(32768 + 20000 * std::sin((phase + i) * 2e-4));
        phase += static_cast<std::uint32_t>(n);
        SampleBlock block;
        block.samples = words.data();
        block.count = n;
        for (int c = 0; c < kLiveChannels; ++c) data.PutMonitorSamples(&block, c);
    };
    using Clock = std::chrono::steady_clock;
    double sums[3] = {}, worst[3] = {};
    long counts[3] = {};
    double referenceSum = 0;
    long referenceCount = 0;
    std::vector<double> lockMs, tickMs;
    feed(1);
    graph.DrawMonitor(image.GetDC());
    int tick = 0;
    for (auto _ : state) {
        const int ticks = (++tick % 40 == 0) ? 4 : 1;  // now and then a late tick
        feed(ticks);
        const double before = graph.settings().viewStart;
        const auto t0 = Clock::now();
        graph.CopyMonitor(image.GetDC());
        const auto copied = Clock::now();
        graph.DrawMonitor(image.GetDC());
        const auto t1 = Clock::now();
        lockMs.push_back(std::chrono::duration<double, std::milli>(copied - t0).count());
        tickMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // Reference: read the same new samples of every channel.
        float sum = 0;
        for (int c = 0; c < kLiveChannels; ++c) {
            const ChanData* d = data.GetChanData(c);
            for (int i = 0, at = (d->writeIndex - kTickSamples * ticks + kRing) % kRing;
                 i < kTickSamples * ticks; ++i, at = (at + 1) % kRing)
                sum += d->Values()[at];
        }
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        const double half = graph.settings().divisionCount * msPerDiv * 0.5;
        const double moved = graph.settings().viewStart - before;
        const int kind = graph.IsFastMode() || moved == 0 ? 0 : (moved <= half ? 1 : 2);
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        sums[kind] += ms;
        worst[kind] = std::max(worst[kind], ms);
        ++counts[kind];
        referenceSum += std::chrono::duration<double, std::milli>(t2 - t1).count() / ticks;
        ++referenceCount;
    }
    const char* names[3] = {"steady", "step", "steps"};
    for (int k = 0; k < 3; ++k) {
        if (!counts[k]) continue;
        state.counters[std::string(names[k]) + "_ms"] = sums[k] / counts[k];
        state.counters[std::string(names[k]) + "_max_ms"] = worst[k];
    }
    auto percentile = [](std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
    };
    state.counters["tick_p95_ms"] = percentile(tickMs, 0.95);
    state.counters["tick_max_ms"] = percentile(tickMs, 1.0);
    state.counters["lock_p95_ms"] = percentile(lockMs, 0.95);
    state.counters["lock_max_ms"] = percentile(lockMs, 1.0);
    const double reference = referenceCount ? referenceSum / referenceCount : 0;
    state.counters["read_ms"] = reference;
    if (counts[0] && reference > 0) state.counters["steady/read"] = sums[0] / counts[0] / reference;
}

void BM_MainTyLivePageMode(benchmark::State& state) {
    RunLive(state, 500.0);
}
BENCHMARK(BM_MainTyLivePageMode)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_MainTyLiveFastMode(benchmark::State& state) {
    RunLive(state, 20.0);
}
BENCHMARK(BM_MainTyLiveFastMode)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The reduction alone: 10^6 samples of one channel into 1600 columns of four points each,
// against the plain loop over the same samples giving each column's first, lowest, highest and
// last point.
void BM_ReduceAnalogColumns(benchmark::State& state) {
    std::vector<float> v(1000000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(std::sin(i * 1e-3));
    std::vector<POINT> out(kPlotWidth * 4 + 100);
    std::vector<POINT> plain(kPlotWidth * 4);
    std::vector<PlainColumn> columns(kPlotWidth);
    const ColumnValues values{-1.0, 1.0, 800, 800};
    RunAgainstReference(
        state, "minmax",
        [&] {
            CColumnThinner thinner;
            thinner.Begin(out.data(), out.size(), ExtremeOrder::kTopFirst);
            ReduceAnalogColumns(v.data(), 0, static_cast<std::int64_t>(v.size()) - 1,
                                ColumnTiming{1.0, 0.0, 0.0, 1e6, kPlotWidth, 0}, values, thinner);
            return thinner.Finish();
        },
        [&] {
            PlainMinMaxColumns(v.data(), static_cast<std::int64_t>(v.size()), kPlotWidth, columns.data());
            for (int x = 0; x < kPlotWidth; ++x) {
                const PlainColumn& c = columns[x];
                plain[4 * x] = POINT{x, PlainRow(c.first, values)};
                plain[4 * x + 1] = POINT{x, PlainRow(c.high, values)};
                plain[4 * x + 2] = POINT{x, PlainRow(c.low, values)};
                plain[4 * x + 3] = POINT{x, PlainRow(c.last, values)};
            }
            return plain[4 * kPlotWidth - 1].y;
        });
}
BENCHMARK(BM_ReduceAnalogColumns)->Unit(benchmark::kMillisecond);

void BM_TyCursorDragStep(benchmark::State& state) {
    constexpr int kSamples = 5000;
    BenchData data(kChannels, kSamples, 1000.0);
    data.FillWaves();
    data.UseRms(true);
    CMainTyGraph graph(0, nullptr);
    const RECT rect = GraphRect(kChannels);
    graph.SetRect(rect);
    graph.SetCharSize(SIZE{6, 12});
    graph.settings().rangeBar.rangeBarOff = 0;
    CImageDC image(rect.right, rect.bottom);
    CDC* dc = image.GetDC();
    graph.Draw(dc, 0);
    RECT plot;
    graph.GetPlotRect(&plot);
    graph.cursors().BeginDrag(
        POINT{graph.timeAxis().TimeToX(graph.settings().cursors[0].position), plot.top + 5});
    // Without a hit (cursor 1 lies at the window's start) the indicator takes the press.
    if (!graph.cursors().IsDragging())
        graph.cursors().BeginDrag(graph.cursors().leftIndicators().empty()
                                      ? POINT{plot.left, plot.top}
                                      : POINT{graph.cursors().leftIndicators()[0].rect.left + 1,
                                              graph.cursors().leftIndicators()[0].rect.top + 1});
    int step = 0;
    std::vector<const float*> samples;
    for (int c = 0; c < kChannels; ++c) samples.push_back(data.GetChanData(c)->Values());
    int referenceStep = 0;
    RunAgainstReference(
        state, "rms16",
        [&] {
            const int x = plot.left + 1 + (step++ * 7) % (kPlotWidth - 2);
            graph.cursors().DragTo(dc, x, nullptr);
            graph.readout().DrawReadout(dc, 0, 0);
            return 0;
        },
        [&] {
            const int k = (referenceStep++ * 7 * kSamples / kPlotWidth) % kSamples;
            float sum = 0;
            for (const float* s : samples) sum += CalcRmsAround(s, kSamples, 5000, k);
            return static_cast<int>(sum);
        });
    if (!graph.cursors().IsDragging()) state.SkipWithError("no cursor was taken");
}
BENCHMARK(BM_TyCursorDragStep)->Unit(benchmark::kMillisecond);

void BM_TyGroupCsv(benchmark::State& state) {
    constexpr int kRows = 1000000;
    BenchData data(kChannels, kRows, 1000.0);
    data.FillWaves();
    CMainTyGraph graph(0, nullptr);
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string ours = folder + "/mvx_bench_group.CSV";
    const std::string plain = folder + "/mvx_bench_plain.CSV";
    std::vector<const float*> samples;
    for (int c = 0; c < kChannels; ++c) samples.push_back(data.GetChanData(c)->Values());
    RunAgainstReference(
        state, "fprintf", [&] { return graph.exports().WriteGroupDataCsv(ours.c_str(), 0.0, kRows, 0); },
        [&] {
            std::FILE* f = std::fopen(plain.c_str(), "w");
            if (!f) return -1;
            for (int i = 0; i < kRows; ++i) {
                std::fprintf(f, "%.3f", static_cast<double>(i));
                for (const float* s : samples) std::fprintf(f, ",%g", static_cast<double>(s[i]));
                std::fprintf(f, "\r\n");
            }
            std::fclose(f);
            return 0;
        });
    // Rows per second of each, from the mean times RunAgainstReference counted.
    const double oursUs = state.counters["ours_us"];
    const double plainUs = state.counters["fprintf_us"];
    if (oursUs > 0) state.counters["rows_per_s"] = kRows / (oursUs * 1e-6);
    if (plainUs > 0) state.counters["fprintf_rows_per_s"] = kRows / (plainUs * 1e-6);
    std::filesystem::remove(ours);
    std::filesystem::remove(plain);
}
BENCHMARK(BM_TyGroupCsv)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
