/*
 * Moves the shown cursors onto spectrum peaks, asking FindPeaks for as many peaks as there are
 * shown cursors.
 */
#include "graph/spectrum/spectrum_peaks.h"

#include <algorithm>

#include "dsp/peak_search.h"
#include "graph/core/graph_context.h"

void PlacePeakPickups(SettingsLine (&cursors)[8], const float* spectrum, int count, double lineSpacing,
                      bool byFrequency) {
    if (!spectrum || count < 1) return;
    int shown = 0;
    for (const SettingsLine& cursor : cursors) shown += cursor.hidden == 0 ? 1 : 0;
    if (shown == 0) return;
    int peaks[8];
    const int found = FindPeaks(peaks, shown, GetGraphAppSettings().peakDetectCoef, spectrum, count);
    if (found < 1) return;
    // Only the first found entries are sorted and read, as the rest of the array was never set.
    if (byFrequency) std::sort(peaks, peaks + found);
    int next = 0;
    for (SettingsLine& cursor : cursors) {
        if (cursor.hidden != 0) continue;
        if (next >= found) break;
        // A peak is a line index: 40 at 2.5 Hz spacing becomes 100 Hz.
        cursor.position = peaks[next++] * lineSpacing;
    }
}
