// The cursors of a graph placed on the peaks of its result, as the cursor peak detection asks
// ("ｶｰｿﾙ ﾋﾟｰｸ検出"): one rule for every family. Pure; the caller's thread.
#pragma once

#include <functional>

#include "graph/core/spectrum_graph_settings.h"

// The shown ones of the eight cursors take, in cursor order, the highest peaks of
// values[0 .. count) found with the application's peak half width: highest first for the
// peak-order notice (89), in index order for the other (90). positionOf gives a point's
// position; hidden cursors and those left over keep theirs. Returns the cursors moved.
int MovePeakCursors(SettingsLine cursors[8], const float values[], int count, int code,
                    const std::function<double(int)>& positionOf);
