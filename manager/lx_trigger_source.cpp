/*
 * Forwards the trigger detector's lookups to the data manager and caches nothing, so each call
 * reads the manager's current records. Channel-data indexes and acquisition indexes go to
 * different lookups and must not be interchanged.
 */
#include "manager/lx_trigger_source.h"

#include "manager/lx_data_manager.h"

std::int32_t CLxTriggerSource::FindAcquiredChannel(std::int32_t channelId) const {
    return owner_->FindAcquiredChannel(channelId);
}

std::int32_t CLxTriggerSource::FindChanData(std::int32_t channelId) const {
    return owner_->FindChanData(channelId);
}

// Both required lookups precede the first write, so a false return leaves info untouched.
bool CLxTriggerSource::GetTriggerChannelInfo(std::int32_t chanDataIndex, TriggerChannelInfo& info) const {
    const ChanData* data = owner_->GetChanData(chanDataIndex);
    if (data == nullptr) return false;
    const DataChannel* dc = owner_->GetDataChannel(data->fileIndex, data->dChanIndex);
    if (dc == nullptr) return false;
    info.signal = dc->signal;
    info.samplingRate = dc->samplingRate;
    // Without this record the call still succeeds, and the euConv fields keep whatever the caller
    // put there.
    if (const ChanInfo* chan = owner_->GetChanInfo(data->chanInfoIndex)) {
        info.euConvFlag = chan->euConvFlag;
        info.euConvA = chan->euConvA;
    }
    return true;
}

std::int32_t CLxTriggerSource::ValueToRawAt(double value, std::int32_t chanDataIndex) const {
    const ChanData* data = owner_->GetChanData(chanDataIndex);
    // ValueToRaw takes the record's chanIndex, not chanDataIndex; a missing record gives 0.
    return data != nullptr ? owner_->ValueToRaw(value, data->chanIndex) : 0;
}

std::int32_t CLxTriggerSource::GetSamplesPerFrame(std::int32_t acquisitionIndex) const {
    const AcqChannel* acq = owner_->GetAcqChannel(acquisitionIndex);
    return acq != nullptr ? acq->samplesPerFrame : 1;
}

const SampleBlock* CLxTriggerSource::GetSampleBlock(std::int32_t acquisitionIndex) const {
    return owner_->GetSampleBlock(acquisitionIndex);
}
