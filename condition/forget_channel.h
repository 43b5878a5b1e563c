// Forgetting a channel that was switched off: its id becomes -1 in a condition's start and
// stop triggers, the after-information's trigger blocks, every T-Y and X-Y group entry and the
// resampling lists, so that nothing refers to a channel without data. Pure.
#pragma once

#include "data/condition/after_info.h"

void ForgetChannelRefs(TrigCond& onnTrigger, TrigCond& offTrigger, AfterInfo& after, int channelId);
