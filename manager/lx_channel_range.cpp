/*
 * Turns a measured channel's range code into numbers: a linear conversion and the limits of the
 * input range. Both look at the low byte of the module's amplifier id to pick a table. Strain
 * modules need a unit text as well, and both paths take it from the same helper, so conversion and
 * limits stay on one table.
 */
#include "manager/lx_channel_range.h"

#include <cstdint>

#include "data/condition/amp_ids.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"

LxRangeConversion LxChannelRangeConversion(const LxModInfo* module, const LxChanInfo* channel, int rangeId) {
    LxRangeConversion result;
    if (module == nullptr) return result;
    // Higher bits are dropped before the lookup: 259 (0x103) is looked up as 3, and -1 as 255.
    const int code = static_cast<std::uint8_t>(rangeId);
    switch (module->AmpID & 0xFF) {
        case kLxAmpDcIn:
        case kLxAmpDc100In:
            return {LxDcRangeValuePerCount(code), LxDcRangeOffset(code)};
        case kLxAmpPa:
            return {LxPaRangeValuePerCount(code), LxPaRangeOffset(code)};
        case kLxAmpPaH:
            return {LxPaHRangeValuePerCount(code), LxPaHRangeOffset(code)};
        case kLxAmpPa2:
        case kLxAmpPa100:
            return {LxPa2RangeValuePerCount(code), LxPa2RangeOffset(code)};
        case kLxAmpPa3:
            return {LxPa3RangeValuePerCount(code), LxPa3RangeOffset(code)};
        case kLxAmpSt:
        case kLxAmpSt100: {
            const char* unit = LxStrainUnitText(*module, channel);
            return {LxStRangeValuePerCount(code, unit), LxStRangeOffset(code, unit)};
        }
        case kLxAmpDc2In:
            return {LxDc2RangeValuePerCount(code), LxDc2RangeOffset(code)};
        case kLxAmpTacho: {
            const int mode = channel != nullptr ? int{channel->tachoInfo.modeID} : 0;
            return {LxTachoRangeValuePerCount(mode, code), LxTachoRangeOffset(mode, code)};
        }
        default:
            return result;
    }
}

const char* LxStrainUnitText(const LxModInfo& module, const LxChanInfo* channel) {
    // Excitation is tested first, so a channel with it off gets "V" whatever strain unit its
    // module has.
    if (channel != nullptr && channel->STexcitationID == 0) return "V";
    return module.STunitID == 0 ? "uST" : "mV/V";
}

LxRangeLimits LxChannelRangeLimits(const LxModInfo& module, const LxChanInfo* channel, int rangeId) {
    const int code = static_cast<std::uint8_t>(rangeId);
    const int amp = module.AmpID & 0xFF;
    // Strain ranges depend on the unit text, which the general lookup below is not given, so they
    // must branch off here.
    if (amp == kLxAmpSt || amp == kLxAmpSt100) {
        const char* unit = LxStrainUnitText(module, channel);
        return {LxStRangeLower(code, unit), LxStRangeUpper(code, unit)};
    }
    CLxAmp lxAmp;
    lxAmp.SetAmpId(static_cast<unsigned char>(amp));
    return {lxAmp.GetRangeLower(code, 0), lxAmp.GetRangeUpper(code, 0)};
}
