/*
 * Adds the time-series, spectrum, cross-channel and tracking families to the shared registry, in
 * that order, each through its own register function.
 */
#include "graph/graph_families.h"

#include "graph/core/graph_family.h"
#include "graph/crosschannel/crosschannel_family.h"
#include "graph/spectrum/spectrum_family.h"
#include "graph/timeseries/timeseries_family.h"
#include "graph/tracking/tracking_family.h"

void RegisterGraphFamilies() {
    GraphFamilyRegistry& registry = GraphFamilies();
    RegisterTimeSeriesFamily(registry);
    RegisterSpectrumFamily(registry);
    RegisterCrossChannelFamily(registry);
    RegisterTrackingFamily(registry);
}
