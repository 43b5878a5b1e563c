// TyGraphSettings: the settings record of both T-Y graphs (the main T-Y view and the T-Y
// pane), written raw into the views section of condition and template files, so its layout
// is a file format. Older files hold a 298-byte layout that is converted on reading. Several
// flags are stored as off flags (0 means the feature is on). Plain data, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "platform/win_types.h"

#pragma pack(push, 1)
struct TyCursorSettings {
    std::int32_t hidden = 0;
    char label[31] = {};
    COLORREF color = 0;
    std::int32_t lineStyle = 0;  // pen style 0 solid .. 4 dash-dot-dot
    std::int32_t lineWidth = 1;
    double position = 0.0;  // ms
    std::int32_t crossOff = 0;
    BYTE reserved[20] = {};
};

struct TimeRangeBar {
    std::int32_t rangeBarOff = 1;
    double rangeStart = 0.0;  // ms
    double rangeEnd = 0.0;
    BYTE reserved[20] = {};
};

struct TyGraphSettings {
    std::int32_t groupIndex = 0;
    std::int32_t fftSyncOff = 1;
    // From here to reserved1 the time-axis block that the zoom saves and restores whole.
    std::int32_t reserved0 = 0;
    double viewStart = 0.0;  // ms
    double viewEnd = 5000.0;
    double msPerDiv = 500.0;
    std::int32_t divisionCount = 10;
    BYTE reserved1[20] = {};
    std::int32_t fftFrameCount = 1;
    std::int32_t tySyncOff = 1;
    std::int32_t contourSyncOff = 1;
    std::int32_t gridOff = 0;
    TyCursorSettings cursors[2];
    std::int32_t reserved2 = 1;
    TimeRangeBar rangeBar;
    std::int32_t trackingSyncOff = 0;
    std::int32_t cursorSyncOff = 1;
    std::int32_t markOff = 1;
    std::int32_t cursorLabelOff = 1;
    BYTE reserved3[240] = {};
};
#pragma pack(pop)

static_assert(sizeof(TyCursorSettings) == 79 && offsetof(TyCursorSettings, color) == 35 &&
              offsetof(TyCursorSettings, position) == 47 && offsetof(TyCursorSettings, crossOff) == 55);
static_assert(sizeof(TimeRangeBar) == 40 && offsetof(TimeRangeBar, rangeEnd) == 12);
static_assert(sizeof(TyGraphSettings) == 534);
static_assert(offsetof(TyGraphSettings, viewStart) == 12 && offsetof(TyGraphSettings, divisionCount) == 36 &&
              offsetof(TyGraphSettings, fftFrameCount) == 60 && offsetof(TyGraphSettings, gridOff) == 72 &&
              offsetof(TyGraphSettings, cursors) == 76 && offsetof(TyGraphSettings, reserved2) == 234 &&
              offsetof(TyGraphSettings, rangeBar) == 238 &&
              offsetof(TyGraphSettings, trackingSyncOff) == 278 &&
              offsetof(TyGraphSettings, cursorLabelOff) == 290 &&
              offsetof(TyGraphSettings, reserved3) == 294);

// The bytes 8 to 59 of the record: the word before viewStart up to the 20 bytes after
// divisionCount.
inline constexpr std::size_t kTyTimeBlockOffset = 8;
inline constexpr std::size_t kTyTimeBlockSize = 52;

// A record cleared to zero with the defaults of a new graph: cursors "Digital" (red) and
// "Delta" (blue), the window 0 to 5000 ms in 10 divisions of 500 ms.
TyGraphSettings DefaultTySettings();

// A time axis that cannot be drawn (no division, no positive finite time per division) gets
// the defaults 10 x 500 ms and the window end that follows from them. True when it changed.
bool RepairTyTimeAxis(TyGraphSettings& settings);

// Reads the record at the file position in the layout that `version` selects, converting the
// old layout, and forces the flags at 278, 282 and 286 that older versions lacked; nothing else.
// 0, or -1 for a missing file or a short read.
int ReadTimeGraphRecord(plat::File* file, const char* version, TyGraphSettings& settings);
// ReadTimeGraphRecord, then the T-Y's own steps: the cursor labels forced off and the time
// axis repaired. 0, or -1 for a missing file or a short read.
int ReadTySettings(plat::File* file, const char* version, TyGraphSettings& settings);
// Writes the 534 bytes; 0 or -1.
int WriteTySettings(plat::File* file, const TyGraphSettings& settings);
