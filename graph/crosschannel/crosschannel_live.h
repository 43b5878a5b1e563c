// The monitor frames a cross-channel pane keeps for its live average: per frame the n complex
// values of each of its columns (one for the correlation and cross-spectrum panes; three for the
// coherence pane: cross, input and response spectrum; the panes keep bins 0 .. N/2 of their
// spectra), oldest first, with a running sum per column. A frame holds its n values only,
// whatever the largest frame could be, and the arithmetic mean is the running sum over the kept
// count, so a tick costs the same with 2 or 999 kept frames. User-interface thread (inside the
// monitor redraw).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "dsp/complex.h"

class CCrossChannelLiveFrames {
public:
    static constexpr int kMaxColumns = 3;

    // Empties the store and sets its shape: `columns` (1 to 3) of n values, at most `limit`
    // frames (a limit below 1 keeps one).
    void Reset(int columns, int n, int limit);
    void Clear();

    // Appends a frame: values[c] holds column c's n values. Drops the oldest frames beyond the
    // limit.
    void Add(std::int32_t number, const CComplex* const values[]);

    int Count() const { return static_cast<int>(frames_.size()); }
    int Size() const { return n_; }
    int Columns() const { return columns_; }
    int Limit() const { return limit_; }
    // The highest number kept; false while nothing is kept.
    bool NewestNumber(std::int32_t* number) const;

    // Column c's arithmetic mean over the kept frames into out (n values); zeros while empty.
    void Mean(int column, CComplex* out) const;
    // Column c's exponential mean: the first kept frame as it is, each later one folded in as
    // (1/K) x frame + (1 - 1/K) x mean, K the kept count.
    void ExponentialMean(int column, CComplex* out) const;

    // The frame limit that fits into the free memory beside what is already used (at least 1).
    static int FitLimit(int requested, int columns, int n);

private:
    struct Frame {
        std::int32_t number = -1;
        std::vector<CComplex> values;  // columns x n, column after column
    };

    int columns_ = 1;
    int n_ = 0;
    int limit_ = 1;
    std::deque<Frame> frames_;
    std::vector<CComplex> sum_;  // columns x n
};
