#include "graph/tracking/track_range_caption.h"

#include <cmath>
#include <cstdio>

#include "data/util/text_fit.h"
#include "graph/core/division_lists.h"
#include "platform/dc.h"

void DrawTrackRangeCaption(CDC* dc, const RECT& lastBox, int cellHeight, const TrackGraphSettings& s) {
    const std::string unit = RotationUnitText(s.rotationUnit);
    auto value = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", v);
        std::string out = text;
        TruncateDbcs(out, 6);
        return out;
    };
    const std::string lines[] = {"Rng:" + value(s.rangeStart) + unit,
                                 std::string(" ～ ") + value(s.rangeEnd) + unit,
                                 std::string(" ⊿ ") + value(s.rangeStep) + unit};
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    int y = lastBox.bottom + cellHeight / 2;
    for (const std::string& line : lines) {
        dc->TextOut(lastBox.left, y, line);
        y += cellHeight;
    }
}

std::string TrackAmplitudeTypeText(int a, int weighting) {
    std::string type = a == 1   ? "0-P"
                       : a == 2 ? "rms"
                       : a == 3 ? "P-P"
                       : a == 5 ? "PWRrms"
                       : a == 4 ? "dB"
                                : "PWR";
    if (a == 4 && weighting == 1) type += "(A)";
    if (a == 4 && weighting == 2) type += "(C)";
    return type;
}

std::string TrackFormat(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string TrackFitted(std::string text, int n) {
    FitToWidth(text, n);
    return text;
}

std::string TrackAmplitudeLabel(const TrackAxis& axis, double value) {
    char text[64];
    if (axis.scale == 0) {
        std::snprintf(text, sizeof text, "%.4f", value);
    } else {
        const double e = std::log10(value);
        std::snprintf(text, sizeof text, e >= 0.0 ? "1E+%g" : "1E%g", e);
    }
    return text;
}
