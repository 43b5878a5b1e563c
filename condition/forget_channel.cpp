/*
 * Replaces one channel id by -1 wherever the two triggers and the after-information refer to it;
 * entries stay in their places and the counts do not change, so a reader has to skip entries with
 * -1, as the group dialogs do when they load.
 */
#include "condition/forget_channel.h"

namespace {

void Forget(std::int32_t& channel, int id) {
    if (channel == id) channel = -1;
}

void ForgetInTrigger(TrigCond& trigger, int id) {
    for (TrigChan& entry : trigger.chan) {
        // Forget needs a std::int32_t variable, so the field goes through a local and is written
        // back even when unchanged.
        std::int32_t channel = entry.channel;
        Forget(channel, id);
        entry.channel = channel;
    }
}

}  // namespace

void ForgetChannelRefs(TrigCond& onnTrigger, TrigCond& offTrigger, AfterInfo& after, int id) {
    if (id == -1) return;
    ForgetInTrigger(onnTrigger, id);
    ForgetInTrigger(offTrigger, id);
    ForgetInTrigger(after.onnTrigger, id);
    ForgetInTrigger(after.offTrigger, id);
    // A count without its array is treated as an empty list.
    for (int g = 0; g < after.numOfTYG && after.pTYGroup; ++g) {
        for (TYGroupChan& entry : after.pTYGroup[g].yChan) {
            std::int32_t channel = entry.channel;
            Forget(channel, id);
            entry.channel = channel;
        }
    }
    for (int g = 0; g < after.numOfXYG && after.pXYGroup; ++g) {
        // The sides are tested separately: forgetting 5 turns the pair (5, 7) into (-1, 7).
        for (XYGroupChan& entry : after.pXYGroup[g].xChan) {
            std::int32_t x = entry.xCchannel, y = entry.yCchannel;
            Forget(x, id);
            Forget(y, id);
            entry.xCchannel = x;
            entry.yCchannel = y;
        }
    }
    for (int i = 0; i < after.numOfRotationPulse && after.pRotationPulseInfo; ++i) {
        std::int32_t channel = after.pRotationPulseInfo[i].pulseChannel;
        Forget(channel, id);
        after.pRotationPulseInfo[i].pulseChannel = channel;
    }
    for (int i = 0; i < after.numOfResampledChan && after.pResampledChanInfo; ++i) {
        ResampledChanInfo& entry = after.pResampledChanInfo[i];
        std::int32_t result = entry.resampChannel, source = entry.srcChanIndex;
        Forget(result, id);
        Forget(source, id);
        entry.resampChannel = result;
        entry.srcChanIndex = source;
    }
}
