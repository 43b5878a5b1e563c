// The records every tracking graph keeps: the 2033-byte TrackGraphSettings saved raw with the
// views, the 132-byte TrackDisplayOptions behind it (memory only), a Campbell pane's 2228-byte
// CampbellSettings, and the step list entry TrackStep. Their defaults, the loader with the rules
// for records of older files, and the one checked reading of the fields that divide or size.
// Plain data; any thread, though only the user-interface thread uses them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/condition/settings_converters.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/plot_axis.h"
#include "graph/core/settings_page.h"

namespace plat {
class File;
}

#pragma pack(push, 1)

struct TrackAxis {
    std::int32_t scale = 0;  // 0 linear, 1 logarithmic
    double minimum = 0.0;
    double maximum = 0.0;
    double perDivision = 0.0;  // on a logarithmic axis the decades of the whole axis
    std::int32_t divisions = 0;
    std::int32_t reversed = 0;
    BYTE reserved[16] = {};
};
static_assert(sizeof(TrackAxis) == 52);
static_assert(offsetof(TrackAxis, minimum) == kAxisPosition && offsetof(TrackAxis, maximum) == kAxisEnd &&
              offsetof(TrackAxis, perDivision) == kAxisDivision &&
              offsetof(TrackAxis, divisions) == kAxisDivisionCount && offsetof(TrackAxis, reversed) == 32);

// The plot line, the eight order cursors and the two Z cursors share the cursor block.
using TrackLineStyle = CursorRecord;

struct TrackRotationSource {
    std::int32_t channel = -1;
    std::int32_t bit = 0;
    double threshold = 0.0;
    std::int32_t edge = 0;  // analog 3 rising, 4 falling; digital 0 rising, 1 falling, 2 both
    double pulsesPerRev = 1.0;
    std::int32_t inputKind = 0;  // 0 pulses, 1 a signal in Hz, 2 a signal in rpm, 3 tacho pulses
    std::int32_t smoothing = 0;
    BYTE reserved[32] = {};
};
static_assert(sizeof(TrackRotationSource) == 68);
static_assert(offsetof(TrackRotationSource, edge) == 16 &&
              offsetof(TrackRotationSource, pulsesPerRev) == 20 &&
              offsetof(TrackRotationSource, inputKind) == 28 &&
              offsetof(TrackRotationSource, smoothing) == 32);

struct TrackAveraging {
    std::int32_t averagingOff = 1;
    std::int32_t source = 0;  // 0 the steps of this file, 1 one spectrum per data file
    std::int32_t type = 0;    // 0 peak hold, 1 mean, 2 exponential
    std::int32_t reserved12 = 2;
    std::int32_t overlap = 10;
    std::int32_t count = 0;
    BYTE reserved[124] = {};
};
static_assert(sizeof(TrackAveraging) == 148);
static_assert(offsetof(TrackAveraging, overlap) == 16 && offsetof(TrackAveraging, count) == 20);

