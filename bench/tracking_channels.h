// ch1 (a rotation) and ch2 (an analysed channel) loaded in a data manager that is the graphs'
// current one while this lives: the tracking panes' file writers check both before writing.
#pragma once

#include <vector>

#include "graph/core/graph_context.h"
#include "manager/lx_data_manager.h"
#include "tests/manager/monitor_fixture.h"

struct TrackingChannelsScope {
    TrackingChannelsScope() {
        std::vector<mvxtest::MonitorChannel> channels(2);
        channels[0].id = 1;
        channels[1].id = 2;
        channels[0].capacity = channels[1].capacity = 1000;
        mvxtest::BuildMonitorBlock(dm, channels);
        previous = SetGraphDataManager(&dm);
    }
    ~TrackingChannelsScope() { SetGraphDataManager(previous); }
    TrackingChannelsScope(const TrackingChannelsScope&) = delete;
    TrackingChannelsScope& operator=(const TrackingChannelsScope&) = delete;

    CLxDataManager dm;
    CDataManager* previous = nullptr;
};
