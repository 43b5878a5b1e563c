// The tracking panes' CSV benchmarks: the data manager the writers check (ch1 the rotation, ch2
// the analysed channel, both loaded), current while this lives, and the run's two file names,
// removed at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/core/graph_context.h"
#include "manager/lx_data_manager.h"
#include "tests/manager/monitor_fixture.h"

struct TrackCsvBench {
    explicit TrackCsvBench(const std::string& stem)
        : ours("/tmp/mvx-bench-" + stem + "-" + std::to_string(getpid()) + ".CSV"), plain(ours + ".plain") {
        std::vector<mvxtest::MonitorChannel> channels(2);
        channels[0].id = 1;
        channels[1].id = 2;
        channels[0].capacity = channels[1].capacity = 1000;
        mvxtest::BuildMonitorBlock(dm, channels);
        previous = SetGraphDataManager(&dm);
    }
    ~TrackCsvBench() {
        std::remove(ours.c_str());
        std::remove(plain.c_str());
        SetGraphDataManager(previous);
    }
    TrackCsvBench(const TrackCsvBench&) = delete;
    TrackCsvBench& operator=(const TrackCsvBench&) = delete;

    CLxDataManager dm;
    CDataManager* previous = nullptr;
    const std::string ours, plain;
};
