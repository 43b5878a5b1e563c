#include "manager/lx_channel_range.h"

#include <cstdint>

#include "recorder/lx_catalogue.h"

LxRangeConversion LxChannelRangeConversion(const LxModInfo* module, const LxChanInfo* channel, int rangeId) {
    LxRangeConversion result;
    if (module == nullptr) return result;
    const int code = static_cast<std::uint8_t>(rangeId);
    switch (module->AmpID & 0xFF) {
        case 16:
        case 24:
            return {LxDcRangeValuePerCount(code), LxDcRangeOffset(code)};
        case 32:
            return {LxPaRangeValuePerCount(code), LxPaRangeOffset(code)};
        case 33:
            return {LxPaHRangeValuePerCount(code), LxPaHRangeOffset(code)};
        case 34:
        case 40:
            return {LxPa2RangeValuePerCount(code), LxPa2RangeOffset(code)};
        case 35:
            return {LxPa3RangeValuePerCount(code), LxPa3RangeOffset(code)};
        case 48:
        case 56: {
            const char* unit = module->STunitID == 0 ? "uST" : "mV/V";
            if (channel != nullptr && channel->STexcitationID == 0) unit = "V";
            return {LxStRangeValuePerCount(code, unit), LxStRangeOffset(code, unit)};
        }
        case 253:
            return {LxDc2RangeValuePerCount(code), LxDc2RangeOffset(code)};
        case 254: {
            const int mode = channel != nullptr ? int{channel->tachoInfo.modeID} : 0;
            return {LxTachoRangeValuePerCount(mode, code), LxTachoRangeOffset(mode, code)};
        }
        default:
            return result;
    }
}
