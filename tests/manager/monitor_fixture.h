// A monitor data model built by hand for the ring tests: one data block with the given
// channels, a channel record per channel and a channel-data record with its ring.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "manager/lx_data_manager.h"
#include "recorder/ring_buffer.h"

namespace mvxtest {

struct MonitorChannel {
    int id = 0;
    int capacity = 4;
    int signal = 0;   // 0 analog, else digital
    int subType = 0;  // 1: marker bit in bit 0
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    double rate = 1000.0;  // Hz; deltaTime is 1000 / rate ms
    // Channel record; the defaults leave engineering units and zero point off.
    double extCoef = 1.0;
    int euConvFlag = 1;
    double euConvA = 1.0;
    double euConvB = 0.0;
    int zeroPointFlag = 1;
    double zeroPointValue = 0.0;
    int rmsWindow = 5000;
};

// Adds the channels as one data block (frame size `frameSize`) to dm's lists.
inline void BuildMonitorBlock(CDataManager& dm, const std::vector<MonitorChannel>& channels,
                              int frameSize = 1) {
    DataFileHeader header;
    std::memcpy(header.id, "MXD", 4);
    header.frameSize = frameSize;
    header.samplingRate = channels.empty() ? 1.0 : channels[0].rate;
    header.numOfChannel = static_cast<int>(channels.size());
    header.pDataChannel.reset(new DataChannel[channels.size()]);
    const int fileIndex = dm.GetDataFileHeaderCount();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const MonitorChannel& c = channels[i];
        DataChannel& dc = header.pDataChannel[i];
        dc.chanIndex = c.id;
        dc.signal = c.signal;
        dc.subType = c.subType;
        dc.samplingRate = c.rate;
        dc.inputConvA = c.inputConvA;
        dc.inputConvB = c.inputConvB;
        dc.ZeroPointValue = c.zeroPointValue;

        ChanInfo info;
        InitChanInfo(info);
        info.chanIndex = c.id;
        info.samplingRate = c.rate;
        info.extCoef = c.extCoef;
        info.euConvFlag = c.euConvFlag;
        info.euConvA = c.euConvA;
        info.euConvB = c.euConvB;
        info.zeroPointFlag = c.zeroPointFlag;
        dm.AddChanInfo(info);
    }
    dm.AddDataFileHeader(header);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const MonitorChannel& c = channels[i];
        ChanData data;
        data.type = 0;
        data.subType = c.subType;
        data.chanIndex = c.id;
        data.chanInfoIndex = dm.FindChanInfo(c.id);
        data.fileIndex = fileIndex;
        data.dChanIndex = static_cast<int>(i);
        data.AllocateSamples(c.capacity, c.signal == 0 ? 4 : 2);
        if (c.subType != 0) data.AllocateMarkBits();
        data.deltaTime = 1000.0 / c.rate;
        if (c.signal == 0) {
            data.rms.Init(c.rmsWindow);
            data.blockValues.reset(new float[static_cast<std::size_t>(c.capacity) + 1]());
        }
        dm.AddChanData(data);
    }
}

// A block of raw words to store.
struct RawBlock {
    std::vector<std::uint16_t> words;
    SampleBlock block;
    explicit RawBlock(std::vector<std::uint16_t> w) : words(std::move(w)) {
        block.samples = words.data();
        block.count = static_cast<std::int32_t>(words.size());
    }
};

inline void Put(CDataFileManager& dm, int id, std::vector<std::uint16_t> words) {
    RawBlock b(std::move(words));
    dm.PutMonitorSamples(&b.block, id);
}

}  // namespace mvxtest
