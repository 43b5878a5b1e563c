#include "graph/spectrum/contour_settings.h"

#include "graph/core/cursor_colours.h"
#include "graph/spectrum/short_time_graph.h"

void SetContourDefaults(SpectrumGraphSettings& s) {
    SetShortTimeDefaults(s);
    s.tySyncOff = 0;
    SetSettingsLine(s.plotLine, 0, 0x808080, 1, 1, "");
    s.colour3dOff = 1;
    for (int k = 0; k < 8; ++k) SetSettingsLine(s.pickup[k], 1, kDefaultCursorColours[k], 2, 1, "");
    s.cursorAlwaysOff = 1;
    s.timeBarOff = 1;
}

void HoldContourSettings(SpectrumGraphSettings& s) {
    // The time axis is always linear; its scale word is kept as it came.
    HoldShortTimeSettings(s, SetContourDefaults, kShortTimeAxisDefaults, true);
}
