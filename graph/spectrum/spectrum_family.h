// The spectrum family: the FFT-3D view, the FFT-2D pane, the colour contour pane and the FFT
// settings pages, which the spectrum-based cross-channel graphs share.
#pragma once

class GraphFamilyRegistry;

// Adds the family's descriptors; a second call adds nothing.
void RegisterSpectrumFamily(GraphFamilyRegistry& registry);
