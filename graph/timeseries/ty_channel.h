// The records behind one channel of a T-Y group as the T-Y graphs read them: its channel
// data, its data-file channel (whose `signal` tells analog from digital) and its channel
// information. User-interface thread.
#pragma once

#include "data/condition/ty_group_rows.h"
#include "manager/data_manager.h"

struct TyChannel {
    ChanData* data = nullptr;
    DataChannel* channel = nullptr;  // null when the data file does not describe it
    ChanInfo* info = nullptr;        // null without channel information
    bool IsDigital() const { return channel && channel->signal != 0; }
    bool IsAnalog() const { return channel && channel->signal == 0; }
    // Milliseconds per sample from the data file's rate.
    double Period() const;
};

// False when the channel has no channel data (it is not loaded) or there is no data manager.
bool FindTyChannel(CDataManager* manager, int channelId, TyChannel* out);
// The group at the index of the graph's settings, or null.
TYGroup* FindTyGroup(CDataManager* manager, int groupIndex);
// The RMS read-outs' window in samples (RMSdetectCount; 5000 without the application).
int TyRmsWindow(CDataManager* manager);
