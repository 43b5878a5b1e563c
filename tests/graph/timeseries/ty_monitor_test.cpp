// The live display of the main T-Y view: page mode (new samples, one half-window step with
// its scroll, several steps), resuming after a pause, fast mode and a redraw during a redraw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_traces.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;
using tytest::V;

using mvxtest::CallsOf;

// The rows' own lines (the grid and the frame are drawn in other pens).
std::vector<const CRecordingDC::Call*> Traces(const CRecordingDC& dc) {
    std::vector<const CRecordingDC::Call*> out;
    for (const auto* call : CallsOf(dc, "Polyline"))
        // The read-out panel right of the plot draws pen samples in the same colour.
        if (call->pen.lopnColor == RGB(0, 0, 255) && call->clip.right <= 609) out.push_back(call);
    return out;
}

bool PlotFilled(const CRecordingDC& dc) {
    for (const auto* fill : CallsOf(dc, "FillSolidRect"))
        if (fill->rect.left == 12 && fill->rect.right >= 608 && fill->rect.top == 18) return true;
    return false;
}

// One analog channel at 1 kHz with a ring of 20 s; the plot of the main view is
// {12, 18, 608, 564} (596 pixels, no scale column: the row has none).
struct Live : ::testing::Test {
    void SetUp() override {
        dm.AddChannels({Analog(0, 20000), Digital(1, 20000)});
        dm.AddGroup({{0, 40000, 0, 1}, {1, 50, 20, 1, 0x1}});
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
    }
    void Feed(int samples) {
        std::vector<std::uint16_t> words(samples);
        for (int i = 0; i < samples; ++i) words[i] = static_cast<std::uint16_t>((fed + i) % 30000);
        mvxtest::Put(dm, 0, words);
        mvxtest::Put(dm, 1, words);
        fed += samples;
    }
    void Tick() {
        dc.ClearCalls();
        graph.DrawMonitor(&dc);
    }
    TyDataManager dm;
    CMainTyGraph graph{0, nullptr};
    CRecordingDC dc;
    int fed = 0;
};

TEST_F(Live, PageModeStepsByHalfWindows) {
    Feed(4000);
    Tick();  // starts the display: 0 .. 5000
    ASSERT_TRUE(graph.IsMonitorStarted());
    ASSERT_FALSE(graph.IsFastMode());
    EXPECT_EQ(V(graph.settings().viewStart), 0.0);

    Feed(1500);  // up to 5500: drawn as new samples; the window moves at the next tick
    Tick();
    EXPECT_EQ(V(graph.settings().viewStart), 0.0);
    EXPECT_TRUE(CallsOf(dc, "Scroll").empty());
    auto lines = Traces(dc);
    ASSERT_EQ(lines.size(), 2u);  // the trace and the bit lane
    EXPECT_EQ(lines[0]->points.front().x, 12 + static_cast<int>(3999 / (5000.0 / 596)));

    Tick();  // one step: 2500 .. 7500, the picture scrolls by half the plot
    EXPECT_EQ(V(graph.settings().viewStart), 2500.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 7500.0);
    const auto scrolls = CallsOf(dc, "Scroll");
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0]->dx, -298);
    EXPECT_EQ(scrolls[0]->rect.left, 12);
    EXPECT_EQ(scrolls[0]->rect.right, 608);
    const auto fills = CallsOf(dc, "FillSolidRect");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0]->rect.left, 12 + 298);
    lines = Traces(dc);
    ASSERT_EQ(lines.size(), 2u);
    // Only the right half is drawn again, from the middle time (one sample before it).
    for (std::size_t i = 0; i < 2; ++i) EXPECT_GE(lines[i]->points.front().x, 12 + 298 - 1);

    Feed(6000);  // 11500: two steps at once redraw the whole window
    Tick();
    Tick();
    EXPECT_EQ(V(graph.settings().viewStart), 7500.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 12500.0);
    EXPECT_TRUE(CallsOf(dc, "Scroll").empty());
    EXPECT_TRUE(PlotFilled(dc));
}

