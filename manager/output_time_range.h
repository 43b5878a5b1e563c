// OutputTimeRange: the start time of an analog-output playback as the user gave it, with the
// start sample and start time derived from it. Plain record owned by the LX data manager.
#pragma once

#include <cstdint>
#include <string>

struct OutputTimeRange {
    std::string text = "0:00:00";  // hours:minutes:seconds as passed in
    std::int32_t startSample = 0;
    std::int32_t startMs = 0;
};
