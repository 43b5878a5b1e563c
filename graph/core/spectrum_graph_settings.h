// SpectrumGraphSettings: the 1821-byte settings record of the spectrum graphs (FFT-3D, FFT-2D,
// colour contour and the two-channel spectrum graphs), kept packed in memory so that its bytes
// can be saved, loaded, copied between panes and handed out by address as they stand; and the
// 140-byte options block that follows it in the FFT-2D-like panes. Older settings layouts
// (870 and 1525 bytes) are read and converted by LoadSpectrumGraphSettings. Each graph sets
// the defaults of its own kind. Plain records; the owner's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/spectrum_analysis_record.h"
#include "platform/file.h"

#pragma pack(push, 1)
// 52 bytes. Off flags here and below are 0 when the option is on.
struct SpectrumAxis {
    std::int32_t lead[2];  // the first axis only: zyGraphKind and tyGroup of the record
    std::int32_t scale;    // 0 linear, 1 logarithmic
    double position;       // value at the axis start
    double end;            // value at the axis end
    double perDiv;         // linear: value of a division; logarithmic: decades shown
    std::int32_t divisions;
    std::int32_t reserved1;
    std::uint8_t reserved2[8];
};

// 79 bytes: the plot line, the eight cursors (pick-ups) and the two time markers.
struct SettingsLine {
    std::int32_t hidden;  // off flag of the line's display
    char label[31];
    std::uint32_t colour;  // COLORREF
    std::int32_t style;
    std::int32_t width;
    double position;        // Hz for a cursor, ms for a time marker
    std::int32_t crossOff;  // off flag of the cross mark (FFT-2D: the level line)
    std::uint8_t reserved[20];
};

struct SpectrumGraphSettings {
    SpectrumAxis freqAxis;  // FFT-2D: the X axis
    SpectrumAxis ampAxis;   // FFT-2D: the Y axis
    SpectrumAxis timeAxis;  // ms; FFT-2D uses only its position, the time position of a frame
    std::uint8_t reserved156[8];
    std::int32_t tySyncOff;
    std::int32_t contourSyncOff;
    std::int32_t graphType;  // transfer-function and cross-spectrum graphs
    std::int32_t gridOff;
    std::int32_t gridBehind;  // FFT-3D: 1 grid drawn before the waterfall
    SettingsLine plotLine;    // FFT-2D: the trace's colour, style and width
    std::int32_t colour3dOff;
    std::int32_t viewAngle;
    SettingsLine pickup[8];  // FFT-2D: the eight frequency cursors
    SettingsLine frameMarker;
    std::int32_t cursorAlwaysOff;
    std::int32_t reserved986;
    SpectrumAnalysisRecord analysis;  // channel, lines, window, unit, weighting, overlap, ...
    SpectrumAveraging liveAveraging;  // FFT-2D: the monitor averaging (direction = target)
    // FFT-2D: the time-range averaging (direction = 1: combine the analysis-result files).
    SpectrumAveraging rangeAveraging;
    std::int32_t timeBarOff;
    double rangeStart;  // FFT-2D: the analysed time position or range start, ms
    double rangeEnd;
    std::uint8_t reserved1466[20];
    SettingsLine rangeMarker;
    std::int32_t acOff;  // FFT-2D: 0 applies the DC-cut filter to recorded data
    std::int32_t inputAcOff;
    std::int32_t fast3dOff;
    std::int32_t thinRatio;
    std::int32_t trackingSyncOff;
    // FFT-2D: 0 auto-scales both axes at the next settings-applied notice, which then sets 1.
    std::int32_t autoScaleOff;
    std::int32_t cursorSyncOff;
    std::uint8_t reserved1593[148];
    std::int32_t peakDetectOff;
    std::int32_t peakDetectMode;  // FFT-2D: 0 cursors in peak order, 1 in frequency order
    std::uint8_t reserved1749[72];
};

