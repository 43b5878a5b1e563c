// A data manager for the T-Y graph tests: channels with stored samples, T-Y groups over them,
// and the graph context pointed at it for the test's lifetime.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "graph/core/graph_context.h"
#include "manager/data_file_manager.h"
#include "manager/monitor_fixture.h"

namespace tytest {

// Fields of packed records are read as values: a reference to one may be misaligned.
template <typename T>
T V(T value) {
    return value;
}

class TyDataManager : public CDataFileManager {
public:
    TyDataManager() {
        SetStateFlags(kStateConditionOpen | kStateDataOpen);
        previous_ = SetGraphDataManager(this);
    }
    ~TyDataManager() override { SetGraphDataManager(previous_); }
    void SetDataLength(double ms) { dataLength_ = ms; }
    // The open data file's path as the graphs read it.
    std::string fileName;
    char* GetDataFileName(char* buffer) override {
        std::strcpy(buffer, fileName.c_str());
        return buffer;
    }

    // Channels as one data block; analog channels get the values, digital ones the words.
    void AddChannels(const std::vector<mvxtest::MonitorChannel>& channels) {
        mvxtest::BuildMonitorBlock(*this, channels);
    }
    void NameChannel(int id, const char* name, const char* unit, int decimals = 3) {
        ChanInfo* info = GetChanInfo(FindChanInfo(id));
        std::strcpy(info->name, name);
        std::strcpy(info->unit, unit);
        info->decimalPoint = decimals;
    }
    float* Values(int id) { return GetChanData(FindChanData(id))->Values(); }
    std::uint16_t* Words(int id) { return GetChanData(FindChanData(id))->Words(); }

    struct Row {
        int channel;
        double max = 10.0;
        double min = -10.0;
        int noScale = 0;
        int bits = 0;
    };
    TYGroup& AddGroup(const std::vector<Row>& rows) {
        TYGroup group;
        InitTYGroup(group);
        std::strcpy(group.name, "group");
        group.numOfYChan = static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            TYGroupChan& e = group.yChan[i];
            e.channel = rows[i].channel;
            e.dispRangeMax = rows[i].max;
            e.dispRangeMin = rows[i].min;
            e.dispFlag = rows[i].noScale;
            e.digitalDispBit = rows[i].bits;
            e.line.color = RGB(0, 0, 255);
        }
        const int count = AddTYGroup(group);
        return *GetTYGroup(count - 1);
    }

private:
    CDataManager* previous_ = nullptr;
};

inline mvxtest::MonitorChannel Analog(int id, int samples, double rate = 1000.0) {
    mvxtest::MonitorChannel c;
    c.id = id;
    c.capacity = samples;
    c.rate = rate;
    return c;
}

inline mvxtest::MonitorChannel Digital(int id, int samples, double rate = 1000.0) {
    mvxtest::MonitorChannel c = Analog(id, samples, rate);
    c.signal = 1;
    return c;
}

}  // namespace tytest
