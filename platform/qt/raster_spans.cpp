#include "platform/qt/raster_spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat::gui_detail {
namespace {

// Pixels are sampled this little left of and above their position, as Qt's aliased fills are,
// so that a figure's right and bottom edges take the pixels they pass through and its left and
// top edges leave them: the pixels stay those of Qt's stroker and filler.
constexpr double kNudge = -1.0 / 4096;

// The indices i with a <= i + kNudge < b, limited to [low, high).
// Clamped first, the values fit an int and round up by a conversion (std::ceil is a call).
bool Indices(double a, double b, int low, int high, int& first, int& end) {
    const double lo = std::clamp(a - kNudge, static_cast<double>(low), static_cast<double>(high));
    const double hi = std::clamp(b - kNudge, static_cast<double>(low), static_cast<double>(high));
    const int i = static_cast<int>(lo), j = static_cast<int>(hi);
    first = i + (lo > i ? 1 : 0);
    end = j + (hi > j ? 1 : 0);
    return first < end;
}

void EmitColumns(double a, double b, int y, const RECT& clip, SpanSink& sink) {
    int x0 = 0, x1 = 0;
    if (Indices(a, b, clip.left, clip.right, x0, x1)) sink.Span(y, x0, x1);
}

// Sorts by x what is nearly in order already: each element moves past the few before it that
// lie right of it.
template <class It>
void InsertionSort(It first, It last) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
        if (!((i - 1)->x > i->x)) continue;
        const auto moved = *i;
        It j = i;
        for (; j != first && (j - 1)->x > moved.x; --j) *j = *(j - 1);
        *j = moved;
    }
}

