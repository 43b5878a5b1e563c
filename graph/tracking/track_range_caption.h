// Texts the tracking panes share: the analysis range a print carries under the information
// lines, the amplitude type of the information column, an amplitude axis's end labels and the
// small text helpers of their cells. The DC's thread.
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
// A value through a printf format taking one double (FormatLabel with the value made a double,
// so that an integer count meets its "%.0f" safely), and a text fitted to n columns.
std::string TrackFormat(const char* format, double v);
std::string TrackFitted(std::string text, int n);
// An amplitude axis's end: "%.4f" on a linear axis, the decade "1E+%g" / "1E%g" on a log one.
std::string TrackAmplitudeLabel(const TrackAxis& axis, double value);
