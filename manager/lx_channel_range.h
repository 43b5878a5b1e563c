// The input conversion of an LX measured channel: value per count and offset of its range code
// in the range table that its module's amplifier selects. Used when a condition is edited and
// when a monitor is set up. Pure, any thread.
#pragma once

#include "data/condition/meas_cond.h"

struct LxRangeConversion {
    double perCount = 1.0;
    double offset = 0.0;
};

// `module` null (the channel's slot names no module) or an amplifier without a range table
// gives 1.0 and 0.0. `channel` supplies the strain excitation and the tacho mode; null counts
// as excitation on and tacho mode 0. Only the low byte of the range code counts.
LxRangeConversion LxChannelRangeConversion(const LxModInfo* module, const LxChanInfo* channel, int rangeId);
