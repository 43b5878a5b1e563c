// The settings of the cross-channel panes. The two correlation panes keep one 3427-byte packed
// record (CorrGraphSettings) and a 132-byte display block behind it that is copied with the
// view but never saved; the coherence pane keeps the spectrum panes' 1821-byte record and its
// 140-byte options block. Records stay packed so that notices can hand out their parts by
// address. Plain records; the owner's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/spectrum_analysis_record.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/spectrum_graph_settings.h"
#include "platform/file.h"

#pragma pack(push, 1)
// 52 bytes; unlike SpectrumAxis the scale word comes first. The correlation axes are linear.
struct CorrAxis {
    std::int32_t mode;
    double start;
    double end;  // start + perDivision x divisions
    double perDivision;
    std::int32_t divisions;
    std::int32_t option;
    std::uint8_t reserved[16];
};

// 40 bytes: the selected range and the range bar's switch.
struct CorrTimeRange {
    std::int32_t rangeBarOff;
    double start;
    double end;
    std::int32_t words[5];
};

struct CorrGraphSettings {
    CorrAxis timeAxis;          // X: lag time, ms
    CorrAxis corrAxis;          // Y: correlation coefficient
    CorrAxis analysisTimeAxis;  // only its start: the analysed frame's time, ms
    std::int32_t tySyncOff;
    std::int32_t contourSyncOff;
    std::int32_t trackingSyncOff;
    std::int32_t gridOff;
    SettingsLine traceLine;
    SettingsLine cursors[8];
    std::int32_t channelA;
    std::int32_t channelB;  // the cross-correlation pane only
    std::int32_t frameLength;
    std::int32_t overlapPercent;
    std::uint8_t reserved899[128];
    SpectrumAveraging realtimeAveraging;  // direction = basis, mode = kind
    SpectrumAveraging batchAveraging;
    CorrTimeRange timeRange;
    std::int32_t autoscaleDone;  // 0: autoscale at the next settings notice
    std::int32_t cursorSyncOff;
    std::uint8_t reserved1371[2056];
};

// 33 words behind the record.
struct CorrDisplayOptions {
    std::int32_t singleFrameMode;  // 1 one frame at the analysis time, 0 the range average
    std::int32_t reserved[32];
};
#pragma pack(pop)

static_assert(sizeof(CorrAxis) == 52 && offsetof(CorrAxis, start) == kAxisPosition &&
              offsetof(CorrAxis, end) == kAxisEnd && offsetof(CorrAxis, perDivision) == kAxisDivision &&
              offsetof(CorrAxis, divisions) == kAxisDivisionCount && offsetof(CorrAxis, option) == 32);
static_assert(sizeof(CorrTimeRange) == 40 && offsetof(CorrTimeRange, start) == 4 &&
              offsetof(CorrTimeRange, end) == 12);
static_assert(sizeof(CorrGraphSettings) == kCorrSettingsSize);
static_assert(
    offsetof(CorrGraphSettings, corrAxis) == 52 && offsetof(CorrGraphSettings, analysisTimeAxis) == 104 &&
    offsetof(CorrGraphSettings, tySyncOff) == 156 && offsetof(CorrGraphSettings, gridOff) == 168 &&
    offsetof(CorrGraphSettings, traceLine) == 172 && offsetof(CorrGraphSettings, cursors) == 251 &&
    offsetof(CorrGraphSettings, channelA) == kCorrChannelRecord &&
    offsetof(CorrGraphSettings, frameLength) == 891 && offsetof(CorrGraphSettings, overlapPercent) == 895 &&
    offsetof(CorrGraphSettings, realtimeAveraging) == 1027 &&
    offsetof(CorrGraphSettings, batchAveraging) == 1175 && offsetof(CorrGraphSettings, timeRange) == 1323 &&
    offsetof(CorrGraphSettings, autoscaleDone) == 1363 && offsetof(CorrGraphSettings, cursorSyncOff) == 1367);
static_assert(sizeof(CorrDisplayOptions) == kCorrOptionsSize);

// A new correlation pane's record and display block (zero but for the defaults).
void InitCorrGraphSettings(CorrGraphSettings* settings, CorrDisplayOptions* options);
// A new coherence pane's record and options block.
void InitCoherenceSettings(SpectrumGraphSettings* settings, SpectrumPaneOptions* options);
// The eight cursors the cross-channel panes start with: 1 and 2 shown with their cross.
void InitCrossChannelCursors(SettingsLine (&cursors)[8]);

// The 3427 bytes as they stand, whatever the version; 0, or -1 without a file or on a short
// transfer.
int LoadCorrGraphSettings(plat::File* file, CorrGraphSettings* settings);
int SaveCorrGraphSettings(plat::File* file, const CorrGraphSettings& settings);