TEST_F(Live, PauseAndResume) {
    Feed(1000);
    Tick();
    graph.SetPaused(true);
    Feed(6000);  // 7000
    Tick();
    EXPECT_TRUE(Traces(dc).empty());
    graph.SetPaused(false);
    graph.traces().ResyncMonitorChannels();
    EXPECT_EQ(V(graph.settings().viewStart), 2500.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 7500.0);
    EXPECT_EQ(V(graph.traces().reader(0).countTime), 7000.0);
    Tick();
    EXPECT_TRUE(CallsOf(dc, "Scroll").empty());  // the samples of the pause are skipped
}

TEST_F(Live, FastModeFollowsTheNewestSample) {
    graph.settings().msPerDiv = 5.0;  // a window of 50 ms
    Feed(20);
    Tick();
    ASSERT_TRUE(graph.IsFastMode());
    EXPECT_EQ(V(graph.settings().viewStart), 0.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 50.0);
    Feed(20);  // still before the first full window: the window stays
    Tick();
    EXPECT_EQ(V(graph.settings().viewEnd), 50.0);
    Feed(40);  // 80: the newest sample lies at 79 ms
    Tick();
    EXPECT_EQ(V(graph.settings().viewStart), 29.0);
    EXPECT_EQ(V(graph.settings().viewEnd), 79.0);
    EXPECT_TRUE(PlotFilled(dc));
    const auto lines = Traces(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points.front().x, 12);
    EXPECT_EQ(lines[0]->points.back().x, 608);
    Tick();  // nothing new: the plot stays as it is
    EXPECT_FALSE(PlotFilled(dc));
    EXPECT_TRUE(Traces(dc).empty());
}

TEST_F(Live, AFastWindowShorterThanASamplePeriodIsCrossedByTheLineOfItsTwoSamples) {
    graph.settings().msPerDiv = 0.05;  // half a millisecond, half a period
    Feed(80);
    Tick();
    ASSERT_TRUE(graph.IsFastMode());
    EXPECT_EQ(V(graph.settings().viewStart), 78.5);
    EXPECT_EQ(V(graph.settings().viewEnd), 79.0);
    const auto lines = Traces(dc);
    ASSERT_EQ(lines.size(), 2u);
    // The sample at 78 ms lies a whole plot width left of the plot; the clip cuts the line.
    const auto& trace = lines[0]->points;
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front().x, 12 - 596);
    EXPECT_EQ(trace.back().x, 608);
}

TEST_F(Live, ARedrawDuringARedrawDoesNothing) {
    Feed(1000);
    Tick();
    Feed(100);
    graph.traces().SetBusy(true);
    CRecordingDC inner;
    graph.traces().DrawMonitorTraces(&inner, 0);
    graph.traces().DrawMonitorFastMode(&inner);
    EXPECT_TRUE(inner.calls().empty());
    graph.traces().SetBusy(false);
    graph.traces().DrawMonitorTraces(&inner, 0);
    EXPECT_FALSE(inner.calls().empty());
}

TEST_F(Live, DigitalLanesAreThinnedLikeStoredOnes) {
    Feed(1000);
    Tick();
    Feed(3000);
    Tick();
    const auto lines = Traces(dc);
    ASSERT_EQ(lines.size(), 2u);
    const auto& lane = lines[1]->points;  // one Polyline for the bit, at most 4 points a column
    EXPECT_LE(lane.size(), 4u * (596 * 3000 / 5000 + 2));
    for (std::size_t k = 0; k + 3 < lane.size(); k += 4) EXPECT_EQ(lane[k].x, lane[k + 3].x);
}