// The pixels within r of the segment a-b: per row, the hull of the chords of the two end disks
// and the crossings of the two sides of the band between them (the capsule is convex).
void CapsuleSpans(double ax, double ay, double bx, double by, double r, const RECT& clip, SpanSink& sink) {
    if (std::max(ax, bx) + r < clip.left - 1.0 || std::min(ax, bx) - r > clip.right + 1.0) return;
    int y0 = 0, y1 = 0;
    if (!Indices(std::min(ay, by) - r, std::max(ay, by) + r, clip.top, clip.bottom, y0, y1)) return;
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    // A level segment has no sloped sides: its band lies between the end chords.
    const bool sides = length > 0 && dy != 0;
    // Side s (of two) runs from a + s*n to b + s*n, n the normal of length r; on it x = base + y * slope.
    double sideTop[2] = {}, sideBottom[2] = {}, sideBase[2] = {};
    const double slope = sides ? dx / dy : 0;
    if (sides) {
        const double nx = -dy / length * r, ny = dx / length * r;
        for (int s = 0; s < 2; ++s) {
            const double sign = s == 0 ? 1.0 : -1.0;
            sideTop[s] = std::min(ay, by) + sign * ny;
            sideBottom[s] = std::max(ay, by) + sign * ny;
            sideBase[s] = ax + sign * nx - (ay + sign * ny) * slope;
        }
    }
    const double r2 = r * r;
    auto row = [&](int y) {
        const double ys = y + kNudge;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        const double da = ys - ay, db = ys - by;
        if (const double h2 = r2 - da * da; h2 > 0) {
            const double h = std::sqrt(h2);
            lo = ax - h;
            hi = ax + h;
        }
        if (const double h2 = r2 - db * db; h2 > 0) {
            const double h = std::sqrt(h2);
            lo = std::min(lo, bx - h);
            hi = std::max(hi, bx + h);
        }
        if (sides) {
            for (int s = 0; s < 2; ++s) {
                if (ys >= sideTop[s] && ys <= sideBottom[s]) {
                    const double x = sideBase[s] + ys * slope;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        if (lo < hi) EmitColumns(lo, hi, y, clip, sink);
    };
    if (sides && dx == 0) {
        // Upright: rows top < y <= bottom sample inside both sides, where the disks reach no
        // further, so they all take the columns between the sides.
        const std::int64_t top = static_cast<std::int64_t>(std::min(ay, by));
        const std::int64_t bottom = static_cast<std::int64_t>(std::max(ay, by));
        const int m0 = static_cast<int>(std::clamp<std::int64_t>(top + 1, y0, y1));
        const int m1 = static_cast<int>(std::clamp<std::int64_t>(bottom + 1, m0, y1));
        for (int y = y0; y < m0; ++y) row(y);
        int x0 = 0, x1 = 0;
        if (m0 < m1 && ax - r < ax + r && Indices(ax - r, ax + r, clip.left, clip.right, x0, x1))
            sink.Rows(m0, m1, x0, x1);
        for (int y = m1; y < y1; ++y) row(y);
        return;
    }
    for (int y = y0; y < y1; ++y) row(y);
}

}  // namespace

void WidePolylineSpans(const POINT* points, int count, bool closed, double width, const RECT& clip,
                       SpanSink& sink) {
    if (count < 1 || clip.right <= clip.left || clip.bottom <= clip.top) return;
    const double r = width / 2;
    // A lone point is the segment from it to itself.
    const int segments = count == 1 ? 1 : (closed ? count : count - 1);
    for (int i = 0; i < segments;) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        if (a.x != b.x) {
            CapsuleSpans(a.x, a.y, b.x, b.y, r, clip, sink);
            ++i;
            continue;
        }
        // The upright segments that follow at this x join into one over their extent: each
        // one's capsule lies inside that one's, and every row of it is some segment's widest.
        std::int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        for (++i; i < segments && points[(i + 1) % count].x == a.x; ++i) {
            top = std::min(top, points[(i + 1) % count].y);
            bottom = std::max(bottom, points[(i + 1) % count].y);
        }
        CapsuleSpans(a.x, top, a.x, bottom, r, clip, sink);
    }
}

namespace {

// An edge of a polygon from its upper end down, and the way it runs (1 down, -1 up). It
// crosses rows top <= y < bottom; row y is sampled at y + 0.5, a little nudged up.
struct PolygonEdge {
    double top, bottom, x, slope;
    int direction;
};

// Where the edge crosses row y: the first pixel whose sample lies right of it, within the clip.
int CrossingColumn(const PolygonEdge& e, double ys, double left, double right) {
    const double v = std::clamp(e.x + (ys - e.top) * e.slope - 0.5 - kNudge, left, right);
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

// An even-odd inside needs no order among the crossings: a pixel is inside where an odd number
// of them lie at or left of it. Each edge flips, row by row, a bit at its crossing's column, and
// a row's set bits are where its spans begin and end, left to right. The bits are cleared as
// they are read, ready for the next polygon.
void EvenOddSpans(const std::vector<PolygonEdge>& edges, int y0, int y1, const RECT& clip, SpanSink& sink) {
    const int width = clip.right - clip.left;
    // A crossing may lie on the right edge: its bit ends a span there.
    const std::size_t words = static_cast<std::size_t>(width) / 64 + 1;
    thread_local std::vector<std::uint64_t> flips;
    const std::size_t size = words * static_cast<std::size_t>(y1 - y0);
    if (flips.size() < size) flips.resize(size, 0);
    const double left = clip.left, right = clip.right;
    for (const PolygonEdge& e : edges) {
        const int from = static_cast<int>(std::max<double>(e.top, y0));
        const int to = static_cast<int>(std::min<double>(e.bottom, y1));
        if (from >= to) continue;
        std::uint64_t* row = flips.data() + static_cast<std::size_t>(from - y0) * words;
        // The samples step by whole rows, exactly.
        double ys = from + 0.5 + kNudge;
        for (int y = from; y < to; ++y, row += words, ys += 1.0) {
            const auto column = static_cast<std::size_t>(CrossingColumn(e, ys, left, right) - clip.left);
            row[column / 64] ^= std::uint64_t{1} << (column % 64);
        }
    }
    std::uint64_t* row = flips.data();
    for (int y = y0; y < y1; ++y, row += words) {
        int start = -1;
        for (std::size_t k = 0; k < words; ++k) {
            std::uint64_t bits = row[k];
            if (bits == 0) continue;
            row[k] = 0;
            do {
                const int column = clip.left + static_cast<int>(k * 64) + __builtin_ctzll(bits);
                bits &= bits - 1;
                if (start < 0) {
                    start = column;
                } else {
                    sink.Span(y, start, column);
                    start = -1;
                }
            } while (bits != 0);
        }
    }
}

}  // namespace

void PolygonSpans(const POINT* points, int count, bool winding, const RECT& clip, SpanSink& sink) {
    if (count < 3 || clip.right <= clip.left || clip.bottom <= clip.top) return;
    std::vector<PolygonEdge> edges;
    edges.reserve(static_cast<std::size_t>(count));
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const POINT& upper = down ? a : b;
        const POINT& lower = down ? b : a;
        const double slope = static_cast<double>(static_cast<std::int64_t>(lower.x) - upper.x) /
                             static_cast<double>(static_cast<std::int64_t>(lower.y) - upper.y);
        edges.push_back(PolygonEdge{static_cast<double>(upper.y), static_cast<double>(lower.y),
                                    static_cast<double>(upper.x), slope, down ? 1 : -1});
        top = std::min(top, edges.back().top);
        bottom = std::max(bottom, edges.back().bottom);
    }
    if (edges.empty()) return;
    // The vertices lie on pixel corners: row y is sampled at y + 0.5.
    int y0 = 0, y1 = 0;
    if (!Indices(top - 0.5, bottom - 0.5, clip.top, clip.bottom, y0, y1)) return;
    if (!winding) {
        EvenOddSpans(edges, y0, y1, clip, sink);
        return;
    }
    std::sort(edges.begin(), edges.end(),
              [](const PolygonEdge& a, const PolygonEdge& b) { return a.top < b.top; });
    // Winding: the edges crossing the current row, kept in the order of their crossings. From one
    // row to the next that order changes only where edges meet or begin, so sorting it again is
    // cheap; crossings at the same place may come in either order, the span between them empty.
    struct Crossing {
        double x;
        const PolygonEdge* edge;
        int column;  // the first pixel whose sample lies right of the crossing, within the clip
    };
    std::vector<Crossing> active, starting;
    const double left = clip.left, right = clip.right;
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        const double ys = y + 0.5 + kNudge;
        std::size_t kept = 0;
        for (const Crossing& c : active) {
            const PolygonEdge* e = c.edge;
            if (e->bottom > ys) active[kept++] = Crossing{e->x + (ys - e->top) * e->slope, e, 0};
        }
        active.resize(kept);
        InsertionSort(active.begin(), active.end());
        // The edges beginning here, in order among themselves, then merged in from the back.
        starting.clear();
        for (; next < edges.size() && edges[next].top <= ys; ++next) {
            const PolygonEdge& e = edges[next];
            if (e.bottom > ys) starting.push_back(Crossing{e.x + (ys - e.top) * e.slope, &e, 0});
        }
        if (!starting.empty()) {
            InsertionSort(starting.begin(), starting.end());
            active.resize(kept + starting.size());
            std::size_t to = active.size(), from = kept, add = starting.size();
            while (add > 0) {
                if (from > 0 && active[from - 1].x > starting[add - 1].x) {
                    active[--to] = active[--from];
                } else {
                    active[--to] = starting[--add];
                }
            }
        }
        // As Indices gives them, once for each crossing instead of once for each span's end.
        for (Crossing& c : active) c.column = CrossingColumn(*c.edge, ys, left, right);
        int inside = 0;
        for (std::size_t i = 0; i + 1 < active.size(); ++i) {
            inside += active[i].edge->direction;
            if (inside != 0 && active[i].column < active[i + 1].column)
                sink.Span(y, active[i].column, active[i + 1].column);
        }
    }
}

