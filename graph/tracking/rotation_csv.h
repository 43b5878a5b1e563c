// The frame of the rotation panes' CSV files: the range in the analysis's direction, both
// channels resolved before anything is created, the file information and the analysis
// conditions, the text written to a temporary file that replaces the target only when complete.
// User-interface thread.
#pragma once

#include <string>

#include "data/files/record_stream.h"
#include "graph/core/graph_2d.h"
#include "graph/tracking/track_graph_settings.h"

struct RotationCsvJob {
    CRecordStream stream;
    plat::File* file = nullptr;
    std::string text;
    double from = 0.0, to = 0.0;
    TrackExportRange range;
    bool InRange(double v) const { return range.Contains(v); }
};

// The common start: bounds in the range's direction, both channels, the file, and the two
// head sections into the job's text; `unit` the analysed channel's. False with the error record
// set (0x101/0x100 for a pick-up file, 0x111/0x110 for a table). A frequency analysis writes
// the sampling rate and its FFT lines in place of the orders' lines.
bool BeginRotationCsv(RotationCsvJob& job, const char* path, double from, double to,
                      const TrackGraphSettings& s, bool ratio, bool table, GraphErrorRecord* error,
                      std::string* unit, bool frequency = false);
// Writes the text and closes; a late write failure is reported with the path. 0 or -1.
int FinishRotationCsv(RotationCsvJob& job, const char* path, bool table, GraphErrorRecord* error);
// Whether step `index` of the list is skipped by the thinning of the analysis steps.
bool RotationCsvThinned(const TrackGraphSettings& s, int thinOutAnalysis, int index);
