/*
 * Moves the visible cursors of a graph onto peaks of its values. The number of visible cursors
 * limits the peak search, and the peaks are then dealt out in cursor order.
 */
#include "graph/core/peak_cursors.h"

#include <algorithm>
#include <iterator>

#include "dsp/peak_search.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"

int MovePeakCursors(SettingsLine cursors[8], const float values[], int count, int code,
                    const std::function<double(int)>& positionOf) {
    if (count < 1 || values == nullptr) return 0;
    int shown = 0;
    for (int k = 0; k < 8; ++k) shown += cursors[k].hidden == 0 ? 1 : 0;
    if (shown == 0) return 0;
    int peaks[8];
    // FindPeaks fills at most `shown` (<= 8) entries; saying so keeps the sort inside the array.
    const int found = std::min(FindPeaks(peaks, shown, GetGraphAppSettings().peakDetectCoef, values, count),
                               static_cast<int>(std::size(peaks)));
    if (found < 1) return 0;
    // Peaks are indices into values, so an ascending sort gives position order.
    if (code == kNoticePeakByFrequency) std::sort(peaks, peaks + found);
    // With cursors 0, 2 and 5 shown and two peaks found, 0 and 2 move and 2 is returned.
    int next = 0;
    for (int k = 0; k < 8 && next < found; ++k) {
        if (cursors[k].hidden != 0) continue;
        cursors[k].position = positionOf(peaks[next++]);
    }
    return next;
}
