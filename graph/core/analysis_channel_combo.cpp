/*
 * Rebuilds a combo box from the condition entries of the current data manager. Entries that fail a
 * test are skipped, so a row number says nothing about the channel; a selection has to be read
 * through its item data.
 */
#include "graph/core/analysis_channel_combo.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "data/util/channel_id.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"

void FillAnalysisChannelCombo(CComboBox& combo, bool skipDbAdjusted, bool auxOnly) {
    combo.ResetContent();
    // Added before the manager is checked, so the list has this entry even without data. Widening
    // through intptr_t keeps the sign of -1.
    combo.SetItemData(combo.AddString("Non"), static_cast<DWORD_PTR>(static_cast<std::intptr_t>(-1)));
    CDataManager* manager = GetGraphDataManager();
    if (!manager) return;
    const bool dataOpen = (manager->GetStateFlags() & kStateDataOpen) != 0;
    const int count = manager->GetChanInfoCount();
    for (int i = 0; i < count; ++i) {
        const ChanInfo* info = manager->GetChanInfo(i);
        if (!info) continue;
        // Without open data the switched-on channels are offered (0 is on, 1 off).
        if (dataOpen ? manager->FindChanData(info->chanIndex) < 0 : info->validFlag == 1) continue;
        if (info->signal != 0) continue;
        if (skipDbAdjusted && info->dBadjustFlag == 1) continue;
        if (auxOnly && info->auxFlag != 1) continue;
        char name[32];
        // The length is bounded by the array, so a name that fills it without a terminating zero
        // is not read past its end.
        const std::string text = std::string(FormatChannelName(name, info->chanIndex)) + " " +
                                 std::string(info->name, strnlen(info->name, sizeof info->name));
        combo.SetItemData(combo.AddString(text),
                          static_cast<DWORD_PTR>(static_cast<std::intptr_t>(info->chanIndex)));
    }
}
