// The tracking panes' CSV benchmarks: the channels the writers check, loaded while this lives,
// and the run's two file names, removed at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/tracking_channels.h"
#include "graph/tracking/track_request.h"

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

// The reference the matrix CSV benchmarks run against: a step list's rows as plain fprintf writes
// them (rotation, every line, the overall); 0, or EOF when the file fails.
inline int WritePlainMatrix(const std::string& path, const TrackStepList& list) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return -1;
    for (const TrackStep& step : list.steps) {
        std::fprintf(f, "%.3f", static_cast<double>(step.value));
        for (int k = 0; k < step.lineCount; ++k)
            std::fprintf(f, ",%g", static_cast<double>(step.spectrum[k]));
        std::fprintf(f, ",%g\r\n", static_cast<double>(step.overall));
    }
    return std::fclose(f);
}
