// An LX data manager for the bar-graph tests: modules and measured channels put straight into
// its condition, one channel record and one channel-data record per channel, and the graph
// context pointed at it for the fixture's life.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_context.h"
#include "manager/fake_app_services.h"
#include "manager/lx_data_manager.h"
#include "manager/state_flags.h"

namespace bartest {

struct Channel {
    int slot = 0;
    int index = 1;    // channel index of the id (ch1 ...)
    int rangeID = 3;  // DC: -5 .. 5 V
    int signal = 0;
    int euConvFlag = 1;
    double euConvA = 1.0;
    double euConvB = 0.0;
    int alarmFlag = 1;
    int alarmHighLow = 1;
    double alarmLevel = 0.0;
    int alarmBit = 0;
    int decimalPoint = 3;
    std::vector<float> values;         // recorded samples of an analog channel
    std::vector<std::uint16_t> words;  // and of a digital one
    double deltaTime = 1.0;            // ms per sample
};

class BarData {
public:
    BarData() : previous_(SetGraphDataManager(&dm)) { dm.SetAppServices(&app); }
    ~BarData() { SetGraphDataManager(previous_); }

    // One module per entry of `ampIds`, then the channels.
    void Put(const std::vector<int>& ampIds, const std::vector<Channel>& channels) {
        dm.SetHardware(1);
        dm.SetStateFlags(kStateConditionOpen);
        LxMeasCond* cond = dm.GetLxMeasCond();
        LxModInfo* mods = ReplaceLxModules(*cond, nullptr, static_cast<int>(ampIds.size()));
        // An input module holds the channels of the list on its slot; an output module 8.
        for (std::size_t m = 0; m < ampIds.size(); ++m) {
            mods[m].AmpID = ampIds[m];
            int count = 0;
            for (const Channel& c : channels) count += c.slot == static_cast<int>(m) ? 1 : 0;
            mods[m].numOfChannel = ampIds[m] == kLxAmpDcOut || ampIds[m] == kLxAmpAo100Out ? 8 : count;
        }
        LxChanInfo* chans = ReplaceLxChannels(*cond, nullptr, static_cast<int>(channels.size()));
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const Channel& c = channels[i];
            const int id = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(c.index));
            chans[i].chanIndex = id;
            chans[i].SlotNum = c.slot;
            chans[i].rangeID = c.rangeID;

            ChanInfo info;
            InitChanInfo(info);
            info.chanIndex = id;
            info.SlotNum = c.slot;
            info.rangeID = c.rangeID;
            const std::string name = "name" + std::to_string(c.index);
            std::memcpy(info.name, name.c_str(), name.size() + 1);
            std::memcpy(info.unit, "V", 2);
            info.signal = c.signal;
            info.euConvFlag = c.euConvFlag;
            info.euConvA = c.euConvA;
            info.euConvB = c.euConvB;
            info.alarmFlag = c.alarmFlag;
            info.alarmHighLow = c.alarmHighLow;
            info.alarmLevel = c.alarmLevel;
            info.alarmDigitalBits = c.alarmBit;
            info.decimalPoint = c.decimalPoint;
            dm.AddChanInfo(info);

            ChanData data;
            data.type = 0;
            data.chanIndex = id;
            data.chanInfoIndex = dm.GetChanInfoCount() - 1;
            data.deltaTime = c.deltaTime;
            if (c.signal == 0 && !c.values.empty()) {
                data.AllocateSamples(static_cast<std::int64_t>(c.values.size()), 4);
                std::memcpy(data.Values(), c.values.data(), c.values.size() * sizeof(float));
            } else if (c.signal != 0 && !c.words.empty()) {
                data.AllocateSamples(static_cast<std::int64_t>(c.words.size()), 2);
                std::memcpy(data.Words(), c.words.data(), c.words.size() * sizeof(std::uint16_t));
            }
            dm.AddChanData(data);
        }
    }
    // n analog DC channels ch1 .. chn on as many DC modules as they need.
    void PutDcChannels(int n) {
        std::vector<int> mods(static_cast<std::size_t>((n + 7) / 8), kLxAmpDcIn);
        std::vector<Channel> channels;
        for (int i = 0; i < n; ++i) channels.push_back(Channel{.slot = i / 8, .index = i + 1});
        Put(mods, channels);
    }
    // A data file whose channels have these signal kinds, read into channel data 0, 1, ...
    void PutFileChannels(const std::vector<int>& signals) {
        DataFileHeader header;
        std::memcpy(header.id, "MXD", 4);
        header.numOfChannel = static_cast<int>(signals.size());
        header.pDataChannel.reset(new DataChannel[signals.size()]);
        for (std::size_t i = 0; i < signals.size(); ++i) {
            header.pDataChannel[i].signal = signals[i];
            Data(static_cast<int>(i))->fileIndex = dm.GetDataFileHeaderCount();
            Data(static_cast<int>(i))->dChanIndex = static_cast<int>(i);
        }
        dm.AddDataFileHeader(header);
    }
    ChanData* Data(int index) { return dm.GetChanData(index); }
    void SetMonitoring(bool on) {
        dm.SetStateFlags(on ? (dm.GetStateFlags() | kStateMonitoring)
                            : (dm.GetStateFlags() & ~kStateMonitoring));
    }

    CLxDataManager dm;
    FakeAppServices app;

private:
    CDataManager* previous_;
};

}  // namespace bartest
