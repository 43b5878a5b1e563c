// Each family brings everything its kinds need: registered alone in an empty registry, every
// kind it adds finds the settings family its pages come from.
#include "graph/graph_families.h"

#include <gtest/gtest.h>

#include "graph/core/graph_family.h"
#include "graph/crosschannel/crosschannel_family.h"
#include "graph/spectrum/spectrum_family.h"
#include "graph/timeseries/timeseries_family.h"
#include "graph/tracking/tracking_family.h"

namespace {

TEST(GraphFamilies, EachFamilyAloneFindsTheSettingsPagesOfItsKinds) {
    const struct {
        const char* name;
        void (*add)(GraphFamilyRegistry&);
    } families[] = {{"time series", RegisterTimeSeriesFamily},
                    {"spectrum", RegisterSpectrumFamily},
                    {"cross-channel", RegisterCrossChannelFamily},
                    {"tracking", RegisterTrackingFamily}};
    for (const auto& family : families) {
        GraphFamilyRegistry registry;
        family.add(registry);
        const std::vector<const GraphKindDescriptor*> panes = registry.PaneKinds();
        EXPECT_FALSE(panes.empty()) << family.name;
        for (const GraphKindDescriptor* kind : panes) {
            const SettingsFamilyDescriptor* pages = registry.FindSettingsFamily(kind->family);
            EXPECT_TRUE(pages && pages->setup) << family.name << " kind " << kind->kind;
        }
    }
}

}  // namespace
