// The X-Y pane's CSV files: the time-series family's statistics and group files over the
// channels of the pane's X-Y group, X before Y in pair order.
#include "data/util/number_text.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"

bool ListXyCsvChannels(const TyGraphSettings& settings, std::vector<int>* channels, double* rowPeriodMs) {
    CDataManager* manager = GetGraphDataManager();
    const XYGroup* group = manager ? manager->GetXYGroup(settings.groupIndex) : nullptr;
    if (!group) return false;
    for (int i = 0; i < XyPairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        // Digital channels never take part: the family's writer would give them hex columns.
        for (const int id : {static_cast<int>(pair.xCchannel), static_cast<int>(pair.yCchannel)}) {
            TyChannel channel;
            if (FindTyChannel(manager, id, &channel) && channel.IsAnalog()) channels->push_back(id);
        }
    }
    *rowPeriodMs = RateToPeriodMs(manager->GetXYGroupMaxRate(group));
    return true;
}
