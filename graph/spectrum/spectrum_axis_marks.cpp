/*
 * Formats level labels for linear and logarithmic axes.
 */
#include "graph/spectrum/spectrum_axis_marks.h"

#include <cstdio>

std::string LinearLevelText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

std::string LogLevelText(double v) {
    char text[64];
    const double l = std::log10(v);
    // A negative exponent brings its own sign: 0.01 gives 1E-2, 100 gives 1E+2.
    std::snprintf(text, sizeof text, l >= 0.0 ? "1E+%g" : "1E%g", l);
    return text;
}
