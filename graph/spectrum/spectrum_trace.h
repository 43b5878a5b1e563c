// One spectrum drawn as the spectrum graphs draw it: the lines from just below the frequency
// axis's start to just past its end, reduced to four points a pixel column (first, highest,
// lowest, last) and joined by one polyline in the plot line's pen. The DC's thread.
#pragma once

#include <vector>

#include "graph/core/spectrum_graph_settings.h"
#include "platform/dc.h"

// Draws count values of lineSpacing Hz into r on the record's frequency and amplitude axes;
// buffer holds the points (nothing past its size). Lines without a place on a logarithmic
// axis are left out. False when nothing was drawn.
bool DrawSpectrumLines(CDC* dc, const RECT& r, const SpectrumGraphSettings& s, const float* values, int count,
                       double lineSpacing, std::vector<POINT>& buffer);
