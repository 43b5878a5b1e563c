/*
 * Turns tracking settings and values into the short texts the tracking panes draw. One function
 * paints the rotation range as three lines under a box, and the others return strings for
 * amplitude types, numbers, fitted text and axis ends. They keep no state, so they can be called
 * in any order.
 */
#include "graph/tracking/track_range_caption.h"

#include <cmath>

#include "data/util/text_fit.h"
#include "graph/core/division_lists.h"
#include "graph/core/number_format.h"
#include "platform/dc.h"

void DrawTrackRangeCaption(CDC* dc, const RECT& lastBox, int cellHeight, const TrackGraphSettings& s) {
    const std::string unit = RotationUnitText(s.rotationUnit);
    auto value = [](double v) {
        std::string out = FormatLabel("%g", v);
        // Only the number is cut, so the unit appended later stays whole.
        TruncateDbcs(out, 6);
        return out;
    };
    const std::string lines[] = {"Rng:" + value(s.rangeStart) + unit,
                                 std::string(" ～ ") + value(s.rangeEnd) + unit,
                                 std::string(" ⊿ ") + value(s.rangeStep) + unit};
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    // Starts half a cell below the box: with a bottom of 100 and cells of 16, the lines sit at
    // 108, 124 and 140.
    int y = lastBox.bottom + cellHeight / 2;
    for (const std::string& line : lines) {
        dc->TextOut(lastBox.left, y, line);
        y += cellHeight;
    }
}

// Codes outside 1 to 5 read as "PWR". The weighting suffix belongs to dB alone, so type 3 with
// weighting 1 stays "P-P".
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
    return FormatLabel(format, v);
}

std::string TrackFitted(std::string text, int n) {
    FitToWidth(text, n);
    return text;
}

// A logarithmic axis needs a value above 0 here. 100 gives "1E+2", while 0.01 gives "1E-2", its
// minus sign coming from the exponent itself.
std::string TrackAmplitudeLabel(const TrackAxis& axis, double value) {
    if (axis.scale == 0) return FormatLabel("%.4f", value);
    const double e = std::log10(value);
    return FormatLabel(e >= 0.0 ? "1E+%g" : "1E%g", e);
}
