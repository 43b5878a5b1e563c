// The tracking panes' CSV benchmarks: the channels the writers check, loaded while this lives,
// and the run's two file names, removed at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/tracking_channels.h"

struct TrackCsvBench {
    explicit TrackCsvBench(const std::string& stem)
        : ours("/tmp/mvx-bench-" + stem + "-" + std::to_string(getpid()) + ".CSV"), plain(ours + ".plain") {}
    ~TrackCsvBench() {
        std::remove(ours.c_str());
        std::remove(plain.c_str());
    }
    TrackCsvBench(const TrackCsvBench&) = delete;
    TrackCsvBench& operator=(const TrackCsvBench&) = delete;

    const TrackingChannelsScope channels;
    const std::string ours, plain;
};
