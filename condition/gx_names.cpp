/*
 * Looks up list texts for codes and positions, and the module record behind a channel. The rate
 * and module lookups turn a null name into an empty text, so the result can go straight into a
 * cell.
 */
#include "condition/gx_names.h"

#include "calc/line_text.h"
#include "data/condition/amp_ids.h"
#include "recorder/module_desc.h"
#include "recorder/ro1_sampling_rates.h"

const char* Ro1RateNameOfCode(int code, int baseClock) {
    const char* name = Ro1SamplingRateName(Ro1SamplingRateIndexOfCode(code), baseClock);
    return name ? name : "";
}

std::string GxModuleName(const GxModInfo& module) {
    if (module.AmpID == kGxModuleOwnName) return FieldText(module.name);
    const char* name = CreateModuleDesc(module.AmpID)->GetDisplayName();
    return name ? name : "";
}

const char* GxFilterChanName(int position) {
    static const char* const kNames[] = {"両方", "ch A", "ch B", "OFF"};
    return position >= 0 && position < 4 ? kNames[position] : nullptr;
}

const GxModInfo* GxModuleOfChannel(const GxMeasCond& cond, const GxChanInfo& chan) {
    // SlotNum indexes the module array directly, so it is tested against the module count first.
    if (!cond.pModInfo || chan.SlotNum < 0 || chan.SlotNum >= cond.numOfModule) return nullptr;
    return &cond.pModInfo[chan.SlotNum];
}