void TraceFillTops(const POINT& a, const POINT& b, int x0, int x1, int base, int* tops) {
    if (a.y == b.y) {
        for (int x = x0; x < x1; ++x) tops[x - x0] = std::min(a.y, base);
        return;
    }
    // Rows from the trace's start down to a (and below the segment) hold an odd number of the
    // crossings left of x: the column is inside there, and on the segment's rows wherever the
    // segment's own crossing lies right of x (coming down) or at or left of it (going up).
    const bool down = a.y < b.y;
    const POINT& upper = down ? a : b;
    const POINT& lower = down ? b : a;
    const PolygonEdge e{static_cast<double>(upper.y), static_cast<double>(lower.y),
                        static_cast<double>(upper.x),
                        static_cast<double>(static_cast<std::int64_t>(lower.x) - upper.x) /
                            static_cast<double>(static_cast<std::int64_t>(lower.y) - upper.y),
                        down ? 1 : -1};
    const int lo = upper.y, hi = lower.y;  // the segment's rows lo .. hi - 1
    // Where the edge meets a column's sample, one column on from the last: only a guess, which
    // the rows' own crossings then settle.
    const double step = 1.0 / e.slope;
    double meet = e.top + (x0 + 0.5 - kNudge - e.x) / e.slope - 0.5 - kNudge;
    for (int x = x0; x < x1; ++x, meet += step) {
        const double left = x - 1.0, right = x + 2.0;
        auto inside = [&](int y) {
            const int column = CrossingColumn(e, y + 0.5 + kNudge, left, right);
            return down ? column > x : column <= x;
        };
        // The inside rows of the span are those from the first one inside on: the crossing
        // moves one way down the rows.
        int y = std::isfinite(meet) ? static_cast<int>(std::clamp(std::floor(meet), static_cast<double>(lo),
                                                                  static_cast<double>(hi)))
                                    : lo;
        while (y > lo && inside(y - 1)) --y;
        while (y < hi && !inside(y)) ++y;
        tops[x - x0] = y;
    }
}

