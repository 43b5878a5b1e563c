// The FFT parameter block and the averaging record of a spectrum pane's settings, as the
// settings record stores them and the real-time spectra copy and compare them.
// Plain packed records; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// 160 bytes: channel to the reserved bytes after density.
struct SpectrumAnalysisRecord {
    std::int32_t channel;       // channel id of the analysed channel
    std::int32_t lines;         // resolution in lines; the frame is trunc(lines × 2.56) samples
    std::int32_t window;        // FftWindowKind
    std::int32_t unit;          // 0 PWR, 1 0-P, 2 0-P rms, 3 P-P, 4 dB, 5 PWR rms
    std::int32_t weighting;     // 0 flat, 1 A, 2 C
    std::int32_t overlap;       // percent
    float windowParam;          // exponential window parameter in percent
    std::int32_t inputChannel;  // input channel of the two-channel graphs, −1 none
    std::int32_t density;       // 1 power spectral density
    std::uint8_t reserved[124];
};

// 148 bytes.
struct SpectrumAveraging {
    std::int32_t off;         // off flag: 1 averaging off
    std::int32_t direction;   // 0 overlapping frames of one file, 1 one frame per trigger
    std::int32_t mode;        // 0 peak hold, 1 arithmetic mean, 2 exponential mean
    std::int32_t count;       // averaging count
    std::int32_t overlap;     // copy of the analysis overlap
    std::int32_t frameCount;  // frames of a time-range average, 0 the range unchanged
    std::uint8_t reserved[124];
};
#pragma pack(pop)

static_assert(sizeof(SpectrumAnalysisRecord) == 160);
static_assert(offsetof(SpectrumAnalysisRecord, overlap) == 20);
static_assert(offsetof(SpectrumAnalysisRecord, windowParam) == 24);
static_assert(offsetof(SpectrumAnalysisRecord, inputChannel) == 28);
static_assert(offsetof(SpectrumAnalysisRecord, density) == 32);
static_assert(sizeof(SpectrumAveraging) == 148);
static_assert(offsetof(SpectrumAveraging, count) == 12);
static_assert(offsetof(SpectrumAveraging, frameCount) == 20);
