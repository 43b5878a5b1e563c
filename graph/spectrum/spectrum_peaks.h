// The peak detection of the spectrum graphs' cursors: the shown cursors moved onto the highest
// peaks of a spectrum. Plain function; the owner's thread.
#pragma once

#include "graph/core/spectrum_graph_settings.h"

// As many peaks as cursors are shown (FindPeaks at the application's half width), taken by the
// shown cursors in cursor order: highest first, or with byFrequency lowest frequency first.
// Hidden cursors and those beyond the peaks found keep their places; nothing for an empty
// spectrum or no shown cursor.
void PlacePeakPickups(SettingsLine (&cursors)[8], const float* spectrum, int count, double lineSpacing,
                      bool byFrequency);
