/*
 * Keeps a bounded queue of complex frames, column after column, with one running sum per column,
 * and turns them into averages. Reset fixes the shape that Add then relies on when it reads its
 * input. Mean needs the sum alone, while ExponentialMean walks the queue from oldest to newest.
 * Sum and queue agree because Clear and Add change both together. FitLimit uses no stored state
 * and works out a limit that can then go to Reset.
 */
#include "graph/crosschannel/crosschannel_live.h"

#include <algorithm>

#include "dsp/fft_engine.h"
#include "platform/system_info.h"

void CCrossChannelLiveFrames::Reset(int columns, int n, int limit) {
    columns_ = std::clamp(columns, 1, kMaxColumns);
    n_ = std::max(n, 0);
    limit_ = std::max(limit, 1);
    Clear();
}

void CCrossChannelLiveFrames::Clear() {
    frames_.clear();
    sum_.assign(static_cast<std::size_t>(columns_) * n_, CComplex{});
}

void CCrossChannelLiveFrames::Add(std::int32_t number, const CComplex* const values[]) {
    const std::size_t n = static_cast<std::size_t>(n_);
    Frame frame;
    // A dropped frame's storage is reused, so a full store allocates nothing per tick; its values
    // leave the sum in the same pass that puts the new ones in their place.
    const bool replacing = static_cast<int>(frames_.size()) >= limit_;
    if (replacing) {
        frame = std::move(frames_.front());
        frames_.pop_front();
    }
    frame.number = number;
    // Reused storage already has this size, since Reset empties the queue when the shape changes;
    // its old values must survive to here to be taken out of the sum.
    frame.values.resize(static_cast<std::size_t>(columns_) * n);
    for (int c = 0; c < columns_; ++c)
        AddToRunningSum(sum_.data() + c * n, frame.values.data() + c * n, values[c], n_, replacing);
    frames_.push_back(std::move(frame));
}

bool CCrossChannelLiveFrames::NewestNumber(std::int32_t* number) const {
    if (frames_.empty()) return false;
    std::int32_t newest = frames_.front().number;
    for (const Frame& f : frames_) newest = std::max(newest, f.number);
    *number = newest;
    return true;
}

void CCrossChannelLiveFrames::Mean(int column, CComplex* out) const {
    const std::size_t n = static_cast<std::size_t>(n_);
    // An empty store has an all-zero sum, so a factor of 0 gives zeros without dividing by the
    // count.
    const double k = frames_.empty() ? 0.0 : 1.0 / static_cast<double>(frames_.size());
    ScaleBins(out, n_, sum_.data() + column * n, k);
}

void CCrossChannelLiveFrames::ExponentialMean(int column, CComplex* out) const {
    const std::size_t n = static_cast<std::size_t>(n_);
    std::fill_n(out, n, CComplex{});
    if (frames_.empty()) return;
    const double w = 1.0 / static_cast<double>(frames_.size());
    bool first = true;
    for (const Frame& f : frames_) {
        const CComplex* v = f.values.data() + column * n;
        // With three kept frames holding 3, 6 and 9 in a bin, w is 1/3 and the mean goes 3, then
        // 4, then about 5.67.
        for (std::size_t i = 0; i < n; ++i)
            out[i] = first
                         ? v[i]
                         : CComplex{v[i].re * w + out[i].re * (1.0 - w), v[i].im * w + out[i].im * (1.0 - w)};
        first = false;
    }
}

int CCrossChannelLiveFrames::FitLimit(int requested, int columns, int n) {
    const int wanted = std::max(requested, 1);
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(std::max(columns, 1)) *
                                     static_cast<std::uint64_t>(std::max(n, 1)) * sizeof(CComplex);
    // Half of what is free, so that the rest of the program and the recorder keep room.
    const std::uint64_t free = plat::GetAvailablePhysicalMemory();
    if (free == 0) return wanted;  // unknown: nothing to go by
    // With 100 MB free and 1 MB a frame 50 fit: a request for 999 gives 50, one for 10 stays 10.
    const std::uint64_t fits = free / 2 / frameBytes;
    return static_cast<int>(std::clamp<std::uint64_t>(fits, 1, static_cast<std::uint64_t>(wanted)));
}
