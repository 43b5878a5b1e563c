// The kinds of the digital filters. Frequencies handed to the filters are fractions of the
// sampling rate (Hz divided by the sampling rate).
#pragma once

#include <cstdint>

enum FilterType : std::int32_t {
    kFilterLowPass = 0,
    kFilterHighPass = 1,
    kFilterBandPass = 2,  // FIR only
};
