#include "graph/crosschannel/crosschannel_files.h"

#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"
#include "platform/win_types.h"

std::string CrossChannelCsvFileName(const char* kind, int channelId, int code) {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    const std::string title = SplitPath(name).name;
    char id[32] = {};
    FormatChannelName(id, channelId);
    const bool pickup = code == static_cast<int>(kNoticeStatisticsAll) ||
                        code == static_cast<int>(kNoticeStatisticsRange) ||
                        code == static_cast<int>(kNoticeStatisticsBatch);
    const std::string tag = std::string(pickup ? ".Pickup" : "") + "." + kind + "." + id;
    return (title.size() + tag.size() + 4 <= 256 ? title + tag : title) + ".CSV";
}
