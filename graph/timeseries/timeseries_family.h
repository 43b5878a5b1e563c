// The time-series family: the main T-Y and bar-graph views, the T-Y pane and the X-Y pane (a
// placeholder in this build), and the T-Y settings pages.
#pragma once

class GraphFamilyRegistry;

// Adds the family's descriptors; a second call adds nothing.
void RegisterTimeSeriesFamily(GraphFamilyRegistry& registry);