// What a tick draws is what it copied while the frame held the data mutex: samples stored
// between the copy and the drawing (the measurement thread runs again once the mutex is free)
// change nothing of that tick's picture, traces, marks of the window and read-out alike.
TEST(LiveCopy, TheDrawingAfterTheCopyReadsNoSample) {
    struct Case {
        const char* what;
        double msPerDiv;
        std::vector<int> feeds;  // samples stored before each tick; the last tick is compared
    };
    const Case cases[] = {
        {"new samples", 500.0, {4000, 1500}},
        {"half-window step", 500.0, {4000, 1500, 0}},
        {"fast mode", 5.0, {60, 40}},
    };
    auto run = [](const Case& c, bool storeBetween) {
        TyDataManager dm;
        dm.AddChannels({Analog(0, 20000), Digital(1, 20000)});
        dm.AddGroup({{0, 40000, 0, 1}, {1, 50, 20, 1, 0x1}});
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        CMainTyGraph graph{0, nullptr};
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().msPerDiv = c.msPerDiv;
        auto feed = [&dm](int n, int base) {
            std::vector<std::uint16_t> words(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) words[i] = static_cast<std::uint16_t>((base + i * 7) % 30000);
            mvxtest::Put(dm, 0, words);
            mvxtest::Put(dm, 1, words);
        };
        CRecordingDC dc;
        int fed = 0;
        for (std::size_t k = 0; k < c.feeds.size(); ++k) {
            feed(c.feeds[k], fed);
            fed += c.feeds[k];
            if (k + 1 < c.feeds.size()) graph.DrawMonitor(&dc);
        }
        dc.ClearCalls();
        graph.CopyMonitor(&dc);
        if (storeBetween) feed(3000, 12345);
        graph.DrawMonitor(&dc);
        return dc.calls();
    };
    for (const Case& c : cases) {
        const std::vector<CRecordingDC::Call> quiet = run(c, false);
        const std::vector<CRecordingDC::Call> busy = run(c, true);
        int lines = 0;
        for (const auto& call : quiet) lines += call.op == "Polyline" && call.pen.lopnColor == RGB(0, 0, 255);
        EXPECT_GE(lines, 2) << c.what;  // something of both rows is drawn
        ASSERT_EQ(busy.size(), quiet.size()) << c.what;
        for (std::size_t i = 0; i < quiet.size(); ++i) {
            EXPECT_EQ(busy[i].op, quiet[i].op) << c.what << " call " << i;
            EXPECT_EQ(busy[i].text, quiet[i].text) << c.what << " call " << i;
            ASSERT_EQ(busy[i].points.size(), quiet[i].points.size()) << c.what << " call " << i;
            for (std::size_t k = 0; k < quiet[i].points.size(); ++k) {
                EXPECT_EQ(busy[i].points[k].x, quiet[i].points[k].x) << c.what << " call " << i;
                EXPECT_EQ(busy[i].points[k].y, quiet[i].points[k].y) << c.what << " call " << i;
            }
        }
    }
}

}  // namespace

// Fast mode keeps each row's window between ticks and copies only the new samples: over a run
// of ticks (small and large steps, one past the ring's size) every tick draws what a graph
// reading the whole window afresh at that moment draws, for dense noise and for a sparse
// signal with marked spikes, an analog row and a bit lane alike.
TEST(LiveCopy, FastModeKeptWindowDrawsAsAFreshRead) {
    struct Signal {
        const char* what;
        std::uint16_t (*word)(int i);
    };
    const Signal signals[] = {
        {"dense noise", [](int i) { return static_cast<std::uint16_t>((i * 2654435761u) >> 16); }},
        {"sparse", [](int i) { return static_cast<std::uint16_t>(i % 997 == 0 ? 20001 : 0); }},
    };
    const int feeds[] = {1700, 1, 333, 999, 1000, 1001, 5000, 17, 45000, 2, 640, 1, 0, 3000, 250};
    auto makeManager = [](tytest::TyDataManager& dm) {
        mvxtest::MonitorChannel analog = Analog(0, 40000, 20000.0);
        analog.subType = 1;  // spikes are marked
        dm.AddChannels({analog, Digital(1, 40000, 20000.0)});
        dm.AddGroup({{0, 40000, -40000, 1}, {1, 50, 20, 1, 0x7}});
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    };
    auto makeGraph = [](CMainTyGraph& graph) {
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().msPerDiv = 5.0;  // 50 ms: 1000 samples over 596 pixels
    };
    for (const Signal& s : signals) {
        TyDataManager dm;
        makeManager(dm);
        CMainTyGraph kept{0, nullptr};
        makeGraph(kept);
        CRecordingDC dc;
        int fed = 0;
        for (int n : feeds) {
            std::vector<std::uint16_t> words(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) words[i] = s.word(fed + i);
            mvxtest::Put(dm, 0, words);
            mvxtest::Put(dm, 1, words);
            fed += n;
            dc.ClearCalls();
            kept.DrawMonitor(&dc);
            ASSERT_TRUE(kept.IsFastMode());
            CMainTyGraph fresh{0, nullptr};
            makeGraph(fresh);
            CRecordingDC freshDc;
            fresh.DrawMonitor(&freshDc);
            const auto want = Traces(freshDc);
            const auto got = Traces(dc);
            if (n == 0) {
                EXPECT_TRUE(got.empty()) << s.what;  // nothing new: nothing drawn
                continue;
            }
            ASSERT_GE(want.size(), 2u) << s.what << " after " << fed;  // the trace, its marks, the lanes
            ASSERT_EQ(got.size(), want.size()) << s.what << " after " << fed;
            for (std::size_t k = 0; k < want.size(); ++k) {
                ASSERT_EQ(got[k]->points.size(), want[k]->points.size()) << s.what << " after " << fed;
                for (std::size_t j = 0; j < want[k]->points.size(); ++j) {
                    ASSERT_EQ(got[k]->points[j].x, want[k]->points[j].x) << s.what << " after " << fed;
                    ASSERT_EQ(got[k]->points[j].y, want[k]->points[j].y) << s.what << " after " << fed;
                }
            }
        }
    }
}

