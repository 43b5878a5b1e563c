/*
 * Holds a bounded list of one- or two-spectrum frames and averages them on request. Append adds
 * the new frame to the running sums before it takes the oldest ones out, so the sums cover the
 * frames in the list. Average in mode 1 divides those sums, while mode 2 ignores them and blends
 * the frames in order. The frames held all have the same sizes, because Append empties the store
 * when a different size arrives.
 */
#include "graph/crosschannel/crosschannel_live_frames.h"

#include <algorithm>

void CLiveFrameStore::Reset(int limit) {
    Clear();
    limit_ = std::max(limit, 1);
}

void CLiveFrameStore::Clear() {
    frames_.clear();
    sumFirst_.clear();
    sumSecond_.clear();
}

int CLiveFrameStore::NewestKey() const {
    int newest = -1;
    for (const Frame& f : frames_) newest = std::max(newest, f.key);
    return newest;
}

void CLiveFrameStore::AddToSums(const Frame& frame, double sign) {
    auto add = [sign](std::vector<CComplex>& sum, const std::vector<CComplex>& values) {
        // After Clear the sums are empty, so the first frame sizes them and starts from zero.
        if (sum.size() != values.size()) sum.assign(values.size(), CComplex{});
        for (std::size_t k = 0; k < values.size(); ++k)
            sum[k] = ComplexAdd(sum[k], ComplexMultiplyReal(values[k], sign));
    };
    add(sumFirst_, frame.first);
    add(sumSecond_, frame.second);
}

void CLiveFrameStore::Append(int key, std::vector<CComplex> first, std::vector<CComplex> second) {
    // Comparing with the front frame is enough, as the frames held share one size. Sums of mixed
    // sizes would be restarted by AddToSums and no longer match the list.
    if (!frames_.empty() &&
        (frames_.front().first.size() != first.size() || frames_.front().second.size() != second.size()))
        Clear();
    frames_.push_back(Frame{key, std::move(first), std::move(second)});
    AddToSums(frames_.back(), 1.0);
    while (static_cast<int>(frames_.size()) > limit_) {
        AddToSums(frames_.front(), -1.0);
        frames_.pop_front();
    }
    // The running sums drift by rounding as frames come and go: rebuilt once the store is
    // back to a single frame.
    if (frames_.size() == 1) {
        sumFirst_ = frames_.front().first;
        sumSecond_ = frames_.front().second;
    }
}

int CLiveFrameStore::Average(int mode, std::vector<CComplex>* first, std::vector<CComplex>* second) const {
    first->clear();
    second->clear();
    const int n = size();
    // The outputs are already cleared here, so a caller that gets 0 never sees values from an
    // earlier call.
    if (n == 0 || (mode != 1 && mode != 2)) return 0;
    if (mode == 1) {
        for (const CComplex& v : sumFirst_) first->push_back(ComplexDivideReal(v, n));
        for (const CComplex& v : sumSecond_) second->push_back(ComplexDivideReal(v, n));
        return n;
    }
    const double w = 1.0 / n;
    auto blend = [w](std::vector<CComplex>& out, const std::vector<CComplex>& in) {
        for (std::size_t k = 0; k < in.size(); ++k)
            out[k] = ComplexAdd(ComplexMultiplyReal(out[k], 1.0 - w), ComplexMultiplyReal(in[k], w));
    };
    *first = frames_.front().first;
    *second = frames_.front().second;
    // The oldest frame is the starting value and is not blended again. With two frames w is 0.5,
    // so values 2 and 6 give 4.
    for (std::size_t j = 1; j < frames_.size(); ++j) {
        blend(*first, frames_[j].first);
        blend(*second, frames_[j].second);
    }
    return n;
}
