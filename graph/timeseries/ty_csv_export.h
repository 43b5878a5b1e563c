// The CSV files of the T-Y graphs: the statistics of each channel of the group over a time
// range, the samples of the whole group side by side, and the samples of one channel, each
// headed by the file-information block; and their default names. A file is written to a
// temporary file beside it and takes the final name only when complete, so a failed export
// leaves the earlier file as it was. Both T-Y graphs own one over their settings and error
// record. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/output_notices.h"
#include "graph/timeseries/ty_graph_settings.h"

struct GraphErrorRecord;

// The columns of the statistics file: 0 peak, maximum, minimum, mean; 1 maximum, minimum,
// mean; 5 rms; any other value peak alone.
enum StatisticsKind : int {
    kStatisticsAll = 0,
    kStatisticsMaxMinMean = 1,
    kStatisticsPeak = 2,
    kStatisticsRms = 5
};

// Buffers of the name notices receive at most this many bytes with the terminator.
inline constexpr int kCsvNameBufferSize = 260;

// The channels a graph's group files describe, in column order, and the period of the rows of
// its group file (the fastest channel's); false when the graph's group does not exist.
using CsvChannelLister = bool (*)(const TyGraphSettings& settings, std::vector<int>* channels,
                                  double* rowPeriodMs);
// The T-Y group's rows.
bool ListTyCsvChannels(const TyGraphSettings& settings, std::vector<int>* channels, double* rowPeriodMs);

class CTyCsvExport {
public:
    // `tag` names the graph kind in the default file names ("TY", "XY").
    CTyCsvExport(TyGraphSettings& settings, GraphErrorRecord& error,
                 CsvChannelLister lister = ListTyCsvChannels, const char* tag = "TY")
        : settings_(settings), error_(error), lister_(lister), tag_(tag) {}

    // 0, or -1 with the error record filled.
    int WriteStatisticsCsv(const char* path, double t0, double t1, int kind);
    int WriteGroupDataCsv(const char* path, double t0, double t1, int step);
    int ExportChannelCsv(const ChannelCsvRequest& request, double t0, double t1);
    int WriteChannelDataCsv(const char* path, double t0, double t1, int step, int channel);
    // Bare file names: the open data file's title with ".Pickup.TY" (statistics notices) or ".TY"
    // (the tag's for other kinds) and ".CSV"; the suffix is left out when the name would pass
    // 256 characters.
    std::string BuildCsvFileName(int code);
    std::string BuildChannelCsvFileName(int channel);

    // The export and name notices: true when `notice` was one, with the notice's reply.
    bool HandleNotice(const DisplayNotice& notice, intptr_t* reply);

private:
    int Fail(int code, const std::string& text);

    TyGraphSettings& settings_;
    GraphErrorRecord& error_;
    CsvChannelLister lister_;
    const char* tag_;
};