// 140 bytes behind the record in the FFT-2D-like panes.
struct SpectrumPaneOptions {
    std::int32_t singleFrame;            // 1 single frame, 0 time-range averaging
    std::int32_t dbAdjustReadoutOff;     // 0 shows the dB-calibration read-out
    std::int32_t sensitivityReadoutOff;  // 0 shows the sensitivity read-out
    std::uint8_t reserved[128];
};
#pragma pack(pop)

static_assert(sizeof(SpectrumAxis) == 52 && offsetof(SpectrumAxis, position) == 12 &&
              offsetof(SpectrumAxis, divisions) == 36);
static_assert(sizeof(SettingsLine) == 79 && offsetof(SettingsLine, colour) == 35 &&
              offsetof(SettingsLine, position) == 47 && offsetof(SettingsLine, crossOff) == 55);
static_assert(sizeof(SpectrumGraphSettings) == 1821);
static_assert(offsetof(SpectrumGraphSettings, tySyncOff) == 164 &&
              offsetof(SpectrumGraphSettings, plotLine) == 184 &&
              offsetof(SpectrumGraphSettings, pickup) == 271 &&
              offsetof(SpectrumGraphSettings, frameMarker) == 903 &&
              offsetof(SpectrumGraphSettings, analysis) == 990 &&
              offsetof(SpectrumGraphSettings, liveAveraging) == 1150 &&
              offsetof(SpectrumGraphSettings, rangeAveraging) == 1298 &&
              offsetof(SpectrumGraphSettings, timeBarOff) == 1446 &&
              offsetof(SpectrumGraphSettings, rangeMarker) == 1486 &&
              offsetof(SpectrumGraphSettings, acOff) == 1565 &&
              offsetof(SpectrumGraphSettings, autoScaleOff) == 1585 &&
              offsetof(SpectrumGraphSettings, peakDetectOff) == 1741);
static_assert(sizeof(SpectrumPaneOptions) == 140);

// Reads the record in the layout that the version text selects: 870 bytes (a text holding
// "β" or not above "1.00i") or 1525 bytes ("1.00j"), converted, else 1821 bytes as they stand;
// then sets the fields that the older versions lacked. 0, or -1 without a file or on a short
// read (the record then keeps its contents, or what the direct read got).
int LoadSpectrumGraphSettings(plat::File* file, const char* version, SpectrumGraphSettings* settings);
// Writes the 1821 bytes; 0, or -1 without a file or on a failed write.
int SaveSpectrumGraphSettings(plat::File* file, const SpectrumGraphSettings& settings);

// Pieces of a graph's defaults: a linear axis of ten divisions; a line with style 0 and
// position 0; an averaging record off, peak hold, count 2, overlap 10.
void SetSpectrumAxis(SpectrumAxis& axis, double position, double end, double perDiv);
void SetSettingsLine(SettingsLine& line, std::int32_t hidden, std::uint32_t colour, std::int32_t width,
                     std::int32_t crossOff, const char* label);
void SetSpectrumAveraging(SpectrumAveraging& averaging);
// What a new FFT-2D pane, FFT-3D view and colour contour start with alike: the record zeroed,
// the frequency axis 0 .. 1000 Hz and the amplitude axis 0 .. 0.1, the grid behind the plot,
// the FFT frame and range markers, 400 lines through a Hanning window (an exponential one at
// 100 %), both averagings off, thinning by 2; no DC cut, and the fast 3-D drawing, the cursor
// synchronisation and the peak search off. The time axis, the plot line, the pick-ups, the
// overlap and the switches that tell the kinds apart are left to each kind.
void SetSpectrumGraphDefaults(SpectrumGraphSettings& s);

// An axis that can be drawn: at least one division of a positive, finite value.
bool SpectrumAxisDrawable(const SpectrumAxis& axis);
// The end and divisions that follow from an axis's start and division value: ten divisions on a
// linear axis, as many as the decades shown on a logarithmic one.
void RebuildSpectrumAxis(SpectrumAxis& axis);
