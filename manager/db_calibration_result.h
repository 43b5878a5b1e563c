// DbCalibrationResult: the outcome of a dB calibration of one channel, as the LX data manager
// applies it to the monitor's channel records. Plain record.
#pragma once

#include <cstdint>

struct DbCalibrationResult {
    std::int32_t chanId = -1;
    double dBstandard = 0.0;  // calibrator level in dB
    double dBadjust = 1.0;    // the 0 dB reference
};
