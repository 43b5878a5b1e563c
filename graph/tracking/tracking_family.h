// The tracking family: the three tracking 3D views and the 2D, rpm-track, colour-contour and
// Campbell panes of the constant-ratio, constant-bandwidth and frequency variants; placeholders in
// this build.
#pragma once

class GraphFamilyRegistry;

// Adds the family's descriptors; a second call adds nothing.
void RegisterTrackingFamily(GraphFamilyRegistry& registry);
