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

// The unit text that picks a strain channel's range table: "uST" or "mV/V" by the module's
// strain unit, "V" when the channel's excitation is off (null channel: on).
const char* LxStrainUnitText(const LxModInfo& module, const LxChanInfo* channel);

struct LxRangeLimits {
    double lower = 0.0;
    double upper = 0.0;
};
// The input range of a channel's range code, in the amplifier's unit: the strain table of a
// strain module, the amplifier's own table otherwise (0 .. 0 for output modules and codes
// the tables lack). Only the low byte of the range code counts.
LxRangeLimits LxChannelRangeLimits(const LxModInfo& module, const LxChanInfo* channel, int rangeId);
