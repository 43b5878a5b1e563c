// The spectrum panes read the graphs' application settings; these names stay for the FFT-2D
// sources until they read GetGraphAppSettings themselves.
#pragma once

#include "graph/core/graph_context.h"

using SpectrumAppSettings = GraphAppSettings;
inline const GraphAppSettings& GetSpectrumAppSettings() {
    return GetGraphAppSettings();
}
