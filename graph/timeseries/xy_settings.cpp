/*
 * Builds the X-Y defaults on top of the T-Y ones, reads a stored record and replaces an all-zero
 * one with those defaults, and picks the large marker step.
 */
#include "graph/timeseries/xy_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsAllZero(const TyGraphSettings& settings) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&settings);
    return std::all_of(bytes, bytes + sizeof settings, [](unsigned char b) { return b == 0; });
}

}  // namespace

TyGraphSettings DefaultXySettings() {
    TyGraphSettings settings = DefaultTySettings();
    xy::set_ignoreRange26(settings, 0);
    settings.cursorLabelOff = 0;
    std::memset(settings.cursors[1].label, 0, sizeof settings.cursors[1].label);
    return settings;
}

int ReadXySettings(plat::File* file, const char* version, TyGraphSettings& settings) {
    const int result = ReadTimeGraphRecord(file, version, settings);
    // Only a successful read is replaced; after a failure the result goes back as it is.
    if (result == 0 && IsAllZero(settings)) settings = DefaultXySettings();
    return result;
}

double XyBigMarkerStep(const TyGraphSettings& settings, double plainStep) {
    const double step = settings.msPerDiv;
    // A stored step of 0 with a plainStep of 5 gives 5.
    return std::isfinite(step) && step > 0.0 ? step : plainStep;
}