struct TrackGraphSettings {
    TrackAxis xAxis;
    TrackAxis yAxis;
    TrackAxis zAxis;
    std::int32_t tySyncOff;
    std::int32_t contourSyncOff;
    std::int32_t trackSyncOff;
    std::int32_t reserved168;
    std::int32_t gridHidden;
    std::int32_t gridBehind;
    TrackLineStyle plotLine;
    std::int32_t colour3dOff;
    std::int32_t viewAngle;
    TrackLineStyle orderCursors[8];
    TrackLineStyle zCursors[2];
    std::int32_t cursorAlwaysOff;
    std::int32_t analysisChannel;
    std::int32_t rotationUnit;  // 0 rpm, 1 km/h, any other value Hz
    double rangeStart;
    double rangeEnd;
    double rangeStep;
    std::int32_t reserved1093;
    std::int32_t fftLines;
    std::int32_t windowKind;
    std::int32_t amplitudeType;  // 0 PWR, 1 0-P, 2 0-P rms, 3 P-P, 4 dB, 5 PWR rms
    std::int32_t weighting;
    std::int32_t reserved1113;
    float windowParam;
    BYTE reserved1121[132];
    std::int32_t dcIncluded;
    TrackRotationSource rotationSource;
    float maxOrder;
    std::int32_t orderResolution;
    TrackAveraging averaging;
    std::int32_t zRangeBarOff;
    double rangeSelStart;
    double rangeSelEnd;
    BYTE reserved1501[20];
    std::int32_t smoothingType;
    std::int32_t smoothingCount;
    std::int32_t orderPeakWidth;
    std::int32_t fast3dOff;
    std::int32_t thinningRate;
    std::int32_t reserved1541;
    std::int32_t autoScaleOff;
    std::int32_t cursorSyncOff;
    BYTE reserved1553[180];
    std::int32_t swapXZOff;
    BYTE reserved1737[296];
};
static_assert(sizeof(TrackGraphSettings) == kTrackSettingsSize);
// The Y axis (an AxisRecord), which a change of pane kind fits to the new kind.
constexpr std::size_t kTrackYAxis = 52;
static_assert(
    offsetof(TrackGraphSettings, yAxis) == kTrackYAxis && offsetof(TrackGraphSettings, zAxis) == 104 &&
    offsetof(TrackGraphSettings, tySyncOff) == 156 && offsetof(TrackGraphSettings, gridHidden) == 172 &&
    offsetof(TrackGraphSettings, plotLine) == 180 && offsetof(TrackGraphSettings, colour3dOff) == 259 &&
    offsetof(TrackGraphSettings, viewAngle) == 263 && offsetof(TrackGraphSettings, orderCursors) == 267 &&
    offsetof(TrackGraphSettings, zCursors) == 899 && offsetof(TrackGraphSettings, cursorAlwaysOff) == 1057 &&
    offsetof(TrackGraphSettings, analysisChannel) == 1061 &&
    offsetof(TrackGraphSettings, rotationUnit) == 1065 && offsetof(TrackGraphSettings, rangeStart) == 1069 &&
    offsetof(TrackGraphSettings, rangeEnd) == 1077 && offsetof(TrackGraphSettings, rangeStep) == 1085 &&
    offsetof(TrackGraphSettings, fftLines) == 1097 && offsetof(TrackGraphSettings, windowKind) == 1101 &&
    offsetof(TrackGraphSettings, amplitudeType) == 1105 && offsetof(TrackGraphSettings, weighting) == 1109 &&
    offsetof(TrackGraphSettings, reserved1113) == 1113 && offsetof(TrackGraphSettings, windowParam) == 1117 &&
    offsetof(TrackGraphSettings, dcIncluded) == 1253 &&
    offsetof(TrackGraphSettings, rotationSource) == 1257 && offsetof(TrackGraphSettings, maxOrder) == 1325 &&
    offsetof(TrackGraphSettings, orderResolution) == 1329 &&
    offsetof(TrackGraphSettings, averaging) == 1333 && offsetof(TrackGraphSettings, zRangeBarOff) == 1481 &&
    offsetof(TrackGraphSettings, rangeSelStart) == 1485 &&
    offsetof(TrackGraphSettings, rangeSelEnd) == 1493 &&
    offsetof(TrackGraphSettings, smoothingType) == 1521 &&
    offsetof(TrackGraphSettings, orderPeakWidth) == 1529 && offsetof(TrackGraphSettings, fast3dOff) == 1533 &&
    offsetof(TrackGraphSettings, thinningRate) == 1537 &&
    offsetof(TrackGraphSettings, autoScaleOff) == 1545 &&
    offsetof(TrackGraphSettings, cursorSyncOff) == 1549 && offsetof(TrackGraphSettings, swapXZOff) == 1733);

// Only the first word is read: 1 the graph shows single steps and follows the time position,
// 0 it shows the average over the selected range.
struct TrackDisplayOptions {
    std::int32_t averagingOff = 1;
    BYTE rest[128] = {};
};
static_assert(sizeof(TrackDisplayOptions) == kTrackOptionsSize);

inline constexpr int kCampbellOrderTableSize = 255;

struct CampbellSettings {
    float firstOrder;
    float lastOrder;
    float orderLineStep;
    std::int32_t orderLinesOnly;  // 0: a circle for every spectral line
    double minLevel;
    float hiddenOrders[kCampbellOrderTableSize];  // unused entries have all bits set
    std::int32_t hiddenOrderCount;
    std::int32_t highlightOff;
    float highlightOrders[kCampbellOrderTableSize];
    std::int32_t highlightOrderCount;
    COLORREF orderLineColor;
    std::int32_t orderLineStyle;
    std::int32_t orderLineWidth;
    COLORREF highlightColor;
    std::int32_t highlightStyle;
    std::int32_t highlightWidth;
    COLORREF circleColor;
    COLORREF overSizeColor;
    BYTE reserved[120];
};
static_assert(sizeof(CampbellSettings) == kCampbellSettingsSize);
static_assert(offsetof(CampbellSettings, minLevel) == 16 && offsetof(CampbellSettings, hiddenOrders) == 24 &&
              offsetof(CampbellSettings, hiddenOrderCount) == 1044 &&
              offsetof(CampbellSettings, highlightOff) == 1048 &&
              offsetof(CampbellSettings, highlightOrders) == 1052 &&
              offsetof(CampbellSettings, highlightOrderCount) == 2072 &&
              offsetof(CampbellSettings, orderLineColor) == 2076 &&
              offsetof(CampbellSettings, highlightColor) == 2088 &&
              offsetof(CampbellSettings, circleColor) == 2100 &&
              offsetof(CampbellSettings, overSizeColor) == 2104);

