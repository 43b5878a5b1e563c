// The reduction of a trace to at most four points per pixel column that every time-series
// graph draws with: for each column the first sample's point, the extremes and the last
// sample's point, in one buffer for one Polyline. Column and height come from the shared
// saturating conversion (plot_geometry.h); a time window or a value range that cannot be drawn
// gives no points. Nothing here allocates: the caller owns the buffers. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// Sample times t(i) = i x period + offset mapped onto the window start .. end over `width`
// pixels from `left`.
struct ColumnTiming {
    double period = 1.0;
    double offset = 0.0;
    double start = 0.0;
    double end = 0.0;
    int width = 0;
    int left = 0;
};

// Values from `min` (at `bottom`) to `max` (`height` pixels above it).
struct ColumnValues {
    double min = 0.0;
    double max = 1.0;
    int height = 0;
    int bottom = 0;
};

// The pixel column of a time, of sample i, and the y pixel of a value; false when the window,
// the range or the value cannot be drawn.
bool TimeColumn(const ColumnTiming& timing, double t, int* x);
bool SampleColumn(const ColumnTiming& timing, std::int64_t i, int* x);
bool ValueRow(const ColumnValues& values, double v, int* y);

// The order of a column's two extremes in the buffer.
enum class ExtremeOrder {
    kTopFirst,     // first, highest on the screen, lowest on the screen, last
    kBottomFirst,  // first, lowest on the screen, highest on the screen, last
};

// The point buffer of one trace, filled sample by sample (Add) or column by column
// (AddColumn). With `carry`, a column opened by Add starts at the previous sample's point and
// takes it into its extremes, so that a step between two columns is drawn as a vertical edge
// in the later one. Appending stops when the buffer is full.
class CColumnThinner {
public:
    void Begin(POINT* buffer, std::size_t capacity, ExtremeOrder order, bool carry = false);
    void Add(int x, int y);
    // A whole column, or more of the open one when x is its column; the extremes in either order.
    void AddColumn(int x, int first, int extremeA, int extremeB, int last);
    // Appends the open column; the number of points in the buffer.
    int Finish();
    bool IsFull() const { return count_ + 4 > capacity_; }
    const POINT* points() const { return buffer_; }

private:
    void Flush();

    POINT* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    ExtremeOrder order_ = ExtremeOrder::kTopFirst;
    bool carry_ = false;
    bool open_ = false;
    int x_ = 0;
    int first_ = 0, top_ = 0, bottom_ = 0, last_ = 0;
};

// n samples whose first has index firstIndex (run[k] is sample firstIndex + k), read once,
// into the thinner; a column the thinner holds open is continued.
void ReduceAnalogRun(const float* run, std::int64_t firstIndex, std::int64_t n, const ColumnTiming& timing,
                     const ColumnValues& values, CColumnThinner& thinner);
// Samples i0 .. i1 (both included) of a stored analog trace.
void ReduceAnalogColumns(const float* samples, std::int64_t i0, std::int64_t i1, const ColumnTiming& timing,
                         const ColumnValues& values, CColumnThinner& thinner);

// One column of a 16-bit word trace: its pixel, its first and last word and the bits set in
// some and in all of its words. A column opened after another starts with that one's last word.
struct WordColumn {
    int x = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint16_t any = 0;
    std::uint16_t all = 0;
};

// Word columns filled sample by sample or by runs of one column; stops when full.
class CWordColumns {
public:
    void Begin(WordColumn* buffer, std::size_t capacity);
    void Add(int x, std::uint16_t word) { AddRun(x, &word, 1); }
    void AddRun(int x, const std::uint16_t* words, std::int64_t n);
    int Count() const { return static_cast<int>(count_); }
    const WordColumn* columns() const { return buffer_; }

private:
    WordColumn* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

// As ReduceAnalogRun for a word trace: n words from index firstIndex into word columns.
void ReduceWordRun(const std::uint16_t* run, std::int64_t firstIndex, std::int64_t n,
                   const ColumnTiming& timing, CWordColumns& columns);
// Samples i0 .. i1 of a stored word trace.
void ReduceWordColumns(const std::uint16_t* words, std::int64_t i0, std::int64_t i1,
                       const ColumnTiming& timing, CWordColumns& columns);
// The points of one bit over the columns into the thinner (ExtremeOrder kBottomFirst):
// `setY` where the bit is set, `clearY` where it is clear.
void WordColumnsToPoints(const CWordColumns& columns, std::uint16_t bit, int setY, int clearY,
                         CColumnThinner& thinner);
