// The FFT-3D graph's settings record as a new view has it, and what a record that enters the
// graph (loaded or applied from the settings pages) is held to. Plain functions; the owner's
// thread.
#pragma once

#include "graph/core/spectrum_graph_settings.h"

// The record of a new FFT-3D view.
void SetFft3DDefaults(SpectrumGraphSettings& s);
// A record saved all zero (by the placeholder view of earlier builds) becomes the defaults;
// otherwise the resolution is held to what a frame can take and an axis that cannot be drawn
// (fewer than one division, a division value not positive and finite) gets its default.
void HoldFft3DSettings(SpectrumGraphSettings& s);
