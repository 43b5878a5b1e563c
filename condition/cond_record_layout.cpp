/*
 * Finds a measured channel's record in an RO-1 condition and, through the module that carries it,
 * tells digital channels from analog ones.
 */
#include "condition/cond_record_layout.h"

#include "condition/gx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"

const GxChanInfo* FindGxMeasuredChannel(const GxMeasCond& cond, int channelId) {
    if (channelId == -1 || GetChannelKind(channelId) != kChanKindMeasured || !cond.pMchanInfo) return nullptr;
    for (int c = 0; c < cond.numOfMchannel; ++c) {
        if (cond.pMchanInfo[c].chanIndex == channelId) return &cond.pMchanInfo[c];
    }
    return nullptr;
}

// An id without a channel record, or a channel without a module, yields false and so counts as
// analog.
bool IsDigitalChannel(const GxMeasCond& cond, int channelId) {
    const GxChanInfo* chan = FindGxMeasuredChannel(cond, channelId);
    const GxModInfo* module = chan ? GxModuleOfChannel(cond, *chan) : nullptr;
    return module && (module->AmpID == kGxModuleDio || module->AmpID == kGxModuleCan);
}
