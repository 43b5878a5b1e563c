// What the spectrum panes' CSV files share: the analysed channel's name, unit and rate, the
// condition lines from the channel to the unit kind, the unit words and the default-name rule.
// User-interface thread.
#pragma once

#include <string>

#include "graph/core/spectrum_graph_settings.h"

struct SpectrumCsvChannel {
    std::string name;
    std::string unit;
    double rate = 0.0;
};
// False when the channel or its channel record is missing (the writers refuse it).
bool FindSpectrumCsvChannel(int channelId, SpectrumCsvChannel* out);
// "PWR", "0-P", "rms", "P-P", "dB" or "PWRrms"; "PWR" for an unknown unit.
const char* SpectrumUnitText(int unit);
// The lines "ﾁｬﾈﾙ" to the unit kind ("単位,dB(A),PSD"), each ended by "\n".
std::string SpectrumCsvAnalysisLines(const SpectrumGraphSettings& settings, const SpectrumCsvChannel& channel);
// title + suffix + ext when that fits in 256 bytes, else title + ext.
std::string SpectrumCsvFileName(const std::string& title, const std::string& suffix, const std::string& ext);
// The title (no folder, no extension) of the open data file; empty without one.
std::string OpenDataFileTitle();
