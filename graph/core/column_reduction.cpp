#include "graph/core/column_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/core/plot_geometry.h"

namespace {

// A timing or value range with its axis scale worked out once: a reduction converts a few
// values per column, and the division per conversion is what it then costs.
struct TimeAxis {
    explicit TimeAxis(const ColumnTiming& t) : timing(t), scale(MakeAxisScale(t.start, t.end, t.width)) {}
    bool Column(std::int64_t i, int* x) const {
        int offset = 0;
        if (!ScaleToOffset(scale, static_cast<double>(i) * timing.period + timing.offset, &offset))
            return false;
        *x = timing.left + offset;
        return true;
    }
    const ColumnTiming& timing;
    AxisScale scale;
};

struct ValueAxis {
    explicit ValueAxis(const ColumnValues& v) : values(v), scale(MakeAxisScale(v.min, v.max, v.height)) {}
    bool Row(double v, int* y) const {
        int offset = 0;
        if (!ScaleToOffset(scale, v, &offset)) return false;
        *y = values.bottom - offset;
        return true;
    }
    const ColumnValues& values;
    AxisScale scale;
};

}  // namespace

bool TimeColumn(const ColumnTiming& timing, double t, int* x) {
    int offset = 0;
    if (!ValueToOffset(t, timing.start, timing.end, timing.width, &offset)) return false;
    *x = timing.left + offset;
    return true;
}

bool SampleColumn(const ColumnTiming& timing, std::int64_t i, int* x) {
    return TimeAxis(timing).Column(i, x);
}

bool ValueRow(const ColumnValues& values, double v, int* y) {
    return ValueAxis(values).Row(v, y);
}

void CColumnThinner::Begin(POINT* buffer, std::size_t capacity, ExtremeOrder order, bool carry) {
    buffer_ = buffer;
    capacity_ = capacity;
    count_ = 0;
    order_ = order;
    carry_ = carry;
    open_ = false;
}

void CColumnThinner::Flush() {
    if (!open_) return;
    open_ = false;
    if (IsFull()) return;
    const bool topFirst = order_ == ExtremeOrder::kTopFirst;
    buffer_[count_++] = POINT{x_, first_};
    buffer_[count_++] = POINT{x_, topFirst ? top_ : bottom_};
    buffer_[count_++] = POINT{x_, topFirst ? bottom_ : top_};
    buffer_[count_++] = POINT{x_, last_};
}

void CColumnThinner::Add(int x, int y) {
    if (open_ && x == x_) {
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
        last_ = y;
        return;
    }
    const bool carried = open_ && carry_;
    const int previous = last_;
    Flush();
    open_ = true;
    x_ = x;
    first_ = carried ? previous : y;
    top_ = std::min(first_, y);
    bottom_ = std::max(first_, y);
    last_ = y;
}

void CColumnThinner::AddColumn(int x, int first, int extremeA, int extremeB, int last) {
    const int top = std::min(extremeA, extremeB);
    const int bottom = std::max(extremeA, extremeB);
    if (open_ && x == x_) {
        // More of the open column (a run split where the caller read its samples in pieces).
        top_ = std::min(top_, top);
        bottom_ = std::max(bottom_, bottom);
        last_ = last;
        return;
    }
    Flush();
    open_ = true;
    x_ = x;
    first_ = first;
    top_ = top;
    bottom_ = bottom;
    last_ = last;
}

int CColumnThinner::Finish() {
    Flush();
    return static_cast<int>(count_);
}

namespace {

bool InColumn(const TimeAxis& axis, std::int64_t i, int x) {
    int c = 0;
    axis.Column(i, &c);
    return c == x;
}

// The first sample after `i` (at most i1 + 1) that lies in a later column than x; the column
// of a sample never decreases with its index. The end is guessed from the inverse mapping and
// confirmed by its two neighbours; only where that fails (rounding at the edge, odd timings)
// it is found by galloping from i, then halving.
std::int64_t ColumnEnd(const TimeAxis& axis, std::int64_t i, std::int64_t i1, int x) {
    const ColumnTiming& timing = axis.timing;
    const double edge = (x + 1.0 - timing.left) * axis.scale.perPixel + timing.start;
    const double guess = std::ceil((edge - timing.offset) / timing.period);
    if (guess > static_cast<double>(i) && guess <= static_cast<double>(i1) + 1.0) {
        for (std::int64_t g = static_cast<std::int64_t>(guess) - 1; g <= static_cast<std::int64_t>(guess) + 1;
             ++g) {
            if (g > i && g <= i1 + 1 && InColumn(axis, g - 1, x) && (g > i1 || !InColumn(axis, g, x)))
                return g;
        }
    }
    std::int64_t inside = i;  // known to lie in column x
    std::int64_t beyond = i1 + 1;
    for (std::int64_t step = 1; inside + step <= i1; step *= 2) {
        int c = 0;
        axis.Column(inside + step, &c);
        if (c != x) {
            beyond = inside + step;
            break;
        }
        inside += step;
    }
    while (beyond - inside > 1) {
        const std::int64_t mid = inside + (beyond - inside) / 2;
        int c = 0;
        axis.Column(mid, &c);
        if (c == x) {
            inside = mid;
        } else {
            beyond = mid;
        }
    }
    return beyond;
}

// The extremes of a run of samples. Eight lanes in two vectors keep the comparisons independent
// and become packed compares (the compiler does not vectorise the scalar form at -O2).
void MinMax(const float* v, std::int64_t n, float* low, float* high) {
    using Lanes = float __attribute__((vector_size(16)));
    Lanes lo0, hi0;
    for (int k = 0; k < 4; ++k) lo0[k] = hi0[k] = v[0];
    Lanes lo1 = lo0, hi1 = hi0;
    std::int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Lanes x0, x1;
        std::memcpy(&x0, v + i, sizeof x0);
        std::memcpy(&x1, v + i + 4, sizeof x1);
        lo0 = x0 < lo0 ? x0 : lo0;
        hi0 = x0 > hi0 ? x0 : hi0;
        lo1 = x1 < lo1 ? x1 : lo1;
        hi1 = x1 > hi1 ? x1 : hi1;
    }
    float lo = v[0], hi = v[0];
    for (; i < n; ++i) {
        lo = v[i] < lo ? v[i] : lo;
        hi = v[i] > hi ? v[i] : hi;
    }
    for (int k = 0; k < 4; ++k) {
        lo = lo0[k] < lo ? lo0[k] : lo;
        lo = lo1[k] < lo ? lo1[k] : lo;
        hi = hi0[k] > hi ? hi0[k] : hi;
        hi = hi1[k] > hi ? hi1[k] : hi;
    }
    *low = lo;
    *high = hi;
}