namespace {

struct EllipseGeometry {
    double cx, cy, a, b;
};

EllipseGeometry Geometry(const RECT& box, double inset) {
    const double left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    return {(left + right - 1) / 2, (top + bottom - 1) / 2, (right - left - 1) / 2 - inset,
            (bottom - top - 1) / 2 - inset};
}

// The ellipse's extent on the sampling line of a row, when it crosses it.
bool Chord(const EllipseGeometry& e, double ys, double& lo, double& hi) {
    if (e.a <= 0 || e.b <= 0) return false;
    const double d = (ys - e.cy) / e.b;
    const double t = 1 - d * d;
    if (t <= 0) return false;
    const double h = e.a * std::sqrt(t);
    lo = e.cx - h;
    hi = e.cx + h;
    return true;
}

}  // namespace

void EllipseSpans(const RECT& box, double inset, const RECT& clip, SpanSink& sink) {
    const EllipseGeometry e = Geometry(box, inset);
    if (e.a <= 0 || e.b <= 0) return;
    int y0 = 0, y1 = 0;
    if (!Indices(e.cy - e.b, e.cy + e.b, clip.top, clip.bottom, y0, y1)) return;
    for (int y = y0; y < y1; ++y) {
        double lo = 0, hi = 0;
        if (Chord(e, y + kNudge, lo, hi)) EmitColumns(lo, hi, y, clip, sink);
    }
}

void EllipseRingSpans(const RECT& box, double width, const RECT& clip, SpanSink& sink) {
    const EllipseGeometry outer = Geometry(box, -width / 2);
    const EllipseGeometry inner = Geometry(box, width / 2);
    int y0 = 0, y1 = 0;
    if (outer.a <= 0 || outer.b <= 0 ||
        !Indices(outer.cy - outer.b, outer.cy + outer.b, clip.top, clip.bottom, y0, y1)) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const double ys = y + kNudge;
        double lo = 0, hi = 0, innerLo = 0, innerHi = 0;
        if (!Chord(outer, ys, lo, hi)) continue;
        if (Chord(inner, ys, innerLo, innerHi)) {
            // The columns of [lo, innerLo), [innerLo, innerHi) and [innerHi, hi) never overlap.
            EmitColumns(lo, innerLo, y, clip, sink);
            EmitColumns(innerHi, hi, y, clip, sink);
        } else {
            EmitColumns(lo, hi, y, clip, sink);
        }
    }
}

// ---- union of spans

