// The frequency response of a filter definition as the filter dialog plots it: the filter is
// designed as the runs design it, a unit impulse in the middle of 1024 samples is filtered, and
// the Hanning-windowed power spectrum gives 513 levels (linear or dB). Drawing puts frame, grid,
// level labels, curve and cutoff markers on any CDC. User-interface thread (one object per
// dialog).
#pragma once

#include <string>
#include <vector>

#include "calc/special_params.h"
#include "dsp/fft_transform.h"
#include "platform/win_types.h"

class CDC;

// The plot's display settings; the application keeps one copy between dialogs.
struct FilterPlotSettings {
    int xLog = 0;             // 0 linear, 1 logarithmic frequency axis
    double logRatio = 100.0;  // logarithmic in Hz: the lowest frequency shown is fs/2 / logRatio
    int xInHz = 1;            // 0: normalised frequency axis
    int yDb = 1;              // 0 linear amplitude, 1 dB
    int dbFloor = -90;        // -90, -60, -30 or -10
};

// Where the openers' shared copy lives; the application sets the source at start. Without one
// a copy of the defaults is used.
using FilterPlotSettingsSource = FilterPlotSettings* (*)();
void SetFilterPlotSettingsSource(FilterPlotSettingsSource source);
FilterPlotSettings& SharedFilterPlotSettings();

inline constexpr int kResponsePoints = 1024;
inline constexpr int kLogDecades = 2;

bool IsButterworthType(int filterType);

class CFilterResponse {
public:
    CFilterResponse();

    // Levels for the record's type, cutoffs (Hz) and order at fs; false for a type outside 0
    // to 4, a filter that cannot be designed or an fs that is not above 0 (the levels are then
    // cleared and only frame and grid are drawn).
    bool Compute(const FilterParams& params, double fs, bool decibels);
    bool HasLevels() const { return !levels_.empty(); }
    const std::vector<float>& Levels() const { return levels_; }  // bins 0 to N/2
    double Spacing() const { return spacing_; }
    double SamplingRate() const { return fs_; }

private:
    CFftTransform fft_;
    std::vector<float> impulse_, filtered_, response_;
    std::vector<float> levels_;
    double spacing_ = 1.0;
    double fs_ = 1024.0;
};

// The plot rectangle and the label bands, in the drawing DC's coordinates.
struct FilterPlotLayout {
    RECT plot{};
    RECT xBand{};
    RECT yBand{};
};

// The texts of the frequency axis' left end, right end and unit, and of the level unit.
struct FilterAxisTexts {
    std::string left, right, unit, levelUnit;
};
FilterAxisTexts FilterAxisLabels(const FilterParams& params, const FilterPlotSettings& settings, double fs);

void DrawFilterResponse(CDC& dc, const FilterPlotLayout& layout, const FilterPlotSettings& settings,
                        const FilterParams& params, const CFilterResponse& response);
