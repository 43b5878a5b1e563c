// The scans the simulated recorder produces for a condition, and where a run of recorded rows
// lies among them: the recording tests check that a record holds exactly the recorder's samples.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/condition/meas_cond.h"
#include "recorder/lx01.h"

namespace mvxtest {

// The first `scans` scans of a measurement of cond, interleaved; channels receives the words
// per scan.
inline std::vector<std::uint16_t> RecorderScans(const LxMeasCond& cond, int scans, int& channels) {
    CLX01 recorder;
    recorder.Reset();
    recorder.SetupMeasurement(cond);
    channels = recorder.GetInputCount();
    std::vector<std::uint16_t> words(static_cast<std::size_t>(scans) * static_cast<std::size_t>(channels));
    recorder.GenerateSamples(words.data(), static_cast<std::int32_t>(words.size() * 2));
    return words;
}

// True when rows (whole scans of `channels` words) are consecutive scans of `scans`.
inline bool IsRunOfScans(const std::vector<std::uint16_t>& rows, const std::vector<std::uint16_t>& scans,
                         int channels) {
    if (channels <= 0 || rows.empty() || rows.size() % static_cast<std::size_t>(channels) != 0) return false;
    const std::size_t probe = std::min<std::size_t>(rows.size(), 64u * static_cast<std::size_t>(channels));
    for (std::size_t s = 0; s + rows.size() <= scans.size(); s += static_cast<std::size_t>(channels)) {
        if (std::equal(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(probe),
                       scans.begin() + static_cast<std::ptrdiff_t>(s)))
            return std::equal(rows.begin(), rows.end(), scans.begin() + static_cast<std::ptrdiff_t>(s));
    }
    return false;
}

}  // namespace mvxtest