// Calls column(x, begin, end) for each part of samples first .. last (indexes) that lies in
// one column, until it answers false.
template <class Column>
void ForEachColumn(const ColumnTiming& timing, std::int64_t first, std::int64_t last, Column column) {
    const TimeAxis axis(timing);
    int probe = 0;
    if (last < first || !axis.Column(first, &probe)) return;
    for (std::int64_t i = first; i <= last;) {
        int x = 0;
        axis.Column(i, &x);
        const std::int64_t end = ColumnEnd(axis, i, last, x);
        if (!column(x, i, end)) return;
        i = end;
    }
}

}  // namespace

void ReduceAnalogRun(const float* run, std::int64_t firstIndex, std::int64_t n, const ColumnTiming& timing,
                     const ColumnValues& values, CColumnThinner& thinner) {
    const ValueAxis rows(values);
    int probe = 0;
    if (!run || n <= 0 || !rows.Row(0.0, &probe)) return;
    ForEachColumn(timing, firstIndex, firstIndex + n - 1, [&](int x, std::int64_t begin, std::int64_t end) {
        const float* v = run + (begin - firstIndex);
        const std::int64_t count = end - begin;
        float low = 0, high = 0;
        MinMax(v, count, &low, &high);
        int first = 0, last = 0, a = 0, b = 0;
        if (rows.Row(v[0], &first) && rows.Row(v[count - 1], &last) && rows.Row(low, &a) &&
            rows.Row(high, &b))
            thinner.AddColumn(x, first, a, b, last);
        return !thinner.IsFull();
    });
}

void ReduceAnalogColumns(const float* samples, std::int64_t i0, std::int64_t i1, const ColumnTiming& timing,
                         const ColumnValues& values, CColumnThinner& thinner) {
    if (samples && i1 >= i0) ReduceAnalogRun(samples + i0, i0, i1 - i0 + 1, timing, values, thinner);
}

void CWordColumns::Begin(WordColumn* buffer, std::size_t capacity) {
    buffer_ = buffer;
    capacity_ = capacity;
    count_ = 0;
}

void CWordColumns::AddRun(int x, const std::uint16_t* words, std::int64_t n) {
    if (n <= 0) return;
    std::int64_t k = 0;
    if (count_ == 0 || buffer_[count_ - 1].x != x) {
        if (count_ >= capacity_) return;
        WordColumn& c = buffer_[count_];
        c.x = x;
        c.first = count_ > 0 ? buffer_[count_ - 1].last : words[0];
        c.any = c.all = c.first;
        ++count_;
    }
    WordColumn& c = buffer_[count_ - 1];
    std::uint16_t any = c.any;
    std::uint16_t all = c.all;
    for (; k < n; ++k) {
        any |= words[k];
        all &= words[k];
    }
    c.any = any;
    c.all = all;
    c.last = words[n - 1];
}

void ReduceWordRun(const std::uint16_t* run, std::int64_t firstIndex, std::int64_t n,
                   const ColumnTiming& timing, CWordColumns& columns) {
    if (!run || n <= 0) return;
    ForEachColumn(timing, firstIndex, firstIndex + n - 1, [&](int x, std::int64_t begin, std::int64_t end) {
        const int before = columns.Count();
        const bool open = before > 0 && columns.columns()[before - 1].x == x;
        columns.AddRun(x, run + (begin - firstIndex), end - begin);
        return open || columns.Count() > before;
    });
}

void ReduceWordColumns(const std::uint16_t* words, std::int64_t i0, std::int64_t i1,
                       const ColumnTiming& timing, CWordColumns& columns) {
    if (words && i1 >= i0) ReduceWordRun(words + i0, i0, i1 - i0 + 1, timing, columns);
}

void WordColumnsToPoints(const CWordColumns& columns, std::uint16_t bit, int setY, int clearY,
                         CColumnThinner& thinner) {
    for (int i = 0; i < columns.Count() && !thinner.IsFull(); ++i) {
        const WordColumn& c = columns.columns()[i];
        const int someSet = (c.any & bit) ? setY : clearY;
        const int someClear = (c.all & bit) ? setY : clearY;
        thinner.AddColumn(c.x, (c.first & bit) ? setY : clearY, someSet, someClear,
                          (c.last & bit) ? setY : clearY);
    }
}
