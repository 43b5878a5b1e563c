// The column-wise shortcuts of the raster spans against the walks and fills they stand for: a
// steep line's column runs against its Bresenham walk, a trace's fill tops against the polygon's
// even-odd spans, on pseudo-random figures crossing a clip.
#include "platform/qt/raster_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using plat::gui_detail::CoveredColumns;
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

// Takes of columns and rows in a waterfall's manner (runs down to a rising baseline, level rows,
// stray pixels) against a plain grid: every answer and every fresh run as the grid gives them.
TEST(RasterSpansTest, CoveredColumnsAnswerAsAPlainGrid) {
    const RECT area{-5, 3, 150, 203};
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<char> grid(static_cast<std::size_t>(width * height), 0);
    auto at = [&](int x, int y) -> char& {
        return grid[static_cast<std::size_t>((y - area.top) * width + x - area.left)];
    };
    CoveredColumns covered;
    covered.Reset(area);
    unsigned seed = 7;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    // The runs of free cells first .. last along a line of the grid, which it then takes.
    auto takeCells = [](int first, int last, auto&& cell) {
        std::vector<std::pair<int, int>> runs;
        for (int i = first; i <= last; ++i) {
            char& c = cell(i);
            if (!c && (runs.empty() || runs.back().second != i - 1)) runs.emplace_back(i, i);
            if (!c) runs.back().second = i;
            c = 1;
        }
        return runs;
    };
    for (int step = 0; step < 4000; ++step) {
        const int base = area.bottom - 1 - step / 40;  // the frames' baseline climbs
        const int x = area.left + next(width), y0 = area.top + next(base - area.top + 1);
        switch (next(4)) {
            case 0:
            case 1: {  // a column from the trace down to the baseline
                std::vector<std::pair<int, int>> fresh;
                covered.Take(x, y0, base, [&](int a, int b) { fresh.emplace_back(a, b); });
                ASSERT_EQ(fresh, takeCells(y0, base, [&](int y) -> char& { return at(x, y); })) << step;
                break;
            }
            case 2: {  // a level row
                const int x1 = std::min(area.right - 1, x + next(60));
                std::vector<std::pair<int, int>> fresh;
                covered.TakeRow(y0, x, x1, [&](int a, int b) { fresh.emplace_back(a, b); });
                ASSERT_EQ(fresh, takeCells(x, x1, [&](int c) -> char& { return at(c, y0); })) << step;
                break;
            }
            default: {  // a box and its lowest free row
                const int x1 = std::min(area.right - 1, x + next(40)),
                          y1 = std::min(area.bottom - 1, y0 + next(80));
                bool taken = true;
                int lowest = y0 - 1;
                for (int y = y0; y <= y1; ++y)
                    for (int c = x; c <= x1; ++c)
                        if (!at(c, y)) {
                            taken = false;
                            lowest = y;
                        }
                ASSERT_EQ(covered.Taken(x, x1, y0, y1), taken) << step;
                ASSERT_EQ(covered.LowestFree(x, x1, y0, y1), lowest) << step;
                ASSERT_EQ(covered.ColumnTaken(x, y0, y1), covered.Taken(x, x, y0, y1)) << step;
                if (covered.InRuns(x, x1, y0, y1)) {
                    ASSERT_TRUE(taken) << step;
                }
            }
        }
    }
}

}  // namespace
