// The figures of the raster DC cut into the pixels they cover, clipped before anything is
// walked: thin lines as GDI's Bresenham pixels, everything else as horizontal spans. All
// arithmetic is 64-bit or double, so coordinates anywhere in the 32-bit range stay exact and
// the work is bounded by the clip, not by the figure. Private to platform/qt. One thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/win_types.h"

namespace plat::gui_detail {

// Receives the spans of a figure: pixels x0 <= x < x1 of row y, inside the clip.
class SpanSink {
public:
    virtual void Span(int y, int x0, int x1) = 0;
    // The same columns on rows y0 <= y < y1.
    virtual void Rows(int y0, int y1, int x0, int x1) {
        for (int y = y0; y < y1; ++y) Span(y, x0, x1);
    }

protected:
    ~SpanSink() = default;
};

// A solid pen's pixel stored into 32-bit pixels as they are (`stride` bytes a row): as the
// plot of WalkThinLine, it lets the walk step from pixel to pixel by address.
struct SolidPixels {
    unsigned char* bits;
    std::int64_t stride;
    std::uint32_t value;
    void operator()(int x, int y, std::int64_t) const {
        *reinterpret_cast<std::uint32_t*>(bits + stride * y + std::int64_t{x} * 4) = value;
    }
};

// Calls plot(x, y) for each pixel of the line from a to b inside `clip` (right and bottom
// exclusive), in the order of the line, leaving out the end point b. `step` counts every pixel
// of the line, inside the clip or not, so that a styled pen's pattern runs on along a polyline;
// plot receives the step of its pixel as well. The pixels are those of the Bresenham walk over
// the whole line: a clipped line covers what the unclipped one would inside the clip.
template <class Plot>
void WalkThinLine(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, const RECT& clip,
                  std::int64_t& step, Plot&& plot) {
    const std::int64_t dx = bx >= ax ? bx - ax : ax - bx;
    const std::int64_t dy = by >= ay ? by - ay : ay - by;
    const std::int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t n = xMajor ? dx : dy;  // pixels, the end point left out
    const std::int64_t first = step;
    step += n;
    if (n == 0 || clip.right <= clip.left || clip.bottom <= clip.top) return;
    if (std::max(ax, bx) < clip.left || std::min(ax, bx) >= clip.right || std::max(ay, by) < clip.top ||
        std::min(ay, by) >= clip.bottom) {
        return;
    }
    // Pixel k of the walk lies k steps along the major axis and round-half-up(k * minor / major)
    // along the minor one; only the k whose major coordinate is inside the clip are walked.
    const std::int64_t major0 = xMajor ? ax : ay, majorStep = xMajor ? sx : sy;
    const std::int64_t low = xMajor ? clip.left : clip.top, high = (xMajor ? clip.right : clip.bottom) - 1;
    std::int64_t k0 = majorStep > 0 ? low - major0 : major0 - high;
    std::int64_t k1 = majorStep > 0 ? high - major0 : major0 - low;
    k0 = std::max<std::int64_t>(k0, 0);
    k1 = std::min<std::int64_t>(k1, n - 1);
    if (k0 > k1) return;
    const std::int64_t minorDelta = xMajor ? dy : dx, minorStep = xMajor ? sy : sx;
    // The minor offset j of pixel k and the error e = 2*minor*k + major - 2*major*(j + 1),
    // which stays in [-2*major, 0): j grows by one where it reaches 0. From the line's start
    // they are 0 and -major; further on the products need 128 bits.
    std::int64_t j = 0, e = -n;
    if (k0 > 0) {
        const __int128 scaled = static_cast<__int128>(2 * minorDelta) * k0 + n;
        j = static_cast<std::int64_t>(scaled / (2 * n));
        e = static_cast<std::int64_t>(scaled - static_cast<__int128>(2 * n) * (j + 1));
    }
    std::int64_t minor = (xMajor ? ay : ax) + minorStep * j;
    std::int64_t major = major0 + majorStep * k0;
    const std::int64_t minorLow = xMajor ? clip.top : clip.left,
                       minorHigh = xMajor ? clip.bottom : clip.right;
    auto next = [&] {
        major += majorStep;
        e += 2 * minorDelta;
        if (e >= 0) {
            minor += minorStep;
            e -= 2 * n;
        }
    };
    const std::int64_t minorA = xMajor ? ay : ax, minorB = xMajor ? by : bx;
    if (std::min(minorA, minorB) >= minorLow && std::max(minorA, minorB) < minorHigh) {
        // Every pixel's minor coordinate lies between the ends', inside the clip.
        if constexpr (std::is_same_v<std::decay_t<Plot>, SolidPixels>) {
            const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
            std::int64_t at = plot.stride * y + 4 * x;  // the pixel's byte
            const std::int64_t majorBytes = xMajor ? 4 * majorStep : plot.stride * majorStep;
            const std::int64_t minorBytes = xMajor ? plot.stride * minorStep : 4 * minorStep;
            for (std::int64_t k = k0; k <= k1; ++k) {
                *reinterpret_cast<std::uint32_t*>(plot.bits + at) = plot.value;
                at += majorBytes;
                e += 2 * minorDelta;
                const bool minorMoves = e >= 0;
                at += minorMoves ? minorBytes : 0;
                e -= minorMoves ? 2 * n : 0;
            }
            return;
        }
        for (std::int64_t k = k0; k <= k1; ++k, next()) {
            if (xMajor) {
                plot(static_cast<int>(major), static_cast<int>(minor), first + k);
            } else {
                plot(static_cast<int>(minor), static_cast<int>(major), first + k);
            }
        }
        return;
    }
    for (std::int64_t k = k0; k <= k1; ++k, next()) {
        if (minor >= minorLow && minor < minorHigh) {
            if (xMajor) {
                plot(static_cast<int>(major), static_cast<int>(minor), first + k);
            } else {
                plot(static_cast<int>(minor), static_cast<int>(major), first + k);
            }
        } else if ((minorStep > 0 && minor >= minorHigh) || (minorStep < 0 && minor < minorLow)) {
            break;  // left the clip for good
        }
    }
}

// The pixels of WalkThinLine's walk from a to b inside `clip` for a line steeper than 45 degrees
// (|by - ay| > |bx - ax| > 0), column by column: run(x, y0, y1) for the rows y0 <= y1 it
// holds in each column, the end point left out, in the order of the line.
template <class Run>
void SteepLineColumnRuns(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, const RECT& clip,
                         Run&& run) {
    const std::int64_t dx = bx >= ax ? bx - ax : ax - bx, n = by >= ay ? by - ay : ay - by;
    const std::int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    // Pixel k (0 <= k < n) lies in column offset floor((2 dx k + n) / (2 n)); column offset m
    // holds the k with 2 n m - n <= 2 dx k < 2 n m + n.
    // 128 bits only where the products need them.
    const bool wide = n >= (std::int64_t{1} << 30) || dx >= (std::int64_t{1} << 30);
    auto firstStep = [&](std::int64_t m) -> std::int64_t {
        if (!wide) {  // ceil(v / (2 dx)), v may be negative
            const std::int64_t v = 2 * n * m - n, d = 2 * dx, q = v / d;
            return q + ((v % d != 0 && v > 0) ? 1 : 0);
        }
        const __int128 v = static_cast<__int128>(2 * n) * m - n;
        const __int128 d = 2 * dx;
        const __int128 q = v / d;
        return static_cast<std::int64_t>(q + ((v % d != 0 && v > 0) ? 1 : 0));
    };
    // A column's last step is the one before the next column's first: each worked out once.
    // Without 128 bits, column by column from the remainder: v grows by 2 n a column, which is
    // q2 whole divisors and r2 over (v = q d - r, 0 <= r < d), with no division in the loop.
    const std::int64_t d = 2 * dx, q2 = 2 * n / d, r2 = 2 * n % d;
    std::int64_t q = -(n / d), r = n % d;
    auto nextFirst = [&](std::int64_t m) {
        if (wide) return firstStep(m);
        q += q2;
        r -= r2;
        if (r < 0) {
            ++q;
            r += d;
        }
        return q;
    };
    std::int64_t next = wide ? firstStep(0) : q;
    for (std::int64_t m = 0; m <= dx; ++m) {
        const std::int64_t first = next;
        next = nextFirst(m + 1);
        const std::int64_t x = ax + sx * m;
        if (x < clip.left || x >= clip.right) continue;
        const std::int64_t k0 = std::max<std::int64_t>(first, 0);
        const std::int64_t k1 = std::min<std::int64_t>(next - 1, n - 1);
        if (k0 > k1) continue;
        std::int64_t y0 = ay + sy * k0, y1 = ay + sy * k1;
        if (y0 > y1) std::swap(y0, y1);
        y0 = std::max<std::int64_t>(y0, clip.top);
        y1 = std::min<std::int64_t>(y1, std::int64_t{clip.bottom} - 1);
        if (y0 <= y1) run(static_cast<int>(x), static_cast<int>(y0), static_cast<int>(y1));
    }
}

// The pixels within width/2 of a polyline through the points (pixel indices), round at its
// ends and joins; closed joins the last point to the first. Each pixel is covered whose
// position, nudged a little left and up, lies inside, so that a width of w covers w rows of a
// level line and w columns of an upright one. Overlapping parts give overlapping spans.
// Consecutive upright segments at one x (a trace's pixel column) are covered as the one
// segment over their extent, which covers the same pixels, with its straight part as a block
// of rows: the work of a column does not grow with the points in it.
void WidePolylineSpans(const POINT* points, int count, bool closed, double width, const RECT& clip,
                       SpanSink& sink);

// The inside of a polygon (vertices on pixel corners, pixel centres sampled), even-odd or
// winding; each row's spans are disjoint.
void PolygonSpans(const POINT* points, int count, bool winding, const RECT& clip, SpanSink& sink);

// The top rows of columns x0 .. x1 - 1 (within a.x .. b.x - 1) in the inside of a polygon that
// runs along a trace through segment a-b and down to row `base` at the trace's ends, x never
// decreasing along it and no point below base: as PolygonSpans samples that inside (even-odd),
// column x holds rows tops[x - x0] .. base - 1.
void TraceFillTops(const POINT& a, const POINT& b, int x0, int x1, int base, int* tops);

// An ellipse in the box (right and bottom exclusive), centred on the pixels: `inset` pixels
// inside its outline (negative: outside), or nothing once the inset leaves nothing.
void EllipseSpans(const RECT& box, double inset, const RECT& clip, SpanSink& sink);
// The ring of the outline of that ellipse, `width` wide and centred on it; disjoint from
// EllipseSpans(box, width / 2, ...).
void EllipseRingSpans(const RECT& box, double width, const RECT& clip, SpanSink& sink);

// Collects spans and hands each covered pixel on once (the union), for raster operations that
// must not meet a pixel twice. The buffer is kept between figures.
class SpanUnion : public SpanSink {
public:
    void Reset(const RECT& clip);
    void Span(int y, int x0, int x1) override;
    // Emits the union row by row, left to right, and empties the collection.
    void Flush(SpanSink& out);

private:
    RECT area_{};
    std::vector<std::uint8_t> covered_;
    std::vector<int> rowLeft_, rowRight_;  // the covered columns of each row, right exclusive
};

// The pixels of an area already taken, 64 rows a word: lines drawn last to first with a pen
// whose pixels ignore what lies below leave only what no later line took. The words of one band
// of 64 rows lie column after column, so that a question about a box that spans many columns
// reads one run of words a band. The buffer is kept between sets.
class CoveredColumns {
public:
    // Nothing taken.
    void Reset(const RECT& area);
    // Takes rows y0 .. y1 (inclusive, inside the area) of column x and calls fresh(top, bottom)
    // for each run of them, top to bottom, that was not taken before.
    template <class Fresh>
    void Take(int x, int y0, int y1, Fresh&& fresh);
    // Takes columns x0 .. x1 (inclusive, inside the area) of row y and calls fresh(left, right)
    // for each run of them, left to right, that was not taken before.
    template <class Fresh>
    void TakeRow(int y, int x0, int x1, Fresh&& fresh);
    // Whether columns x0 .. x1 are taken on rows y0 .. y1 (inclusive, inside the area).
    bool Taken(int x0, int x1, int y0, int y1) const {
        // The columns from x0 on inside their runs are taken; the rest as the bands tell.
        x0 += ColumnsInRunsFrom(x0, x1, y0, y1);
        return x0 > x1 || TakenOutsideRuns(x0, x1, y0, y1);
    }
    // Whether columns x0 .. x1 are known taken on rows y0 .. y1 without reading the bands: true
    // means taken, false need not mean free.
    bool InRuns(int x0, int x1, int y0, int y1) const { return ColumnsInRunsFrom(x0, x1, y0, y1) > x1 - x0; }
    // The top of column x's run where it holds row y (inside the area); y + 1 where it does not.
    int RunReachesFrom(int x, int y) const {
        const std::size_t c = static_cast<std::size_t>(x - area_.left);
        return runTop_[c] <= y && y <= runBottom_[c] ? runTop_[c] : y + 1;
    }
    // Whether rows y0 .. y1 of column x are taken.
    bool ColumnTaken(int x, int y0, int y1) const { return InRun(x, y0, y1) || Taken(x, x, y0, y1); }
    // The lowest row of y0 .. y1 (the largest y) that some column of x0 .. x1 has not taken
    // (inclusive, inside the area); y0 - 1 when all are taken.
    int LowestFree(int x0, int x1, int y0, int y1) const;

private:
    // Rows y0 .. y1 of column x are taken now: kept as the column's known run where they join it
    // or are longer.
    void Note(int x, int y0, int y1) {
        const std::size_t c = static_cast<std::size_t>(x - area_.left);
        int& top = runTop_[c];
        int& bottom = runBottom_[c];
        if (y0 <= bottom + 1 && y1 >= top - 1) {
            top = std::min(top, y0);
            bottom = std::max(bottom, y1);
        } else if (y1 - y0 > bottom - top) {
            top = y0;
            bottom = y1;
        } else {
            return;
        }
        blockStale_[c >> kBlockShift] = 1;
    }
    // How many columns from x0 (up to x1) have rows y0 .. y1 in their runs, up to the first that
    // has not.
    int ColumnsInRunsFrom(int x0, int x1, int y0, int y1) const {
        const std::size_t c = static_cast<std::size_t>(x0 - area_.left);
        const int n = x1 - x0 + 1;
        return n >= 8 ? ManyColumnsInRuns(c, n, y0, y1) : ColumnsInRunsPlain(c, n, y0, y1);
    }
    // The same for the n columns from index c: one at a time, or eight at a time where the
    // processor can.
    int ColumnsInRunsPlain(std::size_t c, int n, int y0, int y1) const {
        int i = 0;
        while (i < n && runTop_[c + static_cast<std::size_t>(i)] <= y0 &&
               y1 <= runBottom_[c + static_cast<std::size_t>(i)])
            ++i;
        return i;
    }
    int ManyColumnsInRuns(std::size_t c, int n, int y0, int y1) const;
    // The n columns from index c, none past the block of c.
    int ColumnsInRunsWithinBlock(std::size_t c, int n, int y0, int y1) const;
    void SummariseBlock(std::size_t block) const;
    // Taken, column x0 being outside its run.
    bool TakenOutsideRuns(int x0, int x1, int y0, int y1) const;
    // Taken as the bands tell, column by column.
    bool BandsTaken(int x0, int x1, int y0, int y1) const;
    bool InRun(int x, int y0, int y1) const {
        const std::size_t c = static_cast<std::size_t>(x - area_.left);
        return runTop_[c] <= y0 && y1 <= runBottom_[c];
    }
    static constexpr int kNoRunTop = std::numeric_limits<int>::max() / 2;
    static constexpr int kNoRunBottom = std::numeric_limits<int>::min() / 2;

