/*
 * Finds the data manager's records for a channel or a group, with a plain fallback when there is
 * no manager.
 */
#include "graph/timeseries/ty_channel.h"

#include "data/util/number_text.h"
#include "manager/app_services.h"

double TyChannel::Period() const {
    return channel ? RateToPeriodMs(channel->samplingRate) : 0.0;
}

// `out` is written only after the lookups that can fail. On true its data is set, while channel
// and info may still be null and need their own test.
bool FindTyChannel(CDataManager* manager, int channelId, TyChannel* out) {
    if (!manager) return false;
    const int k = manager->FindChanData(channelId);
    if (k < 0) return false;
    ChanData* data = manager->GetChanData(k);
    if (!data) return false;
    out->data = data;
    out->channel = manager->GetDataChannel(data->fileIndex, data->dChanIndex);
    out->info = data->chanInfoIndex >= 0 ? manager->GetChanInfo(data->chanInfoIndex) : nullptr;
    return true;
}

TYGroup* FindTyGroup(CDataManager* manager, int groupIndex) {
    return manager ? manager->GetTYGroup(groupIndex) : nullptr;
}

int TyRmsWindow(CDataManager* manager) {
    CAppServices* app = manager ? manager->GetAppServices() : nullptr;
    return app ? app->GetRMSdetectCount() : 5000;
}
