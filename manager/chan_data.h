// ChanData: the samples of one channel as every graph reads them, one record per channel in the
// data manager's channel-data list. Loading fills it from a data file; while monitoring the same
// record is the channel's ring of its newest samples; triggered recording keeps the channel's
// waveforms in it. The record owns its sample, mark and block-value buffers, the rings of its
// running RMS and its stored waveforms.
// Threads: the user-interface thread, and the measurement thread while acquiring (the latter
// only under the data manager's data mutex).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/moving_rms.h"
#include "platform/zeroed_array.h"

// One waveform of one channel around a trigger.
constexpr int kTriggerWavePoints = 32768;

struct TriggerWave {
    std::int32_t number = -1;  // trigger number; -1 while it is being gathered
    std::int32_t count = 0;    // points used
    std::vector<float> points = std::vector<float>(kTriggerWavePoints, 0.0f);  // engineering values
};

struct ChanData {
    std::int32_t type = 0;            // 0 measured, 1 virtual
    std::int32_t subType = 0;         // 1: bit 0 of every raw count is a marker bit
    std::int32_t chanIndex = -1;      // channel id
    std::int32_t chanInfoIndex = -1;  // index in the channel list, -1 none
    std::int32_t fileIndex = -1;      // index in the data-file header list
    std::int32_t dChanIndex = -1;     // index of the channel within that header
    std::int32_t dtCount = 0;         // samples in dt (ring capacity while monitoring)
    // dtCount + 1 elements: floats for an analog channel, 16-bit words for a digital one; the
    // last element is spare and never written. Both arrays are zeroed pages mapped lazily: a
    // ring of many seconds costs memory only as far as it has been written.
    plat::ZeroedArray<unsigned char> dt;
    plat::ZeroedArray<std::uint16_t> markBits;  // dtCount + 1 words, marker bit in bit 0
    double deltaTime = 0.0;                     // milliseconds per sample
    std::int32_t slotSize = 0;                  // samples per channel in one acquisition frame

    // Monitor ring state.
    std::int32_t writeIndex = 0;
    double writeTime = 0.0;
    std::int32_t wrapped = 0;
    float lastInputValue = 0.0f;
    float lastValue = 0.0f;
    std::uint16_t lastRawWord = 0;
    std::uint16_t lastDigitalWord = 0;
    std::int32_t notAcquired = 0;

    // Trigger waveforms: the one being gathered and the stored ones, oldest first. The one
    // being gathered gets its storage with its first point, so the records of a loaded file
    // (which gather none) hold none.
    TriggerWave wave = {-1, 0, {}};
    std::vector<TriggerWave> storedWaves;
    std::int32_t keepWaves = 0;
    // The latest samples some pane needs while monitoring (at most one waveform's); 0 none.
    std::int32_t requiredLength = 0;

    std::vector<std::int32_t> spectrumIndices;  // real-time spectra fed from the channel

    // Peak hold.
    float peakMaxInput = 0.0f;
    float peakMinInput = 0.0f;
    float peakMaxValue = 0.0f;
    float peakMinValue = 0.0f;
    std::int32_t peakValid = 0;

    std::int32_t rangeFlag = 0;  // -1 below the lower limit, +1 above the upper, 0 none

    std::int64_t sampleCount = 0;
    double latestTime = 0.0;
    CMovingRms rms;

    std::unique_ptr<float[]> blockValues;  // engineering values of the block being stored
    std::int32_t blockCount = 0;

    ChanData() = default;
    ChanData(ChanData&&) noexcept = default;
    ChanData& operator=(ChanData&&) noexcept = default;
    // Copies would duplicate whole sample buffers; the list hands records over instead.
    ChanData(const ChanData&) = delete;
    ChanData& operator=(const ChanData&) = delete;

    // The samples as values (analog channel) or as words (digital channel).
    float* Values() { return reinterpret_cast<float*>(dt.get()); }
    const float* Values() const { return reinterpret_cast<const float*>(dt.get()); }
    std::uint16_t* Words() { return reinterpret_cast<std::uint16_t*>(dt.get()); }
    const std::uint16_t* Words() const { return reinterpret_cast<const std::uint16_t*>(dt.get()); }

    // A zeroed sample buffer of count + 1 elements of elementSize bytes (4 values, 2 words);
    // dtCount becomes count. False, with no buffer and dtCount 0, when the size is out of
    // range or the memory cannot be had. With spare, the buffer is a spare block when one
    // fits, which reads zero only once its stale bytes are cleared (ClearStaleFrom).
    bool AllocateSamples(std::int64_t count, int elementSize, plat::SpareBlocks* spare = nullptr);
    // A zeroed mark buffer of dtCount + 1 words (of spare as above); false when it cannot be had.
    bool AllocateMarkBits(plat::SpareBlocks* spare = nullptr);
    // Frees the sample, mark and block-value buffers and the RMS rings; the sample and mark
    // blocks go to spare when given (reclaimable as SpareBlocks::Keep).
    void FreeBuffers(plat::SpareBlocks* spare = nullptr, bool reclaimable = false);
};

// Orders channel-data records by channel id (signed); used with a stable sort.
inline bool ChanDataIdLess(const ChanData& a, const ChanData& b) {
    return a.chanIndex < b.chanIndex;
}
