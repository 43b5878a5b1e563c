// The frames of a cross-channel pane's live average: the newest spectra taken at successive
// redraws (key -1) or one a stored trigger (key = its trigger number), oldest first, at most
// `limit` of them, with running sums so that the mean costs one pass over a frame and not over
// the list. Each frame holds one or two spectra of N values. User-interface thread.
#pragma once

#include <deque>
#include <vector>

#include "dsp/complex.h"

class CLiveFrameStore {
public:
    // Empty, keeping at most `limit` frames (at least one).
    void Reset(int limit);
    void Clear();
    int size() const { return static_cast<int>(frames_.size()); }
    int limit() const { return limit_; }
    // The highest trigger number held, -1 without one.
    int NewestKey() const;
    // Appends a frame (second may be empty), dropping the oldest beyond the limit; a frame of
    // another size than those held empties the store first.
    void Append(int key, std::vector<CComplex> first, std::vector<CComplex> second);
    // Mode 1 the mean, mode 2 the exponential mean weighing each later frame 1 / (frames held);
    // the frames averaged, 0 (outputs empty) when empty or for another mode.
    int Average(int mode, std::vector<CComplex>* first, std::vector<CComplex>* second) const;

private:
    struct Frame {
        int key = -1;
        std::vector<CComplex> first, second;
    };
    void AddToSums(const Frame& frame, double sign);

    std::deque<Frame> frames_;
    std::vector<CComplex> sumFirst_, sumSecond_;
    int limit_ = 1;
};
