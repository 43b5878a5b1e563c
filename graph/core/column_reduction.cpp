#include "graph/core/column_reduction.h"

#include <algorithm>
#include <cmath>

#include "dsp/min_max.h"
#include "graph/core/plot_geometry.h"

namespace {

// A timing or value range with its axis scale worked out once: a reduction converts a few
// values per column, and the division per conversion is what it then costs.
struct TimeAxis {
    explicit TimeAxis(const ColumnTiming& t)
        : timing(t), scale(MakeAxisScale(t.start, t.end, t.width)), perSample(1.0 / t.period) {}
    bool Column(std::int64_t i, int* x) const {
        int offset = 0;
        if (!ScaleToOffset(scale, static_cast<double>(i) * timing.period + timing.offset, &offset))
            return false;
        *x = timing.left + offset;
        return true;
    }
    // The column of sample i, 0 where it has none.
    int ColumnOf(std::int64_t i) const {
        int x = 0;
        Column(i, &x);
        return x;
    }
    // The columns of samples i and i + 1, 0 where one has none.
    void ColumnsOf(std::int64_t i, int* x0, int* x1) const {
        const double times[2] = {static_cast<double>(i) * timing.period + timing.offset,
                                 static_cast<double>(i + 1) * timing.period + timing.offset};
        int offsets[2] = {0, 0};
        if (ScaleToOffsets<2>(scale, times, offsets)) {
            *x0 = timing.left + offsets[0];
            *x1 = timing.left + offsets[1];
            return;
        }
        *x0 = ColumnOf(i);
        *x1 = ColumnOf(i + 1);
    }
    const ColumnTiming& timing;
    AxisScale scale;
    double perSample;  // samples a time unit, for guesses
};

struct ValueAxis {
    explicit ValueAxis(const ColumnValues& v) : values(v), scale(MakeAxisScale(v.min, v.max, v.height)) {}
    bool Row(double v, int* y) const {
        int offset = 0;
        if (!ScaleToOffset(scale, v, &offset)) return false;
        *y = values.bottom - offset;
        return true;
    }
    // Four rows, or false with none when one of the values cannot be drawn.
    bool Rows(const float (&v)[4], int (&y)[4]) const {
        const double in[4] = {v[0], v[1], v[2], v[3]};
        int offsets[4];
        if (!ScaleToOffsets<4>(scale, in, offsets)) return false;
        for (int k = 0; k < 4; ++k) y[k] = values.bottom - offsets[k];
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

// The first sample after `i` (at most i1 + 1) that lies in a later column than x, and in *next
// the column of that sample when it is one of the run; the column of a sample never decreases
// with its index. The end is guessed from the inverse mapping and confirmed by the column of the
// sample before it and its own, which the next column starts from; only where that fails
// (rounding at the edge, odd timings) it is found by galloping from i, then halving.
std::int64_t ColumnEnd(const TimeAxis& axis, std::int64_t i, std::int64_t i1, int x, int* next) {
    const ColumnTiming& timing = axis.timing;
    const double edge = (x + 1.0 - timing.left) * axis.scale.perPixel + timing.start;
    // Only a guess: the confirmation below decides, so a product serves for the division.
    const double guess = std::ceil((edge - timing.offset) * axis.perSample);
    if (guess > static_cast<double>(i) && guess <= static_cast<double>(i1) + 1.0) {
        const std::int64_t g0 = static_cast<std::int64_t>(guess);
        for (const std::int64_t g : {g0, g0 - 1, g0 + 1}) {
            if (g <= i || g > i1 + 1) continue;
            if (g > i1) {
                if (axis.ColumnOf(g - 1) == x) return g;
                continue;
            }
            int before = 0, c = 0;
            axis.ColumnsOf(g - 1, &before, &c);
            if (before == x && c != x) {
                *next = c;
                return g;
            }
        }
    }
    std::int64_t inside = i;  // known to lie in column x
    std::int64_t beyond = i1 + 1;
    for (std::int64_t step = 1; inside + step <= i1; step *= 2) {
        if (axis.ColumnOf(inside + step) != x) {
            beyond = inside + step;
            break;
        }
        inside += step;
    }
    while (beyond - inside > 1) {
        const std::int64_t mid = inside + (beyond - inside) / 2;
        if (axis.ColumnOf(mid) == x) {
            inside = mid;
        } else {
            beyond = mid;
        }
    }
    if (beyond <= i1) *next = axis.ColumnOf(beyond);
    return beyond;
}

// Calls column(x, begin, end) for each part of samples first .. last (indexes) that lies in
// one column, until it answers false.
template <class Column>
void ForEachColumn(const ColumnTiming& timing, std::int64_t first, std::int64_t last, Column column) {
    const TimeAxis axis(timing);
    int x = 0;
    if (last < first || !axis.Column(first, &x)) return;
    for (std::int64_t i = first; i <= last;) {
        int next = 0;
        const std::int64_t end = ColumnEnd(axis, i, last, x, &next);
        if (!column(x, i, end)) return;
        i = end;
        x = next;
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
        int y[4];
        if (rows.Rows({v[0], v[count - 1], low, high}, y)) thinner.AddColumn(x, y[0], y[2], y[3], y[1]);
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
