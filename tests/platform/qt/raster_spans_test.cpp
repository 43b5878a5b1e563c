// The column-wise shortcuts of the raster spans against the walks and fills they stand for: a
// steep line's column runs against its Bresenham walk, a trace's fill tops against the polygon's
// even-odd spans, on pseudo-random figures crossing a clip.
#include "platform/qt/raster_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using plat::gui_detail::PolygonSpans;
using plat::gui_detail::SpanSink;
using plat::gui_detail::SteepLineColumnRuns;
using plat::gui_detail::TraceFillTops;
using plat::gui_detail::WalkThinLine;

// A small linear congruential generator: the same figures on every run.
struct Random {
    std::uint32_t state = 12345;
    int Next(int lo, int hi) {  // lo .. hi
        state = state * 1103515245u + 12345u;
        return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }
};

using Pixels = std::set<std::pair<int, int>>;

TEST(RasterSpansTest, SteepLineRunsAreTheWalksPixels) {
    Random r;
    const RECT clip{10, 20, 70, 90};
    for (int i = 0; i < 3000; ++i) {
        const int ax = r.Next(0, 80), ay = r.Next(0, 110);
        int bx = r.Next(0, 80), by = r.Next(0, 110);
        if (i % 3 == 0) bx = ax + r.Next(-2, 2);  // nearly upright, as a spectrum's flanks are
        const int dx = bx > ax ? bx - ax : ax - bx, dy = by > ay ? by - ay : ay - by;
        if (!(dy > dx && dx > 0)) continue;
        Pixels walked, runs;
        std::int64_t step = 0;
        WalkThinLine(ax, ay, bx, by, clip, step, [&](int x, int y, std::int64_t) { walked.insert({x, y}); });
        SteepLineColumnRuns(ax, ay, bx, by, clip, [&](int x, int y0, int y1) {
            for (int y = y0; y <= y1; ++y) EXPECT_TRUE(runs.insert({x, y}).second) << "pixel twice";
        });
        ASSERT_EQ(walked, runs) << ax << "," << ay << " - " << bx << "," << by;
    }
}

class CollectSpans final : public SpanSink {
public:
    void Span(int y, int x0, int x1) override {
        for (int x = x0; x < x1; ++x) pixels.insert({x, y});
    }
    Pixels pixels;
};

TEST(RasterSpansTest, TraceFillTopsAreThePolygonsColumns) {
    Random r;
    for (int i = 0; i < 150; ++i) {
        // A trace left to right above its baseline, flat runs, steep ridges and level steps.
        const int base = 100;
        std::vector<POINT> trace;
        int x = r.Next(-5, 10);
        for (int k = 0; k < 30; ++k) {
            trace.push_back(POINT{x, r.Next(0, 3) == 0 ? base : r.Next(base - 120, base)});
            x += r.Next(0, 4);
        }
        std::vector<POINT> polygon = trace;
        polygon.push_back(POINT{trace.back().x, base});
        polygon.push_back(POINT{trace.front().x, base});
        const RECT clip{0, r.Next(-10, 40), r.Next(40, 130), 101};
        CollectSpans spans;
        PolygonSpans(polygon.data(), static_cast<int>(polygon.size()), false, clip, spans);
        Pixels columns;
        for (std::size_t j = 0; j + 1 < trace.size(); ++j) {
            const POINT a = trace[j], b = trace[j + 1];
            const int x0 = std::max<int>(a.x, clip.left), x1 = std::min<int>(b.x, clip.right);
            if (x0 >= x1) continue;
            std::vector<int> tops(static_cast<std::size_t>(x1 - x0));
            TraceFillTops(a, b, x0, x1, base, tops.data());
            for (int c = x0; c < x1; ++c)
                for (int y = std::max<int>(tops[c - x0], clip.top); y < std::min(base, clip.bottom); ++y)
                    columns.insert({c, y});
        }
        ASSERT_EQ(spans.pixels, columns) << i;
    }
}

}  // namespace
