// Two channels for the cross-spectrum panes' tests: channel 1 "加速度" in m/s2 = sin and
// channel 2 "力" in N = 0.5 sin(+0.5), both on line 40 (100 Hz) of 400 lines at 2560 Hz
// (df 2.5 Hz), in a data manager whose data file and length the test names; the condition
// open and the manager the graphs' own while the fixture lives.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/condition_records.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "manager/lx_data_manager.h"
#include "manager/monitor_fixture.h"
#include "manager/state_flags.h"

namespace crosstest {

struct LineChannels {
    LineChannels() {
        dm.fileName = "/data/TEST_00012_M001.MXD";
        dm.dataFolder = "/data";
        dm.dataLength = 20000 / 2.56;
        std::vector<mvxtest::MonitorChannel> channels(2);
        for (int k = 0; k < 2; ++k) {
            channels[k].id = k + 1;
            channels[k].capacity = 20000;
            channels[k].rate = 2560.0;
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        previous = SetGraphDataManager(&dm);
        SetGraphAppSettings(GraphAppSettings{});
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < 20000; ++i) {
            Samples(1)[i] = static_cast<float>(std::sin(2 * pi * 100 * i / 2560));
            Samples(2)[i] = static_cast<float>(0.5 * std::sin(2 * pi * 100 * i / 2560 + 0.5));
        }
        std::strcpy(Info(1)->name, "加速度");
        std::strcpy(Info(1)->unit, "m/s2");
        std::strcpy(Info(2)->name, "力");
        std::strcpy(Info(2)->unit, "N");
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    }
    ~LineChannels() {
        SetGraphDataManager(previous);
        SetGraphAppSettings(GraphAppSettings{});
    }
    float* Samples(int id) { return dm.GetChanData(dm.FindChanData(id))->Values(); }
    ChanInfo* Info(int id) { return dm.GetChanInfo(dm.GetChanData(dm.FindChanData(id))->chanInfoIndex); }

    NamedManager dm;
    CDataManager* previous = nullptr;
};

}  // namespace crosstest