void SpanUnion::Reset(const RECT& clip) {
    const int width = std::max(0, clip.right - clip.left), height = std::max(0, clip.bottom - clip.top);
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (area_.right - area_.left != width || area_.bottom - area_.top != height) {
        covered_.assign(size, 0);
        rowLeft_.assign(static_cast<std::size_t>(height), std::numeric_limits<int>::max());
        rowRight_.assign(static_cast<std::size_t>(height), std::numeric_limits<int>::min());
    }
    area_ = clip;
}

void CoveredColumns::Reset(const RECT& area) {
    area_ = area;
    columns_ = static_cast<std::size_t>(std::max(0, area.right - area.left));
    const std::size_t bands = (static_cast<std::size_t>(std::max(0, area.bottom - area.top)) + 63) / 64;
    bits_.assign(columns_ * bands, 0);
    runTop_.assign(columns_, kNoRunTop);
    runBottom_.assign(columns_, kNoRunBottom);
    const std::size_t blocks = (columns_ + kBlock - 1) / kBlock;
    blockTop_.assign(blocks, kNoRunTop);
    blockBottom_.assign(blocks, kNoRunBottom);
    blockStale_.assign(blocks, 0);
}

bool CoveredColumns::TakenOutsideRuns(int x0, int x1, int y0, int y1) const {
    // The first column outside the runs is most likely free, and asked first.
    if (!BandsTaken(x0, x0, y0, y1)) return false;
    if (++x0 > x1) return true;
    // A wide box (a baseline's run) in whole bands at once; a narrow one column by column, to
    // stop at the first pixel free: most such boxes asked about are not taken.
    if (x1 - x0 >= 16) return LowestFree(x0, x1, y0, y1) < y0;
    return BandsTaken(x0, x1, y0, y1);
}

bool CoveredColumns::BandsTaken(int x0, int x1, int y0, int y1) const {
    const int r0 = y0 - area_.top, r1 = y1 - area_.top;
    for (int k = r0 >> 6; k <= r1 >> 6; ++k) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (k == r0 >> 6) mask &= ~std::uint64_t{0} << (r0 & 63);
        if (k == r1 >> 6) mask &= ~std::uint64_t{0} >> (63 - (r1 & 63));
        const std::uint64_t* band = bits_.data() + static_cast<std::size_t>(k) * columns_ - area_.left;
        for (int x = x0; x <= x1; ++x)
            if ((band[x] & mask) != mask) return false;
    }
    return true;
}

namespace {

// The rows free in some of n columns of a band; four sums apart, so the loads need not wait on
// each other.
std::uint64_t FreeRows(const std::uint64_t* band, std::size_t n) {
    std::uint64_t free[4] = {};
    std::size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        free[0] |= ~band[x];
        free[1] |= ~band[x + 1];
        free[2] |= ~band[x + 2];
        free[3] |= ~band[x + 3];
    }
    for (; x < n; ++x) free[0] |= ~band[x];
    return free[0] | free[1] | free[2] | free[3];
}

#if defined(__x86_64__)
// The same sixteen columns a step: a waterfall asks about whole rows of its baselines.
__attribute__((target("avx2"))) std::uint64_t FreeRowsAvx2(const std::uint64_t* band, std::size_t n) {
    typedef std::uint64_t Words __attribute__((vector_size(32)));
    Words free[4] = {};
    std::size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        for (int k = 0; k < 4; ++k) {
            Words w;
            std::memcpy(&w, band + x + 4 * k, sizeof w);
            free[k] |= ~w;
        }
    }
    const Words all = free[0] | free[1] | free[2] | free[3];
    return all[0] | all[1] | all[2] | all[3] | FreeRows(band + x, n - x);
}
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

#if defined(__x86_64__)
// How many of n >= 8 columns from the first have rows y0 .. y1 in their runs (tops and bottoms),
// eight at a time: up to the eight holding the first that has not.
__attribute__((target("avx2"))) int EightsInRunsAvx2(const int* tops, const int* bottoms, int n, int y0,
                                                     int y1) {
    const __m256i first = _mm256_set1_epi32(y0), last = _mm256_set1_epi32(y1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tops + i));
        const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottoms + i));
        const __m256i out = _mm256_or_si256(_mm256_cmpgt_epi32(top, first), _mm256_cmpgt_epi32(last, bottom));
        if (!_mm256_testz_si256(out, out)) break;
    }
    return i;
}
#endif

}  // namespace