#pragma pack(pop)

// A record axis as the kit's axis objects read and write it (the reversal stays the record's).
PlotAxisRange TrackAxisRange(const TrackAxis& a);
void StoreTrackAxisRange(TrackAxis& a, const PlotAxisRange& range);

// One step of a tracking graph's step list; memory only.
struct TrackStep {
    float value = 0.0f;  // rotation value in the record's rotation unit
    double timeMs = 0.0;
    float overall = 0.0f;  // in the amplitude type
    std::int32_t lineCount = 0;
    const float* spectrum = nullptr;  // lineCount lines inside the graph's spectrum buffer
};

// The three tracking variants; the frequency one has a frequency X axis.
enum class TrackVariant { kConstantRatio, kConstantBandwidth, kFrequency };

// A tracking graph kind's tens are its variant (2 constant ratio, 3 constant bandwidth, 4
// frequency): each variant holds a block of ten kinds from its 3-D graph kind on.
inline constexpr int kTrackKindsPerVariant = 10;

// The variant of a graph kind (view types 4 to 6, graph kinds 20 to 43); constant bandwidth for
// anything else.
TrackVariant TrackVariantOf(int graphKind);
// The graph kind the settings pages know the variant's 3-D view by.
int Track3DGraphKind(TrackVariant variant);
bool IsCampbellKind(int graphKind);

// The whole record zeroed, then every default a new graph of the variant starts with.
void InitTrackGraphSettings(TrackGraphSettings& settings, TrackVariant variant);

// Reads the 2033 bytes, then applies the rules of the file's version (compared byte by byte, an
// empty or missing text lower than any): up to "1.01r" no automatic scaling, up to "1.02g" no
// cursor synchronisation, up to "1.06b" no X/Z swap. The rules run after a short read too.
// A record read as all zeros (earlier builds saved their stand-ins so) becomes the variant's
// defaults. 0, or -1 on a short read or without a file.
int LoadTrackGraphSettings(plat::File* file, const char* version, TrackVariant variant,
                           TrackGraphSettings& settings);
// The Campbell record behind it, converted when the file is "1.01j" or older; 0 or -1.
int LoadCampbellSettings(plat::File* file, const char* version, CampbellSettings& settings);

// The fields that divide or size, as the graphs may use them: every one positive and within what
// the settings pages offer (a damaged or hand-made file may hold anything).
struct TrackSizing {
    std::int32_t orderResolution = 1;
    std::int32_t fftLines = 400;
    std::int32_t xDivisions = 10;
    std::int32_t yDivisions = 10;
    std::int32_t zDivisions = 10;
    double xPerDivision = 1.0;
    double yPerDivision = 0.01;
    double zPerDivision = 500.0;
    double pulsesPerRev = 1.0;
    double rangeStep = 1.0;  // its absolute value
};
// False when a field had to be replaced (the graph may then say its settings are unusable);
// `out` is filled either way, a replaced field with its default.
bool ReadTrackSizing(const TrackGraphSettings& settings, TrackVariant variant, TrackSizing* out);

// The steps a tracking export writes (CSV tables and pick-up lists of the 2-D panes and the 3-D
// views, whole range or a range): every step when the two ends are equal, else those within half
// an analysis step of the ends, ends included. A step's rotation is measured at its crossing, a
// hair off its nominal value (600.000 or 6000.006 for 600 and 6000), and is still the step the
// pane draws.
struct TrackExportRange {
    bool all = true;
    double low = 0.0, high = 0.0;  // the ends widened by half a step
    bool Contains(double rotation) const { return all || (rotation >= low && rotation <= high); }
};
// `from` and `to` in either order, the whole-range substitution already made.
TrackExportRange MakeTrackExportRange(const TrackGraphSettings& settings, double from, double to);
