// CLxTriggerSource: how the live trigger detector finds its channels in an LX data manager
// (acquisition positions, channel-data records, sample blocks). Held by the data manager it
// reads; set up on the user-interface thread, read by the measurement thread while it holds
// both acquisition mutexes.
#pragma once

#include <cstdint>

#include "recorder/trigger_detector.h"

class CLxDataManager;

class CLxTriggerSource : public TriggerChannelSource {
public:
    explicit CLxTriggerSource(CLxDataManager* owner) : owner_(owner) {}

    std::int32_t FindAcquiredChannel(std::int32_t channelId) const override;
    std::int32_t FindChanData(std::int32_t channelId) const override;
    bool GetTriggerChannelInfo(std::int32_t chanDataIndex, TriggerChannelInfo& info) const override;
    std::int32_t ValueToRawAt(double value, std::int32_t chanDataIndex) const override;
    std::int32_t GetSamplesPerFrame(std::int32_t acquisitionIndex) const override;
    const SampleBlock* GetSampleBlock(std::int32_t acquisitionIndex) const override;

private:
    CLxDataManager* owner_;
};
