// The time-series family: the main T-Y and bar-graph views, the T-Y pane and the X-Y pane, the
// T-Y settings pages, and the templates of those pages and of the bar-graph settings dialog.
#pragma once

class GraphFamilyRegistry;

// Adds the family's descriptors; a second call adds nothing.
void RegisterTimeSeriesFamily(GraphFamilyRegistry& registry);