    RECT area_{};
    std::size_t columns_ = 0;
    std::vector<std::uint64_t> bits_;  // band k's word of column x at k * columns_ + x - area_.left
    // One run of rows known taken in each column (none: top above bottom). Figures drawn
    // nearest first mostly take a column from their top down to what nearer ones took (a
    // waterfall's frames), so most questions are answered here without reading the bands.
    std::vector<int> runTop_, runBottom_;
    // Per block of 64 columns, the lowest of its run tops and the highest of its run bottoms: a
    // question about many columns under a waterfall's floor passes over whole blocks. Worked out
    // again when asked after a run of the block changed.
    static constexpr int kBlockShift = 6;
    static constexpr int kBlock = 1 << kBlockShift;
    mutable std::vector<int> blockTop_, blockBottom_;
    mutable std::vector<std::uint8_t> blockStale_;
};

template <class Fresh>
void CoveredColumns::Take(int x, int y0, int y1, Fresh&& fresh) {
    if (InRun(x, y0, y1)) return;
    std::uint64_t* column = bits_.data() + static_cast<std::size_t>(x - area_.left);
    const int r0 = y0 - area_.top, r1 = y1 - area_.top;
    int runTop = 0, runEnd = -1;  // the run being gathered, rows runTop .. runEnd - 1
    for (int k = r0 >> 6; k <= r1 >> 6; ++k) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (k == r0 >> 6) mask &= ~std::uint64_t{0} << (r0 & 63);
        if (k == r1 >> 6) mask &= ~std::uint64_t{0} >> (63 - (r1 & 63));
        std::uint64_t& word = column[static_cast<std::size_t>(k) * columns_];
        std::uint64_t left = mask & ~word;
        word |= mask;
        while (left != 0) {
            const int bit = __builtin_ctzll(left);
            const std::uint64_t from = left >> bit;
            const int length = ~from == 0 ? 64 - bit : __builtin_ctzll(~from);
            const int top = k * 64 + bit;
            if (top != runEnd) {
                if (runEnd > runTop) fresh(runTop + area_.top, runEnd - 1 + area_.top);
                runTop = top;
            }
            runEnd = top + length;
            left = bit + length >= 64 ? 0 : left & (~std::uint64_t{0} << (bit + length));
        }
    }
    if (runEnd > runTop) fresh(runTop + area_.top, runEnd - 1 + area_.top);
    Note(x, y0, y1);
}

template <class Fresh>
void CoveredColumns::TakeRow(int y, int x0, int x1, Fresh&& fresh) {
    const int r = y - area_.top;
    const std::uint64_t bit = std::uint64_t{1} << (r & 63);
    std::uint64_t* band = bits_.data() + static_cast<std::size_t>(r >> 6) * columns_ - area_.left;
    for (int x = x0; x <= x1;) {
        // Most of a run under nearer figures is taken: passed over by the columns' runs, then
        // four columns at a time.
        x += ColumnsInRunsFrom(x, x1, y, y);
        if (x > x1) break;
        while (x + 3 <= x1 && (band[x] & band[x + 1] & band[x + 2] & band[x + 3] & bit)) x += 4;
        if (x > x1) break;  // the row's last four were taken: nothing past it is read
        if (band[x] & bit) {
            ++x;
            continue;
        }
        const int left = x;
        // Only the fresh columns' runs grow: a row taken before may stay out of its run.
        for (; x <= x1 && !(band[x] & bit); ++x) {
            band[x] |= bit;
            Note(x, y, y);
        }
        fresh(left, x - 1);
    }
}

}  // namespace plat::gui_detail
