// The first six information boxes of the spectrum graphs: channel (with the AC mark), unit,
// sampling rate, resolution, window and display unit. Pure; the caller's thread.
#pragma once

#include <string>

#include "graph/core/spectrum_graph_settings.h"

struct ChanInfo;
struct DataChannel;

// texts[0 .. 5]; the channel text is cut to acCut bytes before "(AC" when the AC mark shows
// (not monitoring and AC coupling on); without a data-file channel the rate box stays empty.
void SpectrumInfoTexts(const SpectrumGraphSettings& s, const ChanInfo& info, const DataChannel* channel,
                       bool monitoring, int acCut, std::string texts[6]);
// "Avg.PH", "Avg.SUM", "Avg.EXP" for the modes 0 .. 2, "Avg.OFF" for any other.
const char* AveragingModeText(int mode);
