// The bar graph's settings block: colours, peak hold, the page shown and the channels per page.
// Its memory form is its file form (1024 bytes, packed, little-endian), written behind the view
// record and copied whole by the settings dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graph/core/graph_settings_blocks.h"
#include "platform/win_types.h"

#pragma pack(push, 1)
struct BarGraphSettings {
    std::int32_t pageIndex = 0;         // from 0
    double timePosition = 0.0;          // ms into the open data
    COLORREF barColor = 0x00800000;     // navy
    COLORREF alarmColor = 0x000000FF;   // red
    COLORREF zeroColor = 0x0000FF00;    // green
    std::int32_t peakHoldOff = 1;       // 0: peak hold on
    std::int32_t channelsPerPage = 16;  // 16 or 32
    BYTE reserved[992] = {};
};
#pragma pack(pop)
static_assert(sizeof(BarGraphSettings) == kBarSettingsSize);
static_assert(offsetof(BarGraphSettings, timePosition) == 4 && offsetof(BarGraphSettings, barColor) == 12 &&
              offsetof(BarGraphSettings, alarmColor) == 16 && offsetof(BarGraphSettings, zeroColor) == 20 &&
              offsetof(BarGraphSettings, peakHoldOff) == 24 &&
              offsetof(BarGraphSettings, channelsPerPage) == 28);

// The bar slots there are; a page never uses more.
constexpr int kBarSlotCount = 32;

// The channels per page a block stands for: 32 for 32 and above, 16 below.
inline int BarChannelsPerPage(const BarGraphSettings& settings) {
    return settings.channelsPerPage >= kBarSlotCount ? kBarSlotCount : 16;
}