int CoveredColumns::ColumnsInRunsWithinBlock(std::size_t c, int n, int y0, int y1) const {
    int i = 0;
#if defined(__x86_64__)
    if (kHasAvx2 && n >= 8) i = EightsInRunsAvx2(runTop_.data() + c, runBottom_.data() + c, n, y0, y1);
#endif
    return i + ColumnsInRunsPlain(c + static_cast<std::size_t>(i), n - i, y0, y1);
}

void CoveredColumns::SummariseBlock(std::size_t block) const {
    const std::size_t from = block << kBlockShift, to = std::min(columns_, from + kBlock);
    int top = kNoRunBottom, bottom = kNoRunTop;
    for (std::size_t c = from; c < to; ++c) {
        top = std::max(top, runTop_[c]);
        bottom = std::min(bottom, runBottom_[c]);
    }
    blockTop_[block] = top;
    blockBottom_[block] = bottom;
    blockStale_[block] = 0;
}

int CoveredColumns::ManyColumnsInRuns(std::size_t c, int n, int y0, int y1) const {
    int i = 0;
    while (i < n) {
        const std::size_t at = c + static_cast<std::size_t>(i);
        const int into = static_cast<int>(at & (kBlock - 1));
        if (into == 0 && n - i >= kBlock) {
            const std::size_t block = at >> kBlockShift;
            if (blockStale_[block]) SummariseBlock(block);
            if (blockTop_[block] <= y0 && y1 <= blockBottom_[block]) {
                i += kBlock;
                continue;
            }
        }
        const int piece = std::min(n - i, kBlock - into);
        const int in = ColumnsInRunsWithinBlock(at, piece, y0, y1);
        i += in;
        if (in < piece) break;
    }
    return i;
}

int CoveredColumns::LowestFree(int x0, int x1, int y0, int y1) const {
    const int r0 = y0 - area_.top, r1 = y1 - area_.top;
    const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
    for (int k = r1 >> 6; k >= r0 >> 6; --k) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (k == r0 >> 6) mask &= ~std::uint64_t{0} << (r0 & 63);
        if (k == r1 >> 6) mask &= ~std::uint64_t{0} >> (63 - (r1 & 63));
        const std::uint64_t* band = bits_.data() + static_cast<std::size_t>(k) * columns_ + (x0 - area_.left);
#if defined(__x86_64__)
        const std::uint64_t rows = (n >= 16 && kHasAvx2 ? FreeRowsAvx2(band, n) : FreeRows(band, n)) & mask;
#else
        const std::uint64_t rows = FreeRows(band, n) & mask;
#endif
        if (rows != 0) return area_.top + k * 64 + 63 - __builtin_clzll(rows);
    }
    return y0 - 1;
}

void SpanUnion::Span(int y, int x0, int x1) {
    const std::size_t row = static_cast<std::size_t>(y - area_.top);
    const int width = area_.right - area_.left;
    std::memset(covered_.data() + row * static_cast<std::size_t>(width) + (x0 - area_.left), 1,
                static_cast<std::size_t>(x1 - x0));
    rowLeft_[row] = std::min(rowLeft_[row], x0);
    rowRight_[row] = std::max(rowRight_[row], x1);
}

void SpanUnion::Flush(SpanSink& out) {
    const int width = area_.right - area_.left;
    for (std::size_t row = 0; row < rowLeft_.size(); ++row) {
        if (rowLeft_[row] >= rowRight_[row]) continue;
        std::uint8_t* line = covered_.data() + row * static_cast<std::size_t>(width);
        const int y = area_.top + static_cast<int>(row);
        const int end = rowRight_[row] - area_.left;
        for (int i = rowLeft_[row] - area_.left; i < end;) {
            if (!line[i]) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < end && line[i]) line[i++] = 0;
            out.Span(y, start + area_.left, i + area_.left);
        }
        rowLeft_[row] = std::numeric_limits<int>::max();
        rowRight_[row] = std::numeric_limits<int>::min();
    }
}

}  // namespace plat::gui_detail
