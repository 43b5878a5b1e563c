// The colour-contour pane's settings record as a new pane has it, and what a record that enters
// the pane (loaded, applied from the settings pages or copied from another pane) is held to.
// Plain functions; the owner's thread.
#pragma once

#include "graph/core/spectrum_graph_settings.h"

void SetContourDefaults(SpectrumGraphSettings& s);
// A record saved all zero (by the placeholder pane of earlier builds) becomes the defaults;
// otherwise the resolution is held to what the transform takes and an axis that cannot be drawn
// gets its default. Any other record is left byte for byte.
void HoldContourSettings(SpectrumGraphSettings& s);
