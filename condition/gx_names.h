// Texts the RO-1 editor's lists share: rate names by code, module names by type, filter
// channels. Pure functions.
#pragma once

#include <string>

#include "data/condition/device_block.h"

// The name of a sampling-rate code for a base clock; "" for a code the rate table lacks.
const char* Ro1RateNameOfCode(int code, int baseClock);
// The descriptor's display name of a module, the module's own name for type 65535.
std::string GxModuleName(const GxModInfo& module);
// "両方", "ch A", "ch B", "OFF" by position; null outside 0..3.
const char* GxFilterChanName(int position);
// The module record of a channel's slot, null when the slot is not in the condition.
const GxModInfo* GxModuleOfChannel(const GxMeasCond& cond, const GxChanInfo& chan);