namespace {

// Page mode keeps each row's samples from the window's end on: a page turn reduces them after
// the lock instead of reading its half or whole window from the ring again. Over a run of ticks
// with single and multiple steps, every turn draws what traces without kept samples draw from
// the ring for the same readers and window, and the kept traces read no pass from the ring.
class RangeCountingManager : public TyDataManager {
public:
    int ReadMonitorRangeSamples(MonitorRangeCursor* range, float* values, std::uint16_t* words,
                                std::uint8_t* marks, int max) override {
        const int n = TyDataManager::ReadMonitorRangeSamples(range, values, words, marks, max);
        if (n > 0) rangeSamples += n;
        return n;
    }
    std::int64_t rangeSamples = 0;
};

TEST(LiveCopy, PageTurnsFromTheKeptSamplesDrawAsAPassReadFromTheRing) {
    RangeCountingManager dm;
    mvxtest::MonitorChannel analog = Analog(0, 20000);
    analog.subType = 1;  // spikes are marked
    dm.AddChannels({analog, Digital(1, 20000)});
    dm.AddGroup({{0, 40000, -40000, 1}, {1, 50, 20, 1, 0x5}});
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    const RECT plot{12, 18, 608, 564};
    TyGraphSettings settings;
    settings.markOff = 0;
    CTyTraces kept(settings);
    kept.SetPlot(plot);
    kept.AllocMonitorBuffer();
    auto word = [](int i) {
        return static_cast<std::uint16_t>(i % 997 == 0 ? 20001 : (i * 2654435761u) >> 17);
    };
    auto feed = [&](int n, int from) {
        std::vector<std::uint16_t> words(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) words[i] = word(from + i);
        mvxtest::Put(dm, 0, words);
        mvxtest::Put(dm, 1, words);
    };
    feed(4000, 0);
    kept.StartReaders();
    const int feeds[] = {1500, 0, 800, 1700, 2600, 1, 6000, 0, 2499, 2501, 12000, 0, 333, 5000, 0};
    int fed = 4000, turns = 0;
    std::int64_t ringRead = 0;
    for (int n : feeds) {
        SCOPED_TRACE(fed + n);
        feed(n, fed);
        fed += n;
        const int steps = kept.AdvanceMonitorPage();
        const int mode = steps >= 2 ? 1 : (steps == 1 ? 2 : 0);
        CRecordingDC keptDc;
        const std::int64_t before = dm.rangeSamples;
        kept.GatherMonitorTraces(mode);
        EXPECT_EQ(dm.rangeSamples, before);
        kept.DrawGatheredMonitor(&keptDc);
        if (mode == 0) continue;
        ++turns;
        // The same turn by traces that keep nothing: their readers where the kept ones stand.
        TyGraphSettings same = settings;
        CTyTraces ring(same);
        ring.SetPlot(plot);
        ring.AllocMonitorBuffer();
        for (int i = 0; i < 2; ++i) ring.reader(i) = kept.reader(i);
        CRecordingDC ringDc;
        ring.GatherMonitorTraces(mode);
        ring.DrawGatheredMonitor(&ringDc);
        ringRead += dm.rangeSamples - before;
        const auto want = CallsOf(ringDc, "Polyline");
        const auto got = CallsOf(keptDc, "Polyline");
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(got[k]->points.size(), want[k]->points.size()) << k;
            for (std::size_t j = 0; j < want[k]->points.size(); ++j) {
                ASSERT_EQ(got[k]->points[j].x, want[k]->points[j].x) << k << " " << j;
                ASSERT_EQ(got[k]->points[j].y, want[k]->points[j].y) << k << " " << j;
            }
        }
        EXPECT_EQ(keptDc.calls().size(), ringDc.calls().size());
    }
    EXPECT_GE(turns, 4);
    EXPECT_GT(ringRead, 0);
}

