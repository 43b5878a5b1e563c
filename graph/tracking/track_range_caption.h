// Texts the tracking panes share: the analysis range a print carries under the information
// lines, the amplitude type of the information column and an amplitude axis's end labels. The DC's thread.
#pragma once

#include <string>

#include "graph/tracking/track_graph_settings.h"
#include "platform/win_types.h"

class CDC;

// "Rng:" start, " ～ " end and " ⊿ " step, each with the rotation unit, one row apart from half
// a row under `lastBox`, in the DC's font.
void DrawTrackRangeCaption(CDC* dc, const RECT& lastBox, int cellHeight, const TrackGraphSettings& s);
// "PWR", "0-P", "rms", "P-P", "dB" (with "(A)" or "(C)" by the weighting) or "PWRrms".
std::string TrackAmplitudeTypeText(int amplitudeType, int weighting);
// An amplitude axis's end: "%.4f" on a linear axis, the decade "1E+%g" / "1E%g" on a log one.
std::string TrackAmplitudeLabel(const TrackAxis& axis, double value);