// A live tick hands its rows to the raster DC as sets of polylines: the plot it leaves is the one
// its calls drawn one at a time leave (replayed from a recording of the same tick), with dense
// rows over one another in their own colours, a row with marked spikes between them (its marks
// and line in their place in the order) and a bit lane after them.
TEST(LiveCopy, RowsDrawnAsSetsLeaveThePlotOfTheirCallsDrawnOneByOne) {
    TyDataManager dm;
    mvxtest::MonitorChannel marked = Analog(1, 40000, 20000.0);
    marked.subType = 1;  // spikes are marked
    dm.AddChannels({Analog(0, 40000, 20000.0), marked, Analog(2, 40000, 20000.0), Analog(3, 40000, 20000.0),
                    Digital(4, 40000, 20000.0)});
    TYGroup& group = dm.AddGroup({{0, 40000, -40000, 1},
                                  {1, 40000, -40000, 1},
                                  {2, 30000, -30000, 1},
                                  {3, 40000, 0, 1},
                                  {4, 50, 20, 1, 0x7}});
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 255), RGB(120, 0, 160),
                                RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i) group.yChan[i].line.color = colours[i];
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    const int n = 3000;
    auto feed = [&](int id, auto word) {
        std::vector<std::uint16_t> words(n);
        for (int i = 0; i < n; ++i) words[i] = word(i);
        mvxtest::Put(dm, id, words);
    };
    feed(0, [](int i) { return static_cast<std::uint16_t>((i * 2654435761u) >> 16); });
    feed(1, [](int i) { return static_cast<std::uint16_t>(i % 97 == 0 ? 20001 : 0); });
    feed(2, [](int i) { return static_cast<std::uint16_t>((i * 40503u + 7) & 0x7ffe); });
    feed(3, [](int i) { return static_cast<std::uint16_t>(i % 50 < 25 ? 30000 : 2000); });
    feed(4, [](int i) { return static_cast<std::uint16_t>(i * 7 / 5); });
    auto makeGraph = [](CMainTyGraph& graph) {
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        graph.settings().msPerDiv = 5.0;  // 50 ms: 1000 samples over the plot
        graph.settings().markOff = 0;
    };
    CMainTyGraph drawn{0, nullptr}, recorded{0, nullptr};
    makeGraph(drawn);
    makeGraph(recorded);
    CImageDC image(800, 600), replay(800, 600);
    CRecordingDC calls;
    drawn.DrawMonitor(image.GetDC());
    recorded.DrawMonitor(&calls);
    ASSERT_TRUE(drawn.IsFastMode());
    CDC* dc = replay.GetDC();
    int marks = 0;
    for (const CRecordingDC::Call& c : calls.calls()) {
        dc->SelectClipRgn(nullptr);
        dc->IntersectClipRect(c.clip);
        dc->SetROP2(c.rop2);
        dc->SetBkMode(c.bkMode);
        dc->SetBkColor(c.bkColor);
        if (c.op == "FillSolidRect") {
            dc->FillSolidRect(c.rect, c.color);
        } else if (c.op == "Polyline") {
            CPen pen;
            pen.CreatePenIndirect(c.pen);
            CPen* old = dc->SelectObject(&pen);
            dc->Polyline(c.points.data(), static_cast<int>(c.points.size()));
            dc->SelectObject(old);
            if (c.points.size() == 4 && c.pen.lopnColor == colours[1]) ++marks;
        }
    }
    EXPECT_GT(marks, 5);
    const RECT plot = drawn.traces().plot();
    long differing = 0, traced = 0;
    for (int y = plot.top; y <= plot.bottom; ++y) {
        for (int x = plot.left; x <= plot.right; ++x) {
            const COLORREF pixel = image.GetPixel(x, y);
            if (pixel != replay.GetPixel(x, y)) ++differing;
            for (COLORREF colour : colours) traced += pixel == colour ? 1 : 0;
        }
    }
    EXPECT_GT(traced, 20000);
    EXPECT_EQ(differing, 0);
}

}  // namespace
